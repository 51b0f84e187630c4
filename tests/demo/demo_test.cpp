// The demonstration of the font and the number entry on the headless presenter, driven by a key
// script, its shots compared pixel for pixel with the references; and the entry point's refusal of a
// bad key script before any run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "shell/demo.h"
#include "tests/support/device_start.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode;
    std::string err;
};

// Runs kremika headless in its own folder with the given script text and extra arguments.
RunResult RunKremika(const fs::path &dir, const std::string &script, const std::string &args = "")
{
    fs::create_directories(dir);
    std::ofstream(dir / "run.keys") << script;
    const std::string cmd = "cd '" + dir.string() + "' && '" + std::string(KREMIKA_BINARY_DIR) +
                            "/kremika' --headless --keys run.keys " + args + " 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    std::stringstream err;
    err << std::ifstream(dir / "stderr.txt").rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

class DemoScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = TestFolderPath("demo");
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

// The demonstration runs in a child of the test, on the headless presenter, until its script ends.
static void RunDemoInProcess(const fs::path &dir, const std::string &script)
{
    HeadlessOptions options;
    options.shotDir = dir.string();
    std::string error;
    if (!HeadlessConfigureText(options, script, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(64);
    }
    PlatReset();
    PlatUsePresenter(&HeadlessPresenter);
    DeviceReset();
    LinkWindowedDevice();
    DemoRun();
}

TEST_F(DemoScreens, FontSheetAndNumberEntryMatchTheReferences)
{
    fs::create_directories(dir);
    const std::string script = ReadBytes(TestDataPath("demo/demo.keys"));
    EXPECT_EXIT(RunDemoInProcess(dir, script), ::testing::ExitedWithCode(0), "key script ended");
    for (const char *shot : {"font_sheet", "number_entry", "number_done"})
        EXPECT_TRUE(PngMatchesGolden(std::string("demo/golden/") + shot + ".png",
                                     (dir / (std::string(shot) + ".png")).string()));
}

TEST_F(DemoScreens, BadScriptsAreRefusedBeforeTheRun)
{
    struct Case {
        const char *script;
        const char *where;
    };
    const Case cases[] = {
        {"12\n  <Enterr>", "2:3"},
        {"<Move 10;20>", "1:7"},
        {"a b\n€", "2:1"},
    };
    for (const Case &c : cases) {
        const RunResult r = RunKremika(dir, c.script);
        EXPECT_EQ(r.exitCode, 64) << c.script;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << c.script << " -> " << r.err;
        EXPECT_FALSE(fs::exists(dir / "font_sheet.png"));
    }
}
