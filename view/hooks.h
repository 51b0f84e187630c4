// The view library's hook slots, through which the program supplies its picture, its extents and its
// cursor image, with their defaults and the library's start.
#pragma once
#include "base/numbers.h"

// The slots in table order. WID_START fills every one; the program may reassign any at any time, and
// callers never test a slot for null.
extern void (*WID_PRINT)(void);   // the printer item of the output menu; the default says it is elsewhere
extern void (*WID_INIT)(void);    // called once by the start-up; the default gives ViewState its start
extern void (*WID_RIS)(void);     // draws the whole picture of the current window from scratch, starting
                                  // with WID_SCREEN_RESET
extern void (*WID_DELLAST)(void); // Ctrl-D: remove the last thing drawn
extern void (*WID_OVERLAY)(void); // Ctrl-N, Ctrl-Q: the aids over the picture (WID_DRAW_OVERLAY)
extern void (*WID_CTRLZ)(void);   // Ctrl-Z read by a menu; the default does nothing
// The picture's view-plane bounding box, smallest first. The default leaves the four values untouched,
// so a caller starts from a box of zeros.
extern void (*WID_GRAN)(Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax);
// Draws the cursor at work-plane point (a, b, c) so that a second call with the same point removes
// it; leaves write mode 0 and the line style solid.
extern void (*WID_CURSOR_SHAPE)(Real32 a, Real32 b, Real32 c);

// Tells the user that the named slot holds no procedure and waits for one key, which is dropped.
void WID_UNDEFINED(const char *name);
// The library start: the rotation step of 15 degrees, every slot at its default, layout 1, the pen
// of the projected moves at its start.
void WID_START(void);
// The default WID_INIT: opens the screen and gives ViewState its starting values; the plot pen 15.
void WID_RESET(void);
// The view the designer starts in, after WID_INIT: the arrows shift (ArrowMode 0), no plane frame,
// square pixels (Aspect 1), and the world window x from -10 to 430, y from -10 to 310 fitted to the
// viewport.
void WID_START_VIEW(void);
// The default cursor image: a dashed crosshair along the work plane's axes through (a, b, c), with a
// stem down to the plane when c is not 0, in exclusive-or.
void WID_CROSSHAIR(Real32 a, Real32 b, Real32 c);
