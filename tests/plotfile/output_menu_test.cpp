// The output menu: plot files under the name given, the overwrite question, an empty name, the key
// "4", the printer item, the keys that leave the menu, and files that cannot be created or written.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/plotfile/plotfile_fixture.h"
#include "tests/support/golden.h"

namespace {

// The keys of one plot output after its name: the thickness dialogue and the spacing for ".UGF",
// then the header, each taking what it offers.
std::string OutputKeys(char item)
{
    return item == '2' ? "<Enter> <Enter> <Enter> " : "<Enter> ";
}

bool FailFromLine2(int32_t line)
{
    return line < 2;
}

} // namespace

TEST_F(PlotFileTest, PlotFilesAreWrittenUnderTheNameGiven)
{
    struct Case {
        char item;
        const char *file, *first, *last;
    };
    const Case cases[] = {
        {'2', "PLOT.UGF", "     X     Y  PenNo", " 0.00  0.00 -1"},
        {'3', "PLOT.GEO", "     X     Y    Z  PenNo", " 0 0 0 -1"},
    };
    for (const Case &c : cases) {
        PlotWatch.redraws = 0;
        // the name, the output, a key for the notice that it is done, and Esc leaves the menu
        EXPECT_EQ(RunMenu(std::string(1, c.item) + " PLOT <Enter> " + OutputKeys(c.item) + "x <Esc>"), 27);
        EXPECT_EQ(Entries(), std::vector<std::string>{c.file}) << "no temporary file is left";
        const std::vector<std::string> lines = FileLines(ReadBytes(dir / c.file));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), c.first);
        EXPECT_EQ(lines.back(), c.last);
        EXPECT_EQ(PlotWatch.redraws, 2) << "the picture into the file, then drawn again";
        std::filesystem::remove(dir / c.file);
    }
}

TEST_F(PlotFileTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    struct Case {
        const char *answer;
        bool replaced;
    };
    const Case cases[] = {
        {"N", false}, {"n", false}, {"<Esc>", false}, {"<Enter>", false}, {"1", false},
        {"Y", true},  {"y", true},
    };
    for (const char item : {'2', '3'}) {
        const char *file = item == '2' ? "PLOT.UGF" : "PLOT.GEO";
        for (const Case &c : cases) {
            WriteBytes(dir / file, "old\r\n");
            // after any other answer the menu is shown again at once: Esc leaves it, no name is asked
            const std::string script = std::string(1, item) + " PLOT <Enter> " + c.answer + " " +
                                       (c.replaced ? OutputKeys(item) + "x " : "") + "<Esc>";
            EXPECT_EQ(RunMenu(script), 27) << script;
            EXPECT_EQ(ReadBytes(dir / file) != "old\r\n", c.replaced) << script;
            EXPECT_EQ(Entries(), std::vector<std::string>{file}) << script;
        }
        std::filesystem::remove(dir / file);
    }
}

TEST_F(PlotFileTest, AnEmptyNameTouchesNoFile)
{
    EXPECT_EQ(RunMenu("2 <Enter> 3 <Enter> <Esc>"), 27);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(PlotWatch.redraws, 0);
}

TEST_F(PlotFileTest, FourKeepsTheMenuOpenWithoutARedraw)
{
    EXPECT_EQ(RunMenu("4 4 ]"), ']');
    EXPECT_EQ(PlotWatch.redraws, 0);
}

TEST_F(PlotFileTest, KeysOtherThanTheItemsLeaveTheMenu)
{
    struct Case {
        const char *script;
        KeyCode key;
    };
    const Case cases[] = {{"<Enter>", 13}, {"<Esc>", 27}, {"[", '['}, {"]", ']'}, {"q", 'q'}, {"<C-z>", 26}};
    for (const Case &c : cases)
        EXPECT_EQ(RunMenu(c.script), c.key) << c.script;
    EXPECT_EQ(PlotWatch.redraws, 0);
}

TEST_F(PlotFileTest, ThePrinterItemShowsItsMessageForHalfASecond)
{
    EXPECT_EQ(RunMenu("1 <Esc>"), 27);
    EXPECT_EQ(PlotWatch.delays, std::vector<int32_t>{500});
    EXPECT_EQ(PlotWatch.redraws, 1) << "the picture drawn again after the message";
}

TEST_F(PlotFileTest, AFileThatCannotBeCreatedIsReportedAndWaitsForAKey)
{
    // The report takes the "2" after the name; had it not waited, "2" would ask for another name.
    EXPECT_EQ(RunMenu("2 NODIR/PLOT <Enter> 2 <Enter>"), 13);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(PlotWatch.redraws, 0);
}

TEST_F(PlotFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    PlotWriteHook = FailFromLine2;
    WriteBytes(dir / "PLOT.GEO", "old\r\n");
    // the report, not the notice that the output is done, waits for a key
    EXPECT_EQ(RunMenu("3 PLOT <Enter> Y <Enter> <Shot write_failed.png> x <Enter>"), 13);
    EXPECT_TRUE(PngMatchesGolden("plotfile/golden/write_failed.png", (dir / "write_failed.png").string()));
    std::filesystem::remove(dir / "write_failed.png");
    std::filesystem::remove(dir / "write_failed.txt"); // the device state beside the shot
    EXPECT_EQ(Entries(), std::vector<std::string>{"PLOT.GEO"});
    EXPECT_EQ(ReadBytes(dir / "PLOT.GEO"), "old\r\n");
    EXPECT_EQ(PlotWatch.redraws, 2) << "the picture into the file, then drawn again";
}
