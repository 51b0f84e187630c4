// The menu panel's items, its button table, the hit test of a click, the colour schemes and the
// drawn panel against reference images.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/golden.h"
#include "view/menu.h"

namespace {

TEST_F(MenuScreen, ItemsAreCutAndValuesStandAtTheColumnsEnd)
{
    // 640 pixels: a column of 194 holds 27 characters, 3 of them taken by the " n " before the item.
    struct Case {
        const char *text;
        Real32 x;
        int16_t w, d;
        std::string expected;
    };
    const Case cases[] = {
        {"Шаг", 2.5f, 8, 3, "Шаг" + std::string(13, ' ') + "   2.500"},
        {"Шаг", 2.5f, 4, 0, "Шаг" + std::string(17, ' ') + "   2"},   // ties to even
        {"Шаг", 3.5f, 4, -1, "Шаг" + std::string(17, ' ') + "   4"},
        {"Шаг", -0.4f, 2, 0, "Шаг" + std::string(19, ' ') + " 0"},     // no negative zero
        {"Шаг", 12345.0f, 2, 1, "Шаг" + std::string(14, ' ') + "12345.0"}, // longer than its width
        {"Площадь сечения, см2", 1234.5f, 8, 2, "Площадь сечения, см2 1234.50"}, // no room: no padding
        // a width beyond the 16 characters keeps the number whole, right-justified in 16
        {"J", 2.5f, 20, 3, "J" + std::string(7, ' ') + std::string(11, ' ') + "2.500"},
        // so do decimals that would not fit, and a number too long for 16 takes an exponent
        {"J", 123456789.0f, 3, 9, "J" + std::string(7, ' ') + "123456792.000000"},
        {"J", 1e20f, 3, 3, "J" + std::string(8, ' ') + "1.000000020E+20"},
        {"J", 0.125f, 3, 32767, "J" + std::string(7, ' ') + "0.12500000000000"},
        // the item stays cut at 50 characters
        {"Очень длинное название пункта меню с числом", 7.0f, 10, 2,
         "Очень длинное название пункта меню с числом      7"},
    };
    for (const Case &c : cases) {
        MENU_ITEM_VALUE(3, Cp866(c.text), c.x, c.w, c.d);
        EXPECT_EQ(Utf8(MenuItems[3]), c.expected) << c.text << " " << c.x;
        EXPECT_LE(MenuItems[3].size(), 50u);
    }

    MENU_ITEM(0, Cp866(std::string(60, 'a')));
    EXPECT_EQ(MenuItems[0], std::string(50, 'a'));
    // indexes outside the table are ignored
    MENU_ITEM(10, "x");
    MENU_ITEM(-1, "x");
    MENU_ITEM_VALUE(10, "x", 1, 2, 0);
    EXPECT_EQ(MenuItems[0], std::string(50, 'a'));
}

TEST_F(MenuScreen, ButtonTableOf640x480)
{
    // L 13, C 194, w 8, b 18; the band starts at row 424.
    struct Row {
        int index;
        MenuButtonRecord b;
    };
    const Row rows[] = {
        {0, {0, 388, 423, 437, 0, 0, ""}},       // the title bar
        {1, {0, 194, 437, 451, '1', 0, ""}},
        {3, {0, 194, 465, 479, '3', 0, ""}},
        {5, {194, 388, 451, 465, '5', 0, ""}},
        {9, {388, 582, 465, 479, '9', 0, ""}},
        {10, {388, 404, 423, 437, 'F', 0, "F"}},
        {13, {436, 452, 423, 437, 'A', 0, "A"}},
        {21, {564, 580, 423, 437, ';', 0, ";"}},
        {22, {582, 600, 424, 442, 'B', 0, "B"}},
        {23, {600, 618, 424, 442, 0, 72, ""}},
        {24, {618, 636, 424, 442, 0, 73, "Up"}},
        {25, {582, 600, 442, 460, 0, 75, ""}},
        {26, {600, 618, 442, 460, 'R', 0, "R"}},
        {27, {618, 636, 442, 460, 0, 77, ""}},
        {28, {582, 600, 460, 478, 'Z', 0, "Z"}},
        {29, {600, 618, 460, 478, 0, 80, ""}},
        {30, {618, 636, 460, 478, 0, 81, "Dn"}},
    };
    MENU_BUTTONS();
    EXPECT_EQ(MenuButtons.last, 30);
    for (const Row &r : rows) {
        const MenuButtonRecord &b = MenuButtons.button[r.index];
        EXPECT_EQ((std::vector<int>{b.left, b.right, b.top, b.bottom, b.key, b.ext}),
                  (std::vector<int>{r.b.left, r.b.right, r.b.top, r.b.bottom, r.b.key, r.b.ext}))
            << "button " << r.index;
        EXPECT_EQ(b.label, r.b.label) << "button " << r.index;
    }
    const std::string letters = "FPLAMSNTWQJ;";
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(MenuButtons.button[10 + k].key, letters[static_cast<size_t>(k)]);
}

TEST_F(MenuScreen, ButtonsBeyondThe33rdAreIgnored)
{
    MENU_BUTTONS();
    MENU_ADD_BUTTON(0, 5, 0, 5, 'x', 0, "xyz");
    EXPECT_EQ(MenuButtons.last, 31);
    EXPECT_EQ(MenuButtons.button[31].label, "xy"); // labels hold 2 characters
    EXPECT_EQ(MenuButtons.button[31].top, BAND_TOP);
    MENU_ADD_BUTTON(0, 5, 10, 20, 'y', 0, "y");
    EXPECT_EQ(MenuButtons.last, 32);
    const MenuButtonTableRecord full = MenuButtons;
    MENU_ADD_BUTTON(0, 5, 30, 40, 'z', 7, "z");
    EXPECT_EQ(MenuButtons.last, 32);
    for (int i = 0; i < MENU_BUTTON_MAX; i++) {
        EXPECT_EQ(MenuButtons.button[i].key, full.button[i].key);
        EXPECT_EQ(MenuButtons.button[i].left, full.button[i].left);
    }
}

TEST_F(MenuScreen, HitTestOfTheLastPointerEvent)
{
    struct Case {
        KeyCode key;
        int16_t x, y;
        KeyCode expectedKey;
        int16_t expectedExt;
    };
    const Case cases[] = {
        {' ', 100, 430, ' ', 0},                   // the title bar is no button
        {' ', 300, 200, ' ', 0},                   // the drawing area
        {' ', ItemX(2), ItemY(2), '2', 0},
        {' ', 193, 450, '1', 0},                   // the last pixel of item 1
        {' ', 194, 450, '4', 0},                   // right and bottom edges belong to the next one
        {' ', 194, 451, '5', 0},
        {5, ItemX(7), ItemY(7), '7', 0},           // Ctrl-E points as the space bar does
        {' ', BlockX(0), BlockY(0), 'B', 0},
        {' ', BlockX(2), BlockY(0), 0, 73},        // "Up": PgUp
        {' ', BlockX(1), BlockY(2), 0, 80},        // the down arrow
        {' ', 565, 430, ';', 0},
        {' ', 637, 450, ' ', 0},                   // right of the view block
        {'a', ItemX(2), ItemY(2), 'a', 0},         // other keys never look at the pointer
        {13, ItemX(2), ItemY(2), 13, 0},
    };
    MENU_BUTTONS();
    for (const Case &c : cases) {
        LastPointerEvent = PointerEventRecord{c.x, c.y, MOUSE_LEFT};
        KeyCode key = c.key;
        int16_t ext = 99;
        MENU_HIT(&key, &ext);
        EXPECT_EQ(key, c.expectedKey) << c.x << ", " << c.y;
        EXPECT_EQ(ext, c.expectedExt) << c.x << ", " << c.y;
    }
}

TEST_F(MenuScreen, ColourSchemeToggle)
{
    const auto scheme = [] {
        return std::vector<int>{ColourScheme.text, ColourScheme.panel, ColourScheme.lightEdge,
                                ColourScheme.darkEdge, ColourScheme.frame};
    };
    EXPECT_EQ(scheme(), (std::vector<int>{15, 0, 9, 9, 9}));
    COLOUR_SCHEME_TOGGLE();
    EXPECT_EQ(scheme(), (std::vector<int>{0, 7, 15, 0, 7}));
    COLOUR_SCHEME_TOGGLE();
    EXPECT_EQ(scheme(), (std::vector<int>{15, 0, 9, 9, 9}));
    // a scheme of neither kind is left as it is
    ColourScheme.text = 4;
    COLOUR_SCHEME_TOGGLE();
    EXPECT_EQ(scheme(), (std::vector<int>{4, 0, 9, 9, 9}));
}

// A menu of nine items: plain ones and some with values, as the calculation menus show them.
void NineItems()
{
    MENU_ITEM(0, Cp866("Расчет сечения"));
    MENU_ITEM(1, Cp866("Профиль"));
    MENU_ITEM(2, Cp866("Удалить"));
    MENU_ITEM(3, Cp866("Переместить"));
    MENU_ITEM_VALUE(4, Cp866("Mx"), 12.5f, 8, 3);
    MENU_ITEM_VALUE(5, Cp866("My"), -3.25f, 8, 3);
    MENU_ITEM_VALUE(6, Cp866("N"), 120, 6, 0);
    MENU_ITEM(7, Cp866("Вид"));
    MENU_ITEM(8, Cp866("Файл"));
    MENU_ITEM(9, Cp866("Выход"));
}

// The band of the surface, rows 424..479.
std::vector<uint32_t> Band()
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    return std::vector<uint32_t>(p + BAND_TOP * w, p + w * h);
}

TEST_F(MenuScreen, PanelOfNineItemsInBothSchemes)
{
    struct Case {
        void (*scheme)(void);
        const char *reference;
    };
    const Case cases[] = {
        {COLOUR_SCHEME_DARK, "menu/golden/panel_dark.png"},
        {COLOUR_SCHEME_LIGHT, "menu/golden/panel_light.png"},
    };
    Play("1 1");
    NineItems();
    for (const Case &c : cases) {
        c.scheme();
        KeyCode key = 0;
        MENU(9, &key);
        EXPECT_EQ(key, '1');
        const std::vector<uint32_t> band = Band();
        EXPECT_TRUE(MatchesGolden(c.reference, band.data(), 640, 480 - BAND_TOP));
    }
}

} // namespace
