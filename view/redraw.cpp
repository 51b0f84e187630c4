// The axis tripod, the work-plane frame, the overlay of the aids and the redraw cycle.
#include "view/redraw.h"

#include <cmath>

#include "device/graphics_device.h"
#include "toolkit/stroke_font.h"
#include "base/text866.h"
#include "view/grid.h"
#include "view/hooks.h"
#include "view/pen.h"
#include "view/projection.h"
#include "toolkit/view_state.h"

namespace {

// The tripod's labels stand at this multiple of the axis length, 2 pixels left of and 3 below that
// point, 7 pixels high and wide.
constexpr RealX LABEL_REACH = 1.25L;
constexpr int16_t LABEL_SIZE = 7;

// The pixel of a world point moved so that the world origin lands on (cx, cy). Both projections are
// rounded as the projection rounds them, and their difference is taken before anything is held in
// 16 bits, so the tripod keeps its shape however far the origin lies off the window.
void TripodPixel(Real32 x, Real32 y, Real32 z, RealX ox, RealX oy, int16_t cx, int16_t cy, int16_t *sx,
                 int16_t *sy)
{
    RealX px, py;
    WID_PROJECT_WIDE(x, y, z, &px, &py);
    *sx = PixelFromWide(cx + (std::nearbyint(px) - std::nearbyint(ox)));
    *sy = PixelFromWide(cy + (std::nearbyint(py) - std::nearbyint(oy)));
}

void FramePoint(Real32 a, Real32 b, bool first)
{
    Real32 x, y, z;
    WID_PLANE_TO_WORLD(a, b, 0, &x, &y, &z);
    if (first)
        WID_MOVETO(x, y, z);
    else
        WID_LINETO(x, y, z);
}

} // namespace

void WID_TRIPOD(int16_t cx, int16_t cy, int16_t len)
{
    const Real32 l = static_cast<Real32>(static_cast<RealX>(len) * ViewState.ScaleX);
    const Real32 reach = static_cast<Real32>(LABEL_REACH * l);
    RealX ox, oy;
    WID_PROJECT_WIDE(0, 0, 0, &ox, &oy);
    struct Axis {
        Real32 x, y, z;
        const char *label;
    };
    const Axis axes[3] = {{1, 0, 0, "X"}, {0, 1, 0, "Y"}, {0, 0, 1, "Z"}};
    for (const Axis &axis : axes) {
        int16_t ex, ey, lx, ly;
        TripodPixel(axis.x * l, axis.y * l, axis.z * l, ox, oy, cx, cy, &ex, &ey);
        GraphicsDevice.MoveTo(cx, cy);
        GraphicsDevice.LineTo(ex, ey);
        TripodPixel(axis.x * reach, axis.y * reach, axis.z * reach, ox, oy, cx, cy, &lx, &ly);
        DrawText(axis.label, static_cast<int16_t>(lx - 2), static_cast<int16_t>(ly + 3), LABEL_SIZE,
                 LABEL_SIZE);
    }
}

void WID_AXES(void)
{
    if (ViewState.AxesOn <= 0)
        return;
    GraphicsDevice.SetWriteMode(1);
    GraphicsDevice.SetColor(15);
    WID_TRIPOD(50, static_cast<int16_t>(ViewState.Viewport.height - 50), 40);
    GraphicsDevice.SetWriteMode(0);
}

void PlaneFrameHalfSides(Real32 *a, Real32 *b)
{
    *a = static_cast<Real32>(static_cast<RealX>(ViewState.Viewport.width) * ViewState.ScaleX / 8);
    *b = static_cast<Real32>(0.707L * *a);
}

void WID_PLANE_FRAME(void)
{
    if (ViewState.PlaneFrameOn <= 0)
        return;
    Real32 a, b;
    PlaneFrameHalfSides(&a, &b);
    GraphicsDevice.SetWriteMode(1);
    FramePoint(a, b, true);
    FramePoint(a, -b, false);
    FramePoint(-a, -b, false);
    FramePoint(-a, b, false);
    FramePoint(a, b, false);
    GraphicsDevice.SetWriteMode(0);
}

void WID_DRAW_OVERLAY(void)
{
    WID_AXES();
    WID_GRID(15);
    WID_PLANE_FRAME();
}

void WID_REDRAW(void)
{
    GraphicsDevice.HideMouse();
    WID_RIS();
    WID_DRAW_OVERLAY(); // directly, not through the WID_OVERLAY slot
    GraphicsDevice.ShowMouse();
}
