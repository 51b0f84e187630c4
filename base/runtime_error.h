// The one fatal path of the program: "Runtime error %d at %04X:%04X." and the error number as the
// exit code.
#pragma once
#include <cstdint>

// Shows the report and ends the program with code as its exit code. place is any stable number
// naming the call site (each caller passes its own constant); it is written as segment:offset, the
// high and low 16 bits. A second failure while the first is being reported ends at once.
[[noreturn]] void RunTimeError(int code, uint32_t place);

// Every end of the program passes through here with its exit code: the program's own ways out, the
// run-time error report and a headless run's bound. The hook runs first; a harness that plays the
// program inside its own process installs one that ends the program's thread and never returns. The
// default does nothing, and the process ends with the code (at once, without the handlers registered
// with atexit, when atOnce).
extern void (*ProgramEndHook)(int code);
[[noreturn]] void EndProgram(int code, bool atOnce);

// How the report reaches the user: the windowed device installs the platform's error box; until then
// the text goes to stderr. The text is CP866.
extern void (*RunTimeErrorShow)(const char *text);
