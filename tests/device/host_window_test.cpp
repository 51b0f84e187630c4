// The host window: key translation and folding, the key queue, the pointer event, repaint, the idle
// rule, the pointer slots and the close confirmation.
#include <cstdio>
#include <string>
#include <vector>

#include "device/windowed_device.h"
#include "tests/device/device_fixture.h"
#include "base/text866.h"

namespace {

// Drives the device's window side with posted platform messages and checks the key queue, the
// pointer reports, the repaint and the close box. A posted message waits until a polling slot such
// as KeyPressed pumps it, so the tests post first, poll next, and then look at codes, pixels or
// what TestPresenter recorded. The key tests send their messages through small helpers and empty
// the queue into a vector for comparison. Device table, hooks, KeyQueue and TestPresenter are
// shared globals, so the order of calls inside a test matters.
class HostWindowTest : public DeviceTest {
protected:
    // With character left at 0 the key-down stands for a key that yields no character; otherwise
    // it is queued as that character.
    static void Key(uint16_t vk, bool ctrl, bool shift, uint8_t character = 0)
    {
        PlatPostMessage(PLAT_MSG_KEYDOWN, vk, 0, character, ctrl, shift);
    }
    static void Char(uint8_t c) { PlatPostMessage(PLAT_MSG_CHAR, c, 0, 0, false, false); }
    static int32_t At(int x, int y)
    {
        // Packs y into the high and x into the low 16 bits: At(5, 7) gives 7 * 65536 + 5 = 458757.
        // The mask keeps the sign bits of a negative x out of y's half, and y is shifted as
        // unsigned so that a negative one stays well defined.
        return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF));
    }
    // The codes now queued, taken out with ReadKeyRaw.
    static std::vector<int> Drain()
    {
        std::vector<int> out;
        // KeyPressed both pumps the posted messages and tells whether a code waits. Asking it
        // before each read matters because ReadKeyRaw waits when the queue is empty.
        while (GraphicsDevice.KeyPressed())
            out.push_back(GraphicsDevice.ReadKeyRaw());
        return out;
    }
};

TEST_F(HostWindowTest, VirtualKeyTable)
{
    struct Case {
        uint16_t vk;
        int plain, ctrl, shift, both; // scan code queued after 0; -1 for nothing
    };
    const Case cases[] = {
        {PLAT_VK_LEFT, 75, 115, 155, -1}, {PLAT_VK_RIGHT, 77, 116, 157, -1},
        {PLAT_VK_UP, 72, 141, 152, -1},   {PLAT_VK_DOWN, 80, 145, 160, -1},
        {PLAT_VK_PRIOR, 73, -1, -1, -1},  {PLAT_VK_NEXT, 81, -1, -1, -1},
        {PLAT_VK_HOME, 71, 119, -1, -1},  {PLAT_VK_END, 79, 117, -1, -1},
        {PLAT_VK_DELETE, -1, -1, -1, -1},
        // the function keys as the keyboard sends them: alone, with Ctrl, with Shift
        {PLAT_VK_F1, 59, 94, 84, -1},     {PLAT_VK_F2, 60, 95, 85, -1},
        {PLAT_VK_F10, 68, 103, 93, -1},   {PLAT_VK_F11, 133, 137, 135, -1},
        {PLAT_VK_F12, 134, 138, 136, -1},
        {'A', -1, -1, -1, -1},
    };
    for (const Case &c : cases) {
        const int expected[4] = {c.plain, c.ctrl, c.shift, c.both};
        // Bit 0 of mods is Ctrl and bit 1 is Shift, so 0 to 3 run in the order of expected: plain,
        // ctrl, shift, both.
        for (int mods = 0; mods < 4; mods++) {
            SCOPED_TRACE(testing::Message()
                         << "vk " << c.vk << " ctrl " << (mods & 1) << " shift " << (mods >> 1));
            Key(c.vk, mods == 1 || mods == 3, mods >= 2);
            const int e = expected[mods];
            // A scan code is queued behind a 0 that marks it, so Ctrl with Left must give {0,
            // 115}. For -1 the queue must be quite empty; a lone 0 left behind would fail as well.
            const std::vector<int> queued = e < 0 ? std::vector<int>{} : std::vector<int>{0, e};
            EXPECT_EQ(Drain(), queued);
        }
    }
}

