// The geometry output's start and shutdown, and the plot hooks with their standard bodies.
#include "geometry/output.h"

#include "geometry/buffer.h"
#include "geometry/replay.h"

void (*PLOT_PEN)(Real32 x, Real32 y, int16_t pen);
void (*PLOT_UGF)(std::FILE *file, const Text &fileName);
void (*PLOT_GEO)(std::FILE *file, const Text &fileName);

namespace {

// The plot writers come with the plot output; until then a pen move and a plot do nothing, so the
// hooks are always safe to call.
void NoPen(Real32, Real32, int16_t) {}
void NoPlot(std::FILE *, const Text &) {}

} // namespace

void GEOMETRY_OUTPUT_START(void)
{
    BUF_START();        // the point store, the element entries and the labels; no overflow file open
    BUF_OUTPUT_START(); // the replay's settings and BUF_FLUSH
    PLOT_PEN = NoPen;
    PLOT_UGF = NoPlot;
    PLOT_GEO = NoPlot;
}

void GEOMETRY_OUTPUT_SHUTDOWN(void)
{
    BUF_SHUTDOWN(); // erases each overflow file where it was created, whatever the directory is now
}
