// The menu panel: its items and buttons, their drawing, the hit test of a click and the dispatch of
// the keys that keep the view live while a menu waits; and the two colour schemes of the band.
#include "view/menu.h"

#include <cmath>
#include <cstdio>

#include "device/graphics_device.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "view/commands.h"
#include "view/grid.h"
#include "view/redraw.h"
#include "toolkit/view_state.h"
#include "view/views.h"

Text MenuItems[MENU_ITEMS];
MenuButtonTableRecord MenuButtons = {{}, -1, 0};

namespace {

// The text of a number beside an item holds at most this many characters.
constexpr size_t VALUE_MAX = 16;
// The letter buttons, left to right.
constexpr char LETTER_KEYS[] = "FPLAMSNTWQJ;";
constexpr int LETTER_COUNT = sizeof LETTER_KEYS - 1;

// The keys a waiting menu hands to the view commands. Ctrl-E is not among them: it points like the
// space bar, and over no button it goes back to the caller.
constexpr KeyCode VIEW_COMMAND_KEYS[] = {
    'B', 'b', KEY_CTRL_B, 'R', 'r', KEY_CTRL_R, KEY_CTRL_N, 'Z', 'z', 'V', 'v', KEY_CTRL_V,
    'G', 'g', 'E', 'e', KEY_CTRL_D, KEY_CTRL_Z, ';', '.', '>', ',', '<', KEY_TAB, '!', '@', '$', KEY_CTRL_Q,
};

Text Cut(const Text &t, size_t n)
{
    return t.size() > n ? t.substr(0, n) : t;
}

int16_t Int16(int v)
{
    return static_cast<int16_t>(v);
}

// x in fixed point, w wide and d decimals (d <= 0: the nearest integer, ties to even), right-justified
// and longer when it needs more room. A text beyond 16 characters would lose its last digits and show
// another number: the padding goes first, then decimals, and a number that still does not fit is
// written with an exponent.
Text ValueText(Real32 x, int16_t w, int16_t d)
{
    const int width = w < 0 ? 0 : w > static_cast<int>(VALUE_MAX) ? static_cast<int>(VALUE_MAX) : w;
    if (d <= 0) {
        Real32 r = std::nearbyint(x);
        if (r == 0)
            r = 0; // an integer has no negative zero
        const Text s = FormatFixed(r, width, 0);
        if (s.size() <= VALUE_MAX)
            return s;
    } else {
        // more decimals than the 16 characters hold can never fit
        for (int decimals = d < static_cast<int>(VALUE_MAX) ? d : static_cast<int>(VALUE_MAX); decimals >= 0;
             decimals--) {
            const Text s = FormatFixed(x, width, decimals);
            if (s.size() <= VALUE_MAX)
                return s;
        }
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.9E", width, static_cast<double>(x));
    return Cut(buf, VALUE_MAX);
}

// The button under a drawing-surface pixel, the title bar not counted; -1 for none.
int ButtonAt(int16_t x, int16_t y)
{
    for (int i = 1; i <= MenuButtons.last && i < MENU_BUTTON_MAX; i++) {
        const MenuButtonRecord &b = MenuButtons.button[i];
        if (b.left <= x && x < b.right && b.top <= y && y < b.bottom)
            return i;
    }
    return -1;
}

bool IsViewCommand(KeyCode key)
{
    for (const KeyCode k : VIEW_COMMAND_KEYS)
        if (k == key)
            return true;
    return false;
}

// The arrows and the Ctrl+arrows of one direction, and what they do: in ArrowMode 0 the arrows
// shift and the Ctrl+arrows rotate, in ArrowMode 1 the other way round.
struct ArrowKeysRecord {
    int16_t plain, ctrl;
    void (*shift)(void);
    void (*rotate)(void);
};
const ArrowKeysRecord ARROW_KEYS[] = {
    {SCAN_UP, SCAN_CTRL_UP, WID_SHIFT_UP, WID_TILT_UP},
    {SCAN_DOWN, SCAN_CTRL_DOWN, WID_SHIFT_DOWN, WID_TILT_DOWN},
    {SCAN_LEFT, SCAN_CTRL_LEFT, WID_SHIFT_LEFT, WID_TURN_LEFT},
    {SCAN_RIGHT, SCAN_CTRL_RIGHT, WID_SHIFT_RIGHT, WID_TURN_RIGHT},
};

// Zoom, shift and rotation by an extended key; other codes do nothing.
void ExtendedKey(int16_t code)
{
    if (code == SCAN_PGDN) {
        WID_ZOOM_OUT();
        return;
    }
    if (code == SCAN_PGUP) {
        WID_ZOOM_IN();
        return;
    }
    const bool arrowsShift = ViewState.ArrowMode == 0;
    for (const ArrowKeysRecord &a : ARROW_KEYS) {
        if (code == a.plain) {
            (arrowsShift ? a.shift : a.rotate)();
            return;
        }
        if (code == a.ctrl) {
            (arrowsShift ? a.rotate : a.shift)();
            return;
        }
    }
    if (code == SCAN_SHIFT_DOWN || code == SCAN_SHIFT_RIGHT)
        WID_SPIN_MINUS();
    else if (code == SCAN_SHIFT_UP || code == SCAN_SHIFT_LEFT)
        WID_SPIN_PLUS();
}

} // namespace

void MENU_START(void)
{
    for (Text &item : MenuItems)
        item.clear();
    MenuButtons = MenuButtonTableRecord{{}, -1, 0};
}

void MENU_ITEM(int16_t i, const Text &text)
{
    if (i < 0 || i >= MENU_ITEMS)
        return;
    MenuItems[i] = Cut(text, MENU_ITEM_MAX);
}

void MENU_ITEM_VALUE(int16_t i, const Text &text, Real32 x, int16_t w, int16_t d)
{
    if (i < 0 || i >= MENU_ITEMS)
        return;
    MENU_ITEM(i, text);
    const Text s = ValueText(x, w, d);
    // The 3 is the " n " drawn before every item.
    const int pad = TextMetrics.CharWidth > 0
                        ? TextMetrics.ColumnWidth / TextMetrics.CharWidth - static_cast<int>(text.size()) -
                              static_cast<int>(s.size()) - 3
                        : 0;
    Text item = MenuItems[i];
    if (pad > 0)
        item.append(static_cast<size_t>(pad), ' ');
    item += s;
    MenuItems[i] = Cut(item, MENU_ITEM_MAX);
}

void MENU_ADD_BUTTON(int16_t top, int16_t bottom, int16_t left, int16_t right, KeyCode key, int16_t ext,
                     const Text &label)
{
    if (MenuButtons.last >= MENU_BUTTON_MAX - 1)
        return;
    MenuButtons.last++;
    MenuButtonRecord &b = MenuButtons.button[MenuButtons.last];
    b.left = left;
    b.right = right;
    b.top = Int16(top + ViewState.DrawHeight);
    b.bottom = Int16(bottom + ViewState.DrawHeight);
    b.key = key;
    b.ext = ext;
    b.label = Cut(label, MENU_LABEL_MAX);
}

void MENU_BUTTONS(void)
{
    MenuButtons.last = -1;
    const int L = TextMetrics.LineHeight, C = TextMetrics.ColumnWidth;
    const int r[4] = {L, 2 * L + 1, 3 * L + 2, 4 * L + 3};
    const int w = C / 24, b = TextMetrics.PanelHeight / 3;

    MENU_ADD_BUTTON(-1, Int16(r[0]), 0, Int16(2 * C), 0, 0, ""); // the title bar, drawn only
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 3; row++)
            MENU_ADD_BUTTON(Int16(r[row]), Int16(r[row + 1]), Int16(column * C), Int16((column + 1) * C),
                            static_cast<KeyCode>('1' + 3 * column + row), 0, "");
    for (int k = 1; k <= LETTER_COUNT; k++) {
        const char letter = LETTER_KEYS[k - 1];
        MENU_ADD_BUTTON(-1, Int16(r[0]), Int16(2 * C + 2 * w * (k - 1)), Int16(2 * C + 2 * w * k),
                        static_cast<KeyCode>(letter), 0, Text(1, letter));
    }
    // The view block, three by three: fit, the arrows, zoom in and out, redraw, window zoom.
    struct ViewButton {
        int column, row;
        KeyCode key;
        int16_t ext;
        const char *label;
    };
    const ViewButton block[] = {
        {0, 0, 'B', 0, "B"}, {1, 0, 0, 72, ""}, {2, 0, 0, 73, "Up"},
        {0, 1, 0, 75, ""},   {1, 1, 'R', 0, "R"}, {2, 1, 0, 77, ""},
        {0, 2, 'Z', 0, "Z"}, {1, 2, 0, 80, ""}, {2, 2, 0, 81, "Dn"},
    };
    for (const ViewButton &v : block)
        MENU_ADD_BUTTON(Int16(v.row * b), Int16((v.row + 1) * b), Int16(3 * C + v.column * b),
                        Int16(3 * C + (v.column + 1) * b), v.key, v.ext, v.label);
}

