// The plot output in the whole program: the built designer on the headless presenter reaches the
// output menu from the File menu, writes both plot files and ends through its exit prompt.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

TEST(PlotScenario, TheFileMenuLeadsToBothPlotFiles)
{
    const fs::path dir = fs::temp_directory_path() / ("kremika-plotscenario-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(ExamplePath("PLATE.ZEL"), dir / "PLATE.ZEL");
    // File menu, output menu: ".UGF" (thickness, spacing, header), the notice; ".GEO" (header), the
    // notice; Esc back to the File menu and its exit prompt.
    std::ofstream(dir / "run.keys") << "4 5 2 OUT <Enter> <Enter> <Enter> <Enter> x\n"
                                       "3 OUT <Enter> <Enter> x <Esc> 3 0\n";
    const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(KREMIKA_BINARY_DIR) +
                            "/kremika' --headless --keys run.keys PLATE 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(dir / "stderr.txt");
    const std::string ugf = ReadBytes(dir / "OUT.UGF"), geo = ReadBytes(dir / "OUT.GEO");
    EXPECT_EQ(ugf.rfind("     X     Y  PenNo\r\n", 0), 0u);
    EXPECT_EQ(geo.rfind("     X     Y    Z  PenNo\r\n", 0), 0u);
    const std::string ugfEnd = "\r\n 0.00  0.00 -1\r\n", geoEnd = "\r\n 0 0 0 -1\r\n";
    EXPECT_TRUE(ugf.size() > ugfEnd.size() && ugf.compare(ugf.size() - ugfEnd.size(), ugfEnd.size(), ugfEnd) == 0);
    EXPECT_TRUE(geo.size() > geoEnd.size() && geo.compare(geo.size() - geoEnd.size(), geoEnd.size(), geoEnd) == 0);
    // the outline of the plate is in both, in pen 15
    EXPECT_NE(ugf.find("\r\n 0.00  0.00 15\r\n100.00  0.00 0\r\n"), std::string::npos);
    EXPECT_NE(geo.find("\r\n0.000 0.000 0.000 15\r\n100.000 0.000 0.000 0\r\n"), std::string::npos);
    // nothing else is left behind: no temporary file of a plot, no overflow file
    size_t entries = 0;
    for (const auto &e : fs::directory_iterator(dir)) {
        (void)e;
        entries++;
    }
    EXPECT_EQ(entries, 5u) << "PLATE.ZEL, run.keys, stderr.txt and the two plot files";
    fs::remove_all(dir);
}
