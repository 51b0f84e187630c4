// The host layer proper: the one window and its memory surface, the message queue with key
// translation, drawing contexts with their fills, the pointer, message boxes and the time of day.
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform_internal.h"
#include "platform/presenter.h"
#include "base/text866.h"

namespace {

constexpr int QUEUE_SIZE = 1024; // messages waiting; a post into a full queue is refused
constexpr int DC_COUNT = 8;      // drawing contexts held at once
constexpr PlatWindow THE_WINDOW = 1;

struct DCRecord {
    bool inUse;
    PlatRect clip;       // drawing-area pixels left <= x < right, top <= y < bottom
    int16_t brush;       // selected stock brush
};

struct PlatformRecord {
    const PresenterOps *presenter;
    bool classRegistered;
    PlatWindowClass windowClass;
    PlatWindow window;       // 0 until created
    bool paintPending;       // a repaint owed since creation, sent by PlatUpdateWindow
    std::vector<uint32_t> surface;
    int32_t width, height;   // of the surface
    uint32_t writes;         // counts the drawing calls' writes into the surface (wrapping)
    PlatMessage queue[QUEUE_SIZE];
    int32_t queueHead, queueCount;
    bool ctrlHeld, shiftHeld; // as of the message retrieved last
    DCRecord dcs[DC_COUNT];
    int32_t pointerX, pointerY;
    bool confined;
    PlatRect confinement;
    bool captured;
    int32_t cursorCount;      // shown while >= 0
    void (*stateProbe)(char *buf, int32_t size);
    uint32_t targetSerial;    // changed with every context, clip region and surface; never reset
};

// Zero-initialised, which is the state PlatReset gives.
PlatformRecord Plat;

// The presenter in use: the headless one until another is given.
const PresenterOps *Presenter(void)
{
    return Plat.presenter ? Plat.presenter : &HeadlessPresenter;
}

// Floor of a / b, b != 0; 128-bit, since products of two 32-bit differences overflow 64 bits.
typedef __int128 Wide;
int64_t FloorDiv(Wide a, Wide b)
{
    // Within 64 bits, as every quotient of the drawing area is, the machine divides in one step.
    if (a > INT64_MIN && a <= INT64_MAX && b > INT64_MIN && b <= INT64_MAX) {
        const int64_t a64 = static_cast<int64_t>(a), b64 = static_cast<int64_t>(b);
        int64_t q = a64 / b64;
        if ((a64 % b64 != 0) && ((a64 < 0) != (b64 < 0)))
            q--;
        return q;
    }
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        q--;
    return static_cast<int64_t>(q);
}

uint32_t BrushColour(int16_t brush)
{
    switch (brush) {
    case PLAT_BLACK_BRUSH: return 0x000000;
    case PLAT_DKGRAY_BRUSH: return 0x404040;
    case PLAT_GRAY_BRUSH: return 0x808080;
    case PLAT_LTGRAY_BRUSH: return 0xC0C0C0;
    default: return 0xFFFFFF; // an unknown brush paints white, as a blank stock object would
    }
}

DCRecord *FindDC(PlatDC dc)
{
    if (dc < 1 || dc > DC_COUNT || !Plat.dcs[dc - 1].inUse)
        return nullptr;
    return &Plat.dcs[dc - 1];
}

PlatDC NewDC(void)
{
    if (Plat.window == 0)
        return 0;
    for (int i = 0; i < DC_COUNT; i++) {
        DCRecord *d = &Plat.dcs[i];
        if (!d->inUse) {
            d->inUse = true;
            d->clip = PlatRect{0, 0, Plat.width, Plat.height};
            Plat.targetSerial++;
            d->brush = PLAT_BLACK_BRUSH; // the stock object a fresh context holds is not used
            return static_cast<PlatDC>(i + 1);
        }
    }
    return 0;
}

// The clip of a context limited to the surface as it is now (it may have been resized since).
PlatRect Visible(const DCRecord *d)
{
    return PlatRect{std::max<int32_t>(d->clip.left, 0), std::max<int32_t>(d->clip.top, 0),
                    std::min(d->clip.right, Plat.width), std::min(d->clip.bottom, Plat.height)};
}

void Plot(const PlatRect &vis, int32_t x, int32_t y, uint32_t rgb)
{
    if (x >= vis.left && x < vis.right && y >= vis.top && y < vis.bottom) {
        Plat.surface[static_cast<size_t>(y) * Plat.width + x] = rgb & 0xFFFFFF;
        Plat.writes++;
    }
}

// Four pixels of one colour, stored at once.
typedef uint32_t FourPixels __attribute__((vector_size(16)));

// n pixels from p set to rgb, 32 a step in eight stores of four (the compiler's own loop for
// std::fill stores four a step; a clear is most of a redraw's stores).
void FillPixels(uint32_t *p, size_t n, uint32_t rgb)
{
    const FourPixels four = {rgb, rgb, rgb, rgb};
    for (; n >= 32; n -= 32, p += 32)
        for (int k = 0; k < 32; k += 4)
            std::memcpy(p + k, &four, sizeof four);
    std::fill(p, p + n, rgb);
}

void FillSpan(const PlatRect &vis, int32_t y, int64_t x0, int64_t x1, uint32_t rgb)
{
    if (y < vis.top || y >= vis.bottom)
        return;
    const int64_t from = std::max<int64_t>(x0, vis.left), to = std::min<int64_t>(x1, vis.right);
    if (from < to) {
        uint32_t *row = &Plat.surface[static_cast<size_t>(y) * Plat.width];
        FillPixels(row + from, static_cast<size_t>(to - from), rgb);
    }
    Plat.writes++;
}

// The one-pixel pen from (x0, y0) to (x1, y1), both ends drawn: along the major axis, the minor
// coordinate rounded to nearest with halves upwards. Only the visible stretch is stepped, so far
// off-surface ends cost nothing.
void PenLine(const PlatRect &vis, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t rgb)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    if (alongX) {
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int64_t span = x1 - x0, rise = y1 - y0;
        const int64_t from = std::max<int64_t>(x0, vis.left), to = std::min<int64_t>(x1, vis.right - 1);
        for (int64_t x = from; x <= to; x++) {
            int64_t y = span == 0 ? y0 : y0 + FloorDiv(Wide{2} * (x - x0) * rise + span, Wide{2} * span);
            Plot(vis, static_cast<int32_t>(x), static_cast<int32_t>(y), rgb);
        }
    } else {
        if (y1 < y0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int64_t span = y1 - y0, run = x1 - x0;
        const int64_t from = std::max<int64_t>(y0, vis.top), to = std::min<int64_t>(y1, vis.bottom - 1);
        for (int64_t y = from; y <= to; y++) {
            int64_t x = x0 + FloorDiv(Wide{2} * (y - y0) * run + span, Wide{2} * span);
            Plot(vis, static_cast<int32_t>(x), static_cast<int32_t>(y), rgb);
        }
    }
}

int32_t PackPoint(int32_t x, int32_t y)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

// The pointer kept inside the confinement while it is captured, and inside the screen always.
void PlacePointer(int32_t x, int32_t y)
{
    if (Plat.captured && Plat.confined) {
        const PlatRect &c = Plat.confinement;
        x = std::max(c.left, std::min(x, c.right - 1));
        y = std::max(c.top, std::min(y, c.bottom - 1));
    }
    x = std::max<int32_t>(0, std::min(x, PlatScreenWidth() - 1));
    y = std::max<int32_t>(0, std::min(y, PlatScreenHeight() - 1));
    Plat.pointerX = x;
    Plat.pointerY = y;
}

void PostPointerMoved(void)
{
    int32_t x = Plat.pointerX, y = Plat.pointerY;
    PlatScreenToClient(Plat.window, &x, &y);
    PlatPostMessage(PLAT_MSG_MOUSEMOVE, 0, PackPoint(x, y), 0, Plat.ctrlHeld, Plat.shiftHeld);
}

void PointerChanged(void)
{
    Presenter()->PointerChanged();
}

} // namespace

