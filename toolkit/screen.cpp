// The screen layout and the band at the bottom: metrics, clip rectangles, prompts, the frame of the
// drawing area, the layout indicator and the typed entry of a number.
#include "toolkit/screen.h"

#include <cstdio>

#include "device/graphics_device.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

TextMetricsRecord TextMetrics;
int16_t IndicatorColour;
int16_t IndicatorValue;

namespace {

int16_t TextLength(const Text &t)
{
    return static_cast<int16_t>(t.size() < TEXT_MAX ? t.size() : TEXT_MAX);
}

// Draws one typed character (or the whole buffer) on the first row of the band at x.
void DrawOnEntryRow(const Text &t, int x)
{
    DrawText(t, static_cast<int16_t>(x), TextMetrics.LineHeight, TextMetrics.TextSize,
             TextMetrics.CharWidth);
}

// Reads a typed number: leading blanks and commas skipped, an optional sign, digits with at most one
// ".", the first character that does not fit ending it. No digits read as 0.
RealX ReadTypedNumber(const Text &t)
{
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == ','))
        ++i;
    RealX sign = 1;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        if (t[i] == '-')
            sign = -1;
        ++i;
    }
    RealX v = 0;
    RealX scale = 1; // 10 to the power of the fraction digits read
    bool fraction = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (fraction) {
                scale *= 10;
                v += digit / scale;
            } else {
                v = v * 10 + digit;
            }
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    return sign * v;
}

// Leaves the entry field: the picture's clip rectangle back, the pointer free.
void CloseEntry()
{
    ClipToInsetViewport();
    GraphicsDevice.MouseRelease();
}

} // namespace

void ScreenMetricsStart()
{
    TextMetrics = TextMetricsRecord{};
    IndicatorColour = 15;
    IndicatorValue = 0;
}

void ComputeTextMetrics()
{
    const int maxX = GraphicsDevice.GetMaxX();
    const int maxY = GraphicsDevice.GetMaxY();
    const int size = maxY / 50 - 2;
    TextMetrics.TextSize = static_cast<int16_t>(size < 7 ? 7 : size);
    TextMetrics.CharWidth = static_cast<int16_t>(maxX > 800 ? 10 : 7);
    TextMetrics.LineHeight = static_cast<int16_t>(TextMetrics.TextSize + 6);
    TextMetrics.PanelHeight = static_cast<int16_t>((TextMetrics.LineHeight + 1) * 4);
    TextMetrics.ColumnWidth = static_cast<int16_t>((maxX - TextMetrics.PanelHeight) / 3);
}

void ComputeLayout()
{
    ViewState.ScreenWidth = GraphicsDevice.GetMaxX();
    ViewState.ScreenHeight = GraphicsDevice.GetMaxY();
    ViewState.DrawHeight = static_cast<int16_t>(ViewState.ScreenHeight - TextMetrics.PanelHeight);
    ViewState.Viewport.left = 0;
    ViewState.Viewport.top = 0;
    ViewState.Viewport.width = ViewState.ScreenWidth;
    ViewState.Viewport.height = ViewState.DrawHeight;
    ViewState.CentreX = static_cast<int16_t>(ViewState.Viewport.width / 2 - ViewState.ViewportMargin);
    ViewState.CentreY = static_cast<int16_t>(ViewState.Viewport.height / 2 - ViewState.ViewportMargin);
}

void ClipToViewport()
{
    const ViewportRecord &v = ViewState.Viewport;
    GraphicsDevice.SetViewPort(v.left, v.top, static_cast<int16_t>(v.left + v.width),
                               static_cast<int16_t>(v.top + v.height - 1));
}

void ClipToInsetViewport()
{
    const ViewportRecord &v = ViewState.Viewport;
    const int m = ViewState.ViewportMargin;
    GraphicsDevice.SetViewPort(static_cast<int16_t>(v.left + m), static_cast<int16_t>(v.top + m),
                               static_cast<int16_t>(v.left + v.width - m),
                               static_cast<int16_t>(v.top + v.height - m));
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    const ScreenPoint corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    GraphicsDevice.SetColor(ColourScheme.panel);
    // A negative count asks for the device's shade fill.
    GraphicsDevice.FillPoly(-4, corners);
    GraphicsDevice.SetColor(ColourScheme.text);
}

void ClearMessageArea()
{
    GraphicsDevice.SetViewPort(0, ViewState.DrawHeight, ViewState.ScreenWidth, ViewState.ScreenHeight);
    GraphicsDevice.ClearViewPort();
    FillBox(0, 0, ViewState.ScreenWidth, static_cast<int16_t>(ViewState.ScreenHeight - ViewState.DrawHeight));
}

void ShowPrompt(int16_t row, const Text &text)
{
    if (row == 0)
        ClearMessageArea();
    GraphicsDevice.SetColor(ColourScheme.text);
    GraphicsDevice.SetViewPort(0, ViewState.DrawHeight, ViewState.ScreenWidth, ViewState.ScreenHeight);
    const int y = (TextMetrics.LineHeight + 1) * row + TextMetrics.LineHeight;
    DrawText(text, 1, static_cast<int16_t>(y), TextMetrics.TextSize, TextMetrics.CharWidth);
    ClipToInsetViewport();
}

