// Plane and vector routines: Real32 values in and out, every expression computed in RealX.
#include "toolkit/vectors.h"

#include <cmath>

#include "toolkit/view_state.h"

namespace {

constexpr RealX kPi = 3.141592653589793238462643383279502884L;

// Nearest integer with a half going away from zero, held in the 16-bit pixel range; converting a
// value beyond the range as it is would be undefined, and zooming far out reaches such values.
int32_t PixelHalfAway(RealX v)
{
    // NaN fails every ordered comparison, so without its own test it would fall through to the
    // integer conversion. It is sent to 32767 along with large values and positive infinity.
    if (std::isnan(v) || v >= 32767.0L)
        return 32767;
    if (v <= -32767.0L)
        return -32767;
    return RoundHalfAway(v);
}

} // namespace

// The scales are world units per pixel and must not be 0. The offset from the shift is rounded
// before the centre is applied, so halves round away from the viewport centre on both sides. With
// ShiftX 10, ScaleX 0.5 and CentreX 320, u = 20 gives 20 pixels and *sx starts from 340. The v
// offset is subtracted because screen rows grow downwards.
void ViewPlaneToScreen(Real32 u, Real32 v, int16_t *sx, int16_t *sy)
{
    const ViewStateRecord &vs = ViewState;
    RealX dx = (static_cast<RealX>(u) - vs.ShiftX) / vs.ScaleX;
    RealX dy = (static_cast<RealX>(v) - vs.ShiftY) / vs.ScaleY;
    *sx = PixelSum(static_cast<int32_t>(vs.CentreX) + PixelHalfAway(dx));
    *sy = PixelSum(static_cast<int32_t>(vs.CentreY) - PixelHalfAway(dy));
}

// Inverse of ViewPlaneToScreen without its rounding or clamping: it gives the world position at
// the pixel's whole-number coordinates.
void ScreenToViewPlane(int16_t sx, int16_t sy, Real32 *u, Real32 *v)
{
    const ViewStateRecord &vs = ViewState;
    RealX dx = static_cast<int32_t>(sx) - vs.CentreX;
    RealX dy = static_cast<int32_t>(sy) - vs.CentreY;
    *u = static_cast<Real32>(dx * vs.ScaleX + vs.ShiftX);
    *v = static_cast<Real32>(vs.ShiftY - dy * vs.ScaleY);
}

// The angle is in radians, counted from the positive dx axis towards positive dy; note that dy
// comes first. With dx = 0 the quotient is undefined, so the sign of dy decides, and a zero vector
// gets 3π/2.
void VectorAngle(Real32 dy, Real32 dx, Real32 *angle)
{
    RealX a;
    if (dx == 0) {
        a = dy > 0 ? kPi / 2 : 3 * kPi / 2;
    } else {
        RealX t = std::atan(static_cast<RealX>(dy) / dx);
        // atan covers only -π/2 to π/2, so the quadrant is restored here: (dy, dx) = (1, -1) gives
        // -π/4 + π = 3π/4, and (-1, 1) gives -π/4 + 2π = 7π/4.
        if (dx > 0)
            a = dy >= 0 ? t : t + 2 * kPi;
        else
            a = t + kPi;
    }
    *angle = static_cast<Real32>(a);
}

// Works in place, and *len receives the length before scaling: (3, 4, 0) becomes (0.6, 0.8, 0)
// with 5. A zero vector stays zero with length 0, so callers can test *len.
void Normalize3(Real32 *x, Real32 *y, Real32 *z, Real32 *len)
{
    RealX x2 = static_cast<RealX>(*x) * *x, y2 = static_cast<RealX>(*y) * *y, z2 = static_cast<RealX>(*z) * *z;
    RealX l = std::sqrt(x2 + y2 + z2);
    if (l != 0) {
        *x = static_cast<Real32>(*x / l);
        *y = static_cast<Real32>(*y / l);
        *z = static_cast<Real32>(*z / l);
    }
    *len = static_cast<Real32>(l);
}

