// The host window of the windowed device: its class and creation, the message pump, the key queue
// with key translation, the pointer slots, repaint forwarding, the close confirmation and the end.
#include <cstdlib>
#include <string>

#include "device/windowed_device.h"
#include "device/windowed_state.h"
#include "base/runtime_error.h"
#include "platform/platform.h"
#include "base/text866.h"

KeyQueueRecord KeyQueue;
PointerEventRecord LastPointerEvent;
HostWindowRecord HostWindow;

namespace {

void DoNothing(void) {}

} // namespace

// The navigation keys with their Ctrl and Shift states and the scan code queued after 0, searched in
// this order.
const VirtualKeyEntry VirtualKeyTable[VIRTUAL_KEY_COUNT] = {
    // key            ctrl   shift  scan
    {PLAT_VK_LEFT, false, false, 75},
    {PLAT_VK_RIGHT, false, false, 77},
    {PLAT_VK_UP, false, false, 72},
    {PLAT_VK_DOWN, false, false, 80},
    {PLAT_VK_LEFT, true, false, 115},  // Ctrl+Left
    {PLAT_VK_RIGHT, true, false, 116}, // Ctrl+Right
    {PLAT_VK_UP, true, false, 141},    // Ctrl+Up
    {PLAT_VK_DOWN, true, false, 145},  // Ctrl+Down
    {PLAT_VK_LEFT, false, true, 155},  // Shift+Left
    {PLAT_VK_RIGHT, false, true, 157}, // Shift+Right
    {PLAT_VK_UP, false, true, 152},    // Shift+Up
    {PLAT_VK_DOWN, false, true, 160},  // Shift+Down
    {PLAT_VK_PRIOR, false, false, 73}, // Page Up
    {PLAT_VK_NEXT, false, false, 81},  // Page Down
    {PLAT_VK_HOME, false, false, 71},
    {PLAT_VK_END, false, false, 79},
    {PLAT_VK_HOME, true, false, 119},  // Ctrl+Home
    {PLAT_VK_END, true, false, 117},   // Ctrl+End
};

const VirtualKeyEntry FunctionKeyTable[FUNCTION_KEY_COUNT] = {
    // key          ctrl   shift  scan
    {PLAT_VK_F1, false, false, 59},  {PLAT_VK_F2, false, false, 60},  {PLAT_VK_F3, false, false, 61},
    {PLAT_VK_F4, false, false, 62},  {PLAT_VK_F5, false, false, 63},  {PLAT_VK_F6, false, false, 64},
    {PLAT_VK_F7, false, false, 65},  {PLAT_VK_F8, false, false, 66},  {PLAT_VK_F9, false, false, 67},
    {PLAT_VK_F10, false, false, 68}, {PLAT_VK_F11, false, false, 133}, {PLAT_VK_F12, false, false, 134},
    {PLAT_VK_F1, false, true, 84},   {PLAT_VK_F2, false, true, 85},   {PLAT_VK_F3, false, true, 86}, // Shift
    {PLAT_VK_F4, false, true, 87},   {PLAT_VK_F5, false, true, 88},   {PLAT_VK_F6, false, true, 89},
    {PLAT_VK_F7, false, true, 90},   {PLAT_VK_F8, false, true, 91},   {PLAT_VK_F9, false, true, 92},
    {PLAT_VK_F10, false, true, 93},  {PLAT_VK_F11, false, true, 135}, {PLAT_VK_F12, false, true, 136},
    {PLAT_VK_F1, true, false, 94},   {PLAT_VK_F2, true, false, 95},   {PLAT_VK_F3, true, false, 96}, // Ctrl
    {PLAT_VK_F4, true, false, 97},   {PLAT_VK_F5, true, false, 98},   {PLAT_VK_F6, true, false, 99},
    {PLAT_VK_F7, true, false, 100},  {PLAT_VK_F8, true, false, 101},  {PLAT_VK_F9, true, false, 102},
    {PLAT_VK_F10, true, false, 103}, {PLAT_VK_F11, true, false, 137}, {PLAT_VK_F12, true, false, 138},
};

void (*RepaintHook)(void) = DoNothing;
void (*ShutdownHook)(void) = DoNothing;