// --- window ---

bool PlatRegisterClass(const PlatWindowClass *wc)
{
    if (Plat.classRegistered || wc == nullptr || wc->proc == nullptr)
        return false;
    Plat.windowClass = *wc;
    Plat.classRegistered = true;
    return true;
}

PlatWindow PlatCreateWindow(const char *captionCp866, int32_t x, int32_t y, int32_t width, int32_t height)
{
    (void)x;
    (void)y;
    if (Plat.window != 0 || !Plat.classRegistered)
        return 0;
    int32_t w = width, h = height;
    const std::string caption = Utf8(captionCp866 ? captionCp866 : "");
    Presenter()->WindowCreated(caption.c_str(), &w, &h);
    Plat.window = THE_WINDOW;
    Plat.paintPending = true;
    // the creation's own repaint request is the pending one that PlatUpdateWindow sends
    PlatResizeSurface(w, h);
    return Plat.window;
}

void PlatShowWindow(PlatWindow w, int16_t show)
{
    // The presenter decides the drawing area, maximised or not; the surface is always shown whole.
    (void)w;
    (void)show;
}

void PlatUpdateWindow(PlatWindow w)
{
    if (w == 0 || w != Plat.window || !Plat.paintPending)
        return;
    Plat.paintPending = false;
    Plat.windowClass.proc(Plat.window, PLAT_MSG_PAINT, 0, 0);
}

