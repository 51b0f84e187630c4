// The windowed implementation of the device table: the rasteriser drawing every pixel through the
// host layer, the host window with its key queue, key translation and close confirmation.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"

// --- the rasteriser's state ---
constexpr int PALETTE_SIZE = 464;
extern uint32_t Palette[PALETTE_SIZE]; // 0xRRGGBB: 16 base colours, then seven 64-step ramps

// Device start-up, once before the table is filled: the palette, colour 15, the pixel writer, the
// window's caption and maximised show state.
void DeviceStart(void);
// Fills every slot of the table with the windowed implementation.
void FillWindowedDevice(GraphicsDeviceTable *g);
// Puts every field of the device's own records (rasteriser, window, key queue, pointer event, hooks)
// back to its start value, as before RegisterHostClass and DeviceStart; the host layer is left alone.
void DeviceReset(void);
// Points the program's device start-up table (DeviceHost) at this implementation.
void LinkWindowedDevice(void);
// The file-name split of the listing: name (at most 8) and ext ("." and at most 3).
void SplitFileName(const char *full, DirEntryName *out);

// --- the host window ---
constexpr int KEY_QUEUE_SIZE = 64;
struct KeyQueueRecord {
    KeyCode codes[KEY_QUEUE_SIZE];
    int16_t count;
};
extern KeyQueueRecord KeyQueue;

struct PointerEventRecord {
    int16_t x, y, button;
};
extern PointerEventRecord LastPointerEvent;

// Called for every repaint request, re-entrantly while the program pumps messages.
extern void (*RepaintHook)(void);
// The program's shutdown, run before the program ends through the close confirmation's Yes (the
// shell installs it; it does nothing until then).
extern void (*ShutdownHook)(void);

// Registers the window class and installs the do-nothing RepaintHook and ShutdownHook (the shell
// installs its own afterwards); the key queue and the pointer event start empty.
void RegisterHostClass(void);
// Creates and shows the window (once).
void CreateHostWindow(void);
// Removes and dispatches every waiting message; true when KeyQueue is non-empty.
bool PumpMessages(void);
void EnqueueKey(KeyCode code);
void TranslateKey(uint16_t virtualKey);
KeyCode FoldToLatin(KeyCode code);
// Destroys the window if it exists and ends the program with exit code 0.
[[noreturn]] void ExitProgram(void);

struct VirtualKeyEntry {
    uint8_t key;      // low byte of the virtual-key code
    bool ctrl, shift; // modifier held
    uint8_t scan;     // code queued after 0
};
constexpr int VIRTUAL_KEY_COUNT = 18;
extern const VirtualKeyEntry VirtualKeyTable[VIRTUAL_KEY_COUNT];
// The function keys F1-F12 alone, with Shift and with Ctrl, and the scan codes the keyboard they
// stand for sends after 0; searched after VirtualKeyTable. Ctrl and Shift together queue nothing.
constexpr int FUNCTION_KEY_COUNT = 36;
extern const VirtualKeyEntry FunctionKeyTable[FUNCTION_KEY_COUNT];
