// The program shell's entry from main: the whole run of the designer, and the parts it is made of.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/text866.h"

struct ShellStateRecord {
    KeyCode PendingKey; // handed to the main menu and back; 0 at the start, so the menu is shown
    int16_t ArgCount;   // the arguments of the command line
    Text ArgName;       // the first one's name part (no directory, no extension, at most 8 characters)
    Text ArgExt;        // and its extension, "." and at most 3 more
    bool ShutDown;      // the shutdown has run
};
extern ShellStateRecord ShellState;

// Runs the program with the arguments of the command line (CP866): the start-up, the main loop and
// the shutdown. Never returns: the program ends through the device.
[[noreturn]] void KremikaRun(int argc, const Text *args);

// The start-up in its fixed order, as far as the main loop: the module starts, the device table and
// the window, the command line, WID_INIT, the title banner, the picture's hooks, the initial view,
// then the profile set named on the command line, or else the state file, and the picture.
void KREMIKA_START(int argc, const Text *args);
// The main menu, called with the pending key again and again until it hands back "~".
void KREMIKA_MAIN_LOOP(void);
// The end of the run before the device closes: the stroke font released, a plot file still being
// written thrown away, the geometry output released, the overflow files erased. Only the first call
// does anything. It is also the device's shutdown hook, so that closing the window (or the end of a
// key script) leaves no temporary file behind.
void KREMIKA_SHUTDOWN(void);

// The state file "TEK.DAT" of the current directory, when there is one: its line 2 names the working
// directory, which becomes the current one when it exists; the other lines are not used.
void APPLY_STATE_FILE(void);
// Line 2 of the state file as a directory of this host: "\" written "/", one trailing "\" or "/"
// dropped, a line end of either kind left out.
Text StateFileDirectory(const Text &line);