void PlatDestroyWindow(PlatWindow w)
{
    if (w == 0 || w != Plat.window)
        return;
    for (DCRecord &d : Plat.dcs)
        d.inUse = false;
    Plat.targetSerial++;
    Plat.window = 0;
    Plat.paintPending = false;
    Presenter()->WindowDestroyed();
}

int32_t PlatDefWindowProc(PlatWindow w, int16_t kind, uint16_t wParam, int32_t lParam)
{
    // Nothing here needs a default action: a repaint left undone is simply dropped, and a close
    // request the program does not handle keeps the window, so the surface stays for the presenter.
    (void)w;
    (void)kind;
    (void)wParam;
    (void)lParam;
    return 0;
}

// --- messages ---

bool PlatPeekMessage(PlatMessage *msg)
{
    if (Plat.queueCount == 0)
        return false;
    *msg = Plat.queue[Plat.queueHead];
    Plat.queueHead = (Plat.queueHead + 1) % QUEUE_SIZE;
    Plat.queueCount--;
    Plat.ctrlHeld = msg->ctrl;
    Plat.shiftHeld = msg->shift;
    return true;
}

void PlatTranslateMessage(const PlatMessage *msg)
{
    if (msg->kind != PLAT_MSG_KEYDOWN || msg->character == 0)
        return;
    if (Plat.queueCount == QUEUE_SIZE) // the character is lost as any post into a full queue is
        return;
    Plat.queueHead = (Plat.queueHead + QUEUE_SIZE - 1) % QUEUE_SIZE;
    Plat.queueCount++;
    PlatMessage *c = &Plat.queue[Plat.queueHead];
    *c = *msg;
    c->kind = PLAT_MSG_CHAR;
    c->wParam = msg->character;
    c->lParam = 0;
    c->character = 0;
}

int32_t PlatDispatchMessage(const PlatMessage *msg)
{
    if (!Plat.classRegistered)
        return 0;
    Plat.ctrlHeld = msg->ctrl;
    Plat.shiftHeld = msg->shift;
    return Plat.windowClass.proc(msg->window, msg->kind, msg->wParam, msg->lParam);
}

bool PlatKeyHeld(uint16_t vk)
{
    if (vk == PLAT_VK_CONTROL)
        return Plat.ctrlHeld;
    if (vk == PLAT_VK_SHIFT)
        return Plat.shiftHeld;
    return false;
}

void PlatPostMessage(int16_t kind, uint16_t wParam, int32_t lParam, uint8_t character, bool ctrl, bool shift)
{
    if (Plat.queueCount == QUEUE_SIZE)
        return;
    PlatMessage *m = &Plat.queue[(Plat.queueHead + Plat.queueCount) % QUEUE_SIZE];
    m->window = Plat.window;
    m->kind = kind;
    m->wParam = wParam;
    m->lParam = lParam;
    m->character = kind == PLAT_MSG_KEYDOWN ? character : 0;
    m->ctrl = ctrl;
    m->shift = shift;
    Plat.queueCount++;
}

