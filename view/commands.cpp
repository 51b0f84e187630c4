// The view commands: the key dispatcher, rotation, the stored-view and depth dialogues, fit, window
// zoom, zoom, shift, the window layouts with their walks, and the arrow modes.
#include "view/commands.h"

#include <cmath>

#include "device/graphics_device.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "base/text866.h"
#include "toolkit/toolkit_start.h"
#include "view/cursor.h"
#include "view/grid.h"
#include "view/hooks.h"
#include "view/menu.h"
#include "view/projection.h"
#include "view/redraw.h"
#include "toolkit/view_state.h"
#include "view/views.h"

namespace {

// One zoom step, and the scales beyond which a step is refused: below the first the picture is
// already magnified enough; at the second the next steps would reach infinity and the projection
// would turn to NaN.
constexpr RealX ZOOM_FACTOR = 1.5L;
constexpr RealX ZOOM_IN_LIMIT = 0.00001L;
constexpr RealX ZOOM_OUT_LIMIT = 1e30L;

// The rotation steps of "," and "<": 15 and 5 degrees.
constexpr Real64 ROTATION_STEP_WIDE = 0.2617993901;
constexpr Real64 ROTATION_STEP_FINE = 0.0872664634;

// The thumbnails: the p-th one stands at x = 70p - 50, its digit on row 18 drawn 7 high and 14
// wide, its tripod 12 pixels long from row 30.
constexpr int16_t THUMB_PITCH = 70;
constexpr int16_t THUMB_OFFSET = 50;
constexpr int16_t THUMB_DIGIT_ROW = 18;
constexpr int16_t THUMB_TRIPOD_ROW = 30;
constexpr int16_t THUMB_TRIPOD_LENGTH = 12;

// The prompts of the view dialogues stand at (1, 8) of the band, 7 pixels high and wide.
constexpr int16_t PROMPT_X = 1;
constexpr int16_t PROMPT_Y = 8;
constexpr int16_t PROMPT_SIZE = 7;

// The two- and four-window groups: their first and last layout.
constexpr int16_t PAIR_FIRST = 2, PAIR_LAST = 3;
constexpr int16_t QUAD_FIRST = 4, QUAD_LAST = 7;

// The colour in which the redraw lays the work-plane frame over the picture.
constexpr int16_t FRAME_COLOUR = 15;

// The three scales multiplied (out) or divided (in) by one zoom step.
void ScaleAll(bool out)
{
    ViewStateRecord &vs = ViewState;
    Real32 *scales[3] = {&vs.ScaleX, &vs.ScaleY, &vs.ScaleZ};
    for (Real32 *s : scales)
        *s = static_cast<Real32>(out ? *s * ZOOM_FACTOR : *s / ZOOM_FACTOR);
}

// A shift that would leave the 32-bit range is refused, as the zoom is, so the projection stays
// defined however long a shift key is held at the widest zoom.
void ShiftBy(Real32 *shift, int16_t pixels, Real32 scale, int sign)
{
    const Real32 moved = static_cast<Real32>(*shift + sign * static_cast<RealX>(pixels) * scale);
    if (std::isfinite(moved))
        *shift = moved;
}

// The prompt of a view dialogue, shown in the band cleared first, with the thumbnails of a kind.
void ViewPrompt(const char *utf8, int16_t kind)
{
    ClearMessageArea();
    DrawText(Cp866(utf8), PROMPT_X, PROMPT_Y, PROMPT_SIZE, PROMPT_SIZE);
    WID_THUMBNAILS(kind);
}

// The number a key stands for as a view: its code less that of "0". An extended key is one key
// too: its scan code is read with it, so it does not reach the next reader as a letter, and it
// stands for no view.
int16_t ReadViewNumber(void)
{
    const KeyCode key = GraphicsDevice.ReadKey();
    if (key == 0) {
        GraphicsDevice.ReadKeyRaw();
        return -1;
    }
    return static_cast<int16_t>(key - '0');
}

// A fit or redraw of every window of the current group, then of the current window again.
void GroupWalk(void (*action)(void))
{
    const int16_t g = ViewState.Layout;
    int16_t first = 0, last = -1;
    if (g == PAIR_FIRST || g == PAIR_LAST) {
        first = PAIR_FIRST;
        last = PAIR_LAST;
    } else if (g > PAIR_LAST) {
        first = QUAD_FIRST;
        last = QUAD_LAST;
    }
    for (int16_t p = first; p <= last; p++) {
        WID_LAYOUT(p);
        action();
    }
    WID_LAYOUT(g);
    action();
}

// The window zoom: the rectangle of two corners fills the window. Enter (a right click), Esc, "["
// or "]" at either corner give it up; a left click, the space bar or any other key takes it.
void WindowZoom(void)
{
    Real32 umin = 0, vmin = 0, umax = 0, vmax = 0;
    KeyCode key = ' ';
    WID_WINDOW_SELECT(&umin, &vmin, &umax, &vmax, &key);
    if (key == 13 || key == 27 || key == '[' || key == ']')
        return;
    FitWorldWindow(umin, vmin, umax, vmax);
    WID_STORE_VIEW(VIEW_WINDOW, ViewState.Layout);
    WID_REDRAW();
}

// The work plane becomes the view plane through the world origin.
void PlaneFromView(void)
{
    ViewStateRecord &vs = ViewState;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            vs.PlaneMatrix[r][c] = vs.ViewMatrix[r][c];
    for (Real32 &o : vs.PlaneOrigin)
        o = 0;
    vs.PlaneDepth = 0;
    WID_ONTO_PLANE(vs.LastPoint.x, vs.LastPoint.y, vs.LastPoint.z, &vs.LastPoint.x, &vs.LastPoint.y,
                   &vs.LastPoint.z);
    WID_REDRAW();
}

// Tab: the next window of the group, 2 -> 3 -> 2 and 4 -> 5 -> 6 -> 7 -> 4.
void NextWindow(void)
{
    const int16_t layout = ViewState.Layout;
    if (layout <= 1)
        return;
    WID_STORE_VIEW(VIEW_WINDOW, layout);
    int16_t n = static_cast<int16_t>(layout + 1);
    if (n == PAIR_LAST + 1)
        n = PAIR_FIRST;
    else if (n == QUAD_LAST + 1)
        n = QUAD_FIRST;
    WID_LAYOUT(n);
    WID_REDRAW();
}

void OneWindow(void)
{
    WID_STORE_VIEW(VIEW_WINDOW, ViewState.Layout);
    WID_LAYOUT(1);
    WID_REDRAW();
}

// The start of "@" and "$": the whole drawing area cleared, the current view kept in its slot.
void ClearForGroup(void)
{
    GraphicsDevice.SetViewPort(0, 0, ViewState.ScreenWidth, ViewState.DrawHeight);
    GraphicsDevice.ClearViewPort();
    WID_STORE_VIEW(VIEW_WINDOW, ViewState.Layout);
}

// Every window of a group drawn in its own view, the first one current at the end.
void ShowGroup(int16_t first, int16_t last)
{
    for (int16_t p = first; p <= last; p++) {
        WID_LAYOUT(p);
        WID_REDRAW();
    }
    WID_LAYOUT(first);
    DrawLayoutIndicator();
}

void TwoWindows(void)
{
    ClearForGroup();
    ShowGroup(PAIR_FIRST, PAIR_LAST);
}

// The first three of the four windows take standard views 1, 2 and 3 with their own scales and
// shifts; the fourth keeps whatever it holds.
void FourWindows(void)
{
    ClearForGroup();
    ViewStateRecord &vs = ViewState;
    for (int16_t q = 1; q <= 3; q++) {
        WID_LOAD_VIEW(VIEW_STANDARD, q);
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                vs.WindowViews[q + 3].matrix[r][c] = StandardViews[q][r][c];
    }
    ShowGroup(QUAD_FIRST, QUAD_LAST);
}

// "." and ">": the arrows shift by a quarter or an eighth of the window.
void ArrowsShift(int16_t parts)
{
    ViewStateRecord &vs = ViewState;
    vs.ArrowMode = 0;
    vs.PanStepX = static_cast<int16_t>(vs.Viewport.width / parts);
    vs.PanStepY = static_cast<int16_t>(vs.Viewport.height / parts);
}

// "," and "<": the arrows rotate by the given step.
void ArrowsRotate(Real64 step)
{
    ViewState.ArrowMode = 1;
    ViewState.RotSin = std::sin(step);
    ViewState.RotCos = std::cos(step);
}

} // namespace

