// Recording of arcs, circles and labels: chord counts, the rotating running vector, label boxes.
#include "tests/geometry/buffer_fixture.h"
#include "tests/support/buffer_points.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rounded to 32 bits this lies slightly above pi, so a sweep of 2 * kPi ends a hair past the full
// turn; ring ends are therefore compared with a tolerance, not exactly.
const Real32 kPi = static_cast<Real32>(M_PI);

// The expected counts follow segments = trunc(|(a1 - a0) * r| / (16 * t)) + 4, capped at 300,
// unless n is 2 or more, when segments = n - 1. For radius 10 over a full turn, 62.83 / 3.2 =
// 19.6, so 19 + 4 = 23 segments and 22 interior points. A zero t gives an infinite quotient and a
// NaN radius an undefined one; both end at the cap. An n of 1 still uses the formula.
TEST_F(BufferTest, ArcChordCounts)
{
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
        // BUF_ARC adds only the points between the two ends, so with n = 2 it adds none.
        BUF_ARC(0, 0, 0, 1, 0, 0, 0, 1, 0, c.r, c.a0, c.a1, c.t, c.n);
        EXPECT_EQ(GeometryBuffer.PointCount, c.interior) << c.what;
        BUF_CLEAR();
        // No BUF_BEGIN comes first here: BUF_CIRCLE opens its own element and records both end
        // points too, hence the two extra points and the single element.
        BUF_CIRCLE(0, 0, 0, 1, 0, 0, 0, 1, 0, c.r, c.a0, c.a1, c.t, c.n);
        EXPECT_EQ(GeometryBuffer.PointCount, c.interior + 2) << c.what;
        EXPECT_EQ(GeometryBuffer.ElementCount, 1) << c.what;
    }
}

TEST_F(BufferTest, ArcPointsComeFromTheRunningVectorKeptInThirtyTwoBits)
{
    BUF_CLEAR();
    BUF_BEGIN();
    // At this radius the quotient is about 1963, so the cap of 300 segments applies and 299 turns
    // follow one another, the longest chain of rounding the automatic count allows.
    const Real32 r = 1000, a0 = 0.3f, a1 = 0.3f + 2 * kPi;
    BUF_ARC(1, 2, 3, 0, 1, 0, 0, 0, 1, r, a0, a1, 0.2f, 0); // in the Y-Z plane around (1, 2, 3)
    std::vector<RecordedPoint> pts = RecordedPoints();
    ASSERT_EQ(pts.size(), 299u);

    // The running vector turned by the fixed step, rounded to a float after each turn.
    Real32 step = static_cast<Real32>((static_cast<RealX>(a1) - a0) / 300);
    Real32 c = static_cast<Real32>(r * std::cos(static_cast<RealX>(a0)));
    Real32 s = static_cast<Real32>(r * std::sin(static_cast<RealX>(a0)));
    Real32 cs = static_cast<Real32>(std::cos(static_cast<RealX>(step)));
    Real32 sn = static_cast<Real32>(std::sin(static_cast<RealX>(step)));
    // The vector is turned before the comparison because the arc's start is not recorded: point 0
    // is already one step past a0.
    for (size_t k = 0; k < pts.size(); k++) {
        // The new cosine part waits in c2 because the next line still needs the old c; overwriting
        // c first would mix two positions of the vector.
        Real32 c2 = static_cast<Real32>(static_cast<RealX>(c) * cs - static_cast<RealX>(s) * sn);
        s = static_cast<Real32>(static_cast<RealX>(c) * sn + static_cast<RealX>(s) * cs);
        c = c2;
        EXPECT_EQ(pts[k].x, 1) << k;
        // The sum is formed in the wide type and rounded once, so exact equality is expected;
        // adding in 32 bits could differ in the last bit.
        EXPECT_EQ(pts[k].y, static_cast<Real32>(2 + static_cast<RealX>(c))) << k;
        EXPECT_EQ(pts[k].z, static_cast<Real32>(3 + static_cast<RealX>(s))) << k;
        // and it stays close to the true circle
        double t = a0 + (k + 1) * static_cast<double>(step);
        // The tolerance leaves room for rounding gathered over up to 299 turns at radius 1000; the
        // exact checks above pin the arithmetic, this one its geometric sense.
        EXPECT_NEAR(pts[k].y, 2 + r * std::cos(t), 0.05) << k;
        EXPECT_NEAR(pts[k].z, 3 + r * std::sin(t), 0.05) << k;
    }
}

