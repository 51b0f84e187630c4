// The aids laid over the picture (the axis tripod, the grid and the work-plane frame, all in
// exclusive-or) and the full redraw of the current window.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// The three world axes from viewport pixel (cx, cy), each len pixels long at the current scale,
// labelled "X", "Y", "Z", in the current colour and write mode.
void WID_TRIPOD(int16_t cx, int16_t cy, int16_t len);
// The tripod of the current view in the window's lower-left corner, while AxesOn.
void WID_AXES(void);
// Half the sides of the work-plane frame in world units: a quarter of the window wide, 0.707 of
// that high.
void PlaneFrameHalfSides(Real32 *a, Real32 *b);
// The rectangle around the work plane's origin, while PlaneFrameOn, in the current colour.
void WID_PLANE_FRAME(void);
// The tripod, the grid and the frame; drawing them twice removes them.
void WID_DRAW_OVERLAY(void);
// The full redraw of the current window: the picture hook, then the aids, the pointer hidden
// meanwhile.
void WID_REDRAW(void);
