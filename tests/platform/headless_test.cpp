// The headless presenter as the device meets it: script events only at idle points or at the
// call an <Ahead n> names, clicks in two steps, shots with their state files, message-box answers,
// the end of the script, the bound on a run, and the virtual clock.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/png_image.h"
#include "tests/platform/recording_window.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

class HeadlessTest : public RecordingWindow {
protected:
    fs::path dir;
    fs::path startDir;

    void SetUp() override
    {
        startDir = fs::current_path();
        dir = FreshTestFolder("headless");
    }
    void TearDown() override
    {
        fs::current_path(startDir);
        fs::remove_all(dir);
        RecordingWindow::TearDown();
    }
    void Play(const std::string &script)
    {
        HeadlessOptions o;
        o.width = 32;
        o.height = 24;
        o.shotDir = dir.string();
        Start(script, o);
    }
};

std::vector<int16_t> Kinds(const std::vector<Received> &r)
{
    std::vector<int16_t> k;
    for (const Received &m : r)
        k.push_back(m.kind);
    return k;
}

TEST_F(HeadlessTest, EventsArriveOnlyAtIdlePoints)
{
    Play("a<Left><Close>");
    for (int i = 0; i < 3; i++)
        PlatInputPoint(false); // drawing: the script waits
    EXPECT_TRUE(Pump().empty());
    PlatInputPoint(true);
    std::vector<Received> r = Pump();
    ASSERT_EQ(Kinds(r), (std::vector<int16_t>{PLAT_MSG_KEYDOWN, PLAT_MSG_CHAR}));
    EXPECT_EQ(r[1].wParam, 'a');
    PlatWaitInput(); // the further idle point inside ReadKeyRaw hands over one event too
    r = Pump();
    ASSERT_EQ(Kinds(r), (std::vector<int16_t>{PLAT_MSG_KEYDOWN}));
    EXPECT_EQ(r[0].wParam, PLAT_VK_LEFT);
    PlatInputPoint(true);
    EXPECT_EQ(Kinds(Pump()), (std::vector<int16_t>{PLAT_MSG_CLOSE}));
}

TEST_F(HeadlessTest, AheadGoesAtTheCountedCallIdleOrNot)
{
    // An <Ahead n> counts from the moment the event before it was handed over (here the start):
    // the key typed ahead arrives while the program is still busy.
    Play("<Ahead 3>x<Ahead 5>y z");
    PlatInputPoint(true);
    PlatInputPoint(false);
    EXPECT_TRUE(Pump().empty());
    PlatInputPoint(false); // the third
    std::vector<Received> r = Pump();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].wParam, 'x');
    // the <Ahead 5> after it counts from here; a program that waits for a key before the count is
    // out gets the held key at once
    PlatInputPoint(false);
    PlatWaitInput();
    r = Pump();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].wParam, 'y');
    // without an <Ahead>, the next key waits for an idle point
    PlatInputPoint(false);
    EXPECT_TRUE(Pump().empty());
    PlatInputPoint(true);
    r = Pump();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].wParam, 'z');
}

TEST_F(HeadlessTest, ClickIsAMoveNowAndThePressAtTheNextIdlePoint)
{
    const struct {
        const char *script;
        int16_t press;
    } cases[] = {{"<LClick 10,20>", PLAT_MSG_LBUTTONDOWN}, {"<RClick 7,3>", PLAT_MSG_RBUTTONDOWN}};
    for (const auto &c : cases) {
        Play(c.script);
        PlatInputPoint(true);
        std::vector<Received> r = Pump();
        ASSERT_EQ(Kinds(r), (std::vector<int16_t>{PLAT_MSG_MOUSEMOVE})) << c.script;
        int32_t x = 0, y = 0;
        PlatGetCursorPos(&x, &y);
        EXPECT_EQ(r[0].lParam, PointParam(x, y)) << c.script;
        PlatInputPoint(false);
        EXPECT_TRUE(Pump().empty()) << c.script;
        PlatInputPoint(true);
        r = Pump();
        ASSERT_EQ(Kinds(r), (std::vector<int16_t>{c.press})) << c.script;
        EXPECT_EQ(r[0].lParam, PointParam(x, y)) << c.script;
    }
    // a pointer the program moved meanwhile is brought back before the press
    Play("<LClick 9,8>");
    PlatInputPoint(true);
    PlatSetCursorPos(1, 1);
    Pump();
    PlatInputPoint(true);
    std::vector<Received> back = Pump();
    ASSERT_EQ(Kinds(back), (std::vector<int16_t>{PLAT_MSG_MOUSEMOVE, PLAT_MSG_LBUTTONDOWN}));
    EXPECT_EQ(back[1].lParam, PointParam(9, 8));
    // typed ahead, the press follows at the very next call
    Play("<Ahead><LClick 1,2>");
    PlatInputPoint(true);
    PlatInputPoint(false);
    PlatInputPoint(false);
    EXPECT_EQ(Kinds(Pump()), (std::vector<int16_t>{PLAT_MSG_MOUSEMOVE, PLAT_MSG_LBUTTONDOWN}));
}

