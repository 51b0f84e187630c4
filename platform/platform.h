// Our small host layer: one top-level window whose drawing surface is a memory framebuffer, a
// non-blocking message queue with key translation, key state, the pointer, a message box, the time of
// day and directory search. The windowed device (device/) is its only user; a presenter (headless or
// a real window) shows the surface and supplies input and time behind platform/presenter.h.
#pragma once
#include <cstdint>

typedef int16_t PlatWindow; // 0: no window
typedef int16_t PlatDC;     // 0: no drawing context

// Virtual-key codes; the low byte identifies the key as the device's tables expect.
enum : uint16_t {
    PLAT_VK_BACK = 8, PLAT_VK_TAB = 9, PLAT_VK_RETURN = 13, PLAT_VK_SHIFT = 16, PLAT_VK_CONTROL = 17,
    PLAT_VK_ESCAPE = 27, PLAT_VK_SPACE = 32, PLAT_VK_PRIOR = 33, PLAT_VK_NEXT = 34, PLAT_VK_END = 35,
    PLAT_VK_HOME = 36, PLAT_VK_LEFT = 37, PLAT_VK_UP = 38, PLAT_VK_RIGHT = 39, PLAT_VK_DOWN = 40,
    PLAT_VK_DELETE = 46,
    PLAT_VK_F1 = 112, PLAT_VK_F2, PLAT_VK_F3, PLAT_VK_F4, PLAT_VK_F5, PLAT_VK_F6, PLAT_VK_F7, PLAT_VK_F8,
    PLAT_VK_F9, PLAT_VK_F10, PLAT_VK_F11, PLAT_VK_F12, // 112..123
    // letters and digits are their capital ASCII codes, 'A'..'Z', '0'..'9'; every other typed
    // character uses PLAT_VK_OTHER and comes only as the character its key-down translates to
    PLAT_VK_OTHER = 255,
};

// Messages. lParam of a pointer message holds x in its low 16 bits and y in its high 16 bits,
// drawing-area coordinates.
enum : int16_t {
    PLAT_MSG_CHAR = 1,        // wParam: the character (a CP866 byte)
    PLAT_MSG_KEYDOWN = 2,     // wParam: virtual-key code; translation may turn it into a PLAT_MSG_CHAR
    PLAT_MSG_MOUSEMOVE = 3,
    PLAT_MSG_LBUTTONDOWN = 4,
    PLAT_MSG_RBUTTONDOWN = 5,
    PLAT_MSG_PAINT = 6,       // a repaint request
    PLAT_MSG_CLOSE = 7,       // the window's close request
};

struct PlatMessage {
    PlatWindow window;
    int16_t kind;
    uint16_t wParam;
    int32_t lParam;
    uint8_t character; // PLAT_MSG_KEYDOWN: the character translation makes of it, 0 for none
    bool ctrl, shift;  // the Ctrl and Shift state when the message was posted
};

typedef int32_t (*PlatWindowProc)(PlatWindow window, int16_t kind, uint16_t wParam, int32_t lParam);

// Stock brushes: black (0, 0, 0), dark grey (64, 64, 64), grey (128, 128, 128), light grey (192, 192, 192).
enum : int16_t { PLAT_BLACK_BRUSH = 0, PLAT_DKGRAY_BRUSH = 1, PLAT_GRAY_BRUSH = 2, PLAT_LTGRAY_BRUSH = 3 };

// Show states.
enum : int16_t { PLAT_SHOW_NORMAL = 1, PLAT_SHOW_MAXIMISED = 3 };

// Message box answers.
enum : int16_t { PLAT_ANSWER_YES = 6, PLAT_ANSWER_NO = 7 };

// Directory search attributes: a directory entry has attribute 16, a plain file 0.
enum : uint8_t { PLAT_ATTR_DIRECTORY = 16 };
// Directory search results.
enum : int16_t { PLAT_FIND_OK = 0, PLAT_FIND_PATH_NOT_FOUND = 3, PLAT_FIND_NO_MORE = 18 };

