// The built designer as a user runs it: a section built by keys and saved, the program restarted on
// that file against the built calculator, and every way out of the program leaving no temporary
// file behind.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "geometry/buffer.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "shell/shell.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Typed(int x, int y)
{
    return " G " + std::to_string(x) + " <Enter> " + std::to_string(y) + " <Enter> <Enter> ";
}

// Runs the built designer in the folder with the key script and the arguments.
CommandRun Designer(const fs::path &dir, const std::string &script, const std::string &args)
{
    WriteBytes(dir / "run.keys", script);
    const CommandRun r = RunInFolder(dir, "'" + BuiltProgram("kremika") + "' --headless --keys run.keys " + args);
    fs::remove(dir / "run.keys");
    return r;
}

// A section whose hatching holds more points than the memory store: its picture makes "BUF.TMP".
void WriteBigSection(const fs::path &file)
{
    PROF_START();
    ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, 0, 0, 0, 400, 300, 0, 0, 0, 0, false));
    ProfileTable.HatchStep[1] = 0.5f;
    PsetStatus status;
    ASSERT_TRUE(PSET_WRITE(Cp866(file.string()), Cp866("BIG"), &status)) << Utf8(status.what);
}

TEST_F(ShellRun, ASectionBuiltByKeysAndSavedShowsTheCalculatorsValuesWhenLoaded)
{
    if (!fs::exists(BuiltProgram("kremika")) || !fs::exists(BuiltProgram("kremika-calc")))
        GTEST_SKIP() << "the programs are not built";
    // a plate by two corners, an I-beam moved up and right and turned upright, the load case, the
    // File menu's save with a title, and the exit prompt
    const std::string build = "1 1" + Typed(0, 0) + Typed(100, 20) + "<Esc> 5 <Esc> <Up> <Up> <Up> <Right> <Right>" +
                              " 0 <Up> <Space> <Esc> 7 1500 <Enter> 8 -400 <Enter> 9 250 <Enter>" + Typed(30, 40) +
                              " 4 1 ROUND <Enter> Test <Enter> <C-z> 0";
    const CommandRun made = Designer(dir, build, "");
    ASSERT_EQ(made.code, 0) << made.err;
    ASSERT_TRUE(fs::exists(dir / "ROUND.ZEL")) << made.err;

    const CommandRun calc = RunInFolder(dir, "'" + BuiltProgram("kremika-calc") + "' --json ROUND.ZEL");
    ASSERT_EQ(calc.code, 0) << calc.err;
    const nlohmann::json j = nlohmann::json::parse(calc.out);
    ASSERT_EQ(j["Count"], 2);

    Run("<Ahead 100000> 6 <Esc> <C-z> 0", {"ROUND"});
    const MenuSnapshot screen = LastMenu("Профилей");
    EXPECT_EQ(screen[0], ItemText("Профилей", static_cast<Real32>(j["Count"].get<int>()), 4, 0));
    const char *items[][2] = {{"Площадь сечения", "Area"}, {"Xt", "Xt"}, {"Yt", "Yt"}, {"Jx", "Jx"}, {"Jy", "Jy"},
                              {"Jxy", "Jxy"},              {"Mx", "Mx"}, {"My", "My"}, {"N", "N"}};
    for (int i = 1; i <= 9; i++) {
        const Real32 v = j[items[i - 1][1]].get<Real32>();
        EXPECT_EQ(Utf8(screen[static_cast<size_t>(i)]), Utf8(ItemText(items[i - 1][0], v, 6, 2))) << items[i - 1][1];
    }
    EXPECT_EQ(LoadCase.Xf, 30);
    EXPECT_EQ(LoadCase.Yf, 40);
}

TEST_F(ShellRun, APictureBeyondTheMemoryStoreMakesTheOverflowFileAndTheShutdownErasesIt)
{
    WriteBigSection(dir / "BIG.ZEL");
    Start("<Ahead 100000> <C-z> 0", {"BIG"});
    ASSERT_EQ(ProfileTable.Count, 1);
    EXPECT_TRUE(GeometryBuffer.PointFile.open);
    EXPECT_TRUE(fs::exists(dir / "BUF.TMP"));
    KREMIKA_MAIN_LOOP();
    KREMIKA_SHUTDOWN();
    EXPECT_FALSE(fs::exists(dir / "BUF.TMP"));
}

TEST_F(ShellRun, EveryWayOutLeavesNoTemporaryFile)
{
    if (!fs::exists(BuiltProgram("kremika")))
        GTEST_SKIP() << "the designer is not built";
    struct Case {
        const char *what;
        const char *keys; // each waits for the main menu first, when the picture has been drawn
        bool scriptEnds;
    };
    const Case cases[] = {
        {"the exit prompt", "<Ahead 100000> <C-z> 0", false},
        {"the end of the key script", "<Ahead 100000> 0", true},
        {"the window closed and confirmed", "<Ahead 100000> <Close> <Yes>", false},
    };
    WriteBigSection(dir / "BIG.ZEL");
    for (const Case &c : cases) {
        const CommandRun r = Designer(dir, c.keys, "BIG");
        EXPECT_EQ(r.code, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find("key script ended") != std::string::npos, c.scriptEnds) << c.what << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir / "BUF.TMP")) << c.what;
        EXPECT_FALSE(fs::exists(dir / "BUFN.TMP")) << c.what;
    }
}

} // namespace
