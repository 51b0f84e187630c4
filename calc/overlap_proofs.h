// Fast exact tests of the overlap check: the validity of a compared outline as Boost.Geometry's
// is_valid decides it, and whether two outlines lie farther apart than a tolerance as its distance
// decides it, proved by tests of our own wherever they can and left to Boost.Geometry elsewhere.
#pragma once
#include <vector>

// Input that Boost.Geometry cannot take apart is kept away beforehand (is_valid), so its overlay
// never has cause to throw; every file of the overlap check sees Boost.Geometry so.
#define BOOST_GEOMETRY_OVERLAY_NO_THROW
// Its rescaling of two geometries leaves a factor unset only when both are empty, which ours never
// are; the compiler cannot see that through the overlay.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

// A point of a compared outline, and the outline: a counter-clockwise outer ring and clockwise holes,
// every ring closed (its first point repeated at its end).
using OverlapPoint = boost::geometry::model::d2::point_xy<double>;
using OverlapPolygon = boost::geometry::model::polygon<OverlapPoint, false, true>;

// One segment of an outline's ring: its ends, its box, its ring (0 the outer one) and its place there.
struct OverlapSegment {
    double x0, y0, x1, y1;
    double xmin, xmax, ymin, ymax;
    int ring, index;
};

// The segments of every ring of the polygon, ring by ring, for OVERLAPS_VALID and OVERLAPS_FARTHER.
void OVERLAPS_SEGMENTS(const OverlapPolygon &polygon, std::vector<OverlapSegment> *segments);

// boost::geometry::is_valid(polygon), bit for bit in its decision. Most of that check's time goes on
// its search for crossings, which it makes on the points moved to a grid of integers (a ten-millionth
// of the outline's size); the fast test proves instead that every two segments that do not share a
// point lie more than a few grid cells apart, so the grid cannot bring them together, that no corner
// is a spike, and then decides the rest (the orientation of the rings, the bore inside the outer
// ring) with Boost.Geometry's own area and point-in-ring procedures. Where it cannot prove that (a
// crossing, segments almost touching, a corner almost turned back, coordinates far from their
// outline's size), is_valid decides. segments are the polygon's, as OVERLAPS_SEGMENTS lists them.
// *proved, when given, tells whether the fast test decided. areas, when given, are the areas
// boost::geometry::area gives the outer ring and the bore, so they need not be taken again.
bool OVERLAPS_VALID(const OverlapPolygon &polygon, const std::vector<OverlapSegment> &segments,
                    bool *proved = nullptr, const double *areas = nullptr);

// boost::geometry::distance(a, b) > tol, bit for bit in its decision; sa and sb are the polygons'
// segments. Proved where every two segments of the two lie clearly more than tol apart (then the
// outlines are that far apart unless one lies inside the other, which Boost.Geometry's point-in-
// polygon test tells) and left to distance where some come within a hair of tol. *proved, when
// given, tells whether the fast test decided.
bool OVERLAPS_FARTHER(const OverlapPolygon &a, const std::vector<OverlapSegment> &sa, const OverlapPolygon &b,
                      const std::vector<OverlapSegment> &sb, double tol, bool *proved = nullptr);
