// The program's command level: the main menu with the section commands, the new-profile submenu, the
// calculation screen, and the placement of a profile that moves or turns it live under the cursor.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/numbers.h"
#include "base/text866.h"

// The main menu with its commands until a key that none of them takes: "~" to leave the program, or
// any other key for the caller, which calls it again. *key is the pending key: Ctrl+Z goes straight
// to the exit prompt, any other is only the start. Each time the menu is shown with profiles in the
// table, the properties and the stresses are computed anew and the picture redrawn.
void MAIN_MENU(KeyCode *key);

// The new-profile submenu: rectangles by two corners, and the standard kinds 2 to 6 through their
// dialog, placed with the cursor. Returns with the key that chose no kind.
void NEW_PROFILE_MENU(KeyCode *key);

// The calculation screen: the properties, the stresses and the picture computed anew, the results
// shown as the menu's items; "7" to "9" enter the load case. Returns with the key that chose none
// of its items (Ctrl+Z from its force point entry too).
void CALC_SCREEN(KeyCode *key);

// Places and edits the profile in slot Current: the cursor moves it (mode 1) or turns it about its
// reference point (mode 2), "0" switches between the two, "1" steps the kind, "2" opens its dialog,
// "4" asks for its hatching, "5" mirrors it. Returns with the key that ended it (the space bar sets
// the profile down), the profile drawn and the cursor's crosshair back.
void PROF_PLACE(KeyCode *key);

// Cursor shapes of the placement, in exclusive-or so that a second call at the same point removes
// the image: the crosshair, and the profile of slot Current moved to (a, b) or turned towards it.
void FOLLOW_MOVE(Real32 a, Real32 b, Real32 c);
void FOLLOW_TURN(Real32 a, Real32 b, Real32 c);

// The results pages of the section now in the table, opened by F2 at the main menu and at the
// calculation screen: they draw over the drawing area and the band and return with the key that left
// them (Esc, or Ctrl+Z for the exit prompt), the screen drawn again as it was. The calculator's part
// supplies them, so the entry point fills the slot before the run; until then it says that this build
// has none.
extern void (*SHELL_RESULTS_PAGES)(KeyCode *key);

// A failure said on row 0 of the band, which stays there until a key is pressed (an extended key is
// taken whole), so that the next menu does not wipe it at once.
void SHELL_REPORT(const Text &text);

// The direction from (x0, y0) to (x, y) in degrees, 0 <= angle < 360, counter-clockwise from +x;
// straight above gives 90, straight below and the point itself 270.
Real32 DirectionDegrees(Real32 x0, Real32 y0, Real32 x, Real32 y);
