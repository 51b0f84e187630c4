// The section model: the profile table (50 slots, slot 0 never used), the profile kinds and the load
// case, with the operations through which every other part reads and writes profiles.
#pragma once
#include <cstdint>

#include "base/numbers.h"

constexpr int MAX_PROFILES = 50;

enum ProfileKind : int16_t {
    KIND_RECTANGLE = 1,
    KIND_ANGLE = 2,
    KIND_TEE = 3,
    KIND_CHANNEL = 4,
    KIND_IBEAM = 5,
    KIND_PIPE = 6,
    KIND_BOLT = 7,
    // The rolled kinds: the shapes of the steel tables. Codes 8-10 are not used.
    KIND_ANGLE_ROLLED = 11,    // angle with root and toe radii
    KIND_CHANNEL_ROLLED = 12,  // channel with parallel flanges, root and toe radii
    KIND_IBEAM_SLOPE12 = 13,   // I-beam, inner flange faces sloped 12 %
    KIND_CHANNEL_SLOPE10 = 14, // channel, inner flange faces sloped 10 %
    KIND_CHANNEL_SLOPE8 = 15,  // channel, inner flange faces sloped 8 %
    KIND_CHANNEL_SLOPE5 = 16,  // channel, inner flange faces sloped 5 %
    KIND_HOLLOW = 17,          // rectangular hollow section with rounded corners
};

// A rolled kind, 11..17: drawn, integrated and hatched like kinds 1-6, and the only kinds that use D6.
inline bool PROF_IS_ROLLED(int16_t kind)
{
    return kind >= KIND_ANGLE_ROLLED && kind <= KIND_HOLLOW;
}

// A kind with an area: it takes part in the properties and stresses and may be hatched.
inline bool PROF_HAS_AREA(int16_t kind)
{
    return (kind >= KIND_RECTANGLE && kind <= KIND_PIPE) || PROF_IS_ROLLED(kind);
}

// A kind the program knows: one with an area, or the bolt. A file may hold any other code, which is
// kept as read and adds nothing.
inline bool PROF_KIND_KNOWN(int16_t kind)
{
    return PROF_HAS_AREA(kind) || kind == KIND_BOLT;
}

// Parallel arrays indexed by slot 1..50; index 0 is never a profile.
struct ProfileTableRecord {
    int16_t Count;            // profiles in use, slots 1..Count
    int16_t Current;          // slot being edited or placed; 0 for none
    int16_t HatchingOn;       // the picture hatches only while positive
    Real32 DefaultHatchStep;  // given to new profiles of the kinds with an area
    Real32 DefaultHatchAngle; // degrees
    Real32 HatchStep[MAX_PROFILES + 1];  // 0 or less: not hatched
    Real32 HatchAngle[MAX_PROFILES + 1]; // degrees
    Real32 D1[MAX_PROFILES + 1], D2[MAX_PROFILES + 1], D3[MAX_PROFILES + 1];
    Real32 D4[MAX_PROFILES + 1], D5[MAX_PROFILES + 1], D6[MAX_PROFILES + 1];
    Real32 X[MAX_PROFILES + 1], Y[MAX_PROFILES + 1]; // reference point
    Real32 Angle[MAX_PROFILES + 1];                  // degrees, counter-clockwise
    int16_t Kind[MAX_PROFILES + 1];
    int16_t Mirror[MAX_PROFILES + 1];                // 1: reflected across y = Y before the turn
};
extern ProfileTableRecord ProfileTable;

struct LoadCaseRecord {
    Real32 Mx, My, N; // moments about the centroidal axes, normal force
    Real32 Xf, Yf;    // where N acts
};
extern LoadCaseRecord LoadCase;

// The section's change counter: raised by every change of the profile table or the load case that a
// command makes (an add, copy or delete here; a placement, a dialog or an entry when its command is
// done), by every load, undo and redo, and by the start-up. A result computed from the section and
// kept with the counter's value is current while the counter still has that value.
extern uint32_t SectionChanges;

// The section model's start-up: everything zero, hatching on, default hatch step 2 and angle 45, no
// undo steps, and the change counter raised.
void PROF_START(void);

void PROF_PUT(int16_t n, int16_t kind, int16_t mirror, Real32 x, Real32 y, Real32 angle);
void PROF_GET(int16_t n, int16_t *kind, int16_t *mirror, Real32 *x, Real32 *y, Real32 *angle);
void PROF_PUTDIM(int16_t n, Real32 d1, Real32 d2, Real32 d3, Real32 d4, Real32 d5, Real32 d6);
void PROF_GETDIM(int16_t n, Real32 *d1, Real32 *d2, Real32 *d3, Real32 *d4, Real32 *d5, Real32 *d6);

// Table-level commands. Add and copy refuse (returning false, table unchanged) when all 50 slots are
// in use; a refused copy or delete of a slot outside 1..Count changes nothing either.
bool PROF_ADD(int16_t kind, Real32 x, Real32 y, Real32 angle, Real32 d1, Real32 d2, Real32 d3, Real32 d4,
              Real32 d5, Real32 d6, bool makeCurrent);
bool PROF_COPY(int16_t s);
bool PROF_DELETE(int16_t k);
