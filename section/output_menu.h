// The output menu: the picture to the printer, to a ".UGF" plot file or to a ".GEO" coordinate file.
#pragma once
#include "device/graphics_device.h"
#include "base/text866.h"

// Runs the menu until a key other than its items ends it, and returns that key in *key. A plot file
// replaces an existing one only after the "Y" answer and only once it is complete; a file that cannot
// be created or written is reported in the band, waiting for a key, and leaves nothing behind.
void OUTPUT_MENU(KeyCode *key);

// The failure of an output file, as a plot file's is said: "Файл NAME не записан: why" on row 0 of the
// band, until a key (an extended key taken whole).
void OUTPUT_FAILED(const Text &name, const Text &why);

// The start of the menu's record: no plot file being written.
void OUTPUT_MENU_START(void);
// The end of the run: a plot file still being written (the window closed while its header is asked
// or its picture runs) is thrown away, so no temporary file is left, and the output is the screen's.
void OUTPUT_MENU_SHUTDOWN(void);
