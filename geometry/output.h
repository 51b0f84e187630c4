// The geometry output's start and shutdown: the buffer's stores, the output settings at their start
// values and the output hooks installed; at the end the stores released and the overflow files erased.
#pragma once
#include <cstdint>
#include <cstdio>

#include "base/numbers.h"
#include "base/text866.h"

// The plot hooks. GEOMETRY_OUTPUT_START installs their standard bodies (PLOT_PEN_STANDARD,
// PLOT_UGF_WRITER, PLOT_GEO_WRITER); nothing else assigns them, and callers never test them.
extern void (*PLOT_PEN)(Real32 x, Real32 y, int16_t pen);       // one pen move: pen > 0 travel, 0 draw
extern void (*PLOT_UGF)(std::FILE *file, const Text &fileName); // the picture into an open ".UGF" file
extern void (*PLOT_GEO)(std::FILE *file, const Text &fileName); // the picture into an open ".GEO" file

// Once at the program's start, after the view library's start and before the section model's: the
// buffer's stores allocated with its overflow files not open, the plot's working paths, the replay
// and plot settings at their start values (OutputMode, ExtentsFirst 0, ExportColour 15, the colour of
// recording 15, Thickness 0 but 1 for pen 15, StrokeSpacing 0.25), the flush hook and the plot hooks
// installed.
void GEOMETRY_OUTPUT_START(void);
// Once at the program's end: the stores and the working paths released, and "BUF.TMP" and
// "BUFN.TMP" closed and erased, each in the directory where this run created it, when it did.
void GEOMETRY_OUTPUT_SHUTDOWN(void);
