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
        if (!PROF_HAS_AREA(ProfileTable.Kind[n]))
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

// A, Sx, Sy, Ixx, Iyy and Ixy in one pass over flat arrays, by the properties' own edge terms.
void BM_BareShoelace(benchmark::State &state)
{
    StartSection(state);
    BarePoints points;
    CollectPoints(&points);
    for (auto _ : state) {
        ShoelaceSums sums{0, 0, 0, 0, 0, 0};
        for (size_t e = 0; e < points.first.size(); e++) {
            double xp = points.x[points.last[e]], yp = points.y[points.last[e]];
            for (int j = points.first[e]; j <= points.last[e]; j++) {
                SHOELACE_EDGE(xp, yp, points.x[j], points.y[j], &sums);
                xp = points.x[j];
                yp = points.y[j];
            }
        }
        benchmark::DoNotOptimize(sums);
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
