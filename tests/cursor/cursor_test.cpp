// The cursor input driven by key scripts: the step lattice, the height, the steps, the pointer and
// its clicks, the start point, the view keys, and the state every exit leaves.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cursor/cursor_fixture.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"

namespace {

// Every call of the cursor shape, with the height it was given; the crosshair is drawn as usual.
std::vector<Real32> ShapeHeights;
void NotedCrosshair(Real32 a, Real32 b, Real32 c)
{
    ShapeHeights.push_back(c);
    WID_CROSSHAIR(a, b, c);
}

int PictureDraws = 0;
void CountedPicture()
{
    PictureDraws++;
    WID_SCREEN_RESET();
}

void PointerStaysPut(int16_t, int16_t) {}
bool NoPointer()
{
    return false;
}

// At the start the window is 640 x 424 in the identity view at scale 1: drawing-area pixel (x, y)
// shows the plane point (x - 320, 212 - y).
TEST_F(CursorScreen, KeysSnapTheCursorToTheStepLattice)
{
    struct Case {
        const char *script;
        Real32 a, b;
    };
    const Case cases[] = {
        {"<Move 323,212> <Right>", 10, 0},  // from a = 3
        {"<Move 323,212> <Left>", -10, 0},
        {"<Move 325,212> <Right>", 20, 0},  // from a = 5: 1.5 steps go to 2
        {"<Move 325,212> <Left>", 0, 0},    // and -0.5 steps to 0
        {"<Move 320,209> <Up>", 0, 10},     // from b = 3
        {"<Move 320,207> <Down>", 0, 0},    // from b = 5
        {"<Move 638,212> <Right>", 318, 0}, // beyond the window: refused, and not snapped either
    };
    for (const Case &c : cases) {
        ViewState.LastPoint = WorldPointRecord{0, 0, 0};
        Play(std::string(c.script) + " <Esc>");
        const CursorResult r = Cursor();
        EXPECT_EQ(r.key, 27) << c.script;
        EXPECT_EQ(r.x, c.a) << c.script;
        EXPECT_EQ(r.y, c.b) << c.script;
        EXPECT_FALSE((r.x == 0 && std::signbit(r.x)) || (r.y == 0 && std::signbit(r.y))) << c.script
                                                                                       << ": a plain zero";
        EXPECT_EQ(ViewState.LastPoint.x, r.x);
        EXPECT_EQ(ViewState.LastUV[1], r.y) << "the identity view: v is y";
    }
}

TEST_F(CursorScreen, ShiftArrowsLiftTheCursorAndEndPutsItBack)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 4); // a view in which height shows
    WID_CURSOR_SHAPE = NotedCrosshair;
    ShapeHeights.clear();
    Play("<S-Up> <S-Up> <End> <S-Up> <S-Down> <S-Up> <Esc>");
    const CursorResult r = Cursor();
    EXPECT_EQ(r.z, 10);
    // each height drawn and then erased: start 0, up 10 and 20, End 0, up 10, down 0, up 10
    std::vector<Real32> drawn;
    for (size_t i = 0; i < ShapeHeights.size(); i += 2) {
        ASSERT_LT(i + 1, ShapeHeights.size());
        EXPECT_EQ(ShapeHeights[i], ShapeHeights[i + 1]) << "erased where drawn";
        drawn.push_back(ShapeHeights[i]);
    }
    EXPECT_EQ(drawn, (std::vector<Real32>{0, 10, 20, 0, 10, 0, 10}));
}

