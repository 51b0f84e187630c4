// The cursor input on the work plane, its coordinate box, the two shapes of the window selection
// and the selection itself.
#include "view/cursor.h"

#include <cmath>
#include <string>
#include <utility>

#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "base/text866.h"
#include "toolkit/toolkit_start.h"
#include "view/commands.h"
#include "view/hooks.h"
#include "view/projection.h"
#include "view/redraw.h"
#include "toolkit/view_state.h"
#include "view/views.h"

CornerRecord Corner;

namespace {

// The step the cursor takes when it has none, and the factor of "+" and "-".
constexpr Real32 DEFAULT_STEP = 10;
constexpr RealX STEP_FACTOR = 4;
// Steps are kept between these bounds: a larger one would soon overflow to infinity, a smaller one
// soon reach zero, and either would turn the snapped cursor to NaN.
constexpr RealX STEP_MAX = 1e30L;
constexpr RealX STEP_MIN = 1e-30L;

// The wait after a click seen by the pointer poll, beyond ClickDelay.
constexpr int16_t CLICK_WAIT = 200;

// The coordinate box: twelve characters wide, each number 10 wide with 4 decimals and cut to 10.
constexpr int COORD_CHARS = 12;
constexpr int COORD_WIDTH = 10;
constexpr int COORD_DECIMALS = 4;

// The dashed line and bright colour of the selection shapes.
constexpr int16_t DASHED = 4;
constexpr int16_t DASH_PATTERN = 0x7777;
constexpr int16_t MARK_COLOUR = 15;

// The cursor during an input: its work-plane point and its pixel, and where the pointer stood when
// the cursor last followed it.
struct CursorRecord {
    Real32 a, b, c;
    int16_t sx, sy;
    bool followed;     // the cursor has not moved by other means since
    int16_t fx, fy;    // that pointer position, drawing-area pixels
};

bool InsideWindow(int16_t sx, int16_t sy)
{
    const ViewportRecord &v = ViewState.Viewport;
    return sx >= 0 && sx <= v.width && sy >= 0 && sy <= v.height;
}

int16_t Clamp(int16_t v, int16_t low, int16_t high)
{
    return v < low ? low : v > high ? high : v;
}

// The pointer speaks in drawing-area pixels, the cursor in pixels of the picture's clip rectangle,
// which starts ViewportMargin inside the current window: the two are converted here, so that the
// pointer stands on the cursor in every window of a layout.
void PointerToPixel(int16_t mx, int16_t my, int16_t *sx, int16_t *sy)
{
    const ViewStateRecord &vs = ViewState;
    *sx = static_cast<int16_t>(mx - vs.Viewport.left - vs.ViewportMargin);
    *sy = static_cast<int16_t>(my - vs.Viewport.top - vs.ViewportMargin);
}

void PixelToPointer(int16_t sx, int16_t sy, int16_t *mx, int16_t *my)
{
    const ViewStateRecord &vs = ViewState;
    *mx = static_cast<int16_t>(sx + vs.Viewport.left + vs.ViewportMargin);
    *my = static_cast<int16_t>(sy + vs.Viewport.top + vs.ViewportMargin);
}

void Capture(void)
{
    const ViewportRecord &v = ViewState.Viewport;
    GraphicsDevice.MouseCapture(static_cast<int16_t>(v.top + v.height));
}

// A number entry or a view command run from the input may release the pointer on its way out, and
// may change the window: the capture is taken again for the window now current, the pointer kept
// as hidden as it was.
void Recapture(void)
{
    Capture();
    GraphicsDevice.ShowMouse();
}

void DrawShape(const CursorRecord &cur)
{
    WID_CURSOR_SHAPE(cur.a, cur.b, cur.c);
}

// Where the input starts: at LastPoint, or at the window's centre at LastPoint's height above the
// plane when LastPoint lies outside the window.
void StartAt(CursorRecord *cur)
{
    const ViewStateRecord &vs = ViewState;
    cur->followed = false;
    WID_WORLD_TO_PLANE(vs.LastPoint.x, vs.LastPoint.y, vs.LastPoint.z, &cur->a, &cur->b, &cur->c);
    WID_PLANE_TO_SCREEN(cur->a, cur->b, cur->c, &cur->sx, &cur->sy);
    if (!InsideWindow(cur->sx, cur->sy)) {
        cur->sx = static_cast<int16_t>(vs.Viewport.width / 2);
        cur->sy = static_cast<int16_t>(vs.Viewport.height / 2);
        WID_SCREEN_TO_PLANE(cur->sx, cur->sy, &cur->a, &cur->b, &cur->c);
    }
}

// The pointer is put on the cursor and the coordinates shown.
void Show(CursorRecord *cur)
{
    WID_PLANE_TO_SCREEN(cur->a, cur->b, cur->c, &cur->sx, &cur->sy);
    if (InsideWindow(cur->sx, cur->sy) && GraphicsDevice.MousePresent()) {
        int16_t mx, my;
        PixelToPointer(cur->sx, cur->sy, &mx, &my);
        GraphicsDevice.SetMousePos(mx, my);
    }
    WID_SHOW_COORDS(cur->a, cur->b, cur->c);
}

// The cursor follows the pointer onto the plane, at its present height; pointer moves are not put
// on the step lattice.
void FollowPointer(CursorRecord *cur)
{
    const ViewportRecord &v = ViewState.Viewport;
    DrawShape(*cur);
    int16_t mx, my, button, px, py;
    GraphicsDevice.GetMousePos(&mx, &my, &button);
    PointerToPixel(mx, my, &px, &py);
    px = Clamp(px, 1, v.width);
    py = Clamp(py, 1, v.height);
    WID_SCREEN_TO_PLANE(px, py, &cur->a, &cur->b, &cur->c);
    DrawShape(*cur);
    cur->followed = true;
    cur->fx = mx;
    cur->fy = my;
}

// The pointer has moved off the cursor. A pointer still where the cursor last followed it is no
// move, even off the cursor's pixel: far out the plane's points are coarser than a pixel, and the
// cursor would otherwise follow it again and again.
bool PointerMoved(const CursorRecord &cur, int16_t mx, int16_t my)
{
    int16_t px, py;
    PointerToPixel(mx, my, &px, &py);
    if (px == cur.sx && py == cur.sy)
        return false;
    return !(cur.followed && mx == cur.fx && my == cur.fy);
}

enum WaitResult { WAIT_MOVED, WAIT_KEY, WAIT_CLICK };

// Waits for a key, a pointer move or a click. The polls are the device's idle points, where a real
// presenter sleeps briefly on its events, so the loop costs next to no processor time.
WaitResult Wait(CursorRecord *cur, KeyCode *ending)
{
    for (;;) {
        if (GraphicsDevice.KeyPressed() || !GraphicsDevice.MousePresent())
            return WAIT_KEY;
        int16_t mx, my, button;
        GraphicsDevice.GetMousePos(&mx, &my, &button);
        const bool moved = PointerMoved(*cur, mx, my);
        if (button != 0) {
            // The click happened where the pointer is, which the cursor may not have reached yet.
            if (moved)
                FollowPointer(cur);
            GraphicsDevice.Delay(static_cast<int16_t>(ClickDelay + CLICK_WAIT));
            // A press queues its own key as well. When a key waits, it is read in its turn: the
            // click's own key then ends the input, and a click is never taken twice, once here and
            // once more by whoever reads keys next. Without one the press's key was read before
            // this input began, and the button alone ends it.
            if (GraphicsDevice.KeyPressed())
                return WAIT_KEY;
            *ending = button == MOUSE_RIGHT ? KEY_ENTER : ' ';
            return WAIT_CLICK;
        }
        if (moved) {
            FollowPointer(cur);
            return WAIT_MOVED;
        }
    }
}

// Nearest multiple of step, ties to even; the value is kept when the step is not a positive one.
Real32 Snap(Real32 v, Real32 step)
{
    if (!(step > 0))
        return v;
    RealX n = std::nearbyint(static_cast<RealX>(v) / step);
    if (n == 0)
        n = 0; // -0.5 rounds to a negative zero: the cursor stands at plain 0
    return static_cast<Real32>(n * step);
}

bool IsCursorKey(KeyCode code)
{
    switch (code) {
    case SCAN_UP:
    case SCAN_DOWN:
    case SCAN_LEFT:
    case SCAN_RIGHT:
    case SCAN_END:
    case SCAN_SHIFT_UP:
    case SCAN_SHIFT_DOWN:
        return true;
    default:
        return false;
    }
}

// A cursor key moves the cursor by its step and snaps it to the step lattice; a move that would
// leave the window is refused.
void StepCursor(CursorRecord *cur, KeyCode code)
{
    const ViewStateRecord &vs = ViewState;
    DrawShape(*cur);
    Real32 a = cur->a, b = cur->b, c = cur->c;
    switch (code) {
    case SCAN_UP:
        b = static_cast<Real32>(b + static_cast<RealX>(vs.CursorStepY));
        break;
    case SCAN_DOWN:
        b = static_cast<Real32>(b - static_cast<RealX>(vs.CursorStepY));
        break;
    case SCAN_LEFT:
        a = static_cast<Real32>(a - static_cast<RealX>(vs.CursorStepX));
        break;
    case SCAN_RIGHT:
        a = static_cast<Real32>(a + static_cast<RealX>(vs.CursorStepX));
        break;
    case SCAN_SHIFT_UP:
        c = static_cast<Real32>(c + static_cast<RealX>(vs.CursorStepZ));
        break;
    case SCAN_SHIFT_DOWN:
        c = static_cast<Real32>(c - static_cast<RealX>(vs.CursorStepZ));
        break;
    case SCAN_END:
        c = 0;
        break;
    default:
        break;
    }
    int16_t sx, sy;
    WID_PLANE_TO_SCREEN(a, b, c, &sx, &sy);
    if (InsideWindow(sx, sy)) {
        cur->a = Snap(a, vs.CursorStepX);
        cur->b = Snap(b, vs.CursorStepY);
        cur->c = Snap(c, vs.CursorStepZ);
        cur->followed = false;
    }
    DrawShape(*cur);
}

// Any other extended key: zoom and shift by the rules of the view commands (whatever ArrowMode
// says), other codes nothing, then the redraw. In a layout of several windows the redraw loads the
// window's stored view afresh, which would undo the zoom or shift at once: there the view is
// written back first. The single window keeps its view through the redraw, and its slot is left.
void ViewKey(KeyCode code)
{
    switch (code) {
    case SCAN_PGDN:
        WID_ZOOM_OUT();
        break;
    case SCAN_PGUP:
        WID_ZOOM_IN();
        break;
    case SCAN_CTRL_UP:
        WID_SHIFT_UP();
        break;
    case SCAN_CTRL_DOWN:
        WID_SHIFT_DOWN();
        break;
    case SCAN_CTRL_LEFT:
        WID_SHIFT_LEFT();
        break;
    case SCAN_CTRL_RIGHT:
        WID_SHIFT_RIGHT();
        break;
    default:
        break;
    }
    if (ViewState.Layout != 1)
        WID_STORE_VIEW(VIEW_WINDOW, ViewState.Layout);
    WID_REDRAW();
}

// "+" and "-": every step times or divided by 4, all of them left as they are when one would pass
// its bound.
void ScaleSteps(RealX factor)
{
    ViewStateRecord &vs = ViewState;
    Real32 *const steps[4] = {&vs.CursorStep, &vs.CursorStepX, &vs.CursorStepY, &vs.CursorStepZ};
    for (int i = 0; i < 4; i++) {
        const RealX scaled = std::fabs(*steps[i] * factor);
        if (scaled > STEP_MAX)
            return;
        // CursorStep may stand at 0 (typed so), which the axis steps never do
        if (i > 0 && scaled < STEP_MIN)
            return;
    }
    for (Real32 *s : steps)
        *s = static_cast<Real32>(*s * factor);
}

// The keys that the input hands to the view commands rather than ending on them.
bool IsViewCommandKey(KeyCode key)
{
    switch (key) {
    case 'B':
    case 'b':
    case KEY_CTRL_B:
    case 'R':
    case 'r':
    case KEY_CTRL_R:
    case KEY_CTRL_N:
    case 'Z':
    case 'z':
    case 'V':
    case 'v':
    case KEY_CTRL_V:
    case KEY_CTRL_E:
    case KEY_CTRL_D:
    case KEY_TAB:
    case '!':
    case '@':
    case '$':
    case KEY_CTRL_Q:
        return true;
    default:
        return false;
    }
}

void SetLastPoint(const CursorRecord &cur)
{
    ViewStateRecord &vs = ViewState;
    WID_PLANE_TO_WORLD(cur.a, cur.b, cur.c, &vs.LastPoint.x, &vs.LastPoint.y, &vs.LastPoint.z);
    WID_VIEW_UV(vs.LastPoint.x, vs.LastPoint.y, vs.LastPoint.z, &vs.LastUV[0], &vs.LastUV[1]);
}

// A view command run from the input. The cursor's point goes to LastPoint first and the input goes
// on from LastPoint afterwards: so a command that moves the work plane carries the cursor with it, a
// window zoom nested here hands on its second corner, and a cursor that the new view leaves outside
// the window comes back at its centre.
void RunViewCommand(CursorRecord *cur, KeyCode key)
{
    DrawShape(*cur);
    SetLastPoint(*cur);
    WID_COMMAND(key);
    Recapture();
    StartAt(cur);
}

void CoordinateLine(const char *label, Real32 value, int16_t y)
{
    std::string number = FormatFixed(value, COORD_WIDTH, COORD_DECIMALS);
    if (number.size() > static_cast<size_t>(COORD_WIDTH))
        number.resize(COORD_WIDTH);
    Text line = label;
    TextAppend(&line, number);
    DrawText(line, 1, y, TextMetrics.TextSize, TextMetrics.CharWidth);
}

// The selection shapes draw dashed, bright and in exclusive-or, and leave copy mode and solid lines.
void BeginMark(void)
{
    ClipToInsetViewport();
    GraphicsDevice.SetWriteMode(1);
    GraphicsDevice.SetLineStyle(DASHED, DASH_PATTERN, 1);
    GraphicsDevice.SetColor(MARK_COLOUR);
}

void EndMark(void)
{
    GraphicsDevice.SetWriteMode(0);
    GraphicsDevice.SetLineStyle(0, 0, 1);
}

// The keys that cancel a window selection at its first corner.
bool CancelsSelection(KeyCode key)
{
    return key == KEY_ENTER || key == KEY_ESC || key == '[' || key == ']';
}

} // namespace

