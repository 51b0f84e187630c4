// The geometry output's start and shutdown, and the plot hooks with their standard bodies.
#include "geometry/output.h"

#include "geometry/buffer.h"
#include "geometry/plot.h"
#include "geometry/replay.h"

void (*PLOT_PEN)(Real32 x, Real32 y, int16_t pen);
void (*PLOT_UGF)(std::FILE *file, const Text &fileName);
void (*PLOT_GEO)(std::FILE *file, const Text &fileName);

namespace {

// The file writers come with the plot-file output; until then a plot does nothing, so the hooks are
// always safe to call.
void NoPlot(std::FILE *, const Text &) {}

} // namespace

void GEOMETRY_OUTPUT_START(void)
{
    BUF_START();        // the point store, the element entries and the labels; no overflow file open
    PLOT_START();       // the plot's working paths, Thickness and StrokeSpacing
    BUF_OUTPUT_START(); // the replay's settings and BUF_FLUSH
    PLOT_PEN = PLOT_PEN_STANDARD;
    PLOT_UGF = NoPlot;
    PLOT_GEO = NoPlot;
}

void GEOMETRY_OUTPUT_SHUTDOWN(void)
{
    BUF_SHUTDOWN(); // erases each overflow file where it was created, whatever the directory is now
    PLOT_SHUTDOWN();
}
