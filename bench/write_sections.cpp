// Writes the benchmark sections as profile-set files into a folder, for the measures that run the
// built programs: LATTICE.ZEL (the hatched lattice of the redraw), MIXED.ZEL (50 profiles of every
// kind), PLAIN.ZEL (50 rectangles) and EMPTY.ZEL (no profile).
// Usage: kremika_bench_sections FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_sections.h"
#include "section/profile_file.h"

namespace {

bool Write(const std::filesystem::path &folder, const char *name)
{
    std::ofstream out(folder / name, std::ios::binary);
    out << PSET_FORMAT(Cp866("Сечение"));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kremika_bench_sections FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    BenchStart();
    bool ok = true;
    LatticeSection();
    ok = Write(folder, "LATTICE.ZEL") && ok;
    BenchRandom mixed{2024};
    BenchSection(&mixed, 50);
    ok = Write(folder, "MIXED.ZEL") && ok;
    BenchRandom plain{2024};
    BenchSection(&plain, 50, 1);
    ok = Write(folder, "PLAIN.ZEL") && ok;
    PROF_START();
    ok = Write(folder, "EMPTY.ZEL") && ok;
    BUF_SHUTDOWN();
    if (!ok)
        std::fprintf(stderr, "kremika_bench_sections: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
