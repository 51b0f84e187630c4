// The profile parameter dialog: the dimensions of one profile as the items of a menu whose title is
// the kind's name (or the catalogue row's it matches), each opening a number entry, with the live
// outline of a placed profile.
//
//   PROF_DIALOG(slot, kind, &d1, &d2, &d3, &d4, &d5, &d6)
//     slot   0 for a profile not yet in the table; otherwise the slot edited (1..Count), whose kind
//            and dimensions then replace what the caller passed, and whose outline follows every
//            change on the screen (drawn in colour 15; its hatching waits for the next redraw)
//     kind   1..7 or a rolled kind 11..17; any other kind ends the dialog at once
//     d1..d6 the six dimensions, edited in place
//   The dialog reads its own keys: the caller's pending key is not touched. A key that chooses no
//   item ends it. For the pipe the wall thickness and the inner diameter follow each other.
#pragma once
#include <cstdint>

#include "base/numbers.h"

void PROF_DIALOG(int16_t slot, int16_t kind, Real32 *d1, Real32 *d2, Real32 *d3, Real32 *d4, Real32 *d5,
                 Real32 *d6);