void PlatInputPoint(bool idle)
{
    Presenter()->InputPoint(idle);
}

void PlatWaitInput(void)
{
    Presenter()->WaitInput();
}

// --- message boxes ---

int16_t PlatMessageBoxYesNo(const char *captionCp866, const char *textCp866)
{
    const std::string caption = Utf8(captionCp866 ? captionCp866 : "");
    const std::string text = Utf8(textCp866 ? textCp866 : "");
    return Presenter()->MessageBoxYesNo(caption.c_str(), text.c_str()) == PLAT_ANSWER_YES
               ? PLAT_ANSWER_YES
               : PLAT_ANSWER_NO;
}

void PlatMessageBoxError(const char *textCp866)
{
    const std::string text = Utf8(textCp866 ? textCp866 : "");
    Presenter()->MessageBoxError(text.c_str());
}

// --- drawing context ---

PlatDC PlatGetDC(PlatWindow w)
{
    return w != 0 && w == Plat.window ? NewDC() : 0;
}

void PlatReleaseDC(PlatWindow w, PlatDC dc)
{
    (void)w;
    if (DCRecord *d = FindDC(dc))
        d->inUse = false;
    Plat.targetSerial++;
}

PlatDC PlatBeginPaint(PlatWindow w)
{
    if (w == 0 || w != Plat.window)
        return 0;
    Plat.paintPending = false;
    return NewDC();
}

void PlatEndPaint(PlatWindow w, PlatDC dc)
{
    PlatReleaseDC(w, dc);
}

void PlatGetClientRect(PlatWindow w, PlatRect *r)
{
    const bool known = w != 0 && w == Plat.window;
    *r = PlatRect{0, 0, known ? Plat.width : 0, known ? Plat.height : 0};
}

void PlatIntersectClipRect(PlatDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    DCRecord *d = FindDC(dc);
    if (!d)
        return;
    d->clip.left = std::max(d->clip.left, left);
    d->clip.top = std::max(d->clip.top, top);
    d->clip.right = std::min(d->clip.right, right);
    d->clip.bottom = std::min(d->clip.bottom, bottom);
    Plat.targetSerial++;
}

void PlatSetPixel(PlatDC dc, int32_t x, int32_t y, uint32_t rgb)
{
    if (const DCRecord *d = FindDC(dc))
        Plot(Visible(d), x, y, rgb);
}

uint32_t PlatGetPixel(PlatDC dc, int32_t x, int32_t y)
{
    if (!FindDC(dc) || x < 0 || y < 0 || x >= Plat.width || y >= Plat.height)
        return 0;
    return Plat.surface[static_cast<size_t>(y) * Plat.width + x];
}

uint32_t PlatTargetSerial(void)
{
    return Plat.targetSerial;
}

bool PlatTargetOf(PlatDC dc, PlatPixelTarget *target)
{
    const DCRecord *d = FindDC(dc);
    if (!d)
        return false;
    *target = PlatPixelTarget{Plat.surface.data(), Plat.width, Visible(d), &Plat.writes};
    return true;
}

void PlatSelectBrush(PlatDC dc, int16_t stockBrush)
{
    if (DCRecord *d = FindDC(dc))
        d->brush = stockBrush;
}

void PlatRectangle(PlatDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const DCRecord *d = FindDC(dc);
    if (!d)
        return;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (int64_t{right} - left < 1 || int64_t{bottom} - top < 1)
        return;
    const PlatRect vis = Visible(d);
    const uint32_t fill = BrushColour(d->brush);
    const int32_t fromY = std::max(top, vis.top), toY = std::min(bottom, vis.bottom);
    for (int32_t y = fromY; y < toY; y++) {
        if (y == top || y == bottom - 1) {
            FillSpan(vis, y, left, right, 0x000000);
        } else {
            FillSpan(vis, y, left, left + 1, 0x000000);
            FillSpan(vis, y, left + 1, right - 1, fill);
            FillSpan(vis, y, right - 1, right, 0x000000);
        }
    }
}

