// The frame a label of the group is written in, in the view plane, and the walk along its characters
// in the stroke font, where "\" and "|" switch to small writing and back: the plot strokes, the SVG
// writer and the DXF drawing all lay a label out from the same frame.
#pragma once
#include <cstdint>

#include "base/numbers.h"
#include "base/text866.h"
#include "toolkit/stroke_font.h"

// Label k's box in the view plane: P1 its origin, P2 the end of its baseline, P3 the top of its first
// character.
struct LabelFrameRecord {
    Text text;              // the label's characters as recorded
    int16_t glyphSet;       // the glyph set, 0 or 1
    Real32 u1, v1;          // P1
    RealX baseX, baseY;     // from P1 to P2
    RealX heightX, heightY; // from P1 to P3
};

// The frame of label k of the group (a label the group does not hold leaves an empty text at 0, 0).
void LabelFrame(int16_t k, LabelFrameRecord *f);

// Where the walk along a label stands, and the character it stands on.
struct LabelCellRecord {
    int count;                     // the characters walked: the text's first TEXT_MAX
    RealX stepX, stepY;            // from one cell to the next: the baseline over every character
    int next;                      // the next character to look at
    int cells;                     // the cells taken so far; a switch takes none
    RealX divisor, shiftX, shiftY; // the writing: glyph units per height, and its shift off the baseline
    int glyph;                     // the character's glyph slot, set 1 after the 256 of set 0
    RealX x, y;                    // the origin of the character's cell
};

// Starts the walk along f; false when the label has no character.
bool LabelCellsStart(const LabelFrameRecord &f, LabelCellRecord *c);
// Moves on to the next character that is drawn, passing the switches; false past the last. The step
// divides the baseline by every character, the switches included, though they take no cell.
bool NextLabelCell(const LabelFrameRecord &f, LabelCellRecord *c);
// Glyph point q of the current character in the view plane.
void LabelGlyphPoint(const LabelFrameRecord &f, const LabelCellRecord &c, const GlyphPointRecord &q, RealX *x,
                     RealX *y);
