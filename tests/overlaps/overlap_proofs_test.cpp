// The overlap check's fast tests against Boost.Geometry itself: every outline, valid or not, gets the
// answer of is_valid, and every pair the answer of distance against the tolerance, whether the fast
// test proves it or hands it on; and the chords' depth from the arcs' closed forms is the one the
// chord points give.
#include "calc/overlap_proofs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../section/analysis_fixture.h"
#include "calc/exact_arcs.h"
#include "section/profiles.h"

namespace {

namespace bg = boost::geometry;
using Ring = OverlapPolygon::ring_type;

Ring Closed(std::vector<OverlapPoint> points)
{
    Ring ring(points.begin(), points.end());
    ring.push_back(points.front());
    return ring;
}

OverlapPolygon Polygon(const std::vector<OverlapPoint> &outer, const std::vector<OverlapPoint> &bore = {})
{
    OverlapPolygon p;
    p.outer() = Closed(outer);
    if (!bore.empty())
        p.inners().push_back(Closed(bore));
    return p;
}

// A ring of n points around (cx, cy) at radius r, counter-clockwise, each radius scaled by wobble.
std::vector<OverlapPoint> Around(double cx, double cy, double r, int n, std::mt19937 *random, double wobble)
{
    std::uniform_real_distribution<double> scale(1 - wobble, 1 + wobble);
    std::vector<OverlapPoint> points;
    for (int i = 0; i < n; i++) {
        const double t = 2 * M_PI * i / n, k = wobble > 0 ? scale(*random) : 1;
        points.emplace_back(cx + r * k * std::cos(t), cy + r * k * std::sin(t));
    }
    return points;
}

// A polygon's points as the overlap check holds them: ring after ring, with Boost.Geometry's areas
// and the outer ring's box.
struct Arrays {
    std::vector<double> x, y;
    OverlapShape shape;
};

void ShapeOf(const OverlapPolygon &p, Arrays *a)
{
    ASSERT_LE(p.inners().size(), 1u);
    a->x.clear();
    a->y.clear();
    OverlapShape &s = a->shape;
    s.Rings = 1 + static_cast<int>(p.inners().size());
    s.Start[0] = 0;
    for (int r = 0; r < s.Rings; r++) {
        const Ring &ring = r == 0 ? p.outer() : p.inners()[0];
        for (const OverlapPoint &q : ring) {
            a->x.push_back(q.x());
            a->y.push_back(q.y());
        }
        s.Start[r + 1] = static_cast<int>(a->x.size());
        s.Area[r] = bg::area(ring);
    }
    bg::model::box<OverlapPoint> box;
    bg::envelope(p.outer(), box);
    s.Box[0] = box.min_corner().x();
    s.Box[1] = box.max_corner().x();
    s.Box[2] = box.min_corner().y();
    s.Box[3] = box.max_corner().y();
    s.X = a->x.data();
    s.Y = a->y.data();
}

// The fast answer is is_valid's; *proved as the fast test had it.
void ExpectValidAsBoost(const OverlapPolygon &p, bool *proved)
{
    Arrays a;
    ShapeOf(p, &a);
    ASSERT_EQ(OVERLAPS_VALID(a.shape, proved), bg::is_valid(p)) << bg::wkt(p);
}

// The points (x, y) turned by angle degrees about the origin and moved by (dx, dy).
std::vector<OverlapPoint> Turned(const std::vector<OverlapPoint> &points, double angle, double dx, double dy)
{
    const double a = angle * M_PI / 180, c = std::cos(a), s = std::sin(a);
    std::vector<OverlapPoint> turned;
    for (const OverlapPoint &p : points)
        turned.emplace_back(dx + p.x() * c - p.y() * s, dy + p.x() * s + p.y() * c);
    return turned;
}

} // namespace

