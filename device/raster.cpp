// The rasteriser of the windowed device: the palette, lines with their clipping, styles and
// exclusive-or, pixels, fills, the pointer confinement, the millisecond wait and the directory listing.
#include <cstdio>
#include <cstring>

#include "device/windowed_device.h"
#include "device/windowed_state.h"
#include "platform/platform.h"
#include "base/runtime_error.h"
#include "base/text866.h"

uint32_t Palette[PALETTE_SIZE];
RasterRecord Raster;

namespace {

// Line coordinates are held in 64 bits. The clipping products of 16-bit coordinates fit in 32 bits,
// but a segment passing outside a corner of the viewport can have an end moved far beyond it; 64-bit
// arithmetic truncating toward zero gives the 32-bit results wherever those do not overflow.
typedef int64_t Coord;

// The 16 base colours.
const uint32_t kBaseColours[16] = {
    0x000000, 0x000080, 0x008000, 0x800000, 0x008080, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

void BuildPalette(void)
{
    for (int i = 0; i < 16; i++)
        Palette[i] = kBaseColours[i];
    // seven ramps of 64 steps, v running 63..252; the fixed channels stay at 63
    for (uint32_t i = 0; i < 64; i++) {
        const uint32_t v = 3 * i + 63, f = 63;
        Palette[16 + i] = v << 16 | v << 8 | v;
        Palette[80 + i] = f << 16 | f << 8 | v;
        Palette[144 + i] = f << 16 | v << 8 | f;
        Palette[208 + i] = f << 16 | v << 8 | v;
        Palette[272 + i] = v << 16 | f << 8 | f;
        Palette[336 + i] = v << 16 | f << 8 | v;
        Palette[400 + i] = v << 16 | v << 8 | f;
    }
}

// The value of a colour index; an index outside the palette (a caller's error) reads nothing outside
// it and gives the current colour value instead.
uint32_t PaletteValue(int16_t index)
{
    if (index < 0 || index >= PALETTE_SIZE)
        return Raster.colour;
    return Palette[index];
}

// Writes one visible pixel of the target with the current write mode: exclusive-or reads it first.
inline void PutPixel(const PlatPixelTarget &target, Coord x, Coord y, uint32_t value, bool exclusiveOr)
{
    uint32_t *pixel = target.surface + y * target.stride + x;
    *pixel = (exclusiveOr ? value ^ *pixel : value) & 0xFFFFFF;
}

// Where the current context draws; a context that is gone draws nothing (an empty visible part).
// Looked up again only when the context, its clip region or the surface has changed since.
const PlatPixelTarget &CurrentTarget(void)
{
    RasterRecord &r = Raster;
    const PlatDC dc = CurrentDC();
    const uint32_t serial = PlatTargetSerial();
    if (r.targetKept && r.targetDC == dc && r.targetSerial == serial)
        return r.target;
    if (!PlatTargetOf(dc, &r.target))
        r.target = PlatPixelTarget{nullptr, 0, PlatRect{0, 0, 0, 0}, nullptr};
    r.targetKept = true;
    r.targetDC = dc;
    r.targetSerial = serial;
    return r.target;
}

// Writes one drawing-area pixel, clipped by the context's region.
void WritePixel(const PlatPixelTarget &target, Coord x, Coord y, uint32_t value)
{
    const PlatRect &vis = target.visible;
    if (x >= vis.left && x < vis.right && y >= vis.top && y < vis.bottom) {
        PutPixel(target, x, y, value, Raster.writeMode != 0);
        ++*target.writes;
    }
}

// One pixel at a viewport-relative point, not clipped by the device (the context's clip region still
// applies); the point becomes the pen position.
void PlotPoint(const PlatPixelTarget &target, int16_t x, int16_t y)
{
    WritePixel(target, Coord{x} + Raster.left, Coord{y} + Raster.top, Raster.colour);
    Raster.pen = ScreenPoint{x, y};
}

// Whether the inner pixel k (1 for the first) of a segment is drawn under the style and mode.
bool StyleDraws(int16_t lineStyle, bool exclusiveOr, Coord k)
{
    if (lineStyle == 0)
        return true;
    if (!exclusiveOr)
        return k % 7 != 0; // six drawn, one skipped
    return k % 2 == 0;     // exclusive-or: the first skipped, the second drawn
}

// The inner pixels of a viewport-relative segment, clipped to the closed viewport rectangle.
void DrawSegment(const PlatPixelTarget &target, int16_t ax1, int16_t ay1, int16_t ax2, int16_t ay2)
{
    const Coord left = Raster.left, top = Raster.top, right = Raster.right, bottom = Raster.bottom;
    Coord x1 = ax1 + left, y1 = ay1 + top, x2 = ax2 + left, y2 = ay2 + top;

    if ((x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
        (y1 > bottom && y2 > bottom))
        return;

    // d is taken afresh before each pair of tests, 1 standing in for 0; "/" truncates toward zero
    Coord d = x2 - x1 != 0 ? x2 - x1 : 1;
    if (x1 < left) {
        y1 += (left - x1) * (y2 - y1) / d;
        x1 = left;
    }
    if (x1 > right) {
        y1 += (right - x1) * (y2 - y1) / d;
        x1 = right;
    }
    d = x2 - x1 != 0 ? x2 - x1 : 1;
    if (x2 < left) {
        y2 = y1 + (left - x1) * (y2 - y1) / d;
        x2 = left;
    }
    if (x2 > right) {
        y2 = y1 + (right - x1) * (y2 - y1) / d;
        x2 = right;
    }
    d = y2 - y1 != 0 ? y2 - y1 : 1;
    if (y1 < top) {
        x1 += (top - y1) * (x2 - x1) / d;
        y1 = top;
    }
    if (y1 > bottom) {
        x1 += (bottom - y1) * (x2 - x1) / d;
        y1 = bottom;
    }
    d = y2 - y1 != 0 ? y2 - y1 : 1;
    if (y2 < top) {
        x2 = x1 + (top - y1) * (x2 - x1) / d;
        y2 = top;
    }
    if (y2 > bottom) {
        x2 = x1 + (bottom - y1) * (x2 - x1) / d;
        y2 = bottom;
    }

    if (x1 == x2 && y1 == y2) {
        WritePixel(target, x1, y1, Raster.colour);
        return;
    }

    const Coord adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
    const bool alongX = adx >= ady;
    Coord sMaj = alongX ? x1 : y1, sMin = alongX ? y1 : x1;
    Coord eMaj = alongX ? x2 : y2, eMin = alongX ? y2 : x2;
    if (eMaj < sMaj) {
        Coord t = sMaj;
        sMaj = eMaj;
        eMaj = t;
        t = sMin;
        sMin = eMin;
        eMin = t;
    }
    const Coord dMaj = eMaj - sMaj, dMin = eMin - sMin;
    // Inside the viewport the loop runs over every inner pixel; the bound only keeps a viewport given
    // inside out from sending it over ends that the clipping left far apart.
    Coord lo = alongX ? (left < right ? left : right) : (top < bottom ? top : bottom);
    Coord hi = alongX ? (left < right ? right : left) : (top < bottom ? bottom : top);
    if (lo < sMaj + 1)
        lo = sMaj + 1;
    if (hi > eMaj - 1)
        hi = eMaj - 1;
    const PlatRect &vis = target.visible;
    // Clipped once for the line: along the major axis only the visible stretch is stepped; across it
    // each pixel is tested against the visible rows or columns.
    if (lo < (alongX ? vis.left : vis.top))
        lo = alongX ? vis.left : vis.top;
    if (hi > (alongX ? vis.right : vis.bottom) - 1)
        hi = (alongX ? vis.right : vis.bottom) - 1;
    if (lo > hi)
        return;
    ++*target.writes; // once for the run: the count only has to change
    const Coord acrossLow = alongX ? vis.top : vis.left, acrossEnd = alongX ? vis.bottom : vis.right;
    // minor = sMin + (m - sMaj) * dMin / dMaj truncated toward zero, stepped as a quotient and a
    // remainder of |dMin| per pixel; |dMin| <= dMaj, so the remainder passes dMaj at most once a step.
    const Coord slope = dMin < 0 ? -dMin : dMin, sign = dMin < 0 ? -1 : 1;
    // read once: the pixel stores could otherwise stand for them
    const uint32_t colour = Raster.colour;
    const bool exclusiveOr = Raster.writeMode != 0;
    const int16_t lineStyle = Raster.lineStyle;
    Coord quotient = (lo - sMaj) * slope / dMaj, remainder = (lo - sMaj) * slope % dMaj;
    for (Coord m = lo; m <= hi; m++) {
        // the pattern counts from the first inner pixel of the segment
        const Coord minor = sMin + sign * quotient;
        if (StyleDraws(lineStyle, exclusiveOr, m - sMaj) && minor >= acrossLow && minor < acrossEnd)
            PutPixel(target, alongX ? m : minor, alongX ? minor : m, colour, exclusiveOr);
        remainder += slope;
        if (remainder >= dMaj) {
            remainder -= dMaj;
            quotient++;
        }
    }
}

// Milliseconds since midnight at hundredth resolution.
int32_t TimeOfDayMs(void)
{
    int16_t h = 0, m = 0, s = 0, cs = 0;
    PlatTimeOfDay(&h, &m, &s, &cs);
    return ((int32_t{h} * 60 + m) * 60 + s) * 1000 + int32_t{cs} * 10;
}

// Copies at most max bytes of [from, to) into a terminated buffer.
void CopyCut(char *out, const char *from, const char *to, size_t max)
{
    size_t n = static_cast<size_t>(to - from);
    if (n > max)
        n = max;
    std::memcpy(out, from, n);
    out[n] = '\0';
}

// Ends or continues a listing with the result of the platform's search.
void ListingResult(int16_t result, DirEntryName *entry, int16_t *attr)
{
    *attr = -1;
    entry->name[0] = '\0';
    entry->ext[0] = '\0';
    // any error ends the listing as no more files does: a directory that cannot be read lists nothing
    Raster.listing = result == PLAT_FIND_OK;
    if (!Raster.listing)
        return;
    SplitFileName(Raster.find.name, entry);
    *attr = Raster.find.attr;
}

// Writes the device's state beside every shot of the headless presenter.
void StateProbe(char *buf, int32_t size)
{
    if (size <= 0)
        return;
    std::snprintf(buf, static_cast<size_t>(size),
                  "write_mode: %d\nline_style: %d\ncolour: %d\nviewport: %d %d %d %d\n", Raster.writeMode,
                  Raster.lineStyle, Raster.colourIndex, Raster.left, Raster.top, Raster.right,
                  Raster.bottom);
}

void ReadArea(void)
{
    PlatGetClientRect(HostWindow.window, &Raster.area);
}

int16_t ClampToInt16(int32_t v)
{
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

} // namespace

void RasterStart(void)
{
    Raster = RasterRecord{};
    Raster.colourIndex = 15;
    Raster.colour = Palette[15];
}

void DeviceStart(void)
{
    BuildPalette();
    RasterStart();
    const Text caption = Cp866("САПР \"Кремика\"");
    std::snprintf(HostWindow.caption, sizeof HostWindow.caption, "%s", caption.c_str());
    HostWindow.showState = PLAT_SHOW_MAXIMISED;
    PlatSetStateProbe(StateProbe);
    RunTimeErrorShow = PlatMessageBoxError;
}

void SplitFileName(const char *full, DirEntryName *out)
{
    const char *end = full + std::strlen(full);
    const char *dot = end;
    for (const char *p = end; p > full; p--) {
        const char c = p[-1];
        if (c == '\\' || c == ':' || c == '/')
            break;
        if (c == '.') {
            dot = p - 1;
            break;
        }
    }
    const char *start = dot;
    while (start > full && start[-1] != '\\' && start[-1] != ':' && start[-1] != '/')
        start--;
    CopyCut(out->name, start, dot, 8);
    if (dot == end)
        std::snprintf(out->ext, sizeof out->ext, "."); // no dot: "." alone
    else
        CopyCut(out->ext, dot, end, 4);               // the dot and at most 3 more
}

int16_t WinGetColor(void)
{
    NoteDeviceCall();
    return Raster.colourIndex;
}

int16_t WinGetMaxX(void)
{
    NoteDeviceCall();
    ReadArea();
    return Raster.area.right > 0 ? ClampToInt16(Raster.area.right) : 1;
}

int16_t WinGetMaxY(void)
{
    NoteDeviceCall();
    ReadArea();
    return Raster.area.bottom > 0 ? ClampToInt16(Raster.area.bottom) : 1;
}

void WinClearDepth(void)
{
    NoteDeviceCall(); // the windowed device keeps no depth information
}

void WinShowMouse(void)
{
    NoteDeviceCall();
    PlatShowCursor(true);
}

void WinHideMouse(void)
{
    NoteDeviceCall();
    PlatShowCursor(false);
}

void WinClearViewPort(void)
{
    NoteDeviceCall();
    const PlatDC dc = CurrentDC();
    PlatSelectBrush(dc, Raster.background == 0 ? PLAT_BLACK_BRUSH : PLAT_LTGRAY_BRUSH);
    PlatRectangle(dc, Raster.left, Raster.top, Raster.right, Raster.bottom);
}

void WinInitGraph(void)
{
    NoteDeviceCall();
    Raster.dc = PlatGetDC(HostWindow.window);
    ReadArea();
    WinSetViewPort(0, 0, ClampToInt16(Raster.area.right), ClampToInt16(Raster.area.bottom));
}

void WinCloseGraph(void)
{
    NoteDeviceCall();
    if (Raster.dc != 0)
        PlatReleaseDC(HostWindow.window, Raster.dc);
    Raster.dc = 0;
    ExitProgram();
}

void WinMouseRelease(void)
{
    NoteDeviceCall();
    PlatShowCursor(true);
    PlatReleaseCapture();
    PlatClipCursor(nullptr); // the whole screen, its last row and column included
}

void WinSetBkColor(int16_t flag)
{
    NoteDeviceCall();
    Raster.background = flag;
}

void WinDelay(int16_t ms)
{
    // The presenter presents here; its clock (virtual when headless, sleeping when a real window)
    // keeps the loop below from burning the processor.
    PlatDelayBegin(ms);
    const int32_t start = TimeOfDayMs();
    for (;;) {
        const int32_t t = TimeOfDayMs();
        if (t < start) {
            if (t > ms)
                return; // midnight passed: the wait counts from midnight
        } else if (t > start + ms) {
            return;
        }
    }
}

void WinSetColor(int16_t index)
{
    NoteDeviceCall();
    Raster.colour = PaletteValue(index);
    Raster.colourIndex = index;
}

void WinSetWriteMode(int16_t mode)
{
    NoteDeviceCall();
    Raster.writeMode = mode;
}

void WinMouseCapture(int16_t bottom)
{
    NoteDeviceCall();
    ReadArea();
    int32_t l = 0, t = 0, r = Raster.area.right, b = bottom;
    PlatClientToScreen(HostWindow.window, &l, &t);
    PlatClientToScreen(HostWindow.window, &r, &b);
    const PlatRect confine{l, t, r, b};
    PlatClipCursor(&confine);
    PlatShowCursor(false);
    PlatSetCapture(HostWindow.window);
}

void WinMoveTo(int16_t x, int16_t y)
{
    NoteDeviceCall();
    PlotPoint(CurrentTarget(), x, y);
}

void WinLineTo(int16_t x, int16_t y)
{
    NoteDeviceCall();
    const PlatPixelTarget &target = CurrentTarget();
    DrawSegment(target, Raster.pen.x, Raster.pen.y, x, y);
    PlotPoint(target, x, y);
}

void WinPutPixel(int16_t x, int16_t y, int16_t colour)
{
    NoteDeviceCall();
    const Coord ax = Coord{x} + Raster.left, ay = Coord{y} + Raster.top;
    if (ax < Raster.left || ax > Raster.right || ay < Raster.top || ay > Raster.bottom)
        return;
    WritePixel(CurrentTarget(), ax, ay, PaletteValue(colour));
}

void WinSetLineStyle(int16_t style, int16_t, int16_t)
{
    NoteDeviceCall();
    Raster.lineStyle = style; // pattern and thickness are accepted and ignored
}

void WinPutPixel3(int16_t x, int16_t y, int16_t, int16_t colour)
{
    WinPutPixel(x, y, colour);
}

void WinMoveTo3(int16_t x, int16_t y, int16_t)
{
    WinMoveTo(x, y);
}

void WinLineTo3(int16_t x, int16_t y, int16_t)
{
    WinLineTo(x, y);
}

void WinLine3(int16_t x1, int16_t y1, int16_t, int16_t x2, int16_t y2, int16_t)
{
    WinLine(x1, y1, x2, y2);
}

void WinLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    NoteDeviceCall();
    DrawSegment(CurrentTarget(), x1, y1, x2, y2);
}

void WinSetViewPort(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    NoteDeviceCall();
    // A fresh context drops any earlier clip region. It serves a repaint in progress too: the paint
    // context's clip could only narrow further, never move to the new viewport.
    if (Raster.dc != 0)
        PlatReleaseDC(HostWindow.window, Raster.dc);
    Raster.dc = PlatGetDC(HostWindow.window);
    Raster.paintDC = 0;
    ReadArea();
    Raster.left = left;
    Raster.top = top;
    Raster.right = right;
    Raster.bottom = bottom;
    PlatIntersectClipRect(Raster.dc, left, top, right, bottom);
}

// The polygons the program fills are quadrilaterals; a longer outline than this is not drawn.
constexpr int32_t FILL_POLY_MAX = 256;

void WinFillPoly(int16_t n, const ScreenPoint *points)
{
    NoteDeviceCall();
    const int32_t count = -int32_t{n};
    if (count <= 0 || count > FILL_POLY_MAX)
        return;
    PlatPoint corners[FILL_POLY_MAX];
    for (int32_t i = 0; i < count; i++)
        corners[i] = PlatPoint{int32_t{points[i].x} + Raster.left, int32_t{points[i].y} + Raster.top};
    const PlatDC dc = CurrentDC();
    PlatSelectBrush(dc, Raster.colourIndex == 0   ? PLAT_BLACK_BRUSH
                        : Raster.colourIndex == 7 ? PLAT_GRAY_BRUSH
                                                  : PLAT_DKGRAY_BRUSH);
    PlatPolygon(dc, corners, count); // always copied, whatever the write mode
}

void WinDirFirst(bool allDirs, const char *mask, DirEntryName *entry, int16_t *attr)
{
    NoteDeviceCall();
    Raster.find = PlatFindRecord{};
    const int16_t result = allDirs ? PlatFindFirst("*.*", PLAT_ATTR_DIRECTORY, &Raster.find)
                                   : PlatFindFirst(mask, 0, &Raster.find);
    ListingResult(result, entry, attr);
}

void WinDirNext(DirEntryName *entry, int16_t *attr)
{
    NoteDeviceCall();
    // after the end, or before any DirFirst, there is nothing to continue
    const int16_t result = Raster.listing ? PlatFindNext(&Raster.find) : int16_t{PLAT_FIND_NO_MORE};
    ListingResult(result, entry, attr);
}

void WinVisibleBox(int16_t *left, int16_t *top, int16_t *right, int16_t *bottom)
{
    // A question, not a drawing: it does not make the program busy, so a text whose moves are left
    // out leaves the idle rule as it was. The visible part is half-open in drawing-area coordinates;
    // a pen position is a 16-bit viewport-relative point, so the box is held to that range.
    const PlatRect &vis = CurrentTarget().visible;
    const Coord l = Coord{vis.left} - Raster.left, t = Coord{vis.top} - Raster.top;
    const Coord r = Coord{vis.right} - 1 - Raster.left, b = Coord{vis.bottom} - 1 - Raster.top;
    if (l > r || t > b || l > INT16_MAX || t > INT16_MAX || r < INT16_MIN || b < INT16_MIN) {
        *left = 0;
        *top = 0;
        *right = -1;
        *bottom = -1;
        return;
    }
    *left = static_cast<int16_t>(l < INT16_MIN ? INT16_MIN : l);
    *top = static_cast<int16_t>(t < INT16_MIN ? INT16_MIN : t);
    *right = static_cast<int16_t>(r > INT16_MAX ? INT16_MAX : r);
    *bottom = static_cast<int16_t>(b > INT16_MAX ? INT16_MAX : b);
}
