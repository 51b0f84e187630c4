// Profiles from the catalogue in the designer: item 7 of the new-profile submenu, the choice of the
// standard and the narrowing list, the placement of the chosen row, and the screens of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "section/catalogue.h"
#include "section/profiles.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/golden.h"

namespace {

const std::string LEAVE = " <C-z> 0";

// The cursor left at (30, 10) by a cancelled corner of a rectangle, back in the submenu.
const std::string CURSOR_AT_30_10 = "1 1 <Right> <Right> <Right> <Up> <Esc> ";

// The cursor moved by steps of 10 in the placement.
std::string Steps(const char *key, int times)
{
    std::string s = " ";
    for (int i = 0; i < times; i++)
        s += std::string(key) + " ";
    return s;
}

const CatalogueRow &Row(const char *designation)
{
    int row = -1;
    std::vector<int> candidates;
    EXPECT_EQ(CAT_FIND(designation, &row, &candidates), CAT_FOUND) << designation;
    return Catalogue.Rows[static_cast<size_t>(row < 0 ? 0 : row)];
}

void ExpectProfile(int16_t n, const CatalogueRow &r, Real32 x, Real32 y)
{
    int16_t kind = 0, mirror = 0;
    Real32 px = 0, py = 0, angle = 0, d[6] = {};
    PROF_GET(n, &kind, &mirror, &px, &py, &angle);
    PROF_GETDIM(n, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    EXPECT_EQ(kind, r.kind) << r.designation;
    EXPECT_EQ(px, x) << r.designation;
    EXPECT_EQ(py, y) << r.designation;
    EXPECT_EQ(angle, 0) << r.designation;
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(d[k], r.d[k]) << r.designation << " D" << k + 1;
    EXPECT_EQ(ProfileTable.HatchStep[n], 2) << r.designation;
}

TEST_F(ShellRun, ACatalogueRowIsChosenByStandardAndDesignationAndPlaced)
{
    Run(CURSOR_AT_30_10 + "7 2 6 0 2 0 <Enter> 2 6 s h 2 <Enter> <Space> " + "7 8 2 3 9 <Enter> 2 0 <Enter>" +
        Steps("<Right>", 37) + "<Space> <Esc>" + LEAVE);
    ASSERT_EQ(ProfileTable.Count, 2);
    ExpectProfile(1, Row("26Ш2"), 30, 10);
    ExpectProfile(2, Row("GOST 8239-89:20"), 400, 10);
    EXPECT_EQ(ProfileTable.Current, 2);
    const MenuSnapshot menu = LastMenu("Новый профиль");
    EXPECT_EQ(menu[7], Cp866("Из сортамента"));
}

// Stepping the kind of a rolled profile in the placement gives a rectangle, as it does for a bolt.
TEST_F(ShellRun, SteppingTheKindOfARolledProfileGivesARectangle)
{
    Run("1 7 8 2 3 9 <Enter> 2 0 <Enter> 1 <Space> <Esc>" + LEAVE);
    ASSERT_EQ(ProfileTable.Count, 1);
    EXPECT_EQ(ProfileTable.Kind[1], KIND_RECTANGLE);
    EXPECT_EQ(ProfileTable.D1[1], Row("GOST 8239-89:20").d[0]);
}

TEST_F(ShellRun, EscGoesBackOneStepAndOtherDigitsAreIgnored)
{
    const char *scripts[] = {
        "1 7 <Esc> <Esc>",                       // the standards, then the submenu
        "1 7 2 6 0 2 0 <Enter> <Esc> <Esc> <Esc>", // the designations, the standards, the submenu
        "1 7 x y z <Enter> <Esc> <Esc>",         // nothing holds the filter: Enter takes nothing
        "1 8 9 <Esc>",
    };
    for (const char *keys : scripts) {
        Run(std::string(keys) + LEAVE);
        EXPECT_EQ(ProfileTable.Count, 0) << keys;
        KREMIKA_SHUTDOWN();
    }
}

// In the band of the 640 x 480 screen the entries' two lines are the pixel rows 438..451 and
// 452..465; the standards stand in columns of 160 pixels, the designations in columns of 106.
TEST_F(ShellRun, ClicksChooseFromTheCatalogueLists)
{
    struct Case {
        const char *keys;
        const char *chosen; // nullptr: nothing placed
    };
    const Case cases[] = {
        // a left click on an entry takes it, in either list and in either line of entries
        {"1 7 2 6 0 2 0 <LClick 20,445> 2 6 s h <LClick 120,445>", "26Ш2"},
        {"1 7 2 6 0 2 0 <LClick 150,440> 2 <LClick 5,460>", "23Б1"},
        // a right click is Enter: it takes the highlighted entry wherever the pointer is
        {"1 7 2 6 0 2 0 <RClick 300,100> 2 6 s h 2 <RClick 600,470>", "26Ш2"},
        // a left click off the entries (the header, the details line, an empty cell) does nothing
        // and types nothing into the filter
        {"1 7 2 6 0 2 0 <LClick 300,430> <LClick 300,470> <Enter> 2 6 s h <LClick 300,445> <Right> <Enter>", "26Ш2"},
        // Esc still goes back after clicks
        {"1 7 2 6 0 2 0 <LClick 20,445> <Esc> <Esc>", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        Run(std::string(c.keys) + " <Space> <Esc>" + LEAVE);
        if (c.chosen == nullptr) {
            EXPECT_EQ(ProfileTable.Count, 0);
        } else {
            ASSERT_EQ(ProfileTable.Count, 1);
            const CatalogueRow &r = Row(c.chosen);
            EXPECT_EQ(ProfileTable.Kind[1], r.kind);
            EXPECT_EQ(ProfileTable.D1[1], r.d[0]);
            EXPECT_EQ(ProfileTable.D2[1], r.d[1]);
            EXPECT_EQ(ProfileTable.D4[1], r.d[3]);
        }
        KREMIKA_SHUTDOWN();
    }
}

// Chosen by clicks, the profile follows the pointer and a click sets it down where the pointer is,
// as a typed profile is placed.
TEST_F(ShellRun, AProfileChosenByClicksIsSetDownByAClick)
{
    Real32 x[2] = {}, y[2] = {};
    const char *const clicks[2] = {"<Move 100,300> <LClick 100,300>", "<Move 100,200> <LClick 100,200>"};
    for (int k = 0; k < 2; k++) {
        Run(std::string("1 7 2 6 0 2 0 <LClick 20,445> 2 6 s h <LClick 120,445> ") + clicks[k] + " <Esc>" + LEAVE);
        ASSERT_EQ(ProfileTable.Count, 1) << clicks[k];
        EXPECT_EQ(ProfileTable.Kind[1], Row("26Ш2").kind);
        x[k] = ProfileTable.X[1];
        y[k] = ProfileTable.Y[1];
        KREMIKA_SHUTDOWN();
    }
    // a hundred pixels higher on the same column of the screen
    EXPECT_EQ(x[1], x[0]);
    EXPECT_GT(y[1], y[0]);
}

TEST_F(ShellRun, CatalogueScreensMatchTheReferences)
{
    struct Case {
        const char *shot;
        std::string keys;
    };
    const Case cases[] = {
        {"new_profile_menu", "1 <Shot new_profile_menu.png> <Esc>"},
        {"catalogue_standards", "1 7 <Right> <Shot catalogue_standards.png> <Esc> <Esc>"},
        {"catalogue_narrowed", "1 7 2 6 0 2 0 <Enter> 2 6 s <Right> <Shot catalogue_narrowed.png> <Esc> <Esc> <Esc>"},
        // the designations of the standard clicked in the second line of the standards
        {"catalogue_clicked", "1 7 <LClick 330,460> <Shot catalogue_clicked.png> <Esc> <Esc> <Esc>"},
        // the dialog of a placed profile that two standards hold names it by both
        {"catalogue_dialog", "1 7 2 6 0 2 0 <Enter> 2 0 b 1 <Enter> 2 <Shot catalogue_dialog.png> <Esc> <Esc> <Esc>"},
        // the items of a kind with sloped flanges
        {"catalogue_sloped_dialog", "1 7 8 2 3 9 <Enter> 2 4 <Enter> 2 <Shot catalogue_sloped_dialog.png> <Esc> <Esc> <Esc>"},
        // an I-beam and a channel on its web, hatched in the redraw after the placement
        {"catalogue_section", "1 7 2 6 0 2 0 <Enter> 2 6 s h 2 <Enter> <Space> 7 8 2 4 0 <Enter> 2 0 u <Enter>" +
                                  Steps("<Right>", 1) + Steps("<Up>", 5) + "<Space> <Esc> b <Shot catalogue_section.png>"},
    };
    for (const Case &c : cases) {
        Run("<Ahead 100000> " + c.keys + LEAVE);
        const std::string shot = std::string(c.shot) + ".png";
        EXPECT_TRUE(PngMatchesGolden("shell/golden/" + shot, (dir / shot).string())) << c.shot;
        KREMIKA_SHUTDOWN();
    }
}

} // namespace
