// The projection of the single ViewState: plain arithmetic in RealX on the 64-bit matrices, every
// result stored back as a Real32.
#include "view/projection.h"

#include <cmath>

#include "toolkit/vectors.h"
#include "toolkit/view_state.h"

namespace {

// Centre plus (or, for screen y, minus) the rounded offset of a view coordinate from its shift.
int16_t Pixel(int16_t centre, int32_t sign, Real32 coordinate, Real32 shift, Real32 scale)
{
    // Both Real32 operands are widened before the subtraction, so a small difference of two large
    // values is not rounded to Real32 first. The scale is world units per pixel: coordinate 30,
    // shift 10 and scale 0.5 give an offset of 40 pixels.
    RealX offset = (static_cast<RealX>(coordinate) - shift) / scale;
    // The offset is rounded alone and the centre added afterwards. With ties to even the order
    // matters: offset 2.5 at centre 101 gives 2 + 101 = 103, while rounding the sum 103.5 would
    // give 104.
    return PixelSum(centre + sign * static_cast<int32_t>(PixelFromWide(offset)));
}

// r·p with the x, y and z terms summed in that order.
RealX Row(const Real64 r[3], Real32 x, Real32 y, Real32 z)
{
    return static_cast<RealX>(r[0]) * x + static_cast<RealX>(r[1]) * y + static_cast<RealX>(r[2]) * z;
}

} // namespace

int16_t PixelFromWide(RealX v)
{
    // NaN fails every ordered comparison, so it needs its own test; otherwise it would reach the
    // integer conversion below, which is undefined for it.
    if (std::isnan(v) || v >= 32767.0L)
        return 32767;
    // The lower limit mirrors the upper one, so -32768 never comes out and a caller may negate the
    // result, as the screen y does, and stay within 16 bits.
    if (v <= -32767.0L)
        return -32767;
    // Only values strictly between the two limits arrive here, so the rounded number fits. Ties go
    // to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int16_t>(RoundTiesEven(v));
}

void WID_VIEW_UV(Real32 x, Real32 y, Real32 z, Real32 *u, Real32 *v)
{
    *u = static_cast<Real32>(Row(ViewState.ViewMatrix[0], x, y, z));
    *v = static_cast<Real32>(Row(ViewState.ViewMatrix[1], x, y, z));
}

void WID_VIEW_UVW(Real32 x, Real32 y, Real32 z, Real32 *u, Real32 *v, Real32 *w)
{
    WID_VIEW_UV(x, y, z, u, v);
    *w = static_cast<Real32>(Row(ViewState.ViewMatrix[2], x, y, z));
}

void WID_FROM_VIEW(Real32 u, Real32 v, Real32 w, Real32 *x, Real32 *y, Real32 *z)
{
    // Multiplying by the transposed matrix undoes WID_VIEW_UVW only while the rows are orthogonal
    // and of unit length. In standard view 3, u = 0, v = 1, w = 0 returns the second row, the
    // world point (0, 0, 1).
    const Real64(*m)[3] = ViewState.ViewMatrix;
    *x = static_cast<Real32>(static_cast<RealX>(m[0][0]) * u + static_cast<RealX>(m[1][0]) * v +
                             static_cast<RealX>(m[2][0]) * w);
    *y = static_cast<Real32>(static_cast<RealX>(m[0][1]) * u + static_cast<RealX>(m[1][1]) * v +
                             static_cast<RealX>(m[2][1]) * w);
    *z = static_cast<Real32>(static_cast<RealX>(m[0][2]) * u + static_cast<RealX>(m[1][2]) * v +
                             static_cast<RealX>(m[2][2]) * w);
}

