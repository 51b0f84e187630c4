// The ".UGF" converter of the batch calculator: a pen-plotter file, ours or an old one, read line by
// line and drawn as an SVG document, each pen in a base colour of the palette.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/numbers.h"

// The largest plot file read, in bytes.
constexpr int32_t UGF_MAX_BYTES = 64 << 20;
// Pen numbers are colour indices of the palette, 0..463; -1 ends the file.
constexpr int16_t UGF_PEN_MOST = 463;

// One data line: pen >= 1 travels to (x, y) with that pen, 0 draws to (x, y).
struct UgfMoveRecord {
    Real32 x, y;
    int16_t pen;
};

// A plot file as read: its header line and its data lines up to the terminator.
struct UgfFileRecord {
    std::string Header;
    std::vector<UgfMoveRecord> Moves;
};

// Reads the bytes of a plot file: the header line, then data lines of X, Y and a pen number
// separated by blanks (line ends CR LF or LF), up to the data line with pen -1. Lines after it may
// only be empty. False with *error "line N: what" for a data line without exactly three fields, a
// field that is not a number, a coordinate beyond the 32-bit range, a pen number below -1 or above
// 463, data after the terminator, or no terminator at all (N the line after the last).
bool UGF_PARSE(const std::string &bytes, UgfFileRecord *file, std::string *error);

// The base colour a pen is drawn in: pens 1-15 their own, the pens of each 64-step ramp (16-463) the
// base colour of the ramp's hue (grey 7, then blue 9, green 10, cyan 11, red 12, magenta 13,
// yellow 14); any other pen 15.
int16_t UGF_PEN_COLOUR(int16_t pen);

// The plot as an SVG document in the plane of the plot (x as u and y as v), the viewBox fitted to
// every point the pen travels or draws to. A line drawn before any pen was chosen starts at its own
// point in pen 15, as the plot writer's first pen is 15.
void UGF_SVG_TEXT(const UgfFileRecord &file, bool light, std::string *svg);

// Reads the plot file in (UTF-8 path) and writes its SVG to out. Nothing is written when the input
// cannot be read or is malformed; false with *error "IN: line N: what" or "OUT: what".
bool UGF_TO_SVG(const std::string &in, const std::string &out, bool light, std::string *error);
