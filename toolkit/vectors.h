// Plane and vector routines shared by the view, the section analysis, the picture and the fills:
// pixels to view-plane coordinates and back, the direction of a plane vector, 3-D vector products and
// the normal form of the line through two points.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// The centre plus a rounded offset, formed in 32 bits and held in the 16-bit range rather than
// wrapped, so a far point stays on its own side of the viewport.
inline int16_t PixelSum(int32_t sum)
{
    if (sum > 32767)
        return 32767;
    if (sum < -32767)
        return -32767;
    return static_cast<int16_t>(sum);
}

// View-plane point to viewport pixel through the ScaleX/ScaleY, ShiftX/ShiftY, CentreX/CentreY of
// ViewState, each offset rounded to the nearest integer with a half going away from zero. An offset
// beyond the 16-bit pixel range is held at ±32767 (NaN at +32767), and so is the sum with the centre.
void ViewPlaneToScreen(Real32 u, Real32 v, int16_t *sx, int16_t *sy);
// Viewport pixel to view-plane point:
// u = (sx - CentreX)·ScaleX + ShiftX, v = ShiftY - (sy - CentreY)·ScaleY.
void ScreenToViewPlane(int16_t sx, int16_t sy, Real32 *u, Real32 *v);
// Direction of the vector (dx, dy) in radians, in [0, 2π); the zero vector gives 3π/2.
void VectorAngle(Real32 dy, Real32 dx, Real32 *angle);
// Divides the vector by its length, returned in *len; a zero vector is left as it is with length 0.
void Normalize3(Real32 *x, Real32 *y, Real32 *z, Real32 *len);
// A normalised copy of (x, y, z) and the length of the original.
void UnitVector3(Real32 x, Real32 y, Real32 z, Real32 *ux, Real32 *uy, Real32 *uz, Real32 *len);
// c = a × b.
void Cross3(Real32 a1, Real32 a2, Real32 a3, Real32 b1, Real32 b2, Real32 b3, Real32 *c1, Real32 *c2,
            Real32 *c3);
// a × b normalised; *len is the length of the cross product.
void UnitNormal3(Real32 a1, Real32 a2, Real32 a3, Real32 b1, Real32 b2, Real32 b3, Real32 *c1, Real32 *c2,
                 Real32 *c3, Real32 *len);
// d = a · b.
void Dot3(Real32 a1, Real32 a2, Real32 a3, Real32 b1, Real32 b2, Real32 b3, Real32 *d);
// Normal form of the line through P1 and P2: nx·x - ny·y + c is the signed distance of (x, y) from it,
// and *len the distance between the two points. When P1 = P2 the results are nx = ny = len = 0 and c = 0.
void LineThroughPoints(Real64 x1, Real64 y1, Real64 x2, Real64 y2, Real64 *nx, Real64 *ny, Real64 *c,
                       Real64 *len);
// The same on 32-bit values, computed by LineThroughPoints.
void LineThroughPointsSingle(Real32 x1, Real32 y1, Real32 x2, Real32 y2, Real32 *nx, Real32 *ny, Real32 *c,
                             Real32 *len);