struct PlatRect {
    int32_t left, top, right, bottom;
};
struct PlatPoint {
    int32_t x, y;
};

struct PlatWindowClass {
    PlatWindowProc proc;
    int16_t background;   // stock brush that fills a new or resized surface
    bool redrawOnResize;  // a size change posts a repaint request
};

// --- window ---
bool PlatRegisterClass(const PlatWindowClass *wc); // once per run; false when already registered
// The one top-level window, at (x, y) with the given outer size, caption in CP866. The presenter
// decides the drawing-area size. Returns 0 when a window already exists.
PlatWindow PlatCreateWindow(const char *captionCp866, int32_t x, int32_t y, int32_t width, int32_t height);
void PlatShowWindow(PlatWindow w, int16_t show);
// Sends a pending repaint request straight to the window procedure, as the platform does after
// creation.
void PlatUpdateWindow(PlatWindow w);
void PlatDestroyWindow(PlatWindow w);
int32_t PlatDefWindowProc(PlatWindow w, int16_t kind, uint16_t wParam, int32_t lParam);

// --- messages ---
// Removes the oldest waiting message without waiting; false when none waits. The presenter's own
// events (a real window's input) are collected here.
bool PlatPeekMessage(PlatMessage *msg);
// A key-down with a character is followed by that PLAT_MSG_CHAR, which the next PlatPeekMessage
// returns before any other message.
void PlatTranslateMessage(const PlatMessage *msg);
// Calls the window procedure with the message; the key state is that of the message while it runs.
int32_t PlatDispatchMessage(const PlatMessage *msg);
// Whether Ctrl (PLAT_VK_CONTROL) or Shift (PLAT_VK_SHIFT) was held, as of the message retrieved last.
bool PlatKeyHeld(uint16_t vk);
// Appends a message (presenters, and the layer itself for pointer moves).
void PlatPostMessage(int16_t kind, uint16_t wParam, int32_t lParam, uint8_t character, bool ctrl, bool shift);

// The device tells the layer at every ReadKeyRaw, KeyPressed and GetMousePos call whether the program
// is idle there; the presenter hands over input, sleeps or presents accordingly.
void PlatInputPoint(bool idle);
// Inside ReadKeyRaw, while no key is queued after the messages were pumped: a further idle point of
// the same call. A real window blocks here on the window system's events (with a short timeout).
void PlatWaitInput(void);

// --- message boxes (texts in CP866) ---
int16_t PlatMessageBoxYesNo(const char *captionCp866, const char *textCp866);
void PlatMessageBoxError(const char *textCp866); // system-modal error box (headless: stderr)

