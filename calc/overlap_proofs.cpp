// The fast tests of the overlap check: a ring seen from its centre turning one way, or segments shown
// apart along one of the axes that measure their distance, pair by pair for a few segments and in a
// sweep by x for many.
#include "calc/overlap_proofs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

namespace bg = boost::geometry;

// What a fast test found: the answer proved, or no proof.
enum Verdict { PROVED_FALSE, PROVED_TRUE, UNPROVED };

// is_valid moves the points to integers scaled so that the outline's larger box side spans about
// 1e7; a grid cell is then at most twice the side over 1e7. Two segments further apart than
// MARGIN_CELLS such cells (each end moves by at most 0.71 of a cell) stay apart on the grid.
constexpr double GRID_CELLS = 1e7;
constexpr double MARGIN_CELLS = 8;
// The sizes the test takes on: below the smallest, Boost's absolute tolerances come into play;
// above the largest, its integers grow beyond what its arithmetic holds exactly; coordinates far
// from the outline (more than FARTHEST sizes) lose the digits the test stands on.
constexpr double SMALLEST_SIZE = 1e-3, LARGEST_SIZE = 1e6, FARTHEST = 1e6;
// A corner whose cross product lies within this part of its scale may be taken as straight by
// Boost's side test (its tolerance and rounding are below 1e-14 of it).
constexpr double STRAIGHT_PART = 1e-12;
// Cross products about the centre are surely of their sign beyond this part of the largest squared
// distance from it (their rounding stays below 1e-15 of that).
constexpr double CLEAR_TURN = 1e-12;
// Coordinates about an outline's centre turned into another frame stay within this part of its size
// of where they would be turned exactly.
constexpr double TURN_ROUNDING = 1e-12;
// Outlines of at most this many segments are tested pair by pair; more go through the sweep.
constexpr int MOST_PAIRWISE = 96;

// One segment of a ring: its ends, its box, its ring (0 the outer one) and its place there.
struct Segment {
    double x0, y0, x1, y1;
    double xmin, xmax, ymin, ymax;
    int ring, index;
};

// Segment i of ring r of the shape.
Segment SegmentOf(const OverlapShape &s, int r, int i)
{
    const int k = s.Start[r] + i;
    const double px = s.X[k], py = s.Y[k], qx = s.X[k + 1], qy = s.Y[k + 1];
    return Segment{px, py, qx, qy, std::min(px, qx), std::max(px, qx), std::min(py, qy), std::max(py, qy), r, i};
}

// The number of segments of ring r.
int SegmentCount(const OverlapShape &s, int r)
{
    return s.Start[r + 1] - s.Start[r] - 1;
}

// Whether the boxes of a and b lie more than margin apart.
bool BoxesApart(const Segment &a, const Segment &b, double margin)
{
    return a.xmax + margin < b.xmin || b.xmax + margin < a.xmin || a.ymax + margin < b.ymin || b.ymax + margin < a.ymin;
}

// The part of the distance between a and b seen along the unit direction (nx, ny): the gap between
// their projections, below 0 where those overlap.
double Gap(const Segment &a, const Segment &b, double nx, double ny)
{
    const double a0 = a.x0 * nx + a.y0 * ny, a1 = a.x1 * nx + a.y1 * ny;
    const double b0 = b.x0 * nx + b.y0 * ny, b1 = b.x1 * nx + b.y1 * ny;
    const double gap1 = std::min(b0, b1) - std::max(a0, a1), gap2 = std::min(a0, a1) - std::max(b0, b1);
    return std::max(gap1, gap2);
}

// The gap along the direction (dx, dy) made unit; nothing for a direction of no length.
double GapAlong(const Segment &a, const Segment &b, double dx, double dy)
{
    const double length = std::sqrt(dx * dx + dy * dy);
    return length > 0 ? Gap(a, b, dx / length, dy / length) : -1;
}

