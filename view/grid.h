// The lattice of dots on the work plane at the grid step, and the command that asks for the step.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"

// Draws the grid: colour 15 in exclusive-or (a second call removes it), colour 0 in copy mode (which
// paints the dots black). Nothing while GridOn is 0, when dots would come 4 pixels or closer, or when
// more than 80 columns would be needed; a waiting key stops it after the current column.
void WID_GRID(int16_t colour);
// The grid-step command of the menu's "X": asks for the step, erases the old grid, sets the grid and
// cursor steps and turns the grid on, draws the new one. *key becomes "0" so the menu redraws.
void WID_ASK_GRID_STEP(KeyCode *key);
