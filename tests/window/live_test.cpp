// The window's live input without a display: the key-script tokens of keys, text and the pointer, and
// a run of the windowed device fed by live events whose recording, replayed headless, gives the
// program the same keys, polls, pointer and screens at the same calls.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "platform/sdl_live.h"
#include "base/text866.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

TEST(LiveTokens, KeyDownsThatDoNotTypeText)
{
    const struct {
        uint16_t vk;
        bool ctrl, shift, alt;
        const char *token;
    } cases[] = {
        {PLAT_VK_RETURN, false, false, false, "<Enter>"},
        {PLAT_VK_RETURN, true, false, false, "<Enter>"}, // Enter, Esc, Backspace, Tab whatever Ctrl says
        {PLAT_VK_ESCAPE, false, true, false, "<Esc>"},
        {PLAT_VK_BACK, false, false, false, "<Bksp>"},
        {PLAT_VK_TAB, false, false, false, "<Tab>"},
        {'Z', true, false, false, "<C-z>"},   // Ctrl+Я on a Russian layout: the Z key, still 26
        {'A', true, true, false, "<C-S-a>"},
        {'Z', false, false, false, ""},       // a letter alone comes as text
        {'Z', true, false, true, ""},         // with Alt: the window system's
        {PLAT_VK_LEFT, false, false, false, "<Left>"},
        {PLAT_VK_UP, true, false, false, "<C-Up>"},
        {PLAT_VK_DOWN, false, true, false, "<S-Down>"},
        {PLAT_VK_LEFT, true, true, false, "<C-S-Left>"}, // the device's table decides: nothing queued
        {PLAT_VK_HOME, true, false, false, "<C-Home>"},
        {PLAT_VK_NEXT, false, false, false, "<PgDn>"},
        {PLAT_VK_RIGHT, false, false, true, ""},
        {PLAT_VK_DELETE, false, false, false, ""}, // a key the program does not queue
        {PLAT_VK_F1, false, false, false, "<F1>"},
        {PLAT_VK_F2, true, false, false, "<C-F2>"},
        {PLAT_VK_F12, false, true, false, "<S-F12>"},
        {PLAT_VK_F2, false, false, true, ""},
        {'5', true, false, false, ""},
    };
    std::string error;
    for (const auto &c : cases) {
        const std::string t = KeyDownToken(c.vk, c.ctrl, c.shift, c.alt);
        EXPECT_EQ(t, c.token) << c.vk << " ctrl " << c.ctrl << " shift " << c.shift << " alt " << c.alt;
        if (!t.empty()) {
            ASSERT_TRUE(LiveStart("", &error));
            EXPECT_TRUE(LivePush(t)) << t; // every token is one event of the key-script format
        }
    }
}

TEST(LiveTokens, TypedTextPointerAndSize)
{
    std::vector<std::string> t;
    TypedTokens("a Я<#>€\t1", false, false, &t); // Tab comes as a key
    EXPECT_EQ(t, (std::vector<std::string>{"a", "<Space>", "Я", "<Lt>", "<Hash>", ">", "€", "1"}));
    TypedTokens("a", true, false, &t);
    EXPECT_TRUE(t.empty());
    TypedTokens("a", false, true, &t);
    EXPECT_TRUE(t.empty());

    EXPECT_EQ(PointerToken(0, 12, 34), "<Move 12,34>");
    EXPECT_EQ(PointerToken(1, -5, 40000), "<LClick 0,32767>");
    EXPECT_EQ(PointerToken(2, 1, 2), "<RClick 1,2>");
    EXPECT_EQ(PointerToken(3, 1, 2), "");
    EXPECT_EQ(ResizeToken(0, 9000), "<Resize 1,8192>");

    std::string error;
    ASSERT_TRUE(LiveStart("", &error));
    for (const char *token : {"Я", "<Space>", "<Move 1,2>", "<Resize 1,8192>", "<Close>"})
        EXPECT_TRUE(LivePush(token)) << token;
    for (const char *token : {"ab", "<Yes>", "<Shot x.png>", "<Ahead 3>", "", "<Nope>"})
        EXPECT_FALSE(LivePush(token)) << token; // not one input event
}