// True when a and b are shown more than margin apart. The distance of two segments that do not meet
// is their gap along the normal of one of them or along the line between two of their ends, so the
// largest of those gaps is the distance itself.
bool Apart(const Segment &a, const Segment &b, double margin)
{
    if (GapAlong(a, b, a.y0 - a.y1, a.x1 - a.x0) > margin || GapAlong(a, b, b.y0 - b.y1, b.x1 - b.x0) > margin)
        return true;
    const double ax[2] = {a.x0, a.x1}, ay[2] = {a.y0, a.y1}, bx[2] = {b.x0, b.x1}, by[2] = {b.y0, b.y1};
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            if (GapAlong(a, b, bx[j] - ax[i], by[j] - ay[i]) > margin)
                return true;
    return false;
}

// Where the side of (x, y) to the line through the segment from (px, py) to (qx, qy) is surely
// told by the sign of the cross product: it lies clear of the rounding of the differences and the
// products (a few units of 1e-16 of the terms).
constexpr double CLEAR_SIDE = 1e-9;

// The side of (x, y) to the line from p to q: 1 on the left, -1 on the right, 0 where the sign may
// be the rounding's.
int Side(double px, double py, double qx, double qy, double x, double y)
{
    const double ux = qx - px, uy = qy - py, vx = x - px, vy = y - py;
    const double cross = ux * vy - uy * vx;
    const double scale = (std::fabs(ux) + std::fabs(uy)) * (std::fabs(vx) + std::fabs(vy));
    return cross > CLEAR_SIDE * scale ? 1 : cross < -CLEAR_SIDE * scale ? -1 : 0;
}

// True when a and b surely cross at a point inside both: the ends of each lie clearly on either
// side of the other's line.
bool Cross(const Segment &a, const Segment &b)
{
    const int b0 = Side(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0), b1 = Side(a.x0, a.y0, a.x1, a.y1, b.x1, b.y1);
    if (b0 == 0 || b0 != -b1)
        return false;
    const int a0 = Side(b.x0, b.y0, b.x1, b.y1, a.x0, a.y0), a1 = Side(b.x0, b.y0, b.x1, b.y1, a.x1, a.y1);
    return a0 != 0 && a0 == -a1;
}

// True when the corner between the segment (ux, uy) and the next one (vx, vy) is surely no spike to
// Boost: clearly turned, or going on.
bool NoSpike(double ux, double uy, double vx, double vy, double size)
{
    const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
    // at least the largest coordinate difference of the three points
    const double span = std::max(std::fabs(ux), std::fabs(uy)) + std::max(std::fabs(vx), std::fabs(vy));
    if (std::fabs(cross) > STRAIGHT_PART * (size * span + span + 1))
        return true;
    return dot > 0.5 * std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
}

// What one pass over a ring finds: the least and largest squared segment length and their sum (not
// finite where a point is not), whether every corner is surely no spike, and, seen from a centre, the
// least and largest cross product of consecutive points, the largest squared distance of a point and
// how often the ring passes the centre's horizontal going up.
struct RingPass {
    double shortest, longest, total;
    double turnLow, turnHigh, reach;
    int upward;
    bool spikeFree;
};

// The pass over ring r about (cx, cy); size is the outline's, whose box holds every point whose
// corner is trusted here.
RingPass PassRing(const OverlapShape &s, int r, double cx, double cy, double size)
{
    const double *x = s.X + s.Start[r], *y = s.Y + s.Start[r];
    const int n = s.Start[r + 1] - s.Start[r];
    RingPass p{INFINITY, 0, 0, INFINITY, -INFINITY, 0, 0, true};
    // every corner's span is at most twice the size: a corner turned beyond this is clearly turned
    const double turned = STRAIGHT_PART * (2 * size * size + 2 * size + 1);
    double ux = x[n - 1] - x[n - 2], uy = y[n - 1] - y[n - 2];
    double ex = x[0] - cx, ey = y[0] - cy;
    for (int i = 0; i + 1 < n; i++) {
        const double vx = x[i + 1] - x[i], vy = y[i + 1] - y[i];
        const double length = vx * vx + vy * vy;
        p.shortest = length < p.shortest ? length : p.shortest;
        p.longest = length > p.longest ? length : p.longest;
        p.total += length;
        if (!(ux * vx + uy * vy > 0) && !(std::fabs(ux * vy - uy * vx) > turned) && !NoSpike(ux, uy, vx, vy, size))
            p.spikeFree = false;
        const double fx = x[i + 1] - cx, fy = y[i + 1] - cy;
        const double turn = ex * fy - ey * fx, reach = ex * ex + ey * ey;
        p.turnLow = turn < p.turnLow ? turn : p.turnLow;
        p.turnHigh = turn > p.turnHigh ? turn : p.turnHigh;
        p.reach = reach > p.reach ? reach : p.reach;
        p.upward += ey < 0 && fy >= 0;
        ux = vx;
        uy = vy;
        ex = fx;
        ey = fy;
    }
    return p;
}