// Signed area of a closed ring in the X-Y plane: positive when it turns counter-clockwise.
double RingArea(const std::vector<RecordedPoint> &p)
{
    // Shoelace sum over consecutive pairs. Nothing joins the last point to the first, so the ring
    // must repeat its first point at the end. Writing k + 1 < size keeps an empty list from
    // wrapping the unsigned bound.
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
    // The radius 6 ring takes trunc(37.7 / 3.2) + 4 = 15 chords, so 16 points follow the outer
    // ring's 24.
    BUF_CIRCLE(5, 5, 0, 1, 0, 0, 0, 1, 0, 6, 0, -2 * kPi, 0.2f, 0);
    BUF_END();
    ASSERT_EQ(GeometryBuffer.ElementCount, 2);
    std::vector<RecordedPoint> all = RecordedPoints();
    int16_t start, last, kind, colour;
    BUF_ELEMENT(1, &start, &last, &kind, &colour);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(last, 24); // 23 chords
    EXPECT_EQ(kind, ELEMENT_POLYLINE);
    EXPECT_EQ(colour, 3);
    // Points are stored in recording order, so the first 24 are the outer ring and the rest the
    // inner one.
    std::vector<RecordedPoint> outer(all.begin(), all.begin() + 24), inner(all.begin() + 24, all.end());
    EXPECT_EQ(outer.front().x, 15);
    EXPECT_EQ(outer.front().y, 5);
    EXPECT_NEAR(outer.back().x, 15, 1e-5);
    EXPECT_NEAR(outer.back().y, 5, 1e-5);
    // An n-gon inscribed in radius r has area n / 2 * r * r * sin(2 * pi / n), here about 310.3
    // against 314.2 for the circle.
    EXPECT_NEAR(RingArea(outer), 11.5 * 100 * std::sin(2 * M_PI / 23), 0.01); // the inscribed 23-gon
    EXPECT_LT(RingArea(inner), 0);
    EXPECT_NEAR(inner.back().x, 11, 1e-5);
}