void ClearAndFrameViewport(int16_t offset)
{
    ClipToViewport();
    GraphicsDevice.SetBkColor(0);
    GraphicsDevice.ClearViewPort();
    GraphicsDevice.ClearDepth();
    GraphicsDevice.SetColor(ColourScheme.frame);
    GraphicsDevice.SetLineStyle(0, 0, 3);
    const int16_t w = ViewState.Viewport.width, h = ViewState.Viewport.height;
    const int16_t left = offset, top = offset;
    const int16_t right = static_cast<int16_t>(w - 2 + offset), bottom = static_cast<int16_t>(h - 3 + offset);
    GraphicsDevice.MoveTo(left, top);
    GraphicsDevice.LineTo(right, top);
    GraphicsDevice.LineTo(right, bottom);
    GraphicsDevice.LineTo(left, bottom);
    GraphicsDevice.LineTo(left, top);
    GraphicsDevice.SetLineStyle(0, 0, 1);
    ClipToInsetViewport();
    DrawLayoutIndicator();
}

void ResetScreen()
{
    ComputeLayout();
    ClearAndFrameViewport(0);
}

void DrawLayoutIndicator()
{
    const int f = ViewState.ViewportMargin;
    GraphicsDevice.SetColor(0);
    for (int y = f + 1; y <= f + 9; ++y) {
        GraphicsDevice.MoveTo(static_cast<int16_t>(f + 1), static_cast<int16_t>(y));
        GraphicsDevice.LineTo(static_cast<int16_t>(f + 24), static_cast<int16_t>(y));
    }
    GraphicsDevice.SetColor(IndicatorColour);
    for (int y = f + 1; y <= f + 8; ++y) {
        GraphicsDevice.MoveTo(static_cast<int16_t>(f + 1), static_cast<int16_t>(y));
        GraphicsDevice.LineTo(static_cast<int16_t>(f + 7), static_cast<int16_t>(y));
    }
    GraphicsDevice.SetColor(15);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", IndicatorValue);
    const int16_t at = static_cast<int16_t>(f + TextMetrics.TextSize + 1);
    DrawText(digits, at, at, TextMetrics.TextSize, TextMetrics.TextSize);
}

void NumberEntry(const Text &prompt, Real32 *value, int16_t *result)
{
    GraphicsDevice.MouseCapture(static_cast<int16_t>(ViewState.Viewport.top + ViewState.Viewport.height));
    ClearMessageArea();
    Text line = prompt;
    TextCut(&line);
    TextAppend(&line, " ");
    TextAppend(&line, FormatFixed(*value, 12, 6));
    TextAppend(&line, " = ");
    DrawText(line, 5, TextMetrics.LineHeight, TextMetrics.TextSize, TextMetrics.CharWidth);

    const int w = TextMetrics.CharWidth + 1; // one column of the typed characters
    const int c0 = TextLength(prompt) + 19;  // the typed character k stands in column c0 + k
    Text typed;
    for (;;) {
        const KeyCode key = GraphicsDevice.ReadKey();
        if (key == 0) {
            GraphicsDevice.ReadKey(); // the scan code of an extended key, which does nothing here
            continue;
        }
        if (key == KEY_BACKSPACE) {
            if (!typed.empty()) {
                const int n = static_cast<int>(typed.size());
                GraphicsDevice.SetColor(ColourScheme.panel);
                GraphicsDevice.SetWriteMode(0);
                DrawOnEntryRow(typed.substr(typed.size() - 1), (c0 + n) * w);
                GraphicsDevice.SetColor(ColourScheme.text);
                typed.pop_back();
            }
            continue;
        }
        if (key == KEY_ENTER || key == ']' || key == ' ')
            break;
        if (key == KEY_ESC || key == '[') {
            *result = -1;
            CloseEntry();
            return;
        }
        // The field holds at most a text's length; a further character is not taken.
        if (static_cast<int>(typed.size()) >= TEXT_MAX)
            continue;
        typed.push_back(static_cast<char>(key));
        DrawOnEntryRow(typed.substr(typed.size() - 1), (c0 + static_cast<int>(typed.size())) * w);
    }

    const int n = static_cast<int>(typed.size());
    DrawOnEntryRow(typed, (c0 + n + 3) * w);
    GraphicsDevice.Delay(100);
    if (typed.empty()) {
        *result = 0;
    } else {
        const RealX v = ReadTypedNumber(typed);
        if (!FitsReal32(v)) {
            // A number beyond the 32-bit range would put an infinity into a dimension, a load or a
            // step; it is refused like a cancel.
            *result = -1;
            CloseEntry();
            return;
        }
        *value = static_cast<Real32>(v);
        *result = 1;
        DrawOnEntryRow(FormatFixed(*value, 10, 3), (c0 + n + 8) * w);
        GraphicsDevice.Delay(300);
    }
    CloseEntry();
}