// Every key the window can see, with every state of Ctrl, Shift and Alt, and every character typed:
// each token the window makes is one input event, but for a character CP866 lacks.
TEST(LiveTokens, EveryKeyTheWindowSeesIsOneEventOrSaidToBeLost)
{
    std::vector<uint16_t> keys = {PLAT_VK_RETURN, PLAT_VK_ESCAPE, PLAT_VK_BACK, PLAT_VK_TAB,  PLAT_VK_LEFT,
                                  PLAT_VK_RIGHT,  PLAT_VK_UP,     PLAT_VK_DOWN, PLAT_VK_PRIOR, PLAT_VK_NEXT,
                                  PLAT_VK_HOME,   PLAT_VK_END,    PLAT_VK_OTHER};
    for (uint16_t letter = 'A'; letter <= 'Z'; letter++)
        keys.push_back(letter);
    std::string error;
    ASSERT_TRUE(LiveStart("", &error));
    for (uint16_t vk : keys) {
        for (int held = 0; held < 8; held++) {
            const std::string t = KeyDownToken(vk, (held & 1) != 0, (held & 2) != 0, (held & 4) != 0);
            EXPECT_TRUE(t.empty() || LivePush(t)) << t;
        }
    }
    std::vector<std::string> tokens;
    for (int byte = 32; byte < 256; byte++) {
        if (byte == 127)
            continue;
        const std::string typed = Utf8(std::string(1, static_cast<char>(byte)));
        TypedTokens(typed.c_str(), false, false, &tokens);
        ASSERT_EQ(tokens.size(), 1u) << byte;
        EXPECT_TRUE(LivePush(tokens[0])) << byte << " " << tokens[0];
    }
    for (const char *typed : {"€", "日", "\xD0", "\xEF\xBB\xBF"}) { // no CP866, half a letter, a byte-order mark
        TypedTokens(typed, false, false, &tokens);
        ASSERT_EQ(tokens.size(), 1u) << typed;
        EXPECT_FALSE(LivePush(tokens[0])) << typed;
    }
}

TEST(LiveConfinement, TheLayerTellsTheWindowWhereToHoldThePointer)
{
    PlatReset();
    const PlatWindowClass wc{[](PlatWindow, int16_t, uint16_t, int32_t) -> int32_t { return 0; }, PLAT_GRAY_BRUSH,
                             false};
    ASSERT_TRUE(PlatRegisterClass(&wc));
    const PlatWindow w = PlatCreateWindow("", 0, 0, 639, 479);
    const PlatRect band{0, 0, 64, 40};
    PlatRect r{};
    PlatClipCursor(&band);
    EXPECT_FALSE(PlatConfinement(&r)); // confined only while captured
    PlatSetCapture(w);
    ASSERT_TRUE(PlatConfinement(&r));
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 40);
    PlatReleaseCapture();
    EXPECT_FALSE(PlatConfinement(&r));
    PlatReset();
}

// --- a live run and its replay ---

// A live event: its token arrives at the call-th presenter call (input point or wait) of a phase of
// the program, the way a person's key comes while the program is somewhere.
struct Arrival {
    int phase, call;
    const char *token;
};

struct LiveRunRecord {
    const std::vector<Arrival> *arrivals;
    size_t next;     // the first arrival not yet pushed
    int phase;       // the program's phase, set by the program
    int calls;       // presenter calls in this phase
    int boxes;       // Yes/No boxes shown
    bool starved;    // the program waited with no arrival left: the schedule is wrong
};
LiveRunRecord LiveRun;

void ArriveUpTo(int phase, int call)
{
    const std::vector<Arrival> &a = *LiveRun.arrivals;
    while (LiveRun.next < a.size() &&
           (a[LiveRun.next].phase < phase || (a[LiveRun.next].phase == phase && a[LiveRun.next].call <= call)))
        EXPECT_TRUE(LivePush(a[LiveRun.next++].token));
}

void Tick(void)
{
    LiveRun.calls++;
    ArriveUpTo(LiveRun.phase, LiveRun.calls);
}

