// The projection to pixels, its conversion at the 16-bit range, the work plane and the shared
// geometric routines.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/view/view_fixture.h"
#include "view/projection.h"

namespace {

class Projection : public ::testing::Test {
protected:
    void SetUp() override { ResetTestView(); }
};

TEST(PixelFromWide, RoundsTiesToEvenAndHoldsTheRange)
{
    struct Case {
        RealX in;
        int16_t out;
    } cases[] = {
        {0.5L, 0},        {1.5L, 2},         {2.5L, 2},       {-0.5L, 0},      {-1.5L, -2},
        {0.49L, 0},       {-2.51L, -3},      {32766.5L, 32766}, {32767.4L, 32767}, {-32767.9L, -32767},
        {1e30L, 32767},   {-1e30L, -32767},  {kInf, 32767},   {-kInf, -32767}, {kNaN, 32767},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PixelFromWide(c.in), c.out) << static_cast<double>(c.in);
    // every half and quarter of the range, and the values a hair either side of each half, as the
    // maths library rounds them
    for (int32_t k = -65532; k <= 65532; k++) {
        const RealX half = static_cast<RealX>(k) / 2, quarter = static_cast<RealX>(k) / 4;
        for (RealX v : {half, std::nextafter(half, 1e9L), std::nextafter(half, -1e9L), quarter})
            ASSERT_EQ(PixelFromWide(v), static_cast<int16_t>(RoundTiesEven(v))) << static_cast<double>(v);
    }
}

TEST_F(Projection, WorldPointsToPixels)
{
    struct Case {
        Real32 x, y, z;
        int16_t sx, sy, sz;
    } cases[] = {
        {10, 5, 0, 329, 206, 0},
        {-0.5f, 0.5f, 0, 319, 211, 0}, // both halves go to the even neighbour 0
        {1.5f, -2.5f, 7, 321, 213, 7},
        {2.5f, 3.5f, -2.5f, 321, 207, -2},
    };
    for (const Case &c : cases) {
        int16_t sx = 0, sy = 0, sz = 0;
        WID_PROJECT(c.x, c.y, c.z, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x;
        EXPECT_EQ(sy, c.sy) << c.y;
        WID_PROJECT3(c.x, c.y, c.z, &sx, &sy, &sz);
        EXPECT_EQ(sx, c.sx);
        EXPECT_EQ(sy, c.sy);
        EXPECT_EQ(sz, c.sz) << c.z;
    }
}

TEST_F(Projection, ScalesShiftsAndRotationApply)
{
    // Two world units per pixel, (4, 6) at the centre, the view turned a quarter about z: world +y
    // points right on the screen and world -x up.
    ViewState.ScaleX = ViewState.ScaleY = 2;
    ViewState.ShiftX = 4;
    ViewState.ShiftY = 6;
    Real64 m[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++)
            ViewState.ViewMatrix[r][k] = m[r][k];
    int16_t sx, sy;
    WID_PROJECT(-26, 24, 0, &sx, &sy); // u = 24, v = 26
    EXPECT_EQ(sx, 319 + 10);
    EXPECT_EQ(sy, 211 - 10);
    RealX px, py;
    WID_PROJECT_WIDE(-26, 25, 0, &px, &py);
    EXPECT_EQ(px, 319 + 10.5L);
    EXPECT_EQ(py, 211 - 10.0L);
    Real32 x, y, z, u, v, w;
    WID_VIEW_UVW(3, -7, 2, &u, &v, &w);
    WID_FROM_VIEW(u, v, w, &x, &y, &z);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -7);
    EXPECT_EQ(z, 2);
}

TEST_F(Projection, FarAndUndefinedPointsStayInTheSixteenBitRange)
{
    struct Case {
        Real32 x, y;
        int16_t sx, sy;
    } cases[] = {
        {1e30f, -1e30f, 32767, 32767},
        {-1e30f, 1e30f, 319 - 32767, 211 - 32767},
        {40000, 0, 32767, 211},      // the sum with the centre is held, not wrapped
        {kNaN, kNaN, 32767, 211 - 32767},
        {kInf, -kInf, 32767, 211 - 32767}, // 0·inf in the other row's product is NaN
    };
    for (const Case &c : cases) {
        int16_t sx = 0, sy = 0, sz = 0;
        WID_PROJECT(c.x, c.y, 0, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.x;
        EXPECT_EQ(sy, c.sy) << c.y;
        WID_PROJECT3(c.x, c.y, c.x, &sx, &sy, &sz);
        EXPECT_EQ(sx, c.sx);
    }
    ViewState.ScaleX = 0; // never in operation, but it must not reach an undefined conversion
    int16_t sx, sy;
    WID_PROJECT(0, 0, 0, &sx, &sy);
    EXPECT_EQ(sx, 32767);
}

TEST_F(Projection, WorkPlaneRoundTrip)
{
    // A plane turned about x by 40 degrees and lifted 2.5 along its normal.
    SetTiltAboutX(ViewState.PlaneMatrix, 40 * M_PI / 180);
    ViewState.PlaneDepth = 2.5f;
    for (int k = 0; k < 3; k++)
        ViewState.PlaneOrigin[k] = static_cast<Real32>(2.5 * ViewState.PlaneMatrix[2][k]);
    const Real32 in[][3] = {{0, 0, 0}, {3, -4, 1.5f}, {-120.25f, 77, -3}};
    for (const auto &p : in) {
        Real32 x, y, z, a, b, c;
        WID_PLANE_TO_WORLD(p[0], p[1], p[2], &x, &y, &z);
        WID_WORLD_TO_PLANE(x, y, z, &a, &b, &c);
        EXPECT_NEAR(a, p[0], 1e-4);
        EXPECT_NEAR(b, p[1], 1e-4);
        EXPECT_NEAR(c, p[2], 1e-4);
        // The foot on the plane keeps a and b and has height 0.
        Real32 fx, fy, fz;
        WID_ONTO_PLANE(x, y, z, &fx, &fy, &fz);
        WID_WORLD_TO_PLANE(fx, fy, fz, &a, &b, &c);
        EXPECT_NEAR(a, p[0], 1e-4);
        EXPECT_NEAR(b, p[1], 1e-4);
        EXPECT_NEAR(c, 0, 1e-4);
    }
}

TEST_F(Projection, ScreenToPlaneThroughTheLineOfSight)
{
    // Identity view and plane: the view-plane point of the pixel, at the height asked for.
    Real32 a, b, c = 0;
    WID_SCREEN_TO_PLANE(329, 206, &a, &b, &c);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 0);
    c = 2;
    WID_SCREEN_TO_PLANE(329, 206, &a, &b, &c);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 2);

