// The browser presenter: the surface put on the page's canvas, the page's key and pointer events
// turned into key-script events for the window's live hand-over, waits that sleep in the browser's
// event loop (the program's stack is set aside meanwhile), the page's dialogs for the boxes, and the
// browser's storage kept in step with every save. The page's own half is web_presenter.js.
#include "platform/web_presenter.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/sdl_live.h"
#include "base/host_replace.h"

namespace {

constexpr double IDLE_POLL_WAIT_MS = 50; // an idle poll sleeps until an event comes, or this long
constexpr double BUSY_YIELD_MS = 30;     // a busy program lets the page paint and take input this often
constexpr double FOREVER = -1;           // a wait with no time limit

// What the program does while the page's event loop runs, as the page tells its tests.
enum WaitKind : int32_t {
    WAIT_BUSY = 0,  // it is drawing or computing and only lets the page paint
    WAIT_POLL = 1,  // it polls for input in a loop and sleeps a little between polls
    WAIT_KEY = 2,   // it waits for a key
};

// The page's events, as web_presenter.js queues them.
enum PageEvent : int32_t {
    PAGE_NONE = 0,
    PAGE_KEY = 1,    // text: the DOM key name, a tab, the DOM key position; ints: Ctrl, Shift, Alt
    PAGE_TEXT = 2,   // text: the characters typed (UTF-8); ints: Ctrl, Alt
    PAGE_POINTER = 3, // ints: button (0 a move, 1 left, 2 right), x, y in surface pixels
    PAGE_RESIZE = 4, // ints: the canvas's new width and height
    PAGE_CLOSE = 5,  // the page's close button
};

// The navigation and editing keys by their DOM key name (the keypad's give the same names while Num
// Lock is off), and the virtual key the device's tables know them by. Letters go by their key's
// position ("KeyA".."KeyZ"), whatever layout is active.
struct KeyEntry {
    const char *name;
    uint16_t vk;
};
const KeyEntry KEYS[] = {
    {"Enter", PLAT_VK_RETURN},
    {"Escape", PLAT_VK_ESCAPE},
    {"Backspace", PLAT_VK_BACK},
    {"Tab", PLAT_VK_TAB},
    {"ArrowLeft", PLAT_VK_LEFT},
    {"ArrowRight", PLAT_VK_RIGHT},
    {"ArrowUp", PLAT_VK_UP},
    {"ArrowDown", PLAT_VK_DOWN},
    {"PageUp", PLAT_VK_PRIOR},
    {"PageDown", PLAT_VK_NEXT},
    {"Home", PLAT_VK_HOME},
    {"End", PLAT_VK_END},
};

struct WebRecord {
    std::vector<uint32_t> shown;    // the surface as last put on the canvas
    std::vector<uint8_t> rgba;      // the canvas's bytes
    int32_t shownW, shownH;
    uint32_t shownWrites;           // the layer's count of writes when the surface was last shown
    double lastYield;               // when the page last had the event loop, in ms
    bool inDelay;                   // between a Delay's start and the program's next input point
    bool clockRead;                 // the time was read since the last idle poll
    uint32_t pollWrites;            // the layer's count of writes at the last idle poll
    bool polled;                    // the last input point was an idle poll
    int32_t delayReadings;          // time readings since the Delay began
    int32_t coreX, coreY;           // the layer's pointer position as last seen
};

WebRecord Web = {{}, {}, 0, 0, 0, 0, false, false, 0, false, 0, 0, 0};

// --- the page's half (web_presenter.js holds the rest) ---

// The next queued page event into ints[4] and text (UTF-8, cut to size); PAGE_NONE when none waits.
EM_JS(int32_t, PageNextEvent, (int32_t *ints, char *text, int32_t size), {
    return KremikaPage.nextEvent(ints, text, size);
});
// Sleeps until a page event is queued, or ms have passed (ms < 0: no limit).
EM_ASYNC_JS(void, PageWait, (double ms, int32_t kind), {
    await KremikaPage.wait(ms, kind);
});
// Shows w x h RGBA bytes on the canvas, which takes that size first when it has another.
EM_JS(void, PageShow, (const uint8_t *rgba, int32_t w, int32_t h), {
    KremikaPage.show(rgba, w, h);
});
// The canvas's size at the start, which the designer keeps until the window is resized.
EM_JS(void, PageCanvasSize, (int32_t *w, int32_t *h), {
    KremikaPage.canvasSize(w, h);
});
// The program waits for a key with everything drawn (the page notes when that first happens).
EM_JS(void, PageAtRest, (void), {
    KremikaPage.atRest();
});
// The Yes/No question as a page dialog, answered with its buttons, Enter (Yes) or Esc (No).
EM_ASYNC_JS(int32_t, PageYesNo, (const char *caption, const char *text), {
    return await KremikaPage.yesNo(UTF8ToString(caption), UTF8ToString(text));
});
// The error as a page dialog, closed with its button, Enter or Esc.
EM_ASYNC_JS(void, PageError, (const char *text), {
    await KremikaPage.error(UTF8ToString(text));
});
// The browser's storage brought in step with the working folder.
EM_ASYNC_JS(void, PageStore, (void), {
    await KremikaPage.store();
});
// The pointer shown over the canvas or hidden.
EM_JS(void, PagePointerShown, (bool shown), {
    KremikaPage.pointerShown(shown);
});

// --- presenting and taking input ---

void Present(void)
{
    int32_t w = 0, h = 0;
    const uint32_t *pixels = PlatSurface(&w, &h);
    if (pixels == nullptr)
        return;
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    const uint32_t writes = PlatSurfaceWrites();
    if (writes == Web.shownWrites && w == Web.shownW && h == Web.shownH && Web.shown.size() == count)
        return; // nothing was drawn since: an idle poll does not even compare the pixels
    Web.shownWrites = writes;
    if (w == Web.shownW && h == Web.shownH && Web.shown.size() == count &&
        std::memcmp(pixels, Web.shown.data(), count * sizeof(uint32_t)) == 0)
        return; // the canvas shows this already: a poll loop that draws nothing costs nothing
    Web.rgba.resize(count * 4);
    for (size_t i = 0; i < count; i++) {
        const uint32_t p = pixels[i];
        Web.rgba[4 * i] = static_cast<uint8_t>(p >> 16);
        Web.rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        Web.rgba[4 * i + 2] = static_cast<uint8_t>(p);
        Web.rgba[4 * i + 3] = 255;
    }
    PageShow(Web.rgba.data(), w, h);
    Web.shown.assign(pixels, pixels + count);
    Web.shownW = w;
    Web.shownH = h;
}

void Push(const std::string &token)
{
    if (!token.empty())
        LiveOffer(token); // input that cannot be queued is reported, as in the window
}

uint16_t VirtualKey(const std::string &name, const std::string &position)
{
    for (const KeyEntry &e : KEYS)
        if (name == e.name)
            return e.vk;
    if (position.size() == 4 && position.compare(0, 3, "Key") == 0 && position[3] >= 'A' && position[3] <= 'Z')
        return static_cast<uint16_t>(position[3]);
    return PLAT_VK_OTHER;
}

// The DOM key names "F1" ... "F12", which the key scripts name the same.
bool IsFunctionKey(const std::string &name)
{
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F')
        return false;
    int n = 0;
    for (size_t i = 1; i < name.size(); i++) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        n = n * 10 + (name[i] - '0');
    }
    return name[1] != '0' && n >= 1 && n <= 12;
}

