// The screen layout and the band at the bottom: metrics, clip rectangles, prompts, the frame of the
// drawing area, the layout indicator and the typed entry of a number.
#include "toolkit/screen.h"

#include <algorithm>
#include <cmath>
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

// Why a typed number is refused, or that it is read.
enum TypedNumberFault { TYPED_READ, TYPED_NO_DIGITS, TYPED_LEFT_OVER, TYPED_OUT_OF_RANGE };

constexpr int MAX_EXPONENT = 100000; // an exponent's digits stop counting here: far beyond any range

// Reads a typed number, all of the text: leading blanks skipped, an optional sign, digits with at
// most one decimal point ("." or ","), then an optional exponent, "e" or "E" with an optional sign
// and digits. Refused are a text without a digit before the exponent, anything left after the
// number, and a value beyond the 32-bit range.
TypedNumberFault ReadTypedNumber(const Text &t, RealX *value)
{
    size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    RealX sign = 1;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        if (t[i] == '-')
            sign = -1;
        ++i;
    }
    RealX v = 0;
    RealX scale = 1; // 10 to the power of the fraction digits read
    bool fraction = false, digits = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            digits = true;
            if (fraction) {
                scale *= 10;
                v += digit / scale;
            } else {
                v = v * 10 + digit;
            }
        } else if ((c == '.' || c == ',') && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    if (!digits)
        return TYPED_NO_DIGITS;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        int exponentSign = 1, exponent = 0;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
            exponentSign = t[i] == '-' ? -1 : 1;
            ++i;
        }
        const size_t first = i;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (t[i] - '0'), MAX_EXPONENT);
        if (i == first)
            return TYPED_LEFT_OVER;
        if (v != 0)
            v *= std::pow(RealX{10}, static_cast<RealX>(exponentSign * exponent));
    }
    if (i < t.size())
        return TYPED_LEFT_OVER;
    if (!FitsReal32(sign * v))
        return TYPED_OUT_OF_RANGE;
    *value = sign * v;
    return TYPED_READ;
}

// What the prompt line says of a refused number.
const char *RefusalText(TypedNumberFault fault)
{
    switch (fault) {
    case TYPED_NO_DIGITS:
        return "Нет числа: нет ни одной цифры";
    case TYPED_LEFT_OVER:
        return "Лишние знаки после числа";
    case TYPED_OUT_OF_RANGE:
        return "Число вне допустимых пределов";
    case TYPED_READ:
        break;
    }
    return "";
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

// The field's first row: the prompt, the value it had and " = ", then what is typed so far, each
// character k in column c0 + k.
void DrawEntryField(const Text &prompt, Real32 value, const Text &typed, int c0, int w)
{
    ClearMessageArea();
    Text line = prompt;
    TextCut(&line);
    TextAppend(&line, " ");
    TextAppend(&line, FormatFixed(value, 12, 6));
    TextAppend(&line, " = ");
    DrawText(line, 5, TextMetrics.LineHeight, TextMetrics.TextSize, TextMetrics.CharWidth);
    for (size_t k = 0; k < typed.size(); ++k)
        DrawOnEntryRow(typed.substr(k, 1), (c0 + static_cast<int>(k) + 1) * w);
}

void NumberEntry(const Text &prompt, Real32 *value, int16_t *result)
{
    GraphicsDevice.MouseCapture(static_cast<int16_t>(ViewState.Viewport.top + ViewState.Viewport.height));
    const int w = TextMetrics.CharWidth + 1; // one column of the typed characters
    const int c0 = TextLength(prompt) + 19;  // the typed character k stands in column c0 + k
    Text typed;
    DrawEntryField(prompt, *value, typed, c0, w);
    RealX v = 0;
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
        if (key == KEY_ENTER || key == ']' || key == ' ') {
            // An empty field keeps the value; a number that does not read keeps the field open,
            // its text there to be corrected, and the row below says what is wrong.
            if (typed.empty())
                break;
            const TypedNumberFault fault = ReadTypedNumber(typed, &v);
            if (fault == TYPED_READ)
                break;
            DrawEntryField(prompt, *value, typed, c0, w);
            DrawText(Cp866(RefusalText(fault)), 5, static_cast<int16_t>(2 * TextMetrics.LineHeight + 1),
                     TextMetrics.TextSize, TextMetrics.CharWidth);
            continue;
        }
        if (key == KEY_ESC || key == '[') {
            *result = -1;
            CloseEntry();
            return;
        }
        // A control key (Ctrl+Z among them) cannot be typed into a number; nor can a character
        // beyond a text's length.
        if (key < ' ' || static_cast<int>(typed.size()) >= TEXT_MAX)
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
        *value = static_cast<Real32>(v);
        *result = 1;
        DrawOnEntryRow(FormatFixed(*value, 10, 3), (c0 + n + 8) * w);
        GraphicsDevice.Delay(300);
    }
    CloseEntry();
}