TEST_F(HostWindowTest, FoldToLatin)
{
    struct Pair {
        const char *letters; // capital and small, UTF-8
        char latin;
    };
    // The pairs follow the Russian keyboard layout: a letter folds to the Latin character on the
    // same key, and both cases fold to the same capital or bracket.
    const Pair pairs[] = {
        {"Фф", 'A'}, {"Ии", 'B'}, {"Сс", 'C'}, {"Вв", 'D'}, {"Уу", 'E'}, {"Аа", 'F'}, {"Пп", 'G'},
        {"Рр", 'H'}, {"Шш", 'I'}, {"Оо", 'J'}, {"Лл", 'K'}, {"Дд", 'L'}, {"Ьь", 'M'}, {"Тт", 'N'},
        {"Щщ", 'O'}, {"Зз", 'P'}, {"Йй", 'Q'}, {"Кк", 'R'}, {"Ыы", 'S'}, {"Ее", 'T'}, {"Гг", 'U'},
        {"Мм", 'V'}, {"Цц", 'W'}, {"Чч", 'X'}, {"Нн", 'Y'}, {"Яя", 'Z'}, {"Хх", '['}, {"Ъъ", ']'},
    };
    bool folded[256] = {};
    for (const Pair &p : pairs) {
        const Text t = Cp866(p.letters);
        // One CP866 byte per letter is needed here, since the loop below hands FoldToLatin single
        // bytes.
        ASSERT_EQ(t.size(), 2u);
        for (char c : t) {
            EXPECT_EQ(FoldToLatin(static_cast<uint8_t>(c)), p.latin) << p.letters;
            folded[static_cast<uint8_t>(c)] = true;
        }
    }
    // The 28 pairs mark 56 codes; the other 200 must come back as they are, among them small Latin
    // letters, digits and 0.
    for (int c = 0; c < 256; c++) {
        if (!folded[c]) {
            EXPECT_EQ(FoldToLatin(static_cast<KeyCode>(c)), c) << "passes unchanged: " << c;
        }
    }

    // ReadKey folds every code; ReadKeyRaw none.
    Char('a');
    Char(Cp866("ф")[0]);
    EXPECT_EQ(GraphicsDevice.ReadKey(), 'a');
    EXPECT_EQ(GraphicsDevice.ReadKey(), 'A');
    struct Scan {
        uint16_t vk;
        bool ctrl, shift;
        int folded, raw;
    };
    // Folding looks at the code alone and not at the 0 before it, so a scan code that equals a
    // CP866 letter is folded too. Shift+Down queues 160, which is the small а in CP866 and becomes
    // 'F', 70; Ctrl+Right queues 116, a plain 't', and stays 116.
    const Scan scans[] = {
        {PLAT_VK_DOWN, false, true, 70, 160}, {PLAT_VK_UP, true, false, 89, 141},
        {PLAT_VK_DOWN, true, false, 67, 145}, {PLAT_VK_UP, false, true, 73, 152},
        {PLAT_VK_LEFT, false, true, 83, 155}, {PLAT_VK_RIGHT, true, false, 116, 116},
    };
    for (Scan s : scans) {
        Key(s.vk, s.ctrl, s.shift);
        EXPECT_EQ(GraphicsDevice.ReadKey(), 0);
        EXPECT_EQ(GraphicsDevice.ReadKey(), s.folded);
        // The key is posted again because the two ReadKey calls have already taken its codes out.
        Key(s.vk, s.ctrl, s.shift);
        EXPECT_EQ(GraphicsDevice.ReadKeyRaw(), 0);
        EXPECT_EQ(GraphicsDevice.ReadKeyRaw(), s.raw);
    }
}

TEST_F(HostWindowTest, TypedCharactersAndTheFullQueue)
{
    Key('Q', false, false, 'q'); // a key-down with a character arrives as that character
    Char(0xE4);                  // a non-ASCII character is its CP866 byte
    EXPECT_EQ(Drain(), (std::vector<int>{'q', 0xE4}));

    for (int c = 1; c <= 65; c++)
        Char(static_cast<uint8_t>(c));
    // This poll moves the 65 posted characters into the queue; before it, count would not show
    // them.
    EXPECT_TRUE(GraphicsDevice.KeyPressed());
    EXPECT_EQ(KeyQueue.count, KEY_QUEUE_SIZE);
    std::vector<int> expected;
    // Codes 2 to 65 are 64 in number, which is what the full queue holds once the oldest has given
    // way.
    for (int c = 2; c <= 65; c++)
        expected.push_back(c);
    EXPECT_EQ(Drain(), expected) << "the 65th code drops the first";
}

