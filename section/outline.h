// Profile outlines: one slot of the profile table turned into its closed contours in the geometry
// buffer, in section coordinates.
#pragma once
#include <cstdint>

#include "base/numbers.h"
#include "geometry/buffer.h"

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

// A kept outline, as PROF_KEPT_OUTLINE hands it out: its points by number 1..PointCount and its
// elements' entries 1..ElementCount + 1 (the last the end marker), as the buffer holds them.
struct OutlineView {
    const Real32 *X, *Y, *Z;
    const int16_t *Start;
    int16_t PointCount, ElementCount;
    uint64_t Stamp; // the generation the points come from: equal stamps, the very same points
};

// Every outline is generated once per change of its slot and kept, one at the slot's own reference
// point and one at (0, 0): PROF_OUTLINE and PROF_OUTLINE_AT put the kept points into the buffer, the
// very numbers a new generation would make. The outline is made afresh whenever the kind, the
// mirror, the place, the angle or a dimension of the slot differs from those it was made of.
//
// The kept outline of slot n at (x, y) without a pass through the buffer; false, with the outline
// generated in the buffer, for a slot outside the table and for a group too large for the buffer's
// memory, which is never kept.
bool PROF_KEPT_OUTLINE(int16_t n, Real32 x, Real32 y, OutlineView *view);

// The slot's contents an outline is made of, compared bit for bit: equal keys, equal outlines.
struct OutlineKey {
    int16_t kind, mirror;
    Real32 x, y, angle, d[6]; // the frame (x, y), the angle and the dimensions
};

// The key of slot n (1..MAX_PROFILES) drawn at (x, y).
OutlineKey PROF_OUTLINE_KEY(int16_t n, Real32 x, Real32 y);

// The points of an outline for a loop over them: a kept outline read in place or, for one that is not
// kept, the group in the buffer.
struct OutlinePoints {
    const OutlineView *kept; // null: the buffer
    int16_t PointCount() const { return kept ? kept->PointCount : GeometryBuffer.PointCount; }
    int16_t ElementCount() const { return kept ? kept->ElementCount : GeometryBuffer.ElementCount; }
    // The first and last point of element e, as BUF_RANGE gives them.
    void Range(int16_t e, int16_t *start, int16_t *last) const
    {
        if (!kept) {
            BUF_RANGE(e, start, last);
            return;
        }
        const int16_t next = kept->Start[e + 1];
        *start = kept->Start[e];
        *last = static_cast<int16_t>((next < 0 ? -static_cast<int32_t>(next) : next) - 1);
    }
    // Point j; a read the buffer cannot serve leaves x and y as they were.
    void Get(int j, Real32 *x, Real32 *y) const
    {
        if (kept) {
            *x = kept->X[j];
            *y = kept->Y[j];
            return;
        }
        Real32 z = 0;
        BUF_GET(static_cast<int16_t>(j), x, y, &z);
    }
};

// The points of slot n's outline at (x, y): *view is filled when the outline is kept.
inline OutlinePoints PROF_OUTLINE_POINTS(int16_t n, Real32 x, Real32 y, OutlineView *view)
{
    return OutlinePoints{PROF_KEPT_OUTLINE(n, x, y, view) ? view : nullptr};
}

// Forgets every kept outline (the section model's start-up).
void PROF_OUTLINE_START(void);

// The number of slots that hold profiles: Count, never below 0 nor beyond the table's 50 slots.
int PROF_SLOTS_IN_USE(void);
