// The batch calculator over a directory of 1000 generated files of 50 profiles each: the whole
// per-file work in process through the entry the built calculator uses, and the built program over
// the directory with --jobs 1 and with its default of one process per processor; and that entry on
// the one 50-profile lattice file again and again.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_sections.h"
#include "base/host_workers.h"
#include "calc/calc_jobs.h"
#include "section/profile_file.h"
#include "base/text866.h"

namespace {

constexpr int FILE_COUNT = 1000;

// The generated files, in a directory of their own under the system's temporary directory.
struct BenchFiles {
    std::filesystem::path dir;
    std::vector<std::string> names;
};

// Writes FILE_COUNT files of 50 profiles each through the program's own profile-set writer.
void MakeFiles(BenchFiles *files, const char *tag)
{
    files->dir = std::filesystem::temp_directory_path() /
                 ("kremika-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(files->dir);
    files->names.clear();
    BenchRandom random{7};
    char name[32];
    for (int i = 0; i < FILE_COUNT; ++i) {
        BenchSection(&random, 50);
        std::snprintf(name, sizeof name, "S%04d.ZEL", i);
        const std::filesystem::path p = files->dir / name;
        std::ofstream(p, std::ios::binary) << PSET_FORMAT(Cp866("Сечение"));
        files->names.push_back(p.string());
    }
}

void BM_CalcThousandFilesInProcess(benchmark::State &state)
{
    BenchStart();
    BenchFiles files;
    MakeFiles(&files, "in-process");
    const bool json = state.range(0) != 0;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string &file : files.names) {
            CalcFileOutput out;
            CALC_FILE_WORK(file, json, false, &out);
            if (!out.ok) {
                state.SkipWithError(out.error.c_str());
                break;
            }
            bytes += out.text.size();
            benchmark::DoNotOptimize(out.text.data());
        }
    }
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(FILE_COUNT) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    std::filesystem::remove_all(files.dir);
    BUF_SHUTDOWN();
}
BENCHMARK(BM_CalcThousandFilesInProcess)->Arg(0)->Arg(1)->ArgName("json")->Unit(benchmark::kMillisecond)->Iterations(1);

// The per-file work on the 50-profile hatched lattice (the section of the redraw, LATTICE.ZEL of
// kremika_bench_sections), the file whose instructions the calculator's per-file goal counts, run
// again and again through the same entry.
void BM_CalcLatticeFile(benchmark::State &state)
{
    BenchStart();
    LatticeSection();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kremika-bench-lattice-" + std::to_string(::getpid()) + ".ZEL");
    std::ofstream(file, std::ios::binary) << PSET_FORMAT(Cp866("Сечение"));
    const bool json = state.range(0) != 0;
    for (auto _ : state) {
        CalcFileOutput out;
        CALC_FILE_WORK(file.string(), json, false, &out);
        if (!out.ok) {
            state.SkipWithError(out.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(out.text.data());
    }
    std::filesystem::remove(file);
    BUF_SHUTDOWN();
}
BENCHMARK(BM_CalcLatticeFile)->Arg(0)->Arg(1)->ArgName("json")->Unit(benchmark::kMicrosecond);

#ifdef KREMIKA_CALC
// The real program, started once per iteration over all 1000 files, its output thrown away; jobs 0
// leaves the default, one process per processor.
void BM_CalcThousandFilesProcess(benchmark::State &state)
{
    BenchStart();
    BenchFiles files;
    MakeFiles(&files, "process");
    const std::string jobs = state.range(0) > 0 ? " --jobs " + std::to_string(state.range(0)) : "";
    const std::string command = "cd '" + files.dir.string() + "' && '" KREMIKA_CALC "'" + jobs + " *.ZEL >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("kremika-calc failed");
            break;
        }
    }
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(FILE_COUNT) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["processors"] = HOST_PROCESSORS();
    std::filesystem::remove_all(files.dir);
    BUF_SHUTDOWN();
}
BENCHMARK(BM_CalcThousandFilesProcess)->Arg(1)->Arg(4)->Arg(0)->ArgName("jobs")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
#endif

} // namespace
