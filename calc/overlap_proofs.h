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
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

// A point of a compared outline, and the outline: a counter-clockwise outer ring and clockwise holes,
// every ring closed (its first point repeated at its end).
using OverlapPoint = boost::geometry::model::d2::point_xy<double>;
using OverlapPolygon = boost::geometry::model::polygon<OverlapPoint, false, true>;

// A compared outline as plain arrays: ring r (0 the outer one, 1 the bore) holds the points X[k] and
// Y[k] for k from Start[r] to Start[r + 1] - 1, its first point repeated at its end, in the order
// the polygon's rings have them. Area[r] is the ring's area as boost::geometry::area gives it, Box
// the box of the outer ring's points (xmin, xmax, ymin, ymax).
struct OverlapShape {
    const double *X, *Y;
    int Rings; // 1 or 2
    int Start[3];
    double Area[2];
    double Box[4];
};

// The Boost.Geometry polygon of the shape's points, ring by ring.
void OVERLAPS_POLYGON(const OverlapShape &shape, OverlapPolygon *polygon);

// boost::geometry::is_valid of the shape's polygon, bit for bit in its decision. Most of that check's
// time goes on its search for crossings, which it makes on the points moved to a grid of integers (a
// ten-millionth of the outline's size); the fast test proves instead that every two segments that do
// not share a point lie more than a few grid cells apart, so the grid cannot bring them together,
// that no corner is a spike, and then decides the rest (the orientation of the rings, the bore
// inside the outer ring) from the rings' areas and Boost.Geometry's point-in-ring procedure. The
// segments are shown apart by the rings' shape where it allows (a ring seen from its box's centre
// turning one way through a single turn, as a pipe's walls are), else pair by pair. Where it cannot
// prove that (a crossing, segments almost touching, a corner almost turned back, coordinates far
// from their outline's size), is_valid decides. *proved, when given, tells whether the fast test
// decided.
bool OVERLAPS_VALID(const OverlapShape &shape, bool *proved = nullptr);

// boost::geometry::distance(pa, pb) > tol, bit for bit in its decision, for two outlines that
// OVERLAPS_VALID finds valid; a and b are the same outlines as arrays. Proved where every two segments of the two lie clearly more than tol apart (then the
// outlines are that far apart unless one lies inside the other, which Boost.Geometry's point-in-
// polygon test tells) and left to distance where some come within a hair of tol. *proved, when
// given, tells whether the fast test decided.
bool OVERLAPS_FARTHER(const OverlapShape &a, const OverlapPolygon &pa, const OverlapShape &b, const OverlapPolygon &pb,
                      double tol, bool *proved = nullptr);
