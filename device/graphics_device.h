// The device contract: the one table of operations through which the program draws, reads keys and
// the pointer, waits and lists directories. It depends on nothing else of the program or the host.
#pragma once
#include <cstdint>

// One key code: a byte. An extended key arrives as 0 followed by its scan code; a left click as " ",
// a right click as Enter.
typedef uint8_t KeyCode;

// The keys that arrive as control characters: Ctrl with a letter gives the letter's place in the
// alphabet.
constexpr KeyCode KEY_CTRL_A = 1;
constexpr KeyCode KEY_CTRL_B = 2;
constexpr KeyCode KEY_CTRL_D = 4;
constexpr KeyCode KEY_CTRL_E = 5;
constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_TAB = 9;
constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_CTRL_N = 14;
constexpr KeyCode KEY_CTRL_Q = 17;
constexpr KeyCode KEY_CTRL_R = 18;
constexpr KeyCode KEY_CTRL_V = 22;
constexpr KeyCode KEY_CTRL_Z = 26;
constexpr KeyCode KEY_ESC = 27;

// Scan codes that follow a 0: the navigation keys, and some of them with Ctrl or Shift.
constexpr KeyCode SCAN_UP = 72, SCAN_PGUP = 73, SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80,
                  SCAN_PGDN = 81, SCAN_DELETE = 83;
constexpr KeyCode SCAN_HOME = 71;
constexpr KeyCode SCAN_F2 = 60; // the function keys F1..F10 send 59..68
constexpr KeyCode SCAN_CTRL_LEFT = 115, SCAN_CTRL_RIGHT = 116, SCAN_CTRL_UP = 141, SCAN_CTRL_DOWN = 145;
constexpr KeyCode SCAN_SHIFT_UP = 152, SCAN_SHIFT_LEFT = 155, SCAN_SHIFT_RIGHT = 157, SCAN_SHIFT_DOWN = 160;

// A pixel relative to the current viewport's top-left corner, y downwards.
struct ScreenPoint {
    int16_t x, y;
};

// Pointer button codes of the last pointer event.
enum : int16_t { MOUSE_MOVED = 0, MOUSE_LEFT = 1, MOUSE_RIGHT = 2 };

// Directory listing results: name at most 8 CP866 characters, ext the "." and at most 3 more.
struct DirEntryName {
    char name[9];
    char ext[5];
};

// The slots in table order. Integers are signed 16-bit; pointer arguments are "var" results.
struct GraphicsDeviceTable {
    KeyCode (*ReadKeyRaw)(void);        // waits until a code is queued; removes and returns it
    KeyCode (*ReadKey)(void);           // as ReadKeyRaw, then Cyrillic letters folded to Latin
    bool (*KeyPressed)(void);           // processes pending events; true when a code waits
    bool (*MousePresent)(void);         // true on the windowed device
    int16_t (*GetColor)(void);          // the index last given to SetColor
    int16_t (*GetMaxX)(void);           // drawing-area width in pixels, never below 1
    int16_t (*GetMaxY)(void);           // drawing-area height in pixels, never below 1
    void (*ClearDepth)(void);           // forgets depth information (the windowed device has none)
    void (*ShowMouse)(void);            // shows the pointer (nested calls count)
    void (*HideMouse)(void);            // hides the pointer (nested calls count)
    void (*ClearViewPort)(void);        // fills the viewport black, or light grey with the flag set
    void (*InitGraph)(void);            // opens the surface; viewport = whole drawing area
    void (*CloseGraph)(void);           // releases the surface and ends the program; never returns
    void (*MouseRelease)(void);         // shows the pointer, ends capture and confinement
    void (*SetBkColor)(int16_t flag);   // 0 black background, otherwise light grey
    void (*Delay)(int16_t ms);          // waits without processing window events
    void (*SetColor)(int16_t index);    // current colour = Palette[index]
    void (*SetWriteMode)(int16_t mode); // 0 copy, otherwise exclusive-or
    void (*MouseCapture)(int16_t bottom); // hides and confines the pointer above row bottom
    void (*MoveTo)(int16_t x, int16_t y); // plots (x, y) and makes it the pen position
    void (*LineTo)(int16_t x, int16_t y); // pen to (x, y), the pen's own pixel not drawn again
    void (*SetMousePos)(int16_t x, int16_t y); // moves the pointer
    void (*PutPixel)(int16_t x, int16_t y, int16_t colour); // one pixel; current colour unchanged
    void (*SetLineStyle)(int16_t style, int16_t pattern, int16_t thickness); // 0 solid, else broken
    void (*PutPixel3)(int16_t x, int16_t y, int16_t z, int16_t colour); // as PutPixel at depth z
    void (*MoveTo3)(int16_t x, int16_t y, int16_t z);                   // as MoveTo with depth
    void (*LineTo3)(int16_t x, int16_t y, int16_t z);                   // as LineTo with depth
    void (*Line3)(int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2); // inner pixels
    void (*Line)(int16_t x1, int16_t y1, int16_t x2, int16_t y2); // inner pixels only; pen unchanged
    void (*SetViewPort)(int16_t left, int16_t top, int16_t right, int16_t bottom); // drawing-area coords
    void (*GetMouseState)(int16_t *x, int16_t *y, int16_t *button); // the last pointer event
    void (*GetMousePos)(int16_t *x, int16_t *y, int16_t *button);   // the pointer now, last button
    void (*FillPoly)(int16_t n, const ScreenPoint *points); // -n points, shade brush, black outline
    // Starts a listing: every entry when allDirs, else the plain files matching the CP866 mask.
    void (*DirFirst)(bool allDirs, const char *mask, DirEntryName *entry, int16_t *attr);
    void (*DirNext)(DirEntryName *entry, int16_t *attr); // next entry; attr -1 at the end
    // The closed viewport-relative box outside which no pixel that MoveTo, LineTo or Line draw can
    // show (right < left or bottom < top when none can): drawing wholly outside it may be left out,
    // the pen set by a MoveTo to where it would have ended.
    void (*VisibleBox)(int16_t *left, int16_t *top, int16_t *right, int16_t *bottom);
};

// The program's one device table.
extern GraphicsDeviceTable GraphicsDevice;

// The start-up of the device implementation, which the program's start-up runs in its fixed order.
// The program's entry point fills it from the implementation it links; the program sees only this.
struct DeviceHostTable {
    void (*RegisterHostClass)(void);        // the window class; installs the do-nothing RepaintHook
    void (*DeviceStart)(void);              // palette, colour 15, caption, maximised show state
    void (*FillDevice)(GraphicsDeviceTable *g); // every slot of the table
    void (*CreateHostWindow)(void);         // creates, shows and updates the one window
    void (**RepaintHook)(void);             // where the program installs its full redraw
    void (**ShutdownHook)(void);            // where the program installs its shutdown
};
extern DeviceHostTable DeviceHost;

// Fills every slot with the toolkit's do-nothing defaults: ReadKey returns " ", KeyPressed and
// MousePresent false, GetColor, GetMaxX, GetMaxY 0, VisibleBox the whole 16-bit range (nothing is
// left out, as a recording device sees every move), the procedures nothing. ReadKeyRaw, ClearDepth,
// CloseGraph, PutPixel, the 3-D operations, DirFirst and DirNext get no default (null).
void FillDeviceDefaults(GraphicsDeviceTable *g);
