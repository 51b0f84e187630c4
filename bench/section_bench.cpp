// The analysis of a full section, SECT_PROPS and SECT_STRESS on 50 profiles, beside a bare loop of
// the shoelace sums over the same outline points in the same precision: the section unchanged since
// the last computation, and with one profile moved before each one. Mixed kinds (argument 7) and
// rectangles alone (argument 1).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_sections.h"
#include "section/outline.h"
#include "section/properties.h"
#include "section/stress.h"

namespace {

// The points of every profile's outline as the properties integrate them, element by element.
struct BarePoints {
    std::vector<double> x, y;
    std::vector<int> first, last; // index ranges of the closed elements
};

void CollectPoints(BarePoints *points)
{
    *points = BarePoints{};
    for (int16_t n = 1; n <= PROF_SLOTS_IN_USE(); n++) {
        if (ProfileTable.Kind[n] > KIND_PIPE)
            continue;
        PROF_OUTLINE_AT(n, 0.0f, 0.0f);
        for (int16_t e = 1; e <= GeometryBuffer.ElementCount; e++) {
            int16_t start = 0, last = 0;
            BUF_RANGE(e, &start, &last);
            if (start <= 0 || last < start)
                continue;
            points->first.push_back(static_cast<int>(points->x.size()));
            for (int16_t j = start; j <= last; j++) {
                Real32 x = 0, y = 0, z = 0;
                BUF_GET(j, &x, &y, &z);
                points->x.push_back(x);
                points->y.push_back(y);
            }
            points->last.push_back(static_cast<int>(points->x.size()) - 1);
        }
    }
}

void StartSection(benchmark::State &state)
{
    BenchStart();
    BenchRandom random{2024};
    BenchSection(&random, 50, static_cast<int>(state.range(0)));
}

void Analyse(void)
{
    SECT_PROPS();
    const SectionPropertiesRecord &p = SectionProperties;
    SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
                p.Jxy);
    benchmark::DoNotOptimize(StressState.SigmaAtWMax);
}

// A, Sx, Sy, Ixx, Iyy and Ixy in one pass: double terms, each added to a 32-bit sum.
void BM_BareShoelace(benchmark::State &state)
{
    StartSection(state);
    BarePoints points;
    CollectPoints(&points);
    for (auto _ : state) {
        Real32 A = 0, Sx = 0, Sy = 0, Ixx = 0, Iyy = 0, Ixy = 0;
        for (size_t e = 0; e < points.first.size(); e++) {
            double xp = points.x[points.last[e]], yp = points.y[points.last[e]];
            for (int j = points.first[e]; j <= points.last[e]; j++) {
                const double x = points.x[j], y = points.y[j];
                const double c = x * yp - xp * y;
                A = SaturatedReal32(A + c);
                Sx = SaturatedReal32(Sx + (x + xp) * c);
                Sy = SaturatedReal32(Sy + (y + yp) * c);
                Ixx = SaturatedReal32(Ixx + (y * y + y * yp + yp * yp) * c);
                Iyy = SaturatedReal32(Iyy + (x * x + x * xp + xp * xp) * c);
                Ixy = SaturatedReal32(Ixy + (x * yp + 2 * x * y + 2 * xp * yp + xp * y) * c);
                xp = x;
                yp = y;
            }
        }
        benchmark::DoNotOptimize(A + Sx + Sy + Ixx + Iyy + Ixy);
    }
    state.counters["points"] = static_cast<double>(points.x.size());
    BUF_SHUTDOWN();
}
BENCHMARK(BM_BareShoelace)->Arg(7)->Arg(1)->ArgName("kinds")->Unit(benchmark::kMicrosecond);

void BM_SectionPropsAndStress(benchmark::State &state)
{
    StartSection(state);
    Analyse();
    for (auto _ : state)
        Analyse();
    state.counters["profiles/s"] = benchmark::Counter(50.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    BUF_SHUTDOWN();
}
BENCHMARK(BM_SectionPropsAndStress)->Arg(7)->Arg(1)->ArgName("kinds")->Unit(benchmark::kMicrosecond);

// Profile 25 steps to and fro by a millimetre before every computation, as a drag moves it.
void BM_SectionPropsAndStressOneMoved(benchmark::State &state)
{
    StartSection(state);
    Analyse();
    const Real32 x = ProfileTable.X[25];
    bool away = false;
    for (auto _ : state) {
        away = !away;
        ProfileTable.X[25] = away ? x + 1.0f : x;
        Analyse();
    }
    BUF_SHUTDOWN();
}
BENCHMARK(BM_SectionPropsAndStressOneMoved)->Arg(7)->Arg(1)->ArgName("kinds")->Unit(benchmark::kMicrosecond);

} // namespace