void WID_CURSOR_START(void)
{
    Corner = CornerRecord{0, 0};
}

void WID_CURSOR(Real32 *x, Real32 *y, Real32 *z, KeyCode *key)
{
    ViewStateRecord &vs = ViewState;
    ClipToInsetViewport();
    Capture();
    if (vs.CursorStep == 0)
        WID_SET_CURSOR_STEP(DEFAULT_STEP);
    CursorRecord cur{};
    StartAt(&cur);
    KeyCode ending = ' ';
    bool draw = true;
    for (;;) {
        if (draw)
            DrawShape(cur);
        draw = false;
        Show(&cur);
        const WaitResult waited = Wait(&cur, &ending);
        if (waited == WAIT_CLICK)
            break;
        if (waited == WAIT_MOVED)
            continue;
        const KeyCode k = GraphicsDevice.ReadKey();
        if (k == 0) {
            const KeyCode code = GraphicsDevice.ReadKeyRaw();
            if (IsCursorKey(code)) {
                StepCursor(&cur, code);
            } else {
                ViewKey(code);
                cur.followed = false;
                draw = true;
            }
        } else if (k == '+' || k == '=') {
            ScaleSteps(STEP_FACTOR);
        } else if (k == '-' || k == '_') {
            ScaleSteps(1 / STEP_FACTOR);
        } else if (k == 'X' || k == 'x') {
            int16_t result;
            NumberEntry(Cp866("Шаг курсора"), &vs.CursorStep, &result);
            WID_SET_CURSOR_STEP(vs.CursorStep);
            Recapture();
        } else if (IsViewCommandKey(k)) {
            RunViewCommand(&cur, k);
            draw = true;
        } else {
            ending = k;
            break;
        }
    }
    DrawShape(cur);
    SetLastPoint(cur);
    *x = vs.LastPoint.x;
    *y = vs.LastPoint.y;
    *z = vs.LastPoint.z;
    *key = ending;
    GraphicsDevice.SetWriteMode(0);
    GraphicsDevice.SetLineStyle(0, 0, 1);
    GraphicsDevice.MouseRelease();
}