// --- drawing context ---
PlatDC PlatGetDC(PlatWindow w);
void PlatReleaseDC(PlatWindow w, PlatDC dc);
PlatDC PlatBeginPaint(PlatWindow w); // the paint context of a repaint request
void PlatEndPaint(PlatWindow w, PlatDC dc);
void PlatGetClientRect(PlatWindow w, PlatRect *r); // left = top = 0; right, bottom = width, height
// Narrows the context's clip region to the rectangle; its right column and bottom row are outside.
void PlatIntersectClipRect(PlatDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
void PlatSetPixel(PlatDC dc, int32_t x, int32_t y, uint32_t rgb); // 0xRRGGBB; clipped
uint32_t PlatGetPixel(PlatDC dc, int32_t x, int32_t y);           // 0 outside the surface
// Where a context's pixels go, for runs of pixels written in place: the surface, its row length and
// the part of it the context draws in (right column and bottom row outside). False for an unknown
// context, which draws nothing.
struct PlatPixelTarget {
    uint32_t *surface;
    int32_t stride;
    PlatRect visible;
    uint32_t *writes; // the count PlatSurfaceWrites reads: made to change by whatever writes here
};
bool PlatTargetOf(PlatDC dc, PlatPixelTarget *target);
// A number that changes whenever a context, a clip region or the surface does: a target looked up
// under the same number still stands.
uint32_t PlatTargetSerial(void);
void PlatSelectBrush(PlatDC dc, int16_t stockBrush);
// Fills with the selected brush and outlines with the one-pixel black pen; the right column and the
// bottom row named by the rectangle stay untouched.
void PlatRectangle(PlatDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Fills the polygon (alternate rule) with the selected brush and outlines it with the black pen.
void PlatPolygon(PlatDC dc, const PlatPoint *points, int32_t count);

// --- pointer (screen coordinates unless said otherwise) ---
void PlatGetCursorPos(int32_t *x, int32_t *y);
void PlatSetCursorPos(int32_t x, int32_t y); // also posts a pointer-moved message, moved or not
void PlatClientToScreen(PlatWindow w, int32_t *x, int32_t *y);
void PlatScreenToClient(PlatWindow w, int32_t *x, int32_t *y);
void PlatClipCursor(const PlatRect *r); // confine to left <= x < right, top <= y < bottom; null frees
int32_t PlatShowCursor(bool show);      // the visibility count after the change (shown when >= 0)
void PlatSetCapture(PlatWindow w);
void PlatReleaseCapture(void);          // also posts a pointer-moved message at the pointer
int32_t PlatScreenWidth(void);
int32_t PlatScreenHeight(void);

// --- time and directories ---
void PlatTimeOfDay(int16_t *hours, int16_t *minutes, int16_t *seconds, int16_t *hundredths);
// A Delay of ms milliseconds begins (the presenter presents, and may take a pending shot).
void PlatDelayBegin(int32_t ms);

struct PlatFindRecord {
    int32_t search;    // the layer's handle of this listing
    char name[13];     // CP866 cut name "NAME.EXT" of the entry found
    uint8_t attr;      // PLAT_ATTR_DIRECTORY or 0
};
// Starts a listing of the directory named by the mask's directory part (CP866, "/" separated; the
// current directory when none). attr PLAT_ATTR_DIRECTORY: plain files and directories, otherwise
// plain files only. Entries come in byte order of their names on disk. A directory that cannot be
// read lists nothing.
int16_t PlatFindFirst(const char *maskCp866, uint8_t attr, PlatFindRecord *rec);
int16_t PlatFindNext(PlatFindRecord *rec);

// --- for presenters and tests ---
// The surface: width * height pixels 0xRRGGBB, row by row.
uint32_t *PlatSurface(int32_t *width, int32_t *height);
// A count that changes whenever the layer's drawing calls (or a resize) write into the surface: a
// presenter that finds it as it was when it last showed the surface need not look at the pixels.
uint32_t PlatSurfaceWrites(void);
// A new drawing-area size: the surface is refilled with the class background and a repaint request
// is posted when the class asks for it.
void PlatResizeSurface(int32_t width, int32_t height);
// The presenter moves the pointer (drawing-area coordinates), confined while captured, and posts a
// pointer-moved message.
void PlatPointerMoved(int32_t x, int32_t y);
// A pointer press (1 left, 2 right) at the pointer's present position.
void PlatPointerPressed(int16_t button);
// What the device adds to the text written beside every shot (its write mode, style, colour,
// viewport); the layer adds capture and visibility.
void PlatSetStateProbe(void (*probe)(char *buf, int32_t size));
// The pointer's state: captured, the visibility count.
bool PlatCaptured(void);
int32_t PlatCursorCount(void);
// While the pointer is captured and confined: true with the confinement (screen coordinates,
// left <= x < right, top <= y < bottom), so a real window can hold its pointer there too.
bool PlatConfinement(PlatRect *r);
// Forgets the window, the class, the queue and the pointer state (tests start afresh).
void PlatReset(void);
