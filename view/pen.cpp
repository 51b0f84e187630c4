// The projected pen moves: one projection and one device call for every point, and lines with an end
// beyond the 16-bit pixel range cut at that range in the wide type before they are converted.
#include "view/pen.h"

#include <cmath>

#include "device/graphics_device.h"
#include "view/projection.h"
#include "toolkit/view_state.h"

PenRecord Pen = {0, 0, 0, true};

namespace {

// The device's pixel coordinates: the projection holds them within ±kRange.
constexpr int32_t kRange = 32767;

// Whether a coordinate of WID_PROJECT3 is the true pixel: neither its offset from the centre nor the
// sum with the centre was held at the range's edge.
bool Exact(int16_t s, int16_t centre)
{
    const int32_t offset = int32_t{s} - centre;
    return s > -kRange && s < kRange && offset > -kRange && offset < kRange;
}

// A projected point: the device's pixel and depth, and the pixel position in the wide type (the same
// whole numbers when the point is exact).
struct Spot {
    RealX x, y;
    int16_t sx, sy, sz;
    bool exact;
};

Spot Locate(Real32 x, Real32 y, Real32 z)
{
    Spot p;
    WID_PROJECT3(x, y, z, &p.sx, &p.sy, &p.sz);
    p.exact = Exact(p.sx, ViewState.CentreX) && Exact(p.sy, ViewState.CentreY);
    if (p.exact) {
        p.x = p.sx;
        p.y = p.sy;
    } else {
        WID_PROJECT_WIDE(x, y, z, &p.x, &p.y);
    }
    return p;
}

void Remember(const Spot &p, bool onDevice)
{
    Pen = PenRecord{p.x, p.y, p.sz, onDevice};
}

} // namespace

// Cuts the segment from A to B to the square of the 16-bit range (the parametric clip: each side
// narrows the part [t0, t1] of the segment that lies inside). False when nothing of it lies inside or
// an end is not a finite number.
bool CutToPixelRange(RealX *ax, RealX *ay, RealX *bx, RealX *by)
{
    if (!std::isfinite(*ax) || !std::isfinite(*ay) || !std::isfinite(*bx) || !std::isfinite(*by))
        return false;
    const RealX x0 = *ax, y0 = *ay, dx = *bx - *ax, dy = *by - *ay;
    const RealX p[4] = {-dx, dx, -dy, dy};
    const RealX q[4] = {x0 + kRange, kRange - x0, y0 + kRange, kRange - y0};
    RealX t0 = 0, t1 = 1;
    for (int k = 0; k < 4; k++) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false; // parallel to this side and outside it
            continue;
        }
        const RealX r = q[k] / p[k];
        if (p[k] < 0) {
            if (r > t1)
                return false;
            if (r > t0)
                t0 = r;
        } else {
            if (r < t0)
                return false;
            if (r < t1)
                t1 = r;
        }
    }
    if (t0 > 0) {
        *ax = x0 + t0 * dx;
        *ay = y0 + t0 * dy;
    }
    if (t1 < 1) {
        *bx = x0 + t1 * dx;
        *by = y0 + t1 * dy;
    }
    return true;
}

void WID_PEN_START(void)
{
    Pen = PenRecord{0, 0, 0, true};
}

void WID_MOVETO(Real32 x, Real32 y, Real32 z)
{
    const Spot p = Locate(x, y, z);
    if (p.exact)
        GraphicsDevice.MoveTo3(p.sx, p.sy, p.sz);
    Remember(p, p.exact);
}

void WID_LINETO(Real32 x, Real32 y, Real32 z)
{
    const Spot q = Locate(x, y, z);
    bool drawn = true;
    if (Pen.onDevice && q.exact) {
        GraphicsDevice.LineTo3(q.sx, q.sy, q.sz);
    } else {
        // An end lies beyond the range: draw the part of the line inside it, from where the line
        // enters when the pen is not standing on its start.
        RealX ax = Pen.x, ay = Pen.y, bx = q.x, by = q.y;
        drawn = CutToPixelRange(&ax, &ay, &bx, &by);
        if (drawn) {
            if (!Pen.onDevice)
                GraphicsDevice.MoveTo3(PixelFromWide(ax), PixelFromWide(ay), Pen.z);
            GraphicsDevice.LineTo3(PixelFromWide(bx), PixelFromWide(by), q.sz);
        }
    }
    // The device's pen stands on the end only when the end is exact and the line reached it.
    Remember(q, q.exact && drawn);
}

void WID_MARK_POINT(Real32 x, Real32 y, Real32 z)
{
    const Spot p = Locate(x, y, z);
    // The diamond reaches 2 pixels beyond its centre on every side, and must not wrap round.
    const bool fits = p.exact && p.sx >= -kRange + 2 && p.sx <= kRange - 2 && p.sy >= -kRange + 2 &&
                      p.sy <= kRange - 2;
    if (fits) {
        const int16_t sx = p.sx, sy = p.sy;
        GraphicsDevice.MoveTo(static_cast<int16_t>(sx - 2), sy);
        GraphicsDevice.LineTo(sx, static_cast<int16_t>(sy - 2));
        GraphicsDevice.LineTo(static_cast<int16_t>(sx + 2), sy);
        GraphicsDevice.LineTo(sx, static_cast<int16_t>(sy + 2));
        GraphicsDevice.LineTo(static_cast<int16_t>(sx - 2), sy);
        GraphicsDevice.MoveTo(sx, sy);
    }
    Remember(p, fits);
}