void WID_SHOW_COORDS(Real32 a, Real32 b, Real32 c)
{
    const ViewStateRecord &vs = ViewState;
    const TextMetricsRecord &tm = TextMetrics;
    Real32 x, y, z;
    WID_PLANE_TO_WORLD(a, b, c, &x, &y, &z);
    const int16_t w = static_cast<int16_t>((tm.CharWidth + 1) * COORD_CHARS);
    GraphicsDevice.SetViewPort(static_cast<int16_t>(vs.ScreenWidth - w), vs.DrawHeight, vs.ScreenWidth,
                               vs.ScreenHeight);
    FillBox(0, 0, w, static_cast<int16_t>(vs.ScreenHeight - vs.DrawHeight)); // leaves the text colour
    const int16_t L = tm.LineHeight;
    CoordinateLine("X=", x, L);
    CoordinateLine("Y=", y, static_cast<int16_t>(2 * L + 1));
    CoordinateLine("Z=", z, static_cast<int16_t>(3 * L + 2));
    ClipToInsetViewport();
}

void WID_CORNER_MARK(Real32 a, Real32 b, Real32 c)
{
    const ViewportRecord &v = ViewState.Viewport;
    int16_t sx, sy;
    WID_PLANE_TO_SCREEN(a, b, c, &sx, &sy);
    BeginMark();
    GraphicsDevice.Line(0, sy, v.width, sy);
    GraphicsDevice.Line(sx, 0, sx, v.height);
    EndMark();
    Corner = CornerRecord{sx, sy};
}