TEST(OverlapProofs, ValidityOfShapesAsBoostDecidesIt)
{
    const double s = 1e-9; // far below Boost's grid of a 10-unit outline (1e-6)
    struct Row {
        const char *what;
        OverlapPolygon polygon;
        bool proved;
    } rows[] = {
        {"square", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
        {"square turned clockwise", Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), true},
        {"square with a bore", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {2, 8}, {8, 8}, {8, 2}}), true},
        {"bore turned the wrong way", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {8, 2}, {8, 8}, {2, 8}}), true},
        {"bore crossing the outside", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {2, 8}, {12, 8}, {12, 2}}), false},
        {"bore touching the outside", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 2}, {2, 8}, {8, 8}, {8, 2}}), false},
        {"bowtie", Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), false},
        {"spike", Polygon({{0, 0}, {10, 0}, {10, 10}, {10, 20}, {10, 10}, {0, 10}}), false},
        {"corner within a hair of an edge", Polygon({{0, 0}, {10, 0}, {10, 10}, {5, s}, {0, 10}}), false},
        {"corner clear of the edge", Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 0.01}, {0, 10}}), true},
        {"a point within a hair of the next", Polygon({{0, 0}, {10, 0}, {10, s}, {10, 10}, {0, 10}}), false},
        {"straight on through a corner", Polygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
        {"far from the origin", Polygon({{1e9, 1e9}, {1e9 + 10, 1e9}, {1e9 + 10, 1e9 + 10}, {1e9, 1e9 + 10}}), false},
        {"tiny", Polygon({{0, 0}, {1e-5, 0}, {1e-5, 1e-5}, {0, 1e-5}}), false},
        {"no area", Polygon({{0, 0}, {10, 0}, {20, 0}}), false},
    };
    for (Row &row : rows) {
        bg::correct(row.polygon);
        bool proved = false;
        ExpectValidAsBoost(row.polygon, &proved);
        EXPECT_EQ(proved, row.proved) << row.what;
    }
}

TEST(OverlapProofs, ValidityOfProfileOutlinesAsBoostDecidesIt)
{
    // Pipes (both rings seen from their centre), turned I-sections (pair by pair along their first
    // side) and a comb of many teeth (the sweep), sound and spoilt, near the origin and far from it.
    std::mt19937 random(11);
    const std::vector<OverlapPoint> ibeam = {{-50, 0}, {50, 0},    {50, 10},   {5, 10},    {5, 90},    {50, 90},
                                             {50, 100}, {-50, 100}, {-50, 90}, {-5, 90},   {-5, 10},   {-50, 10}};
    std::vector<OverlapPoint> comb = {{0, 0}, {60, 0}};
    for (int k = 29; k >= 0; k--) {
        comb.emplace_back(2 * k + 2, 5);
        comb.emplace_back(2 * k + 1, 5);
        comb.emplace_back(2 * k + 1, 1);
        comb.emplace_back(2 * k, 1);
    }
    std::vector<OverlapPoint> combCrossed = comb;
    combCrossed[40] = OverlapPoint(combCrossed[40].x() + 3, combCrossed[40].y()); // a tooth across the next one
    struct Row {
        const char *what;
        OverlapPolygon polygon;
        bool proved;
    } rows[] = {
        {"pipe", Polygon(Around(0, 0, 50, 100, &random, 0), Around(0, 0, 45, 100, &random, 0)), true},
        {"pipe far out", Polygon(Around(3e4, -2e4, 50, 100, &random, 0), Around(3e4, -2e4, 45, 80, &random, 0)), true},
        {"pipe with its bore off the centre", Polygon(Around(0, 0, 50, 100, &random, 0), Around(3, 0, 45, 100, &random, 0)),
         true},
        {"pipe with a wall of no width", Polygon(Around(0, 0, 50, 100, &random, 0), Around(0, 0, 50 - 1e-9, 100, &random, 0)),
         false},
        {"pipe with its bore through the wall", Polygon(Around(0, 0, 50, 100, &random, 0), Around(8, 0, 45, 100, &random, 0)),
         false},
        {"I-section", Polygon(ibeam), true},
        {"I-section turned", Polygon(Turned(ibeam, 30, 0, 0)), true},
        {"I-section turned and far", Polygon(Turned(ibeam, -73.5, 2500, -1800)), true},
        {"comb", Polygon(comb), true},
        {"comb turned", Polygon(Turned(comb, 17, 0, 0)), true},
        {"comb with a tooth across the next", Polygon(combCrossed), false},
    };
    for (Row &row : rows) {
        bg::correct(row.polygon);
        bool proved = false;
        ExpectValidAsBoost(row.polygon, &proved);
        EXPECT_EQ(proved, row.proved) << row.what;
    }
    // I-sections of every shape turned every way, their web down to nothing or wider than the
    // flanges, and pipes whose bores move out to the wall and beyond.
    std::uniform_real_distribution<double> unit(0, 1);
    int proved = 0, asked = 0;
    for (int i = 0; i < 1500; i++) {
        OverlapPolygon p;
        if (i % 2 == 0) {
            const double w = 10 + unit(random) * 200, h = 10 + unit(random) * 300;
            const double t = h * std::pow(10.0, -8 * unit(random)) / 2, web = w * unit(random) * 1.2 / 2;
            const std::vector<OverlapPoint> shape = {{-w / 2, 0}, {w / 2, 0},    {w / 2, t},     {web, t},
                                                     {web, h - t}, {w / 2, h - t}, {w / 2, h},     {-w / 2, h},
                                                     {-w / 2, h - t}, {-web, h - t}, {-web, t},      {-w / 2, t}};
            p = Polygon(Turned(shape, unit(random) * 360, (unit(random) - 0.5) * 5000, (unit(random) - 0.5) * 5000));
        } else {
            const double r = 5 + unit(random) * 100, wall = r * std::pow(10.0, -8 * unit(random));
            const double shift = wall * unit(random) * 2;
            p = Polygon(Around(0, 0, r, 20 + i % 200, &random, 0), Around(shift, 0, r - wall, 20 + i % 150, &random, 0));
        }
        bg::correct(p);
        bool fast = false;
        ExpectValidAsBoost(p, &fast);
        (fast ? proved : asked)++;
    }
    EXPECT_GT(proved, 500);
    EXPECT_GT(asked, 200);
}

