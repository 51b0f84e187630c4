// The section as plain polygons for the analyses beyond the elastic sums: every profile with area
// as its closed rings, outer rings counter-clockwise and holes clockwise, in section coordinates.
#pragma once
#include <cstdint>
#include <vector>

#include "base/numbers.h"

struct RegionPoint {
    Real64 X, Y;
};

// One profile: its rings as the outline records them (the last point repeating the first left
// out), turned so that the profile's area counts positive.
struct RegionRecord {
    int16_t Slot;                               // the profile's slot
    int16_t Kind;
    std::vector<std::vector<RegionPoint>> Rings; // outer rings counter-clockwise, holes clockwise
    Real64 Area;                                 // of the rings together, above 0
};

struct RegionsRecord {
    std::vector<RegionRecord> Regions; // in slot order
    Real64 XMin, YMin, XMax, YMax;     // the box of every ring; all 0 without regions
    Real64 Size;                       // the larger side of that box
};

// The profiles now in the table that enclose area (every kind but the bolt, whose drawing encloses
// nothing), each as its region. A ring of no area (the bore of a pipe of inner diameter 0) is left
// out, and so is a profile with no area at all. Leaves the last profile's outline in the geometry
// buffer.
void REGIONS_SECTION(RegionsRecord *regions);

// The closed polylines of the outline now in the geometry buffer, every point as recorded; hatching
// pairs and empty elements enclose nothing and are left out.
void REGIONS_BUFFER_RINGS(std::vector<std::vector<RegionPoint>> *rings);

// Twice the signed area of a ring, counter-clockwise positive.
Real64 REGIONS_AREA2(const std::vector<RegionPoint> &ring);

// True when (x, y) lies inside the region: inside an odd number of its rings by the crossing rule.
bool REGIONS_INSIDE(const RegionRecord &region, Real64 x, Real64 y);
