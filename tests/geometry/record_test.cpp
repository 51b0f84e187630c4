// Recording of arcs, circles and labels: chord counts, the rotating running vector, label boxes.
#include "tests/geometry/buffer_fixture.h"

#include <cmath>

namespace {

const Real32 kPi = static_cast<Real32>(M_PI);

struct Point {
    Real32 x, y, z;
};

// Copies the recorded points out in recording order, so later BUF calls cannot disturb the copy.
// BUF_GET counts from 1 and the vector from 0: point i lands at index i - 1.
std::vector<Point> RecordedPoints()
{
    std::vector<Point> out;
    for (int16_t i = 1; i <= GeometryBuffer.PointCount; i++) {
        Point p{};
        BUF_GET(i, &p.x, &p.y, &p.z);
        out.push_back(p);
    }
    return out;
}

TEST_F(BufferTest, ArcChordCounts)
{
    // The last argument n counts both end points: 7 leaves 5 interior points and 2 leaves none,
    // while 0 and 1 let radius, sweep and t decide. The sign of the sweep does not change the
    // count. No sweep still gives 3 points, and a zero t or a NAN radius ends at the 300-segment
    // limit, hence 299.
    struct Case {
        const char *what;
        Real32 r, a0, a1, t;
        int16_t n;
        int interior; // points BUF_ARC adds: segments - 1
    } cases[] = {
        {"default fillet, radius 2", 2, 0, kPi / 2, 0.2f, 0, 3},
        {"quarter of radius 5", 5, kPi, 1.5f * kPi, 0.2f, 0, 5},
        {"circle of radius 10", 10, 0, 2 * kPi, 0.2f, 0, 22},
        {"circle of radius 1000: at most 300", 1000, 0, 2 * kPi, 0.2f, 1, 299},
        {"no sweep", 3, 1, 1, 0.2f, 0, 3},
        {"backwards", 10, 0, -2 * kPi, 0.2f, 0, 22},
        {"two points asked for", 10, 0, kPi, 0.2f, 2, 0},
        {"seven points asked for", 10, 0, kPi, 0.2f, 7, 5},
        {"zero step", 1, 0, 1, 0, 0, 299},
        {"undefined radius", NAN, 0, 1, 0.2f, 0, 299},
    };
    for (const Case &c : cases) {
        BUF_CLEAR();
        BUF_BEGIN();
        BUF_ARC(0, 0, 0, 1, 0, 0, 0, 1, 0, c.r, c.a0, c.a1, c.t, c.n);
        EXPECT_EQ(GeometryBuffer.PointCount, c.interior) << c.what;
        // Drops the arc's points and its open element, so the counts below belong to the circle
        // alone. BUF_CIRCLE needs no BUF_BEGIN and records both end points itself, hence interior
        // + 2.
        BUF_CLEAR();
        BUF_CIRCLE(0, 0, 0, 1, 0, 0, 0, 1, 0, c.r, c.a0, c.a1, c.t, c.n);
        EXPECT_EQ(GeometryBuffer.PointCount, c.interior + 2) << c.what;
        EXPECT_EQ(GeometryBuffer.ElementCount, 1) << c.what;
    }
}

TEST_F(BufferTest, ArcPointsComeFromTheRunningVectorKeptInThirtyTwoBits)
{
    BUF_CLEAR();
    BUF_BEGIN();
    // A full turn at this radius reaches the 300-segment limit, which fixes the divisor of the
    // step below. Starting at 0.3 makes both components of the vector nonzero from the first turn.
    const Real32 r = 1000, a0 = 0.3f, a1 = 0.3f + 2 * kPi;
    BUF_ARC(1, 2, 3, 0, 1, 0, 0, 0, 1, r, a0, a1, 0.2f, 0); // in the Y-Z plane around (1, 2, 3)
    std::vector<Point> pts = RecordedPoints();
    ASSERT_EQ(pts.size(), 299u);

    // The running vector turned by the fixed step, rounded to a float after each turn.
    Real32 step = static_cast<Real32>((static_cast<RealX>(a1) - a0) / 300);
    Real32 c = static_cast<Real32>(r * std::cos(static_cast<RealX>(a0)));
    Real32 s = static_cast<Real32>(r * std::sin(static_cast<RealX>(a0)));
    Real32 cs = static_cast<Real32>(std::cos(static_cast<RealX>(step)));
    Real32 sn = static_cast<Real32>(std::sin(static_cast<RealX>(step)));
    for (size_t k = 0; k < pts.size(); k++) {
        // The products and their sum are formed in RealX and rounded once. The comparisons below
        // are exact, so rounding elsewhere could fail them. c2 holds the new value because the
        // next line still needs the old c.
        Real32 c2 = static_cast<Real32>(static_cast<RealX>(c) * cs - static_cast<RealX>(s) * sn);
        s = static_cast<Real32>(static_cast<RealX>(c) * sn + static_cast<RealX>(s) * cs);
        c = c2;
        EXPECT_EQ(pts[k].x, 1) << k;
        EXPECT_EQ(pts[k].y, static_cast<Real32>(2 + static_cast<RealX>(c))) << k;
        EXPECT_EQ(pts[k].z, static_cast<Real32>(3 + static_cast<RealX>(s))) << k;
        // and it stays close to the true circle
        double t = a0 + (k + 1) * static_cast<double>(step);
        // Point k lies k + 1 steps past a0, since the arc leaves out its start point. The
        // tolerance leaves room for rounding error that builds up over 299 turns.
        EXPECT_NEAR(pts[k].y, 2 + r * std::cos(t), 0.05) << k;
        EXPECT_NEAR(pts[k].z, 3 + r * std::sin(t), 0.05) << k;
    }
}

// Signed area of a closed ring in the X-Y plane: positive when it turns counter-clockwise.
double RingArea(const std::vector<Point> &p)
{
    // Shoelace sum, which needs the first point repeated at the end. The unit square (0,0), (1,0),
    // (1,1), (0,1), (0,0) sums to 2, giving area 1. Writing the bound as k + 1 keeps an empty ring
    // from wrapping the unsigned size.
    double a = 0;
    for (size_t k = 0; k + 1 < p.size(); k++)
        a += static_cast<double>(p[k].x) * p[k + 1].y - static_cast<double>(p[k + 1].x) * p[k].y;
    return a / 2;
}

TEST_F(BufferTest, CirclesAreClosedRingsTurningBothWays)
{
    BufferCapture.colour = 3;
    BUF_CLEAR();
    BUF_CIRCLE(5, 5, 0, 1, 0, 0, 0, 1, 0, 10, 0, 2 * kPi, 0.2f, 0);
    BUF_CIRCLE(5, 5, 0, 1, 0, 0, 0, 1, 0, 6, 0, -2 * kPi, 0.2f, 0);
    BUF_END();
    ASSERT_EQ(GeometryBuffer.ElementCount, 2);
    std::vector<Point> all = RecordedPoints();
    int16_t start, last, kind, colour;
    BUF_ELEMENT(1, &start, &last, &kind, &colour);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(last, 24); // 23 chords
    EXPECT_EQ(kind, ELEMENT_POLYLINE);
    EXPECT_EQ(colour, 3);
    // Elements share one point list: the outer ring is points 1 to 24, indices 0 to 23 here, and
    // the inner ring is the rest.
    std::vector<Point> outer(all.begin(), all.begin() + 24), inner(all.begin() + 24, all.end());
    EXPECT_EQ(outer.front().x, 15);
    EXPECT_EQ(outer.front().y, 5);
    // The start is exact, but the end comes from a rounded 2 * kPi and so gets a tolerance.
    EXPECT_NEAR(outer.back().x, 15, 1e-5);
    EXPECT_NEAR(outer.back().y, 5, 1e-5);
    // About 310.27, against 314.16 for the true circle, so the tolerance tells the two apart.
    EXPECT_NEAR(RingArea(outer), 11.5 * 100 * std::sin(2 * M_PI / 23), 0.01); // the inscribed 23-gon
    EXPECT_LT(RingArea(inner), 0);
    EXPECT_NEAR(inner.back().x, 11, 1e-5);
}

TEST_F(BufferTest, LabelBoxes)
{
    // The box is centred on (10, 20), 2 wide per letter and 3 high. ABCD along x spans 10 - 4 to
    // 10 + 4 and 20 - 1.5 to 20 + 1.5. P1 to P2 runs along the text, P1 to P3 up the letters.
    struct Case {
        const char *what;
        const char *text;
        Real32 sinA, cosA;
        Real32 p1[2], p2[2], p3[2];
    } cases[] = {
        {"along x", "ABCD", 0, 1, {6, 18.5f}, {14, 18.5f}, {6, 21.5f}},
        {"half a turn reads the same way", "ABCD", 0, -1, {6, 18.5f}, {14, 18.5f}, {6, 21.5f}},
        {"upwards", "ABCD", 1, 0, {11.5f, 16}, {11.5f, 24}, {8.5f, 16}},
        {"down and left turned round", "ABCD", 1, -0.0f, {11.5f, 16}, {11.5f, 24}, {8.5f, 16}},
        {"down and right", "ABCD", -1, 0.0f, {8.5f, 24}, {8.5f, 16}, {11.5f, 24}},
        {"empty: a box of no width", "", 0, 1, {10, 18.5f}, {10, 18.5f}, {10, 21.5f}},
        {"Cyrillic counts one per letter", "Ось", 0, 1, {7, 18.5f}, {13, 18.5f}, {7, 21.5f}},
    };
    for (const Case &c : cases) {
        BUF_CLEAR();
        BUF_LABEL(Cp866(c.text), 10, 20, 5, c.sinA, c.cosA, 3, 2, 1);
        ASSERT_EQ(GeometryBuffer.TextCount, 1) << c.what;
        Text s;
        Real32 p1[3], p2[3], p3[3];
        int16_t glyphs;
        BUF_GETTEXT(1, &s, p1, p2, p3, &glyphs);
        EXPECT_EQ(Utf8(s), c.text);
        // Stays 1 for empty and four-letter texts alike, so it is no letter count.
        EXPECT_EQ(glyphs, 1);
        const Real32 *got[3] = {p1, p2, p3};
        const Real32 *want[3] = {c.p1, c.p2, c.p3};
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(got[k][0], want[k][0], 1e-6) << c.what << " P" << k + 1;
            EXPECT_NEAR(got[k][1], want[k][1], 1e-6) << c.what << " P" << k + 1;
            EXPECT_EQ(got[k][2], 5);
        }
    }
}

} // namespace