// The least turn of a ring that goes round its centre once, all its turns of one sign and clear of
// their rounding; 0 for any other ring. Then the ring is star-shaped about the centre: each segment
// lies in the wedge of its ends, at least its line's distance (turn over length) from the centre,
// and two segments that are not neighbours lie in wedges at least the smallest wedge (whose sine is
// at least the least turn over the largest squared distance) apart.
double LeastTurn(const RingPass &p)
{
    if (p.upward != 1)
        return 0;
    const double clear = CLEAR_TURN * p.reach;
    if (p.turnLow > clear)
        return p.turnLow;
    if (p.turnHigh < -clear)
        return -p.turnHigh;
    return 0;
}

// The boxes of an outline's segments grown by the margin at their upper ends, by segment: what the
// pairwise test compares, four pairs at a time.
struct PairBoxes {
    double xl[MOST_PAIRWISE], xh[MOST_PAIRWISE], yl[MOST_PAIRWISE], yh[MOST_PAIRWISE];
};

// Four doubles, and the four answers of comparing them.
typedef double Four __attribute__((vector_size(32)));
typedef long long FourMasks __attribute__((vector_size(32)));

// Whether the grown boxes of segments i and j meet: no margin between them on any side.
inline bool Meet(const PairBoxes &b, int i, int j)
{
    return b.xh[j] >= b.xl[i] && b.xh[i] >= b.xl[j] && b.yh[j] >= b.yl[i] && b.yh[i] >= b.yl[j];
}

// Calls test(j) for every segment j from j0 to j1 - 1 whose box meets that of segment i, in order,
// and false as soon as one gives false: four boxes at a time (the last four taken again where their
// count is no multiple of four), and only where one of them meets one by one again; one by one
// where they are fewer.
template <typename Test>
[[gnu::always_inline]] inline bool EachMeeting(const PairBoxes &b, int i, int j0, int j1, Test test)
{
    if (j1 - j0 < 4) {
        for (int j = j0; j < j1; j++)
            if (Meet(b, i, j) && !test(j))
                return false;
        return true;
    }
    const Four al = b.xl[i] + Four{}, ah = b.xh[i] + Four{}, bl = b.yl[i] + Four{}, bh = b.yh[i] + Four{};
    FourMasks meet = {};
    for (int j = j0;; j = std::min(j + 4, j1 - 4)) {
        Four xl, xh, yl, yh;
        std::memcpy(&xl, b.xl + j, sizeof xl);
        std::memcpy(&xh, b.xh + j, sizeof xh);
        std::memcpy(&yl, b.yl + j, sizeof yl);
        std::memcpy(&yh, b.yh + j, sizeof yh);
        meet |= (xh >= al) & (ah >= xl) & (yh >= bl) & (bh >= yl);
        if (j + 4 >= j1)
            break;
    }
    if (!((meet[0] | meet[1]) | (meet[2] | meet[3])))
        return true;
    for (int j = j0; j < j1; j++)
        if (Meet(b, i, j) && !test(j))
            return false;
    return true;
}

