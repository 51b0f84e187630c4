// The built-in orientations, the user and window views, the steps, the window layouts and the screen
// reset of the current window.
#include "view/views.h"

#include "device/graphics_device.h"
#include "toolkit/screen.h"

// 0.707107 in view 4 and 0.7071067 in view 7 are different 32-bit values, kept as they stand.
const Real32 StandardViews[STANDARD_VIEWS + 1][3][3] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                                                   // not a view
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},                                                   // 1 front
    {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},                                                  // 2 side
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},                                                  // 3 top
    {{0.707107f, 0, 0.707107f}, {0.5f, 0.707107f, -0.5f}, {-0.5f, 0.707107f, 0.5f}},     // 4
    {{0.866025f, 0, 0.5f}, {0.25f, 0.866025f, -0.433013f}, {-0.433013f, 0.5f, 0.75f}},   // 5
    {{0.866025f, 0, -0.5f}, {-0.25f, 0.866025f, -0.433013f}, {0.433013f, 0.5f, 0.75f}},  // 6
    {{0.7071067f, 0.7071067f, 0}, {-0.5f, 0.5f, 0.7071067f}, {0.5f, -0.5f, 0.7071067f}}, // 7
    {{0.866025f, 0.5f, 0}, {-0.25f, 0.433013f, 0.866025f}, {0.433013f, -0.75f, 0.5f}},   // 8
    {{0.866025f, -0.5f, 0}, {0.25f, 0.433013f, 0.866025f}, {-0.433013f, -0.75f, 0.5f}},  // 9
};

namespace {

// One side of a layout window: num × (W or H) div den + add.
struct LayoutTerm {
    int16_t num, den, add;
};
struct LayoutRow {
    LayoutTerm left, top, width, height; // left and width of W, top and height of H
};

// The window layouts, W the screen width and H the drawing-area height.
const LayoutRow LayoutTable[LAYOUTS] = {
    {{0, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, -1}},  // 1 one window
    {{0, 1, 0}, {0, 1, 0}, {5, 8, -2}, {1, 1, -1}}, // 2 two windows: large left
    {{5, 8, 0}, {0, 1, 0}, {3, 8, 0}, {1, 1, -1}},  // 3 two windows: narrow right
    {{0, 1, 0}, {0, 1, 0}, {1, 2, -2}, {1, 2, -2}}, // 4 four windows: top left
    {{1, 2, 0}, {0, 1, 0}, {1, 2, 0}, {1, 2, -2}},  // 5 top right
    {{0, 1, 0}, {1, 2, 0}, {1, 2, -2}, {1, 2, 0}},  // 6 bottom left
    {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}, {1, 2, 0}},   // 7 bottom right
};

int16_t Side(const LayoutTerm &t, int16_t size)
{
    // The product is formed in int before the division; num / den first would give 0 for 5/8. With
    // W = 640, layout 2 is 640 · 5 / 8 - 2 = 398 wide and layout 3 starts at 400, which leaves a
    // gap of two pixels. Division truncates, so an odd size can leave one pixel over.
    return static_cast<int16_t>(t.num * size / t.den + t.add);
}

// The matrix is narrowed to Real32 here, so storing and reloading a view does not restore the full
// 64-bit entries. The depth scale and shift are not part of a stored view.
void ToStored(StoredViewRecord *s)
{
    const ViewStateRecord &vs = ViewState;
    s->scaleX = vs.ScaleX;
    s->scaleY = vs.ScaleY;
    s->shiftX = vs.ShiftX;
    s->shiftY = vs.ShiftY;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            s->matrix[r][c] = static_cast<Real32>(vs.ViewMatrix[r][c]);
}

void FromStored(const StoredViewRecord &s)
{
    // Replaces scale, shift and orientation together; the viewport, its centre and the depth
    // mapping stay those of the current window.
    ViewStateRecord &vs = ViewState;
    vs.ScaleX = s.scaleX;
    vs.ScaleY = s.scaleY;
    vs.ShiftX = s.shiftX;
    vs.ShiftY = s.shiftY;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            vs.ViewMatrix[r][c] = s.matrix[r][c];
}

} // namespace

