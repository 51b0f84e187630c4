// The plot files: the ".UGF" pen-plotter file and the ".GEO" coordinate file, their data lines, their
// standard writers and the coordinate file's group writer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/numbers.h"
#include "base/text866.h"

// The file a writer is writing. Every line goes through it, and a write that fails is remembered so
// that the caller can throw the file away instead of keeping a cut one.
struct PlotFileRecord {
    std::FILE *File; // the open plot file while a writer runs; null otherwise, and nothing is written
    int32_t Lines;   // lines written by the running or the last writer, the failed one included
    bool Failed;     // a write failed; nothing more has gone into the file since
};
extern PlotFileRecord PlotFile;

// Called before each line of a plot file (numbered from 1); false makes that write fail as a full disk
// would. Tests replace it; PLOT_FILE_START puts back the one that lets every write through.
extern bool (*PlotWriteHook)(int32_t lineNumber);

// The start of this module: no file, nothing failed, every write let through.
void PLOT_FILE_START(void);

// The texts of the data lines, without the line end: ".UGF" X, Y with 2 decimals and ".GEO" X, Y, Z
// with 3, each right-aligned in 5 characters or as many as the number needs, then the pen number.
std::string UgfDataLine(Real32 x, Real32 y, int16_t pen);
std::string GeoDataLine(Real32 x, Real32 y, Real32 z, int16_t pen);

// One line into PlotFile, ended by carriage return and line feed.
void PLOT_FILE_LINE(const std::string &text);
// One ".UGF" data line into PlotFile: the line writer of the plot strokes while the ".UGF" writer runs.
void UGF_LINE(Real32 x, Real32 y, int16_t pen);
// One ".GEO" data line into PlotFile.
void GEO_LINE(Real32 x, Real32 y, Real32 z, int16_t pen);

// The standard PLOT_UGF: the thickness dialogue, the header confirmed in the band, the picture drawn
// and plotted with OutputMode 2 (BUF_PICTURE: OutputMode as it was afterwards, also when a key stopped
// the picture, and a repaint asked for meanwhile left to the caller's redraw), the terminator
// " 0.00  0.00 -1". The name is not used.
void PLOT_UGF_WRITER(std::FILE *file, const Text &fileName);
// The standard PLOT_GEO: the header, the picture drawn and written with OutputMode 3 as BUF_PICTURE
// runs it, colour 15, the terminator " 0 0 0 -1".
void PLOT_GEO_WRITER(std::FILE *file, const Text &fileName);

// The group in the ".GEO" file, each element in ExportColour and drawn once more while it is written:
// a polyline's first point with the colour as its pen number and the rest with 0, segment pairs two
// by two (an odd last point has no partner and is left out, as the screen replay leaves it), a lone
// point with the colour. The device colour is 15 afterwards.
void GEO_GROUP(void);
