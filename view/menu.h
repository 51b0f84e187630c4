// The menu panel in the band below the drawing area: the title and nine numbered items, the letter
// buttons and the view block, and the key dispatch that keeps the view live while a menu waits.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/numbers.h"
#include "base/text866.h"

constexpr int MENU_ITEMS = 10;                 // 0 the title, 1..9 the items
constexpr int MENU_BUTTON_MAX = 33;
constexpr int MENU_ITEM_MAX = 50;              // characters of one item
constexpr int MENU_LABEL_MAX = 2;              // characters of one button label

// The title and the items; a caller sets 0..n and calls MENU(n). The texts stay until overwritten.
extern Text MenuItems[MENU_ITEMS];            // each at most 50 characters

// One button: its rectangle in drawing-surface pixels (left <= x < right, top <= y < bottom), the key
// it gives (0 for none), the extended code it gives (0 for none) and its label.
struct MenuButtonRecord { int16_t left, right, top, bottom; KeyCode key; int16_t ext; Text label; };
// The buttons 0..last (-1 when empty) and the number of items the panel shows.
struct MenuButtonTableRecord { MenuButtonRecord button[MENU_BUTTON_MAX]; int16_t last; int16_t itemCount; };
extern MenuButtonTableRecord MenuButtons;

// The start of this module: every item empty, no buttons, no items shown.
void MENU_START(void);

// MenuItems[i] := text cut to 50 characters; an index outside 0..9 does nothing.
void MENU_ITEM(int16_t i, const Text &text);
// An item whose number x (w wide, d decimals; d <= 0 the nearest integer) stands at the right end of
// its column.
void MENU_ITEM_VALUE(int16_t i, const Text &text, Real32 x, int16_t w, int16_t d);
// Shows the title and items 1..n, keeps the view live and returns the key that ended the menu: a
// digit 1..n, or any key the menu does not handle itself.
void MENU(int16_t n, KeyCode *key);
// MENU, except that the extended key of this scan code (a function key the caller takes) ends it as
// well, with *key 0; it runs no view command and redraws nothing.
void MENU_OR_KEY(int16_t n, KeyCode scan, KeyCode *key);
// The button table of the panel: title bar, items, letter buttons, view block.
void MENU_BUTTONS(void);
// Adds a button (rows relative to the band's top); a call beyond the 33rd button does nothing.
void MENU_ADD_BUTTON(int16_t top, int16_t bottom, int16_t left, int16_t right, KeyCode key, int16_t ext, const Text &label);
// Draws the whole panel with MenuButtons.itemCount items; leaves the picture's clip and colour 15.
void MENU_DRAW(void);
// Draws button i with its edges and label; the device viewport must be the band.
void MENU_DRAW_BUTTON(int16_t i);
// For " " (a left click or the space bar) and Ctrl-E: the button under the last pointer event sets
// *key and *ext. *ext is 0 otherwise.
void MENU_HIT(KeyCode *key, int16_t *ext);
// Reads one key and runs it when it is a view command; *key becomes "0" after a command, 0 after an
// extended key, and stays as read otherwise (Ctrl-Z runs its hook and stays).
void MENU_KEY(KeyCode *key);
void COLOUR_SCHEME_TOGGLE(void);            // the ";" command: dark <-> light
void COLOUR_SCHEME_DARK(void); void COLOUR_SCHEME_LIGHT(void);