    // A tilted view and a lifted plane: the point found lies under the pixel at the height asked for.
    SetTiltAboutX(ViewState.ViewMatrix, 60 * M_PI / 180);
    ViewState.ScaleX = ViewState.ScaleY = 0.25f;
    ViewState.PlaneDepth = -1.5f;
    ViewState.PlaneOrigin[2] = -1.5f;
    const int16_t pixels[][2] = {{319, 211}, {400, 100}, {12, 420}};
    for (const auto &px : pixels) {
        c = 0.75f;
        WID_SCREEN_TO_PLANE(px[0], px[1], &a, &b, &c);
        EXPECT_NEAR(c, 0.75f, 1e-4);
        int16_t sx, sy;
        WID_PLANE_TO_SCREEN(a, b, c, &sx, &sy);
        EXPECT_EQ(sx, px[0]);
        EXPECT_EQ(sy, px[1]);
    }
}

TEST_F(Projection, ScreenToPlaneSeenEdgeOn)
{
    // The plane's normal lies in the screen: no intersection; the pixel's view-plane point is kept
    // at the depth of the plane origin.
    Real64 q[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++)
            ViewState.PlaneMatrix[r][k] = q[r][k];
    ViewState.PlaneDepth = 3;
    ViewState.PlaneOrigin[1] = 3;
    Real32 a, b, c = 0;
    WID_SCREEN_TO_PLANE(329, 206, &a, &b, &c);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2); // v = 5, three of it below the origin
}

