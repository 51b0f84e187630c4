// The key dispatcher: the hooks it calls, the arrow modes, the window layouts with Tab and the group
// walks, the stored-view dialogues, fit, window zoom, depth, the work plane from the view and the
// colour scheme.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fixed_extents.h"
#include "tests/viewcmd/viewcmd_fixture.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit_start.h"
#include "view/commands.h"
#include "view/hooks.h"
#include "view/projection.h"
#include "view/redraw.h"

namespace {

// What the hooks of a command saw, in order.
std::string HookLog;

// Each of the four stubs appends its own word and a space to HookLog, so one string comparison
// checks both which hooks ran and in what order.
void LogDelLast()
{
    HookLog += "dellast ";
}
void LogCtrlZ()
{
    HookLog += "ctrlz ";
}
void LogOverlay()
{
    HookLog += "overlay ";
}
void LogPicture()
{
    HookLog += "picture ";
}

// A view of its own for window slot n: scale n, shift (n, -n), the matrix of standard view 10 - n.
void DistinctWindowViews()
{
    // Slots count from 1, as the layout numbers do. Slot 2, for example, gets scale 2, shift (2,
    // -2) and StandardViews[8], so a view loaded from or stored in the wrong slot shows in the
    // numbers.
    for (int16_t n = 1; n <= LAYOUTS; n++) {
        StoredViewRecord &w = ViewState.WindowViews[n];
        w.scaleX = w.scaleY = n;
        w.shiftX = n;
        w.shiftY = -n;
        std::memcpy(w.matrix, StandardViews[10 - n], sizeof w.matrix);
    }
}

// Both ends are included: WindowScales(1, 3) returns the scales of slots 1, 2 and 3.
std::vector<Real32> WindowScales(int16_t first, int16_t last)
{
    std::vector<Real32> out;
    for (int16_t n = first; n <= last; n++)
        out.push_back(ViewState.WindowViews[n].scaleX);
    return out;
}

} // namespace

TEST_F(ViewCommands, HookKeysCallTheirHooks)
{
    struct Case {
        KeyCode key;
        const char *log;
    };
    // Codes 14 and 17 must call the overlay hook before the picture hook, while R and r call the
    // picture hook alone. An empty log means that the key may reach none of the four hooks.
    const Case cases[] = {
        {4, "dellast "},           {26, "ctrlz "},   {14, "overlay picture "}, {17, "overlay picture "},
        {'R', "picture "},         {'r', "picture "}, {'A', ""},               {'X', ""},
        {'+', ""},                 {0, ""},          {13, ""},                 {27, ""},
        {'1', ""},                 {3, ""},
    };
    WID_DELLAST = LogDelLast;
    WID_CTRLZ = LogCtrlZ;
    WID_OVERLAY = LogOverlay;
    WID_RIS = LogPicture;
    for (const Case &c : cases) {
        // The log is shared by all cases; without this the words of earlier keys would stand in
        // front of those of this one.
        HookLog.clear();
        WID_COMMAND(c.key);
        EXPECT_EQ(HookLog, c.log) << int(c.key);
    }
}

