// Overlap and gap warnings of the batch calculator: the profiles' recorded outlines as polygons, the
// pairs whose areas overlap with the overlapping area, and the separate parts of the section.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "section/profiles.h"
#include "base/numbers.h"

// Two profiles touch when they lie within a tolerance of each other, and overlap when the area they
// share is on average wider than it (twice the area over the perimeter). The tolerance is the sum of
// OVERLAP_TOUCH (the profile-set file keeps positions to a thousandth, so profiles placed edge to
// edge may come back that far apart or into each other), OVERLAP_TOUCH_PART of the section's size
// (the largest coordinate or side of its box: what 32-bit coordinates round away) and the chord
// depths of both profiles (a plate on a pipe touches the true circle, not its chords).
constexpr RealX OVERLAP_TOUCH = 0.002L;
constexpr RealX OVERLAP_TOUCH_PART = 1e-6L;
// At most this many overlapping pairs are listed; the count goes on beyond it.
constexpr int OVERLAP_MOST_PAIRS = MAX_PROFILES * (MAX_PROFILES - 1) / 2;

// A pair of slots whose areas overlap.
struct OverlapPairRecord {
    int16_t First, Second; // slots, First < Second
    Real32 Area;           // the area they share, counted twice in the section's properties
};

struct OverlapsRecord {
    int16_t Checked;                           // profiles with area that were compared
    int16_t Pairs;                             // overlapping pairs, in slot order
    OverlapPairRecord Pair[OVERLAP_MOST_PAIRS]; // Pair[0..Pairs-1]; the rest is not written
    int16_t Parts;                             // separate parts of the compared profiles
    int16_t Part[MAX_PROFILES + 1];            // each slot's part, 1..Parts; 0 for a slot not compared
    int16_t Unusable;                          // profiles of kinds 1-6 left out of the comparison
    int16_t Left[MAX_PROFILES + 1];            // their slots, Left[0..Unusable-1]
};

// Compares the profiles now in the table (kinds 1-6; bolts are drawing symbols): every outline is
// taken as the geometry buffer records it, the pipe as its outer ring less the bore. A profile
// without area, or whose outline crosses itself, is left out and listed. Leaves the last profile's
// outline in the geometry buffer.
void OVERLAPS_SECTION(OverlapsRecord *overlaps);

// The warnings as UTF-8 lines, in Russian or in English: one per overlapping pair, one for a section
// in more than one part (with the slots of each), one for the profiles left out. None when all is
// well.
std::vector<std::string> OVERLAP_WARNINGS(const OverlapsRecord &overlaps, bool russian);

// The calculator's text block: each warning on a line of its own after "warning: "; nothing when all
// is well.
std::string OVERLAPS_TABLE(const OverlapsRecord &overlaps);

// The JSON object: Overlaps (pairs of slots with their area), Parts (their count), PartSlots (the
// slots of each part) and Unusable (the slots left out).
nlohmann::ordered_json OVERLAPS_JSON(const OverlapsRecord &overlaps);
