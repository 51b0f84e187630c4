// Profile outlines: one slot of the profile table turned into its closed contours in the geometry
// buffer, in section coordinates.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// The arcs of fillets and pipe walls are cut with this flattening step, so a curve gets
// trunc(|sweep * R| / 3.2) + 4 chords, at most 300.
constexpr Real32 OUTLINE_ARC_STEP = 0.2f;

// Replaces the buffer's group by the outline of slot n: kinds 1-5 one closed counter-clockwise
// contour, the pipe an outer counter-clockwise and an inner clockwise ring, the bolt eight open
// polylines, any other kind nothing. Mirrored profiles are reflected across the horizontal line
// through the reference point, then every profile is turned by its angle about that point. Works in
// place in the buffer and allocates nothing.
void PROF_OUTLINE(int16_t n);

// The same outline with the reference point put at (x, y) in place of the slot's own. The properties
// integrate each profile at (0, 0), where 32-bit coordinates lose nothing to the distance from the
// section origin.
void PROF_OUTLINE_AT(int16_t n, Real32 x, Real32 y);

// The unit vector (*c, *s) of a fillet end at 0, 90, 180 or 270 (also -90) degrees. Fillet ends are
// whole quarter turns, so the axes are exact rather than the sine and cosine of a converted angle.
void PROF_QUARTER_DIRECTION(int degrees, Real32 *c, Real32 *s);

// The number of slots that hold profiles: Count, never below 0 nor beyond the table's 50 slots.
int PROF_SLOTS_IN_USE(void);
