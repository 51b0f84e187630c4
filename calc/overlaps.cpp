// Overlaps and gaps between profiles, found with Boost.Geometry on the outlines the geometry buffer
// records: pairwise intersection areas, and the parts the touching profiles make.
#include "calc/overlaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "geometry/buffer.h"
#include "calc/calc_report.h"
#include "calc/exact_arcs.h"
#include "calc/overlap_proofs.h"
#include "section/outline.h"
#include "base/number_text.h"

namespace {

namespace bg = boost::geometry;
using Json = nlohmann::ordered_json;
using Point = OverlapPoint;
// Counter-clockwise outer rings and closed rings, as the outlines are recorded.
using Polygon = OverlapPolygon;
using Ring = Polygon::ring_type;
using Polygons = bg::model::multi_polygon<Polygon>;

// One compared profile: its rings in the section's point store, and its polygon for Boost.Geometry
// once a neighbour comes near enough to need it.
struct Shape {
    int16_t slot;
    OverlapShape rings;
    double area;
    double depth; // the largest distance of a chord of its outline from the true arc
    int polygon;  // its entry in the polygons made, -1 before
};

// The points of one profile with area as its outline records them, taken in one pass with the
// section's size: read in place from the kept outline (which nothing made in the comparison
// changes), else copied from the geometry buffer, which the next outline takes over.
struct Outline {
    int16_t slot, kind;
    bool incomplete; // the group could not be stored whole
    const Real32 *x, *y; // the points, by number
    int16_t first[2], last[2]; // the first element's points and the second's (the pipe's bore)
    std::vector<Real32> copyX, copyY;
};

// The running size of the section: the largest coordinate, and the box of the points so far. A
// NaN coordinate is passed over (no comparison takes it); which zero comes of +0 and -0 does not
// matter here, where only sizes come of them.
struct SectionExtent {
    Real32 size = 0, xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY;
};

// Four floats, and four 32-bit integers of the same bits.
typedef float FourFloats __attribute__((vector_size(16)));
typedef int32_t FourBits __attribute__((vector_size(16)));

// Four points from p on.
FourFloats FourAt(const Real32 *p)
{
    FourFloats f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

// The magnitudes of four floats.
FourFloats Magnitudes(FourFloats f)
{
    return reinterpret_cast<FourFloats>(reinterpret_cast<FourBits>(f) & 0x7fffffff);
}

// A box four lanes wide: each lane the least and largest x and y of the points it took, each side
// kept as the comparisons of the one-by-one loops keep it (a NaN is passed over).
struct FourBox {
    FourFloats xl, xh, yl, yh;
};

// The box whose every lane starts from (xmin, xmax, ymin, ymax).
FourBox FourBoxFrom(Real32 xmin, Real32 xmax, Real32 ymin, Real32 ymax)
{
    return FourBox{xmin + FourFloats{}, xmax + FourFloats{}, ymin + FourFloats{}, ymax + FourFloats{}};
}

// Four points more, one a lane.
void Take(FourBox *b, const FourFloats &px, const FourFloats &py)
{
    b->xl = px < b->xl ? px : b->xl;
    b->xh = px > b->xh ? px : b->xh;
    b->yl = py < b->yl ? py : b->yl;
    b->yh = py > b->yh ? py : b->yh;
}

// The lanes' sides into the box (xmin, xmax, ymin, ymax).
void Merge(const FourBox &b, Real32 *side)
{
    for (int k = 0; k < 4; k++) {
        side[0] = b.xl[k] < side[0] ? b.xl[k] : side[0];
        side[1] = b.xh[k] > side[1] ? b.xh[k] : side[1];
        side[2] = b.yl[k] < side[2] ? b.yl[k] : side[2];
        side[3] = b.yh[k] > side[3] ? b.yh[k] : side[3];
    }
}

// The points x[first..last] and y[first..last] into the extent: per axis the least and largest
// value and the largest magnitude, each kept as the comparisons above keep it, so the order the
// points are taken in changes nothing: four at a time (the last four taken again where their count
// is no multiple of four), one by one where they are fewer.
void Extend(SectionExtent *e, const Real32 *x, const Real32 *y, int first, int last)
{
    Real32 size = e->size, side[4] = {e->xmin, e->xmax, e->ymin, e->ymax};
    if (last - first >= 3) {
        FourFloats s4 = size + FourFloats{};
        FourBox box = FourBoxFrom(side[0], side[1], side[2], side[3]);
        for (int i = first;; i = std::min(i + 4, last - 3)) {
            const FourFloats px = FourAt(x + i), py = FourAt(y + i), ax = Magnitudes(px), ay = Magnitudes(py);
            s4 = ax > s4 ? ax : s4;
            s4 = ay > s4 ? ay : s4;
            Take(&box, px, py);
            if (i + 4 > last)
                break;
        }
        for (int k = 0; k < 4; k++)
            size = s4[k] > size ? s4[k] : size;
        Merge(box, side);
        first = last + 1;
    }
    for (int i = first; i <= last; i++) {
        const Real32 ax = std::fabs(x[i]), ay = std::fabs(y[i]);
        size = ax > size ? ax : size;
        size = ay > size ? ay : size;
        side[0] = x[i] < side[0] ? x[i] : side[0];
        side[1] = x[i] > side[1] ? x[i] : side[1];
        side[2] = y[i] < side[2] ? y[i] : side[2];
        side[3] = y[i] > side[3] ? y[i] : side[3];
    }
    *e = SectionExtent{size, side[0], side[1], side[2], side[3]};
}

// The largest coordinate or box side of the points taken (a side of no points gives way).
double SizeOf(const SectionExtent &e)
{
    const double width = static_cast<double>(e.xmax) - e.xmin, height = static_cast<double>(e.ymax) - e.ymin;
    const double side = std::isnan(width) ? height : std::isnan(height) || width > height ? width : height;
    return side > e.size ? side : e.size;
}

// Slot n's outline into *outline, and every point of its group into the section's extent.
void TakeOutline(int16_t n, int16_t kind, SectionExtent *extent, Outline *outline)
{
    OutlineView view;
    const OutlinePoints points = PROF_OUTLINE_POINTS(n, ProfileTable.X[n], ProfileTable.Y[n], &view);
    const int count = points.PointCount();
    outline->slot = n;
    outline->kind = kind;
    outline->incomplete = points.kept == nullptr && GeometryBuffer.Incomplete;
    if (points.kept) {
        outline->x = view.X;
        outline->y = view.Y;
    } else {
        outline->copyX.assign(static_cast<size_t>(count) + 1, 0.0f);
        outline->copyY.assign(static_cast<size_t>(count) + 1, 0.0f);
        for (int i = 1; i <= count; i++)
            points.Get(i, &outline->copyX[static_cast<size_t>(i)], &outline->copyY[static_cast<size_t>(i)]);
        outline->x = outline->copyX.data();
        outline->y = outline->copyY.data();
    }
    Extend(extent, outline->x, outline->y, 1, count);
    const bool bore = kind == KIND_PIPE || kind == KIND_HOLLOW;
    for (int e = 0; e < 2; e++) {
        outline->first[e] = 0;
        outline->last[e] = -1;
        if (e == 0 || bore)
            points.Range(static_cast<int16_t>(e + 1), &outline->first[e], &outline->last[e]);
    }
}

// The points the rings of the compared outlines take at most: every point of their elements and
// each ring's first again.
size_t RingPoints(const Outline &outline)
{
    size_t points = 0;
    for (int e = 0; e < 2; e++)
        if (outline.first[e] > 0 && outline.last[e] >= outline.first[e])
            points += static_cast<size_t>(outline.last[e] - outline.first[e]) + 2;
    return points;
}

// The tolerances for which Spread can tell points apart in 32-bit differences, whose rounding is
// within 2^-24 of them, while their twice is still a normal float.
constexpr double SPREAD_LEAST = 1e-30, SPREAD_MOST = 1e30;

// True when every point of x and y from first + 1 to last lies clearly farther from the one before
// it than tol, so that boost::geometry::distance finds the two more than tol apart: a 32-bit
// difference of their x or their y beyond twice tol; then *box is the box of the points from first
// to last - 1 (the last one is often left out as the first one again), each side as the comparisons
// of MakeRing find it. Four points at a time, the last four taken again where their count is no
// multiple of four.
bool Spread(const Real32 *x, const Real32 *y, int first, int last, double tol, double *box)
{
    if (last - first < 4 || !(tol >= SPREAD_LEAST && tol <= SPREAD_MOST))
        return false;
    const FourFloats twice = static_cast<Real32>(2 * tol) + FourFloats{};
    FourBox lanes = FourBoxFrom(x[first], x[first], y[first], y[first]);
    FourBits near = {};
    for (int i = first + 1;; i = std::min(i + 4, last - 3)) {
        const FourFloats px = FourAt(x + i - 1), py = FourAt(y + i - 1), qx = FourAt(x + i), qy = FourAt(y + i);
        near |= ~((Magnitudes(px - qx) > twice) | (Magnitudes(py - qy) > twice));
        Take(&lanes, px, py);
        if (i + 4 > last)
            break;
    }
    if ((near[0] | near[1]) | (near[2] | near[3]))
        return false;
    Real32 side[4] = {x[first], x[first], y[first], y[first]};
    Merge(lanes, side);
    for (int k = 0; k < 4; k++)
        box[k] = side[k];
    return true;
}

// A ring of element e's points at x and y, with its box (xmin, xmax, ymin, ymax): consecutive points
// within tol of each other (as boost::geometry::distance measures them) taken once and the last left
// out when it comes back to the first; closed again at the end. Its number of points, 0 when fewer
// than three are left.
int MakeRing(const Outline &outline, int e, double tol, double *x, double *y, double *box)
{
    const int16_t start = outline.first[e], last = outline.last[e];
    if (start <= 0 || last < start)
        return 0;
    const Real32 *px = outline.x, *py = outline.y;
    int n = 0;
    bool boxed = false; // whether the box holds the last point taken
    if (Spread(px, py, start, last, tol, box)) {
        // no point is within tol of the one before it: every one is taken
        n = last - start + 1;
        for (int i = 0; i < n; i++) {
            x[i] = px[start + i];
            y[i] = py[start + i];
        }
    } else {
        boxed = true;
        double xmin = px[start], xmax = xmin, ymin = py[start], ymax = ymin;
        for (int i = start; i <= last; i++) {
            const double qx = px[i], qy = py[i];
            if (n > 0) {
                const double dy = y[n - 1] - qy, dx = x[n - 1] - qx;
                if (std::sqrt(dy * dy + dx * dx) <= tol)
                    continue;
            }
            x[n] = qx;
            y[n] = qy;
            n++;
            xmin = qx < xmin ? qx : xmin;
            xmax = qx > xmax ? qx : xmax;
            ymin = qy < ymin ? qy : ymin;
            ymax = qy > ymax ? qy : ymax;
        }
        box[0] = xmin;
        box[1] = xmax;
        box[2] = ymin;
        box[3] = ymax;
    }
    const int taken = n;
    bool dropped = false; // a point other than the first one
    while (n > 1) {
        const double dy = y[n - 1] - y[0], dx = x[n - 1] - x[0];
        if (!(std::sqrt(dy * dy + dx * dx) <= tol))
            break;
        n--;
        dropped |= x[n] != x[0] || y[n] != y[0];
    }
    if (n < 3)
        return 0;
    if (!boxed && n == taken) { // the last point into the box
        const double qx = x[n - 1], qy = y[n - 1];
        box[0] = qx < box[0] ? qx : box[0];
        box[1] = qx > box[1] ? qx : box[1];
        box[2] = qy < box[2] ? qy : box[2];
        box[3] = qy > box[3] ? qy : box[3];
    }
    if (dropped && (boxed || n < taken - 1)) { // the box of the points left
        box[0] = box[1] = x[0];
        box[2] = box[3] = y[0];
        for (int i = 1; i < n; i++) {
            box[0] = x[i] < box[0] ? x[i] : box[0];
            box[1] = x[i] > box[1] ? x[i] : box[1];
            box[2] = y[i] < box[2] ? y[i] : box[2];
            box[3] = y[i] > box[3] ? y[i] : box[3];
        }
    }
    x[n] = x[0];
    y[n] = y[0];
    return n + 1;
}

// boost::geometry::area of the closed ring of n points, summed as it sums a counter-clockwise
// polygon's ring: from the last point back to the first.
double RingArea(const double *x, const double *y, int n)
{
    if (n < 4)
        return 0;
    double sum = 0;
    for (int i = n - 1; i > 0; i--)
        sum += (x[i] + x[i - 1]) * (y[i] - y[i - 1]);
    return sum / 2;
}

// The ring of n points turned round, as std::reverse turns a closed ring.
void Reverse(double *x, double *y, int n)
{
    std::reverse(x, x + n);
    std::reverse(y, y + n);
}

// The largest coordinate handed to Boost.Geometry: its validity check and overlay move the points to
// 64-bit integers and throw, ending the program, for coordinates near 1e19; well below that a
// profile is compared, beyond it (a section of the largest values a file holds) it is left out.
constexpr double LARGEST_COMPARED = 1e15;

bool WithinCompared(const double *box)
{
    return std::fabs(box[0]) <= LARGEST_COMPARED && std::fabs(box[2]) <= LARGEST_COMPARED &&
           std::fabs(box[1]) <= LARGEST_COMPARED && std::fabs(box[3]) <= LARGEST_COMPARED;
}

// The outline's rings into the point store at x and y (from *used on, which it moves past them);
// false when it has no area, its outline crosses itself, or it lies beyond the coordinates that are
// compared. The rings are put right as boost::geometry::correct does, each ring's area taken once
// more only where it is turned.
bool MakeShape(const Outline &outline, double tol, double *x, double *y, size_t *used, Shape *shape)
{
    if (outline.incomplete)
        return false;
    shape->slot = outline.slot;
    shape->polygon = -1;
    OverlapShape &s = shape->rings;
    double *ox = x + *used, *oy = y + *used;
    double bores[4];
    int outer = MakeRing(outline, 0, tol, ox, oy, s.Box), bore = 0;
    double outerArea = RingArea(ox, oy, outer), boreArea = 0;
    double *bx = ox + outer, *by = oy + outer;
    if (outline.kind == KIND_PIPE || outline.kind == KIND_HOLLOW) {
        // The larger ring is the wall's outside, whatever order the diameters were given in; a bore
        // of no size is no hole.
        bore = MakeRing(outline, 1, tol, bx, by, bores);
        boreArea = RingArea(bx, by, bore);
        if (std::fabs(boreArea) > std::fabs(outerArea)) {
            // the bore's points first: both rings turned round as a whole, then each one back
            Reverse(ox, oy, outer + bore);
            Reverse(ox, oy, bore);
            Reverse(ox + bore, oy + bore, outer);
            std::swap(outer, bore);
            std::swap(outerArea, boreArea);
            std::copy(bores, bores + 4, s.Box);
            bx = ox + outer;
            by = oy + outer;
        }
    }
    if (outer == 0)
        return false;
    if (!WithinCompared(s.Box))
        return false;
    if (outerArea < 0) {
        Reverse(ox, oy, outer);
        outerArea = RingArea(ox, oy, outer);
    }
    if (bore > 0 && boreArea > 0) {
        Reverse(bx, by, bore);
        boreArea = RingArea(bx, by, bore);
    }
    // the polygon's area as boost::geometry::area sums it: the outer ring, then the holes from 0
    double holes = 0;
    if (bore > 0)
        holes += boreArea;
    shape->area = outerArea + holes;
    if (!(shape->area > 0))
        return false;
    s.X = x;
    s.Y = y;
    s.Rings = bore > 0 ? 2 : 1;
    s.Start[0] = static_cast<int>(*used);
    s.Start[1] = s.Start[0] + outer;
    s.Start[2] = s.Start[1] + bore;
    s.Area[0] = outerArea;
    s.Area[1] = boreArea;
    if (!OVERLAPS_VALID(s))
        return false;
    *used += static_cast<size_t>(outer + bore);
    shape->depth = EXACT_CHORD_DEPTH_KEPT(outline.slot);
    return true;
}

// The shortest decimal that reads back as the same 32-bit value, as the calculator's JSON writes it.
Json Json32(Real32 v)
{
    return ShortestDecimal(v == 0 ? 0.0f : static_cast<float>(v));
}

// The root of slot s in the union of touching profiles.
int16_t Root(int16_t *parent, int16_t s)
{
    while (parent[s] != s)
        s = parent[s] = parent[parent[s]];
    return s;
}

// The slots of every part, "1, 2, 5 | 3 | 4", after *out: the parts in their order, each part's
// slots in theirs (each slot linked to the next one of its part).
void AppendPartLists(const OverlapsRecord &o, std::string *out)
{
    std::vector<int16_t> head(static_cast<size_t>(o.Parts) + 1, 0);
    int16_t next[MAX_PROFILES + 1] = {};
    for (int16_t n = MAX_PROFILES; n >= 1; n--) {
        const int16_t part = o.Part[n];
        if (part < 1 || part > o.Parts)
            continue;
        next[n] = head[static_cast<size_t>(part)];
        head[static_cast<size_t>(part)] = n;
    }
    for (int16_t k = 1; k <= o.Parts; k++) {
        if (k > 1)
            *out += " | ";
        const int16_t first = head[static_cast<size_t>(k)];
        for (int16_t n = first; n != 0; n = next[n]) {
            if (n != first)
                *out += ", ";
            *out += std::to_string(n);
        }
    }
}

// The line as snprintf leaves it in a buffer of size bytes.
void CutAt(std::string *line, size_t size)
{
    if (line->size() >= size)
        line->resize(size - 1);
}

} // namespace

void OVERLAPS_SECTION(OverlapsRecord *o)
{
    // Pair beyond the pairs found is not written: the record is large, the rest small.
    o->Checked = 0;
    o->Pairs = 0;
    o->Parts = 0;
    std::fill(o->Part, o->Part + MAX_PROFILES + 1, int16_t{0});
    o->Unusable = 0;
    std::fill(o->Left, o->Left + MAX_PROFILES + 1, int16_t{0});
    const int count = PROF_SLOTS_IN_USE();
    // One pass over the outlines takes their points and the section's size, which the rings need.
    SectionExtent extent;
    std::vector<Outline> outlines;
    outlines.reserve(static_cast<size_t>(count));
    size_t points = 0;
    for (int n = 1; n <= count; n++) {
        const int16_t kind = ProfileTable.Kind[n];
        if (!PROF_HAS_AREA(kind))
            continue;
        outlines.emplace_back();
        TakeOutline(static_cast<int16_t>(n), kind, &extent, &outlines.back());
        points += RingPoints(outlines.back());
    }
    const double size = SizeOf(extent);
    const double rounding = static_cast<double>(OVERLAP_TOUCH_PART) * (size > 0 ? size : 1);

    // Every shape's rings in one store, which the shapes point into.
    std::unique_ptr<double[]> storeX(new double[points + 1]), storeY(new double[points + 1]);
    size_t used = 0;
    Shape shapes[MAX_PROFILES];
    int checked = 0;
    for (const Outline &outline : outlines) {
        if (MakeShape(outline, rounding, storeX.get(), storeY.get(), &used, &shapes[checked]))
            checked++;
        else
            o->Left[o->Unusable++] = outline.slot;
    }
    // The geometry buffer is left with what the last profile's comparison put there: its outline
    // at the origin where its chords were measured, else its outline in place.
    if (!outlines.empty()) {
        if (checked > 0 && shapes[checked - 1].slot == outlines.back().slot)
            PROF_OUTLINE_AT(outlines.back().slot, 0.0f, 0.0f);
        else
            PROF_OUTLINE(outlines.back().slot);
    }
    o->Checked = static_cast<int16_t>(checked);

    // The polygons of the shapes that come near another one, made once.
    std::vector<Polygon> polygons;
    polygons.reserve(static_cast<size_t>(checked));
    auto polygonOf = [&](Shape *shape) -> const Polygon & {
        if (shape->polygon < 0) {
            shape->polygon = static_cast<int>(polygons.size());
            polygons.emplace_back();
            OVERLAPS_POLYGON(shape->rings, &polygons.back());
        }
        return polygons[static_cast<size_t>(shape->polygon)];
    };
    int16_t parent[MAX_PROFILES + 1];
    for (int16_t s = 0; s <= MAX_PROFILES; s++)
        parent[s] = s;
    // No pair's tolerance is larger than the one of the two deepest chords, summed the same way; boxes
    // apart by that are apart by the pair's own (a NaN depth makes every pair take its own).
    double deepest = 0;
    for (int k = 0; k < checked; k++)
        deepest = !(shapes[k].depth <= deepest) ? shapes[k].depth : deepest;
    const double most = static_cast<double>(OVERLAP_TOUCH) + rounding + deepest + deepest;
    for (int i = 0; i < checked; i++) {
        const double *ab = shapes[i].rings.Box;
        const double grown[4] = {ab[0] - most, ab[1] + most, ab[2] - most, ab[3] + most};
        for (int j = i + 1; j < checked; j++) {
            Shape &a = shapes[i], &b = shapes[j];
            const double *bb = b.rings.Box;
            if (grown[1] < bb[0] || grown[0] > bb[1] || grown[3] < bb[2] || grown[2] > bb[3])
                continue;
            const double tol = static_cast<double>(OVERLAP_TOUCH) + rounding + a.depth + b.depth;
            // a's box grown by tol against b's, as boost::geometry::intersects takes two boxes
            if (ab[1] + tol < bb[0] || ab[0] - tol > bb[1] || ab[3] + tol < bb[2] || ab[2] - tol > bb[3])
                continue; // too far apart to touch
            const Polygon &pa = polygonOf(&a), &pb = polygonOf(&b);
            if (OVERLAPS_FARTHER(a.rings, pa, b.rings, pb, tol))
                continue;
            const int16_t ra = Root(parent, a.slot), rb = Root(parent, b.slot);
            if (ra != rb)
                parent[ra > rb ? ra : rb] = ra < rb ? ra : rb;
            Polygons shared;
            bg::intersection(pa, pb, shared);
            const double area = bg::area(shared), perimeter = bg::perimeter(shared);
            if (area > 0 && 2 * area > tol * perimeter && o->Pairs < OVERLAP_MOST_PAIRS)
                o->Pair[o->Pairs++] = OverlapPairRecord{a.slot, b.slot, static_cast<Real32>(area)};
        }
    }

    // Parts numbered in the order of their first slot.
    int16_t number[MAX_PROFILES + 1] = {};
    for (int k = 0; k < checked; k++) {
        const Shape &s = shapes[k];
        const int16_t root = Root(parent, s.slot);
        if (number[root] == 0)
            number[root] = ++o->Parts;
        o->Part[s.slot] = number[root];
    }
}

std::vector<std::string> OVERLAP_WARNINGS(const OverlapsRecord &o, bool russian)
{
    std::vector<std::string> lines;
    for (int16_t k = 0; k < o.Pairs && k < OVERLAP_MOST_PAIRS; k++) {
        const OverlapPairRecord &p = o.Pair[k];
        std::string line;
        line.reserve(200);
        line += russian ? "Профили " : "profiles ";
        line += std::to_string(p.First);
        line += russian ? " и " : " and ";
        line += std::to_string(p.Second);
        line += russian ? " перекрываются: общая площадь " : " overlap by an area of ";
        line += CALC_WITH_UNIT(p.Area, DIM_AREA);
        line += russian ? " учтена дважды" : ", counted twice";
        CutAt(&line, 200);
        lines.push_back(std::move(line));
    }
    if (o.Parts > 1) {
        std::string line;
        line.reserve(400);
        line += russian ? "Сечение состоит из " : "the section falls into ";
        line += std::to_string(o.Parts);
        line += russian ? " несвязанных частей: " : " separate parts: ";
        CutAt(&line, 120);
        AppendPartLists(o, &line);
        lines.push_back(std::move(line));
    }
    if (o.Unusable > 0) {
        std::string line = russian ? "Не проверены на перекрытие (нет площади или контур самопересекается): "
                                   : "not checked for overlaps (no area, or the outline crosses itself): ";
        for (int16_t k = 0; k < o.Unusable && k <= MAX_PROFILES; k++) {
            if (k > 0)
                line += ", ";
            line += std::to_string(o.Left[k]);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string OVERLAPS_TABLE(const OverlapsRecord &o)
{
    const std::vector<std::string> lines = OVERLAP_WARNINGS(o, false);
    size_t size = 0;
    for (const std::string &line : lines)
        size += line.size() + 12;
    std::string out;
    out.reserve(size);
    for (const std::string &line : lines) {
        out += "  warning: ";
        out += line;
        out += '\n';
    }
    return out;
}

nlohmann::ordered_json OVERLAPS_JSON(const OverlapsRecord &o)
{
    Json pairs = Json::array();
    for (int16_t k = 0; k < o.Pairs && k < OVERLAP_MOST_PAIRS; k++) {
        const OverlapPairRecord &p = o.Pair[k];
        pairs.push_back(Json{{"Slots", {p.First, p.Second}}, {"Area", Json32(CALC_IN_UNITS(p.Area, DIM_AREA))}});
    }
    Json parts = Json::array();
    for (int16_t k = 1; k <= o.Parts; k++) {
        Json slots = Json::array();
        for (int n = 1; n <= MAX_PROFILES; n++)
            if (o.Part[n] == k)
                slots.push_back(n);
        parts.push_back(slots);
    }
    Json left = Json::array();
    for (int16_t k = 0; k < o.Unusable && k <= MAX_PROFILES; k++)
        left.push_back(o.Left[k]);
    return Json{{"Overlaps", pairs}, {"Parts", o.Parts}, {"PartSlots", parts}, {"Unusable", left}};
}
