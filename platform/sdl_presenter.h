// The window presenter: the memory surface shown in a real window, its keyboard and pointer as the
// program's input, the real clock, and the window system's message boxes. Callers see no SDL type.
#pragma once
#include <string>

#include "platform/presenter.h"

struct WindowOptions {
    std::string recordPath;   // --record: every input event written as a key script (UTF-8 path)
    std::string idleFifoPath; // --idle-fifo: one line written there each time the program is idle
    double timeoutSeconds = 0; // wall-clock bound of the run, 0 for none (exit code 3)
};

enum WindowStartResult { WINDOW_STARTED, WINDOW_NO_DISPLAY, WINDOW_FAILED };

// Opens the connection to the window system, the recording and the idle line's file. No display:
// WINDOW_NO_DISPLAY; anything else that fails: WINDOW_FAILED; *error says what.
WindowStartResult WindowConfigure(const WindowOptions &options, std::string *error);
extern const PresenterOps WindowPresenter;