TEST_F(ViewCommands, ArrowModeKeysSetTheSteps)
{
    struct Case {
        std::string keys;
        int16_t arrowMode;
        Real64 angle; // the rotation step afterwards; 0 when it is left alone
        int16_t panX, panY;
    };
    // Radians, about 15 and 5 degrees. The sines and cosines below are compared exactly, so these
    // digits have to agree with the step the command sets; a rounder expression for the same angle
    // may fail.
    const Real64 wide = 0.2617993901, fine = 0.0872664634;
    // The last key of a sequence decides. A comma gives the wide rotation step and < the fine one;
    // a full stop pans by a quarter of the window, 640 / 4 = 160 and 423 / 4 = 105 with the
    // fraction dropped, and > by an eighth, 80 and 52.
    const Case cases[] = {
        {",,", 1, wide, 160, 105}, {"<,", 1, wide, 160, 105}, {",<", 1, fine, 160, 105},
        {".", 0, 0, 160, 105},     {">", 0, 0, 80, 52},       {">.", 0, 0, 160, 105},
    };
    WID_LAYOUT(1); // 640 x 423
    for (const Case &c : cases) {
        // No angle has both sine and cosine 0, so finding both still 0 proves that a panning key
        // left the rotation step alone.
        ViewState.RotSin = ViewState.RotCos = 0;
        // Starts in the opposite mode, so a key that did nothing would fail the check. The pan
        // steps of 1 serve the same end for the rotation keys.
        ViewState.ArrowMode = static_cast<int16_t>(1 - c.arrowMode);
        ViewState.PanStepX = ViewState.PanStepY = 1;
        for (char k : c.keys)
            WID_COMMAND(static_cast<KeyCode>(k));
        EXPECT_EQ(ViewState.ArrowMode, c.arrowMode) << c.keys;
        EXPECT_EQ(ViewState.RotSin, c.angle != 0 ? std::sin(c.angle) : 0) << c.keys;
        EXPECT_EQ(ViewState.RotCos, c.angle != 0 ? std::cos(c.angle) : 0) << c.keys;
        EXPECT_EQ(ViewState.PanStepX, c.arrowMode == 0 ? c.panX : 1) << c.keys;
        EXPECT_EQ(ViewState.PanStepY, c.arrowMode == 0 ? c.panY : 1) << c.keys;
    }
}

TEST_F(ViewCommands, TabGoesToTheNextWindowOfTheGroup)
{
    struct Case {
        int16_t from, to;
    };
    // Windows 2 and 3 form one group and 4 to 7 another; the last of a group leads back to its
    // first, and window 1 stands alone.
    for (const Case &c : {Case{2, 3}, Case{3, 2}, Case{4, 5}, Case{6, 7}, Case{7, 4}, Case{1, 1}}) {
        // Refilled for each case, since the case before has stored its scale of 40 in the slot it
        // left.
        DistinctWindowViews();
        WID_LAYOUT(c.from);
        ViewState.ScaleX = 40; // the window's view as the user left it
        DrawLog.clear();
        WID_COMMAND(9);
        EXPECT_EQ(ViewState.Layout, c.to) << c.from;
        if (c.from == 1) {
            EXPECT_TRUE(DrawLog.empty()) << "in one window Tab does nothing";
            // Slot 1 began with scale 1. A Tab that stored the current view before finding no next
            // window would have put 40 here.
            EXPECT_EQ(ViewState.WindowViews[1].scaleX, 1.0f);
            continue;
        }
        EXPECT_EQ(DrawnLayouts(), std::vector<int>{c.to});
        EXPECT_EQ(ViewState.WindowViews[c.from].scaleX, 40.0f) << "the window left keeps its view";
        // The scale of an untouched slot equals its number, so this shows that the view came from
        // slot c.to.
        EXPECT_EQ(ViewState.ScaleX, static_cast<Real32>(c.to)) << "the next window shows its own";
    }
}

