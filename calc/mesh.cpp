// Meshing the section with the constrained Delaunay mesher: the rings are snapped where they touch,
// inserted as constraints, the cells that lie in no profile are left out by seeds, and the triangles
// are refined, then given their middle nodes.
#include "calc/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

// The crossings are inserted one by one on purpose (see Cdt below); the advice to keep a hierarchy of
// constraints instead is not wanted on the error stream.
#define CGAL_NO_CDT_2_WARNING
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "calc/overlaps.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Delaunay_mesh_vertex_base_2<Kernel>;
using FaceBase = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using BaseCdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_intersections_tag>;

// Profiles that overlap have crossing outlines; the crossings are computed, not refused. The
// crossing point is rounded to doubles, so it lies on neither outline exactly: the plain way splits
// the crossed edge at it as if it lay on that edge, which holds only while the point is strictly
// inside both triangles beside the edge. A point rounded onto a corner, or outside them (crossings at
// grazing angles, outlines through each other's corners), would leave faces turned over and the
// triangulation broken; such a crossing is taken the careful way of an inexact kernel instead, which
// places the point where it really lies or snaps it to the nearest end.
//
// The mesher works in doubles as well, and outlines that cross a hair from each other's corners leave
// edges and faces far below its reach: the middle of such an edge rounds onto an end, and the centre
// of a sliver is not a number. The points it inserts and the centres it takes are checked here,
// before anything is changed, and the mesh is given up (Unmeshable) rather than built wrong.
struct Unmeshable {};

class Cdt : public BaseCdt {
  public:
    // The mesher reaches these by the triangulation's own type, so they stand in for the base's.
    Point circumcenter(Face_handle f) const
    {
        const Point c = BaseCdt::circumcenter(f);
        if (!std::isfinite(c.x()) || !std::isfinite(c.y()))
            throw Unmeshable{};
        return c;
    }
    template <class EdgeIt, class FaceIt>
    Vertex_handle star_hole(const Point &p, EdgeIt edgeBegin, EdgeIt edgeEnd, FaceIt faceBegin, FaceIt faceEnd)
    {
        if (!StarsCleanly(p, edgeBegin, edgeEnd))
            throw Unmeshable{};
        return BaseCdt::star_hole(p, edgeBegin, edgeEnd, faceBegin, faceEnd);
    }
    template <class EdgeIt>
    Vertex_handle star_hole(const Point &p, EdgeIt edgeBegin, EdgeIt edgeEnd)
    {
        if (!StarsCleanly(p, edgeBegin, edgeEnd))
            throw Unmeshable{};
        return BaseCdt::star_hole(p, edgeBegin, edgeEnd);
    }

  protected:
    Vertex_handle intersect(Face_handle f, int i, Vertex_handle vaa, Vertex_handle vbb) override
    {
        const Point &pa = vaa->point(), &pb = vbb->point();
        const Point &pc = f->vertex(cw(i))->point(), &pd = f->vertex(ccw(i))->point();
        Point pi;
        if (CGAL::intersection(geom_traits(), pa, pb, pc, pd, pi, CGAL::Exact_intersections_tag()) &&
            SplitsCleanly(f, i, pi))
            return BaseCdt::intersect(f, i, vaa, vbb);
        return BaseCdt::intersect(f, i, vaa, vbb, CGAL::Exact_predicates_tag());
    }

  private:
    // Whether p, joined to every edge around the hole (each seen from the face outside it), makes
    // triangles that all turn counter-clockwise; edges at the infinite vertex bound no triangle.
    template <class EdgeIt>
    bool StarsCleanly(const Point &p, EdgeIt edgeBegin, EdgeIt edgeEnd) const
    {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        int edges = 0;
        for (EdgeIt e = edgeBegin; e != edgeEnd; ++e, ++edges) {
            const Vertex_handle a = e->first->vertex(cw(e->second)), b = e->first->vertex(ccw(e->second));
            if (is_infinite(a) || is_infinite(b))
                continue;
            if (orientation(a->point(), b->point(), p) != CGAL::LEFT_TURN)
                return false;
        }
        return edges >= 3;
    }

