// The validity of a compared outline as Boost.Geometry's is_valid decides it, found by a fast exact
// test of our own wherever that test can prove the answer, and by is_valid itself elsewhere.
#pragma once

#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

// A point of a compared outline, and the outline: a counter-clockwise outer ring and clockwise holes,
// every ring closed (its first point repeated at its end).
using OverlapPoint = boost::geometry::model::d2::point_xy<double>;
using OverlapPolygon = boost::geometry::model::polygon<OverlapPoint, false, true>;

// boost::geometry::is_valid(polygon), bit for bit in its decision. Most of that check's time goes on
// its search for crossings, which it makes on the points moved to a grid of integers (a ten-millionth
// of the outline's size); the fast test proves instead that every two segments that do not share a
// point lie more than a few grid cells apart, so the grid cannot bring them together, that no corner
// is a spike, and then decides the rest (the orientation of the rings, the bore inside the outer
// ring) with Boost.Geometry's own area and point-in-ring procedures. Where it cannot prove that (a
// crossing, segments almost touching, a corner almost turned back, coordinates far from their
// outline's size), is_valid decides. *proved, when given, tells whether the fast test decided.
bool OVERLAPS_VALID(const OverlapPolygon &polygon, bool *proved = nullptr);
