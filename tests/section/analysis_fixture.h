// What every analysis test starts from: the designer's start-up of the device table, the geometry
// buffer, the section and its results, and a way to put profiles into the table.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "section/profiles.h"
#include "section/stress.h"

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillDeviceDefaults(&GraphicsDevice);
        BUF_START();
        PROF_START();
        SECT_START();
    }
    void TearDown() override { BUF_SHUTDOWN(); }
};

// Writes a profile into the next slot and returns its number.
inline int16_t PutProfile(int16_t kind, Real32 x, Real32 y, Real32 angle, Real32 d1, Real32 d2, Real32 d3 = 0,
                          Real32 d4 = 0, Real32 d5 = 0, int16_t mirror = 0)
{
    const int16_t n = ++ProfileTable.Count;
    PROF_PUT(n, kind, mirror, x, y, angle);
    PROF_PUTDIM(n, d1, d2, d3, d4, d5, 0);
    return n;
}

// The default new standard profile of a kind, as the main menu prepares it.
inline int16_t PutDefault(int16_t kind, Real32 x = 0, Real32 y = 0, Real32 angle = 0, int16_t mirror = 0)
{
    return PutProfile(kind, x, y, angle, 20, kind == KIND_PIPE ? 16 : 20, 2, 2, 2, mirror);
}

// Point i of the group in the buffer.
struct BufferPoint {
    Real32 x, y;
};
inline BufferPoint PointAt(int i)
{
    Real32 x, y, z;
    BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
    return {x, y};
}
