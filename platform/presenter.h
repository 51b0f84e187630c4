// The narrow interface behind which a presenter shows the surface and supplies input and time: the
// headless presenter (key scripts, virtual clock, shots) and the real window.
#pragma once
#include <cstdint>
#include <string>

struct PresenterOps {
    // The window is created: caption in UTF-8, the drawing-area size the presenter wants.
    void (*WindowCreated)(const char *captionUtf8, int32_t *width, int32_t *height);
    void (*WindowDestroyed)(void);
    // The program is at an input point (idle or not); the presenter may post input messages.
    void (*InputPoint)(bool idle);
    // Inside ReadKeyRaw with nothing queued: wait for input (a real window sleeps on its events).
    void (*WaitInput)(void);
    // The time of day.
    void (*TimeOfDay)(int16_t *h, int16_t *m, int16_t *s, int16_t *cs);
    // A Delay begins.
    void (*DelayBegin)(int32_t ms);
    // The Yes/No box; the error box.
    int16_t (*MessageBoxYesNo)(const char *captionUtf8, const char *textUtf8);
    void (*MessageBoxError)(const char *textUtf8);
    // The pointer was moved by the program, captured or released, shown or hidden.
    void (*PointerChanged)(void);
};

// Installs the presenter the layer uses from now on (the headless one until another is given).
void PlatUsePresenter(const PresenterOps *ops);

// The headless presenter.
struct HeadlessOptions {
    int32_t width = 640, height = 480;  // drawing-area size
    std::string script;                 // key script file (UTF-8 path); empty: no input
    std::string shotDir;                // folder that shot paths are relative to (the start folder)
    double timeoutSeconds = 0;          // wall-clock bound of the run, 0 for none (exit code 3)
    int32_t clockStart = 12 * 360000;   // virtual time of day at start, in hundredths
};
// Reads and checks the script; on a fault returns false with a message naming the line and column.
bool HeadlessConfigure(const HeadlessOptions &options, std::string *error);
// The same from a script text (tests).
bool HeadlessConfigureText(const HeadlessOptions &options, const std::string &scriptText, std::string *error);
extern const PresenterOps HeadlessPresenter;
