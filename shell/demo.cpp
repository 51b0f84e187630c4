// The demonstration run: a sheet of every glyph of the stroke font and a prompt band with a number
// entry, on whatever presenter the entry point chose.
#include "shell/demo.h"

#include <cstdio>

#include "device/graphics_device.h"
#include "base/numbers.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

namespace {

enum DemoScreen : int16_t { DEMO_FONT_SHEET = 1, DEMO_NUMBER_ENTRY = 2 };
int16_t DemoShown = 0; // which screen a repaint request draws again

// Every glyph of one set, in code order, columns per row, from (x, y) downwards.
void GlyphTable(int16_t set, int16_t x, int16_t y, int16_t columns, int16_t height, int16_t width,
                int16_t rowStep)
{
    int k = 0;
    for (int code = 0; code < 256; code++) {
        if (StrokeFont.count[code + 256 * set] == 0)
            continue;
        k++;
        const int16_t cx = static_cast<int16_t>(x + (k % columns) * width);
        const int16_t cy = static_cast<int16_t>(y + (k / columns) * rowStep);
        const Text one(1, static_cast<char>(code));
        DrawStrokeText(one, cx, cy, static_cast<int16_t>(cx + width), cy, cx,
                       static_cast<int16_t>(cy - height), set);
    }
}

void DrawFontSheet()
{
    ResetScreen();
    TextEscapeMode = 2; // the sheet shows "\" and "|" as glyphs
    GraphicsDevice.SetColor(15);
    GlyphTable(0, 12, 22, 31, 8, 9, 12);
    GraphicsDevice.SetColor(14);
    GlyphTable(1, 326, 22, 31, 8, 9, 12);
    GraphicsDevice.SetColor(15);
    GlyphTable(0, 12, 110, 16, 13, 18, 20);
    GraphicsDevice.SetColor(11);
    GlyphTable(1, 318, 110, 16, 13, 18, 20);
    TextEscapeMode = 0;
    GraphicsDevice.SetColor(10);
    DrawText(Cp866("Jx = b h|3|/12   H\\2\\O   10|-6|   `C"), 14, 392, 14, 12);
    GraphicsDevice.SetColor(12);
    // a rotated line: baseline from (330, 410) rising to the right
    DrawStrokeText(Cp866("Конструктор сечений"), 330, 410, 560, 350, 333, 398, 0);
    GraphicsDevice.SetColor(13);
    // a vertical line reading upwards, the height vector pointing left
    DrawStrokeText(Cp866("Вертикаль"), 620, 400, 620, 280, 608, 400, 0);
    ShowPrompt(0, Cp866("Шрифт: оба набора, два размера; Enter - дальше"));
}

void DrawNumberScreen()
{
    ResetScreen();
    GraphicsDevice.SetColor(15);
    DrawText(Cp866("Ввод числа"), 20, 60, 14, 12);
}

void DemoRepaint()
{
    if (DemoShown == DEMO_FONT_SHEET)
        DrawFontSheet();
    else if (DemoShown == DEMO_NUMBER_ENTRY)
        DrawNumberScreen();
}

void DemoShutdown()
{
    FreeStrokeFont();
}

} // namespace

void DemoRun()
{
    FillDeviceDefaults(&GraphicsDevice);
    ViewState.ViewportMargin = 1;
    StrokeFontStart();
    ScreenMetricsStart();
    DeviceHost.RegisterHostClass();
    DeviceHost.DeviceStart();
    DeviceHost.FillDevice(&GraphicsDevice);
    DeviceHost.CreateHostWindow();
    *DeviceHost.RepaintHook = DemoRepaint;
    *DeviceHost.ShutdownHook = DemoShutdown;
    GraphicsDevice.InitGraph();
    ComputeTextMetrics();
    ComputeLayout();

    DemoShown = DEMO_FONT_SHEET;
    DrawFontSheet();
    GraphicsDevice.ReadKey();

    DemoShown = DEMO_NUMBER_ENTRY;
    DrawNumberScreen();
    Real32 step = 2.5f;
    int16_t result = 0;
    NumberEntry(Cp866("Шаг сетки"), &step, &result);
    char line[80];
    std::snprintf(line, sizeof line, "result %d, value %s", result, FormatFixed(step, 10, 3).c_str());
    ShowPrompt(0, Cp866(line));
    for (;;)
        GraphicsDevice.ReadKey();
}
