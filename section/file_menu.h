// The File menu: saving the section to a profile-set file, loading one, the exit prompt.
//
//   FILE_MENU(title, &key)
//     title  the menu's title line (CP866); the main menu passes "Конструктор сечений"
//     key    the pending key going in: Ctrl+Z (26) goes straight to the exit prompt; coming out,
//            "~" when the user chose to leave the program, otherwise the key that ended the menu
//            for the caller to dispatch
//   Items: 1 save, 2 and 4 load through the file chooser, 3 the exit prompt, 5 the output menu
//   (Enter, Esc, "[" or "]" from it show this menu again; any other key is returned). A failed save or load is said on row 0 of the band and
//   waits for one key; a failed load leaves the section as it was.
#pragma once
#include "device/graphics_device.h"
#include "base/text866.h"

void FILE_MENU(const Text &title, KeyCode *key);
