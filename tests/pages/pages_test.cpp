// The results pages: every page of a catalogue section and of a welded one against its reference, the
// figures against the calculator's own output for the same file, the finite-element analysis kept
// until the section changes, a key typed during it, and where F2 leads and where Esc comes back to.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "calc/calc_report.h"
#include "calc/results_pages.h"
#include "geometry/buffer.h"
#include "section/catalogue.h"
#include "section/stress.h"
#include "shell/main_menu.h"
#include "tests/shell/shell_fixture.h"

namespace {

class PagesRun : public ShellRun {
protected:
    void SetUp() override
    {
        ShellRun::SetUp();
        SHELL_RESULTS_PAGES = RESULTS_PAGES;
        RESULTS_PAGES_START();
    }
    void TearDown() override
    {
        ShellRun::TearDown();
        RESULTS_PAGES_START();
    }

    void CopyFixture(const std::string &name)
    {
        std::filesystem::copy_file(TestDataPath("pages/" + name), dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(PagesRun, EachPageMatchesItsReference)
{
    struct Case {
        const char *file; // the section, from the examples or beside this test
        bool fixture;
        int pages;        // pages it has on the 640 x 480 surface
    };
    const Case cases[] = {{"BEAM", true, 8}, {"WELDED", false, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = std::string(c.file) + ".ZEL";
        if (c.fixture)
            CopyFixture(name);
        else
            CopyExample(name);
        // "b" fits the section into the window, so the marked points lie on the picture
        std::string keys = "<Ahead 100000> b <F2>";
        for (int p = 1; p <= c.pages; p++) {
            const std::string shot = std::string(c.file) + "_" + std::to_string(p) + ".png";
            keys += " <Shot " + shot + "> <PgDn>";
        }
        keys += " <Shot past_last.png> <Esc> <C-z> 0";
        RESULTS_PAGES_START();
        Run(keys, {c.file});
        for (int p = 1; p <= c.pages; p++) {
            const std::string shot = std::string(c.file) + "_" + std::to_string(p) + ".png";
            EXPECT_TRUE(PngMatchesGolden("pages/golden/" + shot, (dir / shot).string())) << shot;
        }
        // PgDn on the last page stays there
        const std::string last = std::string(c.file) + "_" + std::to_string(c.pages) + ".png";
        EXPECT_TRUE(PngMatchesGolden("pages/golden/" + last, (dir / "past_last.png").string()));
        EXPECT_EQ(ResultsPages.Analyses, 1);
        KREMIKA_SHUTDOWN();
    }
}

// Esc gives back the screen F2 was pressed at; F2 elsewhere is no command and changes nothing.
TEST_F(PagesRun, EscReturnsToTheScreenF2WasPressedAt)
{
    struct Case {
        const char *name;
        const char *before, *after; // keys up to the screen, and from there after the pages
    };
    const Case cases[] = {
        {"main menu", "<Ahead 100000> b", "<F2> <PgDn> <PgDn> <Esc>"},
        {"calculation screen", "<Ahead 100000> b 6", "<F2> <End> <PgUp> <Esc>"},
        {"F2 again leaves too", "<Ahead 100000> b 6", "<F2> <PgDn> <F2>"},
        {"a left click steps on, a right click leaves", "<Ahead 100000> b", "<F2> <LClick 300,200> <RClick 300,200>"},
        {"new-profile menu", "<Ahead 100000> b 1", "<F2> <F3>"},
        {"File menu", "<Ahead 100000> b 4", "<F2> <C-F2> <S-F2>"},
    };
    CopyExample("WELDED.ZEL");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Run(std::string(c.before) + " <Shot before.png> " + c.after + " <Shot after.png> <Esc> <C-z> 0", {"WELDED"});
        EXPECT_EQ(ReadBytes(dir / "before.png"), ReadBytes(dir / "after.png"));
        KREMIKA_SHUTDOWN();
    }
}

// On a small area a topic goes on over several pages, each after the first under its heading marked
// as continued; the pages are counted over all of them.
TEST_F(PagesRun, ALongTopicGoesOnOverPages)
{
    CopyExample("WELDED.ZEL");
    Start("<Ahead 100000> b <F2> <PgDn> <PgDn> <Shot continued.png> <Esc> <C-z> 0", {"WELDED"}, 400, 200);
    KREMIKA_MAIN_LOOP();
    EXPECT_TRUE(PngMatchesGolden("pages/golden/continued.png", (dir / "continued.png").string()));
}

// The mouse as in the menus: a left click is the space bar, which steps on.
TEST_F(PagesRun, ALeftClickStepsOn)
{
    CopyExample("WELDED.ZEL");
    Run("<Ahead 100000> b <F2> <LClick 300,200> <Shot second.png> <Esc> <C-z> 0", {"WELDED"});
    EXPECT_TRUE(PngMatchesGolden("pages/golden/WELDED_2.png", (dir / "second.png").string()));
}

// Opened again on the same section the pages take the kept analysis; a load case entered since runs
// it afresh.
TEST_F(PagesRun, TheAnalysisIsRunOncePerSection)
{
    CopyExample("WELDED.ZEL");
    // End, then back past the classes to the finite-element page
    Run("<Ahead 100000> <F2> <End> <PgUp> <PgUp> <Esc> 6 <F2> <End> <PgUp> <PgUp> <Esc> <Esc> 7 1e8 <Enter> "
        "<F2> <End> <PgUp> <PgUp> <Esc> <F2> <End> <PgUp> <PgUp> <Esc> "
        "<C-z> 0",
        {"WELDED"});
    EXPECT_EQ(ResultsPages.Analyses, 2);
    EXPECT_EQ(ResultsPages.Kept.Load.Mx, 1e8f);
    KREMIKA_SHUTDOWN();

    // an undo is a change like any other: the page shows the analysis of the section put back
    RESULTS_PAGES_START();
    Run("<Ahead 100000> 7 1e8 <Enter> <F2> <End> <PgUp> <PgUp> <Esc> <Bksp> <Esc> <F2> <End> <PgUp> <PgUp> <Esc> "
        "<C-z> 0",
        {"WELDED"});
    EXPECT_EQ(ResultsPages.Analyses, 2);
    EXPECT_EQ(ResultsPages.Kept.Load.Mx, 3e8f); // the file's
}

// A window resized while a page is up shows the page at the new size, as if it had been opened there,
// and the screen it returns to is the one of the new size; a repaint alone draws the page as it was.
TEST_F(PagesRun, APageFollowsTheWindowsSize)
{
    CopyExample("WELDED.ZEL");
    const char *const cases[] = {
        "<Ahead 100000> b 6 <F2> <PgDn> <PgDn> <Resize 560,420> <Shot page.png> <Esc> <Shot back.png>",
        "<Ahead 100000> b 6 <Resize 560,420> <F2> <PgDn> <PgDn> <Shot page.png> <Esc> <Shot back.png>",
    };
    std::vector<std::string> shots[2];
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(cases[i]);
        Run(std::string(cases[i]) + " <Esc> <C-z> 0", {"WELDED"});
        for (const char *shot : {"page.png", "back.png"})
            shots[i].push_back(ReadBytes(dir / shot));
        KREMIKA_SHUTDOWN();
    }
    EXPECT_EQ(shots[0], shots[1]);

    // the page that marks points over the picture, drawn again by a repaint request
    Run("<Ahead 100000> b <F2> <PgDn> <PgDn> <PgDn> <Repaint> <Shot repainted.png> <Esc> <C-z> 0", {"WELDED"});
    EXPECT_TRUE(PngMatchesGolden("pages/golden/WELDED_4.png", (dir / "repainted.png").string()));
}

// The run ends only if the exit prompt took the "0": otherwise the script would run out.
TEST_F(PagesRun, CtrlZOnAPageLeadsToTheExitPrompt)
{
    CopyExample("WELDED.ZEL");
    Run("<Ahead 100000> 6 <F2> <PgDn> <C-z> 0", {"WELDED"});
}

// While the analysis runs the band says so (a delayed shot is taken as the Delay that shows it
// begins). The key after the one that shows the finite-element page is typed ahead (it comes with the
// first input point after that one, before the analysis starts) and waits in the queue while the
// analysis runs: it is read once the page is up, and steps on to the classes.
TEST_F(PagesRun, TheAnalysisIsSaidAndAKeyTypedMeanwhileIsKept)
{
    CopyExample("WELDED.ZEL");
    Run("<Ahead 100000> b <F2> <PgDn> <PgDn> <PgDn> <PgDn> <ShotDelay running.png> <PgDn> <Ahead 1> <PgDn> "
        "<Shot after.png> <Esc> <C-z> 0",
        {"WELDED"});
    EXPECT_EQ(ResultsPages.Analyses, 1);
    EXPECT_TRUE(BandShows("running.png", "Идет расчет кручения методом конечных элементов..."));
    EXPECT_TRUE(PngMatchesGolden("pages/golden/WELDED_7.png", (dir / "after.png").string()));
}

// An empty section has pages too: nothing to compute on most of them, and no analysis to fail.
TEST_F(PagesRun, AnEmptySectionHasItsPages)
{
    Run("<Ahead 100000> <F2> <PgDn> <PgDn> <PgDn> <PgDn> <PgDn> <PgDn> <PgDn> <PgDn> <Esc> <C-z> 0");
    EXPECT_EQ(ResultsPages.Analyses, 1);
    EXPECT_FALSE(ResultsPages.Kept.Torsion.HasWarping);
}

// The pages of a file loaded in process against the calculator run on the same file: the elastic
// figures by the JSON's values written as the pages write them, the analyses' lines verbatim.
class PagesFigures : public CalculatorTest {
protected:
    // The section of the file in the table, as the calculator's start-up loads it.
    void Load(const std::string &name)
    {
        DeviceReset();
        FillDeviceDefaults(&GraphicsDevice);
        BUF_START();
        PROF_START();
        SECT_START();
        CAT_START();
        CalcResultRecord loaded;
        std::string error;
        ASSERT_TRUE(CALC_FILE((dir / name).string(), &loaded, &error)) << error;
        RESULTS_PAGES_START();
    }
    void TearDown() override
    {
        RESULTS_PAGES_START();
        CalculatorTest::TearDown();
    }
};

bool LineHas(const std::vector<Text> &lines, const std::string &utf8)
{
    for (const Text &l : lines)
        if (Utf8(l).find(utf8) != std::string::npos)
            return true;
    return false;
}

TEST_F(PagesFigures, AreTheCalculatorsToTheLastDigit)
{
    struct Case {
        const char *file;
        bool fixture;
    };
    for (const Case c : {Case{"BEAM.ZEL", true}, Case{"WELDED.ZEL", false}}) {
        SCOPED_TRACE(c.file);
        const std::string from = c.fixture ? TestDataPath(std::string("pages/") + c.file) : ExamplePath(c.file);
        std::filesystem::copy_file(from, dir / c.file, std::filesystem::copy_options::overwrite_existing);
        const CommandRun json = Calc(std::string("--all --json ") + c.file);
        const CommandRun text = Calc(std::string("--all ") + c.file);
        ASSERT_EQ(json.code, 0) << json.err;
        ASSERT_EQ(text.code, 0) << text.err;
        const nlohmann::json j = nlohmann::json::parse(json.out);
        Load(c.file);
        std::vector<ResultsTopicRecord> topics;
        RESULTS_TOPICS(true, &topics);
        ASSERT_EQ(topics.size(), static_cast<size_t>(TOPIC_COUNT));

        const auto number = [&](const nlohmann::json &v) { return CALC_NUMBER(v.get<float>()); };
        const std::vector<Text> &props = topics[TOPIC_PROPERTIES].Lines[0];
        for (const char *key : {"Area", "Xt", "Yt", "Jx", "Jy", "Jxy", "J1", "J2", "AngleJ1", "ix", "iy", "i1", "i2"})
            EXPECT_TRUE(LineHas(props, " " + number(j[key]) + " ")) << key << " " << number(j[key]);
        const std::vector<Text> &fibres = topics[TOPIC_FIBRES].Lines[0];
        for (const char *fibre : {"x+", "x-", "y+", "y-", "1+", "1-", "2+", "2-"})
            EXPECT_TRUE(LineHas(fibres, number(j["Fibres"][fibre]["W"]))) << fibre;
        const std::vector<Text> &stress = topics[TOPIC_STRESSES].Lines[0];
        for (const char *extreme : {"SigmaMin", "SigmaMax"}) {
            const std::string where = "(" + number(j[extreme]["X"]) + ", " + number(j[extreme]["Y"]) + ") mm";
            EXPECT_TRUE(LineHas(stress, number(j[extreme]["Sigma"]) + " N/mm2  " + Utf8(Cp866("в точке ")) + where))
                << extreme;
        }
        EXPECT_TRUE(LineHas(stress, "(" + number(j["DirX"]) + ", " + number(j["DirY"]) + ")"));
        if (c.fixture) { // a catalogue profile by its designation
            EXPECT_TRUE(LineHas(topics[TOPIC_PROFILES].Lines[0], "Двутавр 26Ш2 ГОСТ 26020-83"));
        }

        // the plastic, torsion and class lines are the calculator's table as printed
        int compared = 0;
        for (int t : {TOPIC_PLASTIC, TOPIC_TORSION, TOPIC_CLASSES})
            for (const Text &line : topics[static_cast<size_t>(t)].Lines[0]) {
                EXPECT_NE(text.out.find(Utf8(line) + "\n"), std::string::npos) << Utf8(line);
                compared++;
            }
        EXPECT_GT(compared, 20);
        const CapacityRecord &kept = ResultsPages.Kept.Torsion;
        ASSERT_TRUE(kept.HasWarping);
        EXPECT_EQ(CALC_NUMBER(static_cast<Real32>(kept.Warping.J)), number(j["Torsion"]["J"]));
        // the shear centre is marked where the table puts it
        ASSERT_FALSE(topics[TOPIC_TORSION].Marks.empty());
        EXPECT_EQ(topics[TOPIC_TORSION].Marks[0].Label, Cp866("ц.с."));
        EXPECT_EQ(CALC_NUMBER(topics[TOPIC_TORSION].Marks[0].Y), CALC_NUMBER(static_cast<Real32>(kept.Warping.Ys)));
    }
}

// The analysis is run once and kept while the records it read stay; a change of the table or of the
// load case, an edit undone included, runs it afresh.
TEST_F(PagesFigures, TheAnalysisIsKeptUntilTheSectionChanges)
{
    std::filesystem::copy_file(ExamplePath("WELDED.ZEL"), dir / "WELDED.ZEL");
    Load("WELDED.ZEL");
    const CapacityRecord *torsion = nullptr;
    EXPECT_TRUE(RESULTS_TORSION(&torsion));
    const Real64 j = torsion->Warping.J;
    EXPECT_FALSE(RESULTS_TORSION(&torsion));
    EXPECT_EQ(ResultsPages.Analyses, 1);

    const Real32 x = ProfileTable.X[2];
    ProfileTable.X[2] = x + 1; // the web moved off the middle
    EXPECT_TRUE(RESULTS_TORSION(&torsion));
    EXPECT_NE(torsion->Warping.Xs, 0);
    ProfileTable.X[2] = x;     // and back
    EXPECT_TRUE(RESULTS_TORSION(&torsion));
    EXPECT_EQ(torsion->Warping.J, j);
    LoadCase.Mx *= 2;          // the load case: the stresses of the analysis change with it
    EXPECT_TRUE(RESULTS_TORSION(&torsion));
    EXPECT_FALSE(RESULTS_TORSION(&torsion));
    EXPECT_EQ(ResultsPages.Analyses, 4);
}

} // namespace
