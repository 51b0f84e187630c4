// The fast tests of the overlap check: segments shown apart along one of the axes that measure their
// distance, for the validity in a sweep over an outline's segments sorted by x.
#include "calc/overlap_proofs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

namespace bg = boost::geometry;
using Ring = OverlapPolygon::ring_type;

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

using Segment = OverlapSegment;

// A segment from p to q of the ring's place index.
Segment MakeSegment(double px, double py, double qx, double qy, int ring, int index)
{
    return Segment{px, py, qx, qy, std::min(px, qx), std::max(px, qx), std::min(py, qy), std::max(py, qy), ring, index};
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

// True when the corner prev-cur-next is surely no spike to Boost: clearly turned, or going on.
bool NoSpike(double px, double py, double cx, double cy, double nx, double ny, double size)
{
    const double ux = cx - px, uy = cy - py, vx = nx - cx, vy = ny - cy;
    const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
    // at least the largest coordinate difference of the three points
    const double span = std::max(std::fabs(ux), std::fabs(uy)) + std::max(std::fabs(vx), std::fabs(vy));
    if (std::fabs(cross) > STRAIGHT_PART * (size * span + span + 1))
        return true;
    return dot > 0.5 * std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
}

// The outer ring and the bore of the polygon, as OVERLAPS_SEGMENTS lists them.
const Ring &RingOf(const OverlapPolygon &polygon, int r)
{
    return r == 0 ? polygon.outer() : polygon.inners()[static_cast<size_t>(r - 1)];
}

Verdict Prove(const OverlapPolygon &polygon, const std::vector<Segment> &segments, const double *areas)
{
    const Ring &outer = polygon.outer();
    if (polygon.inners().size() > 1 || outer.size() < 4)
        return UNPROVED;
    double xmin = outer[0].x(), xmax = xmin, ymin = outer[0].y(), ymax = ymin;
    for (const OverlapPoint &p : outer) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return UNPROVED;
        xmin = std::min(xmin, p.x());
        xmax = std::max(xmax, p.x());
        ymin = std::min(ymin, p.y());
        ymax = std::max(ymax, p.y());
    }
    const double size = std::max(xmax - xmin, ymax - ymin);
    const double farthest = std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)});
    if (!(size >= SMALLEST_SIZE && size <= LARGEST_SIZE && farthest <= FARTHEST * size))
        return UNPROVED;
    const double margin = MARGIN_CELLS * 2 * size / GRID_CELLS;

    const int rings = 1 + static_cast<int>(polygon.inners().size());
    for (int r = 0; r < rings; r++) {
        const Ring &ring = RingOf(polygon, r);
        const size_t n = ring.size();
        if (n < 4 || ring.front().x() != ring.back().x() || ring.front().y() != ring.back().y())
            return UNPROVED;
        for (size_t i = 0; i + 1 < n; i++) {
            const OverlapPoint &p = ring[i], &q = ring[i + 1];
            // a bore beyond the outer ring's box is left to is_valid (the outer ring makes the box)
            if (r > 0 && !(p.x() >= xmin && p.x() <= xmax && p.y() >= ymin && p.y() <= ymax))
                return UNPROVED;
            const double dx = q.x() - p.x(), dy = q.y() - p.y();
            if (!(dx * dx + dy * dy > margin * margin))
                return UNPROVED;
            // the corner at the segment's start, with the segment before it (the last one at the start)
            const OverlapPoint &b = i > 0 ? ring[i - 1] : ring[n - 2];
            if (!NoSpike(b.x(), b.y(), p.x(), p.y(), q.x(), q.y(), size))
                return UNPROVED;
        }
    }

    // Pairs of segments within the margin in x, then in y, must be shown apart, but for neighbours
    // on one ring (Boost's search leaves those out: they share a point).
    const int outerCount = static_cast<int>(outer.size()) - 1;
    const int innerCount = rings > 1 ? static_cast<int>(polygon.inners()[0].size()) - 1 : 0;
    if (segments.size() != static_cast<size_t>(outerCount + innerCount))
        return UNPROVED; // not this polygon's segments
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
                const int count = a->ring == 0 ? outerCount : innerCount;
                const int d = std::abs(a->index - b->index);
                if (d == 1 || d == count - 1)
                    continue;
            }
            if (!Apart(*a, *b, margin))
                return UNPROVED;
        }
        active.resize(kept);
        active.push_back(b);
    }

    // No two segments meet: what is left of is_valid is the rings' orientation and the bore lying
    // inside the outer ring, decided by Boost.Geometry's own procedures.
    if (!((areas ? areas[0] : bg::area(outer)) > 0))
        return PROVED_FALSE;
    if (rings > 1) {
        const Ring &bore = polygon.inners()[0];
        if (!((areas ? areas[1] : bg::area(bore)) < 0) || !bg::covered_by(bore.front(), outer))
            return PROVED_FALSE;
    }
    return PROVED_TRUE;
}

