// The line editor of the prompt band: one line of text edited in place, typed in a Latin or a
// Cyrillic layout of the keyboard that Ctrl-A switches, with the layout's hints below the line.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/text866.h"

// The codes the Cyrillic layout translates; every other code passes unchanged.
constexpr int LAYOUT_FIRST_CODE = 32;
constexpr int LAYOUT_LAST_CODE = 126;

// What the key of each code 32..126 (index code - 32) types in the Cyrillic layout, as the standard
// Russian keyboard has it on that key; CP866.
extern const uint8_t CyrillicLayoutTable[LAYOUT_LAST_CODE - LAYOUT_FIRST_CODE + 1];

// The character a code types in the current KeyboardLayout: itself in the Latin layout; in the
// Cyrillic one its entry of CyrillicLayoutTable, and itself outside 32..126.
KeyCode LayoutCharacter(KeyCode code);

// Edits *text (cut to 255 characters first) in the band after prompt until Enter; there is no way
// to cancel. Keys are read raw; Ctrl-A inverts KeyboardLayout, which stays for the next call.
// Backspace, Left, Right and Delete edit and move as usual; every other code is inserted before
// the cursor, except into a text that already holds 255 characters. TextEscapeMode is 1 while the
// editor is open and 0 afterwards; the colour is given back and the picture's clip set again.
// emptyNote, when given, stands on the row under the line, after the mark, while the text is empty.
void LineEdit(const Text &prompt, Text *text, const Text &emptyNote = Text());