TEST_F(ViewCommands, GroupWalksVisitEveryWindowThenTheCurrentOne)
{
    struct Case {
        int16_t layout;
        std::vector<int> drawn;
    };
    // The walk starts at the lowest window of the group, whichever is current, and draws the
    // current one again at the end. That makes it current once more: layout 3 gives 2, 3 and then
    // 3 again. A single window is drawn just once.
    const Case cases[] = {
        {1, {1}}, {2, {2, 3, 2}}, {3, {2, 3, 3}}, {4, {4, 5, 6, 7, 4}}, {6, {4, 5, 6, 7, 6}},
    };
    for (const Case &c : cases) {
        DistinctWindowViews();
        ViewState.ScaleX = 1;
        WID_LAYOUT(c.layout);
        DrawLog.clear();
        WID_COMMAND(18);
        EXPECT_EQ(DrawnLayouts(), c.drawn) << "Ctrl-R in layout " << c.layout;
        EXPECT_EQ(ViewState.Layout, c.layout);
        for (size_t i = 0; i < DrawLog.size(); i++)
            EXPECT_EQ(DrawLog[i].scaleX, c.layout == 1 ? 1.0f : static_cast<Real32>(DrawLog[i].layout))
                << "each window in its own view";
    }

    // Ctrl-B fits every window of the four and stores each one's fitted view
    UseFixedExtents(250, 175, 350, 225); // a box of 100 by 50 around (300, 200)
    // Fills the slots afresh, so that the shifts (n, -n) and the matrices are known before the
    // fit.
    DistinctWindowViews();
    WID_LAYOUT(5);
    DrawLog.clear();
    WID_COMMAND(2);
    EXPECT_EQ(DrawnLayouts(), (std::vector<int>{4, 5, 6, 7, 5}));
    // The centre of the box is ((250 + 350) / 2, (175 + 225) / 2) = (300, 200). The slots held (n,
    // -n) before, so finding it in all four shows that the fitted view was stored for each window
    // and not just for the current one.
    for (int16_t n = 4; n <= 7; n++) {
        EXPECT_EQ(ViewState.WindowViews[n].shiftX, 300.0f) << n;
        EXPECT_EQ(ViewState.WindowViews[n].shiftY, 200.0f) << n;
        // Windows 4 to 7 began with standard views 6, 5, 4 and 3; a fit may change scale and shift
        // but not the matrix.
        EXPECT_EQ(std::memcmp(ViewState.WindowViews[n].matrix, StandardViews[10 - n], sizeof StandardViews[0]), 0)
            << "window " << n << " keeps its orientation";
    }
    EXPECT_EQ(WindowScales(1, 3), (std::vector<Real32>{1, 2, 3})) << "the other windows are left alone";
}

TEST_F(ViewCommands, FitMakesTheExtentsFillTheWindowAndStoresTheView)
{
    UseFixedExtents(250, 175, 350, 225); // a box of 100 by 50 around (300, 200)
    ViewState.Aspect = 1;
    // The fit leaves 7 pixels of the width free: 100 units over 240 - 7 = 233 pixels is about 0.43
    // units per pixel. The height needs only some 50 / 423, about 0.12, and the larger scale has
    // to win for the whole box to show.
    WID_LAYOUT(3); // 240 x 423: the width decides
    DrawLog.clear();
    WID_COMMAND('b');
    EXPECT_FLOAT_EQ(ViewState.ScaleX, 100.0f / 233);
    EXPECT_FLOAT_EQ(ViewState.ScaleY, 100.0f / 233);
    EXPECT_EQ(ViewState.ShiftX, 300.0f);
    EXPECT_EQ(ViewState.ShiftY, 200.0f);
    EXPECT_EQ(ViewState.WindowViews[3].scaleX, ViewState.ScaleX);
    EXPECT_EQ(ViewState.WindowViews[3].shiftY, 200.0f);
    EXPECT_EQ(DrawnLayouts(), std::vector<int>{3});
}