// Rounding of the gaps and of Boost.Geometry's distance stays far below this part of the largest
// coordinate involved.
constexpr double DISTANCE_ROUNDING = 1e-9;
// Pairs of segments near both outlines beyond this count are left to Boost.Geometry.
constexpr size_t MOST_NEAR_PAIRS = 40000;

Verdict Farther(const OverlapPolygon &a, const std::vector<Segment> &sa, const OverlapPolygon &b,
                const std::vector<Segment> &sb, double tol)
{
    if (sa.empty() || sb.empty())
        return UNPROVED;
    double box[2][4];
    const std::vector<Segment> *sets[2] = {&sa, &sb};
    double farthest = 0;
    for (int k = 0; k < 2; k++) {
        double *bx = box[k];
        bx[0] = bx[2] = INFINITY;
        bx[1] = bx[3] = -INFINITY;
        for (const Segment &s : *sets[k]) {
            bx[0] = std::min(bx[0], s.xmin);
            bx[1] = std::max(bx[1], s.xmax);
            bx[2] = std::min(bx[2], s.ymin);
            bx[3] = std::max(bx[3], s.ymax);
        }
        farthest = std::max({farthest, std::fabs(bx[0]), std::fabs(bx[1]), std::fabs(bx[2]), std::fabs(bx[3])});
    }
    const double need = tol + DISTANCE_ROUNDING * (farthest + 1);
    if (!std::isfinite(need) || !(tol >= 0))
        return UNPROVED;
    // The segments of each outline near the other one's box.
    std::vector<const Segment *> near[2];
    for (int k = 0; k < 2; k++) {
        const double *other = box[1 - k];
        for (const Segment &s : *sets[k])
            if (!(s.xmax + need < other[0] || other[1] + need < s.xmin || s.ymax + need < other[2] ||
                  other[3] + need < s.ymin))
                near[k].push_back(&s);
    }
    if (near[0].size() * near[1].size() > MOST_NEAR_PAIRS)
        return UNPROVED;
    // Two boundaries that clearly cross meet: Boost.Geometry's distance finds them intersecting.
    bool nearPair = false;
    for (const Segment *p : near[0])
        for (const Segment *q : near[1])
            if (!BoxesApart(*p, *q, need) && !Apart(*p, *q, need)) {
                if (Cross(*p, *q))
                    return PROVED_FALSE;
                nearPair = true;
            }
    if (nearPair)
        return UNPROVED;
    // The boundaries lie more than tol apart: so do the outlines, unless one lies inside the other.
    if (bg::covered_by(a.outer().front(), b) || bg::covered_by(b.outer().front(), a))
        return PROVED_FALSE;
    return PROVED_TRUE;
}

} // namespace

void OVERLAPS_SEGMENTS(const OverlapPolygon &polygon, std::vector<OverlapSegment> *segments)
{
    const int rings = 1 + static_cast<int>(polygon.inners().size());
    size_t count = 0;
    for (int r = 0; r < rings; r++) {
        const size_t points = RingOf(polygon, r).size();
        count += points > 0 ? points - 1 : 0;
    }
    segments->resize(count);
    Segment *out = segments->data();
    for (int r = 0; r < rings; r++) {
        const Ring &ring = RingOf(polygon, r);
        for (size_t i = 0; i + 1 < ring.size(); i++)
            *out++ = MakeSegment(ring[i].x(), ring[i].y(), ring[i + 1].x(), ring[i + 1].y(), r, static_cast<int>(i));
    }
}

bool OVERLAPS_FARTHER(const OverlapPolygon &a, const std::vector<OverlapSegment> &sa, const OverlapPolygon &b,
                      const std::vector<OverlapSegment> &sb, double tol, bool *proved)
{
    const Verdict verdict = Farther(a, sa, b, sb, tol);
    if (proved != nullptr)
        *proved = verdict != UNPROVED;
    if (verdict != UNPROVED)
        return verdict == PROVED_TRUE;
    return bg::distance(a, b) > tol;
}

bool OVERLAPS_VALID(const OverlapPolygon &polygon, const std::vector<OverlapSegment> &segments, bool *proved,
                    const double *areas)
{
    const Verdict verdict = Prove(polygon, segments, areas);
    if (proved != nullptr)
        *proved = verdict != UNPROVED;
    if (verdict != UNPROVED)
        return verdict == PROVED_TRUE;
    return bg::is_valid(polygon);
}
