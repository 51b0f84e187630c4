// The catalogue's cost to a run: reading the built-in tables at the first start (a later start in
// the same process keeps them, so each pass empties the catalogue first), and naming a
// profile by the row its shape matches (a keyed lookup, the same for a hit and a miss).
#include <benchmark/benchmark.h>

#include "section/catalogue.h"

namespace {

void BM_CatalogueStart(benchmark::State &state)
{
    for (auto _ : state) {
        CAT_CLEAR();
        CAT_START();
    }
    state.counters["rows"] = static_cast<double>(Catalogue.Rows.size());
}
BENCHMARK(BM_CatalogueStart)->Unit(benchmark::kMillisecond);

void BM_CatalogueName(benchmark::State &state)
{
    CAT_START();
    const CatalogueRow &row = Catalogue.Rows[Catalogue.Rows.size() / 2];
    const Real32 typed[6] = {20, 20, 2, 2, 2, 0};
    const bool hit = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hit ? CAT_PROFILE_NAME(row.kind, row.d) : CAT_PROFILE_NAME(5, typed));
}
BENCHMARK(BM_CatalogueName)->Arg(1)->Arg(0)->ArgName("hit");

} // namespace
