// Overlaps and gaps between profiles, found with Boost.Geometry on the outlines the geometry buffer
// records: pairwise intersection areas, and the parts the touching profiles make.
#include "calc/overlaps.h"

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

// The points of element e of the group, consecutive points within tol of each other taken once and
// the last left out when it comes back to the first; closed again at the end.
Ring ElementRing(int16_t e, double tol)
{
    Ring ring;
    int16_t start = 0, last = 0;
    BUF_RANGE(e, &start, &last);
    if (start <= 0 || last < start)
        return ring;
    ring.reserve(static_cast<size_t>(last - start) + 2);
    for (int i = start; i <= last; i++) {
        Real32 x, y, z;
        BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
        const Point p(x, y);
        if (!ring.empty() && bg::distance(ring.back(), p) <= tol)
            continue;
        ring.push_back(p);
    }
    while (ring.size() > 1 && bg::distance(ring.back(), ring.front()) <= tol)
        ring.pop_back();
    if (ring.size() < 3)
        return Ring{};
    ring.push_back(ring.front());
    return ring;
}

// std::fmax and std::fmin (a NaN gives way to the other value) without a call into the C library;
// which zero they give of +0 and -0 does not matter here, where only sizes come of them.
double Larger(double a, double b)
{
    return std::isnan(a) ? b : std::isnan(b) ? a : a > b ? a : b;
}

double Smaller(double a, double b)
{
    return std::isnan(a) ? b : std::isnan(b) ? a : a < b ? a : b;
}

// The largest coordinate or box side of the outlines of slots 1..count of the kinds with an area.
double SectionSize(int count)
{
    double size = 0, xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool any = false;
    for (int n = 1; n <= count; n++) {
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(static_cast<int16_t>(n), &kind, &mirror, &x0, &y0, &angle);
        if (!PROF_HAS_AREA(kind))
            continue;
        PROF_OUTLINE(static_cast<int16_t>(n));
        for (int i = 1; i <= GeometryBuffer.PointCount; i++) {
            Real32 x, y, z;
            BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
            size = Larger(size, Larger(std::fabs(x), std::fabs(y)));
            xmin = any ? Smaller(xmin, x) : x;
            xmax = any ? Larger(xmax, x) : x;
            ymin = any ? Smaller(ymin, y) : y;
            ymax = any ? Larger(ymax, y) : y;
            any = true;
        }
    }
    return Larger(size, Larger(xmax - xmin, ymax - ymin));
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

// Slot n as a polygon; false when it has no area, its outline crosses itself, or it lies beyond the
// coordinates that are compared.
bool MakeShape(int16_t n, double tol, Shape *shape)
{
    PROF_OUTLINE(n);
    if (GeometryBuffer.Incomplete)
        return false;
    int16_t kind, mirror;
    Real32 x0, y0, angle;
    PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
    shape->slot = n;
    shape->polygon.clear();
    Ring outer = ElementRing(1, tol);
    if (kind == KIND_PIPE || kind == KIND_HOLLOW) {
        // The larger ring is the wall's outside, whatever order the diameters were given in; a bore
        // of no size is no hole.
        Ring bore = ElementRing(2, tol);
        if (std::fabs(bg::area(bore)) > std::fabs(bg::area(outer)))
            outer.swap(bore);
        if (!bore.empty())
            shape->polygon.inners().push_back(bore);
    }
    if (outer.empty())
        return false;
    shape->polygon.outer() = outer;
    bg::envelope(shape->polygon, shape->box);
    if (!WithinCompared(shape->box))
        return false;
    bg::correct(shape->polygon);
    shape->area = bg::area(shape->polygon);
    if (!(shape->area > 0))
        return false;
    OVERLAPS_SEGMENTS(shape->polygon, &shape->segments);
    if (!OVERLAPS_VALID(shape->polygon, shape->segments))
        return false;
    shape->depth = EXACT_CHORD_DEPTH(n);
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

std::string SlotList(const OverlapsRecord &o, int16_t part)
{
    std::string list;
    for (int n = 1; n <= MAX_PROFILES; n++) {
        if (o.Part[n] != part)
            continue;
        if (!list.empty())
            list += ", ";
        list += std::to_string(n);
    }
    return list;
}

} // namespace

void OVERLAPS_SECTION(OverlapsRecord *o)
{
    *o = OverlapsRecord{};
    const int count = PROF_SLOTS_IN_USE();
    const double size = SectionSize(count);
    const double rounding = static_cast<double>(OVERLAP_TOUCH_PART) * (size > 0 ? size : 1);

    std::vector<Shape> shapes;
    for (int n = 1; n <= count; n++) {
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(static_cast<int16_t>(n), &kind, &mirror, &x0, &y0, &angle);
        if (!PROF_HAS_AREA(kind))
            continue;
        Shape shape;
        if (MakeShape(static_cast<int16_t>(n), rounding, &shape))
            shapes.push_back(std::move(shape));
        else
            o->Left[o->Unusable++] = static_cast<int16_t>(n);
    }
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
        std::string parts;
        for (int16_t k = 1; k <= o.Parts; k++)
            parts += (k > 1 ? " | " : "") + SlotList(o, k);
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