TEST_F(HostWindowTest, PointerEvents)
{
    int16_t x = -1, y = -1, b = -1;
    PlatPostMessage(PLAT_MSG_LBUTTONDOWN, 0, At(5, 7), 0, false, false);
    // Called for its pumping; the result is of no interest here.
    GraphicsDevice.KeyPressed();
    GraphicsDevice.GetMouseState(&x, &y, &b);
    EXPECT_EQ((std::vector<int>{x, y, b}), (std::vector<int>{5, 7, 1}));
    PlatPostMessage(PLAT_MSG_MOUSEMOVE, 0, At(9, 300), 0, false, false);
    GraphicsDevice.KeyPressed();
    GraphicsDevice.GetMouseState(&x, &y, &b);
    // The move carries no button, so the 1 of the earlier press is replaced by 0, and the height
    // 300 is reported as posted.
    EXPECT_EQ((std::vector<int>{x, y, b}), (std::vector<int>{9, 300, 0}));
    PlatPostMessage(PLAT_MSG_RBUTTONDOWN, 0, At(1, 2), 0, false, false);
    GraphicsDevice.KeyPressed();
    GraphicsDevice.GetMouseState(&x, &y, &b);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(Drain(), (std::vector<int>{' ', 13})) << "the move left the click's code queued";

    // The pointer slots meet in drawing-area coordinates; GetMousePos keeps the last event's button.
    GraphicsDevice.SetMousePos(30, 40);
    GraphicsDevice.GetMousePos(&x, &y, &b);
    EXPECT_EQ((std::vector<int>{x, y, b}), (std::vector<int>{30, 40, 0}));
    // A press keeps the position set before, changes the button to 1 and queues a space, as the
    // posted left click did.
    PlatPointerPressed(1);
    GraphicsDevice.GetMousePos(&x, &y, &b);
    EXPECT_EQ((std::vector<int>{x, y, b}), (std::vector<int>{30, 40, 1}));
    EXPECT_EQ(Drain(), (std::vector<int>{' '}));

    GraphicsDevice.MouseCapture(20);
    EXPECT_TRUE(PlatCaptured());
    EXPECT_LT(PlatCursorCount(), 0);
    // While captured with row 20, a move to y = 45 must be reported above that row; after
    // MouseRelease the same move reports 45 in full.
    PlatPointerMoved(50, 45);
    GraphicsDevice.GetMousePos(&x, &y, &b);
    EXPECT_EQ(x, 50);
    EXPECT_LT(y, 20) << "confined above row bottom";
    GraphicsDevice.MouseRelease();
    EXPECT_FALSE(PlatCaptured());
    EXPECT_GE(PlatCursorCount(), 0);
    PlatPointerMoved(50, 45);
    GraphicsDevice.GetMousePos(&x, &y, &b);
    EXPECT_EQ(y, 45);
}

// What the repaint hook saw.
int Repaints = 0;
// The hook takes no arguments, so its calls are counted in a global, which the test sets back to 0
// first.
void PaintCorner(void)
{
    Repaints++;
    GraphicsDevice.PutPixel(0, 0, 12);
    GraphicsDevice.MoveTo(-2, -2); // outside the viewport: the paint context is clipped as well
}

TEST_F(HostWindowTest, RepaintReachesTheHook)
{
    Repaints = 0;
    RepaintHook = PaintCorner;
    // Moves the origin to (10, 10), so the hook's pixel (0, 0) lands on (10, 10) and its
    // MoveTo(-2, -2) would land on (8, 8).
    GraphicsDevice.SetViewPort(10, 10, 30, 30);
    PlatPostMessage(PLAT_MSG_PAINT, 0, 0, 0, false, false);
    EXPECT_EQ(Repaints, 0) << "nothing happens until messages are pumped";
    GraphicsDevice.KeyPressed();
    EXPECT_EQ(Repaints, 1);
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    // A single changed pixel shows that the one at (8, 8) was cut off.
    EXPECT_EQ(Differing(0).size(), 1u);
    GraphicsDevice.PutPixel(1, 0, 12); // the device's own context again
    EXPECT_EQ(Pixel(11, 10), 0xFF0000u);
}

