// The program's own vector font: the built-in glyph table, its loaded index and the drawing of texts
// as pen moves and lines through the device.
#pragma once
#include <cstdint>

#include "base/text866.h"

// A font table is read pairwise up to its end byte or this many bytes; the built-in one holds 2561.
constexpr int FONT_TABLE_MAX = 2562;
// Room for the points of all glyphs of both sets; set 1 shares the points of set 0.
constexpr int FONT_POINT_MAX = 4001;
// Glyph slots: codes 0-255 of set 0, then the same codes of set 1.
constexpr int FONT_SLOTS = 512;

// The built-in font as bytes: pairs (X, Y); (c, 255) opens the glyph of code c; X > 128 is a pen
// move to 256 - X; Y > 128 stands for Y - 256; a pair starting with 255 ends the table. Built from
// the readable glyph list when the program is compiled: FONT_TABLE_MAX bytes, BuiltInFontLength of
// them used.
extern const uint8_t *const BuiltInFontTable;
extern const int16_t BuiltInFontLength;
// The table LoadStrokeFont reads, FONT_TABLE_MAX bytes: the built-in one after StrokeFontStart.
extern const uint8_t *FontTable;

// The loaded index of the font, filled at start and released at the end of the run.
struct StrokeFontRecord {
    uint8_t count[FONT_SLOTS];  // points of each glyph slot; 0 draws nothing
    int16_t first[FONT_SLOTS];  // index of the slot's first point
    uint8_t *pointX;            // FONT_POINT_MAX X values as stored (pen flag included), or null
    uint8_t *pointY;            // FONT_POINT_MAX Y values as stored (offset form), or null
    int16_t pointsUsed;         // the next free point
};
extern StrokeFontRecord StrokeFont;

// One point of a loaded glyph, decoded: its offsets in glyph units (x along the baseline, y up) and
// whether the pen moves to it rather than drawing a line to it.
struct GlyphPointRecord {
    int32_t x, y;
    bool move;
};

// The j-th point of glyph slot g: false past the glyph's last point, beyond the stored points or
// with the font released, so a loop over a glyph's points ends there.
inline bool GlyphPoint(int g, int j, GlyphPointRecord *point)
{
    if (StrokeFont.pointX == nullptr || StrokeFont.pointY == nullptr || j >= StrokeFont.count[g])
        return false;
    const int p = StrokeFont.first[g] + j;
    if (p < 0 || p >= FONT_POINT_MAX)
        return false;
    const int32_t x = StrokeFont.pointX[p], y = StrokeFont.pointY[p];
    point->move = x > 128;
    point->x = point->move ? 256 - x : x;
    point->y = y > 128 ? y - 256 : y;
    return true;
}

// 0: "\" and "|" switch lowered and raised writing and are not drawn; 1: they switch and are drawn
// as well; 2: they are ordinary characters.
extern int16_t TextEscapeMode;

// The font's start: FontTable the built-in one; reserves the point arrays, clears every count,
// loads set 0 from point 0 and copies its slots to set 1; TextEscapeMode 0.
void StrokeFontStart();

// Reads FontTable into the slots of the given set (0 or 1) from the next free point on; the first
// definition of a code wins. Gives back the number of points used.
int16_t LoadStrokeFont(int16_t set);

// Releases the point arrays; every glyph then draws nothing.
void FreeStrokeFont();

// Draws text with its first character's baseline origin at (x0, y0), the baseline of the whole text
// ending at (x1, y1) and the first character's top at (x2, y2), viewport pixels, in glyph set 0 or 1.
void DrawStrokeText(const Text &text, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2,
                    int16_t y2, int16_t set);

// Draws text horizontally, baseline at y, characters height pixels tall and width pixels apart;
// an empty text draws nothing.
void DrawText(const Text &text, int16_t x, int16_t y, int16_t height, int16_t width);
