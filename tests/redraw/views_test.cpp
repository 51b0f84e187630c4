// The built-in and stored views, the steps, the window layouts and the screen reset.
#include <cmath>
#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "tests/redraw/redraw_fixture.h"
#include "view/views.h"

// These tests drive the view routines through the shared ViewState record: they write its fields,
// call a WID_ routine and read the fields back. Built-in views are checked as plain matrices, and
// LayoutWindow as a function that fills a caller's record. The DesignerScreen cases need the
// fixture's screen, because WID_LAYOUT picks the window that WID_SCREEN_RESET then paints. Within
// a test the order of calls matters, since each step starts from the state the one before left.
TEST(StandardViews, AreRotationsWithTheirOwnSingleValues)
{
    for (int n = 1; n <= STANDARD_VIEWS; n++)
        for (int r = 0; r < 3; r++)
            for (int s = 0; s < 3; s++) {
                // Rows must be orthonormal. The sum is taken in double, and the tolerance leaves
                // room for six-digit table values: 0.707107 squared and doubled is about
                // 1.0000006.
                double dot = 0;
                for (int k = 0; k < 3; k++)
                    dot += static_cast<double>(StandardViews[n][r][k]) * StandardViews[n][s][k];
                EXPECT_NEAR(dot, r == s ? 1.0 : 0.0, 2e-6) << "view " << n << " rows " << r << ", " << s;
            }
    // r3 = r1 x r2 in every view: the screen's right, up and the viewer form a right-handed set
    for (int n = 1; n <= STANDARD_VIEWS; n++) {
        const Real32(*m)[3] = StandardViews[n];
        EXPECT_NEAR(m[0][1] * m[1][2] - m[0][2] * m[1][1], m[2][0], 2e-6) << n;
        EXPECT_NEAR(m[0][2] * m[1][0] - m[0][0] * m[1][2], m[2][1], 2e-6) << n;
    }
    // Exact comparison on purpose: views 4 and 7 hold the same cosine to different precision, so
    // replacing both with one shared constant would fail here.
    EXPECT_EQ(StandardViews[4][0][0], 0.707107f);
    EXPECT_EQ(StandardViews[7][0][0], 0.7071067f);
    EXPECT_NE(StandardViews[4][0][0], StandardViews[7][0][0]);
}

TEST(StoredViews, StoreAndLoadByKindAndNumber)
{
    ViewState = ViewStateRecord{};
    ViewState.ScaleX = 2;
    ViewState.ScaleY = 3;
    ViewState.ShiftX = 4;
    ViewState.ShiftY = 5;
    ViewState.ViewMatrix[0][0] = 0.1; // not a 32-bit value: a stored view narrows it
    WID_STORE_VIEW(VIEW_USER, 9);
    WID_STORE_VIEW(VIEW_WINDOW, 7);
    StoredViewRecord user[10], window[8];
    std::memcpy(user, ViewState.UserViews, sizeof user);
    std::memcpy(window, ViewState.WindowViews, sizeof window);
    // A changed scale makes a wrongly accepted store visible even if it lands in slot 9 or 7,
    // which otherwise would receive the same bytes again.
    ViewState.ScaleX = 6;
    // Numbers 0 and 10 for kind 1, and 0 and 8 for kind 2, lie just outside the accepted ranges;
    // kinds 0, 3 and -1 cannot be stored to at all.
    for (auto [kind, n] : {std::pair{0, 1}, {1, 0}, {1, 10}, {2, 0}, {2, 8}, {3, 1}, {-1, 1}})
        WID_STORE_VIEW(static_cast<int16_t>(kind), static_cast<int16_t>(n));
    EXPECT_EQ(0, std::memcmp(user, ViewState.UserViews, sizeof user)) << "other kinds and numbers store nothing";
    EXPECT_EQ(0, std::memcmp(window, ViewState.WindowViews, sizeof window));

    ViewState.ScaleX = ViewState.ScaleY = ViewState.ShiftX = ViewState.ShiftY = 0;
    for (auto [kind, n] : {std::pair{0, 0}, {0, 10}, {1, 0}, {1, 10}, {2, 8}, {3, 1}})
        WID_LOAD_VIEW(static_cast<int16_t>(kind), static_cast<int16_t>(n));
    EXPECT_EQ(ViewState.ScaleX, 0.0f) << "other kinds and numbers load nothing";
    // The matrix still holds the double 0.1. Even a reload of the view saved above would show, as
    // it would bring back 0.1f, about 0.1000000015.
    EXPECT_EQ(ViewState.ViewMatrix[0][0], 0.1);

    WID_LOAD_VIEW(VIEW_USER, 9);
    EXPECT_EQ(ViewState.ScaleX, 2.0f);
    EXPECT_EQ(ViewState.ShiftY, 5.0f);
    EXPECT_EQ(ViewState.ViewMatrix[0][0], static_cast<Real64>(0.1f));

    WID_LOAD_VIEW(VIEW_STANDARD, 3);
    EXPECT_EQ(ViewState.ViewMatrix[1][2], 1.0);
    EXPECT_EQ(ViewState.ScaleX, 2.0f) << "a standard view keeps the scale and shift";
    WID_LOAD_VIEW(VIEW_WINDOW, 7);
    // Window view 7 was saved before the standard view was loaded, so its 0 must replace the 1 in
    // this element.
    EXPECT_EQ(ViewState.ViewMatrix[1][2], 0.0);
}