TEST_F(ViewCommands, OneTwoAndFourWindows)
{
    DistinctWindowViews();
    WID_LAYOUT(5);
    // Changed in the current view only. Slot 5 still holds 5, so the 40 found there later must
    // have been stored by the command that left the window.
    ViewState.ScaleX = 40;
    DrawLog.clear();
    WID_COMMAND('!');
    EXPECT_EQ(ViewState.Layout, 1);
    EXPECT_EQ(ViewState.WindowViews[5].scaleX, 40.0f);
    // Slot 1 holds scale 1, so 40 shows that its stored view was not loaded.
    EXPECT_EQ(ViewState.ScaleX, 40.0f) << "one window goes on in the view it came from";
    EXPECT_EQ(DrawnLayouts(), std::vector<int>{1});

    // the band is left as it was; the whole drawing area is cleared
    FillSurface(0x204060);
    DrawLog.clear();
    WID_COMMAND('@');
    EXPECT_EQ(DrawnLayouts(), (std::vector<int>{2, 3}));
    EXPECT_EQ(ViewState.Layout, 2);
    // Window 3 is 240 wide, so 640 - 398 - 240 leaves a gap of two columns, and column 398 is the
    // first of them.
    EXPECT_EQ(ViewState.Viewport.width, 398);
    // Window 1 was shown with the scale carried over from window 5, and leaving it stores that
    // scale in its own slot.
    EXPECT_EQ(ViewState.WindowViews[1].scaleX, 40.0f);
    EXPECT_EQ(SurfacePixel(398, 200), 0u) << "the gap between the windows is cleared";
    // The windows are 423 rows high, rows 0 to 422, so row 423 belongs to none of them and is
    // black only if the whole area was cleared. Row 424 is the first of the band and keeps the
    // fill colour.
    EXPECT_EQ(SurfacePixel(300, 423), 0u) << "so is the last row of the drawing area";
    EXPECT_EQ(SurfacePixel(300, 424), 0x204060u);

    // four windows: standard views 1, 2, 3 with the windows' own scales, then whatever window 7 holds
    DrawLog.clear();
    WID_COMMAND('$');
    EXPECT_EQ(DrawnLayouts(), (std::vector<int>{4, 5, 6, 7}));
    ASSERT_EQ(DrawLog.size(), 4u);
    // Window q + 3 takes standard view q, both on the screen and in its slot: 4 takes 1, 5 takes 2
    // and 6 takes 3. The slots held views 6, 5 and 4 before, so each match is a real change.
    for (int q = 1; q <= 3; q++) {
        EXPECT_TRUE(SameMatrix(DrawLog[q - 1].matrix, StandardViews[q])) << q;
        EXPECT_TRUE(SameMatrix(DrawLog[q - 1].matrix, ViewState.WindowViews[q + 3].matrix)) << q;
    }
    EXPECT_EQ(DrawLog[0].scaleX, 4.0f) << "the windows keep their own scales";
    EXPECT_EQ(DrawLog[1].scaleX, 40.0f) << "window 5 as the user left it";
    EXPECT_EQ(DrawLog[2].scaleX, 6.0f);
    // Windows 6 and 7 both show standard view 3 here, for different reasons: 6 was given it by the
    // command, while 7 still has it from DistinctWindowViews, as 10 - 7 = 3.
    EXPECT_TRUE(SameMatrix(DrawLog[3].matrix, StandardViews[3])) << "window 7 as it was";
    EXPECT_EQ(ViewState.WindowViews[2].scaleX, 2.0f) << "stored as left";
    EXPECT_EQ(ViewState.Layout, 4);
    EXPECT_TRUE(SameMatrix(ViewState.ViewMatrix, StandardViews[1]));
}

TEST_F(ViewCommands, SaveViewStoresUserAndWindowSlots)
{
    struct Case {
        std::string keys;
        int user;   // the user view that takes it, 0 none
        int window; // the window view that takes it, 0 none
    };
    // A digit that is also a window number is stored twice: 3 goes to user view 3 and window view
    // 3, but 8 and 9 to user views only. The last case is an extended key, a zero byte and a scan
    // code; its length is given because the string would otherwise end at the zero.
    const Case cases[] = {
        {"8", 8, 0}, {"3", 3, 3}, {"9", 9, 0}, {"0", 0, 0}, {"a", 0, 0}, {std::string("\0H", 2), 0, 0},
    };
    for (const Case &c : cases) {
        // Each case needs fresh slots: the checks expect scale 1 in every user view that was not
        // chosen.
        WID_RESET();
        WID_LOAD_VIEW(VIEW_STANDARD, 5);
        ViewState.ScaleX = 7;
        const ViewStateRecord before = ViewState;
        // The command reads its digit from the key queue, so the keys must be waiting before it is
        // called.
        QueueKeys(c.keys);
        DrawLog.clear();
        WID_COMMAND(22);
        EXPECT_EQ(KeyQueue.count, 0) << "an extended key goes with its scan code";
        EXPECT_TRUE(DrawLog.empty()) << "nothing is redrawn";
        for (int n = 1; n <= USER_VIEWS; n++) {
            const bool stored = n == c.user;
            EXPECT_EQ(ViewState.UserViews[n].scaleX, stored ? 7.0f : 1.0f) << c.keys << " user " << n;
            // Checked in both directions: the chosen slot must hold the current matrix and all
            // others must differ from it. This relies on no user view holding standard view 5
            // after the reset.
            EXPECT_EQ(SameMatrix(ViewState.ViewMatrix, ViewState.UserViews[n].matrix), stored) << n;
        }
        for (int n = 1; n <= LAYOUTS; n++)
            EXPECT_EQ(std::memcmp(&ViewState.WindowViews[n], &before.WindowViews[n], sizeof(StoredViewRecord)) != 0,
                      n == c.window)
                << c.keys << " window " << n;
    }
}