void WID_LOAD_VIEW(int16_t kind, int16_t n)
{
    // A built-in view changes the orientation only and keeps scale and shift, unlike the stored
    // kinds below. Row 0 of the table is a filler, so n indexes it directly. An unknown kind or
    // number changes nothing.
    if (kind == VIEW_STANDARD && n >= 1 && n <= STANDARD_VIEWS) {
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                ViewState.ViewMatrix[r][c] = StandardViews[n][r][c];
    } else if (kind == VIEW_USER && n >= 1 && n <= USER_VIEWS) {
        FromStored(ViewState.UserViews[n]);
    } else if (kind == VIEW_WINDOW && n >= 1 && n <= LAYOUTS) {
        FromStored(ViewState.WindowViews[n]);
    }
}

void WID_STORE_VIEW(int16_t kind, int16_t n)
{
    // The built-in views are constant, so VIEW_STANDARD falls through both tests and nothing is
    // stored.
    if (kind == VIEW_USER && n >= 1 && n <= USER_VIEWS)
        ToStored(&ViewState.UserViews[n]);
    else if (kind == VIEW_WINDOW && n >= 1 && n <= LAYOUTS)
        ToStored(&ViewState.WindowViews[n]);
}

void WID_SET_CURSOR_STEP(Real32 s)
{
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(s > 0))
        return;
    ViewState.CursorStep = ViewState.CursorStepX = ViewState.CursorStepY = ViewState.CursorStepZ = s;
}

void WID_SET_GRID_STEP(Real32 s)
{
    ViewState.GridStep = ViewState.GridStepX = ViewState.GridStepY = s;
    // The grid takes s as given, while this call ignores a step that is not above 0, so the cursor
    // then keeps its former steps.
    WID_SET_CURSOR_STEP(s);
}

bool LayoutWindow(int16_t n, int16_t W, int16_t H, ViewportRecord *window)
{
    if (n < 1 || n > LAYOUTS)
        return false;
    // Layouts count from 1 but the table from 0, unlike StandardViews.
    const LayoutRow &row = LayoutTable[n - 1];
    *window = ViewportRecord{Side(row.left, W), Side(row.top, H), Side(row.width, W), Side(row.height, H)};
    return true;
}

void WID_LAYOUT(int16_t n)
{
    ViewStateRecord &vs = ViewState;
    ViewportRecord window;
    // A refused number returns before anything is drawn or stored, so the current window stays
    // intact.
    if (!LayoutWindow(n, vs.ScreenWidth, vs.DrawHeight, &window))
        return;
    // This block is painted over in colour 0 while vs.Viewport still describes the old window; the
    // new one is assigned only afterwards.
    ClipToViewport();
    GraphicsDevice.SetColor(0);
    const int m = vs.ViewportMargin;
    for (int y = m + 1; y <= m + 9; y++) {
        GraphicsDevice.MoveTo(static_cast<int16_t>(m + 1), static_cast<int16_t>(y));
        GraphicsDevice.LineTo(static_cast<int16_t>(m + 24), static_cast<int16_t>(y));
    }
    GraphicsDevice.SetColor(IndicatorColour);
    vs.Viewport = window;
    // The centre is measured from a point m pixels inside the window's corner: width 400 and
    // margin 1 give 199.
    vs.CentreX = static_cast<int16_t>(window.width / 2 - m);
    vs.CentreY = static_cast<int16_t>(window.height / 2 - m);
    vs.PanStepX = static_cast<int16_t>(window.width / 4);
    vs.PanStepY = static_cast<int16_t>(window.height / 4);
    ClipToInsetViewport();
    // Layout 1 keeps the view in use. The others replace it with their stored one, and the
    // outgoing view is not saved here, so a caller who wants it back must call WID_STORE_VIEW
    // first.
    if (n != 1)
        WID_LOAD_VIEW(VIEW_WINDOW, n);
    vs.Layout = n;
}

void WID_SCREEN_RESET(void)
{
    ViewStateRecord &vs = ViewState;
    vs.Viewport.left = vs.Viewport.top = 0;
    vs.ScreenWidth = GraphicsDevice.GetMaxX();
    vs.ScreenHeight = GraphicsDevice.GetMaxY();
    // Must come before the next line, which reads PanelHeight: a screen height of 480 and a panel
    // of 80 leave 400 for drawing.
    ComputeTextMetrics();
    vs.DrawHeight = static_cast<int16_t>(vs.ScreenHeight - TextMetrics.PanelHeight);
    vs.Viewport.width = vs.ScreenWidth;
    vs.Viewport.height = vs.DrawHeight;
    // Needs ScreenWidth and DrawHeight already set, since the window is computed from them.
    // Outside layout 1 it also reloads that window's stored view.
    WID_LAYOUT(vs.Layout);
    ClearAndFrameViewport(1);
}
