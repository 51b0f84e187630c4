// The title banner: the product name in block letters with the lines naming the kind of system, the
// module, the version and the place and year of issue.
#pragma once
#include <cstdint>

#include "base/numbers.h"
#include "base/text866.h"

constexpr int BANNER_BLOCK_ROWS = 9;
// The product name in block letters: every non-blank character is one filled cell.
extern const char *const BannerBlockRows[BANNER_BLOCK_ROWS];

struct BannerStateRecord {
    Text Title;        // what the last TITLE_BANNER was given, so that a repaint draws it again
    Real32 Version;
    int16_t Year;
    int16_t Line;      // the line drawn last, counted from 1; 0 before the first
    int16_t CellWidth; // a: (viewport width - 20) / 80, to the nearest pixel
    int16_t LineUnit;  // b: viewport height / 50, to the nearest pixel; a line is 2 b high
};
extern BannerStateRecord BannerState;

// The banner's start: no title, version 0, year 0, no line drawn.
void BANNER_START(void);

// Draws the banner for the module title, the version and the year, then waits up to nine times 10 ms,
// ending at once when a key is waiting; the key stays queued.
void TITLE_BANNER(const Text &title, Real32 version, int16_t year);
// The banner again as the last TITLE_BANNER drew it, without the wait: the host window's paint
// procedure while the banner is on the screen.
void BANNER_REPAINT(void);

// The next line as stroke-font text from x = 1 on its base, b high and a apart.
void BANNER_TEXT(const Text &line);
// The next line as block cells: a cell a wide and 2 b high below the line's base for every non-blank
// character of the pattern row.
void BANNER_BLOCKS(const char *row);

// The banner's own text lines.
Text BannerTitleLine(const Text &title);
Text BannerVersionLine(Real32 version);
Text BannerPlaceLine(int16_t year);
