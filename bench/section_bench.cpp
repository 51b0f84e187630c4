// The analysis of a full section: SECT_PROPS and SECT_STRESS on 50 profiles of every kind, each
// outline generated twice, as every redraw of the main menu does.
#include <benchmark/benchmark.h>

#include "bench_sections.h"
#include "section/properties.h"
#include "section/stress.h"

namespace {

void BM_SectionPropsAndStress(benchmark::State &state)
{
    BenchStart();
    BenchRandom random{2024};
    BenchSection(&random, 50);
    for (auto _ : state) {
        SECT_PROPS();
        const SectionPropertiesRecord &p = SectionProperties;
        SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
                    p.Jxy);
        benchmark::DoNotOptimize(StressState.SigmaAtWMax);
    }
    state.counters["profiles/s"] = benchmark::Counter(50.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    BUF_SHUTDOWN();
}
BENCHMARK(BM_SectionPropsAndStress)->Unit(benchmark::kMicrosecond);

} // namespace
