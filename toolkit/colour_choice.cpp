// The colour choice: the fixed layout of the swatches in the band, the marker and the values line, and
// the keys that move, step, type and accept.
#include "toolkit/colour_choice.h"

#include <cstdio>

#include "device/graphics_device.h"
#include "base/numbers.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

namespace {

constexpr int16_t kCharSize = 7;     // every text of the choice is 7 pixels high and 7 wide
constexpr int kValuesLineMax = 80;   // the values line is cut here

int16_t SwatchLeft(int k)
{
    return static_cast<int16_t>(35 * k + 84);
}

void Write(const Text &text, int x, int y)
{
    DrawText(text, static_cast<int16_t>(x), static_cast<int16_t>(y), kCharSize, kCharSize);
}

// The swatches with their outlines and numbers, " Цвет" and the title.
void DrawLayout(const Text &title)
{
    for (int k = 0; k < COLOUR_CHOICE_COLOURS; k++) {
        const int16_t x = SwatchLeft(k);
        GraphicsDevice.SetColor(static_cast<int16_t>(k));
        for (int16_t y = 2; y <= 16; y++) {
            GraphicsDevice.MoveTo(static_cast<int16_t>(x + 2), y);
            GraphicsDevice.LineTo(static_cast<int16_t>(x + 33), y);
        }
        GraphicsDevice.SetColor(ColourScheme.text);
        GraphicsDevice.MoveTo(static_cast<int16_t>(x + 2), 2);
        GraphicsDevice.LineTo(static_cast<int16_t>(x + 2), 16);
        GraphicsDevice.LineTo(static_cast<int16_t>(x + 33), 16);
        GraphicsDevice.LineTo(static_cast<int16_t>(x + 33), 2);
        GraphicsDevice.LineTo(static_cast<int16_t>(x + 2), 2);
        char number[8];
        std::snprintf(number, sizeof number, "%2d", k);
        Write(number, x + 8, 25);
    }
    Write(Cp866(" Цвет"), 1, 25);
    Write(title, 1, 39);
}

// The 16 values, 5 wide each, joined and cut to the line's length.
Text ValuesLine(const int16_t *values)
{
    Text line;
    for (int k = 0; k < COLOUR_CHOICE_COLOURS; k++) {
        char field[16];
        std::snprintf(field, sizeof field, "%5d", values[k]);
        TextAppend(&line, field);
    }
    if (line.size() > static_cast<size_t>(kValuesLineMax))
        line.resize(kValuesLineMax);
    return line;
}

void DrawMarker(int m, int16_t colour)
{
    GraphicsDevice.SetColor(colour);
    Write("=====", 35 * m + 86, 32);
}

void DrawValues(const Text &line, int16_t colour)
{
    GraphicsDevice.SetColor(colour);
    Write(line, 70, 39);
}

// One step of a value; it stops at the ends of the 16-bit range instead of wrapping to the other end.
void StepValue(int16_t *value, int step)
{
    const int32_t v = int32_t{*value} + step;
    *value = static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

// The value typed for colour m, to the nearest integer within the 16-bit range; a cancelled or empty
// entry leaves it as it was.
void TypeValue(const Text &title, int16_t *value)
{
    Text prompt = title;
    TextAppend(&prompt, " = ");
    Real32 typed = *value;
    int16_t result = 0;
    NumberEntry(prompt, &typed, &result);
    if (result != 1)
        return;
    const RealX v = typed;
    *value = static_cast<int16_t>(v >= INT16_MAX ? INT16_MAX : v <= INT16_MIN ? INT16_MIN : RoundHalfAway(v));
}

} // namespace

void ColourChoice(const Text &title, bool showValues, int16_t *choice, int16_t *values)
{
    int m = *choice < 0 ? 0 : *choice >= COLOUR_CHOICE_COLOURS ? COLOUR_CHOICE_COLOURS - 1 : *choice;
    *choice = -1;
    ClearMessageArea();
    DrawLayout(title);
    for (;;) {
        // The values line is erased as it was drawn, so a changed value leaves nothing of the old one.
        Text shown;
        if (showValues && values != nullptr) {
            shown = ValuesLine(values);
            DrawValues(shown, ColourScheme.text);
        }
        DrawMarker(m, ColourScheme.text);
        const KeyCode key = GraphicsDevice.ReadKey();
        DrawMarker(m, ColourScheme.panel);
        if (key == 0) {
            const KeyCode scan = GraphicsDevice.ReadKey();
            if (scan == SCAN_LEFT && m > 1)
                m--;
            else if (scan == SCAN_RIGHT && m < COLOUR_CHOICE_COLOURS - 1)
                m++;
            else if (scan == SCAN_UP && values != nullptr)
                StepValue(&values[m], 1);
            else if (scan == SCAN_DOWN && values != nullptr)
                StepValue(&values[m], -1);
        } else if (key == ' ' && showValues && values != nullptr) {
            TypeValue(title, &values[m]);
            ClearMessageArea(); // everything is drawn again
            DrawLayout(title);
            continue;
        }
        if (!shown.empty())
            DrawValues(shown, ColourScheme.panel);
        if (key == KEY_ESC || key == '[')
            break;
        if (key == KEY_ENTER || key == ']' || key == ' ') {
            *choice = static_cast<int16_t>(m);
            break;
        }
    }
    GraphicsDevice.SetColor(ColourScheme.text);
    ClipToInsetViewport();
}