void MENU_DRAW_BUTTON(int16_t i)
{
    if (i < 0 || i > MenuButtons.last || i >= MENU_BUTTON_MAX)
        return;
    const MenuButtonRecord &button = MenuButtons.button[i];
    const int16_t x1 = button.left, x2 = button.right;
    const int16_t y1 = Int16(button.top - ViewState.DrawHeight);
    const int16_t y2 = Int16(button.bottom - ViewState.DrawHeight);
    // In the light scheme the edges stand one pixel inside the rectangle.
    const int16_t e = ColourScheme.text == 0 ? 1 : 0;
    GraphicsDevice.SetColor(ColourScheme.lightEdge);
    GraphicsDevice.MoveTo(Int16(x1 + e), Int16(y2 - e));
    GraphicsDevice.LineTo(Int16(x1 + e), Int16(y1 + e));
    GraphicsDevice.LineTo(Int16(x2 - e), Int16(y1 + e));
    GraphicsDevice.SetColor(ColourScheme.darkEdge);
    GraphicsDevice.MoveTo(Int16(x2 - e), Int16(y1 + e));
    GraphicsDevice.LineTo(Int16(x2 - e), Int16(y2 - e));
    GraphicsDevice.LineTo(Int16(x1 + e), Int16(y2 - e));
    GraphicsDevice.SetColor(ColourScheme.text);
    DrawText(button.label, Int16(x1 + 4), Int16(y2 - 4), TextMetrics.TextSize, TextMetrics.CharWidth);
}