// The window presenter's use of the live input, with a schedule in place of the window system.
void LiveWindowCreated(const char *, int32_t *w, int32_t *h)
{
    *w = 64;
    *h = 48;
}
void LiveWindowDestroyed(void) {}
void LiveInput(bool idle)
{
    Tick();
    LiveInputPoint(idle);
}
void LiveWait(void)
{
    Tick();
    if (LiveWantsEventOnWait() && !LiveHasEvent()) {
        // the wait sleeps until the next event comes
        const std::vector<Arrival> &a = *LiveRun.arrivals;
        if (LiveRun.next < a.size())
            ArriveUpTo(a[LiveRun.next].phase, a[LiveRun.next].call);
        else {
            LiveRun.starved = true;
            LivePush("<Esc>");
        }
    }
    LiveWaitInput();
}
int32_t LiveClock = 0;
void LiveTime(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    const int32_t t = LiveClock++;
    *h = 12;
    *m = static_cast<int16_t>(t / 6000 % 60);
    *s = static_cast<int16_t>(t / 100 % 60);
    *cs = static_cast<int16_t>(t % 100);
}
void LiveDelay(int32_t) {}
int16_t LiveBox(const char *, const char *)
{
    LiveRun.boxes++;
    LiveAnswer(PLAT_ANSWER_NO);
    return PLAT_ANSWER_NO;
}
void LiveError(const char *) {}
void LivePointer(void) {}
const PresenterOps LiveOps = {LiveWindowCreated, LiveWindowDestroyed, LiveInput, LiveWait, LiveTime,
                              LiveDelay,         LiveBox,             LiveError, LivePointer};

void StartDevice(const PresenterOps *ops)
{
    PlatReset();
    PlatUsePresenter(ops);
    DeviceReset();
    RegisterHostClass();
    DeviceStart();
    FillDeviceDefaults(&GraphicsDevice);
    FillWindowedDevice(&GraphicsDevice);
    CreateHostWindow();
    GraphicsDevice.InitGraph();
}

// The program: waits for keys, polls while drawing, blinks with Delays between idle polls, reads the
// pointer, and polls a long while; each phase marks where the schedule's events come.
std::vector<std::string> Program(void)
{
    std::vector<std::string> log;
    GraphicsDeviceTable &g = GraphicsDevice;
    auto phase = [](int p) {
        LiveRun.phase = p;
        LiveRun.calls = 0;
    };
    auto key = [&](KeyCode k) { log.push_back("key " + std::to_string(k)); };
    auto pointer = [&]() {
        int16_t x = 0, y = 0, b = 0;
        g.GetMouseState(&x, &y, &b);
        log.push_back("pointer " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(b));
    };
    phase(1);
    key(g.ReadKeyRaw());
    phase(2);
    g.KeyPressed();
    g.KeyPressed(); // idle: nothing else came since the poll before
    int i = 0;
    for (; i < 60; i++) { // keys typed while it draws are read at once
        g.PutPixel(static_cast<int16_t>(i % 64), 1, 15);
        if (g.KeyPressed())
            log.push_back("key " + std::to_string(g.ReadKeyRaw()) + " while drawing at " + std::to_string(i));
    }
    phase(4);
    for (i = 0; i < 200 && !g.KeyPressed(); i++)
        g.Delay(5);
    log.push_back("blink stopped at " + std::to_string(i));
    phase(5);
    key(g.ReadKey());
    pointer();
    phase(6);
    key(g.ReadKeyRaw());
    pointer();
    log.push_back("size " + std::to_string(g.GetMaxX()) + "x" + std::to_string(g.GetMaxY()));
    phase(7);
    key(g.ReadKeyRaw());
    phase(8);
    key(g.ReadKeyRaw());
    phase(9);
    for (i = 0; i < 1000010 && !g.KeyPressed(); i++) {
    }
    log.push_back("long poll stopped at " + std::to_string(i));
    phase(10);
    key(g.ReadKeyRaw());
    phase(11);
    key(g.ReadKeyRaw());
    key(g.ReadKeyRaw());
    key(g.ReadKeyRaw());
    phase(12);
    for (i = 0; i < 200 && !g.KeyPressed(); i++)
        g.Delay(5);
    log.push_back("second blink stopped at " + std::to_string(i));
    key(g.ReadKeyRaw());
    return log;
}

std::vector<uint32_t> Screen(void)
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    return std::vector<uint32_t>(p, p + w * h);
}

