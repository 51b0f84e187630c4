// How the section commands ask for a point or a profile: the cursor input ended by a key, the typed
// coordinates, and the pick of the profile nearest to the cursor with its blink.
//
//   PICK_POINT(mode, &index, &x, &y, &z, &key)
//     mode   0 point entry; 1 or 2 picking (a click or the space bar picks; 1 behaves as 2)
//     index  -1 nothing chosen (the input ended with a key listed nowhere below)
//             0 a point was given, or a pick found no profile
//            n >= 1 the slot of the picked profile
//     x,y,z  the chosen point in world coordinates: the cursor's final point, the typed values after
//            "G"/"K", or the picked outline's end nearest to the cursor (which the cursor then takes)
//     key    the pending key going in, the key that ended the entry coming out
//   Keys: " " a free point (mode 0) or a pick (modes 1, 2); "Q", "H" a pick in every mode; "G", "K"
//   the coordinates typed as "X = ", "Y = ", "Z = ".
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/numbers.h"

// Milliseconds between the two halves of a picked profile's blink.
constexpr int16_t PICK_BLINK_MS = 200;

void PICK_POINT(int16_t mode, int16_t *index, Real32 *x, Real32 *y, Real32 *z, KeyCode *key);