TEST(SegDist2, DistanceFromSegment)
{
    struct Case {
        Real32 px, py, ax, ay, bx, by, d2;
    } cases[] = {
        {0, 1, -1, 0, 1, 0, 1},     // above the middle: distance from the line
        {3, 0, -1, 0, 1, 0, 4},     // beyond B
        {-4, 2, -1, 0, 1, 0, 13},   // before A
        {1, 0, -1, 0, 1, 0, 0},     // on B
        {4, 5, 1, 1, 1, 1, 25},     // A = B
        {2, 2, 0, 0, 4, 4, 0},      // on a slanted segment
        {0, 4, 0, 0, 4, 4, 8},
    };
    for (const Case &c : cases) {
        Real32 d2 = -1;
        WID_SEG_DIST2(c.px, c.py, c.ax, c.ay, c.bx, c.by, &d2);
        EXPECT_FLOAT_EQ(d2, c.d2) << c.px << "," << c.py;
    }
}

TEST(RotateAboutAxis, TurnsAboutTheAxisThroughAAndD)
{
    const Real32 half = static_cast<Real32>(M_PI / 2);
    struct Case {
        Real32 a[3], d[3], angle, p[3], out[3];
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, half, {1, 0, 0}, {0, -1, 0}},  // clockwise seen from D
        {{0, 0, 0}, {0, 0, 1}, -half, {1, 0, 0}, {0, 1, 0}},
        {{2, 3, 0}, {2, 3, 5}, half, {2, 3, 4}, {2, 3, 4}},  // on the axis
        {{1, 1, 1}, {1, 1, 1}, 1.0f, {3, 1, 1},               // no axis: A + cos(angle)·(P - A)
         {static_cast<Real32>(1 + 2 * std::cos(1.0)), 1, 1}},
        {{1, 0, 0}, {1, 5, 0}, static_cast<Real32>(M_PI), {1, 0, 2}, {1, 0, -2}},
    };
    for (const Case &c : cases) {
        Real32 x = c.p[0], y = c.p[1], z = c.p[2];
        WID_ROTATE_ABOUT_AXIS(c.a[0], c.a[1], c.a[2], c.d[0], c.d[1], c.d[2], c.angle, &x, &y, &z);
        EXPECT_NEAR(x, c.out[0], 1e-6);
        EXPECT_NEAR(y, c.out[1], 1e-6);
        EXPECT_NEAR(z, c.out[2], 1e-6);
    }
}

TEST_F(Projection, ExtentsAndViewWidth)
{
    Real32 umin, vmin, umax, vmax;
    WID_EXTENT_START(1, 2, 9, &umin, &vmin, &umax, &vmax);
    EXPECT_EQ(umin, 1);
    EXPECT_EQ(umax, 1);
    EXPECT_EQ(vmin, 2);
    EXPECT_EQ(vmax, 2);
    WID_EXTENT_ADD(-3, 5, 0, &umin, &vmin, &umax, &vmax);
    WID_EXTENT_ADD(4, -1, 0, &umin, &vmin, &umax, &vmax);
    WID_EXTENT_ADD(0, 0, 0, &umin, &vmin, &umax, &vmax); // inside: unchanged
    EXPECT_EQ(umin, -3);
    EXPECT_EQ(umax, 4);
    EXPECT_EQ(vmin, -1);
    EXPECT_EQ(vmax, 5);
    ViewState.ScaleX = 0.5f;
    EXPECT_EQ(WID_VIEW_WIDTH(), 320);
}

} // namespace
