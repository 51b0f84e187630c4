// Saves stopped at every point: the program killed before each line of a profile-set file or of a
// plot file leaves under the name either the old file or the complete new one, never a mix or a
// cut file, and nothing a chooser would offer in their place.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/plot_file.h"
#include "section/output_menu.h"
#include "tests/faults/faults_fixture.h"
#include "base/host_files.h"

namespace faults {
namespace {

// The line before which the program is killed; 0 lets every line through.
int32_t KillAt = 0;
bool KillBeforeLine(int32_t n)
{
    if (n == KillAt)
        std::_Exit(0);
    return true;
}

const char OLD_BYTES[] = "the old file\r\n";

int32_t Lines(const std::string &bytes)
{
    int32_t n = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        n++;
    return n;
}

// After a stopped save: the name holds exactly one of the two wholes (or, null, there is no file of
// that name), and whatever else the save left behind is a temporary file that none of the program's
// masks takes (it is removed here).
void CheckLeft(const fs::path &dir, const std::string &name, const char *wanted, const char *what)
{
    if (wanted == nullptr)
        EXPECT_FALSE(fs::exists(dir / name)) << what;
    else
        EXPECT_TRUE(ReadBytes(dir / name) == wanted) << what << " under " << name;
    for (const auto &e : fs::directory_iterator(dir)) {
        const std::string leaf = e.path().filename().string();
        if (leaf == name || leaf == "SECT.ZEL")
            continue;
        for (const char *mask : {"*.ZEL", "*.UGF", "*.GEO", "*.TMP", "TEK.DAT"})
            EXPECT_FALSE(HostMaskMatch(Cp866(mask), HostCutName(leaf))) << leaf << " is taken by " << mask;
        fs::remove(e.path());
    }
}

TEST_F(FaultRun, AProfileSetSaveKilledBeforeAnyLineLeavesTheOldFileOrTheNew)
{
    // the largest section: fifty profiles, every line of the file a write of its own
    PROF_START();
    for (int i = 0; i < MAX_PROFILES; i++)
        ASSERT_TRUE(PROF_ADD(static_cast<int16_t>(1 + i % 6), static_cast<Real32>(10 * i), 0, 15, 20, 16, 2, 2, 2, 0,
                             false));
    const std::string wanted = PSET_FORMAT(Cp866("Пятьдесят"));
    const int32_t lines = Lines(wanted);
    ASSERT_EQ(lines, 5 + MAX_PROFILES + 1);
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an old file" : "a new file");
        for (int32_t n = 1; n <= lines + 1; n++) {
            SCOPED_TRACE(n);
            if (existed)
                WriteBytes(dir / "SAVED.ZEL", OLD_BYTES);
            KillAt = n;
            InChild(AS_SELF, [&] {
                PsetWriteHook = KillBeforeLine;
                PsetStatus status{};
                EXPECT_TRUE(PSET_WRITE(Cp866("SAVED.ZEL"), Cp866("Пятьдесят"), &status)) << Utf8(status.what);
            });
            const bool whole = n > lines;
            CheckLeft(dir, "SAVED.ZEL", whole ? wanted.c_str() : existed ? OLD_BYTES : nullptr,
                      whole ? "the new file" : existed ? "the old file" : "no file");
            fs::remove(dir / "SAVED.ZEL");
        }
    }
}

TEST_F(FaultRun, APlotFileKilledBeforeAnyLineLeavesTheOldFileOrTheNew)
{
    struct Kind {
        const char *item, *file, *after; // the output menu's item, the name, the writer's dialogues
    };
    const Kind kinds[] = {
        {"2", "OUT.UGF", "<Enter> <Enter> <Enter>"},
        {"3", "OUT.GEO", "<Enter>"},
    };
    // a small section, so that a program is killed before each of its lines in reasonable time
    PROF_START();
    ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, 0, 0, 0, 100, 40, 0, 0, 0, 0, false));
    ProfileTable.HatchStep[1] = 20;
    LoadCase.N = 100;
    WriteBytes(dir / "SECT.ZEL", PSET_FORMAT(Text()));
    Start("<Ahead 100000> <C-z> 0", {"SECT"});
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.file);
        const std::string keys = std::string(k.item) + " OUT <Enter> Y " + k.after + " x <Esc>";
        // the whole new file, from a run that is not stopped
        WriteBytes(dir / k.file, OLD_BYTES);
        KillAt = 0;
        InChild(AS_SELF, [&] {
            Play(keys);
            PlotWriteHook = KillBeforeLine;
            KeyCode key = 0;
            OUTPUT_MENU(&key);
        });
        const std::string wanted = ReadBytes(dir / k.file);
        const int32_t lines = Lines(wanted);
        ASSERT_GT(lines, 20);
        ASSERT_LT(lines, 400) << "the section is meant to be small";
        std::printf("[ killed before each of %d lines ] %s\n", static_cast<int>(lines), k.file);
        for (int32_t n = 1; n <= lines; n++) {
            SCOPED_TRACE(n);
            WriteBytes(dir / k.file, OLD_BYTES);
            KillAt = n;
            InChild(AS_SELF, [&] {
                Play(keys);
                PlotWriteHook = KillBeforeLine;
                KeyCode key = 0;
                OUTPUT_MENU(&key);
                ADD_FAILURE() << "the writer was not stopped";
            });
            CheckLeft(dir, k.file, OLD_BYTES, "the old file");
        }
        fs::remove(dir / k.file);
    }
}

} // namespace
} // namespace faults
