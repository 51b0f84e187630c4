// A waiting menu: the keys and clicks that choose or end it, the view commands and extended keys it
// runs itself before waiting again, and the device state it leaves to its caller.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/menu/menu_fixture.h"
#include "view/commands.h"
#include "view/hooks.h"
#include "view/menu.h"
#include "view/views.h"

namespace {

// Panel draws from the count of band fills, when no prompt cleared the band meanwhile.
int PanelDraws()
{
    return MenuWatch.panelFills / 2;
}

KeyCode RunMenu(int16_t n)
{
    KeyCode key = 0;
    MENU(n, &key);
    return key;
}

TEST_F(MenuScreen, ThreeItemsIgnoreTheDigitsAndClicksBeyondThem)
{
    std::string script = "0 4 9 ";
    for (int item : {4, 5, 6, 7, 8, 9})
        script += Click(ItemX(item), ItemY(item));
    Play(script + "3");
    EXPECT_EQ(RunMenu(3), '3');
    // the first draw, then one for each of the 3 ignored keys and the 6 ignored clicks
    EXPECT_EQ(PanelDraws(), 10);
    EXPECT_EQ(MenuWatch.redraws, 0);
}

TEST_F(MenuScreen, ItemCountsOutsideOneToNine)
{
    struct Case {
        int16_t n;
        const char *script;
        KeyCode expected;
        int draws;
    };
    const Case cases[] = {
        {0, "1 9 q", 'q', 3},   // no item to choose
        {-3, "5 <Enter>", 13, 2},
        {12, "9", '9', 1},      // nine items drawn, every digit an item
    };
    for (const Case &c : cases) {
        Play(c.script);
        MenuWatch.panelFills = 0;
        EXPECT_EQ(RunMenu(c.n), c.expected) << c.n;
        EXPECT_EQ(PanelDraws(), c.draws) << c.n;
    }
}

TEST_F(MenuScreen, KeysAndClicksThatEndTheMenu)
{
    struct Case {
        std::string script;
        KeyCode expected;
    };
    const Case cases[] = {
        {"2", '2'},
        {Click(100, 430), ' '},                                  // the title bar
        {Click(300, 200), ' '},                                  // the drawing area
        {Click(ItemX(2), ItemY(2)), '2'},
        {"<Move 20,457> <Space>", '2'},                          // the space bar over item 2
        {"<RClick 20,457>", 13},                                 // a right click is Enter anywhere
        {"<Move 20,457> <C-e>", '2'},                            // Ctrl-E points as well
        {"<Move 300,200> <C-e>", 5},                             // and over no button is returned
        {Click(390, 430), 'F'},                                  // a letter button gives its letter
        {"f", 'f'},
        {"\xd0\xb0", 'F'},                                       // Cyrillic "а" types F's key
        {"<Enter>", 13},
        {"<Esc>", 27},
        {"[", '['},
        {"]", ']'},
        {"~", '~'},
    };
    for (const Case &c : cases) {
        Play(c.script);
        MenuWatch.panelFills = 0;
        EXPECT_EQ(RunMenu(3), c.expected) << c.script;
        EXPECT_EQ(PanelDraws(), 1) << c.script;
    }
}

// A copy of the view as the tests compare it.
struct ViewCopy {
    Real32 scaleX, scaleY, scaleZ, shiftX, shiftY;
    Real64 matrix[3][3];
    bool operator==(const ViewCopy &o) const
    {
        return scaleX == o.scaleX && scaleY == o.scaleY && scaleZ == o.scaleZ && shiftX == o.shiftX &&
               shiftY == o.shiftY && std::memcmp(matrix, o.matrix, sizeof matrix) == 0;
    }
};
ViewCopy CurrentView()
{
    ViewCopy v{ViewState.ScaleX, ViewState.ScaleY, ViewState.ScaleZ, ViewState.ShiftX, ViewState.ShiftY, {}};
    std::memcpy(v.matrix, ViewState.ViewMatrix, sizeof v.matrix);
    return v;
}
// A view as a window's slot keeps it: the matrix in 32 bits.
ViewCopy Narrowed(ViewCopy v)
{
    for (auto &row : v.matrix)
        for (Real64 &m : row)
            m = static_cast<Real32>(m);
    return v;
}
// The view stored for a window, its matrix widened as a load widens it.
ViewCopy StoredWindowView(int16_t n)
{
    const StoredViewRecord &s = ViewState.WindowViews[n];
    ViewCopy v{s.scaleX, s.scaleY, ViewState.ScaleZ, s.shiftX, s.shiftY, {}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            v.matrix[r][c] = s.matrix[r][c];
    return v;
}

TEST_F(MenuScreen, ExtendedKeysMoveTheViewStoreItAndRedrawWithoutThePanel)
{
    struct Case {
        int16_t arrowMode;
        const char *key;
        void (*expected)(void); // the view command the key stands for, nullptr for none
    };
    const Case cases[] = {
        {0, "<Up>", WID_SHIFT_UP},       {0, "<Down>", WID_SHIFT_DOWN},
        {0, "<Left>", WID_SHIFT_LEFT},   {0, "<Right>", WID_SHIFT_RIGHT},
        {0, "<C-Up>", WID_TILT_UP},      {0, "<C-Down>", WID_TILT_DOWN},
        {0, "<C-Left>", WID_TURN_LEFT},  {0, "<C-Right>", WID_TURN_RIGHT},
        {1, "<Up>", WID_TILT_UP},        {1, "<Down>", WID_TILT_DOWN},
        {1, "<Left>", WID_TURN_LEFT},    {1, "<Right>", WID_TURN_RIGHT},
        {1, "<C-Up>", WID_SHIFT_UP},     {1, "<C-Down>", WID_SHIFT_DOWN},
        {1, "<C-Left>", WID_SHIFT_LEFT}, {1, "<C-Right>", WID_SHIFT_RIGHT},
        {0, "<S-Down>", WID_SPIN_MINUS}, {1, "<S-Right>", WID_SPIN_MINUS},
        {0, "<S-Up>", WID_SPIN_PLUS},    {1, "<S-Left>", WID_SPIN_PLUS},
        {0, "<PgDn>", WID_ZOOM_OUT},     {1, "<PgUp>", WID_ZOOM_IN},
        {0, "<Home>", nullptr},          {1, "<C-End>", nullptr},
        // the view block's buttons: the up arrow, "Up" (zoom in), the left arrow, "Dn" (zoom out)
        {0, "<LClick 609,433>", WID_SHIFT_UP},  {1, "<LClick 627,433>", WID_ZOOM_IN},
        {1, "<LClick 591,451>", WID_TURN_LEFT}, {0, "<LClick 627,469>", WID_ZOOM_OUT},
    };
    WID_LAYOUT(5); // a window of its own, whose view slot the keys write
    for (const Case &c : cases) {
        ViewState.ArrowMode = c.arrowMode;
        const ViewStateRecord before = ViewState;
        if (c.expected)
            c.expected();
        // the redraw starts with the screen reset, which loads the window's slot again
        const ViewCopy expected = Narrowed(CurrentView());
        ViewState = before;

        Play(std::string(c.key) + " 1");
        MenuWatch = MenuWatchRecord{0, 0, MenuWatch.fillPoly};
        EXPECT_EQ(RunMenu(3), '1') << c.key;
        EXPECT_TRUE(CurrentView() == expected) << c.key << " in ArrowMode " << c.arrowMode;
        EXPECT_TRUE(StoredWindowView(5) == expected) << c.key;
        EXPECT_EQ(ViewState.Layout, 5);
        EXPECT_EQ(MenuWatch.redraws, 1) << c.key;
        EXPECT_EQ(PanelDraws(), 1) << c.key;
    }
}

TEST_F(MenuScreen, ClickOnBFitsAndTheMenuWaitsAgain)
{
    const ViewStateRecord before = ViewState;
    FitWorldWindow(0, 0, 250, 100);
    const ViewCopy fitted = CurrentView();
    ViewState = before;

    Play(Click(BlockX(0), BlockY(0)) + "1");
    EXPECT_EQ(RunMenu(3), '1');
    EXPECT_TRUE(CurrentView() == fitted);
    EXPECT_TRUE(StoredWindowView(1) == fitted);
    EXPECT_EQ(MenuWatch.redraws, 1);
    EXPECT_EQ(PanelDraws(), 2);
}

int CtrlZCalls = 0;
void CountCtrlZ(void)
{
    CtrlZCalls++;
}

TEST_F(MenuScreen, CtrlZRunsItsHookAndEndsTheMenu)
{
    CtrlZCalls = 0;
    WID_CTRLZ = CountCtrlZ;
    Play("<C-z>");
    EXPECT_EQ(RunMenu(3), 26);
    EXPECT_EQ(CtrlZCalls, 1);
    EXPECT_EQ(PanelDraws(), 1);
}

TEST_F(MenuScreen, ViewCommandsRunAndTheMenuWaitsAgain)
{
    struct Case {
        const char *script;
        int bandFills;                  // two for each panel draw, one for each prompt of a dialogue
        int redraws;
        std::function<bool()> check;    // what the command did
    };
    const Case cases[] = {
        {"R", 4, 1, [] { return true; }},
        {"<C-r>", 4, 1, [] { return true; }},
        {"<C-n>", 4, 1, [] { return true; }},
        {"<C-q>", 4, 1, [] { return true; }},
        {"b", 4, 1, [] { return ViewState.ShiftX == 125; }},
        {"<C-b>", 4, 1, [] { return ViewState.ShiftX == 125; }},
        {".", 4, 0, [] { return ViewState.ArrowMode == 0 && ViewState.PanStepX == 160; }},
        {">", 4, 0, [] { return ViewState.ArrowMode == 0 && ViewState.PanStepX == 80; }},
        {",", 4, 0, [] { return ViewState.ArrowMode == 1; }},
        {"<Lt>", 4, 0, [] { return ViewState.ArrowMode == 1 && ViewState.RotSin < 0.1; }},
        // tilted first, so that the plane turns
        {"<C-Up> e", 4, 2, [] {
             return ViewState.ViewMatrix[1][1] < 1 &&
                    std::memcmp(ViewState.PlaneMatrix, ViewState.ViewMatrix, sizeof ViewState.ViewMatrix) == 0;
         }},
        {"V 5", 5, 1, [] { return ViewState.ScaleX == 1; }},       // user view 5 is the start view
        {"<C-v> 8", 5, 0, [] { return ViewState.UserViews[8].scaleX == ViewState.ScaleX; }},
        {"g <Esc>", 5, 0, [] { return ViewState.PlaneDepth == 0; }},
        {"G 7 <Enter>", 5, 0, [] { return ViewState.PlaneDepth == 7; }},
        {"<Tab>", 4, 0, [] { return ViewState.Layout == 1; }},    // nowhere in one window
        {"@", 4, 2, [] { return ViewState.Layout == 2; }},
        {"$", 4, 4, [] { return ViewState.Layout == 4; }},
        {"!", 4, 1, [] { return ViewState.Layout == 1; }},
        {";", 4, 0, [] { return ColourScheme.text == 0 && ColourScheme.panel == 7; }},
        // the grid step: the entry and the "SETKA" prompt each clear the band
        {"X 5 <Enter>", 6, 0, [] { return ViewState.GridStep == 5 && ViewState.CursorStepX == 5; }},
        {"x <Esc>", 5, 0, [] { return ViewState.GridStep == 10; }},
        // window zoom from the "Z" button: two corners, or Esc at the first, each corner's prompt
        // clearing the band
        {"<LClick 591,469> <LClick 100,100> <LClick 300,300>", 6, 1, [] { return ViewState.ShiftX != 145; }},
        {"z <Esc>", 5, 0, [] { return ViewState.ShiftX == 145; }},
        // Ctrl-D: the undefined hook tells so and drops one key
        {"<C-d> 9", 5, 0, [] { return true; }},
    };
    for (const Case &c : cases) {
        Restart();
        Play(std::string(c.script) + " 1");
        EXPECT_EQ(RunMenu(3), '1') << c.script;
        EXPECT_EQ(MenuWatch.panelFills, c.bandFills) << c.script;
        EXPECT_EQ(MenuWatch.redraws, c.redraws) << c.script;
        EXPECT_TRUE(c.check()) << c.script;
    }
}

TEST_F(MenuScreen, EveryExitLeavesThePointerFreeCopyModeAndSolidLines)
{
    const char *const exits[] = {
        "2", "q", "<Enter>", "<Esc>", "[", "]", "<C-z>", "<LClick 300,200>", "<RClick 20,457>",
        "<LClick 390,430>",
        // after a command or a dialogue
        "x 5 <Enter> 1", "x <Esc> 1", "<C-v> 3 1", "V 0 q 1", "g <Esc> 1", "<C-d> 9 1", "<PgDn> 1", "R 1",
        "; 1", "Z <Esc> 1", "Z <LClick 100,100> <RClick 300,300> 1",
    };
    for (const char *e : exits) {
        Play(std::string(e) + " <Shot exit.png> k");
        const int32_t shown = PlatCursorCount();
        // a hook that leaves exclusive-or and a dashed line behind
        WID_CTRLZ = [] {
            GraphicsDevice.SetWriteMode(1);
            GraphicsDevice.SetLineStyle(4, 0x7777, 1);
        };
        RunMenu(3);
        EXPECT_EQ(GraphicsDevice.ReadKey(), 'k') << e; // the shot is taken while this waits
        const std::string state = ShotState("exit");
        EXPECT_NE(state.find("captured: no\n"), std::string::npos) << e << "\n" << state;
        EXPECT_NE(state.find("cursor_count: " + std::to_string(shown) + "\n"), std::string::npos)
            << e << "\n" << state;
        EXPECT_NE(state.find("write_mode: 0\n"), std::string::npos) << e << "\n" << state;
        EXPECT_NE(state.find("line_style: 0\n"), std::string::npos) << e << "\n" << state;
        std::filesystem::remove(dir / "exit.txt");
    }
}

} // namespace
