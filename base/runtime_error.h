// The one fatal path of the program: "Runtime error %d at %04X:%04X." and the error number as the
// exit code.
#pragma once
#include <cstdint>

// Shows the report and ends the program with code as its exit code. place is any stable number
// naming the call site (each caller passes its own constant); it is written as segment:offset, the
// high and low 16 bits. A second failure while the first is being reported ends at once.
[[noreturn]] void RunTimeError(int code, uint32_t place);

// How the report reaches the user: the windowed device installs the platform's error box; until then
// the text goes to stderr. The text is CP866.
extern void (*RunTimeErrorShow)(const char *text);
