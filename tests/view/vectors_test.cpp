// Plane and vector routines: pixel conversions, direction angles, 3-D products, lines.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/view/view_fixture.h"
#include "toolkit/vectors.h"

namespace {

// VectorAngle takes dy before dx and gives a result from 0 up to below a full turn, so (-1, 0)
// yields 3·pi/2 rather than -pi/2. The zero vector has no direction and is pinned to 3·pi/2 as
// well. The -1 put into the result beforehand is no expected angle, so an unwritten output fails.
TEST(VectorAngle, QuadrantsAndAxes)
{
    const double pi = M_PI;
    struct Case {
        Real32 dy, dx;
        double angle;
    } cases[] = {
        {0, 1, 0},          {1, 0, pi / 2},       {0, -1, pi},         {-1, 0, 3 * pi / 2},
        {-1, 1, 7 * pi / 4}, {0, 0, 3 * pi / 2},   {1, 1, pi / 4},      {1, -1, 3 * pi / 4},
        {-1, -1, 5 * pi / 4},
    };
    for (const Case &c : cases) {
        Real32 a = -1;
        VectorAngle(c.dy, c.dx, &a);
        EXPECT_FLOAT_EQ(a, static_cast<Real32>(c.angle)) << c.dy << "," << c.dx;
    }
}

TEST(ViewPlaneToScreen, HalvesGoAwayFromZeroAndRoundTrip)
{
    // The offset from the centre is rounded before the centre is added: u = -0.5 becomes -1 and
    // lands on 319 - 1 = 318, whereas rounding the sum 318.5 away from zero would give 319. Screen
    // y runs downwards, so v = 0.5 gives 211 - 1 = 210. NaN converts to 32767, hence 211 - 32767.
    ResetTestView();
    struct Case {
        Real32 u, v;
        int16_t sx, sy;
    } cases[] = {
        {0.5f, 0.5f, 320, 210}, {-0.5f, -0.5f, 318, 212}, {10, 5, 329, 206},
        {1e30f, kNaN, 32767, 211 - 32767}, {-1e30f, 1e30f, 319 - 32767, 211 - 32767},
    };
    for (const Case &c : cases) {
        int16_t sx = 0, sy = 0;
        ViewPlaneToScreen(c.u, c.v, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.u;
        EXPECT_EQ(sy, c.sy) << c.v;
    }

    ViewState.ScaleX = 0.37f;
    ViewState.ScaleY = 0.41f;
    ViewState.ShiftX = -12.5f;
    ViewState.ShiftY = 40;
    const Real32 points[][2] = {{0, 0}, {3.3f, -7.9f}, {-60, 100}};
    for (const auto &p : points) {
        int16_t sx, sy;
        Real32 u, v;
        ViewPlaneToScreen(p[0], p[1], &sx, &sy);
        ScreenToViewPlane(sx, sy, &u, &v);
        // Rounding to a pixel loses at most half a pixel, which is half the scale in world units.
        // The 1e-5 allows for single-precision error.
        EXPECT_LE(std::fabs(u - p[0]), 0.37f / 2 + 1e-5f);
        EXPECT_LE(std::fabs(v - p[1]), 0.41f / 2 + 1e-5f);
    }
}

TEST(Vectors3, NormaliseCrossAndDot)
{
    Real32 x = 0, y = 0, z = 0, len = -1;
    Normalize3(&x, &y, &z, &len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);

    Real32 ux, uy, uz;
    UnitVector3(2, -3, 6, &ux, &uy, &uz, &len);
    EXPECT_FLOAT_EQ(len, 7);
    EXPECT_FLOAT_EQ(ux, 2.0f / 7);
    EXPECT_FLOAT_EQ(uy, -3.0f / 7);
    EXPECT_FLOAT_EQ(uz, 6.0f / 7);

    Real32 c1, c2, c3;
    Cross3(1, 0, 0, 0, 1, 0, &c1, &c2, &c3);
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(c2, 0);
    EXPECT_EQ(c3, 1);
    Cross3(1, 2, 3, 4, 5, 6, &c1, &c2, &c3);
    EXPECT_EQ(c1, -3);
    EXPECT_EQ(c2, 6);
    EXPECT_EQ(c3, -3);
    // (0, 0, 2) x (3, 0, 0) is (0, 6, 0), so the length returned is that of the product before it
    // is scaled to 1.
    UnitNormal3(0, 0, 2, 3, 0, 0, &c1, &c2, &c3, &len);
    EXPECT_EQ(len, 6);
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(c2, 1);
    EXPECT_EQ(c3, 0);

    Real32 d;
    Dot3(1, 2, 3, 4, -5, 6, &d);
    EXPECT_EQ(d, 12);
}

TEST(LineThroughPoints, NormalForm)
{
    Real64 nx, ny, c, len;
    LineThroughPoints(0, 0, 3, 4, &nx, &ny, &c, &len);
    EXPECT_DOUBLE_EQ(len, 5);
    EXPECT_DOUBLE_EQ(nx, 0.8);
    EXPECT_DOUBLE_EQ(ny, 0.6);
    EXPECT_DOUBLE_EQ(c, 0);
    // The signed distance is nx·x - ny·y + c with nx = dy/len and ny = dx/len. For (4, 3) that is
    // 3.2 - 1.8 = 1.4, positive to the right of the direction of travel.
    EXPECT_NEAR(nx * 4 - ny * 3 + c, 1.4, 1e-15);

    // Through (1, 2) and (4, -2): both points at distance 0, a third at its signed distance.
    LineThroughPoints(1, 2, 4, -2, &nx, &ny, &c, &len);
    EXPECT_DOUBLE_EQ(len, 5);
    EXPECT_NEAR(nx * 1 - ny * 2 + c, 0, 1e-15);
    EXPECT_NEAR(nx * 4 - ny * -2 + c, 0, 1e-15);
    EXPECT_NEAR(nx * 5 - ny * 1 + c, -2.6, 1e-15);

    // Coinciding points define no line: the results are all zero instead of a division by the zero
    // length.
    LineThroughPoints(2, 2, 2, 2, &nx, &ny, &c, &len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(nx, 0);
    EXPECT_EQ(ny, 0);
    EXPECT_EQ(c, 0);

    Real32 fx, fy, fc, flen;
    LineThroughPointsSingle(0, 0, 3, 4, &fx, &fy, &fc, &flen);
    EXPECT_EQ(flen, 5);
    EXPECT_EQ(fx, 0.8f);
    EXPECT_EQ(fy, 0.6f);
    EXPECT_EQ(fc, 0);
}

} // namespace