void UnitVector3(Real32 x, Real32 y, Real32 z, Real32 *ux, Real32 *uy, Real32 *uz, Real32 *len)
{
    *ux = x;
    *uy = y;
    *uz = z;
    Normalize3(ux, uy, uz, len);
}

void Cross3(Real32 a1, Real32 a2, Real32 a3, Real32 b1, Real32 b2, Real32 b3, Real32 *c1, Real32 *c2,
            Real32 *c3)
{
    *c1 = static_cast<Real32>(static_cast<RealX>(a2) * b3 - static_cast<RealX>(b2) * a3);
    *c2 = static_cast<Real32>(static_cast<RealX>(a3) * b1 - static_cast<RealX>(b3) * a1);
    *c3 = static_cast<Real32>(static_cast<RealX>(b2) * a1 - static_cast<RealX>(a2) * b1);
}

// When the cross product comes out zero, as for a zero input vector, the normal stays (0, 0, 0)
// and *len is 0. Otherwise *len is the area of the parallelogram the two vectors span.
void UnitNormal3(Real32 a1, Real32 a2, Real32 a3, Real32 b1, Real32 b2, Real32 b3, Real32 *c1, Real32 *c2,
                 Real32 *c3, Real32 *len)
{
    Cross3(a1, a2, a3, b1, b2, b3, c1, c2, c3);
    Normalize3(c1, c2, c3, len);
}

void Dot3(Real32 a1, Real32 a2, Real32 a3, Real32 b1, Real32 b2, Real32 b3, Real32 *d)
{
    *d = static_cast<Real32>(static_cast<RealX>(a1) * b1 + static_cast<RealX>(a2) * b2 +
                             static_cast<RealX>(a3) * b3);
}

// The line is nx * x - ny * y + c = 0, with a minus before ny, and (ny, nx) is the unit direction
// from the first point to the second. Points (0, 1) and (4, 4) give nx 0.6, ny 0.8, c 0.8 and len
// 5.
void LineThroughPoints(Real64 x1, Real64 y1, Real64 x2, Real64 y2, Real64 *nx, Real64 *ny, Real64 *c,
                       Real64 *len)
{
    *ny = static_cast<Real64>(static_cast<RealX>(x2) - x1);
    *nx = static_cast<Real64>(static_cast<RealX>(y2) - y1);
    *len = static_cast<Real64>(static_cast<RealX>(*nx) * *nx + static_cast<RealX>(*ny) * *ny);
    // Up to here *len holds the squared length; the root is taken only once it is known to be
    // positive.
    if (*len > 0) {
        *len = static_cast<Real64>(std::sqrt(static_cast<RealX>(*len)));
        *nx = static_cast<Real64>(*nx / static_cast<RealX>(*len));
        *ny = static_cast<Real64>(*ny / static_cast<RealX>(*len));
        *c = static_cast<Real64>(-static_cast<RealX>(x1) * *nx + static_cast<RealX>(y1) * *ny);
    } else {
        // Coincident points have no line; c is given a defined value although callers test len first.
        *nx = 0;
        *ny = 0;
        *len = 0;
        *c = 0;
    }
}

void LineThroughPointsSingle(Real32 x1, Real32 y1, Real32 x2, Real32 y2, Real32 *nx, Real32 *ny, Real32 *c,
                             Real32 *len)
{
    // The work is done in Real64 and narrowed once at the end, so c is formed from the unrounded
    // nx and ny.
    Real64 nx64, ny64, c64, len64;
    LineThroughPoints(x1, y1, x2, y2, &nx64, &ny64, &c64, &len64);
    *nx = static_cast<Real32>(nx64);
    *ny = static_cast<Real32>(ny64);
    *c = static_cast<Real32>(c64);
    *len = static_cast<Real32>(len64);
}