void PlatPolygon(PlatDC dc, const PlatPoint *points, int32_t count)
{
    // A pixel is filled when its centre, the integer point (x, y), lies inside the polygon by the
    // alternate rule: on each row y the edges crossing the half-open band min(y) <= y < max(y) give
    // crossings, sorted and taken in pairs, and the pixels with xa <= x < xb are filled. The black
    // pen then draws every edge with both its ends, so the boundary itself is always outlined.
    const DCRecord *d = FindDC(dc);
    if (!d || points == nullptr || count < 2)
        return;
    const PlatRect vis = Visible(d);
    const uint32_t fill = BrushColour(d->brush);
    int64_t minY = points[0].y, maxY = points[0].y;
    for (int32_t i = 1; i < count; i++) {
        minY = std::min<int64_t>(minY, points[i].y);
        maxY = std::max<int64_t>(maxY, points[i].y);
    }
    std::vector<int64_t> crossings;
    const int64_t fromY = std::max<int64_t>(minY, vis.top), toY = std::min<int64_t>(maxY, vis.bottom - 1);
    for (int64_t y = fromY; y <= toY; y++) {
        crossings.clear();
        for (int32_t i = 0; i < count; i++) {
            const PlatPoint &a = points[i];
            const PlatPoint &b = points[(i + 1) % count];
            if (a.y == b.y)
                continue;
            const int64_t lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            if (y < lo || y >= hi)
                continue;
            // the first pixel column at or right of the crossing: ceil of the exact crossing
            const Wide num = Wide{b.x} - a.x, den = Wide{b.y} - a.y;
            crossings.push_back(a.x - FloorDiv(-num * (y - a.y), den));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2)
            FillSpan(vis, static_cast<int32_t>(y), crossings[k], crossings[k + 1], fill);
    }
    for (int32_t i = 0; i < count; i++) {
        const PlatPoint &a = points[i];
        const PlatPoint &b = points[(i + 1) % count];
        PenLine(vis, a.x, a.y, b.x, b.y, 0x000000);
    }
}

// --- pointer ---

void PlatGetCursorPos(int32_t *x, int32_t *y)
{
    *x = Plat.pointerX;
    *y = Plat.pointerY;
}

void PlatSetCursorPos(int32_t x, int32_t y)
{
    PlacePointer(x, y);
    PostPointerMoved();
    PointerChanged();
}

// The drawing area lies at the screen's origin: the screen is the drawing area.
void PlatClientToScreen(PlatWindow w, int32_t *x, int32_t *y)
{
    (void)w;
    (void)x;
    (void)y;
}

void PlatScreenToClient(PlatWindow w, int32_t *x, int32_t *y)
{
    (void)w;
    (void)x;
    (void)y;
}

void PlatClipCursor(const PlatRect *r)
{
    Plat.confined = r != nullptr;
    if (r)
        Plat.confinement = *r;
    PlacePointer(Plat.pointerX, Plat.pointerY);
    PointerChanged();
}

int32_t PlatShowCursor(bool show)
{
    Plat.cursorCount += show ? 1 : -1;
    PointerChanged();
    return Plat.cursorCount;
}

void PlatSetCapture(PlatWindow w)
{
    if (w == 0 || w != Plat.window)
        return;
    Plat.captured = true;
    PlacePointer(Plat.pointerX, Plat.pointerY);
    PointerChanged();
}

void PlatReleaseCapture(void)
{
    Plat.captured = false;
    PostPointerMoved();
    PointerChanged();
}

int32_t PlatScreenWidth(void)
{
    return Plat.width;
}

int32_t PlatScreenHeight(void)
{
    return Plat.height;
}

// --- time ---

void PlatTimeOfDay(int16_t *hours, int16_t *minutes, int16_t *seconds, int16_t *hundredths)
{
    Presenter()->TimeOfDay(hours, minutes, seconds, hundredths);
}

void PlatDelayBegin(int32_t ms)
{
    Presenter()->DelayBegin(ms);
}

// --- for presenters and tests ---

uint32_t *PlatSurface(int32_t *width, int32_t *height)
{
    *width = Plat.width;
    *height = Plat.height;
    return Plat.surface.empty() ? nullptr : Plat.surface.data();
}