TEST_F(CursorScreen, PlusAndMinusScaleEveryStepWithinBounds)
{
    struct Case {
        Real32 step;
        const char *keys;
        Real32 expected;
    };
    const Case cases[] = {
        {10, "+ +", 160},
        {10, "- -", 0.625f},
        {10, "= _", 10},
        {2e29f, "+", 8e29f},
        {3e29f, "+", 3e29f},   // 1.2e30 would pass the bound: unchanged
        {1e-29f, "-", 2.5e-30f},
        {3e-30f, "-", 3e-30f}, // 7.5e-31 would fall below it: unchanged
    };
    for (const Case &c : cases) {
        WID_SET_CURSOR_STEP(c.step);
        Play(std::string(c.keys) + " <Esc>");
        Cursor();
        const ViewStateRecord &vs = ViewState;
        const Real32 steps[4] = {vs.CursorStep, vs.CursorStepX, vs.CursorStepY, vs.CursorStepZ};
        for (Real32 s : steps)
            EXPECT_FLOAT_EQ(s, c.expected) << c.step << " " << c.keys;
    }
}

TEST_F(CursorScreen, XAsksForTheStepThatTheKeysThenTake)
{
    struct Case {
        const char *script;
        Real32 step;
    };
    const Case cases[] = {
        {"X 25 <Enter> <Right>", 25},
        {"x 25 <Esc> <Right>", 10},    // cancelled
        {"X <Enter> <Right>", 10},     // nothing typed
        {"X 0 <Enter> <Right>", 10},   // not a step: the axis steps stay
    };
    for (const Case &c : cases) {
        WID_SET_CURSOR_STEP(10);
        ViewState.LastPoint = WorldPointRecord{0, 0, 0};
        Play(std::string(c.script) + " <Esc>");
        const CursorResult r = Cursor();
        EXPECT_EQ(ViewState.CursorStepX, c.step) << c.script;
        EXPECT_EQ(ViewState.CursorStepZ, c.step) << c.script;
        EXPECT_EQ(r.x, c.step) << c.script;
        EXPECT_EQ(r.key, 27) << c.script;
    }
}

TEST_F(CursorScreen, ZeroStepBecomesTen)
{
    ViewState.CursorStep = ViewState.CursorStepX = ViewState.CursorStepY = ViewState.CursorStepZ = 0;
    Play("<Right> <Esc>");
    EXPECT_EQ(Cursor().x, 10);
    EXPECT_EQ(ViewState.CursorStepY, 10);
}

// A click ends the input at the point drawn under the pointer, in any window of a layout, after the
// click wait; its key is taken with it and not left for the next reader.
TEST_F(CursorScreen, ClickEndsTheInputAtTheClickedPoint)
{
    struct Case {
        int16_t layout;
        const char *click;
        int x, y;
        KeyCode key;
    };
    Play("<LClick 400,300>");
    const CursorResult first = Cursor();
    EXPECT_EQ(first.x, 80);
    EXPECT_EQ(first.y, -88);

    const Case cases[] = {
        {1, "LClick", 400, 300, ' '},
        {1, "RClick", 400, 300, 13},
        {3, "LClick", 500, 100, ' '},
        {7, "RClick", 480, 300, 13},
    };
    for (const Case &c : cases) {
        WID_LAYOUT(c.layout);
        ViewState.LastPoint = WorldPointRecord{0, 0, 0};
        CursorDelays.clear();
        Play("<" + std::string(c.click) + " " + std::to_string(c.x) + "," + std::to_string(c.y) + ">");
        const CursorResult r = Cursor();
        EXPECT_EQ(r.key, c.key) << c.click << " in layout " << c.layout;
        EXPECT_EQ(DrawnAt(r.x, r.y, r.z), std::make_pair(c.x, c.y)) << c.click << " in layout " << c.layout;
        EXPECT_EQ(KeyQueue.count, 0) << "the click's key was taken with it";
        EXPECT_EQ(CursorDelays, (std::vector<int16_t>{static_cast<int16_t>(ClickDelay + 200)}));
    }
}

