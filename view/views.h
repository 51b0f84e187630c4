// The built-in and stored views, the cursor and grid steps, the window layouts and the reset of the
// screen to the current layout.
#pragma once
#include <cstdint>

#include "base/numbers.h"
#include "toolkit/view_state.h"

// The nine built-in orientations, rows r1 (screen right), r2 (screen up), r3 (towards the viewer),
// as 32-bit values; index 0 is not a view.
constexpr int STANDARD_VIEWS = 9;
extern const Real32 StandardViews[STANDARD_VIEWS + 1][3][3];

// Kinds of stored view.
enum : int16_t { VIEW_STANDARD = 0, VIEW_USER = 1, VIEW_WINDOW = 2 };
constexpr int USER_VIEWS = 9;
constexpr int LAYOUTS = 7;

// Loads view n of a kind: a standard view sets the matrix only; a user view (1..9) or window view
// (1..7) sets the scales, the shifts and the matrix. Any other kind or n does nothing.
void WID_LOAD_VIEW(int16_t kind, int16_t n);
// Stores the current scales, shifts and matrix (narrowed to 32 bits) as user view n (1..9) or window
// view n (1..7); anything else does nothing.
void WID_STORE_VIEW(int16_t kind, int16_t n);
// A positive step becomes the cursor step on every axis; any other leaves them.
void WID_SET_CURSOR_STEP(Real32 s);
// The grid step on both axes, then the cursor steps as WID_SET_CURSOR_STEP.
void WID_SET_GRID_STEP(Real32 s);

// The window of layout n (1..7) for a drawing area W wide and H high: one window, two side by side,
// or four. False for any other n.
bool LayoutWindow(int16_t n, int16_t W, int16_t H, ViewportRecord *window);
// Makes layout n (1..7) current: the old window's indicator erased, the viewport, its centre and the
// shift steps set, the picture's clip rectangle set, and (other than layout 1) the window's stored
// view loaded. Any other n does nothing.
void WID_LAYOUT(int16_t n);
// Reads the surface size again, applies the current layout, clears its window and draws its frame
// and the layout indicator.
void WID_SCREEN_RESET(void);
