// The points of the geometry buffer's group as they read back, for tests that compare recorded
// figures point by point.
#pragma once
#include <vector>

#include "geometry/buffer.h"

struct RecordedPoint {
    Real32 x, y, z;
};

inline std::vector<RecordedPoint> RecordedPoints()
{
    std::vector<RecordedPoint> out;
    for (int16_t i = 1; i <= GeometryBuffer.PointCount; i++) {
        RecordedPoint p{};
        BUF_GET(i, &p.x, &p.y, &p.z);
        out.push_back(p);
    }
    return out;
}