void WID_RUBBER_BOX(Real32 a, Real32 b, Real32 c)
{
    int16_t sx, sy;
    WID_PLANE_TO_SCREEN(a, b, c, &sx, &sy);
    BeginMark();
    GraphicsDevice.Line(Corner.x, Corner.y, Corner.x, sy);
    GraphicsDevice.Line(Corner.x, Corner.y, sx, Corner.y);
    GraphicsDevice.Line(Corner.x, sy, sx, sy);
    GraphicsDevice.Line(sx, Corner.y, sx, sy);
    EndMark();
}

void WID_WINDOW_SELECT(Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax, KeyCode *key)
{
    *key = ' ';
    void (*const saved)(Real32, Real32, Real32) = WID_CURSOR_SHAPE;
    WID_CURSOR_SHAPE = WID_CORNER_MARK;
    ShowPrompt(0, Cp866("Окно. Укажите угол"));
    Real32 x, y, z, u, v;
    WID_CURSOR(&x, &y, &z, key);
    WID_VIEW_UV(x, y, z, &u, &v);
    if (CancelsSelection(*key)) {
        WID_CURSOR_SHAPE = saved;
        return;
    }
    Real32 u1 = u, v1 = v;
    WID_CURSOR_SHAPE = WID_RUBBER_BOX;
    ShowPrompt(0, Cp866("Окно. Укажите другой угол"));
    WID_CURSOR(&x, &y, &z, key);
    WID_VIEW_UV(x, y, z, &u, &v);
    Real32 u2 = u, v2 = v;
    if (u1 > u2)
        std::swap(u1, u2);
    if (v1 > v2)
        std::swap(v1, v2);
    *umin = u1;
    *vmin = v1;
    *umax = u2;
    *vmax = v2;
    WID_CURSOR_SHAPE = saved;
}