namespace {

// Each Cyrillic letter of CP866 and the Latin capital on the same key of the Russian layout.
struct FoldEntry {
    uint8_t capital, small;
    char latin;
};
const FoldEntry kFoldTable[] = {
    {148, 228, 'A'}, // Ф ф
    {136, 168, 'B'}, // И и
    {145, 225, 'C'}, // С с
    {130, 162, 'D'}, // В в
    {147, 227, 'E'}, // У у
    {128, 160, 'F'}, // А а
    {143, 175, 'G'}, // П п
    {144, 224, 'H'}, // Р р
    {152, 232, 'I'}, // Ш ш
    {142, 174, 'J'}, // О о
    {139, 171, 'K'}, // Л л
    {132, 164, 'L'}, // Д д
    {156, 236, 'M'}, // Ь ь
    {146, 226, 'N'}, // Т т
    {153, 233, 'O'}, // Щ щ
    {135, 167, 'P'}, // З з
    {137, 169, 'Q'}, // Й й
    {138, 170, 'R'}, // К к
    {155, 235, 'S'}, // Ы ы
    {133, 165, 'T'}, // Е е
    {131, 163, 'U'}, // Г г
    {140, 172, 'V'}, // М м
    {150, 230, 'W'}, // Ц ц
    {151, 231, 'X'}, // Ч ч
    {141, 173, 'Y'}, // Н н
    {159, 239, 'Z'}, // Я я
    {149, 229, '['}, // Х х
    {154, 234, ']'}, // Ъ ъ
};

// The pointer position of a pointer message: x the low 16 bits of lParam, y the high 16 bits.
void StorePointerEvent(int32_t lParam, int16_t button)
{
    const uint32_t bits = static_cast<uint32_t>(lParam);
    LastPointerEvent.x = static_cast<int16_t>(bits & 0xFFFF);
    LastPointerEvent.y = static_cast<int16_t>(bits >> 16);
    LastPointerEvent.button = button;
}

// A repaint request: the device draws on the paint context, clipped to the viewport like its own,
// while RepaintHook runs, and on its own context again afterwards.
void Repaint(PlatWindow window)
{
    const PlatDC outer = Raster.paintDC;
    const PlatDC dc = PlatBeginPaint(window);
    PlatIntersectClipRect(dc, Raster.left, Raster.top, Raster.right, Raster.bottom);
    Raster.paintDC = dc;
    RepaintHook();
    PlatEndPaint(window, dc);
    Raster.paintDC = outer;
}

// The close request: Yes runs the program's shutdown, so that no temporary file is left, and ends.
void ConfirmClose(void)
{
    const Text caption = Cp866("Exit");
    // the question stands after 18 spaces
    const Text question = Cp866(std::string(18, ' ') + "Закончить работу?");
    if (PlatMessageBoxYesNo(caption.c_str(), question.c_str()) != PLAT_ANSWER_YES)
        return;
    ShutdownHook();
    ExitProgram();
}

int32_t WndProc(PlatWindow window, int16_t kind, uint16_t wParam, int32_t lParam)
{
    HostWindow.window = window;
    switch (kind) {
    case PLAT_MSG_CHAR:
        EnqueueKey(static_cast<KeyCode>(wParam & 0xFF)); // already a CP866 byte
        return 0;
    case PLAT_MSG_KEYDOWN:
        TranslateKey(wParam & 0xFF);
        return 0;
    case PLAT_MSG_MOUSEMOVE:
        StorePointerEvent(lParam, MOUSE_MOVED);
        return 0;
    case PLAT_MSG_LBUTTONDOWN:
        StorePointerEvent(lParam, MOUSE_LEFT);
        EnqueueKey(' ');
        return 0;
    case PLAT_MSG_RBUTTONDOWN:
        StorePointerEvent(lParam, MOUSE_RIGHT);
        EnqueueKey(13);
        return 0;
    case PLAT_MSG_PAINT:
        Repaint(window);
        return 0;
    case PLAT_MSG_CLOSE:
        ConfirmClose();
        return 0;
    default:
        return PlatDefWindowProc(window, kind, wParam, lParam);
    }
}

// The first entry of the table for the key with these modifiers, or null.
const VirtualKeyEntry *FindKey(const VirtualKeyEntry *table, int count, uint8_t key, bool ctrl, bool shift)
{
    for (int i = 0; i < count; i++)
        if (table[i].key == key && table[i].ctrl == ctrl && table[i].shift == shift)
            return &table[i];
    return nullptr;
}

// An input point of ReadKeyRaw, KeyPressed or GetMousePos: the messages already waiting, then the
// presenter told whether the program is idle, then whatever the presenter posted meanwhile. ReadKeyRaw
// is idle whenever no key is queued; a poll (KeyPressed, GetMousePos) only when besides no device
// call other than MousePresent and Delay, and no key removed, came since the previous poll.
void InputPoint(bool poll)
{
    PumpMessages();
    PlatInputPoint(KeyQueue.count == 0 && !(poll && HostWindow.active));
    if (poll)
        HostWindow.active = false;
    PumpMessages();
}

} // namespace