TEST_F(HostWindowTest, IdleRule)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    int16_t x, y, b;
    struct Case {
        const char *what;
        void (*calls)(void); // between two polls
        bool idle;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"Delay and MousePresent",
         [] {
             // Restarts the scripted clock, so that Delay(0) sees it change from 0 to 10 on both
             // runs of this entry.
             TestPresenter.clockReads = 0;
             GraphicsDevice.Delay(0);
             GraphicsDevice.MousePresent();
         },
         true},
        {"SetColor", [] { GraphicsDevice.SetColor(3); }, false},
        {"a line", [] { GraphicsDevice.Line(0, 0, 5, 5); }, false},
        {"GetMouseState", [] { int16_t a, c, d; GraphicsDevice.GetMouseState(&a, &c, &d); }, false},
        {"GetColor", [] { GraphicsDevice.GetColor(); }, false},
    };
    TestPresenter.clock = {0, 10};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The opening poll absorbs whatever the preceding case did. The entry then runs before a
        // KeyPressed and again before a GetMousePos, since both are polls and report an input
        // point to the presenter.
        g.KeyPressed();
        c.calls();
        TestPresenter.inputPoints.clear();
        g.KeyPressed();
        c.calls();
        g.GetMousePos(&x, &y, &b);
        EXPECT_EQ(TestPresenter.inputPoints, (std::vector<bool>{c.idle, c.idle}));
    }

    // A waiting key makes a poll busy; ReadKeyRaw is idle exactly while nothing is queued, and one
    // input point per call.
    TestPresenter.inputPoints.clear();
    Char('z');
    EXPECT_TRUE(g.KeyPressed());
    EXPECT_EQ(g.ReadKeyRaw(), 'z');
    // The queue is empty now, so the next ReadKeyRaw has to wait, and the presenter types 'w'
    // during that wait.
    TestPresenter.typeOnWait = {'w'};
    EXPECT_EQ(g.ReadKeyRaw(), 'w');
    EXPECT_EQ(TestPresenter.waits, 1);
    g.KeyPressed(); // a key was removed since the last poll
    g.KeyPressed();
    // In order: KeyPressed with 'z' waiting, busy; ReadKeyRaw taking 'z', busy; ReadKeyRaw finding
    // nothing, idle; KeyPressed after 'w' was removed, busy; KeyPressed with nothing in between,
    // idle.
    EXPECT_EQ(TestPresenter.inputPoints, (std::vector<bool>{false, false, true, false, true}));
}

// Writes to stderr because that is the stream EXPECT_EXIT matches its pattern against.
void AnnounceShutdown(void)
{
    std::fprintf(stderr, "shutdown ran\n");
}

TEST_F(HostWindowTest, CloseAskedNoThenYes)
{
    RepaintHook = [] {};
    Char('k');
    PlatPostMessage(PLAT_MSG_CLOSE, 0, 0, 0, false, false);
    EXPECT_TRUE(GraphicsDevice.KeyPressed()); // answered No
    ASSERT_EQ(TestPresenter.boxes.size(), 1u);
    EXPECT_EQ(TestPresenter.boxes[0].first, "Exit");
    EXPECT_EQ(TestPresenter.boxes[0].second, std::string(18, ' ') + "Закончить работу?");
    // The 'k' typed before the close request is still queued after the answer No.
    EXPECT_EQ(KeyQueue.count, 1);
    GraphicsDevice.SetColor(15);
    GraphicsDevice.PutPixel(2, 2, 15);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu) << "still drawing";

    // The statement runs in a child process, so the hook and the answers set in it do not reach
    // this one. Should KeyPressed return, the block would end without an exit and the test would
    // fail.
    EXPECT_EXIT(
        {
            ShutdownHook = AnnounceShutdown;
            TestPresenter.answers = {PLAT_ANSWER_YES};
            TestPresenter.boxes.clear();
            PlatPostMessage(PLAT_MSG_CLOSE, 0, 0, 0, false, false);
            GraphicsDevice.KeyPressed();
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(0), "shutdown ran");
}

TEST_F(HostWindowTest, CloseGraphEndsTheProgram)
{
    // CloseGraph ends the process with code 0 instead of returning, so it too is called in a child
    // process.
    EXPECT_EXIT(GraphicsDevice.CloseGraph(), ::testing::ExitedWithCode(0), "");
}

} // namespace
