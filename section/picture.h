// The section picture: every profile's outline and hatching with the analysis overlay, the drawing
// of a single profile, and the hatching of the group in the geometry buffer.
#pragma once
#include <cstdint>

#include "geometry/buffer.h"
#include "base/numbers.h"
#include "base/text866.h"

// The work arrays of HATCH hold this many points of a group, and as many crossings of one hatch line
// (a line meets at most every edge once). The largest outline of the program, an I-beam with four
// fillets cut into the most chords, has 1213 points; a group beyond these limits is not hatched.
constexpr int HATCH_MAX_POINTS = BUF_MEMORY_POINTS;
constexpr int HATCH_MAX_ELEMENTS = BUF_MEMORY_ENTRIES;
// A hatching is left out when the crossings it could make (the hatch lines each edge can meet, over
// all edges), or its line count, exceed what one group can hold.
constexpr int HATCH_MAX_CROSSINGS = 32767;
// How many refused hatch steps are remembered, so that each is reported once.
constexpr int PICTURE_REPORTS = 8;

struct PictureStateRecord {
    int32_t HatchLines;      // K of the last HATCH that laid lines out; 0 when it drew nothing
    bool HatchRefused;       // the last HATCH was left out (too fine a step or too large a group)
    int16_t ReportedSteps;   // refused steps reported this run, 0..PICTURE_REPORTS
    Real32 ReportedStep[PICTURE_REPORTS];
    bool GroupReported;      // a group too large for the work arrays has been reported this run
};
extern PictureStateRecord PictureState;

// How a refused hatching is told to the user: PICTURE_START sets it to row 0 of the band followed by
// a wait for one key, as every failure report waits. Tests may collect the messages instead.
extern void (*PictureMessage)(const Text &text);

// The picture's start: nothing reported yet, the message shown in the band.
void PICTURE_START(void);

// The whole picture of the section (the WID_RIS hook): the screen reset, each profile's outline in
// colour 15 and, while HatchingOn is positive, the hatching of kinds 1-6 with a positive step in
// colour 11; then the principal axis, the force mark (when N is not 0), the fibre lines and the
// stress diagram with its two values and its own hatching. A key waiting after a profile ends the
// picture there. It uses SectionProperties and StressState as they stand: its callers compute them.
void SECTION_PICTURE(void);

// The designer's start-up view of the section: WID_RIS the section's picture, WID_GRAN the extents of
// the whole picture (BUF_GRAN), and the view the designer starts in (WID_START_VIEW).
void SECTION_START_VIEW(void);

// Profile n in colours 15 and 11 (b = 1) or both in colour 0 (b = 0), which removes it from the black
// drawing area. It hatches whatever the slot holds; a step of 0 gives the two-line hatching.
void PROF_DRAW(int16_t n, int16_t b);

// Replaces the group in the buffer by its hatching, one segment-pairs element: lines step apart (the
// group's whole width when step is 0) at angle degrees in the plane through o with unit axes u, v.
// A vertex on a hatch line counts once for each of its edges that rises above the line, so every
// closed contour gives pairs. A group whose points all lie on one line, with step 0, gives nothing.
void HATCH(const Real32 o[3], const Real32 u[3], const Real32 v[3], Real32 step, Real32 angle);