    // Whether p, put into the edge (f, i), leaves the four triangles it makes counter-clockwise.
    bool SplitsCleanly(Face_handle f, int i, const Point &p) const
    {
        const Face_handle g = f->neighbor(i);
        if (is_infinite(f) || is_infinite(g))
            return false;
        const int j = mirror_index(f, i);
        const Point &c = f->vertex(cw(i))->point(), &d = f->vertex(ccw(i))->point();
        const Point &p0 = f->vertex(i)->point(), &p1 = g->vertex(j)->point();
        return orientation(p0, d, p) == CGAL::LEFT_TURN && orientation(c, p0, p) == CGAL::LEFT_TURN &&
               orientation(p1, c, p) == CGAL::LEFT_TURN && orientation(d, p1, p) == CGAL::LEFT_TURN;
    }
};
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<Cdt>;
using Point = Cdt::Point;
using Face = Cdt::Face_handle;

// Handles hash by the address of what they point to.
struct HandleHash {
    template <class H>
    size_t operator()(const H &h) const
    {
        return std::hash<const void *>()(static_cast<const void *>(&*h));
    }
};
using FaceMap = std::unordered_map<Face, int, HandleHash>;

// The shape bound of the mesher: 0.125 keeps every angle above about 20.7 degrees.
constexpr double SHAPE_BOUND = 0.125;

struct Ring {
    int Region;
    std::vector<RegionPoint> P;
    Real64 XMin, YMin, XMax, YMax;
};

void Box(Ring *r)
{
    r->XMin = r->XMax = r->P[0].X;
    r->YMin = r->YMax = r->P[0].Y;
    for (const RegionPoint &p : r->P) {
        r->XMin = std::min(r->XMin, p.X);
        r->XMax = std::max(r->XMax, p.X);
        r->YMin = std::min(r->YMin, p.Y);
        r->YMax = std::max(r->YMax, p.Y);
    }
}

bool Near(const Ring &a, const Ring &b, Real64 tol)
{
    return a.XMin <= b.XMax + tol && b.XMin <= a.XMax + tol && a.YMin <= b.YMax + tol && b.YMin <= a.YMax + tol;
}

// Outlines that touch share their points: a point of one ring within tol of a point of an earlier
// ring of another profile becomes that point, and a point within tol of another profile's edge is
// moved onto the edge and put into it.
void Snap(std::vector<Ring> *rings, Real64 tol)
{
    const size_t n = rings->size();
    for (size_t b = 0; b < n; ++b) {
        for (size_t a = 0; a < b; ++a) {
            Ring &ra = (*rings)[a], &rb = (*rings)[b];
            if (ra.Region == rb.Region || !Near(ra, rb, tol))
                continue;
            for (RegionPoint &p : rb.P)
                for (const RegionPoint &q : ra.P)
                    if (std::hypot(p.X - q.X, p.Y - q.Y) <= tol)
                        p = q;
        }
    }
    struct Insert {
        size_t Edge;
        Real64 T;
        RegionPoint P;
    };
    std::vector<std::vector<Insert>> inserts(n);
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = 0; b < n; ++b) {
            Ring &ra = (*rings)[a], &rb = (*rings)[b];
            if (ra.Region == rb.Region || !Near(ra, rb, tol))
                continue;
            const size_t m = ra.P.size();
            for (RegionPoint &p : rb.P) {
                for (size_t e = 0; e < m; ++e) {
                    const RegionPoint &s = ra.P[e], &t = ra.P[(e + 1) % m];
                    const Real64 dx = t.X - s.X, dy = t.Y - s.Y, len2 = dx * dx + dy * dy;
                    if (!(len2 > 0))
                        continue;
                    const Real64 u = ((p.X - s.X) * dx + (p.Y - s.Y) * dy) / len2;
                    const Real64 len = std::sqrt(len2);
                    if (u * len <= tol || (1 - u) * len <= tol)
                        continue;
                    const RegionPoint f{s.X + u * dx, s.Y + u * dy};
                    if (std::hypot(p.X - f.X, p.Y - f.Y) > tol)
                        continue;
                    p = f;
                    inserts[a].push_back({e, u, f});
                    break;
                }
            }
        }
    }
    for (size_t a = 0; a < n; ++a) {
        if (inserts[a].empty())
            continue;
        std::vector<Insert> &list = inserts[a];
        std::sort(list.begin(), list.end(),
                  [](const Insert &x, const Insert &y) { return x.Edge < y.Edge || (x.Edge == y.Edge && x.T < y.T); });
        std::vector<RegionPoint> out;
        size_t k = 0;
        Ring &r = (*rings)[a];
        for (size_t e = 0; e < r.P.size(); ++e) {
            out.push_back(r.P[e]);
            for (; k < list.size() && list[k].Edge == e; ++k)
                out.push_back(list[k].P);
        }
        r.P = out;
    }
}

