// The single-key view commands: the dispatcher the menu and the cursor input hand their keys to,
// rotation about the screen axes, the stored-view and depth dialogues, fit, zoom and shift.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/numbers.h"

// Runs the view command of a key: fit, redraw, the overlay hook, window zoom, recall and store of
// views, the last-drawn and Ctrl-Z hooks, depth, work plane from the view, the window layouts and
// their walks, the arrow modes and steps, the colour scheme. Other keys do nothing.
void WID_COMMAND(KeyCode key);
// Turns the view about screen axis 1 (horizontal), 2 (vertical) or 3 (the line of sight) by the
// angle whose sine and cosine are s and c. Any other axis leaves the view as it is.
void WID_ROTATE(int16_t axis, Real64 s, Real64 c);
// The nine user views (kind 1) or standard views (kind 0) as small numbered tripods in the band,
// which the caller has made the device viewport; the view itself is left as it was.
void WID_THUMBNAILS(int16_t kind);
// V: asks for a user view 1-9, or 0 and then a standard view 1-9, and loads it; the view (chosen
// or not) is written back to the current window's slot.
void WID_RECALL_VIEW(void);
// Ctrl-V: asks for a number 1-9 and stores the view as that user view and, for 1-7, as that
// window's view. Nothing is redrawn.
void WID_SAVE_VIEW(void);
// G: asks for the work plane's depth along its normal and moves the plane, the grid, the frame and
// the last cursor point there; a cancelled entry changes nothing.
void WID_SET_DEPTH(void);
// B: fits the picture's extents into the current window, stores the view and redraws.
void WID_FIT(void);
// The zoom and shift rules: PgDn, PgUp and the four shifts, each moving the picture the way of its
// key by the pan step. Zoom in stops at 0.00001 world units per pixel, zoom out at 1e30.
void WID_ZOOM_OUT(void);
void WID_ZOOM_IN(void);
void WID_SHIFT_LEFT(void);
void WID_SHIFT_RIGHT(void);
void WID_SHIFT_UP(void);
void WID_SHIFT_DOWN(void);
// The named rotations by the rotation step: about the horizontal, vertical and sight axes.
void WID_TILT_UP(void);
void WID_TILT_DOWN(void);
void WID_TURN_LEFT(void);
void WID_TURN_RIGHT(void);
void WID_SPIN_PLUS(void);
void WID_SPIN_MINUS(void);
