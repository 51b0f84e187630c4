// The designer's entry point: reads the options, chooses the presenter, links the windowed device and
// hands over to the program shell.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/designer_report.h"
#include "calc/results_pages.h"
#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/presenter.h"
#include "shell/main_menu.h"
#include "shell/shell.h"
#ifdef KREMIKA_HAVE_WINDOW
#include "platform/sdl_presenter.h"
#endif

namespace {

// Starts the designer from a command line, either in a window or on a memory surface driven by a
// key script. main sets the report hooks, checks the size, the clock and the timeout for both
// kinds of run, then configures one presenter, makes it current and links the windowed device.
// RunProgram comes last and does not return. The two parsers write their results only when the
// whole text is accepted, and a refused value ends the program with 64 before any presenter is
// started.
bool ParseSize(const std::string &text, int32_t *w, int32_t *h)
{
    int a = 0, b = 0;
    char x = 0, extra = 0;
    // The last conversion is there to catch a tail: "640x480" gives 3 and passes, "640x480x" gives
    // 4 and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (a < 64 || b < 64 || a > 8192 || b > 8192)
        return false;
    *w = a;
    *h = b;
    return true;
}

// Gives the time as hundredths of a second since midnight: the default 12:00:00.00 becomes 12 * 60
// * 60 * 100 = 4320000.
bool ParseClock(const std::string &text, int32_t *hundredths)
{
    int hh = 0, mm = 0, ss = 0, cc = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d.%d%c", &hh, &mm, &ss, &cc, &extra) != 4)
        return false;
    // With these limits the largest result is 8639999, for 23:59:59.99, which fits easily in 32
    // bits.
    if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59 || cc < 0 || cc > 99)
        return false;
    *hundredths = ((hh * 60 + mm) * 60 + ss) * 100 + cc;
    return true;
}

// The program proper with the command line's file, whichever presenter shows it.
[[noreturn]] void RunProgram(const std::vector<std::string> &files)
{
    RESULTS_PAGES_START();
    SHELL_RESULTS_PAGES = RESULTS_PAGES;
    std::vector<Text> args;
    for (const std::string &f : files)
        args.push_back(Cp866(f));
    // The shell gets a pointer into args. The vector stays alive for the whole run because this
    // function never returns.
    KremikaRun(static_cast<int>(args.size()), args.data());
}

} // namespace

int main(int argc, char **argv)
{
    LinkDesignerReport(); // the File menu's report is the calculator's
    CLI::App app{"Конструктор сечений — the designer of composite cross-sections", "kremika"};
    bool headless = false;
    std::string size = "640x480", keys, clock = "12:00:00.00", record, idleFifo;
    double timeout = 0;
    std::vector<std::string> files;
    app.add_flag("--headless", headless, "run on the headless presenter (memory surface, key script)");
    app.add_option("--size", size, "drawing-area size WxH of the headless presenter")->capture_default_str();
    app.add_option("--keys", keys, "key script driving a headless run");
    app.add_option("--timeout", timeout, "end the run after S seconds of wall-clock time (exit 3)");
    app.add_option("--clock", clock, "virtual time of day HH:MM:SS.cc at the start of a headless run");
    app.add_option("--record", record, "write every input event of a run in the window as a key script");
    app.add_option("--idle-fifo", idleFifo,
                   "write a line to PATH each time the program in the window is idle, and wait there for "
                   "the next input event (a test hook)");
    app.add_option("FILE", files, "profile-set file to load")->expected(0, 1);
    app.set_version_flag("--version", "kremika 2.1");
    // The macro itself returns from main after --help, --version or a refused command line.
    CLI11_PARSE(app, argc, argv);

    HeadlessOptions options;
    if (!ParseSize(size, &options.width, &options.height)) {
        std::fprintf(stderr, "kremika: --size wants WxH, e.g. 640x480 (got \"%s\")\n", size.c_str());
        return 64;
    }
    if (!ParseClock(clock, &options.clockStart)) {
        std::fprintf(stderr, "kremika: --clock wants HH:MM:SS.cc (got \"%s\")\n", clock.c_str());
        return 64;
    }
    // Written as a negation so that NaN is refused too: every comparison with NaN is false, and
    // "timeout < 0" would let it through.
    if (!(timeout >= 0)) {
        std::fprintf(stderr, "kremika: --timeout wants a number of seconds, 0 for none\n");
        return 64;
    }
    if (headless && (!record.empty() || !idleFifo.empty())) {
        std::fprintf(stderr, "kremika: --record and --idle-fifo belong to a run in the window\n");
        return 64;
    }
    if (!headless) {
#ifdef KREMIKA_HAVE_WINDOW
        WindowOptions window;
        window.recordPath = record;
        window.idleFifoPath = idleFifo;
        window.timeoutSeconds = timeout;
        std::string why;
        // Only WINDOW_STARTED leads on to the program. A missing display returns 2 and points to
        // the headless run; any other failure returns 64.
        switch (WindowConfigure(window, &why)) {
        case WINDOW_STARTED:
            break;
        case WINDOW_NO_DISPLAY:
            std::fprintf(stderr, "kremika: %s; run it headless instead:\n"
                                 "  kremika --headless --keys SCRIPT [FILE]\n", why.c_str());
            return 2;
        case WINDOW_FAILED:
            std::fprintf(stderr, "kremika: %s\n", why.c_str());
            return 64;
        }
        PlatUsePresenter(&WindowPresenter);
        LinkWindowedDevice();
        RunProgram(files);
#else
        std::fprintf(stderr, "kremika: this build has no window presenter (SDL2 was not found); run it headless:\n"
                             "  kremika --headless --keys SCRIPT [FILE]\n");
        return 2;
#endif
    }
    options.script = keys;
    options.timeoutSeconds = timeout;
    std::error_code ec;
    // With an error code passed, current_path does not throw; if the folder cannot be found,
    // shotDir is left empty.
    options.shotDir = std::filesystem::current_path(ec).string();
    std::string error;
    // The presenter is made current only after this succeeds, and a failure is reported under the
    // name given to --keys.
    if (!HeadlessConfigure(options, &error)) {
        std::fprintf(stderr, "kremika: %s: %s\n", keys.c_str(), error.c_str());
        return 64;
    }
    PlatUsePresenter(&HeadlessPresenter);
    LinkWindowedDevice();
    RunProgram(files);
}
