// The window presenter on SDL2: one resizable window showing the memory surface through one streaming
// texture, the window system's keyboard, pointer and close button turned into key-script events for
// the live hand-over, the real clock, the Yes/No and error boxes, and the test hook of idle lines.
#include "platform/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/sdl_live.h"

namespace {

// The window is created with a client area of 639 x 479: the outer size the program asks for is
// taken as the drawing area, since SDL sizes the client area and frames differ between desktops.
constexpr int32_t CREATED_WIDTH = 639, CREATED_HEIGHT = 479;
constexpr int32_t SMALLEST_SIDE = 64;   // the smallest drawing area, as a headless replay takes it
constexpr uint32_t WAIT_MS = 100;       // the longest sleep on the window system's events
constexpr uint64_t POLL_EVERY_MS = 1;   // while the program is busy, its events are read this often
// The longest sleep of an idle poll with no event waiting: an event ends it at once, so no key waits
// longer, and a program that only polls in a loop wakes a few times a second.
constexpr uint32_t IDLE_POLL_WAIT_MS = WAIT_MS;
constexpr uint32_t BACKGROUND = 0x808080; // beside a surface smaller than the window, as its class
constexpr int EXIT_TIMEOUT = 3;
constexpr int FIFO_OPEN_TRIES = 1000;   // 10 ms apart: the test's reader has ten seconds to come

// The navigation, editing and function keys by their SDL key code, and the virtual key the device's tables
// know them by. Letters go by their key's position (scan code), whatever layout is active.
struct KeyEntry {
    SDL_Keycode sym;
    uint16_t vk;
    bool keypad; // a keypad key, the navigation key only while Num Lock is off
};
const KeyEntry KEYS[] = {
    {SDLK_RETURN, PLAT_VK_RETURN, false},
    {SDLK_RETURN2, PLAT_VK_RETURN, false},
    {SDLK_KP_ENTER, PLAT_VK_RETURN, false},
    {SDLK_ESCAPE, PLAT_VK_ESCAPE, false},
    {SDLK_BACKSPACE, PLAT_VK_BACK, false},
    {SDLK_TAB, PLAT_VK_TAB, false},
    {SDLK_LEFT, PLAT_VK_LEFT, false},
    {SDLK_RIGHT, PLAT_VK_RIGHT, false},
    {SDLK_UP, PLAT_VK_UP, false},
    {SDLK_DOWN, PLAT_VK_DOWN, false},
    {SDLK_PAGEUP, PLAT_VK_PRIOR, false},
    {SDLK_PAGEDOWN, PLAT_VK_NEXT, false},
    {SDLK_HOME, PLAT_VK_HOME, false},
    {SDLK_END, PLAT_VK_END, false},
    {SDLK_KP_4, PLAT_VK_LEFT, true},
    {SDLK_KP_6, PLAT_VK_RIGHT, true},
    {SDLK_KP_8, PLAT_VK_UP, true},
    {SDLK_KP_2, PLAT_VK_DOWN, true},
    {SDLK_KP_9, PLAT_VK_PRIOR, true},
    {SDLK_KP_3, PLAT_VK_NEXT, true},
    {SDLK_KP_7, PLAT_VK_HOME, true},
    {SDLK_KP_1, PLAT_VK_END, true},
    {SDLK_F1, PLAT_VK_F1, false},
    {SDLK_F2, PLAT_VK_F2, false},
    {SDLK_F3, PLAT_VK_F3, false},
    {SDLK_F4, PLAT_VK_F4, false},
    {SDLK_F5, PLAT_VK_F5, false},
    {SDLK_F6, PLAT_VK_F6, false},
    {SDLK_F7, PLAT_VK_F7, false},
    {SDLK_F8, PLAT_VK_F8, false},
    {SDLK_F9, PLAT_VK_F9, false},
    {SDLK_F10, PLAT_VK_F10, false},
    {SDLK_F11, PLAT_VK_F11, false},
    {SDLK_F12, PLAT_VK_F12, false},
};

struct WindowRecord {
    WindowOptions options;
    SDL_Window *window;
    SDL_Renderer *renderer;
    SDL_Texture *texture;       // the one streaming texture, remade only when the surface's size changes
    int32_t textureW, textureH;
    std::vector<uint32_t> shown; // the surface as last presented
    bool dirty;                 // the program may have drawn since the last present
    bool exposed;               // the window system wants the window shown again
    uint64_t lastPresent, lastPoll; // SDL ticks in ms
    uint64_t frameMs;           // the display's refresh interval
    int fifo;                   // the idle line's file, -1 for none
    uint32_t idleLines;         // lines written so far
    bool inDelay;               // between a Delay's start and the program's next input point
    int32_t delayReadings;      // time readings since the Delay began
    bool warped;                // the pointer was warped to (warpX, warpY) and has not moved since
    int32_t warpX, warpY;
    int32_t coreX, coreY;       // the layer's pointer position as last seen
    uint16_t keyMod;            // the modifiers of the last key-down, for the text it types
    std::chrono::steady_clock::time_point started;
};

WindowRecord Win = {WindowOptions{}, nullptr, nullptr, nullptr, 0, 0, {}, false, false, 0, 0, 16, -1, 0,
                    false, 0, false, 0, 0, 0, 0, 0, std::chrono::steady_clock::time_point()};

[[noreturn]] void EndRun(const char *why, int code)
{
    std::fprintf(stderr, "kremika: %s\n", why);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void CheckTimeout(void)
{
    const double bound = Win.options.timeoutSeconds;
    if (bound <= 0)
        return;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - Win.started;
    if (spent.count() > bound) {
        char why[96];
        std::snprintf(why, sizeof why, "timeout: the run took longer than %g s", bound);
        EndRun(why, EXIT_TIMEOUT);
    }
}

uint16_t VirtualKey(const SDL_Keysym &k)
{
    for (const KeyEntry &e : KEYS) {
        if (e.sym == k.sym && (!e.keypad || (k.mod & KMOD_NUM) == 0))
            return e.vk;
    }
    if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z)
        return static_cast<uint16_t>('A' + (k.scancode - SDL_SCANCODE_A));
    return PLAT_VK_OTHER;
}

// Holds the real pointer in the window while the program captures it; Hold keeps it inside the
// confinement there. A pointer outside the window is left where it is until it comes in: taking it
// from another program's window would be a move the person never made. (SDL's own rectangle is not
// used: where the window system blocks the pointer at a rectangle's edge, SDL no longer moves it.)
void Confine(void)
{
    PlatRect r;
    const bool hold = PlatConfinement(&r) && (SDL_GetWindowFlags(Win.window) & SDL_WINDOW_MOUSE_FOCUS) != 0;
    SDL_SetWindowMouseGrab(Win.window, hold ? SDL_TRUE : SDL_FALSE);
}

// A pointer position held inside the confinement while the program captures the pointer: where the
// window system holds it only to the window, not to a rectangle of it, a pointer gone past the
// confinement is put back at its edge.
void Hold(int32_t *x, int32_t *y)
{
    PlatRect r;
    if (!PlatConfinement(&r) || r.right <= r.left || r.bottom <= r.top)
        return;
    const int32_t hx = std::clamp(*x, r.left, r.right - 1), hy = std::clamp(*y, r.top, r.bottom - 1);
    if (hx == *x && hy == *y)
        return;
    SDL_WarpMouseInWindow(Win.window, hx, hy);
    Win.warped = true;
    Win.warpX = hx;
    Win.warpY = hy;
    *x = hx;
    *y = hy;
}

void Push(const std::string &token)
{
    if (!token.empty())
        LiveOffer(token);
}

// One event of the window system as the live input's events.
void Translate(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_KEYDOWN: {
        const uint16_t mod = e.key.keysym.mod;
        Win.keyMod = mod;
        // auto-repeated key-downs count as presses, so held arrows repeat
        Push(KeyDownToken(VirtualKey(e.key.keysym), (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0,
                          (mod & KMOD_LALT) != 0)); // AltGr (right Alt) types the layout's characters
        break;
    }
    case SDL_TEXTINPUT: {
        std::vector<std::string> tokens;
        TypedTokens(e.text.text, (Win.keyMod & KMOD_CTRL) != 0, (Win.keyMod & KMOD_LALT) != 0, &tokens);
        for (const std::string &t : tokens)
            Push(t);
        break;
    }
    case SDL_MOUSEMOTION: {
        if (Win.warped) {
            // the program's own move coming back from the window system (SDL's echo, the server's
            // or both) is no input: the layer's pointer is there already
            if (e.motion.x == Win.warpX && e.motion.y == Win.warpY)
                break;
            Win.warped = false;
        }
        int32_t x = e.motion.x, y = e.motion.y;
        Hold(&x, &y);
        Push(PointerToken(0, x, y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            Push(PointerToken(1, e.button.x, e.button.y));
        else if (e.button.button == SDL_BUTTON_RIGHT)
            Push(PointerToken(2, e.button.x, e.button.y));
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int32_t w = 0, h = 0;
            PlatSurface(&w, &h);
            if (e.window.data1 != w || e.window.data2 != h || LiveHasEvent())
                Push(ResizeToken(e.window.data1, e.window.data2));
            Win.exposed = true; // the window's new area is shown at once, the surface as it is
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            // served from the surface, which loses nothing: no repaint request for the program
            Win.exposed = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Push("<Close>");
            break;
        case SDL_WINDOWEVENT_ENTER:
            Confine();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void PollEvents(void)
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Translate(e);
    Win.lastPoll = SDL_GetTicks64();
}

// Sleeps on the window system's events for at most ms: waiting costs no processor time.
void WaitEvents(uint32_t ms)
{
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms)))
        Translate(e);
    PollEvents();
}

void Present(void)
{
    int32_t w = 0, h = 0;
    const uint32_t *pixels = PlatSurface(&w, &h);
    if (Win.renderer == nullptr || pixels == nullptr)
        return;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (!Win.exposed && w == Win.textureW && h == Win.textureH && Win.shown.size() == count &&
        std::memcmp(pixels, Win.shown.data(), count * sizeof(uint32_t)) == 0) {
        Win.dirty = false; // the window shows this already: a poll loop that draws nothing costs nothing
        return;
    }
    if (Win.texture == nullptr || w != Win.textureW || h != Win.textureH) {
        if (Win.texture != nullptr)
            SDL_DestroyTexture(Win.texture);
        Win.texture = SDL_CreateTexture(Win.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        Win.textureW = w;
        Win.textureH = h;
        if (Win.texture == nullptr)
            return;
    }
    SDL_UpdateTexture(Win.texture, nullptr, pixels, w * 4);
    // the drawing area is in logical pixels: on a scaled display a logical pixel covers several
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(Win.window, &ww, &wh);
    SDL_GetRendererOutputSize(Win.renderer, &ow, &oh);
    SDL_Rect to{0, 0, w, h};
    if (ww > 0 && wh > 0 && ow > 0 && oh > 0) {
        to.w = static_cast<int>(int64_t{w} * ow / ww);
        to.h = static_cast<int>(int64_t{h} * oh / wh);
    }
    SDL_SetRenderDrawColor(Win.renderer, (BACKGROUND >> 16) & 0xFF, (BACKGROUND >> 8) & 0xFF, BACKGROUND & 0xFF, 255);
    SDL_RenderClear(Win.renderer);
    SDL_RenderCopy(Win.renderer, Win.texture, nullptr, &to);
    SDL_RenderPresent(Win.renderer);
    Win.shown.assign(pixels, pixels + count);
    Win.dirty = false;
    Win.exposed = false;
    Win.lastPresent = SDL_GetTicks64();
}

// Presents what changed; rate-limited, no more often than the display refreshes.
void PresentIfDue(bool rateLimited)
{
    if (!Win.dirty && !Win.exposed)
        return;
    if (rateLimited && SDL_GetTicks64() - Win.lastPresent < Win.frameMs)
        return;
    Present();
}

// The layer's pointer as the program left it, after an event was handed over.
void NoteCorePointer(void)
{
    PlatGetCursorPos(&Win.coreX, &Win.coreY);
}

void IdleLine(void)
{
    if (Win.fifo < 0)
        return;
    char line[32];
    const int n = std::snprintf(line, sizeof line, "idle %u\n", static_cast<unsigned>(++Win.idleLines));
    if (write(Win.fifo, line, static_cast<size_t>(n)) != n) {
        // the reader went away: the run goes on without the hook
        close(Win.fifo);
        Win.fifo = -1;
    }
}

// The test hook: the program is idle where a script's next event would be handed over; the screen is
// shown, the line written, and the program stands still until the test's next event comes.
void IdleUntilEvent(void)
{
    Present();
    PollEvents(); // also sends what the present asked of the window system before the line goes
    IdleLine();
    while (Win.fifo >= 0 && !LiveHasEvent()) {
        CheckTimeout();
        WaitEvents(WAIT_MS);
        if (Win.exposed)
            Present();
    }
}

// Sets the character type to UTF-8 (the environment's, else C.UTF-8) and returns the one before.
std::string UseUtf8CharacterType(void)
{
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const auto utf8 = [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; };
    if (std::setlocale(LC_CTYPE, "") == nullptr || !utf8())
        std::setlocale(LC_CTYPE, "C.UTF-8"); // failing that, the one it had stays
    return before;
}

void WindowCreated(const char *captionUtf8, int32_t *width, int32_t *height)
{
    // SDL writes the window's legacy title (WM_NAME), which some window managers and tools still
    // read, in the character type, and the "C" one garbles a Cyrillic caption: the window is made,
    // and made again for its renderer, in a UTF-8 one. Only the character type is set, so numbers
    // written into files never take a decimal comma; and the program's own comes back after, since
    // SDL 2.26 takes a key's text in a UTF-8 character type for Latin-1 where it has no input
    // context (a key release, for one), garbling it and reading a byte past its buffer.
    const std::string characterType = UseUtf8CharacterType();
    Win.window = SDL_CreateWindow(captionUtf8, 0, 0, CREATED_WIDTH, CREATED_HEIGHT,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_MAXIMIZED);
    if (Win.window == nullptr) {
        const std::string why = std::string("cannot open the window: ") + SDL_GetError();
        EndRun(why.c_str(), 2);
    }
    SDL_SetWindowMinimumSize(Win.window, SMALLEST_SIDE, SMALLEST_SIDE);
    Win.renderer = SDL_CreateRenderer(Win.window, -1, 0);
    if (Win.renderer == nullptr)
        Win.renderer = SDL_CreateRenderer(Win.window, -1, SDL_RENDERER_SOFTWARE);
    if (Win.renderer == nullptr) {
        const std::string why = std::string("cannot draw in the window: ") + SDL_GetError();
        EndRun(why.c_str(), 2);
    }
    std::setlocale(LC_CTYPE, characterType.c_str());
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(Win.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        Win.frameMs = static_cast<uint64_t>(1000 / mode.refresh_rate);
    SDL_StartTextInput();
    // the maximised size, once the window manager has given it, comes as a resize
    *width = CREATED_WIDTH;
    *height = CREATED_HEIGHT;
    LiveWindowSize(CREATED_WIDTH, CREATED_HEIGHT);
    Win.dirty = true;
}

void WindowDestroyed(void)
{
    LiveStop();
    if (Win.fifo >= 0)
        close(Win.fifo);
    Win.fifo = -1;
    if (Win.texture != nullptr)
        SDL_DestroyTexture(Win.texture);
    if (Win.renderer != nullptr)
        SDL_DestroyRenderer(Win.renderer);
    if (Win.window != nullptr)
        SDL_DestroyWindow(Win.window);
    Win.texture = nullptr;
    Win.renderer = nullptr;
    Win.window = nullptr;
    // No SDL_Quit: the program ends right after this, and SDL_Quit would unload the libraries SDL
    // opened at run time (the desktop bus's among them) with their last allocations still held, which
    // the leak checker of the sanitizer build then cannot name. The end of the process frees all.
}

void InputPoint(bool idle)
{
    CheckTimeout();
    Win.inDelay = false;
    Win.dirty = true;
    if (idle || SDL_GetTicks64() - Win.lastPoll >= POLL_EVERY_MS)
        PollEvents();
    if (idle && Win.fifo >= 0 && LiveWantsEvent(true) && !LiveHasEvent()) {
        IdleUntilEvent();
    } else {
        PresentIfDue(true); // polls inside long drawing loops stay cheap
        // An idle poll is a program that only waits for input in a loop: it sleeps here on the
        // window's events until one comes or the timeout passes, so that loop does not burn a core.
        if (idle && LiveWantsEvent(true) && !LiveHasEvent())
            WaitEvents(IDLE_POLL_WAIT_MS);
    }
    LiveInputPoint(idle);
    NoteCorePointer();
}

void WaitInput(void)
{
    CheckTimeout();
    Win.inDelay = false;
    PollEvents();
    if (LiveWantsEventOnWait() && !LiveHasEvent()) {
        PresentIfDue(false); // the program waits for a key: what it drew is on the screen now
        if (Win.fifo >= 0) {
            IdleUntilEvent();
        } else {
            WaitEvents(WAIT_MS);
            PresentIfDue(false);
        }
    }
    if (LiveWaitInput())
        Win.dirty = true; // what was handed over may be drawn at once
    NoteCorePointer();
}

void TimeOfDay(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    CheckTimeout();
    // Delay reads the clock until its time is up: every reading after its first sleeps a
    // millisecond here, so the wait costs no processor time and still ends within a millisecond.
    if (Win.inDelay && Win.delayReadings++ > 0)
        SDL_Delay(1);
    PlatLocalTime(h, m, s, cs);
}

void DelayBegin(int32_t ms)
{
    (void)ms;
    CheckTimeout();
    Win.dirty = true;
    Present(); // so the blink and the banner are seen for the whole Delay
    Win.inDelay = true;
    Win.delayReadings = 0;
}

int16_t MessageBoxYesNo(const char *captionUtf8, const char *textUtf8)
{
    Present();
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLAT_ANSWER_YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, PLAT_ANSWER_NO, "No"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                    Win.window, captionUtf8, textUtf8, 2, buttons, nullptr};
    int id = -1;
    // a box that cannot be shown, or is closed without an answer, is answered No: it changes nothing
    if (SDL_ShowMessageBox(&box, &id) != 0) {
        std::fprintf(stderr, "kremika: the box \"%s\" cannot be shown (%s): answered No\n", captionUtf8,
                     SDL_GetError());
        id = PLAT_ANSWER_NO;
    }
    const int16_t answer = id == PLAT_ANSWER_YES ? int16_t{PLAT_ANSWER_YES} : int16_t{PLAT_ANSWER_NO};
    LiveAnswer(answer);
    Win.exposed = true;
    return answer;
}

void MessageBoxError(const char *textUtf8)
{
    std::fprintf(stderr, "%s\n", textUtf8);
    std::fflush(stderr);
    Present();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", textUtf8, Win.window);
}

void PointerChanged(void)
{
    if (Win.window == nullptr)
        return;
    SDL_ShowCursor(PlatCursorCount() >= 0 ? SDL_ENABLE : SDL_DISABLE);
    Confine();
    // the program moved the pointer (or its confinement did): the real one follows
    int32_t x = 0, y = 0;
    PlatGetCursorPos(&x, &y);
    if (x != Win.coreX || y != Win.coreY) {
        SDL_WarpMouseInWindow(Win.window, x, y);
        Win.warped = true;
        Win.warpX = x;
        Win.warpY = y;
    }
    Win.coreX = x;
    Win.coreY = y;
}

bool OpenIdleFifo(const std::string &path, std::string *error)
{
    // A fifo without a reader cannot be opened yet: the test's reader is given a while to come.
    for (int i = 0; i < FIFO_OPEN_TRIES; i++) {
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            Win.fifo = fd;
            std::signal(SIGPIPE, SIG_IGN); // a reader gone shows as a failed write, not a signal
            return true;
        }
        if (errno != ENXIO)
            break;
        SDL_Delay(10);
    }
    *error = "cannot open the idle fifo " + path;
    return false;
}

} // namespace

WindowStartResult WindowConfigure(const WindowOptions &options, std::string *error)
{
    Win.options = options;
    Win.started = std::chrono::steady_clock::now();
    Win.window = nullptr;
    Win.renderer = nullptr;
    Win.texture = nullptr;
    Win.textureW = 0;
    Win.textureH = 0;
    Win.shown.clear();
    Win.dirty = false;
    Win.exposed = false;
    Win.lastPresent = 0;
    Win.lastPoll = 0;
    Win.frameMs = 16;
    Win.fifo = -1;
    Win.idleLines = 0;
    Win.inDelay = false;
    Win.delayReadings = 0;
    Win.warped = false;
    Win.warpX = 0;
    Win.warpY = 0;
    Win.coreX = 0;
    Win.coreY = 0;
    Win.keyMod = 0;
    const char *x11 = std::getenv("DISPLAY"), *wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
        *error = "no display available (DISPLAY is not set)";
        return WINDOW_NO_DISPLAY;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");       // Ctrl+C in the terminal ends the program
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"); // the close button asks first
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that brings the window forward counts
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (wayland == nullptr || *wayland == '\0')
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11"); // an X display only: no attempt at another (SDL_VIDEODRIVER wins)
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no display available (") + SDL_GetError() + ")";
        return WINDOW_NO_DISPLAY;
    }
    // SDL falls back on drivers that show nothing; such a window would wait for keys no one can type
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        *error = "no display available (no window system answers)";
        SDL_Quit();
        return WINDOW_NO_DISPLAY;
    }
    if (!LiveStart(options.recordPath, error))
        return WINDOW_FAILED;
    if (!options.idleFifoPath.empty() && !OpenIdleFifo(options.idleFifoPath, error))
        return WINDOW_FAILED;
    return WINDOW_STARTED;
}

// The slots in the order of PresenterOps.
const PresenterOps WindowPresenter = {
    WindowCreated,   // opens the window with a 639 x 479 drawing area, maximised, resizable
    WindowDestroyed, // closes the window, the recording and the idle line's file
    InputPoint,      // reads the window's events, presents (rate-limited), hands one event over
    WaitInput,       // presents, then sleeps on the window's events (short timeout), hands one over
    TimeOfDay,       // the real local clock; sleeps a millisecond per reading inside a Delay
    DelayBegin,      // presents
    MessageBoxYesNo, // the window system's box, Yes on Enter, No on Esc; the answer is recorded
    MessageBoxError, // the window system's error box, and the text on stderr
    PointerChanged,  // shows or hides the pointer, confines it, warps it where the program put it
};
