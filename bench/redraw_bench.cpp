// The full redraw of a section of 50 profile outlines, each followed by a group the size of its
// hatching, with the aids over it, on the windowed device over the memory surface at 640 x 480 and
// 1920 x 1080; reported per redraw and per lit pixel of the picture.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_sections.h"
#include "device/windowed_device.h"
#include "geometry/replay.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "section/outline.h"
#include "section/picture.h"
#include "toolkit/stroke_font.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"
#include "view/redraw.h"
#include "view/views.h"

namespace {

// A presenter that gives the window its size, keeps a clock and otherwise does nothing.
struct BenchPresenterRecord {
    int32_t width, height, clockMs;
};
BenchPresenterRecord BenchPresenter;

void BenchWindowCreated(const char *, int32_t *width, int32_t *height)
{
    *width = BenchPresenter.width;
    *height = BenchPresenter.height;
}
void BenchNothing(void) {}
void BenchInputPoint(bool) {}
void BenchTimeOfDay(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    const int32_t t = BenchPresenter.clockMs / 10;
    BenchPresenter.clockMs += 10;
    *h = static_cast<int16_t>(t / 360000);
    *m = static_cast<int16_t>(t / 6000 % 60);
    *s = static_cast<int16_t>(t / 100 % 60);
    *cs = static_cast<int16_t>(t % 100);
}
void BenchDelayBegin(int32_t) {}
int16_t BenchMessageBox(const char *, const char *) { return PLAT_ANSWER_NO; }
void BenchErrorBox(const char *) {}

const PresenterOps BenchPresenterOps = {
    BenchWindowCreated, BenchNothing,    BenchInputPoint, BenchNothing, BenchTimeOfDay,
    BenchDelayBegin,    BenchMessageBox, BenchErrorBox,   BenchNothing,
};

// The hatching of a profile is a group of parallel segments at its hatch step across the profile;
// here they cross the outline's bounding box at 45 degrees, at most as many as a group keeps in memory.
constexpr int HATCH_PAIRS_MAX = BUF_MEMORY_POINTS / 2;

void HatchingSizedGroup(Real32 step)
{
    const GeometryBufferRecord &g = GeometryBuffer;
    if (g.PointCount < 1 || !(step > 0))
        return;
    Real32 x0 = g.X[1], x1 = g.X[1], y0 = g.Y[1], y1 = g.Y[1];
    for (int i = 2; i <= g.PointCount; i++) {
        x0 = std::fmin(x0, g.X[i]);
        x1 = std::fmax(x1, g.X[i]);
        y0 = std::fmin(y0, g.Y[i]);
        y1 = std::fmax(y1, g.Y[i]);
    }
    const Real32 w = x1 - x0, h = y1 - y0, spacing = step * 1.4142136f;
    BUF_CLEAR();
    BUF_BEGINPAIRS();
    int pairs = 0;
    for (Real32 c = spacing / 2; c < w + h && pairs < HATCH_PAIRS_MAX; c += spacing, pairs++) {
        const Real32 top = c < h ? c : h, right = c < w ? c : w;
        BUF_POINT(x0 + c - top, y0 + top, 0);
        BUF_POINT(x0 + right, y0 + c - right, 0);
    }
    BUF_END();
}

void SectionPicture()
{
    WID_SCREEN_RESET();
    for (int16_t n = 1; n <= PROF_SLOTS_IN_USE(); n++) {
        GraphicsDevice.SetColor(14);
        PROF_OUTLINE(n);
        BUF_FLUSH();
        GraphicsDevice.SetColor(10);
        HatchingSizedGroup(ProfileTable.HatchStep[n]);
        BUF_FLUSH();
    }
}

// The designer's start-up on a drawing area of the given size, the section and a view fitted to it.
void StartRedrawBench(int32_t width, int32_t height)
{
    BenchPresenter = BenchPresenterRecord{width, height, 12 * 3600 * 1000};
    PlatReset();
    PlatUsePresenter(&BenchPresenterOps);
    DeviceReset();
    ToolkitStart();
    RegisterHostClass();
    DeviceStart();
    WID_START();
    BUF_START();
    BUF_OUTPUT_START();
    PROF_START();
    SECT_START();
    FillWindowedDevice(&GraphicsDevice);
    CreateHostWindow();
    PlatMessage m;
    while (PlatPeekMessage(&m)) {
    }
    WID_INIT();
    SECTION_START_VIEW();
    WID_RIS = SectionPicture; // the outlines and hatchings alone, without the analysis overlay
    LatticeSection();
    Real32 box[4] = {0, 0, 0, 0};
    WID_GRAN(&box[0], &box[1], &box[2], &box[3]);
    FitWorldWindow(box[0], box[1], box[2], box[3]);
}

// Pixels of the drawing area that the redraw left other than black.
double LitPixels()
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    double lit = 0;
    for (int32_t y = 0; y < ViewState.DrawHeight && y < h; y++)
        for (int32_t x = 0; x < w; x++)
            lit += p[y * w + x] != 0 ? 1 : 0;
    return lit;
}

void BM_RedrawSection(benchmark::State &state)
{
    StartRedrawBench(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    WID_REDRAW();
    const double lit = LitPixels();
    for (auto _ : state) {
        WID_REDRAW();
        benchmark::ClobberMemory();
    }
    state.counters["lit_pixels"] = lit;
    state.counters["time_per_lit_pixel"] =
        benchmark::Counter(lit, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    BUF_SHUTDOWN();
    FreeStrokeFont();
}
BENCHMARK(BM_RedrawSection)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

} // namespace
