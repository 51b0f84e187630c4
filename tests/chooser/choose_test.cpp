// The chooser at work: moving over a page and scrolling, the choice of a file, changing directory,
// the failures it reports and goes on after, the two questions, and its pages against reference
// images.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/chooser/chooser_fixture.h"
#include "tests/support/golden.h"
#include "base/host_files.h"
#include "toolkit/screen.h"

namespace {

namespace fs = std::filesystem;

// Counts the clearings of the whole band, one for every page drawn.
struct BandClearsRecord {
    int count;
    void (*fillPoly)(int16_t n, const ScreenPoint *points);
};
BandClearsRecord BandClears;

void CountingFillPoly(int16_t n, const ScreenPoint *points)
{
    if (n == -4 && points[0].x == 0 && points[0].y == 0 && points[2].x == ViewState.ScreenWidth &&
        points[2].y == ViewState.ScreenHeight - ViewState.DrawHeight)
        BandClears.count++;
    BandClears.fillPoly(n, points);
}

class ChooserRun : public ChooserScreen {
protected:
    void SetUp() override
    {
        ChooserScreen::SetUp();
        BandClears = BandClearsRecord{0, GraphicsDevice.FillPoly};
        GraphicsDevice.FillPoly = CountingFillPoly;
    }

    // Seven profile-set files with their titles on the first line, and a file of another kind.
    void SevenFiles()
    {
        const char *titles[7] = {"Плита 200x20",    "Уголок 125x80\\10", "Швеллер N20",   "Двутавр 30Б1",
                                 "Труба 159x6",     "Тавр из листов",    "Сварное сечение"};
        for (int i = 0; i < 7; i++)
            WriteFile("s" + std::to_string(i + 1) + ".zel", Cp866(titles[i]) + "\r\n  0\r\n");
        WriteFile("notes.txt", "not listed\r\n");
    }
    // Directories beside the files: one whose name has an extension, one with a Cyrillic name, and
    // one holding a file.
    void Directories()
    {
        fs::create_directory(work / "my.dir");
        fs::create_directory(work / "старые");
        fs::create_directory(work / "sub");
        std::ofstream(work / "sub" / "inner.zel", std::ios::binary) << "Inner\r\n";
    }
    const std::vector<uint32_t> &Shot(size_t i)
    {
        EXPECT_GT(KeyFeed.shots.size(), i);
        if (KeyFeed.shots.size() <= i)
            KeyFeed.shots.resize(i + 1, std::vector<uint32_t>(640 * 56));
        return KeyFeed.shots[i];
    }
};

const std::string DOWN3 = KEY_DOWN + KEY_DOWN + KEY_DOWN;

TEST_F(ChooserRun, MovingOverSevenFiles)
{
    SevenFiles();
    struct Case {
        const char *what;
        std::string keys;
        Text chosen;
        int pages;
    };
    const Case cases[] = {
        {"Enter on the first cell", "\r", "S1", 1},
        {"Right", KEY_RIGHT + "\r", "S2", 1},
        {"Right in the second column", KEY_RIGHT + KEY_RIGHT + "\r", "S2", 1},
        {"Right and Left", KEY_RIGHT + KEY_LEFT + "\r", "S1", 1},
        {"Left in the first column", KEY_LEFT + "\r", "S1", 1},
        {"Up on the first row of the first page", KEY_UP + "\r", "S1", 1},
        {"down to row 3", KEY_DOWN + KEY_DOWN + "\r", "S5", 1},
        {"Down on row 3 scrolls to rows 2 to 4", DOWN3 + "\r", "S7", 2},
        {"Down on the last row does nothing", DOWN3 + KEY_DOWN + "\r", "S7", 2},
        {"the empty cell beside the last name", DOWN3 + KEY_RIGHT + "\r", "", 2},
        {"Up scrolls back at the page's top", DOWN3 + KEY_UP + KEY_UP + KEY_UP + "\r", "S1", 3},
        {"and does nothing on the first page", DOWN3 + KEY_UP + KEY_UP + KEY_UP + KEY_UP + "\r", "S1", 3},
        {"other keys are ignored", std::string("x ][~\x1a") + KEY_DELETE + "\r", "S1", 1},
        {"Esc", KEY_RIGHT + "\x1b", "", 1},
    };
    for (const Case &c : cases) {
        BandClears.count = 0;
        EXPECT_EQ(Choose(c.keys), c.chosen) << c.what;
        EXPECT_EQ(BandClears.count, c.pages) << c.what;
        EXPECT_EQ(KeyFeed.next, c.keys.size()) << c.what;
        EXPECT_EQ(TextEscapeMode, 0) << c.what;
    }
    // the chooser ends on the picture's clip: a line across the screen lands as it does under it
    std::vector<uint32_t> before = Snapshot();
    GraphicsDevice.SetColor(5);
    GraphicsDevice.Line(-10, 10, 700, 10);
    const PixelBox left = BoxOf(ChangedSince(before));
    ClipToInsetViewport();
    GraphicsDevice.SetColor(6);
    before = Snapshot();
    GraphicsDevice.Line(-10, 10, 700, 10);
    EXPECT_EQ(left, BoxOf(ChangedSince(before)));
    EXPECT_NE(left, PixelBox{});
}

TEST_F(ChooserRun, RepaintWhileAKeyIsAwaitedLeavesTheBandAsItWouldBe)
{
    SevenFiles();
    const std::string keys = KEY_RIGHT + DOWN3 + KEY_LEFT + KEY_UP + "\x1b";
    EXPECT_EQ(Choose(keys, {keys.size() - 1}), "");
    const std::vector<uint32_t> plain = Shot(0);
    ClearMessageArea();
    const std::vector<uint32_t> before = Snapshot();
    FeedKeys(keys, 27, {keys.size() - 1});
    KeyFeed.duringWait = RepaintLeftovers;
    Text name;
    CHOOSE_FILE("*.ZEL", &name);
    EXPECT_EQ(Shot(0), plain);
    for (const auto &[x, y] : ChangedSince(before))
        EXPECT_GE(y, ViewState.DrawHeight) << x << ", " << y;
}

TEST_F(ChooserRun, PagesOfTheFileList)
{
    SevenFiles();
    // the first page, then the page scrolled to rows 2 to 4 with the cursor on row 4
    EXPECT_EQ(Choose(DOWN3 + "\r", {0, DOWN3.size()}), "S7");
    EXPECT_TRUE(MatchesGolden("chooser/golden/file_page.png", Shot(0).data(), 640, 56));
    EXPECT_TRUE(MatchesGolden("chooser/golden/file_page_scrolled.png", Shot(1).data(), 640, 56));
}

TEST_F(ChooserRun, EmptyAndOverfullDirectories)
{
    // No matching file: the count 0, the cursor on an empty cell, and Enter gives an empty name.
    WriteFile("notes.txt", "");
    EXPECT_EQ(Choose("\r", {0}), "");
    EXPECT_TRUE(MatchesGolden("chooser/golden/empty_directory.png", Shot(0).data(), 640, 56));

    // More than 100 files: the count says so with its "+".
    for (int i = 0; i < 105; i++)
        WriteFile("f" + std::to_string(1000 + i) + ".zel", "Plate " + std::to_string(i) + "\r\n");
    EXPECT_EQ(Choose(KEY_RIGHT + "\r", {2}), "F1001");
    EXPECT_EQ(DirCount, 100);
    EXPECT_TRUE(DirMore);
    EXPECT_TRUE(MatchesGolden("chooser/golden/more_than_100.png", Shot(0).data(), 640, 56));
}

TEST_F(ChooserRun, ChangingDirectory)
{
    SevenFiles();
    Directories();
    const fs::path sub = work / "sub", old = work / "старые";
    struct Case {
        const char *what;
        fs::path from;
        std::string keys;
        Text chosen;
        fs::path after;
    };
    const Case cases[] = {
        // the directory list is "..", MY, SUB, старые
        {"into SUB and its file", work, "\t" + KEY_DOWN + "\r\t\r", "INNER", sub},
        {"up through \"..\"", sub, "\t\r\t\r", "S1", work},
        {"into a Cyrillic name, which has no files", work, "\t" + KEY_DOWN + KEY_RIGHT + "\r\t\r", "", old},
        {"Tab back and forth", work, "\t\t" + KEY_RIGHT + "\r", "S2", work},
        {"Esc in the directory list", work, "\t" + KEY_DOWN + "\x1b", "", work},
        // a failure is reported, waits for its key, and the same directories are listed again
        {"a name listed without its extension", work, "\t" + KEY_RIGHT + "\r\r\x1b", "", work},
        {"an empty cell", work, "\t" + KEY_DOWN + KEY_DOWN + "\r\r\x1b", "", work},
    };
    for (const Case &c : cases) {
        fs::current_path(c.from);
        EXPECT_EQ(Choose(c.keys), c.chosen) << c.what;
        EXPECT_TRUE(fs::equivalent(fs::current_path(), c.after)) << c.what << ": " << fs::current_path();
        EXPECT_EQ(KeyFeed.next, c.keys.size()) << c.what;
    }
}

TEST_F(ChooserRun, PagesOfTheDirectoryListAndItsFailure)
{
    Directories();
    const std::string keys = "\t" + KEY_RIGHT + "\r\r\x1b";
    EXPECT_EQ(Choose(keys, {1, 4}), "");
    EXPECT_TRUE(MatchesGolden("chooser/golden/directory_page.png", Shot(0).data(), 640, 56));
    EXPECT_TRUE(MatchesGolden("chooser/golden/failed_directory.png", Shot(1).data(), 640, 56));
}

TEST_F(ChooserRun, UnreadableFirstLineIsReportedOncePerListing)
{
    // A listed name with no file behind it; the others are real.
    SevenFiles();
    std::vector<FakeEntry> entries = {{"ghost", ".zel", 0}};
    for (int i = 1; i <= 6; i++)
        entries.push_back(FakeEntry{"s" + std::to_string(i), ".zel", 0});
    UseFakeSearch(entries);
    // "q" answers the report; scrolling away and back shows the name again without a report
    const std::string keys = "q" + DOWN3 + KEY_UP + KEY_UP + KEY_UP + "\r";
    EXPECT_EQ(Choose(keys, {0}), "GHOST");
    EXPECT_EQ(KeyFeed.next, keys.size());
    EXPECT_EQ(BandClears.count, 4); // the report, the first page, the scrolled one, the first again
    EXPECT_TRUE(MatchesGolden("chooser/golden/unreadable_first_line.png", Shot(0).data(), 640, 56));
    // a new listing reports it again
    EXPECT_EQ(Choose("q\r"), "GHOST");
    EXPECT_EQ(KeyFeed.next, 2u);
}

TEST_F(ChooserRun, Questions)
{
    struct Case {
        const char *what;
        bool overwrite;
        std::string keys;
        KeyCode key;
    };
    const Case cases[] = {
        {"yes", true, "y", 'y'},
        {"no", true, "N", 'N'},
        {"an extended key, its scan code taken along", true, KEY_UP, 0},
        {"output done takes any key", false, "a", 0},
        {"and an extended one whole", false, KEY_DOWN, 0},
    };
    for (const Case &c : cases) {
        FeedKeys(c.keys + "z", 27);
        KeyCode key = 99;
        if (c.overwrite) {
            ASK_OVERWRITE("PLATE.ZEL", &key);
            EXPECT_EQ(key, c.key) << c.what;
        } else {
            OUTPUT_DONE();
        }
        EXPECT_EQ(GraphicsDevice.ReadKey(), 'z') << c.what;
    }
    FeedKeys("y", 27, {0});
    KeyCode key = 0;
    ASK_OVERWRITE("PLATE.ZEL", &key);
    EXPECT_TRUE(MatchesGolden("chooser/golden/overwrite_question.png", Shot(0).data(), 640, 56));
}

} // namespace