TEST(OverlapProofs, ValidityOfRandomOutlinesAsBoostDecidesIt)
{
    // Rings that wobble more and more until they cross themselves, bores of every size against
    // them, and rings squeezed flat until their sides come within Boost's grid.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0, 1);
    int proved = 0, asked = 0;
    for (int i = 0; i < 3000; i++) {
        const int n = 3 + static_cast<int>(unit(random) * 60);
        const double wobble = unit(random) * unit(random) * 1.2;
        const double cx = unit(random) * 100, cy = unit(random) * 100, r = 1 + unit(random) * 50;
        std::vector<OverlapPoint> outer = Around(cx, cy, r, n, &random, wobble);
        if (i % 3 == 1) {
            const double squeeze = std::pow(10.0, -9 * unit(random));
            for (OverlapPoint &p : outer)
                p.y(cy + (p.y() - cy) * squeeze);
        }
        OverlapPolygon p = Polygon(outer);
        if (i % 3 == 2) {
            const double shift = (unit(random) - 0.5) * r;
            p.inners().push_back(Closed(Around(cx + shift, cy, (0.05 + unit(random)) * r, 3 + static_cast<int>(unit(random) * 30),
                                               &random, wobble / 2)));
        }
        bg::correct(p);
        if (!(bg::area(p) > 0))
            continue;
        bool fast = false;
        ExpectValidAsBoost(p, &fast);
        (fast ? proved : asked)++;
    }
    // both ways are taken often
    EXPECT_GT(proved, 500);
    EXPECT_GT(asked, 500);
}

