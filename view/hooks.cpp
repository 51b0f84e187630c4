// The hook slots of the view library with their defaults, the library start and the starting values
// of the view record.
#include "view/hooks.h"

#include <cmath>

#include "device/graphics_device.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit_start.h"
#include "view/cursor.h"
#include "view/menu.h"
#include "view/pen.h"
#include "view/projection.h"
#include "view/redraw.h"
#include "toolkit/view_state.h"
#include "view/views.h"

void (*WID_PRINT)(void);
void (*WID_INIT)(void);
void (*WID_RIS)(void);
void (*WID_DELLAST)(void);
void (*WID_OVERLAY)(void);
void (*WID_CTRLZ)(void);
void (*WID_GRAN)(Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax);
void (*WID_CURSOR_SHAPE)(Real32 a, Real32 b, Real32 c);

namespace {

// The rotation step at the start: 15 degrees.
constexpr Real64 START_ROTATION_STEP = 0.2617993901;
// The world window of the designer's start: x from -10 to 430, y from -10 to 310.
constexpr Real32 START_X1 = -10, START_Y1 = -10, START_X2 = 430, START_Y2 = 310;
// The dash pattern of the crosshair.
constexpr int16_t CROSSHAIR_DASH = 0x7777;

void DefaultPrint(void)
{
    ShowPrompt(0, Cp866("Реализовано в другой версии программы"));
    GraphicsDevice.Delay(500);
}

void UndefinedRis(void)
{
    WID_UNDEFINED("WID_RIS");
}

void UndefinedDelLast(void)
{
    WID_UNDEFINED("WID_DELLAST");
}

void NoCtrlZ(void) {}

// The four results stay as the caller set them.
void UndefinedGran(Real32 *, Real32 *, Real32 *, Real32 *)
{
    WID_UNDEFINED("WID_GRAN");
}

void SetIdentity(Real64 m[3][3])
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            m[r][c] = r == c ? 1 : 0;
}

void StartStoredView(StoredViewRecord *s)
{
    *s = StoredViewRecord{};
    s->scaleX = s->scaleY = 1;
    for (int r = 0; r < 3; r++)
        s->matrix[r][r] = 1;
}

void PlaneLine(Real32 a1, Real32 b1, Real32 a2, Real32 b2, Real32 c)
{
    int16_t x1, y1, x2, y2;
    WID_PLANE_TO_SCREEN(a1, b1, c, &x1, &y1);
    WID_PLANE_TO_SCREEN(a2, b2, c, &x2, &y2);
    GraphicsDevice.Line(x1, y1, x2, y2);
}

} // namespace

void WID_UNDEFINED(const char *name)
{
    Text line = Cp866("Не определена процедура ");
    TextAppend(&line, name);
    ShowPrompt(0, line);
    // An extended key is one key too: its scan code goes with it rather than reaching the caller as
    // a letter.
    if (GraphicsDevice.ReadKey() == 0)
        GraphicsDevice.ReadKey();
}

void WID_START(void)
{
    ViewState.RotSin = std::sin(START_ROTATION_STEP);
    ViewState.RotCos = std::cos(START_ROTATION_STEP);
    WID_PRINT = DefaultPrint;
    WID_INIT = WID_RESET;
    WID_RIS = UndefinedRis;
    WID_DELLAST = UndefinedDelLast;
    WID_OVERLAY = WID_DRAW_OVERLAY;
    WID_CTRLZ = NoCtrlZ;
    WID_GRAN = UndefinedGran;
    WID_CURSOR_SHAPE = WID_CROSSHAIR;
    ViewState.Layout = 1;
    // the library's other modules start with it
    WID_PEN_START();
    MENU_START();
    WID_CURSOR_START();
}

void WID_RESET(void)
{
    ViewStateRecord &vs = ViewState;
    ScreenStart();
    for (int n = 1; n <= USER_VIEWS; n++)
        StartStoredView(&vs.UserViews[n]);
    for (int n = 1; n <= LAYOUTS; n++)
        StartStoredView(&vs.WindowViews[n]);
    WID_LOAD_VIEW(VIEW_STANDARD, 4);
    WID_STORE_VIEW(VIEW_WINDOW, 7); // the four-window layout's last window starts in view 4
    SetIdentity(vs.PlaneMatrix);
    SetIdentity(vs.ViewMatrix);
    vs.PanStepX = static_cast<int16_t>(vs.Viewport.width / 4);
    vs.PanStepY = static_cast<int16_t>(vs.Viewport.height / 4);
    for (Real32 &o : vs.PlaneOrigin)
        o = 0;
    vs.PlaneDepth = 0;
    vs.LastPoint = WorldPointRecord{0, 0, 0};
    vs.LastUV[0] = vs.LastUV[1] = 0;
    WID_SET_GRID_STEP(10);
    vs.ArrowMode = 1;
    vs.AxesOn = 1;
    vs.PlaneFrameOn = 0;
    vs.GridOn = 1;
}

void WID_START_VIEW(void)
{
    ViewStateRecord &vs = ViewState;
    vs.ArrowMode = 0;
    vs.PlaneFrameOn = 0;
    vs.Aspect = 1.0f;
    FitWorldWindow(START_X1, START_Y1, START_X2, START_Y2);
}

void WID_CROSSHAIR(Real32 a, Real32 b, Real32 c)
{
    ClipToInsetViewport();
    GraphicsDevice.SetColor(15);
    GraphicsDevice.SetWriteMode(1);
    GraphicsDevice.SetLineStyle(4, CROSSHAIR_DASH, 1);
    int16_t x0, y0, x1, y1;
    WID_PLANE_TO_SCREEN(a, b, 0, &x0, &y0);
    WID_PLANE_TO_SCREEN(a, b, c, &x1, &y1);
    if (x1 != x0 || y1 != y0)
        GraphicsDevice.Line(x1, y1, x0, y0); // the stem down to the plane
    const Real32 d = WID_VIEW_WIDTH();
    PlaneLine(a - d, b, a + d, b, c);
    PlaneLine(a, b - d, a, b + d, c);
    GraphicsDevice.SetWriteMode(0);
    GraphicsDevice.SetLineStyle(0, 0, 1);
}
