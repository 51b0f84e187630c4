// The main menu's commands driven by key scripts from an empty start: new rectangles and standard
// profiles, moving and turning in the placement, its one-key commands, change, delete, copy, the
// load case, the calculation screen, Ctrl+Z on every level and the refusals of a full table.
#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "section/profile_file.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "section/stress.h"
#include "shell/main_menu.h"
#include "tests/shell/shell_fixture.h"
#include "view/hooks.h"
#include "toolkit/view_state.h"

namespace {

// The end of every script: the exit prompt through Ctrl+Z, answered "0".
const std::string LEAVE = " <C-z> 0";

// A point typed at the point entry: "G", then X and Y, Z left as it is.
std::string Typed(int x, int y)
{
    // Typed(10, 20) gives " G 10 <Enter> 20 <Enter> <Enter> ", the last Enter passing over Z. The
    // spaces at both ends let scripts be joined without two keys running together.
    return " G " + std::to_string(x) + " <Enter> " + std::to_string(y) + " <Enter> <Enter> ";
}

// Repeat("<Right>", 3) gives the key three times, with spaces around it so that it can be joined
// to other script pieces.
std::string Repeat(const char *key, int times)
{
    std::string s;
    for (int i = 0; i < times; i++)
        s += std::string(" ") + key;
    return s + " ";
}

// Three rectangles 10 x 20 at (0, 0), (100, 0) and (200, 0), typed by their corners; the cursor stays
// at (0, 0).
const std::string RECTANGLES = "1 1" + Typed(0, 0) + Typed(10, 20) + Typed(100, 0) + Typed(110, 20) + Typed(200, 0) +
                               Typed(210, 20) + "<Esc> <Esc> ";

struct Header {
    int16_t kind, mirror;
    Real32 x, y, angle;
};
Header HeaderOf(int16_t n)
{
    Header h{};
    PROF_GET(n, &h.kind, &h.mirror, &h.x, &h.y, &h.angle);
    return h;
}

// The struct lets the six dimensions be returned by value, which a bare array cannot be; d[0] is
// D1.
struct Dims {
    Real32 d[6];
};
Dims DimsOf(int16_t n)
{
    Dims m{};
    PROF_GETDIM(n, &m.d[0], &m.d[1], &m.d[2], &m.d[3], &m.d[4], &m.d[5]);
    return m;
}

::testing::AssertionResult Near(Real32 a, Real32 b)
{
    // The tolerance is relative for large figures and 1e-4 near zero: a moment of 312500 may be
    // off by about 31. A NaN fails, since its comparison is false.
    if (std::fabs(static_cast<double>(a) - b) <= 1e-4 * (1 + std::fabs(static_cast<double>(b))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b;
}

// The second case gives the dimensions -30 and -50, as they are stored with the sign of the drag
// from first to second corner. The section figures must come out the same either way.
TEST_F(ShellRun, RectanglesByTwoCornersInEitherOrder)
{
    struct Case {
        const char *what;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"lower left first", 10, 20, 40, 70},
        {"upper right first", 40, 70, 10, 20},
    };
    SectionPropertiesRecord first{};
    for (const Case &c : cases) {
        // a cancelled corner goes back to the submenu, Esc there to the main menu
        Run("1 1" + Typed(c.x1, c.y1) + Typed(c.x2, c.y2) + "<Esc> <Esc>" + LEAVE);
        ASSERT_EQ(ProfileTable.Count, 1) << c.what;
        const Header h = HeaderOf(1);
        EXPECT_EQ(h.kind, KIND_RECTANGLE) << c.what;
        EXPECT_EQ(h.x, c.x1) << c.what << ": the reference point is the first corner";
        EXPECT_EQ(h.y, c.y1) << c.what;
        EXPECT_EQ(h.angle, 0) << c.what;
        EXPECT_EQ(DimsOf(1).d[0], c.x2 - c.x1) << c.what;
        EXPECT_EQ(DimsOf(1).d[1], c.y2 - c.y1) << c.what;
        EXPECT_EQ(ProfileTable.Current, 0) << c.what << ": a rectangle is not placed";
        // The script never opens the calculation screen, so these figures show that the shell
        // keeps the properties up to date on its own.
        const SectionPropertiesRecord &sp = SectionProperties;
        // A 30 x 50 rectangle from (10, 20) to (40, 70): area 1500, centroid at (10 + 15, 20 +
        // 25).
        EXPECT_TRUE(Near(sp.Area, 1500)) << c.what;
        EXPECT_TRUE(Near(sp.Xt, 25)) << c.what;
        EXPECT_TRUE(Near(sp.Yt, 45)) << c.what;
        EXPECT_TRUE(Near(sp.Jx, 30.0f * 50 * 50 * 50 / 12)) << c.what;
        EXPECT_TRUE(Near(sp.Jy, 50.0f * 30 * 30 * 30 / 12)) << c.what;
        // The loop takes its cases by reference, so comparing addresses identifies the first one.
        // Its figures are kept as the yardstick for the second.
        if (&c == &cases[0]) {
            first = sp;
        } else {
            EXPECT_TRUE(Near(sp.Area, first.Area));
            EXPECT_TRUE(Near(sp.Jx, first.Jx));
            EXPECT_TRUE(Near(sp.Jy, first.Jy));
            EXPECT_TRUE(Near(sp.Jxy, first.Jxy));
        }
        // Ends this program run before the next case starts its own; the globals have been read by
        // then.
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, StandardKindsThroughTheirDialogStartAtTheCursor)
{
    struct Case {
        char kind;
        const char *dialog;
        Real32 d[6];
    };
    // The dimensions are the defaults except where the dialog changes one. For the pipe, an inner
    // diameter of 12 in an outer one of 20 gives the wall (20 - 12) / 2 = 4, where the default 16
    // gives 2.
    const Case cases[] = {
        {'2', "<Esc>", {20, 20, 2, 2, 2, 0}},
        {'3', "<Esc>", {20, 20, 2, 2, 2, 0}},
        {'4', "<Esc>", {20, 20, 2, 2, 2, 0}},
        {'5', "4 30 <Enter> <Esc>", {20, 30, 2, 2, 2, 0}},  // "Высота стенки"
        {'6', "<Esc>", {20, 16, 2, 2, 2, 0}},
        {'6', "2 12 <Enter> <Esc>", {20, 12, 4, 2, 2, 0}}, // the inner diameter sets the wall
    };
    for (const Case &c : cases) {
        const std::string what = std::string("kind ") + c.kind + " " + c.dialog;
        // the cursor is left at (30, 10) by a cancelled corner; the new profile starts there and the
        // space bar sets it down
        Run("1 1" + Repeat("<Right>", 3) + "<Up> <Esc> " + c.kind + " " + c.dialog + " <Space> <Esc>" + LEAVE);
        ASSERT_EQ(ProfileTable.Count, 1) << what;
        const Header h = HeaderOf(1);
        // The submenu digits are the kind values themselves, so renumbering either one breaks this
        // line.
        EXPECT_EQ(h.kind, c.kind - '0') << what;
        EXPECT_EQ(h.x, 30) << what;
        EXPECT_EQ(h.y, 10) << what;
        EXPECT_EQ(h.angle, 0) << what;
        EXPECT_EQ(h.mirror, 0) << what;
        const Dims m = DimsOf(1);
        for (int k = 0; k < 6; k++)
            EXPECT_EQ(m.d[k], c.d[k]) << what << ", D" << k + 1;
        // A standard profile becomes current because it goes through the placement, unlike a
        // rectangle typed by its corners.
        EXPECT_EQ(ProfileTable.Current, 1) << what;
        EXPECT_EQ(ProfileTable.HatchStep[1], 2) << what;
        EXPECT_EQ(ProfileTable.HatchAngle[1], 45) << what;
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, PlacementMovesAndTurnsTheProfileWithTheCursor)
{
    struct Case {
        const char *what;
        const char *keys; // in the placement of a new angle at (0, 0)
        Real32 x, y, angle;
    };
    // "0" switches between moving and turning. While turning, the angle is the direction from the
    // reference point to the cursor: from (20, 10), up and left puts the cursor at (10, 20), which
    // is 135 degrees. In the last case the cursor was at (20, 20) when moving resumed, yet the
    // profile ends at (30, 10), so moving goes on from the reference point.
    const Case cases[] = {
        {"moved", "<Right> <Right> <Up>", 20, 10, 0},
        {"turned straight up", "<Right> <Right> <Up> 0 <Up>", 20, 10, 90},
        {"turned onto the reference point", "<Right> <Right> <Up> 0 <Up> <Down>", 20, 10, 270},
        {"turned along +x", "<Right> <Right> <Up> 0 <Right>", 20, 10, 0},
        {"turned up and left", "<Right> <Right> <Up> 0 <Up> <Left>", 20, 10, 135},
        {"turned, then moved again", "<Right> <Right> <Up> 0 <Up> 0 <Right>", 30, 10, 90},
    };
    for (const Case &c : cases) {
        Run(std::string("1 2 <Esc> ") + c.keys + " <Space> <Esc>" + LEAVE);
        ASSERT_EQ(ProfileTable.Count, 1) << c.what;
        const Header h = HeaderOf(1);
        EXPECT_EQ(h.x, c.x) << c.what;
        EXPECT_EQ(h.y, c.y) << c.what;
        EXPECT_TRUE(Near(h.angle, c.angle)) << c.what;
        // Most of the turning cases press the space bar while still turning, so setting the
        // profile down must restore the cursor shape too.
        EXPECT_EQ(WID_CURSOR_SHAPE, WID_CROSSHAIR) << c.what << ": the crosshair is back";
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, DirectionOfTheTurn)
{
    struct Case {
        Real32 x, y, angle;
    };
    // A cursor on the reference point has no direction and gets 270 by convention. The last case
    // lies a hair below the +x axis, about -0.000006 degrees; adding 360 in 32 bits rounds to
    // exactly 360, so the result has to come back as 0 to stay below 360.
    const Case cases[] = {
        {5, 0, 0}, {0, 5, 90}, {-5, 0, 180}, {0, -5, 270}, {0, 0, 270}, {1, -1e-7f, 0},
    };
    for (const Case &c : cases) {
        const Real32 a = DirectionDegrees(0, 0, c.x, c.y);
        EXPECT_TRUE(Near(a, c.angle)) << c.x << ", " << c.y;
        EXPECT_TRUE(a >= 0 && a < 360) << a;
    }
}

TEST_F(ShellRun, PlacementCommands)
{
    struct Case {
        const char *what;
        const char *kind; // the new profile's digit in the submenu
        const char *keys; // in its placement
        int16_t kindAfter, mirror;
        Real32 d1, d2, hatchStep, hatchAngle;
    };
    // "1" steps to the next kind and wraps from the pipe to the rectangle, which is why the
    // rectangle ends as 20 x 16. "4" asks for the hatch step and then the angle, and cancelling
    // the first question still leads to the second.
    const Case cases[] = {
        {"a pipe becomes a rectangle keeping its sizes", "6", "1", KIND_RECTANGLE, 0, 20, 16, 2, 45},
        {"an I-beam becomes a pipe", "5", "1", KIND_PIPE, 0, 20, 20, 2, 45},
        {"mirrored", "2", "5", KIND_ANGLE, 1, 20, 20, 2, 45},
        {"mirrored twice", "2", "5 5", KIND_ANGLE, 0, 20, 20, 2, 45},
        {"hatching", "3", "4 0.5 <Enter> 30 <Enter>", KIND_TEE, 0, 20, 20, 0.5f, 30},
        {"a cancelled hatch step keeps it", "3", "4 <Esc> 30 <Enter>", KIND_TEE, 0, 20, 20, 2, 30},
        {"dimensions", "4", "2 1 25 <Enter> <Esc>", KIND_CHANNEL, 0, 25, 20, 2, 45},
        {"3 and 6 change nothing", "4", "3 6", KIND_CHANNEL, 0, 20, 20, 2, 45},
    };
    for (const Case &c : cases) {
        // The Esc after the digit closes the dimension dialog with the defaults kept, and the keys
        // under test follow in the placement.
        Run(std::string("1 ") + c.kind + " <Esc> " + c.keys + " <Space> <Esc>" + LEAVE);
        ASSERT_EQ(ProfileTable.Count, 1) << c.what;
        const Header h = HeaderOf(1);
        EXPECT_EQ(h.kind, c.kindAfter) << c.what;
        EXPECT_EQ(h.mirror, c.mirror) << c.what;
        EXPECT_EQ(h.x, 0) << c.what;
        EXPECT_EQ(h.y, 0) << c.what;
        EXPECT_EQ(DimsOf(1).d[0], c.d1) << c.what;
        EXPECT_EQ(DimsOf(1).d[1], c.d2) << c.what;
        EXPECT_EQ(ProfileTable.HatchStep[1], c.hatchStep) << c.what;
        EXPECT_EQ(ProfileTable.HatchAngle[1], c.hatchAngle) << c.what;
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, ABoltStepsToARectangle)
{
    // a bolt is not made by the menu: the table holds one before the script, changed through "2"
    Start("2 <Space> 1 <Space>" + LEAVE);
    // Start leaves the main loop to the test, so the bolt can be put into the table before the
    // script's first key is acted on. The pick then takes it from a cursor at (0, 0), since the
    // nearest profile is chosen even at this distance.
    ASSERT_TRUE(PROF_ADD(KIND_BOLT, 50, 40, 0, 20, 0, 16, 0, 0, 0, false));
    KREMIKA_MAIN_LOOP();
    EXPECT_EQ(HeaderOf(1).kind, KIND_RECTANGLE);
    EXPECT_EQ(HeaderOf(1).x, 50);
    // D3 survives the change of kind, though a rectangle is described by D1 and D2 alone.
    EXPECT_EQ(DimsOf(1).d[2], 16);
}

TEST_F(ShellRun, ChangePicksTheProfileNearestTheCursor)
{
    // the cursor starts at (0, 0) and is stepped onto the second rectangle's corner
    Run(RECTANGLES + "2" + Repeat("<Right>", 10) + "<Space> <Right> <Space>" + LEAVE);
    ASSERT_EQ(ProfileTable.Count, 3);
    // Ten steps reach (100, 0), where the pick takes the second rectangle; one more step carries
    // it to 110 while its neighbours stay put.
    EXPECT_EQ(HeaderOf(1).x, 0);
    EXPECT_EQ(HeaderOf(2).x, 110);
    EXPECT_EQ(HeaderOf(3).x, 200);
    EXPECT_EQ(ProfileTable.Current, 2);
}

TEST_F(ShellRun, DeleteRemovesPickedProfilesUntilNoneIsPicked)
{
    // the cursor stays on each picked corner: first the one at (0, 0), then the nearer of the others
    Run(RECTANGLES + "3 <Space> <Space> <Esc>" + LEAVE);
    ASSERT_EQ(ProfileTable.Count, 1);
    // The survivor stood in slot 3 and has moved down to slot 1 through the two deletions.
    EXPECT_EQ(HeaderOf(1).x, 200);
}

TEST_F(ShellRun, CopyOfAMirroredProfileIsUnmirroredAndPlaced)
{
    // The digit 5 has two meanings here: in the placement it mirrors the new angle, in the main
    // menu it starts the copy. The Esc between them leaves the submenu, without which the second 5
    // would ask for an I-beam.
    Run("1 2 <Esc> 5 4 3 <Enter> 60 <Enter> <Space> <Esc> 5 <Space> <Right> <Space>" + LEAVE);
    ASSERT_EQ(ProfileTable.Count, 2);
    const Header original = HeaderOf(1), copy = HeaderOf(2);
    EXPECT_EQ(original.mirror, 1);
    EXPECT_EQ(original.x, 0);
    EXPECT_EQ(copy.kind, KIND_ANGLE);
    EXPECT_EQ(copy.mirror, 0);
    // The copy starts on its original at (0, 0), and the single step moves it alone.
    EXPECT_EQ(copy.x, 10);
    EXPECT_EQ(copy.y, 0);
    EXPECT_EQ(DimsOf(2).d[0], 20);
    EXPECT_EQ(ProfileTable.HatchStep[2], 3);
    EXPECT_EQ(ProfileTable.HatchAngle[2], 60);
    EXPECT_EQ(ProfileTable.Current, 2);
}

TEST_F(ShellRun, ChangeAndCopyOfNothingReturnToTheMenu)
{
    // With nothing to pick, the space bar must lead back to the menu. Had a placement opened
    // instead, the 5 would be read as its mirror command.
    Run("2 <Space> 5 <Space> 2 <Esc>" + LEAVE);
    EXPECT_EQ(ProfileTable.Count, 0);
    EXPECT_EQ(LastMenu("Конструктор сечений. Профилей")[0], ItemText("Конструктор сечений. Профилей", 0, 4, 0));
}

// "9" takes N and then goes on to the force point, so its scripts hold a number followed by a
// point entry. The digits 7, 8 and 9 do the same work in the main menu and in the calculation
// screen, and both routes end in the one LoadCase.
TEST_F(ShellRun, LoadCaseAndTheForcePoint)
{
    struct Case {
        const char *what;
        std::string keys;
        Real32 mx, my, n, xf, yf;
    };
    const Case cases[] = {
        {"typed", "7 12.5 <Enter> 8 -3 <Enter> 9 100 <Enter>" + Typed(50, 60), 12.5f, -3, 100, 50, 60},
        // the cursor starts on the force point; where a cancelled entry leaves it, the point goes
        {"a cancelled force point", "9 5 <Enter> <Right> <Esc>", 0, 0, 5, 10, 0},
        {"from the calculation screen", "6 7 2 <Enter> 8 4 <Enter> 9 -1 <Enter>" + Typed(7, 8) + "<Esc>", 2, 4, -1, 7,
         8},
    };
    for (const Case &c : cases) {
        Run(c.keys + LEAVE);
        const LoadCaseRecord &lc = LoadCase;
        EXPECT_EQ(lc.Mx, c.mx) << c.what;
        EXPECT_EQ(lc.My, c.my) << c.what;
        EXPECT_EQ(lc.N, c.n) << c.what;
        EXPECT_EQ(lc.Xf, c.xf) << c.what;
        EXPECT_EQ(lc.Yf, c.yf) << c.what;
        const MenuSnapshot menu = LastMenu("Конструктор сечений. Профилей");
        // Items 7 to 9 belong to the digits of the same number, and they must show the new loads
        // after the return to the menu.
        EXPECT_EQ(menu[7], ItemText("Mx", c.mx, 6, 2)) << c.what;
        EXPECT_EQ(menu[8], ItemText("My", c.my, 6, 2)) << c.what;
        EXPECT_EQ(menu[9], ItemText("N", c.n, 6, 2)) << c.what;
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, CalculationScreenWithoutProfilesShowsZeros)
{
    Run("6 1 <Esc>" + LEAVE);
    const MenuSnapshot calc = LastMenu("Профилей");
    EXPECT_EQ(calc[0], ItemText("Профилей", 0, 4, 0));
    // Item 0 is the profile count, so label i - 1 belongs to item i.
    const char *labels[] = {"Площадь сечения", "Xt", "Yt", "Jx", "Jy", "Jxy", "Mx", "My", "N"};
    for (int i = 1; i <= 9; i++)
        EXPECT_EQ(calc[static_cast<size_t>(i)], ItemText(labels[i - 1], 0, 6, 2)) << labels[i - 1];
    const StressStateRecord &st = StressState;
    // Without profiles the area and moments are 0, so a division by them would show up here as an
    // infinity or a NaN.
    for (Real32 v : {st.DirX, st.DirY, st.SigmaAtWMin, st.SigmaAtWMax, st.DiagramScale, st.DiagramSize})
        EXPECT_TRUE(std::isfinite(v));
}

// A section whose figures go beyond the 32-bit range (a plate 1e20 a side, its moments near 1e80,
// not hatched) showed nothing of it: the calculation screen says in its title that figures were
// held, and an ordinary section's does not.
TEST_F(ShellRun, TheCalculationScreenSignsFiguresHeldAtTheLargestValue)
{
    PROF_START();
    ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, 0, 0, 0, 1e20f, 1e20f, 0, 0, 0, 0, false));
    ProfileTable.HatchStep[1] = 0;
    std::ofstream(dir / "HUGE.ZEL", std::ios::binary) << PSET_FORMAT(Cp866("t"));
    Run("6 <Esc>" + LEAVE, {"HUGE"});
    EXPECT_EQ(LastMenu("Вне 32 бит! Профилей")[0], ItemText("Вне 32 бит! Профилей", 1, 4, 0));
    KREMIKA_SHUTDOWN();
    CopyExample("PLATE.ZEL");
    Run("6 <Esc>" + LEAVE, {"PLATE"});
    EXPECT_EQ(LastMenu("Профилей")[0], ItemText("Профилей", 1, 4, 0));
}

// A turned plate whose corners lie beyond the 32-bit range (at 3e38, sides of 3e38) gave the picture
// an infinite extent: "B" then fitted the view to it and the picture went blank. Its points are
// held at the largest value, so the fitted view is finite and shows the plate, on the main screen
// and on the calculation screen.
TEST_F(ShellRun, FittingASectionBeyondThe32BitRangeKeepsThePicture)
{
    PROF_START();
    ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, -3e38f, 3e38f, 30, 3e38f, -3e38f, 0, 0, 0, 0, false));
    ProfileTable.HatchStep[1] = 0;
    std::ofstream(dir / "BEYOND.ZEL", std::ios::binary) << PSET_FORMAT(Cp866("t"));
    for (const char *keys : {"B", "6 B"}) {
        Run(std::string(keys) + " <Esc>" + LEAVE, {"BEYOND"});
        const ViewStateRecord &vs = ViewState;
        for (Real32 v : {vs.ScaleX, vs.ScaleY, vs.ShiftX, vs.ShiftY})
            EXPECT_TRUE(std::isfinite(v) && v != 0) << keys << ": " << v;
        Real32 xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        WID_GRAN(&xmin, &ymin, &xmax, &ymax);
        for (Real32 v : {xmin, ymin, xmax, ymax})
            EXPECT_TRUE(std::isfinite(v)) << keys << ": " << v;
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, CtrlZReachesTheExitPromptFromEveryLevel)
{
    struct Case {
        const char *what;
        // LEAVE is not appended to these scripts, so the program ends only if Ctrl+Z reaches the
        // exit prompt from the level named.
        std::string keys; // each ends the program through the exit prompt
        bool rectangle;   // a rectangle is made first
        int16_t count;    // profiles at the end
    };
    const std::string one = "1 1" + Typed(0, 0) + Typed(10, 20) + "<Esc> <Esc> ";
    // Leaving the placement of a copy gives a count of 2, because the copy enters the table before
    // it is placed and stays there. In the last case the first Ctrl+Z only ends the placement: the
    // pipe is made afterwards, and the second Ctrl+Z leaves.
    const Case cases[] = {
        {"the main menu", "<C-z> 0", false, 0},
        {"the File menu", "4 <C-z> 0", false, 0},
        {"the new-profile submenu", "1 <C-z> 0", false, 0},
        {"the calculation screen", "6 <C-z> 0", true, 1},
        {"the placement of a change", "2 <Space> <C-z> 0", true, 1},
        {"the placement of a copy", "5 <Space> <C-z> 0", true, 2},
        {"the pick of a change", "2 <C-z> 0", true, 1},
        {"the pick of a copy", "5 <C-z> 0", true, 1},
        {"the force point", "9 <Enter> <C-z> 0", false, 0},
        {"the force point of the calculation screen", "6 9 <Enter> <C-z> 0", false, 0},
        // after a new profile the submenu waits for a fresh key: "6" there is a pipe
        {"not the placement of a new profile", "1 2 <Esc> <C-z> 6 <Esc> <Space> <Esc> <C-z> 0", false, 2},
    };
    for (const Case &c : cases) {
        Run((c.rectangle ? one : std::string()) + c.keys);
        // The '~' is what the answered exit prompt leaves as the pending key.
        EXPECT_EQ(ShellState.PendingKey, '~') << c.what;
        EXPECT_EQ(ProfileTable.Count, c.count) << c.what;
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, AFullTableRefusesNewProfilesAndCopies)
{
    // The 50 is part of the text, so a change of MAX_PROFILES has to be carried into this string
    // as well.
    const char *message = "Профилей уже 50: больше добавить нельзя";
    struct Case {
        const char *what;
        const char *keys; // "<Shot refused.png>" where the refusal waits for its key
    };
    // The "x" is the key that dismisses the refusal. The new-profile cases then need an Esc to
    // leave the submenu, while a refused copy is back in the main menu at once.
    const Case cases[] = {
        {"a rectangle", "1 1 <Shot refused.png> x <Esc>"},
        {"a standard profile", "1 4 <Shot refused.png> x <Esc>"},
        {"a copy", "5 <Space> <Shot refused.png> x"},
    };
    for (const Case &c : cases) {
        Start(std::string(c.keys) + LEAVE);
        // The table is filled directly, after Start and before the loop, which spares the script
        // fifty typed rectangles. They stand 10 apart from X 0 to 490, so the copy's pick at the
        // cursor finds one.
        for (int i = 0; i < MAX_PROFILES; i++)
            ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, static_cast<Real32>(10 * i), 0, 0, 10, 20, 0, 0, 0, 0, false));
        KREMIKA_MAIN_LOOP();
        EXPECT_EQ(ProfileTable.Count, MAX_PROFILES) << c.what;
        // The count alone would not show that the user was told, so the picture is searched for
        // the message as well.
        EXPECT_TRUE(BandShows("refused.png", message)) << c.what;
        KREMIKA_SHUTDOWN();
    }
}

} // namespace
