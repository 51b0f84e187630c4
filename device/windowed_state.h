// The windowed device's own records and slot procedures, shared by its files and by nothing else.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "platform/platform.h"

// The rasteriser's state: one instance for the whole run, set by DeviceStart.
struct RasterRecord {
    PlatDC dc;           // the device's drawing context, re-acquired by every SetViewPort
    PlatDC paintDC;      // during a repaint request: the paint context drawing goes to, else 0
    PlatRect area;       // the drawing-area rectangle as last read (left = top = 0)
    int16_t left, top, right, bottom; // the viewport in drawing-area coordinates
    int16_t colourIndex; // as given to SetColor, returned by GetColor
    uint32_t colour;     // the current colour value 0xRRGGBB
    int16_t writeMode;   // 0 copy, otherwise exclusive-or
    int16_t lineStyle;   // 0 solid, otherwise broken
    int16_t background;  // 0 black, otherwise light grey (ClearViewPort)
    ScreenPoint pen;     // PenPosition, viewport-relative
    PlatFindRecord find; // the one directory listing in progress
    bool listing;        // DirNext may continue the listing
    bool targetKept;     // target below was looked up for targetDC under targetSerial
    PlatDC targetDC;
    uint32_t targetSerial;
    PlatPixelTarget target; // where the drawing context's pixels go
};
extern RasterRecord Raster;

// The host window's state: the window, its caption and show state, and the idle bookkeeping.
struct HostWindowRecord {
    PlatWindow window;   // remembered by WndProc and CreateHostWindow
    bool created;        // CreateHostWindow has made the window
    char caption[32];    // CP866, written by DeviceStart
    int16_t showState;   // written by DeviceStart
    bool active;         // a device call other than MousePresent and Delay since the last poll
};
extern HostWindowRecord HostWindow;

// Every slot calls it except MousePresent, Delay and the polls themselves (KeyPressed, GetMousePos):
// the program is then not idle at its next poll.
inline void NoteDeviceCall(void) { HostWindow.active = true; }

// The drawing context the device draws on now: the paint context during a repaint request.
inline PlatDC CurrentDC(void) { return Raster.paintDC != 0 ? Raster.paintDC : Raster.dc; }

// Sets the rasteriser's record to its start values (the palette is built separately).
void RasterStart(void);
// Sets the host window's record, the key queue, the pointer event and the hooks to their start values.
void HostWindowStart(void);

// --- slot procedures of the rasteriser ---
int16_t WinGetColor(void);
int16_t WinGetMaxX(void);
int16_t WinGetMaxY(void);
void WinClearDepth(void);
void WinShowMouse(void);
void WinHideMouse(void);
void WinClearViewPort(void);
void WinInitGraph(void);
[[noreturn]] void WinCloseGraph(void);
void WinMouseRelease(void);
void WinSetBkColor(int16_t flag);
void WinDelay(int16_t ms);
void WinSetColor(int16_t index);
void WinSetWriteMode(int16_t mode);
void WinMouseCapture(int16_t bottom);
void WinMoveTo(int16_t x, int16_t y);
void WinLineTo(int16_t x, int16_t y);
void WinPutPixel(int16_t x, int16_t y, int16_t colour);
void WinSetLineStyle(int16_t style, int16_t pattern, int16_t thickness);
void WinPutPixel3(int16_t x, int16_t y, int16_t z, int16_t colour);
void WinMoveTo3(int16_t x, int16_t y, int16_t z);
void WinLineTo3(int16_t x, int16_t y, int16_t z);
void WinLine3(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2);
void WinLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void WinSetViewPort(int16_t left, int16_t top, int16_t right, int16_t bottom);
void WinFillPoly(int16_t n, const ScreenPoint *points);
void WinDirFirst(bool allDirs, const char *mask, DirEntryName *entry, int16_t *attr);
void WinDirNext(DirEntryName *entry, int16_t *attr);
void WinVisibleBox(int16_t *left, int16_t *top, int16_t *right, int16_t *bottom);

// --- slot procedures of the host window ---
KeyCode WinReadKeyRaw(void);
KeyCode WinReadKey(void);
bool WinKeyPressed(void);
bool WinMousePresent(void);
void WinSetMousePos(int16_t x, int16_t y);
void WinGetMouseState(int16_t *x, int16_t *y, int16_t *button);
void WinGetMousePos(int16_t *x, int16_t *y, int16_t *button);
