// Pen moves, lines and point markers to world points, projected through the current view and handed to
// the device.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// Where the last pen move, line or marker of this module left the pen. A point beyond the 16-bit pixel
// range is kept unrounded, so that the next line from it can be cut at the range and keep its
// direction instead of starting from a value held at the range's edge.
struct PenRecord {
    RealX x, y;     // viewport pixels; whole numbers while onDevice
    int16_t z;      // its projected depth
    bool onDevice;  // the point lay inside the 16-bit range, and the device's pen stands on it
};
extern PenRecord Pen;

// The start of this module: the pen at the viewport origin, depth 0, where the device puts its own.
void WID_PEN_START(void);

// Pen move to a world point: the device's MoveTo3 at its projection and depth. A point beyond the
// 16-bit range lies far outside every viewport: nothing is plotted for it.
void WID_MOVETO(Real32 x, Real32 y, Real32 z);
// Line from the pen to a world point: the device's LineTo3 at its projection and depth. A line with an
// end beyond the 16-bit range is cut where it leaves the range, and only the part inside is drawn.
void WID_LINETO(Real32 x, Real32 y, Real32 z);
// A diamond 5 pixels wide and high around the projected point, in the current colour; the pen is left
// at the centre. A point too near or beyond the 16-bit range's edge for the diamond draws nothing.
void WID_MARK_POINT(Real32 x, Real32 y, Real32 z);

// Cuts the segment from A to B (pixel positions in the wide type) to the square of the 16-bit pixel
// range, keeping its direction. False when nothing of it lies inside or an end is not a finite number.
bool CutToPixelRange(RealX *ax, RealX *ay, RealX *bx, RealX *by);
