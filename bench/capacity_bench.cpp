// Speed of the analyses beyond the elastic sums: the warping analysis (mesh, assembly, factoring and
// the three solves) of an IPE 300 and of the 50-profile section at the default mesh, and the plastic
// moduli of the 50-profile section, single-threaded. The element counts are reported as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_sections.h"
#include "calc/calc_report.h"
#include "calc/plastic.h"
#include "calc/regions.h"
#include "calc/warping.h"

namespace {

void Beam()
{
    BenchStart();
    ProfileTable.Count = 1;
    PROF_PUT(1, KIND_IBEAM, 0, 0, 0, 0);
    PROF_PUTDIM(1, 150, 300, 10.7f, 7.1f, 15, 0);
}

void Scattered()
{
    BenchStart();
    BenchRandom r{2024};
    BenchSection(&r, 50);
}

void Warping(benchmark::State &state, void (*section)())
{
    section();
    RegionsRecord regions;
    REGIONS_SECTION(&regions);
    MaterialsRecord m;
    MATERIALS_DEFAULT(&m);
    WarpingRecord w;
    std::string error;
    for (auto _ : state) {
        if (!WARPING_SECTION(regions, {}, m.Reference, 0, &w, &error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(w.J);
    }
    state.counters["elements"] = static_cast<double>(w.Mesh.Elements.size());
    state.counters["nodes"] = static_cast<double>(w.Mesh.X.size());
    BUF_SHUTDOWN();
}

void BM_WarpingIpe300(benchmark::State &state)
{
    Warping(state, Beam);
}
BENCHMARK(BM_WarpingIpe300)->Unit(benchmark::kMillisecond);

void BM_WarpingFiftyProfiles(benchmark::State &state)
{
    Warping(state, Scattered);
}
BENCHMARK(BM_WarpingFiftyProfiles)->Unit(benchmark::kMillisecond);

void BM_PlasticFiftyProfiles(benchmark::State &state)
{
    Scattered();
    CalcResultRecord calc;
    CALC_SECTION("bench", &calc);
    RegionsRecord regions;
    REGIONS_SECTION(&regions);
    PlasticRecord p;
    for (auto _ : state) {
        PLASTIC_SECTION(regions, calc, {}, {}, &p);
        benchmark::DoNotOptimize(p.Axes.front().Wpl);
    }
    BUF_SHUTDOWN();
}
BENCHMARK(BM_PlasticFiftyProfiles)->Unit(benchmark::kMicrosecond);

} // namespace