TEST(LiveRecording, ReplayedHeadlessTheProgramSeesTheSameAtTheSameCalls)
{
    const std::vector<Arrival> arrivals = {
        {1, 2, "a"},             // while waiting for a key
        {2, 12, "b"},            // typed ahead while the program draws, one after the other
        {2, 20, "c"},
        {4, 7, "<LClick 5,6>"},  // clicked while the program blinks: the press comes one poll later
        {6, 1, "<Move 7,8>"},    // three at once while it waits
        {6, 1, "<Resize 40,30>"},
        {6, 1, "<S-Down>"},
        {8, 3, "<Close>"},       // answered No
        {8, 3, "q"},
        {9, 1000003, "z"},       // after a million idle polls: more than one <Ahead> counts them
        {11, 1, "x"},            // two keys and a press at once at an idle point
        {11, 1, "y"},
        {11, 1, "<RClick 1,1>"},
        {12, 3, "<Close>"},      // answered No while the program blinks, then a key typed later
        {12, 9, "w"},
    };
    const fs::path record = fs::temp_directory_path() / ("kremika_live_" + std::to_string(::getpid()) + ".keys");
    LiveRun = LiveRunRecord{&arrivals, 0, 0, 0, 0, false};
    std::string error;
    ASSERT_TRUE(LiveStart(record.string(), &error)) << error;
    StartDevice(&LiveOps);
    LiveWindowSize(64, 48);
    const std::vector<std::string> live = Program();
    const std::vector<uint32_t> liveScreen = Screen();
    LiveStop();
    EXPECT_FALSE(LiveRun.starved);
    EXPECT_EQ(LiveRun.next, arrivals.size());
    EXPECT_EQ(LiveRun.boxes, 2);

    const std::string script = ReadBytes(record);
    fs::remove(record);
    for (const char *expected : {"<Ahead 1000000>", "<No>", "<LClick 5,6>", "<Resize 40,30>", "<No>\n<Ahead 5> w"})
        EXPECT_NE(script.find(expected), std::string::npos) << expected << " in\n" << script;

    HeadlessOptions o;
    o.width = 64;
    o.height = 48;
    ASSERT_TRUE(HeadlessConfigureText(o, script, &error)) << error;
    StartDevice(&HeadlessPresenter);
    const std::vector<std::string> replay = Program();
    EXPECT_EQ(replay, live) << script;
    EXPECT_EQ(Screen(), liveScreen);
    PlatReset();
    DeviceReset();

    // what the program saw: keys in order, the drawing and the blink cut short where the key came
    const std::vector<std::string> expected = {
        "key 97", "key 98 while drawing at 9", "key 99 while drawing at 16", "blink stopped at 7", "key 32", "pointer 5,6 1",
        "key 0",  "pointer 7,8 0", "size 40x30", "key 160", "key 113", "long poll stopped at 1000002",
        "key 122", "key 120", "key 121", "key 13", "second blink stopped at 8", "key 119",
    };
    EXPECT_EQ(live, expected) << script;
}

// Input the program cannot be given is not dropped unseen: stderr says so once in the run, and the
// recording marks each place with a comment line after the events that came before it, so it still
// replays as the script of what the program saw.
TEST(LiveRecording, LostInputIsSaidOnceAndMarkedWhereItCame)
{
    const std::vector<Arrival> none;
    LiveRun = LiveRunRecord{&none, 0, 0, 0, 0, false};
    const fs::path record = fs::temp_directory_path() / ("kremika_lost_" + std::to_string(::getpid()) + ".keys");
    std::string error;
    ASSERT_TRUE(LiveStart(record.string(), &error)) << error;
    StartDevice(&LiveOps);
    LiveWindowSize(64, 48);
    ::testing::internal::CaptureStderr();
    LiveOffer("a");
    LiveOffer("€");    // came while "a" waited
    LiveOffer("\xD0"); // half a letter
    std::vector<KeyCode> seen = {GraphicsDevice.ReadKeyRaw()};
    LiveOffer("€");    // nothing waits: marked at once
    for (int i = 0; i < 4096; i++)
        LiveOffer("b");
    LiveOffer("c");    // the queue is full
    for (int i = 0; i < 4096; i++)
        seen.push_back(GraphicsDevice.ReadKeyRaw());
    const std::string said = ::testing::internal::GetCapturedStderr();
    LiveStop();
    PlatReset();
    DeviceReset();

    EXPECT_EQ(seen.front(), 'a');
    EXPECT_EQ(seen.back(), 'b');
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("U+20AC is outside CP866"), std::string::npos) << said;

    const std::string script = ReadBytes(record);
    fs::remove(record);
    const std::string lost = "\n# lost here, not handed to the program: ";
    for (const std::string &expected : {"a" + lost + "character U+20AC is outside CP866" + lost + "malformed UTF-8" +
                                            lost + "character U+20AC is outside CP866\n",
                                        lost + "c came while 4096 events waited for the program\n"})
        EXPECT_NE(script.find(expected), std::string::npos) << expected << " in\n" << script;
    std::vector<KeyScriptEvent> events;
    ASSERT_TRUE(ParseKeyScript(script, &events, &error)) << error << "\n" << script;
    size_t keys = 0;
    for (const KeyScriptEvent &e : events)
        keys += e.kind == KS_KEY;
    EXPECT_EQ(keys, seen.size()) << script;
}

} // namespace