// True when every two segments of the shape that are not neighbours on one ring lie more than
// margin apart, tested pair by pair: the boxes grown by the margin first, the gaps where they meet.
// The boxes are taken along the first segment and across it about the centre (cx, cy), so that
// the long straight sides of a profile turned by any angle keep boxes of no width; the turn's
// rounding (a few units of 1e-16 of the size) is added to the margin.
[[gnu::always_inline]] inline bool Pairwise(const OverlapShape &s, double cx, double cy, double size, double margin)
{
    const int s0 = s.Start[0];
    const double dx = s.X[s0 + 1] - s.X[s0], dy = s.Y[s0 + 1] - s.Y[s0], length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length, uy = dy / length, grown = margin + TURN_ROUNDING * size;
    PairBoxes b;
    int first[3], ringOf[MOST_PAIRWISE];
    int count = 0;
    for (int r = 0; r < s.Rings; r++) {
        first[r] = count;
        const int last = s.Start[r + 1] - 1;
        double ex = s.X[s.Start[r]] - cx, ey = s.Y[s.Start[r]] - cy;
        double pa = ex * ux + ey * uy, pb = ey * ux - ex * uy;
        for (int k = s.Start[r]; k < last; k++, count++) {
            ex = s.X[k + 1] - cx;
            ey = s.Y[k + 1] - cy;
            const double qa = ex * ux + ey * uy, qb = ey * ux - ex * uy;
            b.xl[count] = std::min(pa, qa);
            b.xh[count] = std::max(pa, qa) + grown;
            b.yl[count] = std::min(pb, qb);
            b.yh[count] = std::max(pb, qb) + grown;
            ringOf[count] = r;
            pa = qa;
            pb = qb;
        }
    }
    first[s.Rings] = count;
    for (int i = 0; i < count; i++) {
        // Its neighbours on its ring are left out: the one before it and the one after, for the
        // first segment the ring's last one.
        const int r = ringOf[i], end = first[r + 1], next = i + 1 == end ? i + 1 : i + 2;
        const bool wraps = i == first[r];
        auto apart = [&](int j) {
            return Apart(SegmentOf(s, r, i - first[r]), SegmentOf(s, ringOf[j], j - first[ringOf[j]]), margin);
        };
        if (!EachMeeting(b, i, next, wraps ? end - 1 : count, apart) || (wraps && !EachMeeting(b, i, end, count, apart)))
            return false;
    }
    return true;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KREMIKA_WIDE_PAIRS 1
// The same with 32-byte vectors, for processors that have them.
[[gnu::target("avx2")]] bool PairwiseWide(const OverlapShape &s, double cx, double cy, double size, double margin)
{
    return Pairwise(s, cx, cy, size, margin);
}
#endif

bool PairwiseApart(const OverlapShape &s, double cx, double cy, double size, double margin)
{
#if defined(KREMIKA_WIDE_PAIRS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return PairwiseWide(s, cx, cy, size, margin);
#endif
    return Pairwise(s, cx, cy, size, margin);
}

// The same in a sweep over the segments sorted by x, for outlines of many segments.
bool SweptApart(const OverlapShape &s, double margin)
{
    std::vector<Segment> segments;
    for (int r = 0; r < s.Rings; r++)
        for (int i = 0; i < SegmentCount(s, r); i++)
            segments.push_back(SegmentOf(s, r, i));
    const int counts[2] = {SegmentCount(s, 0), s.Rings > 1 ? SegmentCount(s, 1) : 0};
    std::vector<const Segment *> order(segments.size());
    for (size_t i = 0; i < segments.size(); i++)
        order[i] = &segments[i];
    std::sort(order.begin(), order.end(), [](const Segment *a, const Segment *b) { return a->xmin < b->xmin; });
    std::vector<const Segment *> active;
    active.reserve(order.size());
    for (const Segment *b : order) {
        size_t kept = 0;
        for (const Segment *a : active) {
            if (a->xmax + margin < b->xmin)
                continue; // behind the sweep for good
            active[kept++] = a;
            if (a->ymax + margin < b->ymin || b->ymax + margin < a->ymin)
                continue;
            if (a->ring == b->ring) {
                const int d = std::abs(a->index - b->index);
                if (d == 1 || d == counts[a->ring] - 1)
                    continue;
            }
            if (!Apart(*a, *b, margin))
                return false;
        }
        active.resize(kept);
        active.push_back(b);
    }
    return true;
}

Verdict Prove(const OverlapShape &s)
{
    if (s.Rings < 1 || s.Rings > 2)
        return UNPROVED;
    for (int r = 0; r < s.Rings; r++) {
        const int first = s.Start[r], last = s.Start[r + 1] - 1;
        if (last - first < 3 || s.X[first] != s.X[last] || s.Y[first] != s.Y[last])
            return UNPROVED;
    }
    const double xmin = s.Box[0], xmax = s.Box[1], ymin = s.Box[2], ymax = s.Box[3];
    const double size = std::max(xmax - xmin, ymax - ymin);
    const double farthest = std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)});
    if (!(size >= SMALLEST_SIZE && size <= LARGEST_SIZE && farthest <= FARTHEST * size))
        return UNPROVED;
    const double margin = MARGIN_CELLS * 2 * size / GRID_CELLS;

    // Every segment longer than the margin, every corner no spike, every point finite.
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    RingPass pass[2];
    for (int r = 0; r < s.Rings; r++) {
        pass[r] = PassRing(s, r, cx, cy, size);
        if (!std::isfinite(pass[r].total) || !(pass[r].shortest > margin * margin) || !pass[r].spikeFree)
            return UNPROVED;
    }

    // Two segments that are not neighbours on one ring lie more than the margin apart (Boost's search
    // leaves neighbours out: they share a point). A ring star-shaped about the centre shows it for its
    // own segments; a bore star-shaped about the same centre and within the disc that the outer ring's
    // lines leave free, for the two rings' segments, and it lies inside the outer ring then.
    bool apart = false, inside = false;
    const double outerTurn = LeastTurn(pass[0]);
    if (outerTurn > 0) {
        const double clearance = outerTurn / std::sqrt(pass[0].longest); // from the centre to every line
        const bool own = clearance * (outerTurn / pass[0].reach) > 2 * margin;
        if (s.Rings == 1) {
            apart = own;
        } else {
            const double boreTurn = LeastTurn(pass[1]);
            inside = own && boreTurn > 0 && boreTurn / std::sqrt(pass[1].longest) * (boreTurn / pass[1].reach) > 2 * margin &&
                     clearance - std::sqrt(pass[1].reach) > 2 * margin;
            apart = inside;
        }
    }
    if (!apart) {
        // a bore beyond the outer ring's box is left to is_valid (the outer ring makes the box)
        if (s.Rings > 1)
            for (int k = s.Start[1]; k < s.Start[2]; k++)
                if (!(s.X[k] >= xmin && s.X[k] <= xmax && s.Y[k] >= ymin && s.Y[k] <= ymax))
                    return UNPROVED;
        const int segments = s.Start[s.Rings] - s.Start[0] - s.Rings;
        if (!(segments <= MOST_PAIRWISE ? PairwiseApart(s, cx, cy, size, margin) : SweptApart(s, margin)))
            return UNPROVED;
    }

    // No two segments meet: what is left of is_valid is the rings' orientation and the bore lying
    // inside the outer ring, decided by Boost.Geometry's own procedures.
    if (!(s.Area[0] > 0))
        return PROVED_FALSE;
    if (s.Rings > 1) {
        if (!(s.Area[1] < 0))
            return PROVED_FALSE;
        if (!inside) {
            OverlapPolygon polygon;
            OVERLAPS_POLYGON(s, &polygon);
            if (!bg::covered_by(polygon.inners()[0].front(), polygon.outer()))
                return PROVED_FALSE;
        }
    }
    return PROVED_TRUE;
}

