// The program shell's entry from main: the whole run of the designer.
#pragma once
#include "toolkit/text866.h"

// Runs the program with the optional profile-set name of the command line (CP866, empty for none).
// Never returns: the program ends through its shutdown and the device.
[[noreturn]] void KremikaRun(int argc, const Text *args);