void WID_PROJECT_WIDE(Real32 x, Real32 y, Real32 z, RealX *px, RealX *py)
{
    const ViewStateRecord &vs = ViewState;
    Real32 u, v;
    // u and v pass through Real32 here just as in WID_PROJECT, so both start from the same view
    // coordinates and differ only in the rounding and limiting that follow.
    WID_VIEW_UV(x, y, z, &u, &v);
    *px = vs.CentreX + (static_cast<RealX>(u) - vs.ShiftX) / vs.ScaleX;
    *py = vs.CentreY - (static_cast<RealX>(v) - vs.ShiftY) / vs.ScaleY;
}

void WID_PROJECT(Real32 x, Real32 y, Real32 z, int16_t *sx, int16_t *sy)
{
    const ViewStateRecord &vs = ViewState;
    Real32 u, v;
    WID_VIEW_UV(x, y, z, &u, &v);
    *sx = Pixel(vs.CentreX, 1, u, vs.ShiftX, vs.ScaleX);
    *sy = Pixel(vs.CentreY, -1, v, vs.ShiftY, vs.ScaleY);
}

void WID_PROJECT3(Real32 x, Real32 y, Real32 z, int16_t *sx, int16_t *sy, int16_t *sz)
{
    const ViewStateRecord &vs = ViewState;
    Real32 u, v, w;
    // The depth takes sign +1 like x, so it grows with w; only y is subtracted from its centre,
    // because pixel rows count downward.
    WID_VIEW_UVW(x, y, z, &u, &v, &w);
    *sx = Pixel(vs.CentreX, 1, u, vs.ShiftX, vs.ScaleX);
    *sy = Pixel(vs.CentreY, -1, v, vs.ShiftY, vs.ScaleY);
    *sz = Pixel(vs.CentreZ, 1, w, vs.ShiftZ, vs.ScaleZ);
}

void WID_PLANE_TO_WORLD(Real32 a, Real32 b, Real32 c, Real32 *x, Real32 *y, Real32 *z)
{
    const ViewStateRecord &vs = ViewState;
    const Real64(*q)[3] = vs.PlaneMatrix;
    Real32 *out[3] = {x, y, z};
    for (int k = 0; k < 3; k++) {
        // Each row of the plane matrix is one plane axis in world terms, so world component k
        // collects column k. The sum stays in RealX and is narrowed once, at the end.
        RealX s = vs.PlaneOrigin[k] + static_cast<RealX>(q[0][k]) * a;
        s = s + static_cast<RealX>(q[1][k]) * b;
        s = s + static_cast<RealX>(q[2][k]) * c;
        *out[k] = static_cast<Real32>(s);
    }
}

void WID_WORLD_TO_PLANE(Real32 x, Real32 y, Real32 z, Real32 *a, Real32 *b, Real32 *c)
{
    const ViewStateRecord &vs = ViewState;
    // The origin is taken off before the rotation, the reverse order of WID_PLANE_TO_WORLD. The
    // two undo each other only while the plane's rows are orthonormal.
    RealX dx = static_cast<RealX>(x) - vs.PlaneOrigin[0];
    RealX dy = static_cast<RealX>(y) - vs.PlaneOrigin[1];
    RealX dz = static_cast<RealX>(z) - vs.PlaneOrigin[2];
    const Real64(*q)[3] = vs.PlaneMatrix;
    *a = static_cast<Real32>(q[0][0] * dx + q[0][1] * dy + q[0][2] * dz);
    *b = static_cast<Real32>(q[1][0] * dx + q[1][1] * dy + q[1][2] * dz);
    *c = static_cast<Real32>(q[2][0] * dx + q[2][1] * dy + q[2][2] * dz);
}

void WID_PLANE_TO_SCREEN(Real32 a, Real32 b, Real32 c, int16_t *sx, int16_t *sy)
{
    Real32 x, y, z;
    WID_PLANE_TO_WORLD(a, b, c, &x, &y, &z);
    WID_PROJECT(x, y, z, sx, sy);
}