void FakeDeviceState(char *buf, int32_t size)
{
    std::snprintf(buf, static_cast<size_t>(size), "write_mode: 1\nviewport: 0 0 32 24\n");
}

TEST_F(HeadlessTest, ShotsLandInTheStartFolderWithTheirStateFiles)
{
    Play("<Shot first.png> <ShotDelay later/pause.png> <ShotDelay second.PNG> k <Shot third.png>");
    PlatSetStateProbe(FakeDeviceState);
    PlatShowCursor(false);
    int32_t w = 0, h = 0;
    uint32_t *px = PlatSurface(&w, &h);
    px[5] = 0x123456;
    fs::create_directories(dir / "elsewhere");
    fs::current_path(dir / "elsewhere"); // the program changes its directory; shots stay put

    PlatInputPoint(true);
    EXPECT_EQ(Kinds(Pump()), (std::vector<int16_t>{PLAT_MSG_KEYDOWN, PLAT_MSG_CHAR}));
    std::vector<uint32_t> shot;
    int32_t sw = 0, sh = 0;
    ASSERT_TRUE(PngRead((dir / "first.png").string(), &shot, &sw, &sh));
    EXPECT_EQ(sw, 32);
    EXPECT_EQ(sh, 24);
    EXPECT_EQ(shot, std::vector<uint32_t>(px, px + w * h));
    EXPECT_EQ(ReadBytes(dir / "first.txt"),
              "captured: no\ncursor_count: -1\npointer: 0 0\nwrite_mode: 1\nviewport: 0 0 32 24\n");
    EXPECT_FALSE(fs::exists(dir / "later/pause.png"));

    px[5] = 0x654321; // what is shown only during a pause
    PlatDelayBegin(500);
    ASSERT_TRUE(PngRead((dir / "later/pause.png").string(), &shot, &sw, &sh));
    EXPECT_EQ(shot[5], 0x654321u);
    EXPECT_TRUE(fs::exists(dir / "later/pause.txt"));
    EXPECT_FALSE(fs::exists(dir / "second.PNG")); // one armed shot for each Delay
    PlatDelayBegin(500);
    EXPECT_TRUE(fs::exists(dir / "second.PNG"));
    EXPECT_TRUE(fs::exists(dir / "second.txt"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere/first.png"));
}

TEST_F(HeadlessTest, MessageBoxAnswers)
{
    // an answer given before the box, one that comes next in the script, and none at all
    Play("<Yes><Close> <Close><No> <Close> q");
    PlatInputPoint(true);
    Pump();
    EXPECT_EQ(PlatMessageBoxYesNo("Exit", "?"), PLAT_ANSWER_YES);
    PlatInputPoint(true);
    Pump();
    EXPECT_EQ(PlatMessageBoxYesNo("Exit", "?"), PLAT_ANSWER_NO);
    PlatInputPoint(true);
    Pump();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(PlatMessageBoxYesNo("Exit", "Закончить работу?"), PLAT_ANSWER_NO);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("answered No"), std::string::npos) << err;
    PlatInputPoint(true);
    const std::vector<Received> r = Pump();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].wParam, 'q'); // the unanswered box took nothing of the script
}