TEST(OverlapProofs, DistanceBeyondTheToleranceAsBoostDecidesIt)
{
    // Pairs of rings and ringed squares from far apart to overlapping, one inside the other's bore
    // or inside its area, against tolerances around their true distance.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> unit(0, 1);
    int proved = 0, asked = 0;
    for (int i = 0; i < 500; i++) {
        OverlapPolygon a = Polygon(Around(0, 0, 20, 40, &random, 0.1), i % 2 ? std::vector<OverlapPoint>{} : Around(0, 0, 12, 24, &random, 0));
        const double r = 1 + unit(random) * 8, d = unit(random) * 40;
        OverlapPolygon b = Polygon(Around(d, 0, r, 4 + i % 30, &random, 0.05));
        bg::correct(a);
        bg::correct(b);
        Arrays sa, sb;
        ShapeOf(a, &sa);
        ShapeOf(b, &sb);
        const double real = bg::distance(a, b);
        const double tols[] = {0.002, real, std::nextafter(real, 0.0), real * (1 + 1e-12), real * 0.5, real + 1};
        for (const double tol : tols) {
            bool fast = false;
            ASSERT_EQ(OVERLAPS_FARTHER(sa.shape, a, sb.shape, b, tol, &fast), real > tol) << i << " at " << tol;
            (fast ? proved : asked)++;
        }
    }
    EXPECT_GT(proved, 500);
    EXPECT_GT(asked, 150);
}

TEST(OverlapProofs, OutlinesThatClearlyCrossAreProvedToTouch)
{
    // Boundaries crossing at a clear angle meet, so the distance is 0 whatever the tolerance;
    // boundaries that only come near (a corner a hair from the other's side) are left to Boost.
    const double s = 1e-9;
    struct Row {
        const char *what;
        OverlapPolygon a, b;
        bool proved;
    } rows[] = {
        {"squares overlapping", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}}), true},
        {"a thin plate through a square", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
         Polygon({{-1, 4.999}, {11, 4.999}, {11, 5.001}, {-1, 5.001}}), true},
        {"corner a hair inside", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), Polygon({{10 - s, 5}, {20, 0}, {20, 10}}), false},
    };
    for (Row &row : rows) {
        bg::correct(row.a);
        bg::correct(row.b);
        Arrays sa, sb;
        ShapeOf(row.a, &sa);
        ShapeOf(row.b, &sb);
        for (const double tol : {0.0, 0.002}) {
            bool proved = false;
            EXPECT_EQ(OVERLAPS_FARTHER(sa.shape, row.a, sb.shape, row.b, tol, &proved), bg::distance(row.a, row.b) > tol)
                << row.what;
            EXPECT_EQ(proved, row.proved) << row.what;
        }
    }
}

using ChordDepthTest = AnalysisTest;

TEST_F(ChordDepthTest, TheClosedFormsGiveTheChordPointsDepth)
{
    // Every kind with arcs, fillets from none to larger than the legs, negative ones, turned and
    // mirrored at places near and far.
    const int16_t kinds[] = {KIND_RECTANGLE, KIND_ANGLE,           KIND_TEE,             KIND_CHANNEL,
                             KIND_IBEAM,     KIND_PIPE,            KIND_ANGLE_ROLLED,    KIND_CHANNEL_ROLLED,
                             KIND_IBEAM_SLOPE12, KIND_CHANNEL_SLOPE10, KIND_HOLLOW};
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 4000; i++) {
        ProfileTable.Count = 0;
        const int16_t kind = kinds[i % (sizeof kinds / sizeof kinds[0])];
        const float d1 = 1 + unit(random) * 500, d2 = 1 + unit(random) * 500, t = 0.1f + unit(random) * 30;
        const float r = i % 7 == 0 ? 0.0f : i % 11 == 0 ? -5.0f : unit(random) * (i % 5 == 0 ? 400 : 30);
        const float x = (unit(random) - 0.5f) * (i % 3 == 0 ? 2e6f : 1000), angle = unit(random) * 360;
        const int16_t n = PutProfile(kind, x, -x / 3, angle, d1, kind == KIND_PIPE ? d1 - 2 * t : d2, t, t * 0.8f, r,
                                     static_cast<int16_t>(i % 4 == 0));
        ProfileTable.D6[n] = r / 2;
        const Real32 walked = EXACT_CHORD_DEPTH_WALKED(n);
        ASSERT_EQ(EXACT_CHORD_DEPTH(n), walked) << "kind " << kind << " at " << i;
        ASSERT_EQ(EXACT_CHORD_DEPTH_KEPT(n), walked) << "kind " << kind << " at " << i;
    }
}
