// The section properties with fillets and pipe walls taken as true arcs, beside the chorded values
// the designer shows, so the engineer sees what the chording costs.
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "calc/calc_report.h"
#include "base/numbers.h"

// The integrals of one region about the origin of its coordinates, counter-clockwise boundaries
// positive: the area and the integrals of x, y, x^2, y^2 and x y over it.
struct ExactSumsRecord {
    RealX A, Sx, Sy, Ixx, Iyy, Ixy; // Sx = integral of x, Ixx = integral of x^2, Iyy of y^2
};

// Adds the shoelace terms of the straight edge from (x0, y0) to (x1, y1).
void EXACT_ADD_EDGE(RealX x0, RealX y0, RealX x1, RealX y1, ExactSumsRecord *sums);

// Adds the circular segment between the chord from p to q and the arc of radius |r| through p and q
// that bulges away from the centre c: with the centre on the left of the chord the segment lies
// outside a counter-clockwise boundary and is added, with the centre on the right it is taken away.
// A chord of no length, a radius of 0 or a centre on the chord's line adds nothing; a chord longer
// than the diameter is taken as the diameter's half disc.
void EXACT_ADD_SEGMENT(RealX px, RealX py, RealX qx, RealX qy, RealX cx, RealX cy, RealX r, ExactSumsRecord *sums);

// One profile's true-arc figure integrated about its reference point, in section directions (the
// mirror and the turn applied): the chorded polygon of the outline with ideal chord points, as many
// chords to each arc as the recorded outline has, plus the segment of every chord. False for a bolt,
// an unknown kind or a slot outside the table. Leaves the profile's outline, drawn at (0, 0), in the
// geometry buffer.
bool EXACT_PROFILE_SUMS(int16_t n, ExactSumsRecord *sums);

// The largest distance between a chord of slot n's outline and its true arc (the chord's sagitta);
// 0 for a profile without arcs, a bolt or a slot outside the table. Leaves the profile's outline,
// drawn at (0, 0), in the geometry buffer.
Real32 EXACT_CHORD_DEPTH(int16_t n);
// The same, the outline at the origin read where it is kept: the geometry buffer is left as it was
// unless the outline is not kept or an arc's chords must be measured one by one.
Real32 EXACT_CHORD_DEPTH_KEPT(int16_t n);
// The same measured at every chord point; EXACT_CHORD_DEPTH gives the very same value, mostly from
// the closed form of each arc.
Real32 EXACT_CHORD_DEPTH_WALKED(int16_t n);

// The true-arc properties of the whole section and their differences from the chorded ones.
struct ExactPropsRecord {
    bool HasArea;             // some profile of kinds 1-6 gives area
    Real32 Area, Xt, Yt;      // as SectionProperties holds them, with true arcs
    Real32 Jx, Jy, Jxy;
    Real32 J1, J2, AngleJ1;   // principal moments and the J1 axis, degrees, in (-90, 90]
    // Chorded values, as the designer computed them, in the same order.
    Real32 Chorded[9];
};

// The quantities of ExactPropsRecord in order: Area, Xt, Yt, Jx, Jy, Jxy, J1, J2, AngleJ1.
constexpr int EXACT_QUANTITIES = 9;
extern const char *const ExactQuantityName[EXACT_QUANTITIES];
// A quantity of the record by its index in that order; 0 outside it.
Real32 EXACT_VALUE(const ExactPropsRecord &exact, int k);

// Integrates the profiles now in the table with true arcs, combined by the parallel-axis rule about
// slot 1's reference point as the designer combines them, in extended precision; a centroid offset,
// a product moment or a difference of Jx and Jy below 1e-12 of its scale is taken as 0 (so a
// circle's J1 axis lies at 0 degrees). The chorded values are taken from calc, the calculator's
// results of the same table.
void EXACT_SECTION(const CalcResultRecord &calc, ExactPropsRecord *exact);

// The text block of the calculator's table: a heading, then one line per quantity with the true-arc
// value, the chorded value and the difference (for the area and the moments also as a part of the
// chorded value, in per cent).
std::string EXACT_TABLE(const ExactPropsRecord &exact);

// The JSON object: every quantity's true-arc value, and the differences from the chorded values
// under "Difference"; null values for a section without area.
nlohmann::ordered_json EXACT_JSON(const ExactPropsRecord &exact);