// The first region (in slot order) that holds the point, or -1.
int RegionAt(const RegionsRecord &regions, Real64 x, Real64 y)
{
    for (size_t r = 0; r < regions.Regions.size(); ++r)
        if (REGIONS_INSIDE(regions.Regions[r], x, y))
            return static_cast<int>(r);
    return -1;
}

Point Centre(const Face &f)
{
    const Point &a = f->vertex(0)->point(), &b = f->vertex(1)->point(), &c = f->vertex(2)->point();
    return Point((a.x() + b.x() + c.x()) / 3, (a.y() + b.y() + c.y()) / 3);
}

Real64 Area(const Face &f)
{
    const Point &a = f->vertex(0)->point(), &b = f->vertex(1)->point(), &c = f->vertex(2)->point();
    return ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
}

// The cells of the triangulation between constraints: each finite face's cell number, and for each
// cell its largest face. Only faces for which keep holds are visited.
template <class Keep>
void Cells(Cdt &cdt, Keep keep, FaceMap *cell, std::vector<Face> *largest)
{
    cell->clear();
    largest->clear();
    for (Cdt::Finite_faces_iterator f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        const Face start = f;
        if (!keep(start) || cell->count(start) != 0)
            continue;
        const int id = static_cast<int>(largest->size());
        largest->push_back(start);
        std::vector<Face> stack = {start};
        (*cell)[start] = id;
        while (!stack.empty()) {
            const Face g = stack.back();
            stack.pop_back();
            if (Area(g) > Area((*largest)[static_cast<size_t>(id)]))
                (*largest)[static_cast<size_t>(id)] = g;
            for (int i = 0; i < 3; ++i) {
                const Face h = g->neighbor(i);
                if (g->is_constrained(i) || cdt.is_infinite(h) || !keep(h) || cell->count(h) != 0)
                    continue;
                (*cell)[h] = id;
                stack.push_back(h);
            }
        }
    }
}

} // namespace

