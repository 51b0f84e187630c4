// The undo history at the level of the section: what makes a step, what undo and redo put back,
// the change counter, and the kept outlines and results after a restore.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "analysis_fixture.h"
#include "section/outline.h"
#include "section/properties.h"
#include "section/undo.h"

namespace {

// Adds nothing to AnalysisTest. The tests write straight into the global ProfileTable, LoadCase
// and PsetTitle; a step is whatever differs between UNDO_MARK and UNDO_COMMIT, so each change
// under test has to stand between the two calls.
class UndoTest : public AnalysisTest {};

// The points of slot n's outline at its reference point as the analysis reads them.
std::vector<Real32> OutlineOf(int16_t n)
{
    std::vector<Real32> xy;
    OutlineView view{};
    const OutlinePoints points = PROF_OUTLINE_POINTS(n, ProfileTable.X[n], ProfileTable.Y[n], &view);
    // Points are numbered from 1, so the last index is PointCount() itself.
    for (int j = 1; j <= points.PointCount(); j++) {
        Real32 x = 0, y = 0;
        points.Get(j, &x, &y);
        xy.insert(xy.end(), {x, y});
    }
    return xy;
}

// Drops the kept outlines before reading, so the points come from the table as it stands now; a
// difference from OutlineOf(n) means a kept outline outlived its data.
std::vector<Real32> FreshOutlineOf(int16_t n)
{
    PROF_OUTLINE_START();
    return OutlineOf(n);
}

TEST_F(UndoTest, AStepPutsBackTheSectionBeforeAndAfterIt)
{
    PutDefault(KIND_ANGLE, 5, 5);
    // Set before the mark, so it belongs to the state put back: the undo leaves Mx at 3 but
    // returns N, set after the mark, to 0.
    LoadCase.Mx = 3;
    UNDO_MARK();
    PROF_COPY(1);
    ProfileTable.X[2] = 40;
    LoadCase.N = 7;
    UNDO_COMMIT(UNDO_LABEL("копирование профиля", 1));
    // A copy, because UNDO_BACK overwrites the global table.
    const ProfileTableRecord after = ProfileTable;

    Text label;
    ASSERT_TRUE(UNDO_BACK(&label));
    EXPECT_EQ(label, Cp866("копирование профиля 1"));
    EXPECT_EQ(ProfileTable.Count, 1);
    EXPECT_EQ(LoadCase.N, 0);
    EXPECT_EQ(LoadCase.Mx, 3);
    // The placement and Mx came before the mark and made no step of their own, so there is nothing
    // further to undo.
    EXPECT_FALSE(UNDO_BACK(&label));

    ASSERT_TRUE(UNDO_FORWARD(&label));
    EXPECT_EQ(label, Cp866("копирование профиля 1"));
    EXPECT_EQ(ProfileTable.Count, 2);
    EXPECT_EQ(ProfileTable.X[2], after.X[2]);
    EXPECT_EQ(LoadCase.N, 7);
    EXPECT_FALSE(UNDO_FORWARD(&label));
}

TEST_F(UndoTest, OnlyAChangeOfTheSectionMakesAStep)
{
    PutDefault(KIND_TEE);
    struct Case {
        const char *what;
        void (*change)();
        bool step;
    };
    // The rows run in order on one section and each starts from what the last one left: the second
    // title row differs from the first only in its third field, and that alone must make a step.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a value typed again", [] { LoadCase.My = LoadCase.My; }, false},
        {"the slot being placed", [] { ProfileTable.Current = 1; }, false},
        {"a slot above the count", [] { ProfileTable.D1[5] = 9; }, false},
        {"a hatch angle", [] { ProfileTable.HatchAngle[1] = 30; }, true},
        {"the title of the file", [] { PsetTitle = PsetTitleRecord{true, "T", Text()}; }, true},
        {"a file of the same title", [] { PsetTitle = PsetTitleRecord{true, "T", "B.ZEL"}; }, true},
        {"a mirror", [] { ProfileTable.Mirror[1] = 1; }, true},
    };
    for (const Case &c : cases) {
        const size_t steps = Undo.Steps.size();
        const uint32_t changes = SectionChanges;
        UNDO_MARK();
        c.change();
        UNDO_COMMIT(Cp866("x"));
        EXPECT_EQ(Undo.Steps.size(), steps + (c.step ? 1 : 0)) << c.what;
        EXPECT_EQ(SectionChanges != changes, c.step) << c.what;
    }
}

