// The profiles' recorded outlines turned into rings of points for the analyses that cut, mesh and
// classify the section.
#include "calc/regions.h"

#include <algorithm>
#include <cmath>

#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profiles.h"

// Turns the recorded outline of a profile into clean rings, and gives the signed area of a ring
// and whether a point lies inside a region. REGIONS_SECTION has PROF_OUTLINE record a profile and
// reads it back at once through REGIONS_BUFFER_RINGS, because the next profile goes through the
// same GeometryBuffer. It then drops repeated points and rings of no area. The sign of the summed
// REGIONS_AREA2 decides whether a profile's rings are turned round, and direction alone tells
// outer rings from holes.
Real64 REGIONS_AREA2(const std::vector<RegionPoint> &ring)
{
    Real64 a = 0;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const RegionPoint &p = ring[i], &q = ring[(i + 1) % n];
        a += p.X * q.Y - q.X * p.Y;
    }
    return a;
}

bool REGIONS_INSIDE(const RegionRecord &region, Real64 x, Real64 y)
{
    bool inside = false;
    for (const std::vector<RegionPoint> &ring : region.Rings) {
        const size_t n = ring.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const RegionPoint &a = ring[i], &b = ring[j];
            // The strict test against y counts a corner at that height once and passes over
            // horizontal edges, so the division does not meet equal Y values. For a square from 0
            // to 10 and the point (4, 5), the right edge alone crosses to the right of 4, which
            // makes the count odd: inside.
            if ((a.Y > y) != (b.Y > y) && x < (b.X - a.X) * (y - a.Y) / (b.Y - a.Y) + a.X)
                inside = !inside;
        }
    }
    return inside;
}

void REGIONS_BUFFER_RINGS(std::vector<std::vector<RegionPoint>> *rings)
{
    rings->clear();
    const int elements = GeometryBuffer.ElementCount;
    for (int e = 1; e <= elements; ++e) {
        int16_t start, last;
        BUF_RANGE(static_cast<int16_t>(e), &start, &last);
        if (start <= 0 || last < start)
            continue;
        std::vector<RegionPoint> ring;
        for (int j = start; j <= last; ++j) {
            Real32 x, y, z;
            BUF_GET(static_cast<int16_t>(j), &x, &y, &z);
            ring.push_back({x, y});
        }
        rings->push_back(ring);
    }
}

void REGIONS_SECTION(RegionsRecord *r)
{
    *r = RegionsRecord{};
    bool first = true;
    const int slots = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= slots; ++i) {
        const int16_t n = static_cast<int16_t>(i);
        const int16_t kind = ProfileTable.Kind[i];
        if (kind == KIND_BOLT)
            continue;
        PROF_OUTLINE(n);
        RegionRecord region{n, kind, {}, 0};
        Real64 total2 = 0;
        std::vector<std::vector<RegionPoint>> recorded;
        REGIONS_BUFFER_RINGS(&recorded);
        for (const std::vector<RegionPoint> &points : recorded) {
            std::vector<RegionPoint> ring;
            for (const RegionPoint &p : points)
                if (ring.empty() || ring.back().X != p.X || ring.back().Y != p.Y)
                    ring.push_back(p);
            // A closed contour ends where it began, within float precision.
            while (ring.size() > 1 && std::hypot(ring.back().X - ring.front().X, ring.back().Y - ring.front().Y) <=
                                          1e-6 * (std::fabs(ring.front().X) + std::fabs(ring.front().Y) + 1))
                ring.pop_back();
            if (ring.size() < 3)
                continue;
            const Real64 a2 = REGIONS_AREA2(ring);
            if (a2 == 0)
                continue;
            // A hole runs against its outer ring, so its negative area reduces the sum: 200 for
            // the outer ring and -50 for the bore leave 150, an area of 75.
            total2 += a2;
            region.Rings.push_back(ring);
        }
        // The negated comparison drops a profile whose sum is NaN as well as one whose sum is 0.
        if (region.Rings.empty() || !(std::fabs(total2) > 0))
            continue;
        // A rectangle entered from its opposite corner runs clockwise; its area counts positive, as
        // in the properties.
        if (total2 < 0)
            for (std::vector<RegionPoint> &ring : region.Rings)
                std::reverse(ring.begin(), ring.end());
        region.Area = std::fabs(total2) / 2;
        for (const std::vector<RegionPoint> &ring : region.Rings) {
            for (const RegionPoint &p : ring) {
                if (first) {
                    r->XMin = r->XMax = p.X;
                    r->YMin = r->YMax = p.Y;
                    first = false;
                }
                r->XMin = std::min(r->XMin, p.X);
                r->XMax = std::max(r->XMax, p.X);
                r->YMin = std::min(r->YMin, p.Y);
                r->YMax = std::max(r->YMax, p.Y);
            }
        }
        r->Regions.push_back(region);
    }
    r->Size = std::max(r->XMax - r->XMin, r->YMax - r->YMin);
}
