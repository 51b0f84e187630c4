// The floating-point policy of the whole program: how reals are stored, how they are computed, how
// they are rounded to integers and how they are written as fixed-point text.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// Every real the program keeps (profile dimensions, loads, points, scales) is a 32-bit IEEE float.
typedef float Real32;
// Reals are computed in extended precision and stored back into Real32; on x86-64 that is the
// 80-bit long double of the x87 unit.
typedef long double RealX;
// View and work-plane matrices are 64-bit so that repeated small rotations do not drift.
typedef double Real64;

// Nearest integer, a half going to the even neighbour (the projection to pixels). The value must lie
// within the int32_t range; callers clamp beforehand where it may not. rint follows the current
// rounding mode, which the program never changes from round-to-nearest-even; inline, as it stands in
// the projection of every point.
inline int32_t RoundTiesEven(RealX v) { return static_cast<int32_t>(std::rint(v)); }
// Nearest integer, a half going away from zero (character origins of the stroke font).
int32_t RoundHalfAway(RealX v);

// The cosine and sine of a, the very numbers std::cos(a) and std::sin(a) give. The outlines turn
// and cut their arcs by the same few angles again and again (every profile twice, at its place and at
// the origin; every fillet by the same quarter turn), so the last angles' values are remembered.
void CosSinX(RealX a, RealX *c, RealX *s);

// True when v is a finite value that a Real32 can hold without overflowing to infinity.
bool FitsReal32(RealX v);

// A computed value stored as 32 bits, held at the largest finite value where it would overflow and
// 0 for NaN, so that menus, pictures, stresses and output files always receive numbers. Within the
// range of a Real32 it is the plain conversion. Inline: it stands in the loops over outline points.
// HeldValueCount counts the values so held (or NaNs made 0): a caller that must say whether its
// figures were held sets it to 0 before computing them and reads it afterwards.
inline uint32_t HeldValueCount = 0;

inline Real32 SaturatedReal32(RealX v)
{
    constexpr RealX most = static_cast<RealX>(std::numeric_limits<float>::max());
    if (v != v) {
        HeldValueCount++;
        return 0.0f;
    }
    if (v > most) {
        HeldValueCount++;
        return std::numeric_limits<float>::max();
    }
    if (v < -most) {
        HeldValueCount++;
        return -std::numeric_limits<float>::max();
    }
    return static_cast<Real32>(v);
}

// Fixed-point writing of a stored 32-bit value: right-aligned in width characters (wider when the
// number needs it) with the given number of decimals, correctly rounded from the exact value of the
// float with ties to even. A "-" stands before every value below zero, also one that rounds to zero,
// never before a negative zero.
std::string FormatFixed(Real32 v, int width, int decimals);
