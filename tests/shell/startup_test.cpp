// The start-up: the profile set of the command line or else the state file's working directory, an
// argument that cannot be read, and the state file's own line rules.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "section/picture.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "shell/shell.h"
#include "tests/shell/shell_fixture.h"
#include "view/hooks.h"
#include "view/redraw.h"

namespace {

namespace fs = std::filesystem;

// The cases share one process and one folder, so each iteration rebuilds the starting state by
// hand and shuts down before the next start.
TEST_F(ShellRun, CommandLineOrStateFile)
{
    struct Case {
        const char *what;
        std::vector<std::string> args;
        const char *stateFile; // "TEK.DAT"; "@" stands for the test's folder; null: none
        int16_t count;         // profiles loaded
        const char *folder;    // the current directory after the start, under the test's folder
    };
    const char *toSub = "first line\nsub\\\n3\n4\n5\n6\n1 2 3 4 5\n";
    const Case cases[] = {
        {"PLATE loads PLATE.ZEL and the state file is not read", {"PLATE"}, toSub, 1, ""},
        {"the name in other letters", {"plate"}, toSub, 1, ""},
        {"a directory and an extension: only the name counts", {"other/PLATE.DAT"}, toSub, 1, ""},
        {"a DOS path", {"C:\\WORK\\PLATE.DAT"}, toSub, 1, ""},
        {"an argument without a name loads nothing", {"other/"}, toSub, 0, ""},
        {"line 2 with a trailing backslash", {}, toSub, 0, "sub"},
        {"backslashes, CR LF, the rest malformed", {}, "x\r\nsub\\inner\\\r\nnot numbers\r\n", 0, "sub/inner"},
        {"an absolute directory with a trailing slash", {}, "x\n@/sub/inner/\n", 0, "sub/inner"},
        {"a drive of another system is ignored", {}, "x\r\nC:\\KREMIKA\\\r\n", 0, ""},
        {"a directory that does not exist is ignored", {}, "x\nnowhere\\\n", 0, ""},
        {"a state file of one line", {}, "x\n", 0, ""},
        {"no state file", {}, nullptr, 0, ""},
    };
    fs::create_directories(dir / "sub" / "inner");
    // "other" stays empty, so the one profile loaded for "other/PLATE.DAT" can only come from
    // PLATE.ZEL in the test's folder.
    fs::create_directories(dir / "other");
    CopyExample("PLATE.ZEL");
    for (const Case &c : cases) {
        // An earlier case may have left the process in "sub" or "sub/inner", and the start works
        // from the current directory.
        fs::current_path(dir);
        // Without this the case with no state file would find the one written by the case before
        // it.
        fs::remove(dir / "TEK.DAT");
        if (c.stateFile != nullptr) {
            std::string text = c.stateFile;
            const size_t at = text.find('@');
            // The absolute path is known only at run time, so the first "@" is replaced here:
            // "@/sub/inner/" becomes the test's folder followed by "/sub/inner/".
            if (at != std::string::npos)
                text.replace(at, 1, dir.string());
            WriteBytes(dir / "TEK.DAT", text);
        }
        Start("<C-z> 0", c.args);
        EXPECT_EQ(ProfileTable.Count, c.count) << c.what;
        // Both sides are made canonical because the temporary directory may be reached through a
        // symbolic link, and because joining an empty folder leaves a trailing slash.
        EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(dir / c.folder)) << c.what;
        KREMIKA_MAIN_LOOP();
        // TearDown calls the shutdown once more after the last case, since "started" stays set, so
        // a repeated call has to be harmless.
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, StartSetsTheHooksAndTheInitialView)
{
    // The folder is fresh, so neither an argument nor a state file affects these values. The two
    // keys are left for the main loop below.
    Start("<C-z> 0");
    EXPECT_EQ(WID_RIS, SECTION_PICTURE);
    EXPECT_EQ(WID_GRAN, BUF_GRAN);
    EXPECT_EQ(RepaintHook, WID_REDRAW);
    EXPECT_EQ(ShutdownHook, KREMIKA_SHUTDOWN);
    EXPECT_EQ(ViewState.ArrowMode, 0);
    EXPECT_EQ(ViewState.PlaneFrameOn, 0);
    EXPECT_EQ(ViewState.Aspect, 1.0f);
    EXPECT_EQ(ProfileTable.HatchingOn, 1);
    EXPECT_EQ(ProfileTable.DefaultHatchStep, 2.0f);
    EXPECT_EQ(ProfileTable.DefaultHatchAngle, 45.0f);
    // x from -10 to 430 and y from -10 to 310 fit the window, square pixels
    EXPECT_EQ(ViewState.ScaleX, ViewState.ScaleY);
    // The scale is drawing units per pixel: 430 - (-10) = 440 units must fit across the width less
    // 7 pixels. The bound is one-sided because the two axes share a scale and one may have room to
    // spare; 0.9999 allows for rounding.
    EXPECT_GE(ViewState.ScaleX * static_cast<Real32>(ViewState.Viewport.width - 7), 440 * 0.9999f);
    EXPECT_GE(ViewState.ScaleY * static_cast<Real32>(ViewState.Viewport.height - 7), 320 * 0.9999f);
    // The shifts are the middle of the ranges: (-10 + 430) / 2 = 210 and (-10 + 310) / 2 = 150.
    EXPECT_EQ(ViewState.ShiftX, 210);
    EXPECT_EQ(ViewState.ShiftY, 150);
    KREMIKA_MAIN_LOOP();
    EXPECT_EQ(ShellState.PendingKey, '~');
}

TEST_F(ShellRun, AnArgumentThatCannotBeReadIsReportedAndTheSectionStaysEmpty)
{
    struct Case {
        const char *what;
        const char *name;
        const char *bytes; // the file's content; null: no file
    };
    const Case cases[] = {
        {"no such file", "MISSING", nullptr},
        {"not a profile set", "BROKEN", "garbage\r\n  x\r\n"},
    };
    for (const Case &c : cases) {
        const std::string file = std::string(c.name) + ".ZEL";
        if (c.bytes != nullptr)
            WriteBytes(dir / file, c.bytes);
        // the report waits for its key, which is the first the program waits for
        Start("<Ahead 100000> <Shot report.png> x <C-z> 0", {c.name});
        EXPECT_EQ(ProfileTable.Count, 0) << c.what;
        PsetStatus status;
        // Reading the same file again supplies the expected reason, so the test does not repeat
        // the reader's wording. The read must fail here, or the status would hold no reason to
        // compare.
        ASSERT_FALSE(PSET_READ(Cp866(file), &status));
        std::string expected = file + (status.line > 0 ? ", строка " + std::to_string(status.line) + ": " : ": ");
        expected += Utf8(status.what);
        // This draws the expected text on the live surface and compares pixels with the shot, so
        // it has to come before the shutdown.
        EXPECT_TRUE(BandShows("report.png", expected.c_str())) << c.what;
        KREMIKA_MAIN_LOOP();
        EXPECT_EQ(ShellState.PendingKey, '~') << c.what << ": the program goes on";
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, StateFileDirectoryLine)
{
    struct Case {
        const char *line, *dir;
    };
    // The line end goes first, then a single trailing separator, and the remaining backslashes
    // become slashes. Two trailing backslashes therefore leave "WORK/", and a lone one leaves
    // nothing.
    const Case cases[] = {
        {"WORK\\", "WORK"},        {"WORK/", "WORK"},     {"A\\B\\C", "A/B/C"}, {"A\\B\\\r\n", "A/B"},
        {"\\", ""},                {"WORK\\\\", "WORK/"}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StateFileDirectory(Cp866(c.line)), Cp866(c.dir)) << c.line;
}

} // namespace
