// The run-time error report with its guard against a failure while reporting.
#include "base/runtime_error.h"

#include <cstdio>
#include <cstdlib>

namespace {

void ShowOnStderr(const char *text)
{
    std::fprintf(stderr, "%s\n", text);
}

void EndsTheProcess(int)
{
}

bool Reporting = false; // set while a report is shown; a nested failure must not report again

} // namespace

void (*RunTimeErrorShow)(const char *text) = ShowOnStderr;

void (*ProgramEndHook)(int code) = EndsTheProcess;

void EndProgram(int code, bool atOnce)
{
    ProgramEndHook(code);
    if (atOnce)
        std::_Exit(code);
    std::exit(code);
}

void RunTimeError(int code, uint32_t place)
{
    if (Reporting)
        EndProgram(code & 0xFF, true);
    Reporting = true;
    char text[64];
    std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X.", code,
                  static_cast<unsigned>((place >> 16) & 0xFFFF), static_cast<unsigned>(place & 0xFFFF));
    RunTimeErrorShow(text);
    EndProgram(code & 0xFF, false);
}