namespace {

bool Mesh(const RegionsRecord &regions, Real64 maxArea, MeshRecord *mesh, std::string *error)
{
    *mesh = MeshRecord{};
    Real64 area = 0;
    for (const RegionRecord &r : regions.Regions)
        area += r.Area;
    if (!(area > 0)) {
        *error = "the section has no area to mesh";
        return false;
    }
    if (!(maxArea > 0))
        maxArea = area * MESH_DEFAULT_PART;
    const Real64 tol = static_cast<Real64>(OVERLAP_TOUCH) + MESH_TOUCH_PART * regions.Size;
    std::vector<Ring> rings;
    for (size_t r = 0; r < regions.Regions.size(); ++r) {
        for (const std::vector<RegionPoint> &p : regions.Regions[r].Rings) {
            Ring ring{static_cast<int>(r), p, 0, 0, 0, 0};
            Box(&ring);
            rings.push_back(ring);
        }
    }
    Snap(&rings, tol);

    Cdt cdt;
    for (const Ring &ring : rings) {
        const size_t n = ring.P.size();
        for (size_t i = 0; i < n; ++i) {
            const RegionPoint &p = ring.P[i], &q = ring.P[(i + 1) % n];
            if (p.X == q.X && p.Y == q.Y)
                continue;
            cdt.insert_constraint(Point(p.X, p.Y), Point(q.X, q.Y));
        }
    }
    // A seed in every cell that lies in no profile keeps the mesher out of it.
    FaceMap cell;
    std::vector<Face> largest;
    Cells(cdt, [](const Face &) { return true; }, &cell, &largest);
    std::vector<Point> seeds;
    for (const Face &f : largest) {
        const Point c = Centre(f);
        if (RegionAt(regions, c.x(), c.y()) < 0)
            seeds.push_back(c);
    }
    const double edge = std::sqrt(4 * maxArea / std::sqrt(3.0));
    // Outlines that nearly touch, farther apart than the snap, would draw the elements down to their
    // gap along their whole length; the refinement is given up, rather than run without end.
    CGAL::Delaunay_mesher_2<Cdt, Criteria> mesher(cdt, Criteria(SHAPE_BOUND, edge));
    mesher.set_seeds(seeds.begin(), seeds.end(), false);
    mesher.init();
    while (!mesher.is_refinement_done()) {
        mesher.step_by_step_refine_mesh();
        if (cdt.number_of_vertices() > static_cast<size_t>(MESH_MOST_CORNERS)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the mesh would need more than %d corners: outlines nearly touch (or give a larger "
                          "--mesh-size)",
                          MESH_MOST_CORNERS);
            *error = text;
            return false;
        }
    }

    // The region of every cell of the refined mesh, from one point of it.
    Cells(cdt, [](const Face &f) { return f->is_in_domain(); }, &cell, &largest);
    std::vector<int> cellRegion;
    for (const Face &f : largest) {
        const Point c = Centre(f);
        cellRegion.push_back(RegionAt(regions, c.x(), c.y()));
    }

    std::unordered_map<Cdt::Vertex_handle, int32_t, HandleHash> corner;
    std::vector<Face> faces;
    for (Cdt::Finite_faces_iterator f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        const Face face = f;
        if (!face->is_in_domain() || cellRegion[static_cast<size_t>(cell[face])] < 0)
            continue;
        faces.push_back(face);
        for (int i = 0; i < 3; ++i) {
            const Cdt::Vertex_handle v = face->vertex(i);
            if (corner.emplace(v, static_cast<int32_t>(mesh->X.size())).second) {
                mesh->X.push_back(v->point().x());
                mesh->Y.push_back(v->point().y());
            }
        }
    }
    mesh->Corners = static_cast<int32_t>(mesh->X.size());
    std::map<std::pair<int32_t, int32_t>, int32_t> middle;
    std::unordered_map<Face, int32_t, HandleHash> index;
    for (const Face &face : faces) {
        std::array<int32_t, 6> e{};
        for (int i = 0; i < 3; ++i)
            e[static_cast<size_t>(i)] = corner[face->vertex(i)];
        for (int i = 0; i < 3; ++i) {
            const int32_t a = e[static_cast<size_t>(i)], b = e[static_cast<size_t>((i + 1) % 3)];
            const std::pair<int32_t, int32_t> key(std::min(a, b), std::max(a, b));
            auto found = middle.find(key);
            if (found == middle.end()) {
                found = middle.emplace(key, static_cast<int32_t>(mesh->X.size())).first;
                mesh->X.push_back((mesh->X[static_cast<size_t>(a)] + mesh->X[static_cast<size_t>(b)]) / 2);
                mesh->Y.push_back((mesh->Y[static_cast<size_t>(a)] + mesh->Y[static_cast<size_t>(b)]) / 2);
            }
            e[static_cast<size_t>(3 + i)] = found->second;
        }
        index[face] = static_cast<int32_t>(mesh->Elements.size());
        mesh->Elements.push_back(e);
        mesh->Region.push_back(cellRegion[static_cast<size_t>(cell[face])]);
    }
    // The connected parts: elements joined across any edge they share.
    mesh->Part.assign(faces.size(), -1);
    for (size_t s = 0; s < faces.size(); ++s) {
        if (mesh->Part[s] >= 0)
            continue;
        const int32_t part = mesh->Parts++;
        std::vector<Face> stack = {faces[s]};
        mesh->Part[s] = part;
        while (!stack.empty()) {
            const Face g = stack.back();
            stack.pop_back();
            for (int i = 0; i < 3; ++i) {
                const auto found = index.find(g->neighbor(i));
                if (found == index.end() || mesh->Part[static_cast<size_t>(found->second)] >= 0)
                    continue;
                mesh->Part[static_cast<size_t>(found->second)] = part;
                stack.push_back(found->first);
            }
        }
    }
    if (mesh->Elements.empty()) {
        *error = "the section has no area to mesh";
        return false;
    }
    return true;
}

} // namespace

bool MESH_SECTION(const RegionsRecord &regions, Real64 maxArea, MeshRecord *mesh, std::string *error)
{
    // Where CGAL's own checks are compiled in, they fail at the same points, a step earlier.
    try {
        return Mesh(regions, maxArea, mesh, error);
    } catch (const Unmeshable &) {
    } catch (const CGAL::Failure_exception &) {
    }
    *mesh = MeshRecord{};
    *error = "outlines cross or meet within a rounding error of each other's corners: the mesh cannot be made";
    return false;
}
