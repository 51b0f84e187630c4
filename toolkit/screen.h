// The screen layout: text metrics, the division into drawing area and the four-row band at the
// bottom, the clip rectangles, the prompt rows, the screen frame and the typed entry of a number.
#pragma once
#include <cstdint>

#include "base/numbers.h"
#include "base/text866.h"

// Sizes of the band's text in pixels, set from the drawing-area size by ComputeTextMetrics.
struct TextMetricsRecord {
    int16_t TextSize;    // character height: GetMaxY div 50 - 2, at least 7
    int16_t CharWidth;   // character advance: 7, or 10 when GetMaxX is above 800
    int16_t LineHeight;  // TextSize + 6
    int16_t PanelHeight; // (LineHeight + 1) * 4: the band of four text rows
    int16_t ColumnWidth; // (GetMaxX - PanelHeight) div 3: a column of the menu panel
};
extern TextMetricsRecord TextMetrics;

// Colour of the layout indicator's swatch, 15 after the start.
extern int16_t IndicatorColour;
// The number the layout indicator shows, 0 after the start.
extern int16_t IndicatorValue;

// The start of this module: metrics all 0 until ComputeTextMetrics, indicator colour 15, value 0.
void ScreenMetricsStart();

// Sets the text metrics from the current drawing-area size.
void ComputeTextMetrics();
// Sets the screen fields of ViewState: the screen size, DrawHeight, the whole-area Viewport and its
// centre.
void ComputeLayout();
// Device viewport = the current Viewport.
void ClipToViewport();
// Device viewport = the current Viewport inset by ViewportMargin: where the picture is drawn.
void ClipToInsetViewport();
// Fills the rectangle with corners (x1, y1), (x2, y2) in the panel colour's shade, then sets the
// text colour.
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Clears the band and leaves the device viewport on it.
void ClearMessageArea();
// Shows text on row 0-3 of the band; row 0 clears the band first, the others add below it.
void ShowPrompt(int16_t row, const Text &text);
// Clears the current Viewport and the depth buffer, draws its frame in the frame colour three pixels
// wide from (offset, offset) to (width - 2 + offset, height - 3 + offset), then the layout indicator;
// leaves the device on the inset viewport. The screen layout frames at offset 0, the views at 1.
void ClearAndFrameViewport(int16_t offset);
// Lays the screen out again, clears the drawing area and draws its frame and the layout indicator;
// the band is not touched.
void ResetScreen();
// The small box at the top left of the drawing area: a swatch and the number IndicatorValue.
void DrawLayoutIndicator();
// Asks for a number in the band after prompt. *result: -1 cancelled ("[" or Esc), 0 nothing typed,
// 1 *value replaced; *value is left alone unless 1. "," stands for the decimal point and an exponent
// may follow ("3.5e8"); a text that is no number, has characters after the number or lies beyond the
// 32-bit range is refused with a word on the row below, the field open for correcting.
void NumberEntry(const Text &prompt, Real32 *value, int16_t *result);
