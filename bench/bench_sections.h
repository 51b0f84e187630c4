// Sections for the benchmarks: the designer's start-up and a reproducible mix of profiles.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "section/profiles.h"
#include "section/stress.h"

// The start-up the designer runs before it computes anything.
inline void BenchStart()
{
    FillDeviceDefaults(&GraphicsDevice);
    BUF_START();
    PROF_START();
    SECT_START();
}

// A small linear congruential generator, so that every run builds the same sections.
struct BenchRandom {
    uint32_t state;
};

inline Real32 BenchUniform(BenchRandom *r, Real32 low, Real32 high)
{
    r->state = r->state * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<Real32>(r->state >> 8) / static_cast<Real32>(1u << 24);
}

// Fills the table with count profiles cycling through the kinds 1..kinds (1-7 unless told) at
// scattered places, turns and sizes, every tenth mirrored, and sets a load case with both moments and
// an eccentric force.
inline void BenchSection(BenchRandom *r, int count, int kinds = 7)
{
    ProfileTable.Count = 0;
    for (int i = 1; i <= count && i <= MAX_PROFILES; ++i) {
        const int16_t kind = static_cast<int16_t>(1 + (i - 1) % kinds);
        const Real32 d1 = BenchUniform(r, 10, 400), d2 = BenchUniform(r, 10, 600);
        const Real32 t = BenchUniform(r, 1, 20);
        ProfileTable.Count = static_cast<int16_t>(i);
        PROF_PUT(static_cast<int16_t>(i), kind, static_cast<int16_t>(i % 10 == 0), BenchUniform(r, -500, 500),
                 BenchUniform(r, -500, 500), BenchUniform(r, 0, 360));
        if (kind == KIND_PIPE)
            PROF_PUTDIM(static_cast<int16_t>(i), d1, d1 - 2 * t, t, 0, 0, 0);
        else
            PROF_PUTDIM(static_cast<int16_t>(i), d1, d2, t, t, BenchUniform(r, 0, 30), 0);
        ProfileTable.HatchStep[i] = kind <= KIND_PIPE ? 2.0f : 0.0f;
        ProfileTable.HatchAngle[i] = kind <= KIND_PIPE ? 45.0f : 0.0f;
    }
    LoadCase = {BenchUniform(r, -1e6f, 1e6f), BenchUniform(r, -1e6f, 1e6f), BenchUniform(r, -1e4f, 1e4f),
                BenchUniform(r, -100, 100), BenchUniform(r, -100, 100)};
}

// 50 profiles of every kind in a lattice of 10 x 5 cells 200 mm apart, of sizes 60 to 150 mm, turned
// at random; the kinds that are hatched at a step of 12 mm, as the example sections are.
inline void LatticeSection()
{
    BenchRandom r{2024};
    ProfileTable.Count = 0;
    for (int16_t i = 1; i <= 50; i++) {
        const int16_t kind = static_cast<int16_t>(1 + (i - 1) % 7);
        const Real32 d1 = BenchUniform(&r, 60, 150), d2 = BenchUniform(&r, 60, 150), t = BenchUniform(&r, 5, 15);
        ProfileTable.Count = i;
        PROF_PUT(i, kind, static_cast<int16_t>(i % 10 == 0), static_cast<Real32>((i - 1) % 10 * 200),
                 static_cast<Real32>((i - 1) / 10 * 200), BenchUniform(&r, 0, 360));
        if (kind == KIND_PIPE)
            PROF_PUTDIM(i, d1, d1 - 2 * t, t, 0, 0, 0);
        else
            PROF_PUTDIM(i, d1, d2, t, t, BenchUniform(&r, 0, 10), 0);
        ProfileTable.HatchStep[i] = kind <= KIND_PIPE ? 12.0f : 0.0f;
        ProfileTable.HatchAngle[i] = kind <= KIND_PIPE ? 45.0f : 0.0f;
    }
}