void WID_ONTO_PLANE(Real32 x, Real32 y, Real32 z, Real32 *xp, Real32 *yp, Real32 *zp)
{
    const ViewStateRecord &vs = ViewState;
    const Real64 *n = vs.PlaneMatrix[2];
    // t is the signed distance from the plane, provided the normal has unit length; stepping back
    // by t along the normal gives the foot.
    Real32 t = static_cast<Real32>(n[0] * (static_cast<RealX>(x) - vs.PlaneOrigin[0]) +
                                   n[1] * (static_cast<RealX>(y) - vs.PlaneOrigin[1]) +
                                   n[2] * (static_cast<RealX>(z) - vs.PlaneOrigin[2]));
    *xp = static_cast<Real32>(x - n[0] * static_cast<RealX>(t));
    *yp = static_cast<Real32>(y - n[1] * static_cast<RealX>(t));
    *zp = static_cast<Real32>(z - n[2] * static_cast<RealX>(t));
}

void WID_SCREEN_TO_PLANE(int16_t sx, int16_t sy, Real32 *a, Real32 *b, Real32 *c)
{
    const ViewStateRecord &vs = ViewState;
    // The wanted height must be read now, since c is also an output and is overwritten by the last
    // call.
    Real32 h = *c;
    Real32 u, v;
    ScreenToViewPlane(sx, sy, &u, &v);
    Real32 p0[3];
    WID_FROM_VIEW(u, v, 0, &p0[0], &p0[1], &p0[2]);
    Real32 n[3], d[3];
    for (int k = 0; k < 3; k++) {
        n[k] = static_cast<Real32>(vs.PlaneMatrix[2][k]);
        d[k] = static_cast<Real32>(vs.ViewMatrix[2][k]);
    }
    Real32 l;
    Dot3(n[0], n[1], n[2], d[0], d[1], d[2], &l);
    Real32 p[3];
    // For unit vectors l is the cosine of the angle between the normal and the line of sight. The
    // limit 0.01 means the sight line is about 0.6 degrees from lying in the plane; below it the
    // division by l would throw the point very far away.
    if (std::fabs(l) > 0.01f) {
        // The line of sight through the pixel crosses the plane: take its point at height h.
        Real32 k;
        Dot3(n[0], n[1], n[2], p0[0], p0[1], p0[2], &k);
        // Solves n·(p0 + t·d) = PlaneDepth + h for t. PlaneDepth therefore has to equal
        // n·PlaneOrigin whenever the plane moves. With depth 10, h 2, k 4 and l 0.5, t is 16.
        Real64 t = static_cast<Real64>((static_cast<RealX>(vs.PlaneDepth) + h - k) / l);
        for (int i = 0; i < 3; i++)
            p[i] = static_cast<Real32>(p0[i] + static_cast<RealX>(t) * d[i]);
    } else {
        // The plane is seen edge-on: keep the pixel's view-plane point at the plane origin's depth.
        const Real64 *r3 = vs.ViewMatrix[2];
        Real32 m = static_cast<Real32>((static_cast<RealX>(p0[0]) - vs.PlaneOrigin[0]) * r3[0] +
                                       (static_cast<RealX>(p0[1]) - vs.PlaneOrigin[1]) * r3[1] +
                                       (static_cast<RealX>(p0[2]) - vs.PlaneOrigin[2]) * r3[2]);
        WID_FROM_VIEW(u, v, m, &p[0], &p[1], &p[2]);
    }
    WID_WORLD_TO_PLANE(p[0], p[1], p[2], a, b, c);
}

Real32 WID_VIEW_WIDTH(void)
{
    return static_cast<Real32>(static_cast<RealX>(ViewState.Viewport.width) * ViewState.ScaleX);
}

void WID_EXTENT_START(Real32 x, Real32 y, Real32 z, Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax)
{
    Real32 u, v;
    WID_VIEW_UV(x, y, z, &u, &v);
    *umin = *umax = u;
    *vmin = *vmax = v;
}