void MENU_DRAW(void)
{
    MENU_BUTTONS();
    ClearMessageArea();
    const int16_t P = TextMetrics.PanelHeight, L = TextMetrics.LineHeight, C = TextMetrics.ColumnWidth;
    GraphicsDevice.SetColor(ColourScheme.panel);
    const int16_t W = ViewState.ScreenWidth;
    const ScreenPoint band[5] = {{0, 0}, {W, 0}, {W, P}, {0, P}, {0, 0}};
    GraphicsDevice.FillPoly(-4, band);
    for (int16_t i = 0; i <= MenuButtons.last; i++)
        MENU_DRAW_BUTTON(i);

    GraphicsDevice.SetColor(ColourScheme.text);
    const int b = P / 3, d = b / 4;
    const int x0 = 3 * C, x1 = x0 + b, x2 = x1 + b, x3 = x2 + b;
    const int y0 = 0, y1 = b, y2 = 2 * b, y3 = P;
    struct Arrow {
        int ax, ay, bx, by, cx, cy;
    };
    const Arrow arrows[4] = {
        {x1 - d, y1 + d, x0 + d, y1 + 2 * d, x1 - d, y2 - d}, // left
        {x2 + d, y1 + d, x3 - d, y1 + 2 * d, x2 + d, y2 - d}, // right
        {x1 + d, y1 - d, x1 + 2 * d, y0 + d, x2 - d, y1 - d}, // up
        {x1 + d, y2 + d, x1 + 2 * d, y3 - d, x2 - d, y2 + d}, // down
    };
    for (const Arrow &a : arrows) {
        GraphicsDevice.MoveTo(Int16(a.ax), Int16(a.ay));
        GraphicsDevice.LineTo(Int16(a.bx), Int16(a.by));
        GraphicsDevice.LineTo(Int16(a.cx), Int16(a.cy));
    }

    DrawText(MenuItems[0], 70, Int16(L - 3), TextMetrics.TextSize, TextMetrics.CharWidth);
    const int n = MenuButtons.itemCount < MENU_ITEMS - 1 ? MenuButtons.itemCount : MENU_ITEMS - 1;
    for (int i = 1; i <= n; i++) {
        Text line = " ";
        line += static_cast<char>('0' + i);
        line += ' ';
        line += MenuItems[i];
        const MenuButtonRecord &item = MenuButtons.button[i];
        DrawText(line, Int16(item.left + 1), Int16(item.bottom - ViewState.DrawHeight - 5),
                 TextMetrics.TextSize, TextMetrics.CharWidth);
    }
    ClipToInsetViewport();
    GraphicsDevice.SetColor(15);
}

