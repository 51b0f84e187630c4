// Outlines of the rolled kinds: angles and channels with toe radii, I-beams and channels with sloped
// inner flange faces, and hollow sections with rounded corners.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// One step of a rolled contour in the profile's own frame: a corner point, or an arc with centre
// (u, v) whose points are (u, v) + r (cos t U + sin t V) for t from 0 to sweep, its end points
// (t1u, t1v) and (t2u, t2v) given as they are recorded.
struct RolledStep {
    bool arc;
    RealX u, v;
    RealX ux, uy, vx, vy, r, sweep;
    RealX t1u, t1v, t2u, t2v;
    int chords; // the chords the outline cuts the arc into
};

constexpr int ROLLED_MOST_STEPS = 12;

// The contours of a rolled kind: one, or the wall and the bore of a hollow section (the bore
// clockwise).
struct RolledShapeRecord {
    int contours;
    int steps[2];
    RolledStep step[2][ROLLED_MOST_STEPS];
};

// The shape of a rolled kind from D1..D6; false (no contours) for any other kind.
bool ROLLED_SHAPE(int16_t kind, const Real32 d[6], RolledShapeRecord *shape);

// Records the contours of a rolled kind with its reference point at (x, y), in the profile's own
// frame (before mirror and turn); d holds D1..D6. False, with nothing recorded, for any other kind.
bool ROLLED_OUTLINE(int16_t kind, Real32 x, Real32 y, const Real32 d[6]);

// The inner face slope of a kind with sloped flanges (0.12 for 12 %), 0 for every other kind.
RealX ROLLED_SLOPE(int16_t kind);