// Every page event queued so far, as the live input's events.
void TakeEvents(void)
{
    int32_t ints[4];
    char text[256];
    for (;;) {
        const int32_t kind = PageNextEvent(ints, text, sizeof text);
        switch (kind) {
        case PAGE_KEY: {
            const std::string both(text);
            const size_t tab = both.find('\t');
            const std::string name = both.substr(0, tab), position = tab == std::string::npos ? "" : both.substr(tab + 1);
            if (IsFunctionKey(name)) {
                // F1-F12 as the keyboard's extended codes; with Ctrl or Shift they give none
                if (ints[0] == 0 && ints[1] == 0 && ints[2] == 0)
                    Push("<" + name + ">");
                break;
            }
            Push(KeyDownToken(VirtualKey(name, position), ints[0] != 0, ints[1] != 0, ints[2] != 0));
            break;
        }
        case PAGE_TEXT: {
            std::vector<std::string> tokens;
            TypedTokens(text, ints[0] != 0, ints[1] != 0, &tokens);
            for (const std::string &t : tokens)
                Push(t);
            break;
        }
        case PAGE_POINTER:
            Push(PointerToken(static_cast<int16_t>(ints[0]), ints[1], ints[2]));
            break;
        case PAGE_RESIZE: {
            int32_t w = 0, h = 0;
            PlatSurface(&w, &h);
            if (ints[0] != w || ints[1] != h || LiveHasEvent())
                Push(ResizeToken(ints[0], ints[1]));
            break;
        }
        case PAGE_CLOSE:
            Push("<Close>");
            break;
        default:
            return;
        }
    }
}

// Sleeps in the browser's event loop: the page paints, its events are queued, the program goes on
// when one comes or the time is up.
void Sleep(double ms, WaitKind kind)
{
    PageWait(ms, kind);
    Web.lastYield = emscripten_get_now();
    TakeEvents();
}

