// The hand-over of a recorded group: the flush hook with its dispatch on the output mode, the replay
// of the group on the screen, the extents of a group and of the whole picture, and the search for the
// object of a group nearest to a view-plane point.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// What BUF_FLUSH does with the group: 0 draws it; 1 widens Extents by it; 2 and 3 are the plot-file
// writers' modes; 4 writes it as SVG (the calculator's export); any other value does nothing. 0 except while the extents or a writer run the picture.
extern int16_t OutputMode;

// A box in unscaled view-plane coordinates (the u, v of the projection).
struct ExtentsRecord {
    Real32 xmin, ymin, xmax, ymax;
};
// The picture's extents, kept between computations: all 0 at start.
extern ExtentsRecord Extents;
// Nonzero: the next point met starts Extents afresh instead of widening them.
extern int16_t ExtentsFirst;
// The pen number of the plot-file writer and the colour number of the coordinate-file writer, taken
// from the device colour at every flush of their modes; 15 at start.
extern int16_t PlotPen;
extern int16_t ExportColour;

// The output hook a producer calls when its group is recorded: BUF_DISPATCH after the start.
extern void (*BUF_FLUSH)(void);

// The start of the output settings: OutputMode, ExtentsFirst and Extents 0, PlotPen and ExportColour
// 15, BUF_FLUSH the dispatcher.
void BUF_OUTPUT_START(void);

// The standard flush: the output of the current OutputMode.
void BUF_DISPATCH(void);

// The whole picture (the hook WID_RIS) run once into a writer: every flush goes to the output of mode
// through BUF_FLUSH, or to flush in the second form. A repaint asked for meanwhile does nothing, for it
// would run the picture again inside this one, into the same output; the redraw that follows every
// output shows the picture. Afterwards OutputMode, BUF_FLUSH and the repaint are as they were, also
// when a key stopped the picture.
void BUF_PICTURE(int16_t mode);
void BUF_PICTURE(int16_t mode, void (*flush)(void));

// Draws the group through the current view in the device's current colour: elements, then labels. A
// key waiting stops it before the next element or label and stays queued; the line style is solid on
// every way out.
void BUF_DRAW(void);

// Widens the box by every point of the group and by the four corners of every label (starting it at
// the first of them while ExtentsFirst is set). A group with nothing in it leaves the box as it is.
void BUF_EXTENTS(Real32 *xmin, Real32 *ymin, Real32 *xmax, Real32 *ymax);

// The extents of the whole picture: runs the picture with OutputMode 1 (BUF_PICTURE), then gives back
// Extents, smallest first.
void BUF_GRAN(Real32 *xmin, Real32 *ymin, Real32 *xmax, Real32 *ymax);

// The element or label of the group nearest to the view-plane point (u, v), against the caller's
// running best: a squared distance not above *bestDist takes its place, with tag and the element's
// number (0 for a label), so among equal distances the later one wins. The caller starts *bestDist at
// the square of WID_VIEW_WIDTH.
void BUF_PICK(Real32 u, Real32 v, int32_t tag, int32_t *bestTag, int16_t *bestElement, Real32 *bestDist);

// The end of an element (its first point, which = 1, or its last, which = 2) nearer to (u, v) in the
// view plane, the first on a tie. An element that the group does not hold, or an empty one, leaves the
// results as they were.
void BUF_PICKEND(Real32 u, Real32 v, int16_t element, Real32 *x, Real32 *y, Real32 *z, int16_t *which);
void BUF_PICKEND(Real32 u, Real32 v, int16_t element, Real32 *x, Real32 *y, Real32 *z);
