// The headless presenter: input from a key script handed over at the program's idle points, a
// virtual clock, and shots of the surface with the state a test cannot see in pixels.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/host_files.h"
#include "base/runtime_error.h"
#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/png_image.h"
#include "platform/presenter.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t DAY = 24 * 360000;      // hundredths in a day
constexpr size_t SCRIPT_MAX = 64u << 20;  // the largest key script read
constexpr int EXIT_TIMEOUT = 3;           // a run that overran its bound or would not end

struct HeadlessRecord {
    HeadlessOptions options;
    std::string shotDir;                  // absolute: shots stay where the run started
    std::vector<KeyScriptEvent> events;
    size_t next;                          // the next event to hand over
    int32_t aheadLeft;                    // counted input points until the held event goes, 0: none
    ScriptPressRecord press;              // a click's press still to come
    int16_t answer;                       // the answer for the next message box, 0: none given
    std::vector<std::string> delayShots;  // shots armed for the coming Delays, one each, in order
    int32_t clock;                        // virtual time of day in hundredths
    std::chrono::steady_clock::time_point started;
    bool ended;                           // the script ran out and its close request was posted
};

// Until configured: no script, the default size and clock, no bound.
HeadlessRecord Headless = {HeadlessOptions{}, std::string(), {}, 0, 0, {0, false, 0, 0}, 0, {},
                           HeadlessOptions{}.clockStart, std::chrono::steady_clock::time_point(), false};

[[noreturn]] void EndRun(const char *why)
{
    std::fprintf(stderr, "kremika: %s\n", why);
    std::fflush(stdout);
    std::fflush(stderr);
    EndProgram(EXIT_TIMEOUT, true);
}

void CheckTimeout(void)
{
    const double bound = Headless.options.timeoutSeconds;
    if (bound <= 0)
        return;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - Headless.started;
    if (spent.count() > bound) {
        char why[96];
        std::snprintf(why, sizeof why, "timeout: the run took longer than %g s", bound);
        EndRun(why);
    }
}

void TakeShot(const std::string &path)
{
    const fs::path png = fs::path(Headless.shotDir) / fs::path(path);
    std::error_code ec;
    if (png.has_parent_path())
        fs::create_directories(png.parent_path(), ec);
    int32_t w = 0, h = 0;
    const uint32_t *pixels = PlatSurface(&w, &h);
    if (pixels == nullptr || !PngWrite(png.string(), pixels, w, h)) {
        std::fprintf(stderr, "kremika: cannot write the shot %s\n", png.string().c_str());
        return;
    }
    fs::path text = png;
    std::string ext = text.extension().string();
    for (char &c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ext == ".png")
        text.replace_extension(".txt");
    else
        text += ".txt";
    char state[1024];
    const int32_t n = PlatStateText(state, sizeof state);
    std::FILE *f = std::fopen(text.string().c_str(), "wb");
    if (f == nullptr || std::fwrite(state, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n)) {
        std::fprintf(stderr, "kremika: cannot write the shot state %s\n", text.string().c_str());
    }
    if (f)
        std::fclose(f);
}

void EndOfScript(void)
{
    if (Headless.ended)
        EndRun("the program went on after the close request that ended the key script");
    Headless.ended = true;
    for (const std::string &path : Headless.delayShots)
        std::fprintf(stderr, "kremika: <ShotDelay %s> not taken: no Delay came after it\n", path.c_str());
    Headless.delayShots.clear();
    std::fprintf(stderr, "kremika: key script ended\n");
    PlatPostMessage(PLAT_MSG_CLOSE, 0, 0, 0, false, false);
}

// An <Ahead n> right after the event just handed over (or at the start of the script) counts from
// that moment, not from the next idle point: it stands for a key typed while the program is still
// busy with what the previous event started.
void ArmAhead(void)
{
    if (Headless.next < Headless.events.size() && Headless.events[Headless.next].kind == KS_AHEAD) {
        Headless.aheadLeft = Headless.events[Headless.next].x;
        Headless.next++;
    }
}

// Plays the script from the next event: shots, armed shots and answers at once, then the first
// input event, then stops. An <Ahead n> stops here too and holds the event after it. The end of the
// script counts only where the program is idle.
void Advance(bool idle, bool ahead)
{
    while (Headless.next < Headless.events.size()) {
        const KeyScriptEvent &e = Headless.events[Headless.next++];
        switch (e.kind) {
        case KS_SHOT:
            TakeShot(e.path);
            continue;
        case KS_SHOT_DELAY:
            Headless.delayShots.push_back(e.path);
            continue;
        case KS_YES:
        case KS_NO:
            Headless.answer = e.kind == KS_YES ? PLAT_ANSWER_YES : PLAT_ANSWER_NO;
            continue;
        case KS_AHEAD:
            Headless.aheadLeft = e.x;
            return;
        case KS_KEY:
        case KS_MOVE:
        case KS_LCLICK:
        case KS_RCLICK:
        case KS_CLOSE:
        case KS_REPAINT:
        case KS_RESIZE:
            KeyScriptPost(e, ahead, &Headless.press);
            ArmAhead();
            return;
        }
    }
    if (idle)
        EndOfScript();
}

void WindowCreated(const char *captionUtf8, int32_t *width, int32_t *height)
{
    (void)captionUtf8;
    *width = Headless.options.width;
    *height = Headless.options.height;
}

void WindowDestroyed(void) {}

