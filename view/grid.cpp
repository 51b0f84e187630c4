// The grid of the work plane and the command that sets its step.
#include "view/grid.h"

#include <cmath>

#include "toolkit/screen.h"
#include "base/text866.h"
#include "view/projection.h"
#include "toolkit/view_state.h"
#include "view/views.h"

namespace {

// The dots must stand more than this many pixels apart.
constexpr RealX GRID_MIN_PIXELS = 4;
// The lattice covers this multiple of the window around its centre.
constexpr RealX GRID_COVER = 1.2L;
constexpr int GRID_MAX_COLUMNS = 80;
constexpr RealX GRID_MAX_ROWS = 32767;

} // namespace

void WID_GRID(int16_t colour)
{
    const ViewStateRecord &vs = ViewState;
    if (vs.GridOn == 0)
        return;
    // Written so that a step that is not a number draws nothing either.
    const RealX least = GRID_MIN_PIXELS * vs.ScaleX;
    if (!(vs.GridStepX > least && vs.GridStepY > least))
        return;
    Real32 a0, b0, c0 = 0;
    WID_SCREEN_TO_PLANE(static_cast<int16_t>(vs.Viewport.width / 2), static_cast<int16_t>(vs.Viewport.height / 2),
                        &a0, &b0, &c0);
    const Real32 wide = static_cast<Real32>(static_cast<RealX>(vs.Viewport.width) * vs.ScaleX);
    const Real32 high = static_cast<Real32>(static_cast<RealX>(vs.Viewport.height) * vs.ScaleY);
    const RealX columns = std::nearbyint(static_cast<RealX>(wide) / vs.GridStepX * GRID_COVER);
    const RealX rows = std::nearbyint(static_cast<RealX>(high) / vs.GridStepY * GRID_COVER);
    if (!(columns <= GRID_MAX_COLUMNS))
        return;
    // Rows beyond the 16-bit range only come of a scale gone wild; such a grid is left out too.
    if (!(rows <= GRID_MAX_ROWS))
        return;
    const int nx = static_cast<int>(columns), ny = static_cast<int>(rows);
    const Real32 a1 = static_cast<Real32>((std::nearbyint(static_cast<RealX>(a0) / vs.GridStep) - nx / 2) *
                                          static_cast<RealX>(vs.GridStepX));
    const Real32 b1 = static_cast<Real32>((std::nearbyint(static_cast<RealX>(b0) / vs.GridStep) - ny / 2) *
                                          static_cast<RealX>(vs.GridStepY));
    if (colour != 0)
        GraphicsDevice.SetWriteMode(1);
    for (int i = 1; i <= nx; i++) {
        const Real32 a = static_cast<Real32>(static_cast<RealX>(i) * vs.GridStepX + a1);
        for (int j = 1; j <= ny; j++) {
            const Real32 b = static_cast<Real32>(static_cast<RealX>(j) * vs.GridStepY + b1);
            int16_t sx, sy;
            WID_PLANE_TO_SCREEN(a, b, 0, &sx, &sy);
            GraphicsDevice.PutPixel(sx, sy, colour);
        }
        if (GraphicsDevice.KeyPressed())
            break;
    }
    GraphicsDevice.SetWriteMode(0);
}

void WID_ASK_GRID_STEP(KeyCode *key)
{
    Real32 step = ViewState.GridStep;
    int16_t result = 0;
    NumberEntry(Cp866("Шаг сетки"), &step, &result);
    if (result >= 0) {
        ShowPrompt(0, Cp866("SETKA"));
        WID_GRID(0);
        ShowPrompt(1, Cp866("SETKA 0"));
        WID_SET_GRID_STEP(step);
        ViewState.GridOn = 1;
        ShowPrompt(2, Cp866("SETKA 0"));
        WID_GRID(15);
    }
    *key = '0';
}