TEST_F(HeadlessTest, EndOfScriptPostsACloseAnsweredYes)
{
    // the <No> is for a box that never comes: it does not answer the close request
    Play("<Repaint> <No> <ShotDelay never.png>");
    PlatInputPoint(true);
    EXPECT_EQ(Kinds(Pump()), (std::vector<int16_t>{PLAT_MSG_PAINT}));
    PlatInputPoint(false); // not idle: the end does not count yet
    EXPECT_TRUE(Pump().empty());
    ::testing::internal::CaptureStderr();
    PlatInputPoint(true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kremika: <ShotDelay never.png> not taken: no Delay came after it\n"
              "kremika: key script ended\n");
    EXPECT_EQ(Kinds(Pump()), (std::vector<int16_t>{PLAT_MSG_CLOSE}));
    EXPECT_EQ(PlatMessageBoxYesNo("Exit", "?"), PLAT_ANSWER_YES);
}

TEST_F(HeadlessTest, ResizeRefillsAndAsksForARepaint)
{
    Play("<Resize 40,30>");
    PlatInputPoint(true);
    EXPECT_EQ(Kinds(Pump()), (std::vector<int16_t>{PLAT_MSG_PAINT}));
    int32_t w = 0, h = 0;
    const uint32_t *px = PlatSurface(&w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(px[w * h - 1], 0x808080u);
}

using HeadlessDeathTest = HeadlessTest;

TEST_F(HeadlessDeathTest, RunsThatOverrunOrWillNotEndExitWithCode3)
{
    EXPECT_EXIT(
        {
            HeadlessOptions o;
            o.timeoutSeconds = 0.001;
            Start("a", o);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            PlatInputPoint(true);
        },
        ::testing::ExitedWithCode(3), "timeout");
    EXPECT_EXIT(
        {
            Play("");
            PlatInputPoint(true); // the close request is posted and, here, ignored
            Pump();
            PlatWaitInput();
        },
        ::testing::ExitedWithCode(3), "went on after the close request");
}

TEST_F(HeadlessTest, VirtualClockAdvancesAHundredthPerReadingAndWrapsAtMidnight)
{
    const struct {
        int32_t start;
        int16_t first[4], second[4];
    } cases[] = {
        {12 * 360000, {12, 0, 0, 0}, {12, 0, 0, 1}},
        {24 * 360000 - 1, {23, 59, 59, 99}, {0, 0, 0, 0}},
        {3 * 360000 + 25 * 6000 + 9 * 100 + 99, {3, 25, 9, 99}, {3, 25, 10, 0}},
    };
    for (const auto &c : cases) {
        HeadlessOptions o;
        o.clockStart = c.start;
        Start("", o);
        int16_t t[4];
        PlatTimeOfDay(&t[0], &t[1], &t[2], &t[3]);
        EXPECT_EQ(std::vector<int16_t>(t, t + 4), std::vector<int16_t>(c.first, c.first + 4));
        PlatTimeOfDay(&t[0], &t[1], &t[2], &t[3]);
        EXPECT_EQ(std::vector<int16_t>(t, t + 4), std::vector<int16_t>(c.second, c.second + 4));
    }
}

TEST_F(HeadlessTest, ConfigurationFaults)
{
    std::string error;
    HeadlessOptions o;
    EXPECT_FALSE(HeadlessConfigureText(o, "ab\n<Nope>", &error));
    EXPECT_EQ(error, "2:1: unknown name <Nope>");
    o.script = (dir / "missing.keys").string();
    EXPECT_FALSE(HeadlessConfigure(o, &error));
    EXPECT_FALSE(error.empty());
    {
        std::ofstream f(dir / "bad.keys");
        f << "# fine\n  <Move 1,x>\n";
    }
    o.script = (dir / "bad.keys").string();
    EXPECT_FALSE(HeadlessConfigure(o, &error));
    EXPECT_EQ(error.rfind("2:9: malformed coordinate", 0), 0u) << error;
    o.script.clear();
    o.clockStart = 24 * 360000;
    EXPECT_FALSE(HeadlessConfigureText(o, "", &error));
    o.clockStart = 0;
    o.width = 0;
    EXPECT_FALSE(HeadlessConfigureText(o, "", &error));
}

} // namespace
