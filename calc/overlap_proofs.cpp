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

// Four doubles, and the four answers of comparing them.
typedef double Four __attribute__((vector_size(32)));
typedef long long FourMasks __attribute__((vector_size(32)));

// Four doubles from p on into *f. (The vector helpers take and give their vectors through pointers
// and references, which pass the same way whatever vectors the processor has.)
[[gnu::always_inline]] inline void Load(Four *f, const double *p)
{
    std::memcpy(f, p, sizeof *f);
}

// The magnitudes of four doubles in place.
[[gnu::always_inline]] inline void Magnitudes(Four *f)
{
    *f = reinterpret_cast<Four>(reinterpret_cast<FourMasks>(*f) & 0x7fffffffffffffffLL);
}

// Whether any of four answers is yes.
[[gnu::always_inline]] inline bool Any(const FourMasks &m)
{
    return ((m[0] | m[1]) | (m[2] | m[3])) != 0;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KREMIKA_WIDE_VECTORS 1
#endif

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

// The segment of the pass from point i of x and y to the next, after the segment (ux, uy).
[[gnu::always_inline]] inline void PassSegment(const double *x, const double *y, int i, double ux, double uy, double cx,
                                               double cy, double size, double turned, RingPass *p)
{
    const double vx = x[i + 1] - x[i], vy = y[i + 1] - y[i];
    const double length = vx * vx + vy * vy;
    p->shortest = length < p->shortest ? length : p->shortest;
    p->longest = length > p->longest ? length : p->longest;
    p->total += length;
    if (!(ux * vx + uy * vy > 0) && !(std::fabs(ux * vy - uy * vx) > turned) && !NoSpike(ux, uy, vx, vy, size))
        p->spikeFree = false;
    const double ex = x[i] - cx, ey = y[i] - cy, fx = x[i + 1] - cx, fy = y[i + 1] - cy;
    const double turn = ex * fy - ey * fx, reach = ex * ex + ey * ey;
    p->turnLow = turn < p->turnLow ? turn : p->turnLow;
    p->turnHigh = turn > p->turnHigh ? turn : p->turnHigh;
    p->reach = reach > p->reach ? reach : p->reach;
    p->upward += ey < 0 && fy >= 0;
}

// The pass over ring r about (cx, cy); size is the outline's, whose box holds every point whose
// corner is trusted here. The first segment (after the ring's last one) and the last few one by
// one, the rest four at a time; a corner that the quick tests leave in doubt gets the full one.
[[gnu::always_inline]] inline RingPass PassRingBody(const OverlapShape &s, int r, double cx, double cy, double size)
{
    const double *x = s.X + s.Start[r], *y = s.Y + s.Start[r];
    const int n = s.Start[r + 1] - s.Start[r];
    RingPass p{INFINITY, 0, 0, INFINITY, -INFINITY, 0, 0, true};
    // every corner's span is at most twice the size: a corner turned beyond this is clearly turned
    const double turned = STRAIGHT_PART * (2 * size * size + 2 * size + 1);
    PassSegment(x, y, 0, x[n - 1] - x[n - 2], y[n - 1] - y[n - 2], cx, cy, size, turned, &p);
    int i = 1;
    if (i + 4 <= n - 1) {
        const Four vcx = cx + Four{}, vcy = cy + Four{}, vturned = turned + Four{};
        Four shortest = INFINITY + Four{}, longest = Four{}, total = Four{};
        Four turnLow = INFINITY + Four{}, turnHigh = -INFINITY + Four{}, reach = Four{};
        FourMasks upward = {};
        for (; i + 4 <= n - 1; i += 4) {
            Four bx, by, px, py, qx, qy;
            Load(&bx, x + i - 1);
            Load(&by, y + i - 1);
            Load(&px, x + i);
            Load(&py, y + i);
            Load(&qx, x + i + 1);
            Load(&qy, y + i + 1);
            const Four ux = px - bx, uy = py - by, vx = qx - px, vy = qy - py;
            const Four length = vx * vx + vy * vy;
            shortest = length < shortest ? length : shortest;
            longest = length > longest ? length : longest;
            total += length;
            Four cross = ux * vy - uy * vx;
            Magnitudes(&cross);
            const FourMasks doubt = ~(ux * vx + uy * vy > 0) & ~(cross > vturned);
            if (Any(doubt))
                for (int k = 0; k < 4; k++)
                    if (doubt[k] && !NoSpike(ux[k], uy[k], vx[k], vy[k], size))
                        p.spikeFree = false;
            const Four ex = px - vcx, ey = py - vcy, fx = qx - vcx, fy = qy - vcy;
            const Four turn = ex * fy - ey * fx, squared = ex * ex + ey * ey;
            turnLow = turn < turnLow ? turn : turnLow;
            turnHigh = turn > turnHigh ? turn : turnHigh;
            reach = squared > reach ? squared : reach;
            upward -= (ey < 0) & (fy >= 0);
        }
        for (int k = 0; k < 4; k++) {
            p.shortest = shortest[k] < p.shortest ? shortest[k] : p.shortest;
            p.longest = longest[k] > p.longest ? longest[k] : p.longest;
            p.total += total[k];
            p.turnLow = turnLow[k] < p.turnLow ? turnLow[k] : p.turnLow;
            p.turnHigh = turnHigh[k] > p.turnHigh ? turnHigh[k] : p.turnHigh;
            p.reach = reach[k] > p.reach ? reach[k] : p.reach;
            p.upward += static_cast<int>(upward[k]);
        }
    }
    for (; i + 1 < n; i++)
        PassSegment(x, y, i, x[i] - x[i - 1], y[i] - y[i - 1], cx, cy, size, turned, &p);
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

// Whether the grown boxes of segments i and j meet: no margin between them on any side.
[[gnu::always_inline]] inline bool Meet(const PairBoxes &b, int i, int j)
{
    return b.xh[j] >= b.xl[i] && b.xh[i] >= b.xl[j] && b.yh[j] >= b.yl[i] && b.yh[i] >= b.yl[j];
}

// Calls test(i + k, j) for each of Rows segments from i on (one or two) and every segment j from j0
// to j1 - 1 whose boxes meet, and false as soon as one gives false: four boxes at a time (the last
// four taken again where their count is no multiple of four), and only where one of them meets one
// by one again; one by one where they are fewer.
template <int Rows, typename Test>
[[gnu::always_inline]] inline bool EachMeeting(const PairBoxes &b, int i, int j0, int j1, Test test)
{
    if (j1 - j0 < 4) {
        for (int k = 0; k < Rows; k++)
            for (int j = j0; j < j1; j++)
                if (Meet(b, i + k, j) && !test(i + k, j))
                    return false;
        return true;
    }
    Four al[Rows], ah[Rows], bl[Rows], bh[Rows];
    FourMasks meet[Rows];
    for (int k = 0; k < Rows; k++) {
        al[k] = b.xl[i + k] + Four{};
        ah[k] = b.xh[i + k] + Four{};
        bl[k] = b.yl[i + k] + Four{};
        bh[k] = b.yh[i + k] + Four{};
        meet[k] = FourMasks{};
    }
    for (int j = j0;; j = std::min(j + 4, j1 - 4)) {
        Four xl, xh, yl, yh;
        Load(&xl, b.xl + j);
        Load(&xh, b.xh + j);
        Load(&yl, b.yl + j);
        Load(&yh, b.yh + j);
        for (int k = 0; k < Rows; k++)
            meet[k] |= (xh >= al[k]) & (ah[k] >= xl) & (yh >= bl[k]) & (bh[k] >= yl);
        if (j + 4 >= j1)
            break;
    }
    for (int k = 0; k < Rows; k++)
        if (Any(meet[k]))
            for (int j = j0; j < j1; j++)
                if (Meet(b, i + k, j) && !test(i + k, j))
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
    auto apart = [&](int i, int j) {
        return Apart(SegmentOf(s, ringOf[i], i - first[ringOf[i]]), SegmentOf(s, ringOf[j], j - first[ringOf[j]]), margin);
    };
    // Each segment against those after it, but for its neighbours on its ring: the one after it, for
    // the first segment also the ring's last one, whose box is put beyond reach for it. Two segments
    // at a time where neither is the first or the last of its ring: the first one takes the segment
    // after the next one alone, and both the rest.
    for (int r = 0; r < s.Rings; r++) {
        const int begin = first[r], end = first[r + 1];
        const double last = b.xh[end - 1];
        b.xh[end - 1] = -INFINITY;
        if (!EachMeeting<1>(b, begin, begin + 1 == end ? end : begin + 2, count, apart))
            return false;
        b.xh[end - 1] = last;
        for (int i = begin + 1; i < end;) {
            if (i + 2 < end) {
                if ((Meet(b, i, i + 2) && !apart(i, i + 2)) || !EachMeeting<2>(b, i, i + 3, count, apart))
                    return false;
                i += 2;
            } else {
                if (!EachMeeting<1>(b, i, i + 1 == end ? end : i + 2, count, apart))
                    return false;
                i++;
            }
        }
    }
    return true;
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

// The segments of ring r near the box (xmin, xmax, ymin, ymax) grown by need into *near: those
// whose ends do not both lie beyond one side of it (the segment's box then lies beyond it, as the
// sums of its sides and need are rounded as those of its ends), four at a time, the last few one by
// one.
[[gnu::always_inline]] inline void NearSegmentsBody(const OverlapShape &s, int r, const double *box, double need,
                                                    std::vector<Segment> *near)
{
    const double *x = s.X + s.Start[r], *y = s.Y + s.Start[r];
    const double left = box[0], right = box[1] + need, low = box[2], high = box[3] + need;
    const int count = SegmentCount(s, r);
    int i = 0;
    if (count >= 4) {
        const Four vneed = need + Four{}, vleft = left + Four{}, vright = right + Four{};
        const Four vlow = low + Four{}, vhigh = high + Four{};
        for (; i + 4 <= count; i += 4) {
            Four px, py, qx, qy;
            Load(&px, x + i);
            Load(&py, y + i);
            Load(&qx, x + i + 1);
            Load(&qy, y + i + 1);
            const FourMasks beyond = ((px + vneed < vleft) & (qx + vneed < vleft)) | ((vright < px) & (vright < qx)) |
                                     ((py + vneed < vlow) & (qy + vneed < vlow)) | ((vhigh < py) & (vhigh < qy));
            for (int k = 0; k < 4; k++)
                if (!beyond[k])
                    near->push_back(SegmentOf(s, r, i + k));
        }
    }
    for (; i < count; i++) {
        const bool beyond = (x[i] + need < left && x[i + 1] + need < left) || (right < x[i] && right < x[i + 1]) ||
                            (y[i] + need < low && y[i + 1] + need < low) || (high < y[i] && high < y[i + 1]);
        if (!beyond)
            near->push_back(SegmentOf(s, r, i));
    }
}

// The tests written with vectors of four doubles, as the default build makes them and, for
// processors that have them, with 32-byte vectors: the same source compiled twice over.
struct VectorTests {
    RingPass (*pass)(const OverlapShape &s, int r, double cx, double cy, double size);
    bool (*pairwise)(const OverlapShape &s, double cx, double cy, double size, double margin);
    void (*near)(const OverlapShape &s, int r, const double *box, double need, std::vector<Segment> *near);
};

RingPass PassRingNarrow(const OverlapShape &s, int r, double cx, double cy, double size)
{
    return PassRingBody(s, r, cx, cy, size);
}

bool PairwiseNarrow(const OverlapShape &s, double cx, double cy, double size, double margin)
{
    return Pairwise(s, cx, cy, size, margin);
}

void NearSegmentsNarrow(const OverlapShape &s, int r, const double *box, double need, std::vector<Segment> *near)
{
    NearSegmentsBody(s, r, box, need, near);
}

const VectorTests NarrowTests = {
    PassRingNarrow,     // the pass over a ring
    PairwiseNarrow,     // the pairwise test of a shape's segments
    NearSegmentsNarrow, // a ring's segments near a box
};

#if defined(KREMIKA_WIDE_VECTORS)
[[gnu::target("avx2")]] RingPass PassRingWide(const OverlapShape &s, int r, double cx, double cy, double size)
{
    return PassRingBody(s, r, cx, cy, size);
}

[[gnu::target("avx2")]] bool PairwiseWide(const OverlapShape &s, double cx, double cy, double size, double margin)
{
    return Pairwise(s, cx, cy, size, margin);
}

[[gnu::target("avx2")]] void NearSegmentsWide(const OverlapShape &s, int r, const double *box, double need,
                                              std::vector<Segment> *near)
{
    NearSegmentsBody(s, r, box, need, near);
}

const VectorTests WideTests = {PassRingWide, PairwiseWide, NearSegmentsWide};
#endif

// The vector tests for this processor.
const VectorTests &Tests()
{
#if defined(KREMIKA_WIDE_VECTORS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return WideTests;
#endif
    return NarrowTests;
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
    const VectorTests &tests = Tests();
    RingPass pass[2] = {};
    for (int r = 0; r < s.Rings; r++) {
        pass[r] = tests.pass(s, r, cx, cy, size);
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
        if (!(segments <= MOST_PAIRWISE ? tests.pairwise(s, cx, cy, size, margin) : SweptApart(s, margin)))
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
        // a valid outline's bore lies inside its outer ring, and so inside the ring's box
        double *bx = box[k];
        std::copy(s.Box, s.Box + 4, bx);
        farthest = std::max({farthest, std::fabs(bx[0]), std::fabs(bx[1]), std::fabs(bx[2]), std::fabs(bx[3])});
    }
    const double need = tol + DISTANCE_ROUNDING * (farthest + 1);
    if (!std::isfinite(need) || !(tol >= 0))
        return UNPROVED;
    // The segments of each outline near the other one's box.
    std::vector<Segment> near[2];
    const VectorTests &tests = Tests();
    for (int k = 0; k < 2; k++) {
        near[k].reserve(16); // mostly a few
        for (int r = 0; r < shapes[k]->Rings; r++)
            tests.near(*shapes[k], r, box[1 - k], need, &near[k]);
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
    // The boundaries lie more than tol apart: so do the outlines, unless one lies inside the other. A
    // point clearly beyond the other one's box is not (each side Boost's winding rule takes there is
    // clearly of its sign), else Boost.Geometry's point-in-polygon test tells.
    const double clear = need - tol;
    auto within = [&](const OverlapShape &s, const OverlapPolygon &ps, const double *other, const OverlapPolygon &po) {
        const double x = s.X[s.Start[0]], y = s.Y[s.Start[0]];
        if (x + clear < other[0] || other[1] + clear < x || y + clear < other[2] || other[3] + clear < y)
            return false;
        return bg::covered_by(ps.outer().front(), po);
    };
    if (within(a, pa, box[1], pb) || within(b, pb, box[0], pa))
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
