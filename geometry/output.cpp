// The geometry output's start and shutdown, and the plot hooks with their standard bodies.
#include "geometry/output.h"

#include "geometry/buffer.h"
#include "geometry/plot.h"
#include "geometry/plot_file.h"
#include "geometry/replay.h"

void (*PLOT_PEN)(Real32 x, Real32 y, int16_t pen) = PLOT_PEN_STANDARD;
void (*PLOT_UGF)(std::FILE *file, const Text &fileName) = PLOT_UGF_WRITER;
void (*PLOT_GEO)(std::FILE *file, const Text &fileName) = PLOT_GEO_WRITER;

void GEOMETRY_OUTPUT_START(void)
{
    BUF_START();        // the point store, the element entries and the labels; no overflow file open
    PLOT_START();       // the plot's working paths, Thickness and StrokeSpacing
    BUF_OUTPUT_START(); // the replay's settings and BUF_FLUSH
    PLOT_FILE_START();  // no plot file open, every write let through
    PLOT_PEN = PLOT_PEN_STANDARD; // the data line, then the same move on the screen
    PLOT_UGF = PLOT_UGF_WRITER;
    PLOT_GEO = PLOT_GEO_WRITER;
}

void GEOMETRY_OUTPUT_SHUTDOWN(void)
{
    BUF_SHUTDOWN(); // erases each overflow file where it was created, whatever the directory is now
    PLOT_SHUTDOWN();
}