TEST_F(ViewCommands, RecallViewLoadsAndStoresTheWindowView)
{
    struct Case {
        std::string keys;
        const Real32 (*matrix)[3]; // the view afterwards
        Real32 scaleX;
    };
    const Real32 userFive[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    // A user view brings its matrix and its scale, here 3. A 0 followed by a digit from a standard
    // view brings the matrix alone, so the scale of 2 stays. The other entries leave both as they
    // were.
    const Case cases[] = {
        {"5", userFive, 3},
        {"04", StandardViews[4], 2}, // a standard view keeps the scale
        {"0x", StandardViews[6], 2}, // no standard view chosen: the matrix stays
        {"00", StandardViews[6], 2}, {"q", StandardViews[6], 2}, {std::string("\0Q", 2), StandardViews[6], 2},
    };
    for (const Case &c : cases) {
        WID_RESET();
        ViewState.UserViews[5].scaleX = 3;
        std::memcpy(ViewState.UserViews[5].matrix, userFive, sizeof userFive);
        WID_LAYOUT(6);
        WID_LOAD_VIEW(VIEW_STANDARD, 6);
        // Differs from the 3 of user view 5 and from the 1 of a reset slot, so the scale found
        // afterwards tells where it came from.
        ViewState.ScaleX = 2;
        QueueKeys(c.keys);
        DrawLog.clear();
        WID_COMMAND('V');
        EXPECT_TRUE(SameMatrix(ViewState.ViewMatrix, c.matrix)) << c.keys;
        EXPECT_EQ(ViewState.ScaleX, c.scaleX) << c.keys;
        EXPECT_TRUE(SameMatrix(ViewState.ViewMatrix, ViewState.WindowViews[6].matrix)) << c.keys;
        EXPECT_EQ(ViewState.WindowViews[6].scaleX, c.scaleX) << c.keys;
        // One redraw is expected even when no view was chosen, and the current view is stored in
        // slot 6 then too.
        EXPECT_EQ(DrawnLayouts(), std::vector<int>{6}) << c.keys;
    }
}

TEST_F(ViewCommands, WorkPlaneFromTheView)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 5);
    // A lifted plane to begin with, so that the return to depth 0 can be seen. This stands outside
    // the loop: the first key makes the change and the other two must leave the same result.
    ViewState.PlaneDepth = 4;
    ViewState.PlaneOrigin[2] = 4;
    ViewState.LastPoint = WorldPointRecord{10, 20, 30};
    for (KeyCode key : {KeyCode{5}, KeyCode{'E'}, KeyCode{'e'}}) {
        DrawLog.clear();
        WID_COMMAND(key);
        EXPECT_EQ(std::memcmp(ViewState.PlaneMatrix, ViewState.ViewMatrix, sizeof ViewState.PlaneMatrix), 0);
        EXPECT_EQ(ViewState.PlaneDepth, 0.0f);
        EXPECT_EQ(ViewState.PlaneOrigin[2], 0.0f);
        Real32 a, b, c;
        WID_WORLD_TO_PLANE(ViewState.LastPoint.x, ViewState.LastPoint.y, ViewState.LastPoint.z, &a, &b, &c);
        EXPECT_NEAR(c, 0, 1e-5) << "the last point lies on the new plane";
        EXPECT_EQ(DrawnLayouts(), std::vector<int>{1});
    }
    // its foot along the normal: the view-plane coordinates stay
    Real32 u, v;
    // The new plane has the axes of the view, so its normal is the line of sight. Moving a point
    // along it changes the height but not u and v, apart from rounding.
    WID_VIEW_UV(ViewState.LastPoint.x, ViewState.LastPoint.y, ViewState.LastPoint.z, &u, &v);
    Real32 u0, v0;
    WID_VIEW_UV(10, 20, 30, &u0, &v0);
    EXPECT_NEAR(u, u0, 1e-4);
    EXPECT_NEAR(v, v0, 1e-4);
}