void WID_ZOOM_OUT(void)
{
    // Written so that a scale that is not a number is left alone too.
    if (!(ViewState.ScaleX < ZOOM_OUT_LIMIT))
        return;
    ScaleAll(true);
}

void WID_ZOOM_IN(void)
{
    if (!(ViewState.ScaleX > ZOOM_IN_LIMIT))
        return;
    ScaleAll(false);
}

void WID_SHIFT_LEFT(void)
{
    ShiftBy(&ViewState.ShiftX, ViewState.PanStepX, ViewState.ScaleX, +1);
}

void WID_SHIFT_RIGHT(void)
{
    ShiftBy(&ViewState.ShiftX, ViewState.PanStepX, ViewState.ScaleX, -1);
}

void WID_SHIFT_UP(void)
{
    ShiftBy(&ViewState.ShiftY, ViewState.PanStepY, ViewState.ScaleY, -1);
}

void WID_SHIFT_DOWN(void)
{
    ShiftBy(&ViewState.ShiftY, ViewState.PanStepY, ViewState.ScaleY, +1);
}

void WID_ROTATE(int16_t axis, Real64 s, Real64 c)
{
    if (axis < 1 || axis > 3)
        return;
    // p and q: the two screen axes other than the one turned about, p < q.
    const int p = axis == 1 ? 1 : 0;
    const int q = axis == 3 ? 1 : 2;
    Real64 r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    r[p][p] = c;
    r[q][q] = c;
    r[p][q] = -s;
    r[q][p] = s;
    Real64(&m)[3][3] = ViewState.ViewMatrix;
    Real64 turned[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            turned[i][j] = r[i][0] * m[0][j] + r[i][1] * m[1][j] + r[i][2] * m[2][j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[i][j] = turned[i][j];
}

void WID_TILT_UP(void)
{
    WID_ROTATE(1, -ViewState.RotSin, ViewState.RotCos);
}

void WID_TILT_DOWN(void)
{
    WID_ROTATE(1, ViewState.RotSin, ViewState.RotCos);
}

void WID_TURN_LEFT(void)
{
    WID_ROTATE(2, ViewState.RotSin, ViewState.RotCos);
}

void WID_TURN_RIGHT(void)
{
    WID_ROTATE(2, -ViewState.RotSin, ViewState.RotCos);
}

void WID_SPIN_PLUS(void)
{
    WID_ROTATE(3, ViewState.RotSin, ViewState.RotCos);
}

void WID_SPIN_MINUS(void)
{
    WID_ROTATE(3, -ViewState.RotSin, ViewState.RotCos);
}

void WID_THUMBNAILS(int16_t kind)
{
    ViewStateRecord &vs = ViewState;
    for (int16_t p = 1; p <= USER_VIEWS; p++) {
        const int16_t x = static_cast<int16_t>(THUMB_PITCH * p - THUMB_OFFSET);
        DrawText(Text(1, static_cast<char>('0' + p)), x, THUMB_DIGIT_ROW, PROMPT_SIZE, 2 * PROMPT_SIZE);
        const Real32 scaleX = vs.ScaleX, scaleY = vs.ScaleY, shiftX = vs.ShiftX, shiftY = vs.ShiftY;
        Real64 matrix[3][3];
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                matrix[r][c] = vs.ViewMatrix[r][c];
        WID_LOAD_VIEW(kind, p);
        WID_TRIPOD(x, THUMB_TRIPOD_ROW, THUMB_TRIPOD_LENGTH);
        vs.ScaleX = scaleX;
        vs.ScaleY = scaleY;
        vs.ShiftX = shiftX;
        vs.ShiftY = shiftY;
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                vs.ViewMatrix[r][c] = matrix[r][c];
    }
}

void WID_RECALL_VIEW(void)
{
    ViewPrompt("Вызвать вид (0-Стандартный, 1...9) :", VIEW_USER);
    int16_t n = ReadViewNumber();
    if (n == 0) {
        ViewPrompt("Вызвать стандартный вид (1...9) :", VIEW_STANDARD);
        n = ReadViewNumber();
        if (n >= 1 && n <= STANDARD_VIEWS)
            WID_LOAD_VIEW(VIEW_STANDARD, n);
    } else if (n >= 1 && n <= USER_VIEWS) {
        WID_LOAD_VIEW(VIEW_USER, n);
    }
    WID_STORE_VIEW(VIEW_WINDOW, ViewState.Layout);
    ClipToInsetViewport();
}

void WID_SAVE_VIEW(void)
{
    ViewPrompt("Запомнить вид (1...9) :", VIEW_USER);
    const int16_t n = ReadViewNumber();
    WID_STORE_VIEW(VIEW_USER, n);
    WID_STORE_VIEW(VIEW_WINDOW, n);
    ClipToInsetViewport();
}

void WID_SET_DEPTH(void)
{
    ViewStateRecord &vs = ViewState;
    Real32 depth = vs.PlaneDepth;
    int16_t result = 0;
    NumberEntry(Cp866("Глубина ="), &depth, &result);
    if (result < 0)
        return;
    // The entry leaves the band's text colour, which in the light scheme is black and would make
    // the exclusive-or frame vanish; the frame goes in the colour the redraw lays it in.
    WID_GRID(0);
    GraphicsDevice.SetColor(FRAME_COLOUR);
    WID_PLANE_FRAME();
    vs.PlaneDepth = depth;
    for (int k = 0; k < 3; k++)
        vs.PlaneOrigin[k] = static_cast<Real32>(static_cast<RealX>(depth) * vs.PlaneMatrix[2][k]);
    WID_ONTO_PLANE(vs.LastPoint.x, vs.LastPoint.y, vs.LastPoint.z, &vs.LastPoint.x, &vs.LastPoint.y,
                   &vs.LastPoint.z);
    WID_GRID(15);
    GraphicsDevice.SetColor(FRAME_COLOUR);
    WID_PLANE_FRAME();
}

void WID_FIT(void)
{
    Real32 umin = 0, vmin = 0, umax = 0, vmax = 0;
    WID_GRAN(&umin, &vmin, &umax, &vmax);
    FitWorldWindow(umin, vmin, umax, vmax);
    WID_STORE_VIEW(VIEW_WINDOW, ViewState.Layout);
    WID_REDRAW();
}

void WID_COMMAND(KeyCode key)
{
    switch (key) {
    case 'B':
    case 'b':
        WID_FIT();
        break;
    case KEY_CTRL_B:
        GroupWalk(WID_FIT);
        break;
    case 'R':
    case 'r':
        WID_REDRAW();
        break;
    case KEY_CTRL_R:
        GroupWalk(WID_REDRAW);
        break;
    case KEY_CTRL_N:
    case KEY_CTRL_Q:
        WID_OVERLAY();
        WID_REDRAW();
        break;
    case 'Z':
    case 'z':
        WindowZoom();
        break;
    case 'V':
    case 'v':
        WID_RECALL_VIEW();
        WID_SCREEN_RESET();
        WID_REDRAW();
        break;
    case KEY_CTRL_V:
        WID_SAVE_VIEW();
        break;
    case KEY_CTRL_D:
        WID_DELLAST();
        break;
    case 'G':
    case 'g':
        WID_SET_DEPTH();
        break;
    case KEY_CTRL_E:
    case 'E':
    case 'e':
        PlaneFromView();
        break;
    case KEY_TAB:
        NextWindow();
        break;
    case '!':
        OneWindow();
        break;
    case '@':
        TwoWindows();
        break;
    case '$':
        FourWindows();
        break;
    case '.':
        ArrowsShift(4);
        break;
    case '>':
        ArrowsShift(8);
        break;
    case ',':
        ArrowsRotate(ROTATION_STEP_WIDE);
        break;
    case '<':
        ArrowsRotate(ROTATION_STEP_FINE);
        break;
    case ';':
        COLOUR_SCHEME_TOGGLE();
        break;
    case KEY_CTRL_Z:
        WID_CTRLZ();
        break;
    default:
        break;
    }
}
