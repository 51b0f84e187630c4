// Overlaps and gaps between profiles, found with Boost.Geometry on the outlines the geometry buffer
// records: pairwise intersection areas, and the parts the touching profiles make.
#include "calc/overlaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
using Box = bg::model::box<Point>;

// One compared profile.
struct Shape {
    int16_t slot;
    Polygon polygon;
    Box box;
    double area;
    double depth; // the largest distance of a chord of its outline from the true arc
    std::vector<OverlapSegment> segments;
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

void Extend(SectionExtent *e, Real32 x, Real32 y)
{
    const Real32 ax = std::fabs(x), ay = std::fabs(y);
    e->size = ax > e->size ? ax : e->size;
    e->size = ay > e->size ? ay : e->size;
    e->xmin = x < e->xmin ? x : e->xmin;
    e->xmax = x > e->xmax ? x : e->xmax;
    e->ymin = y < e->ymin ? y : e->ymin;
    e->ymax = y > e->ymax ? y : e->ymax;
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
    for (int i = 1; i <= count; i++)
        Extend(extent, outline->x[i], outline->y[i]);
    const bool bore = kind == KIND_PIPE || kind == KIND_HOLLOW;
    for (int e = 0; e < 2; e++) {
        outline->first[e] = 0;
        outline->last[e] = -1;
        if (e == 0 || bore)
            points.Range(static_cast<int16_t>(e + 1), &outline->first[e], &outline->last[e]);
    }
}

// boost::geometry::distance of two points, as its Pythagoras strategy computes it.
double PointDistance(const Point &a, const Point &b)
{
    const double dy = a.y() - b.y(), dx = a.x() - b.x();
    return std::sqrt(dy * dy + dx * dx);
}

// The ring of element e's points, consecutive points within tol of each other taken once and the
// last left out when it comes back to the first; closed again at the end. Empty when fewer than
// three points are left.
void MakeRing(const Outline &outline, int e, double tol, Ring *ring)
{
    ring->clear();
    const int16_t start = outline.first[e], last = outline.last[e];
    if (start <= 0 || last < start)
        return;
    ring->reserve(static_cast<size_t>(last - start) + 2);
    for (int i = start; i <= last; i++) {
        const Point p(outline.x[i], outline.y[i]);
        if (!ring->empty() && PointDistance(ring->back(), p) <= tol)
            continue;
        ring->push_back(p);
    }
    while (ring->size() > 1 && PointDistance(ring->back(), ring->front()) <= tol)
        ring->pop_back();
    if (ring->size() < 3) {
        ring->clear();
        return;
    }
    ring->push_back(ring->front());
}

// The largest coordinate handed to Boost.Geometry: its validity check and overlay move the points to
// 64-bit integers and throw, ending the program, for coordinates near 1e19; well below that a
// profile is compared, beyond it (a section of the largest values a file holds) it is left out.
constexpr double LARGEST_COMPARED = 1e15;

bool WithinCompared(const Box &box)
{
    return std::fabs(bg::get<bg::min_corner, 0>(box)) <= LARGEST_COMPARED &&
           std::fabs(bg::get<bg::min_corner, 1>(box)) <= LARGEST_COMPARED &&
           std::fabs(bg::get<bg::max_corner, 0>(box)) <= LARGEST_COMPARED &&
           std::fabs(bg::get<bg::max_corner, 1>(box)) <= LARGEST_COMPARED;
}

// The box of the ring's points (as boost::geometry::envelope gives it; the points are finite).
Box RingBox(const Ring &ring)
{
    double xmin = ring[0].x(), xmax = xmin, ymin = ring[0].y(), ymax = ymin;
    for (const Point &p : ring) {
        xmin = p.x() < xmin ? p.x() : xmin;
        xmax = p.x() > xmax ? p.x() : xmax;
        ymin = p.y() < ymin ? p.y() : ymin;
        ymax = p.y() > ymax ? p.y() : ymax;
    }
    return Box(Point(xmin, ymin), Point(xmax, ymax));
}

// The outline as a polygon; false when it has no area, its outline crosses itself, or it lies
// beyond the coordinates that are compared. The rings are put right as boost::geometry::correct
// does, each ring's area taken once more only where it is turned.
bool MakeShape(const Outline &outline, double tol, Shape *shape)
{
    if (outline.incomplete)
        return false;
    shape->slot = outline.slot;
    shape->polygon.clear();
    Ring &outer = shape->polygon.outer();
    MakeRing(outline, 0, tol, &outer);
    double outerArea = bg::area(outer), boreArea = 0;
    bool hasBore = false;
    if (outline.kind == KIND_PIPE || outline.kind == KIND_HOLLOW) {
        // The larger ring is the wall's outside, whatever order the diameters were given in; a bore
        // of no size is no hole.
        Ring bore;
        MakeRing(outline, 1, tol, &bore);
        boreArea = bg::area(bore);
        if (std::fabs(boreArea) > std::fabs(outerArea)) {
            outer.swap(bore);
            std::swap(outerArea, boreArea);
        }
        if (!bore.empty()) {
            shape->polygon.inners().push_back(std::move(bore));
            hasBore = true;
        }
    }
    if (outer.empty())
        return false;
    shape->box = RingBox(outer);
    if (!WithinCompared(shape->box))
        return false;
    if (outerArea < 0) {
        std::reverse(outer.begin(), outer.end());
        outerArea = bg::area(outer);
    }
    if (hasBore && boreArea > 0) {
        Ring &bore = shape->polygon.inners()[0];
        std::reverse(bore.begin(), bore.end());
        boreArea = bg::area(bore);
    }
    // the polygon's area as boost::geometry::area sums it: the outer ring, then the holes from 0
    double holes = 0;
    if (hasBore)
        holes += boreArea;
    shape->area = outerArea + holes;
    if (!(shape->area > 0))
        return false;
    OVERLAPS_SEGMENTS(shape->polygon, &shape->segments);
    const double areas[2] = {outerArea, boreArea};
    if (!OVERLAPS_VALID(shape->polygon, shape->segments, nullptr, areas))
        return false;
    shape->depth = EXACT_CHORD_DEPTH(outline.slot);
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

// The slots of every part, "1, 2, 5 | 3 | 4": the parts in their order, each part's slots in theirs.
std::string PartLists(const OverlapsRecord &o)
{
    std::vector<std::string> lists(static_cast<size_t>(o.Parts) + 1);
    for (int n = 1; n <= MAX_PROFILES; n++) {
        const int16_t part = o.Part[n];
        if (part < 1 || part > o.Parts)
            continue;
        std::string &list = lists[static_cast<size_t>(part)];
        if (!list.empty())
            list += ", ";
        list += std::to_string(n);
    }
    std::string parts;
    for (int16_t k = 1; k <= o.Parts; k++)
        parts += (k > 1 ? " | " : "") + lists[static_cast<size_t>(k)];
    return parts;
}

} // namespace

void OVERLAPS_SECTION(OverlapsRecord *o)
{
    *o = OverlapsRecord{};
    const int count = PROF_SLOTS_IN_USE();
    // One pass over the outlines takes their points and the section's size, which the rings need.
    SectionExtent extent;
    std::vector<Outline> outlines;
    for (int n = 1; n <= count; n++) {
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(static_cast<int16_t>(n), &kind, &mirror, &x0, &y0, &angle);
        if (!PROF_HAS_AREA(kind))
            continue;
        outlines.emplace_back();
        TakeOutline(static_cast<int16_t>(n), kind, &extent, &outlines.back());
    }
    const double size = SizeOf(extent);
    const double rounding = static_cast<double>(OVERLAP_TOUCH_PART) * (size > 0 ? size : 1);

    std::vector<Shape> shapes;
    shapes.reserve(outlines.size());
    for (const Outline &outline : outlines) {
        shapes.emplace_back();
        if (!MakeShape(outline, rounding, &shapes.back())) {
            shapes.pop_back();
            o->Left[o->Unusable++] = outline.slot;
        }
    }
    // The geometry buffer is left with what the last profile's comparison put there: its outline
    // at the origin where its chords were measured, else its outline in place.
    if (!outlines.empty() && (shapes.empty() || shapes.back().slot != outlines.back().slot))
        PROF_OUTLINE(outlines.back().slot);
    o->Checked = static_cast<int16_t>(shapes.size());

    int16_t parent[MAX_PROFILES + 1];
    for (int16_t s = 0; s <= MAX_PROFILES; s++)
        parent[s] = s;
    for (size_t i = 0; i < shapes.size(); i++) {
        for (size_t j = i + 1; j < shapes.size(); j++) {
            const Shape &a = shapes[i], &b = shapes[j];
            const double tol = static_cast<double>(OVERLAP_TOUCH) + rounding + a.depth + b.depth;
            Box near = a.box;
            bg::set<bg::min_corner, 0>(near, bg::get<bg::min_corner, 0>(near) - tol);
            bg::set<bg::min_corner, 1>(near, bg::get<bg::min_corner, 1>(near) - tol);
            bg::set<bg::max_corner, 0>(near, bg::get<bg::max_corner, 0>(near) + tol);
            bg::set<bg::max_corner, 1>(near, bg::get<bg::max_corner, 1>(near) + tol);
            if (!bg::intersects(near, b.box))
                continue; // too far apart to touch
            if (OVERLAPS_FARTHER(a.polygon, a.segments, b.polygon, b.segments, tol))
                continue;
            const int16_t ra = Root(parent, a.slot), rb = Root(parent, b.slot);
            if (ra != rb)
                parent[ra > rb ? ra : rb] = ra < rb ? ra : rb;
            Polygons shared;
            bg::intersection(a.polygon, b.polygon, shared);
            const double area = bg::area(shared), perimeter = bg::perimeter(shared);
            if (area > 0 && 2 * area > tol * perimeter && o->Pairs < OVERLAP_MOST_PAIRS)
                o->Pair[o->Pairs++] = OverlapPairRecord{a.slot, b.slot, static_cast<Real32>(area)};
        }
    }

    // Parts numbered in the order of their first slot.
    int16_t number[MAX_PROFILES + 1] = {};
    for (const Shape &s : shapes) {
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
        char line[200];
        if (russian)
            std::snprintf(line, sizeof line, "Профили %d и %d перекрываются: общая площадь %s учтена дважды",
                          static_cast<int>(p.First), static_cast<int>(p.Second), CALC_WITH_UNIT(p.Area, DIM_AREA).c_str());
        else
            std::snprintf(line, sizeof line, "profiles %d and %d overlap by an area of %s, counted twice",
                          static_cast<int>(p.First), static_cast<int>(p.Second), CALC_WITH_UNIT(p.Area, DIM_AREA).c_str());
        lines.push_back(line);
    }
    if (o.Parts > 1) {
        const std::string parts = PartLists(o);
        char head[120];
        if (russian)
            std::snprintf(head, sizeof head, "Сечение состоит из %d несвязанных частей: ", static_cast<int>(o.Parts));
        else
            std::snprintf(head, sizeof head, "the section falls into %d separate parts: ", static_cast<int>(o.Parts));
        lines.push_back(head + parts);
    }
    if (o.Unusable > 0) {
        std::string left;
        for (int16_t k = 0; k < o.Unusable && k <= MAX_PROFILES; k++)
            left += (k > 0 ? ", " : "") + std::to_string(o.Left[k]);
        lines.push_back((russian ? "Не проверены на перекрытие (нет площади или контур самопересекается): "
                                 : "not checked for overlaps (no area, or the outline crosses itself): ") +
                        left);
    }
    return lines;
}

std::string OVERLAPS_TABLE(const OverlapsRecord &o)
{
    const std::vector<std::string> lines = OVERLAP_WARNINGS(o, false);
    std::string out;
    for (const std::string &line : lines)
        out += "  warning: " + line + "\n";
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
