// The zoom and shift rules and the rotations about the screen axes.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/viewcmd/viewcmd_fixture.h"
#include "view/commands.h"
#include "view/projection.h"

namespace {

void SetScales(Real32 x, Real32 y, Real32 z)
{
    ViewState.ScaleX = x;
    ViewState.ScaleY = y;
    ViewState.ScaleZ = z;
}

} // namespace

TEST_F(ViewCommands, ZoomStepsAndTheirLimits)
{
    struct Case {
        Real32 scale;
        void (*zoom)(void);
        Real32 after;
    };
    const Case cases[] = {
        {0.00001f, WID_ZOOM_IN, 0.00001f},  // at the lower limit zoom in does nothing
        {0.00001f, WID_ZOOM_OUT, 0.000015f},
        {0.000015f, WID_ZOOM_IN, 0.00001f},
        {1e30f, WID_ZOOM_OUT, 1e30f},       // at the upper limit zoom out does nothing
        {1.5e30f, WID_ZOOM_IN, 1e30f},
        {3, WID_ZOOM_OUT, 4.5f},
        {3, WID_ZOOM_IN, 2},
    };
    for (const Case &c : cases) {
        SetScales(c.scale, 2 * c.scale, 3 * c.scale);
        c.zoom();
        EXPECT_FLOAT_EQ(ViewState.ScaleX, c.after) << c.scale;
        EXPECT_FLOAT_EQ(ViewState.ScaleY, 2 * c.after) << c.scale << ": all three scales go together";
        EXPECT_FLOAT_EQ(ViewState.ScaleZ, 3 * c.after) << c.scale;
    }
}

TEST_F(ViewCommands, HeldZoomKeysStopShortOfZeroAndInfinity)
{
    SetScales(1, 1, 1);
    for (int i = 0; i < 400; i++)
        WID_ZOOM_OUT();
    EXPECT_GE(ViewState.ScaleX, 1e30f);
    EXPECT_LT(ViewState.ScaleX, 1.5e30f);
    EXPECT_TRUE(std::isfinite(ViewState.ScaleY) && std::isfinite(ViewState.ScaleZ));
    int16_t sx = 0, sy = 0;
    WID_PROJECT(1e6f, -1e6f, 0, &sx, &sy);
    EXPECT_EQ(sx, ViewState.CentreX) << "the projection stays defined";
    EXPECT_EQ(sy, ViewState.CentreY);

    SetScales(1, 1, 1);
    for (int i = 0; i < 400; i++)
        WID_ZOOM_IN();
    EXPECT_LE(ViewState.ScaleX, 0.00001f);
    EXPECT_GT(ViewState.ScaleX * 1.5, 0.00001) << "the last step crossed the limit";
}

// A shift moves the picture in the direction of its key by the pan step in pixels, whatever the
// scales.
TEST_F(ViewCommands, ShiftsMoveThePictureTheWayOfTheKey)
{
    struct Case {
        void (*shift)(void);
        int dx, dy;
    };
    const Case cases[] = {
        {WID_SHIFT_LEFT, -1, 0}, {WID_SHIFT_RIGHT, 1, 0}, {WID_SHIFT_UP, 0, -1}, {WID_SHIFT_DOWN, 0, 1}};
    for (const Case &c : cases) {
        SetScales(2, 3, 2);
        ViewState.ShiftX = 50;
        ViewState.ShiftY = -20;
        ViewState.PanStepX = 160;
        ViewState.PanStepY = 105;
        int16_t x0, y0, x1, y1;
        WID_PROJECT(30, 40, 0, &x0, &y0);
        c.shift();
        WID_PROJECT(30, 40, 0, &x1, &y1);
        EXPECT_EQ(x1 - x0, c.dx * 160) << c.dx << ", " << c.dy;
        EXPECT_EQ(y1 - y0, c.dy * 105) << c.dx << ", " << c.dy;

        // at the widest zoom, a shift that would run out of the 32-bit range is refused
        const Real32 edge = std::numeric_limits<Real32>::max();
        SetScales(1.4e30f, 1.4e30f, 1.4e30f);
        ViewState.ShiftX = static_cast<Real32>(-c.dx) * edge; // the picture moves against the shift
        ViewState.ShiftY = static_cast<Real32>(c.dy) * edge;
        c.shift();
        EXPECT_EQ(ViewState.ShiftX, static_cast<Real32>(-c.dx) * edge) << c.dx << ", " << c.dy;
        EXPECT_EQ(ViewState.ShiftY, static_cast<Real32>(c.dy) * edge) << c.dx << ", " << c.dy;
    }
}

TEST_F(ViewCommands, NamedRotationsTurnAboutTheScreenAxes)
{
    struct Case {
        const char *name;
        void (*turn)(void);
        void (*back)(void);
        int axis;            // the screen axis turned about, 0-based row of the matrix
        int plusRow, plusCol; // from the identity, the entry that becomes +sin
    };
    const Case cases[] = {
        {"tilt up", WID_TILT_UP, WID_TILT_DOWN, 0, 1, 2},     {"tilt down", WID_TILT_DOWN, WID_TILT_UP, 0, 2, 1},
        {"turn left", WID_TURN_LEFT, WID_TURN_RIGHT, 1, 2, 0}, {"turn right", WID_TURN_RIGHT, WID_TURN_LEFT, 1, 0, 2},
        {"spin plus", WID_SPIN_PLUS, WID_SPIN_MINUS, 2, 1, 0}, {"spin minus", WID_SPIN_MINUS, WID_SPIN_PLUS, 2, 0, 1},
    };
    const Real64 s = ViewState.RotSin, c15 = ViewState.RotCos;
    ASSERT_EQ(s, std::sin(0.2617993901)) << "15 degrees";
    for (const Case &c : cases) {
        WID_LOAD_VIEW(VIEW_STANDARD, 1);
        c.turn();
        const Real64(&m)[3][3] = ViewState.ViewMatrix;
        EXPECT_EQ(m[c.axis][c.axis], 1.0) << c.name;
        EXPECT_EQ(m[c.plusRow][c.plusCol], s) << c.name;
        EXPECT_EQ(m[c.plusCol][c.plusRow], -s) << c.name;
        EXPECT_EQ(m[c.plusRow][c.plusRow], c15) << c.name;

        // from a slanted view the row of the screen axis turned about stays exactly as it was, and
        // the way back restores the matrix within 64-bit precision
        WID_LOAD_VIEW(VIEW_STANDARD, 5);
        Real64 before[3][3];
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++)
                before[r][k] = m[r][k];
        c.turn();
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(m[c.axis][k], before[c.axis][k]) << c.name;
        EXPECT_GT(std::fabs(m[(c.axis + 1) % 3][0] - before[(c.axis + 1) % 3][0]) +
                      std::fabs(m[(c.axis + 1) % 3][1] - before[(c.axis + 1) % 3][1]) +
                      std::fabs(m[(c.axis + 1) % 3][2] - before[(c.axis + 1) % 3][2]),
                  0.1)
            << c.name;
        c.back();
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(m[r][k], before[r][k], 4e-16) << c.name << " " << r << k;
    }
}

TEST_F(ViewCommands, RotationAboutNoScreenAxisLeavesTheView)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 6);
    for (int16_t axis : {0, 4, -1}) {
        WID_ROTATE(axis, 0.5, 0.8660254037844386);
        EXPECT_TRUE(SameMatrix(ViewState.ViewMatrix, StandardViews[6])) << axis;
    }
}