void MENU_HIT(KeyCode *key, int16_t *ext)
{
    *ext = 0;
    if (*key != ' ' && *key != KEY_CTRL_E)
        return;
    int16_t x = 0, y = 0, button = 0;
    GraphicsDevice.GetMouseState(&x, &y, &button);
    const int i = ButtonAt(x, y);
    if (i < 0)
        return;
    *key = MenuButtons.button[i].key;
    *ext = MenuButtons.button[i].ext;
}

namespace {

// MENU_KEY, except that the extended key whose scan code is taken (0: none) comes back as read, with
// *key 0 and *scan its code, and runs nothing. *scan is 0 after any other key.
void ReadMenuKey(KeyCode taken, KeyCode *key, int16_t *scan)
{
    *scan = 0;
    GraphicsDevice.ShowMouse();
    const KeyCode read = GraphicsDevice.ReadKey();
    *key = read;
    int16_t ext = 0;
    MENU_HIT(key, &ext);
    GraphicsDevice.HideMouse();

    if (*key != 0) {
        if (IsViewCommand(*key)) {
            WID_COMMAND(*key);
            if (*key != KEY_CTRL_Z)
                *key = '0';
        } else if (*key == 'X' || *key == 'x') {
            WID_ASK_GRID_STEP(key);
            *key = '0';
        }
        return;
    }
    // An extended key: a button gives its code itself, the keyboard sends it next.
    const int16_t code = read != 0 ? ext : GraphicsDevice.ReadKeyRaw();
    if (taken != 0 && code == taken) {
        *scan = code;
        return;
    }
    ExtendedKey(code);
    // Every extended key, handled or not, leaves the window's view stored and the picture redrawn.
    WID_STORE_VIEW(VIEW_WINDOW, ViewState.Layout);
    WID_REDRAW();
    *key = 0;
}

void RunMenu(int16_t n, KeyCode taken, KeyCode *key)
{
    MenuButtons.itemCount = n;
    MENU_BUTTONS();
    for (;;) {
        MENU_DRAW();
        int16_t scan = 0;
        do
            ReadMenuKey(taken, key, &scan);
        while (*key == 0 && scan == 0);
        if (scan != 0)
            break;
        const int d = *key - '0';
        if (!(d == 0 || (n < d && d <= 9)))
            break;
    }
    GraphicsDevice.SetColor(15);
    // The caller draws on in copy mode with solid lines, whatever a command or a hook run from the
    // menu left behind.
    GraphicsDevice.SetWriteMode(0);
    GraphicsDevice.SetLineStyle(0, 0, 1);
}

} // namespace

void MENU_KEY(KeyCode *key)
{
    int16_t scan = 0;
    ReadMenuKey(0, key, &scan);
}

void MENU(int16_t n, KeyCode *key)
{
    RunMenu(n, 0, key);
}

void MENU_OR_KEY(int16_t n, KeyCode scan, KeyCode *key)
{
    RunMenu(n, scan, key);
}

void COLOUR_SCHEME_DARK(void)
{
    ColourScheme = ColourSchemeRecord{15, 0, 9, 9, 9};
}

void COLOUR_SCHEME_LIGHT(void)
{
    ColourScheme = ColourSchemeRecord{0, 7, 15, 0, 7};
}

void COLOUR_SCHEME_TOGGLE(void)
{
    if (ColourScheme.text == 0)
        COLOUR_SCHEME_DARK();
    else if (ColourScheme.text == 15)
        COLOUR_SCHEME_LIGHT();
}
