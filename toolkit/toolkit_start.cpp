// The toolkit's start-up and the screen start, the world-window fit, the command line and the small
// helpers of the toolkit.
#include "toolkit/toolkit_start.h"

#include "device/graphics_device.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

int16_t KeyboardLayout;
int16_t ClickDelay;

namespace {

// The screen is taken as 172 x 130 units wide and high; Aspect is the width over the height of one
// pixel in those units.
constexpr RealX SCREEN_UNITS_WIDE = 172;
constexpr RealX SCREEN_UNITS_HIGH = 130;
// The fit leaves this many pixels of the viewport free.
constexpr int FIT_ALLOWANCE = 7;
// The longest command-line argument read.
constexpr size_t ARGUMENT_MAX = 79;
constexpr size_t NAME_CHARS = 8;
constexpr size_t EXT_MAX = 4; // the "." and 3 more

bool EndsDirectory(char c)
{
    return c == '\\' || c == ':' || c == '/';
}

} // namespace

void ToolkitStart(void)
{
    // The first start of the run: the view record starts from zeros and every later start fills in
    // its own fields.
    ViewState = ViewStateRecord{};
    ViewState.ViewportMargin = 1;
    StrokeFontStart();
    ScreenMetricsStart();
    KeyboardLayout = 0;
    TextEscapeMode = 0;
    ClickDelay = 0;
    FillDeviceDefaults(&GraphicsDevice);
    ColourScheme = ColourSchemeRecord{15, 0, 9, 9, 9};
}

void ScreenStart(void)
{
    GraphicsDevice.InitGraph();
    ComputeTextMetrics();
    ComputeLayout();
    ViewState.CentreZ = 0;
    // A surface without a size (the do-nothing device) would make the ratio undefined; the
    // projection then keeps square pixels.
    if (ViewState.ScreenWidth > 0 && ViewState.ScreenHeight > 0)
        ViewState.Aspect = static_cast<Real32>((SCREEN_UNITS_WIDE / ViewState.ScreenWidth) /
                                               (SCREEN_UNITS_HIGH / ViewState.ScreenHeight));
    else
        ViewState.Aspect = 1;
    ResetScreen();
    ViewState.ShiftX = ViewState.ShiftY = ViewState.ShiftZ = 0;
    ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1;
    IndicatorColour = 15;
    IndicatorValue = 0;
    KeyboardLayout = 0;
    ClickDelay = 1;
}

void FitWorldWindow(Real32 x1, Real32 y1, Real32 x2, Real32 y2)
{
    ViewStateRecord &vs = ViewState;
    // A window no wider or higher than the allowance is fitted as if one pixel remained, rather than
    // dividing by zero or turning the picture over.
    const int w = vs.Viewport.width - FIT_ALLOWANCE, h = vs.Viewport.height - FIT_ALLOWANCE;
    vs.ScaleX = static_cast<Real32>((static_cast<RealX>(x2) - x1) / (w < 1 ? 1 : w));
    vs.ScaleY = static_cast<Real32>((static_cast<RealX>(y2) - y1) / (h < 1 ? 1 : h));
    if (static_cast<RealX>(vs.Aspect) * vs.ScaleY < vs.ScaleX)
        vs.ScaleY = static_cast<Real32>(static_cast<RealX>(vs.ScaleX) / vs.Aspect);
    if (vs.ScaleY == 0)
        vs.ScaleY = 1;
    vs.ScaleX = static_cast<Real32>(static_cast<RealX>(vs.ScaleY) * vs.Aspect);
    vs.ScaleZ = vs.ScaleX;
    vs.ShiftX = static_cast<Real32>((static_cast<RealX>(x1) + x2) / 2);
    vs.ShiftY = static_cast<Real32>((static_cast<RealX>(y1) + y2) / 2);
}

void ReadCommandLine(int argc, const Text *args, int16_t *count, Text *name, Text *ext)
{
    *count = static_cast<int16_t>(argc < 0 ? 0 : argc > 32767 ? 32767 : argc);
    if (argc <= 0)
        return;
    const Text first = args[0].substr(0, ARGUMENT_MAX);
    Text n, e;
    SplitPath(first, &n, &e);
    *name = n;
    if (!e.empty() && e != ".")
        *ext = e;
}

void SplitPath(const Text &path, Text *name, Text *ext)
{
    size_t dot = path.size();
    for (size_t p = path.size(); p > 0; p--) {
        const char c = path[p - 1];
        if (EndsDirectory(c))
            break;
        if (c == '.') {
            dot = p - 1;
            break;
        }
    }
    size_t start = dot;
    while (start > 0 && !EndsDirectory(path[start - 1]))
        start--;
    *name = path.substr(start, dot - start < NAME_CHARS ? dot - start : NAME_CHARS);
    *ext = dot == path.size() ? Text(".") : path.substr(dot, EXT_MAX);
}

void CycleNext(int16_t *i, int16_t low, int16_t high)
{
    const int next = *i + 1;
    *i = next > high ? low : static_cast<int16_t>(next);
}

void SwapInt(int16_t *a, int16_t *b)
{
    const int16_t t = *a;
    *a = *b;
    *b = t;
}