// A press whose key some earlier reader took leaves its button with the pointer: where the program
// cannot put the pointer on the cursor, the button alone ends the next input, after the click wait,
// at the press's point.
TEST_F(CursorScreen, ButtonOfAnEarlierPressEndsTheInputAfterTheClickWait)
{
    Play("<LClick 100,100> <Repaint> <Shot stale.png>");
    ASSERT_EQ(GraphicsDevice.ReadKey(), ' ');
    GraphicsDevice.SetMousePos = PointerStaysPut;
    int16_t h, m, s, cs;
    PlatTimeOfDay(&h, &m, &s, &cs);
    const int32_t before = cs + 100 * (s + 60 * m);
    const CursorResult r = Cursor();
    PlatTimeOfDay(&h, &m, &s, &cs);
    const int32_t after = cs + 100 * (s + 60 * m);
    EXPECT_EQ(r.key, ' ');
    EXPECT_EQ(DrawnAt(r.x, r.y, r.z), std::make_pair(100, 100));
    EXPECT_EQ(CursorDelays, (std::vector<int16_t>{201}));
    EXPECT_GE(after - before, 20) << "hundredths of virtual time";
    EXPECT_LT(after - before, 30);
    GraphicsDevice.KeyPressed();
    GraphicsDevice.KeyPressed();
    EXPECT_EQ(ShotState("stale.png", "captured"), "no");
    EXPECT_EQ(ShotState("stale.png", "write_mode"), "0");
}

TEST_F(CursorScreen, StartsAtLastPointOrAtTheCentreAtItsHeight)
{
    struct Case {
        WorldPointRecord last;
        WorldPointRecord start;
    };
    const Case cases[] = {
        {{10, 20, 3}, {10, 20, 3}},
        {{1000, 0, 5}, {1, -1, 5}},  // off to the right: the centre pixel (320, 212), height 5
        {{0, -300, -2}, {1, -1, -2}}, // below the window
    };
    for (const Case &c : cases) {
        ViewState.LastPoint = c.last;
        Play("<Esc>");
        const CursorResult r = Cursor();
        EXPECT_EQ(r.x, c.start.x) << c.last.x << " " << c.last.y;
        EXPECT_EQ(r.y, c.start.y) << c.last.x << " " << c.last.y;
        EXPECT_EQ(r.z, c.start.z) << c.last.x << " " << c.last.y;
    }
}

TEST_F(CursorScreen, WithoutAPointerTheInputIsKeyboardOnly)
{
    GraphicsDevice.MousePresent = NoPointer;
    GraphicsDevice.SetMousePos = nullptr; // never called
    Play("<Move 50,50> <Right> <Esc>");
    const CursorResult r = Cursor();
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.key, 27);
}

// The zoom and shift keys follow the view rules whatever ArrowMode says, and redraw. Where the
// redraw loads the window's stored view afresh, in a layout of several windows, the view is written
// back first, so that the key is not undone; the single window's slot is left alone.
TEST_F(CursorScreen, ExtendedKeysZoomAndShiftTheViewAndRedraw)
{
    struct Case {
        const char *key;
        RealX scale;
        int shiftX, shiftY; // pan steps added
    };
    const Case cases[] = {
        {"<PgDn>", 1.5L, 0, 0},   {"<PgUp>", 1 / 1.5L, 0, 0}, {"<C-Right>", 1, -1, 0},
        {"<C-Left>", 1, 1, 0},    {"<C-Up>", 1, 0, -1},       {"<C-Down>", 1, 0, 1},
        {"<Home>", 1, 0, 0},
    };
    WID_RIS = CountedPicture;
    for (int16_t layout : {1, 2}) {
        WID_LAYOUT(layout);
        for (const Case &c : cases) {
            ViewState.ArrowMode = static_cast<int16_t>(layout - 1); // either mode
            ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 2;
            ViewState.ShiftX = ViewState.ShiftY = 0;
            WID_STORE_VIEW(VIEW_WINDOW, layout);
            ViewState.WindowViews[1].scaleX = 7; // a mark: the single window's slot is not written
            ViewState.LastPoint = WorldPointRecord{0, 0, 0};
            PictureDraws = 0;
            Play(std::string(c.key) + " <Esc>");
            const CursorResult r = Cursor();
            const ViewStateRecord &vs = ViewState;
            EXPECT_EQ(r.key, 27) << c.key;
            EXPECT_EQ(vs.ScaleX, static_cast<Real32>(2 * c.scale)) << c.key << " in layout " << layout;
            EXPECT_EQ(vs.ShiftX, static_cast<Real32>(c.shiftX * vs.PanStepX * 2)) << c.key;
            EXPECT_EQ(vs.ShiftY, static_cast<Real32>(c.shiftY * vs.PanStepY * 2)) << c.key;
            EXPECT_EQ(PictureDraws, 1) << c.key;
            if (layout == 1) {
                EXPECT_EQ(vs.WindowViews[1].scaleX, 7) << c.key;
            } else {
                EXPECT_EQ(vs.WindowViews[2].scaleX, vs.ScaleX) << c.key;
                EXPECT_EQ(vs.WindowViews[2].shiftX, vs.ShiftX) << c.key;
                EXPECT_EQ(vs.WindowViews[2].shiftY, vs.ShiftY) << c.key;
            }
        }
    }
}