void InputPoint(bool idle)
{
    CheckTimeout();
    if (Headless.press.button != 0 && (idle || Headless.press.ahead)) {
        KeyScriptPress(&Headless.press);
        return;
    }
    if (Headless.aheadLeft > 0) {
        if (--Headless.aheadLeft == 0)
            Advance(idle, true);
        return;
    }
    if (idle)
        Advance(true, false);
}

void WaitInput(void)
{
    // The program waits for a key: a click's press or an event held for a later input point is
    // there by now, as typed-ahead keys are.
    CheckTimeout();
    if (Headless.press.button != 0) {
        KeyScriptPress(&Headless.press);
        return;
    }
    Headless.aheadLeft = 0;
    Advance(true, false);
}

void TimeOfDay(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    CheckTimeout();
    const int32_t t = Headless.clock;
    Headless.clock = (Headless.clock + 1) % DAY;
    *h = static_cast<int16_t>(t / 360000);
    *m = static_cast<int16_t>(t / 6000 % 60);
    *s = static_cast<int16_t>(t / 100 % 60);
    *cs = static_cast<int16_t>(t % 100);
}

void DelayBegin(int32_t ms)
{
    (void)ms;
    CheckTimeout();
    if (!Headless.delayShots.empty()) {
        const std::string path = Headless.delayShots.front();
        Headless.delayShots.erase(Headless.delayShots.begin());
        TakeShot(path);
    }
}

// Once the script has ended, its close request is answered Yes. Before, the answer is the one the
// script gave before the box, else the <Yes> or <No> that comes next in it. With no answer at all
// the box is answered No, the harmless choice for every box of the program, and stderr says so.
int16_t MessageBoxYesNo(const char *captionUtf8, const char *textUtf8)
{
    // An answer the script gave for a box that never came does not turn down the close request
    // that ends the run.
    if (Headless.ended) {
        Headless.answer = 0;
        return PLAT_ANSWER_YES;
    }
    if (Headless.answer != 0) {
        const int16_t a = Headless.answer;
        Headless.answer = 0;
        return a;
    }
    if (Headless.next < Headless.events.size()) {
        const KeyScriptKind k = Headless.events[Headless.next].kind;
        if (k == KS_YES || k == KS_NO) {
            Headless.next++;
            return k == KS_YES ? PLAT_ANSWER_YES : PLAT_ANSWER_NO;
        }
    }
    std::fprintf(stderr, "kremika: message box \"%s\": \"%s\" answered No (no answer in the key script)\n",
                 captionUtf8, textUtf8);
    return PLAT_ANSWER_NO;
}

void MessageBoxError(const char *textUtf8)
{
    std::fprintf(stderr, "%s\n", textUtf8);
    std::fflush(stderr);
}

void PointerChanged(void) {}

bool ReadWholeFile(const std::string &path, std::string *text)
{
    std::FILE *f = HostOpenRead(path, nullptr); // a named pipe is not waited on
    if (f == nullptr)
        return false;
    text->clear();
    char chunk[65536];
    size_t n;
    bool ok = true;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (text->size() + n > SCRIPT_MAX) {
            ok = false;
            break;
        }
        text->append(chunk, n);
    }
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    return ok;
}

// Checks the options and the script, then starts the presenter afresh with them.
bool Configure(const HeadlessOptions &options, const std::string &scriptText, std::string *error)
{
    error->clear();
    if (options.width < 1 || options.width > PLAT_SURFACE_MAX || options.height < 1 ||
        options.height > PLAT_SURFACE_MAX) {
        *error = "drawing-area size out of range (1 to 8192 pixels each way)";
        return false;
    }
    if (options.clockStart < 0 || options.clockStart >= DAY) {
        *error = "clock start out of range (00:00:00.00 to 23:59:59.99)";
        return false;
    }
    if (!(options.timeoutSeconds >= 0) || !std::isfinite(options.timeoutSeconds)) {
        *error = "timeout must be a number of seconds, 0 for none";
        return false;
    }
    std::vector<KeyScriptEvent> events;
    if (!ParseKeyScript(scriptText, &events, error))
        return false;

    Headless.options = options;
    std::error_code ec;
    fs::path dir = options.shotDir.empty() ? fs::current_path(ec) : fs::absolute(options.shotDir, ec);
    Headless.shotDir = ec ? options.shotDir : dir.string();
    Headless.events = std::move(events);
    Headless.next = 0;
    Headless.aheadLeft = 0;
    Headless.press = ScriptPressRecord{0, false, 0, 0};
    Headless.answer = 0;
    Headless.delayShots.clear();
    Headless.clock = options.clockStart;
    Headless.started = std::chrono::steady_clock::now();
    Headless.ended = false;
    ArmAhead();
    return true;
}

} // namespace

bool HeadlessConfigureText(const HeadlessOptions &options, const std::string &scriptText, std::string *error)
{
    return Configure(options, scriptText, error);
}

bool HeadlessConfigure(const HeadlessOptions &options, std::string *error)
{
    std::string text;
    if (!options.script.empty() && !ReadWholeFile(options.script, &text)) {
        *error = "the key script cannot be read";
        return false;
    }
    return Configure(options, text, error);
}

// The slots in the order of PresenterOps.
const PresenterOps HeadlessPresenter = {
    WindowCreated,   // takes the configured drawing-area size
    WindowDestroyed, // nothing is shown
    InputPoint,      // hands over the next script event at idle points and typed-ahead calls
    WaitInput,       // the same, never sleeping: the clock is virtual
    TimeOfDay,       // the virtual clock, one hundredth per reading
    DelayBegin,      // takes the next armed <ShotDelay>
    MessageBoxYesNo, // answered from the script
    MessageBoxError, // the text on stderr
    PointerChanged,  // nothing is shown
};