TEST_F(ViewCommands, DepthMovesThePlaneAlongItsNormal)
{
    struct Case {
        std::string keys;
        Real32 depth;
    };
    // Return and space both accept the number. Return alone confirms the present depth of 3, while
    // Escape and [ drop what was typed.
    for (const Case &c : {Case{"25\r", 25}, Case{"-7.5 ", -7.5f}, Case{"\r", 3}, Case{"12\x1b", 3}, Case{"4[", 3}}) {
        WID_LOAD_VIEW(VIEW_STANDARD, 8);
        WID_COMMAND('e');
        // Depth and origin must be set together: the origin is the depth times the normal, the
        // third row of PlaneMatrix, and the check below expects this to hold after a cancelled
        // entry too.
        ViewState.PlaneDepth = 3;
        for (int k = 0; k < 3; k++)
            ViewState.PlaneOrigin[k] = static_cast<Real32>(3 * ViewState.PlaneMatrix[2][k]);
        ViewState.LastPoint = WorldPointRecord{5, 6, 7};
        const bool moved = c.depth != 3;
        QueueKeys(c.keys);
        DrawLog.clear();
        WID_COMMAND('G');
        EXPECT_TRUE(DrawLog.empty()) << "no redraw";
        EXPECT_EQ(ViewState.PlaneDepth, c.depth) << c.keys;
        for (int k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(ViewState.PlaneOrigin[k], static_cast<Real32>(c.depth * ViewState.PlaneMatrix[2][k]));
        Real32 a, b, h;
        WID_WORLD_TO_PLANE(ViewState.LastPoint.x, ViewState.LastPoint.y, ViewState.LastPoint.z, &a, &b, &h);
        // Return alone leaves the depth at 3, so moved is false, yet it counts as accepted and
        // still puts the last point on the plane.
        if (moved || c.keys == "\r")
            EXPECT_NEAR(h, 0, 1e-5) << c.keys << ": the last point is put on the plane";
        else
            EXPECT_EQ(ViewState.LastPoint.x, 5.0f) << c.keys << ": a cancelled entry changes nothing";
    }
}

// The grid or the frame of the old depth vanishes and that of the new one appears: the window ends
// as a fresh redraw at the new depth draws it, in either colour scheme. (The grid is erased by
// painting its dots black, which takes any line under a dot with it: so one aid at a time, and the
// window's own frame left out of the comparison.)
TEST_F(ViewCommands, DepthRedrawsTheAidsAtTheNewPlane)
{
    struct Case {
        int16_t gridOn, frameOn, text;
    };
    for (const Case &c : {Case{1, 0, 15}, Case{0, 1, 15}, Case{1, 0, 0}, Case{0, 1, 0}}) {
        ColourScheme.text = c.text;
        ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 0.5f;
        // The plane is taken from view 4 and then looked at from view 5. Seen straight along its
        // normal, a change of depth would shift nothing on the screen and the test could not tell
        // the old aids from the new.
        WID_LOAD_VIEW(VIEW_STANDARD, 4);
        WID_COMMAND('e');
        WID_LOAD_VIEW(VIEW_STANDARD, 5);
        ViewState.AxesOn = 0;
        ViewState.GridOn = c.gridOn;
        ViewState.PlaneFrameOn = c.frameOn;
        WID_REDRAW();
        // The picture at depth 0, where the e command has put the plane; it serves only to show
        // that the new depth looks different.
        const std::vector<uint32_t> atZero = Snapshot();
        QueueKeys("40\r");
        WID_COMMAND('g');
        const std::vector<uint32_t> afterDepth = Snapshot();
        // Nothing but the way of drawing changes between the two later snapshots: the first is
        // what the depth command left, the second a full redraw at the same depth.
        WID_REDRAW();
        const std::vector<uint32_t> fresh = Snapshot();
        size_t differ = 0, moved = 0;
        // inside the window's frame, on which the grid's erasing in black leaves holes
        for (size_t y = 2; y < 421; y++)
            for (size_t i = y * 640 + 2; i < y * 640 + 639; i++) {
                // The first count must be 0. The second guards the first: were the aid missing or
                // unmoved, the pictures would agree without proving anything.
                differ += afterDepth[i] != fresh[i];
                moved += atZero[i] != fresh[i];
            }
        EXPECT_EQ(differ, 0u) << "grid " << c.gridOn << ", frame " << c.frameOn << ", text " << c.text;
        EXPECT_GT(moved, 20u) << "the aid stands elsewhere at the new depth";
    }
}

TEST_F(ViewCommands, WindowZoomFitsTheRectangleOfTwoCorners)
{
    // Extended keys again, two bytes each, with the length given so that the leading zero is kept.
    const std::string right("\0M", 2), up("\0H", 2);
    struct Case {
        std::string keys;
        bool zoomed;
    };
    // the first corner two steps right and one up of the origin, the second five right and three up
    // of it: the rectangle (20, 10)-(70, 40)
    const std::string first = right + right + up, second = right + right + right + right + right + up + up + up;
    // The two corners take different keys: the first needs a space, and the letter a there ends in
    // no zoom, while for the second the letter does as well as a space. Escape and ] cancel at
    // either corner, [ is tried at the second.
    const Case cases[] = {
        {first + " " + second + " ", true}, {first + " " + second + "a", true},
        {first + "a" + second + "\r", false}, {first + " " + second + "\x1b", false},
        {first + " " + second + "[", false},  {first + " " + second + "]", false},
        {first + "\x1b", false},              {first + "]", false},
    };
    for (const Case &c : cases) {
        ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1;
        ViewState.ShiftX = ViewState.ShiftY = 0;
        ViewState.Aspect = 1;
        ViewState.LastPoint = WorldPointRecord{0, 0, 0};
        WID_LAYOUT(1);
        // Makes slot 1 equal to the current view, so that the comparison with the slot below also
        // holds for the cancelled cases.
        WID_STORE_VIEW(VIEW_WINDOW, 1);
        QueueKeys(c.keys);
        DrawLog.clear();
        WID_COMMAND('z');
        // The middle of the rectangle, (20 + 70) / 2 = 45 and (10 + 40) / 2 = 25. Its width needs
        // 50 / 633, about 0.079 units per pixel, and its height only about 30 / 423 = 0.071, so
        // the width sets the scale.
        EXPECT_EQ(ViewState.ShiftX, c.zoomed ? 45.0f : 0.0f) << c.zoomed << c.keys.back();
        EXPECT_EQ(ViewState.ShiftY, c.zoomed ? 25.0f : 0.0f);
        EXPECT_FLOAT_EQ(ViewState.ScaleX, c.zoomed ? 50.0f / (640 - 7) : 1.0f) << "the width decides";
        EXPECT_EQ(ViewState.WindowViews[1].shiftX, ViewState.ShiftX) << "stored when zoomed";
        EXPECT_EQ(DrawnLayouts().size(), c.zoomed ? 1u : 0u);
    }
}

TEST_F(ViewCommands, SemicolonTogglesTheColourScheme)
{
    // Taken from the scheme in force rather than assumed; the second press must bring back exactly
    // this value.
    const int16_t dark = ColourScheme.text;
    WID_COMMAND(';');
    EXPECT_NE(ColourScheme.text, dark);
    WID_COMMAND(';');
    EXPECT_EQ(ColourScheme.text, dark);
}