void NoteCorePointer(void)
{
    PlatGetCursorPos(&Web.coreX, &Web.coreY);
}

void Saved(const std::string &path)
{
    (void)path; // the whole working folder is stored at once
    PageStore();
}

// --- the slots ---

void WindowCreated(const char *captionUtf8, int32_t *width, int32_t *height)
{
    (void)captionUtf8; // the page's title says it
    PageCanvasSize(width, height);
    LiveWindowSize(*width, *height);
}

void WindowDestroyed(void)
{
    Present();
    LiveStop();
}

void InputPoint(bool idle)
{
    Web.inDelay = false;
    TakeEvents();
    const bool untimed = Web.polled && !Web.clockRead && PlatSurfaceWrites() == Web.pollWrites;
    Web.polled = idle;
    Web.clockRead = false;
    if (idle && LiveWantsEvent(true) && !LiveHasEvent()) {
        // An idle poll is a program that only waits for input in a loop: it sleeps here until an
        // event comes or a little while has passed, so that loop does not burn a core. When the
        // loop neither read the clock nor drew since its last poll, nothing but an event can change
        // what it does next, and the sleep lasts until one comes.
        Present();
        Web.pollWrites = PlatSurfaceWrites();
        Sleep(untimed ? FOREVER : IDLE_POLL_WAIT_MS, WAIT_POLL);
    } else if (emscripten_get_now() - Web.lastYield >= BUSY_YIELD_MS) {
        // a long drawing or computation shows its progress and keeps the page answering
        Present();
        Sleep(0, WAIT_BUSY);
    }
    LiveInputPoint(idle);
    NoteCorePointer();
}

void WaitInput(void)
{
    Web.inDelay = false;
    TakeEvents();
    if (LiveWantsEventOnWait() && !LiveHasEvent()) {
        // the program waits for a key: what it drew is on the canvas, and the page sleeps
        Present();
        PageAtRest();
        Sleep(FOREVER, WAIT_KEY);
    }
    LiveWaitInput();
    NoteCorePointer();
}

void TimeOfDay(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    // Delay reads the clock until its time is up: every reading after its first sleeps a
    // millisecond in the browser's event loop, so the wait costs no processor time.
    if (Web.inDelay && Web.delayReadings++ > 0)
        Sleep(1, WAIT_BUSY);
    Web.clockRead = true;
    PlatLocalTime(h, m, s, cs);
}

void DelayBegin(int32_t ms)
{
    (void)ms;
    Present(); // so the blink and the banner are seen for the whole Delay
    Web.inDelay = true;
    Web.delayReadings = 0;
}

int16_t MessageBoxYesNo(const char *captionUtf8, const char *textUtf8)
{
    Present();
    const int16_t answer = PageYesNo(captionUtf8, textUtf8) == PLAT_ANSWER_YES ? int16_t{PLAT_ANSWER_YES}
                                                                               : int16_t{PLAT_ANSWER_NO};
    LiveAnswer(answer);
    return answer;
}

void MessageBoxError(const char *textUtf8)
{
    std::fprintf(stderr, "%s\n", textUtf8);
    Present();
    PageError(textUtf8);
}

void PointerChanged(void)
{
    // a browser never lets a page move or hold the real pointer: the canvas shows or hides it
    PagePointerShown(PlatCursorCount() >= 0);
    NoteCorePointer();
}

} // namespace

void WebConfigure(void)
{
    Web.shown.clear();
    Web.rgba.clear();
    Web.shownW = 0;
    Web.shownH = 0;
    Web.shownWrites = 0;
    Web.lastYield = emscripten_get_now();
    Web.inDelay = false;
    Web.clockRead = false;
    Web.pollWrites = 0;
    Web.polled = false;
    Web.delayReadings = 0;
    Web.coreX = 0;
    Web.coreY = 0;
    std::string error;
    LiveStart(std::string(), &error); // without a recording it cannot fail
    HostHooks.Replaced = Saved;
}

// The slots in the order of PresenterOps.
const PresenterOps WebPresenter = {
    WindowCreated,   // takes the canvas's size at the page's load as the drawing area
    WindowDestroyed, // puts the last surface on the canvas
    InputPoint,      // takes the page's events, hands one over; idle: sleeps up to 50 ms for one,
                     // or until one when the poll loop neither read the clock nor drew
    WaitInput,       // presents, then sleeps in the browser until a page event comes
    TimeOfDay,       // the real local clock; sleeps a millisecond per reading inside a Delay
    DelayBegin,      // presents
    MessageBoxYesNo, // a page dialog, Yes on Enter, No on Esc
    MessageBoxError, // a page dialog, and the text on stderr (the browser's console)
    PointerChanged,  // shows or hides the pointer over the canvas
};
