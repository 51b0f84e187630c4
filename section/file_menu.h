// The File menu: saving the section to a profile-set file, loading one, the exit prompt.
//
//   FILE_MENU(title, &key)
//     title  the menu's title line (CP866); the main menu passes "Конструктор сечений"
//     key    the pending key going in: Ctrl+Z (26) goes straight to the exit prompt; coming out,
//            "~" when the user chose to leave the program, otherwise the key that ended the menu
//            for the caller to dispatch
//   Items: 1 save, 2 and 4 load through the file chooser, 3 the exit prompt, 5 the output menu
//   (Enter, Esc, "[" or "]" from it show this menu again; any other key is returned), 6 the
//   calculation report of the section, written as a plot file is. A failed save or load is said on
//   row 0 of the band and waits for one key; a failed load leaves the section as it was.
#pragma once
#include <string>

#include "device/graphics_device.h"
#include "base/text866.h"

void FILE_MENU(const Text &title, KeyCode *key);

// The calculation report of item 6, which the section's folder cannot make itself: the program's
// start-up fills the slots with its calculator's report; until then the item says that no report
// is available.
struct FileReportHooksRecord {
    // A report is linked; false: the item says so and asks nothing.
    bool Linked;
    // The extension the report's file takes (".PDF").
    const char *Extension;
    // The document of the section now in the table with its load case, named after the file the
    // section was last read from or saved to (PsetTitle) and under its title. The section, its
    // results and the screen's picture are as they were afterwards. False with *why (CP866).
    bool (*Make)(std::string *bytes, Text *why);
    // The report's file stands complete at the host path (the browser's page offers it for download).
    void (*Written)(const std::string &path);
};
extern FileReportHooksRecord FileReportHooks;
// Empties the slots: no report.
void FILE_REPORT_HOOKS_RESET(void);