// The box is centred on (10, 20), with 2 units of width per character and a height of 3. "ABCD" is
// 8 wide, so x runs from 6 to 14 and y from 18.5 to 21.5. P1 to P2 is the lower edge in reading
// direction, and P3 is the corner above P1. The cases with a cosine of zero also fix which way
// vertical text reads.
TEST_F(BufferTest, LabelBoxes)
{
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
        // The text is converted before recording, so the three letters of "Ось" count as three
        // characters, 6 units wide, and not as their six UTF-8 bytes.
        BUF_LABEL(Cp866(c.text), 10, 20, 5, c.sinA, c.cosA, 3, 2, 1);
        ASSERT_EQ(GeometryBuffer.TextCount, 1) << c.what;
        Text s;
        Real32 p1[3], p2[3], p3[3];
        int16_t glyphs;
        BUF_GETTEXT(1, &s, p1, p2, p3, &glyphs);
        EXPECT_EQ(Utf8(s), c.text);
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

// The running-vector formula of an arc point by point in long double, each point stored as BUF_PUT
// stores it: the arithmetic every recorded arc must reproduce bit for bit, whatever way it takes.
struct FormulaArc {
    std::vector<RecordedPoint> points;
    // How far storing these points raises HeldValueCount.
    uint32_t held = 0;
};

// Returns only the interior points, as BUF_ARC records them, and puts HeldValueCount back
// afterwards, so computing the reference leaves no trace in the shared counter.
FormulaArc ArcByFormula(const Real32 p0[3], const Real32 u[3], const Real32 v[3], Real32 r, Real32 a0, Real32 a1,
                        Real32 t, int16_t n)
{
    int32_t segments;
    if (n >= 2) {
        segments = n - 1;
    } else {
        const RealX q = std::fabs((static_cast<RealX>(a1) - a0) * r) / (16 * static_cast<RealX>(t));
        // Written as !(q < 300) so that NaN and infinity also take the cap; converting either to
        // an integer would be undefined. The outer min handles quotients just below it: 298.5
        // gives 302, cut to 300.
        segments = !(q < 300) ? 300 : std::min(300, static_cast<int32_t>(q) + 4);
    }
    const Real32 step = static_cast<Real32>((static_cast<RealX>(a1) - a0) / segments);
    Real32 c = static_cast<Real32>(r * std::cos(static_cast<RealX>(a0)));
    Real32 s = static_cast<Real32>(r * std::sin(static_cast<RealX>(a0)));
    const Real32 cs = static_cast<Real32>(std::cos(static_cast<RealX>(step)));
    const Real32 sn = static_cast<Real32>(std::sin(static_cast<RealX>(step)));
    const auto plusZero = [](Real32 f) { return f == 0 && !std::signbit(f); };
    // Minus zero is excluded because it compares equal to zero yet has different bits, and the
    // results are compared by bits.
    const bool flat = plusZero(p0[2]) && plusZero(u[2]) && plusZero(v[2]);
    FormulaArc out;
    const uint32_t before = HeldValueCount;
    // Counting from 2 gives segments - 1 turns, one for each interior point.
    for (int32_t k = 2; k <= segments; k++) {
        const Real32 c2 = static_cast<Real32>(static_cast<RealX>(c) * cs - static_cast<RealX>(s) * sn);
        s = static_cast<Real32>(static_cast<RealX>(c) * sn + static_cast<RealX>(s) * cs);
        c = c2;
        Real32 p[3];
        for (int i = 0; i < 3; i++)
            p[i] = static_cast<Real32>(p0[i] + static_cast<RealX>(c) * u[i] + static_cast<RealX>(s) * v[i]);
        // With a finite vector the z of a flat arc is exactly plus zero. An infinite or NaN vector
        // times zero is NaN, so those points keep the computed z and go on to the saturation
        // below.
        if (flat && std::isfinite(c) && std::isfinite(s))
            p[2] = 0.0f;
        // One non-finite coordinate sends all three through SaturatedReal32.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            for (Real32 &q : p)
                q = SaturatedReal32(q);
        out.points.push_back(RecordedPoint{p[0], p[1], p[2]});
    }
    out.held = HeldValueCount - before;
    HeldValueCount = before;
    return out;
}

// Unlike ==, this tells minus zero from plus zero and accepts two NaNs with the same bits.
bool SameBits(Real32 a, Real32 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Arcs along the axes (every sign of the units and zeros), along other axes and out of the plane,
// about centres and with radii from zero to beyond the 32-bit range, NaN and infinite ones included,
// recorded twice so the second reads the sequence the first made, and across the end of the
// buffer's memory: every point is the formula's, and so is the count of held values.
TEST_F(BufferTest, ArcPointsAreTheFormulasBitForBit)
{
    // big lies just under the 32-bit maximum of about 3.4e38, so adding a radius of that size to
    // it overflows; tiny is subnormal.
    const Real32 inf = INFINITY, big = 3.3e38f, tiny = 1e-44f;
    const Real32 axes[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {-0.0f, 1, 0}, {1, -0.0f, 0},
                              {-1, -0.0f, 0}, {0.6f, 0.8f, 0}, {0, 0, 1}, {1, 0, -0.0f}};
    const Real32 centres[][3] = {{0, 0, 0}, {-0.0f, -0.0f, 0}, {12.5f, -7.25f, 0}, {1e6f, -3e5f, 0},
                                 {big, -big, 0}, {tiny, -tiny, 0}, {5, 5, 1}, {NAN, 0, 0}, {inf, 1, 0}};
    const Real32 radii[] = {0, 2.5f, 7, 60, 1e4f, -5, big, 1e-40f, NAN, inf};
    const Real32 sweeps[][2] = {{0, kPi / 2}, {0, 2 * kPi}, {0, -2 * kPi}, {1.2f, 2.9f}, {0, 0}};
    // 0 and 1 leave the count to the formula, 5 asks for 4 segments, and 400 asks for 399, beyond
    // the cap that binds only the automatic count.
    const int16_t counts[] = {0, 1, 5, 400};
    int cases = 0;
    for (const auto &uAxis : axes)
        for (const auto &vAxis : axes)
            for (const auto &p0 : centres)
                for (Real32 r : radii)
                    for (const auto &sweep : sweeps)
                        for (int16_t n : counts) {
                            // The counter advances for skipped combinations as well, so the number
                            // in a failure message is the one-based position in the full nest of
                            // loops. As 4 counts and a stride of 7 share no factor, the kept long
                            // arcs are spread over the other parameters.
                            if ((cases++ % 7) != 0 && n == 400)
                                continue; // the long arcs asked for by number on a sample
                            const FormulaArc want = ArcByFormula(p0, uAxis, vAxis, r, sweep[0], sweep[1], 0.2f, n);
                            for (int pass = 0; pass < 2; pass++) {
                                BUF_CLEAR();
                                BUF_BEGIN();
                                // Read after the group is begun, so the difference covers the arc
                                // alone.
                                const uint32_t before = HeldValueCount;
                                BUF_ARC(p0[0], p0[1], p0[2], uAxis[0], uAxis[1], uAxis[2], vAxis[0], vAxis[1],
                                        vAxis[2], r, sweep[0], sweep[1], 0.2f, n);
                                ASSERT_EQ(HeldValueCount - before, want.held) << cases;
                                const std::vector<RecordedPoint> got = RecordedPoints();
                                ASSERT_EQ(got.size(), want.points.size()) << cases;
                                for (size_t k = 0; k < got.size(); k++) {
                                    ASSERT_TRUE(SameBits(got[k].x, want.points[k].x) &&
                                                SameBits(got[k].y, want.points[k].y) &&
                                                SameBits(got[k].z, want.points[k].z))
                                        << "case " << cases << " point " << k << ": " << got[k].x << " "
                                        << want.points[k].x << " " << got[k].y << " " << want.points[k].y;
                                }
                            }
                        }
    // An arc that runs past the points in memory into the overflow file.
    const Real32 p0[3] = {3, 4, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    // Radius 50 gives trunc(314.16 / 3.2) + 4 = 102 segments, so 101 points.
    const FormulaArc want = ArcByFormula(p0, u, v, 50, 0, 2 * kPi, 0.2f, 0);
    BUF_CLEAR();
    BUF_BEGIN();
    // Leaves room for 20 points in memory: the arc's first 20 go there and the other 81 to the
    // file.
    for (int i = 0; i < BUF_MEMORY_POINTS - 20; i++)
        BUF_POINT(static_cast<Real32>(i), 0, 0);
    BUF_ARC(3, 4, 0, 1, 0, 0, 0, 1, 0, 50, 0, 2 * kPi, 0.2f, 0);
    const std::vector<RecordedPoint> got = RecordedPoints();
    ASSERT_EQ(got.size(), BUF_MEMORY_POINTS - 20 + want.points.size());
    for (size_t k = 0; k < want.points.size(); k++) {
        // The filler points come first, so the arc's point k sits that many places further on.
        const RecordedPoint &g = got[BUF_MEMORY_POINTS - 20 + k];
        EXPECT_TRUE(SameBits(g.x, want.points[k].x) && SameBits(g.y, want.points[k].y) && g.z == 0) << k;
    }
}

} // namespace