TEST_F(UndoTest, TheLastHundredStepsAreKeptAndANewStepDropsTheUndone)
{
    // One step more than the limit. The step from 0 to 1 falls out, so a hundred undos lead from
    // 101 back to 1, not to 0.
    for (int i = 1; i <= 101; i++) {
        UNDO_MARK();
        LoadCase.Mx = static_cast<Real32>(i);
        UNDO_COMMIT(Cp866("ввод Mx"));
    }
    EXPECT_EQ(Undo.Steps.size(), UNDO_LIMIT);
    Text label;
    int undone = 0;
    while (UNDO_BACK(&label))
        undone++;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(LoadCase.Mx, 1) << "the first change is beyond the limit";

    // Two redos take Mx from 1 to 3 and leave 98 undone steps ahead. The new commit drops those,
    // leaving 2 + 1 = 3.
    ASSERT_TRUE(UNDO_FORWARD(&label));
    ASSERT_TRUE(UNDO_FORWARD(&label));
    EXPECT_EQ(LoadCase.Mx, 3);
    UNDO_MARK();
    LoadCase.My = 5;
    UNDO_COMMIT(Cp866("ввод My"));
    EXPECT_FALSE(UNDO_FORWARD(&label));
    EXPECT_EQ(Undo.Steps.size(), 3u);
    ASSERT_TRUE(UNDO_BACK(&label));
    EXPECT_EQ(label, Cp866("ввод My"));
    EXPECT_EQ(LoadCase.Mx, 3);
    EXPECT_EQ(LoadCase.My, 0);
}

TEST_F(UndoTest, TheTitleComesBackOnlyWithTheStepThatChangedIt)
{
    PsetTitle = PsetTitleRecord{true, Cp866("до загрузки"), Text()};
    UNDO_MARK();
    PutDefault(KIND_PIPE);
    PsetTitle = PsetTitleRecord{true, Cp866("из файла"), Text()};
    UNDO_COMMIT(Cp866("ввод из файла A.ZEL"));
    UNDO_MARK();
    LoadCase.N = 4;
    UNDO_COMMIT(Cp866("ввод N и точки приложения"));
    // a save since the edit: its title stays when the edit is undone
    PsetTitle = PsetTitleRecord{true, Cp866("сохранено"), Text()};
    Text label;
    // Undoes the step that changed only N, so the title set after it is left alone; the next undo
    // crosses the load, which did change the title.
    ASSERT_TRUE(UNDO_BACK(&label));
    EXPECT_EQ(PsetTitle.Title, Cp866("сохранено"));
    ASSERT_TRUE(UNDO_BACK(&label));
    EXPECT_EQ(PsetTitle.Title, Cp866("до загрузки"));
    EXPECT_EQ(ProfileTable.Count, 0);
    ASSERT_TRUE(UNDO_FORWARD(&label));
    EXPECT_EQ(PsetTitle.Title, Cp866("из файла"));
}

TEST_F(UndoTest, ARestoreMakesTheOutlinesAndResultsOfTheDataPutBack)
{
    const int16_t n = PutProfile(KIND_IBEAM, 30, -20, 15, 100, 200, 8, 6, 9);
    PutDefault(KIND_CHANNEL, 200, 0);
    // Reading the outline here, and again after the change, gives each restore an outline of the
    // other state that it must not hand back.
    const std::vector<Real32> before = OutlineOf(n);
    SECT_PROPS();
    const SectionPropertiesRecord propsBefore = SectionProperties;
    UNDO_MARK();
    ProfileTable.D2[n] = 150;
    ProfileTable.Angle[n] = 40;
    PROF_DELETE(2);
    UNDO_COMMIT(UNDO_LABEL("изменение профиля", n));
    const std::vector<Real32> after = OutlineOf(n);
    SECT_PROPS();
    ASSERT_NE(after, before);

    Text label;
    ASSERT_TRUE(UNDO_BACK(&label));
    EXPECT_EQ(OutlineOf(n), before);
    EXPECT_EQ(OutlineOf(2), FreshOutlineOf(2));
    SECT_PROPS();
    // Compared byte for byte, without a tolerance: the restored table must give the very same
    // figures, not merely close ones.
    EXPECT_EQ(std::memcmp(&SectionProperties, &propsBefore, sizeof propsBefore), 0);
    ASSERT_TRUE(UNDO_FORWARD(&label));
    EXPECT_EQ(OutlineOf(n), after);
    EXPECT_EQ(OutlineOf(n), FreshOutlineOf(n));
}

} // namespace
