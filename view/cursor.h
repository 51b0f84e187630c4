// The cursor input on the work plane with its coordinate box, the cursor shapes of the window
// selection, and the selection of a view-plane rectangle by two corners.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/numbers.h"

// The pixel of the first corner of a window selection, kept between its two cursor inputs.
struct CornerRecord {
    int16_t x, y;
};
extern CornerRecord Corner;

// The start of this module: Corner at the viewport origin.
void WID_CURSOR_START(void);

// Lets the user give a point: the arrow keys step the cursor along the work plane on the step
// lattice, the pointer drags it, zoom, shift and the view commands work meanwhile. Returns the
// world point and the key that ended the input (a left click gives " ", a right click Enter); the
// incoming values are not used. The pointer is captured for the input and released at its end,
// with write mode 0 and a solid line.
void WID_CURSOR(Real32 *x, Real32 *y, Real32 *z, KeyCode *key);
// The world coordinates of work-plane point (a, b, c) in the box at the right end of the band.
void WID_SHOW_COORDS(Real32 a, Real32 b, Real32 c);
// Cursor shapes of the window selection, in exclusive-or: a dashed cross over the whole window
// through the point, which also records its pixel in Corner; a dashed rectangle from Corner to it.
void WID_CORNER_MARK(Real32 a, Real32 b, Real32 c);
void WID_RUBBER_BOX(Real32 a, Real32 b, Real32 c);
// A rectangle of the view plane chosen by two cursor inputs, smallest values first, and the key
// that ended the second. Enter, Esc, "[" or "]" at the first corner leave the four values untouched.
void WID_WINDOW_SELECT(Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax, KeyCode *key);
