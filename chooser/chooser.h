// The file chooser of the prompt band: the listing of the working directory's files or directories,
// its pages of two columns and three rows, the choice itself, and the two small questions of the
// commands that write files.
#pragma once
#include <cstdint>

#include "device/graphics_device.h"
#include "base/text866.h"

constexpr int DIR_LIST_MAX = 100;     // names one listing holds
constexpr int DIR_NAME_MAX = 8;       // characters of one listed name
constexpr int DIR_PREVIEW_MAX = 34;   // characters of a file's first line shown beside its name

// 0 lists files, 1 lists directories; 0 at every start of the chooser.
extern int16_t DirMode;
// The listed names in ascending byte order, slots 1..DirCount; slot 0 and the slots above DirCount
// hold empty names.
extern Text DirList[DIR_LIST_MAX + 1];
// The number of listed names, 0 to 100.
extern int16_t DirCount;
// True when the listing stopped at 100 names while the directory held more; the header then shows
// "+" after the count.
extern bool DirMore;
// The extension (with its ".") the listing reported for its first entry; a listed file is opened
// under its name followed by this.
extern Text PreviewExt;

// The start of this module: files listed, an empty listing.
void CHOOSER_START(void);

// Fills DirList, DirCount, DirMore and PreviewExt from the device's directory search for the
// current DirMode: the plain files matching mask, or the directories (".." among them) of the working
// directory. Latin letters are changed to capitals; equal names keep the order they came in.
void DIR_LIST(const Text &mask);

// Reads at most 34 characters of the first line of a file named in the program's way (found
// whatever the case of its letters on disk). False when the file cannot be opened or read.
bool DIR_FIRST_LINE(const Text &fileName, Text *line);

// Clears the band and draws the header and the rows top..top + 2 of the listing, in the file list
// with each file's first line beside its name; *rows = (DirCount + 1) div 2. A file whose first line
// cannot be read is reported once per listing, and the page is drawn after the report's key.
void DIR_PAGE(int16_t *top, int16_t *rows);

// Runs the chooser over the working directory with a file mask such as "*.ZEL". *name: the chosen
// file's name in capitals, without its extension; empty when the user left with Esc or chose an
// empty cell. Choosing a directory (Tab shows them) makes it the working directory for good; a
// directory that cannot be entered is reported and the chooser goes on.
void CHOOSE_FILE(const Text &mask, Text *name);

// Asks whether the existing file name may be written over; *key is the key pressed (0 for an
// extended key, whose scan code is taken with it).
void ASK_OVERWRITE(const Text &name, KeyCode *key);

// Says that output has finished and waits for a key, which is discarded.
void OUTPUT_DONE(void);
