// Plot strokes: the recorded group turned into pen moves for the pen-plotter file, thick lines made of
// parallel passes on both sides, the labels in the stroke font, and the thickness dialogue.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// A working path holds the largest group the buffer can record, so every element is plotted whole.
constexpr int PLOT_PATH_POINTS = 32767;
constexpr int PLOT_PENS = 16;

// Extra passes on each side of a line drawn with each pen (colour index); 0 for pens 0..14 and 1 for
// pen 15 at start. A value below 0 gives no extra passes, as 0 does.
extern int16_t Thickness[PLOT_PENS];
// The distance between neighbouring passes of a thick line; 0.25 at start.
extern Real32 StrokeSpacing;
// The half-diagonal of the diamond plotted for a one-point element; 1.0 from every thickness dialogue.
extern Real32 MarkerSize;

// One working path: x and y of PLOT_PATH_POINTS + 1 floats each, used from index 1.
struct PlotPathRecord {
    Real32 *x, *y;
};
// The three working paths, set up by PLOT_START (cleared as far as the plot's procedures wrote them
// since the start before) and reused for every element, stroke and pass; PLOT_SHUTDOWN leaves them
// null.
struct PlotWorkRecord {
    PlotPathRecord group;  // the current element's points in the view plane
    PlotPathRecord stroke; // the points handed to the pen
    PlotPathRecord offset; // one pass of a thick line
};
extern PlotWorkRecord PlotWork;

// Where the pen strokes go: the ".UGF" writer installs the line writer while it writes a file.
extern void (*PlotLineWriter)(Real32 x, Real32 y, int16_t pen); // one data line of the plot file

void PLOT_START(void);      // working paths, Thickness (0 for pens 0..14, 1 for pen 15), StrokeSpacing 0.25
void PLOT_SHUTDOWN(void);
void PLOT_GROUP(void);      // the current group as pen strokes through PLOT_PEN
void PLOT_SETUP(void);      // the thickness dialogue

// The standard body of the PLOT_PEN hook: the data line through PlotLineWriter, then the same move on
// the screen at the view-plane point's pixel (pen > 0: MoveTo, otherwise LineTo).
void PLOT_PEN_STANDARD(Real32 x, Real32 y, int16_t pen);

// Hands the path to PLOT_PEN: n > 0 as a polyline of n points, n < 0 as segment pairs of -n points
// (complete pairs only, as the screen replay draws them).
void PLOT_PATH(int16_t pen, int16_t n, const PlotPathRecord *path);

// The path of n points moved sideways by d, to the left of the direction of travel for d > 0, with
// mitred corners; a path whose last point meets its first is offset as a closed ring. *count is the
// number of points written to *offset, never more than n.
void OFFSET_PATH(const PlotPathRecord *path, int16_t n, Real32 d, PlotPathRecord *offset, int16_t *count);

// The pen moves of label k of the group in the stroke font, with the passes of pen's thickness.
void PLOT_TEXT(int16_t k, int16_t pen);
