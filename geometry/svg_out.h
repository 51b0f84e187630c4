// The SVG writer: recorded groups as SVG paths in the plane of the current view, its output mode of
// the flush, the colours of the designer's screen and of the light print, and the number format of
// the export files.
#pragma once
#include <cstdint>
#include <string>

#include "base/numbers.h"

// The flush's mode while the SVG writer runs the picture: each group is written, nothing is drawn.
constexpr int16_t OUTPUT_MODE_SVG = 4;

// Decimals of every coordinate in the export files: a thousandth of the length unit, trailing zeros
// left out.
constexpr int EXPORT_DECIMALS = 3;
// A path whose last point lies this close to its first, on both axes of the view plane, is closed
// (the plot strokes take a path to be closed by the same rule).
constexpr Real32 EXPORT_CLOSE_TOLERANCE = 0.0001f;

// The sixteen base colours of the palette, 0xRRGGBB, as the designer shows them on black.
constexpr int EXPORT_BASE_COLOURS = 16;
extern const uint32_t ExportBaseRgb[EXPORT_BASE_COLOURS];
// The light print on white: each base colour is drawn as this one. Black and white change places;
// the bright colours become their dark counterparts of the palette (blue 9 -> 1, green 10 -> 2,
// cyan 11 -> 4, red 12 -> 3, magenta 13 -> 5, yellow 14 -> 6); light grey 8 becomes grey 7; the dark
// colours 1-7 stay as they are.
extern const int16_t ExportLightColour[EXPORT_BASE_COLOURS];
// The colour value of a base colour on the dark screen or in the light print; an index outside
// 0..15 is taken as 15.
uint32_t ExportColourRgb(int16_t colour, bool light);

// A number of the export files: fixed point with EXPORT_DECIMALS decimals, correctly rounded from
// the stored value, trailing zeros and a trailing point left out, never "-0".
std::string ExportNumber(Real32 v);

// A box in the view plane, smallest first.
struct SvgBoxRecord {
    Real32 umin, vmin, umax, vmax;
};

// The document being written. SVG's y runs downwards, so every view-plane point (u, v) is written as
// (u, -v): the file holds the model units of the view plane with only the sign of v turned, and up in
// the picture is up in the file.
struct SvgOutRecord {
    std::string Document;   // the SVG text written so far
    std::string PathData;   // the "d" of the path being gathered
    int16_t PathColour;     // its colour; -1 when no path is open
    bool Light;             // dark lines on white instead of the screen's colours on black
    Real32 StrokeWidth;     // line width in the length unit: the larger side of the box / 800
    Real32 MarkerSize;      // half-diagonal of the diamond of a lone point: twice the line width
    // A move is held until a line follows it, so travels that draw nothing leave nothing in the file.
    bool MovePending;       // a move waits for its first line
    Real32 MoveU, MoveV;    // where it goes
    bool Drawing;           // the current subpath has lines
};
extern SvgOutRecord SvgOut;

// The start of this module: an empty document, no path open, dark colours.
void SVG_OUT_START(void);

// Starts a document for a picture within box: the XML declaration, the root with a viewBox of the
// box and a margin of 3 % of its larger side (1 unit at least) on every side, the background, and the
// group that gives every path its width and joins.
void SVG_BEGIN(const SvgBoxRecord &box, bool light);
// Ends the open path and the document.
void SVG_END(void);

// Paths in the view plane. SVG_PATH opens a path in a colour (ending an open one of another colour;
// one of the same colour stays open), SVG_MOVE starts a subpath at (u, v), SVG_LINE draws to (u, v),
// SVG_CLOSE closes the subpath to its start, SVG_PATH_END ends the open path; a path with no data is
// left out.
void SVG_PATH(int16_t colour);
void SVG_MOVE(Real32 u, Real32 v);
void SVG_LINE(Real32 u, Real32 v);
void SVG_CLOSE(void);
void SVG_PATH_END(void);

// The group in the buffer as one path in the device's current colour: a lone point as a diamond, a
// polyline point to point (closed with "Z" when it returns to its start), segment pairs two by two
// (an odd last point is left out, as the screen replay leaves it), and each label's text in the
// stroke font, laid out as the plot strokes lay it out.
void SVG_GROUP(void);