void PlatLocalTime(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    *h = static_cast<int16_t>(local.tm_hour);
    *m = static_cast<int16_t>(local.tm_min);
    *s = static_cast<int16_t>(local.tm_sec > 59 ? 59 : local.tm_sec); // a leap second holds at 59
    *cs = static_cast<int16_t>(now.tv_nsec / 10000000);
}

uint32_t PlatSurfaceWrites(void)
{
    return Plat.writes;
}

void PlatResizeSurface(int32_t width, int32_t height)
{
    Plat.width = std::max<int32_t>(1, std::min<int32_t>(width, PLAT_SURFACE_MAX));
    Plat.height = std::max<int32_t>(1, std::min<int32_t>(height, PLAT_SURFACE_MAX));
    const int16_t background = Plat.classRegistered ? Plat.windowClass.background : int16_t{PLAT_GRAY_BRUSH};
    Plat.surface.assign(static_cast<size_t>(Plat.width) * Plat.height, BrushColour(background));
    Plat.targetSerial++;
    Plat.writes++;
    PlacePointer(Plat.pointerX, Plat.pointerY);
    if (Plat.window != 0 && Plat.classRegistered && Plat.windowClass.redrawOnResize && !Plat.paintPending)
        PlatPostMessage(PLAT_MSG_PAINT, 0, 0, 0, false, false);
}

void PlatPointerMoved(int32_t x, int32_t y)
{
    PlatClientToScreen(Plat.window, &x, &y);
    PlacePointer(x, y);
    PostPointerMoved();
}

void PlatPointerPressed(int16_t button)
{
    int32_t x = Plat.pointerX, y = Plat.pointerY;
    PlatScreenToClient(Plat.window, &x, &y);
    PlatPostMessage(button == 2 ? PLAT_MSG_RBUTTONDOWN : PLAT_MSG_LBUTTONDOWN, 0, PackPoint(x, y), 0,
                    Plat.ctrlHeld, Plat.shiftHeld);
}

void PlatSetStateProbe(void (*probe)(char *buf, int32_t size))
{
    Plat.stateProbe = probe;
}

bool PlatCaptured(void)
{
    return Plat.captured;
}

int32_t PlatCursorCount(void)
{
    return Plat.cursorCount;
}

bool PlatConfinement(PlatRect *r)
{
    if (!Plat.captured || !Plat.confined)
        return false;
    *r = Plat.confinement;
    return true;
}

void PlatUsePresenter(const PresenterOps *ops)
{
    Plat.presenter = ops;
}

int32_t PlatStateText(char *buf, int32_t size)
{
    if (size <= 0)
        return 0;
    int n = std::snprintf(buf, static_cast<size_t>(size), "captured: %s\ncursor_count: %d\npointer: %d %d\n",
                          Plat.captured ? "yes" : "no", static_cast<int>(Plat.cursorCount),
                          static_cast<int>(Plat.pointerX), static_cast<int>(Plat.pointerY));
    n = std::max(0, std::min(n, size - 1));
    if (Plat.stateProbe && n < size - 1) {
        Plat.stateProbe(buf + n, size - n);
        buf[size - 1] = '\0';
        n += static_cast<int>(std::strlen(buf + n));
    }
    return n;
}

void PlatReset(void)
{
    Plat.presenter = nullptr;
    Plat.classRegistered = false;
    Plat.windowClass = PlatWindowClass{nullptr, PLAT_BLACK_BRUSH, false};
    Plat.window = 0;
    Plat.paintPending = false;
    Plat.surface.clear();
    Plat.width = 0;
    Plat.height = 0;
    Plat.targetSerial++; // a target looked up before the reset never stands for one after it
    Plat.queueHead = 0;
    Plat.queueCount = 0;
    Plat.ctrlHeld = false;
    Plat.shiftHeld = false;
    for (DCRecord &d : Plat.dcs)
        d = DCRecord{false, PlatRect{0, 0, 0, 0}, PLAT_BLACK_BRUSH};
    Plat.pointerX = 0;
    Plat.pointerY = 0;
    Plat.confined = false;
    Plat.confinement = PlatRect{0, 0, 0, 0};
    Plat.captured = false;
    Plat.cursorCount = 0;
    Plat.stateProbe = nullptr;
    PlatFindReset();
}