// Every way out of the input leaves the pointer released and shown, copy mode and solid lines, as
// the presenter's state beside a shot taken right after it says; the input leaves them so even when
// its caller had exclusive-or and dashes set.
TEST_F(CursorScreen, EveryExitReleasesThePointerInCopyModeWithSolidLines)
{
    struct Exit {
        const char *script;
        KeyCode key;
    };
    const Exit exits[] = {
        {"<Esc>", 27},
        {"<Enter>", 13},
        {"[", '['},
        {"]", ']'},
        {"<Space>", ' '},
        {"7", '7'},
        {"E", 'E'},
        {"g", 'g'},
        {",", ','},
        {".", '.'},
        {"<C-z>", 26},
        {"q", 'q'},
        {"<LClick 200,150>", ' '},
        {"<RClick 250,150>", 13},
        {"<Move 100,100> <Right> <PgDn> <PgUp> + - r <Esc>", 27},
        {"X 5 <Enter> <Esc>", 27},
        {"X <Esc> ]", ']'},
        {"Z <LClick 200,100> <LClick 300,200> <Enter>", 13},
        {"Z <Esc> <Enter>", 13},
        {"Z <LClick 200,100> <Esc> <Esc>", 27},
        {"V 3 [", '['},
        {"v 0 5 <Esc>", 27},
        {"<C-v> 2 b <C-b> <C-r> <C-n> <C-q> <C-e> <Esc>", 27},
        {"<C-d> x <Esc>", 27},
        {"@ <Tab> <Tab> $ <Tab> ! <Esc>", 27},
    };
    std::string script;
    for (size_t i = 0; i < std::size(exits); i++)
        script += std::string(exits[i].script) + " <Shot exit" + std::to_string(i) + ".png>\n";
    Play(script);
    for (size_t i = 0; i < std::size(exits); i++) {
        const std::string shot = "exit" + std::to_string(i) + ".png";
        GraphicsDevice.SetWriteMode(1);
        GraphicsDevice.SetLineStyle(4, 0x7777, 1);
        const CursorResult r = Cursor();
        EXPECT_EQ(r.key, exits[i].key) << exits[i].script;
        // the first poll after the input is busy, the second idle: the shot is taken there
        GraphicsDevice.KeyPressed();
        GraphicsDevice.KeyPressed();
        EXPECT_EQ(ShotState(shot, "captured"), "no") << exits[i].script;
        EXPECT_EQ(ShotState(shot, "cursor_count"), "0") << exits[i].script;
        EXPECT_EQ(ShotState(shot, "write_mode"), "0") << exits[i].script;
        EXPECT_EQ(ShotState(shot, "line_style"), "0") << exits[i].script;
    }
}

} // namespace