void HostWindowStart(void)
{
    KeyQueue = KeyQueueRecord{};
    LastPointerEvent = PointerEventRecord{};
    HostWindow.window = 0;
    HostWindow.created = false;
    HostWindow.active = false;
    RepaintHook = DoNothing;
    ShutdownHook = DoNothing;
}

void RegisterHostClass(void)
{
    HostWindowStart();
    const PlatWindowClass wc{WndProc, PLAT_GRAY_BRUSH, true};
    PlatRegisterClass(&wc); // false only when this run registered it before
}

void CreateHostWindow(void)
{
    if (HostWindow.created)
        return;
    const PlatWindow w = PlatCreateWindow(HostWindow.caption, 0, 0, 639, 479);
    if (w == 0)
        return;
    HostWindow.window = w;
    HostWindow.created = true;
    PlatShowWindow(w, HostWindow.showState);
    PlatUpdateWindow(w);
}

bool PumpMessages(void)
{
    PlatMessage m;
    while (PlatPeekMessage(&m)) {
        PlatTranslateMessage(&m);
        PlatDispatchMessage(&m);
    }
    return KeyQueue.count > 0;
}

void EnqueueKey(KeyCode code)
{
    if (KeyQueue.count >= KEY_QUEUE_SIZE) {
        // full: the oldest code gives way and the new one is stored last
        for (int i = 1; i < KEY_QUEUE_SIZE; i++)
            KeyQueue.codes[i - 1] = KeyQueue.codes[i];
        KeyQueue.count = KEY_QUEUE_SIZE - 1;
    }
    KeyQueue.codes[KeyQueue.count++] = code;
}

void TranslateKey(uint16_t virtualKey)
{
    const uint8_t key = virtualKey & 0xFF;
    const bool ctrl = PlatKeyHeld(PLAT_VK_CONTROL), shift = PlatKeyHeld(PLAT_VK_SHIFT);
    const VirtualKeyEntry *found = FindKey(VirtualKeyTable, VIRTUAL_KEY_COUNT, key, ctrl, shift);
    if (found == nullptr)
        found = FindKey(FunctionKeyTable, FUNCTION_KEY_COUNT, key, ctrl, shift);
    if (found == nullptr)
        return;
    EnqueueKey(0);
    EnqueueKey(found->scan);
}

KeyCode FoldToLatin(KeyCode code)
{
    for (const FoldEntry &e : kFoldTable)
        if (code == e.capital || code == e.small)
            return static_cast<KeyCode>(e.latin);
    return code;
}

void ExitProgram(void)
{
    if (HostWindow.created)
        PlatDestroyWindow(HostWindow.window);
    HostWindow.created = false;
    EndProgram(0, false);
}

KeyCode WinReadKeyRaw(void)
{
    NoteDeviceCall();
    InputPoint(false);
    // The presenter sleeps on its events here: waiting for a key costs no processor time.
    while (KeyQueue.count == 0) {
        PlatWaitInput();
        PumpMessages();
    }
    const KeyCode code = KeyQueue.codes[0];
    KeyQueue.count--;
    for (int i = 0; i < KeyQueue.count; i++)
        KeyQueue.codes[i] = KeyQueue.codes[i + 1];
    NoteDeviceCall(); // a key removed: the next poll is not idle
    return code;
}

KeyCode WinReadKey(void)
{
    return FoldToLatin(WinReadKeyRaw());
}

bool WinKeyPressed(void)
{
    InputPoint(true);
    return KeyQueue.count > 0;
}

bool WinMousePresent(void)
{
    return true;
}

void WinSetMousePos(int16_t x, int16_t y)
{
    NoteDeviceCall();
    int32_t sx = x, sy = y;
    PlatClientToScreen(HostWindow.window, &sx, &sy);
    PlatSetCursorPos(sx, sy);
}

void WinGetMouseState(int16_t *x, int16_t *y, int16_t *button)
{
    NoteDeviceCall(); // a device call like any other: it makes the program busy, never idle
    *x = LastPointerEvent.x;
    *y = LastPointerEvent.y;
    *button = LastPointerEvent.button;
}

void WinGetMousePos(int16_t *x, int16_t *y, int16_t *button)
{
    InputPoint(true);
    int32_t px = 0, py = 0;
    PlatGetCursorPos(&px, &py);
    PlatScreenToClient(HostWindow.window, &px, &py);
    *x = static_cast<int16_t>(px < INT16_MIN ? INT16_MIN : px > INT16_MAX ? INT16_MAX : px);
    *y = static_cast<int16_t>(py < INT16_MIN ? INT16_MIN : py > INT16_MAX ? INT16_MAX : py);
    *button = LastPointerEvent.button;
}