// Rounding of the gaps and of Boost.Geometry's distance stays far below this part of the largest
// coordinate involved.
constexpr double DISTANCE_ROUNDING = 1e-9;
// Pairs of segments near both outlines beyond this count are left to Boost.Geometry.
constexpr size_t MOST_NEAR_PAIRS = 40000;

Verdict Farther(const OverlapShape &a, const OverlapPolygon &pa, const OverlapShape &b, const OverlapPolygon &pb,
                double tol)
{
    const OverlapShape *shapes[2] = {&a, &b};
    double box[2][4];
    double farthest = 0;
    for (int k = 0; k < 2; k++) {
        const OverlapShape &s = *shapes[k];
        if (s.Rings < 1 || s.Rings > 2 || s.Start[s.Rings] - s.Start[0] < 2)
            return UNPROVED;
        double *bx = box[k];
        bx[0] = bx[2] = INFINITY;
        bx[1] = bx[3] = -INFINITY;
        for (int i = s.Start[0]; i < s.Start[s.Rings]; i++) {
            bx[0] = std::min(bx[0], s.X[i]);
            bx[1] = std::max(bx[1], s.X[i]);
            bx[2] = std::min(bx[2], s.Y[i]);
            bx[3] = std::max(bx[3], s.Y[i]);
        }
        farthest = std::max({farthest, std::fabs(bx[0]), std::fabs(bx[1]), std::fabs(bx[2]), std::fabs(bx[3])});
    }
    const double need = tol + DISTANCE_ROUNDING * (farthest + 1);
    if (!std::isfinite(need) || !(tol >= 0))
        return UNPROVED;
    // The segments of each outline near the other one's box.
    std::vector<Segment> near[2];
    for (int k = 0; k < 2; k++) {
        const OverlapShape &s = *shapes[k];
        const double *other = box[1 - k];
        for (int r = 0; r < s.Rings; r++)
            for (int i = 0; i < SegmentCount(s, r); i++) {
                const Segment g = SegmentOf(s, r, i);
                if (!(g.xmax + need < other[0] || other[1] + need < g.xmin || g.ymax + need < other[2] ||
                      other[3] + need < g.ymin))
                    near[k].push_back(g);
            }
    }
    if (near[0].size() * near[1].size() > MOST_NEAR_PAIRS)
        return UNPROVED;
    // Two boundaries that clearly cross meet: Boost.Geometry's distance finds them intersecting.
    bool nearPair = false;
    for (const Segment &p : near[0])
        for (const Segment &q : near[1])
            if (!BoxesApart(p, q, need) && !Apart(p, q, need)) {
                if (Cross(p, q))
                    return PROVED_FALSE;
                nearPair = true;
            }
    if (nearPair)
        return UNPROVED;
    // The boundaries lie more than tol apart: so do the outlines, unless one lies inside the other.
    if (bg::covered_by(pa.outer().front(), pb) || bg::covered_by(pb.outer().front(), pa))
        return PROVED_FALSE;
    return PROVED_TRUE;
}

} // namespace

