// The colour choice in the band: the 16 base colours as numbered swatches, a marker moved with the
// arrow keys and, when asked for, one integer per colour shown and edited.
#pragma once
#include <cstdint>

#include "base/text866.h"

constexpr int COLOUR_CHOICE_COLOURS = 16;

// Shows the swatches with title and lets the user pick one. *choice is the marker's starting colour
// (held within 0..15) and comes back as the chosen colour, or -1 when the choice was cancelled ("[" or
// Esc); Enter and "]" accept. values holds 16 integers by colour, changed in place: Up and Down step
// the marked one; with showValues they are shown and the space bar types the marked one with
// NumberEntry, without it the space bar accepts. values may be null when showValues is not set.
// Ends with the text colour and the picture's clip rectangle.
void ColourChoice(const Text &title, bool showValues, int16_t *choice, int16_t *values);