void WID_EXTENT_ADD(Real32 x, Real32 y, Real32 z, Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax)
{
    Real32 u, v;
    WID_VIEW_UV(x, y, z, &u, &v);
    // The else branches rely on min <= max, which WID_EXTENT_START establishes by setting both to
    // one point: a value below the minimum cannot also exceed the maximum. A NaN fails both tests
    // and leaves the box as it was.
    if (u < *umin)
        *umin = u;
    else if (u > *umax)
        *umax = u;
    if (v < *vmin)
        *vmin = v;
    else if (v > *vmax)
        *vmax = v;
}

void WID_SEG_DIST2(Real32 px, Real32 py, Real32 ax, Real32 ay, Real32 bx, Real32 by, Real32 *d2)
{
    Real32 e1x = ax - px, e1y = ay - py;
    Real32 e2x = bx - px, e2y = by - py;
    Real32 sx = bx - ax, sy = by - ay;
    Real32 d1 = static_cast<Real32>(static_cast<RealX>(e1x) * e1x + static_cast<RealX>(e1y) * e1y);
    Real32 d2b = static_cast<Real32>(static_cast<RealX>(e2x) * e2x + static_cast<RealX>(e2y) * e2y);
    Real32 len = static_cast<Real32>(static_cast<RealX>(sx) * sx + static_cast<RealX>(sy) * sy);
    // A segment of zero length keeps this value, the squared distance to A, and avoids the
    // division by len.
    Real32 result = d1;
    if (len > 0) {
        // The cross product is the distance from the line times the segment's length, and len is
        // that length squared, so no square root is needed. A (0,0), B (4,0), P (1,3): cross is 12
        // and 144 / 16 = 9.
        RealX cross = static_cast<RealX>(sy) * e1x - static_cast<RealX>(sx) * e1y;
        result = static_cast<Real32>(cross * cross / len);
    }
    // Needed where the perpendicular misses the segment. For A (0,0), B (4,0), P (6,1) the line
    // distance squared is 1, but P lies past B, so the answer is 5.
    Real32 dmin = d2b < d1 ? d2b : d1;
    // Past either end of the segment the nearer end point is the nearest point.
    if (static_cast<RealX>(sx) * e1x + static_cast<RealX>(sy) * e1y > 0 ||
        static_cast<RealX>(sx) * e2x + static_cast<RealX>(sy) * e2y < 0)
        result = dmin;
    *d2 = result;
}

void WID_ROTATE_ABOUT_AXIS(Real32 ax, Real32 ay, Real32 az, Real32 dx, Real32 dy, Real32 dz, Real32 angle,
                           Real32 *x, Real32 *y, Real32 *z)
{
    Real32 u[3], len;
    UnitVector3(dx - ax, dy - ay, dz - az, &u[0], &u[1], &u[2], &len);
    Real32 t;
    // Splits the point into a part along the axis, t, and a part across it. Only the second part
    // turns; the foot f stays fixed.
    Dot3(*x - ax, *y - ay, *z - az, u[0], u[1], u[2], &t);
    Real32 f[3] = {static_cast<Real32>(ax + static_cast<RealX>(t) * u[0]),
                   static_cast<Real32>(ay + static_cast<RealX>(t) * u[1]),
                   static_cast<Real32>(az + static_cast<RealX>(t) * u[2])};
    Real32 w[3], r;
    UnitVector3(*x - f[0], *y - f[1], *z - f[2], &w[0], &w[1], &w[2], &r);
    Real32 v[3];
    // The order w × u sets the sense of rotation. With the axis along +z and the point at (1,0,0),
    // v is (0,-1,0), so a quarter turn moves the point there.
    Cross3(w[0], w[1], w[2], u[0], u[1], u[2], &v[0], &v[1], &v[2]);
    RealX rc = r * std::cos(static_cast<RealX>(angle));
    RealX rs = r * std::sin(static_cast<RealX>(angle));
    *x = static_cast<Real32>(f[0] + rc * w[0] + rs * v[0]);
    *y = static_cast<Real32>(f[1] + rc * w[1] + rs * v[1]);
    *z = static_cast<Real32>(f[2] + rc * w[2] + rs * v[2]);
}