void OVERLAPS_POLYGON(const OverlapShape &s, OverlapPolygon *polygon)
{
    polygon->clear();
    polygon->inners().resize(static_cast<size_t>(s.Rings > 1 ? s.Rings - 1 : 0));
    for (int r = 0; r < s.Rings; r++) {
        OverlapPolygon::ring_type &ring = r == 0 ? polygon->outer() : polygon->inners()[static_cast<size_t>(r - 1)];
        ring.reserve(static_cast<size_t>(s.Start[r + 1] - s.Start[r]));
        for (int k = s.Start[r]; k < s.Start[r + 1]; k++)
            ring.emplace_back(s.X[k], s.Y[k]);
    }
}

bool OVERLAPS_FARTHER(const OverlapShape &a, const OverlapPolygon &pa, const OverlapShape &b, const OverlapPolygon &pb,
                      double tol, bool *proved)
{
    const Verdict verdict = Farther(a, pa, b, pb, tol);
    if (proved != nullptr)
        *proved = verdict != UNPROVED;
    if (verdict != UNPROVED)
        return verdict == PROVED_TRUE;
    return bg::distance(pa, pb) > tol;
}

bool OVERLAPS_VALID(const OverlapShape &shape, bool *proved)
{
    const Verdict verdict = Prove(shape);
    if (proved != nullptr)
        *proved = verdict != UNPROVED;
    if (verdict != UNPROVED)
        return verdict == PROVED_TRUE;
    OverlapPolygon polygon;
    OVERLAPS_POLYGON(shape, &polygon);
    return bg::is_valid(polygon);
}