TEST(Steps, GridStepSetsPositiveCursorSteps)
{
    struct Case {
        Real32 step, cursorAfter;
    };
    for (const Case &c : {Case{7, 7}, Case{0, 10}, Case{-5, 10}}) {
        ViewState = ViewStateRecord{};
        // Starting from 10 separates the two outcomes: a positive step overwrites the cursor
        // steps, while 0 or -5 changes the grid steps alone.
        WID_SET_GRID_STEP(10);
        WID_SET_GRID_STEP(c.step);
        EXPECT_EQ(ViewState.GridStep, c.step);
        EXPECT_EQ(ViewState.GridStepX, c.step);
        EXPECT_EQ(ViewState.GridStepY, c.step);
        EXPECT_EQ(ViewState.CursorStep, c.cursorAfter) << c.step;
        EXPECT_EQ(ViewState.CursorStepX, c.cursorAfter);
        EXPECT_EQ(ViewState.CursorStepY, c.cursorAfter);
        EXPECT_EQ(ViewState.CursorStepZ, c.cursorAfter);
    }
}

TEST(Layouts, WindowsOfA640By424Area)
{
    struct Case {
        int16_t n;
        ViewportRecord window;
    };
    // Neighbouring windows are two pixels apart: window 2 covers columns 0 to 397 and window 3
    // starts at 400, ending at 640. Windows 6 and 7 reach the bottom, 212 + 212 = 424, but 1 to 3
    // stop one row short.
    const Case cases[] = {
        {1, {0, 0, 640, 423}},   {2, {0, 0, 398, 423}},   {3, {400, 0, 240, 423}}, {4, {0, 0, 318, 210}},
        {5, {320, 0, 320, 210}}, {6, {0, 212, 318, 212}}, {7, {320, 212, 320, 212}},
    };
    for (const Case &c : cases) {
        ViewportRecord w{};
        ASSERT_TRUE(LayoutWindow(c.n, 640, 424, &w));
        EXPECT_EQ(w.left, c.window.left) << c.n;
        EXPECT_EQ(w.top, c.window.top) << c.n;
        EXPECT_EQ(w.width, c.window.width) << c.n;
        EXPECT_EQ(w.height, c.window.height) << c.n;
    }
    // Recognisable values show that a refused number leaves the caller's record alone.
    ViewportRecord w{1, 2, 3, 4};
    EXPECT_FALSE(LayoutWindow(0, 640, 424, &w));
    EXPECT_FALSE(LayoutWindow(8, 640, 424, &w));
    EXPECT_EQ(w.left, 1);
}

TEST_F(DesignerScreen, LayoutSetsTheWindowAndLoadsItsView)
{
    // Written straight into the slot, so 2.5 can reach ScaleX only if the layout loads the window
    // view of its own number.
    ViewState.WindowViews[3].scaleX = 2.5f;
    WID_LAYOUT(3);
    EXPECT_EQ(ViewState.Layout, 3);
    EXPECT_EQ(ViewState.Viewport.left, 400);
    EXPECT_EQ(ViewState.Viewport.width, 240);
    // The centre is relative to the window, not the screen: 240 / 2 - 1 = 119 and, rounding down,
    // 423 / 2 - 1 = 210. The pan steps are a quarter of the size, 60 and 105.
    EXPECT_EQ(ViewState.CentreX, 119);
    EXPECT_EQ(ViewState.CentreY, 210);
    EXPECT_EQ(ViewState.PanStepX, 60);
    EXPECT_EQ(ViewState.PanStepY, 105);
    EXPECT_EQ(ViewState.ScaleX, 2.5f);

    ViewState.ScaleX = 4;
    WID_LAYOUT(1);
    EXPECT_EQ(ViewState.ScaleX, 4.0f) << "layout 1 keeps the current view";
    EXPECT_EQ(ViewState.Viewport.height, 423);

    const ViewportRecord before = ViewState.Viewport;
    WID_LAYOUT(8);
    EXPECT_EQ(ViewState.Layout, 1);
    EXPECT_EQ(ViewState.Viewport.width, before.width);
}

TEST_F(DesignerScreen, ScreenResetClearsAndFramesTheCurrentWindow)
{
    WID_LAYOUT(7);
    // Painted after the layout is chosen and before the reset, so any pixel still in this colour
    // was not touched by the reset.
    FillSurface(0x123456);
    WID_SCREEN_RESET();
    const uint32_t frame = Palette[ColourScheme.frame];
    // layout 7 is (320, 212, 320, 212): the frame runs from (1, 1) to (width - 1, height - 2) inside
    // it; the rest of the window is cleared, the other windows and the band are not touched
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    // Frame corners are window origin plus offset: 320 + 319 = 639 and 212 + 210 = 422. Pixel
    // (320, 212) lies outside the frame but inside the window, so it is cleared; the last three
    // probes lie just left of, just above and below the window.
    const Probe probes[] = {
        {321, 213, frame},    {639, 213, frame},    {639, 422, frame},    {321, 422, frame},
        {480, 213, frame},    {321, 300, frame},    {320, 212, 0x000000}, {500, 300, 0x000000},
        {319, 300, 0x123456}, {500, 211, 0x123456}, {500, 430, 0x123456},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(SurfacePixel(p.x, p.y), p.rgb) << p.x << ", " << p.y;
    EXPECT_EQ(ViewState.Layout, 7);
    EXPECT_EQ(ViewState.Viewport.left, 320);
}
