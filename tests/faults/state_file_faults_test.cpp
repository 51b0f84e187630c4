// Faults in the state file "TEK.DAT" and the directory its second line names: all silent by design,
// the program starting in its own folder exactly as without the file; a folder named in Cyrillic
// letters is entered.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/faults/faults_fixture.h"

namespace faults {
namespace {

// The seven lines of a state file whose second line is the given CP866 text.
std::string StateFile(const std::string &line2)
{
    return "first\r\n" + line2 + "\r\nthree\r\nfour\r\nfive\r\nsix\r\n1 2 3 4 5\r\n";
}

TEST_F(FaultRun, AStateFileOrFolderThatCannotBeUsedIsPassedOverInSilence)
{
    // the band of a start without any state file, to compare every other start with
    const char *keys = "<Ahead 100000> 6 <Esc> <C-z> 0";
    Run(keys);
    const std::vector<BandPixels> plain = FaultWatch.bands;
    ASSERT_GT(plain.size(), 1u);

    struct Case {
        const char *what;
        ChildUser user;
        void (*prepare)(const fs::path &dir);
    };
    const Case cases[] = {
        {"no state file", AS_SELF, [](const fs::path &) {}},
        {"a state file the user may not read", AS_NOBODY,
         [](const fs::path &dir) {
             fs::create_directory(dir / "work");
             WriteBytes(dir / "TEK.DAT", StateFile("work"));
             fs::permissions(dir / "TEK.DAT", fs::perms::none);
         }},
        {"a directory named TEK.DAT", AS_SELF, [](const fs::path &dir) { fs::create_directory(dir / "TEK.DAT"); }},
        {"a state file of one line", AS_SELF, [](const fs::path &dir) { WriteBytes(dir / "TEK.DAT", "only\r\n"); }},
        {"a folder that does not exist here", AS_SELF,
         [](const fs::path &dir) { WriteBytes(dir / "TEK.DAT", StateFile("C:\\KREMIKA\\WORK\\")); }},
        {"a folder the user may not enter", AS_NOBODY,
         [](const fs::path &dir) {
             fs::create_directory(dir / "locked");
             fs::permissions(dir / "locked", fs::perms::none);
             WriteBytes(dir / "TEK.DAT", StateFile("locked"));
         }},
        {"a file where the folder should be", AS_SELF,
         [](const fs::path &dir) {
             WriteBytes(dir / "work", "a file");
             WriteBytes(dir / "TEK.DAT", StateFile("work"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        c.prepare(dir);
        const Tree before = TreeOf(dir);
        InChild(c.user, [&] {
            Run(keys);
            EXPECT_EQ(fs::current_path(), dir) << "the working folder as it was";
            EXPECT_TRUE(FaultWatch.bands == plain) << "the band as in a start without a state file";
        });
        EXPECT_TRUE(NothingLost(before, TreeOf(dir)));
    }
}

TEST_F(FaultRun, AStateFileNamingAFolderInCyrillicLettersEntersItAlsoOnAFullDisk)
{
    for (const bool full : {false, true}) {
        for (const char *line2 : {"Проект", "Проект\\", "проект/"}) {
            SCOPED_TRACE(std::string(line2) + (full ? " on a full disk" : ""));
            EmptyFolder();
            fs::create_directory(dir / "Проект");
            WriteBytes(dir / "tek.dat", StateFile(Cp866(line2))); // found whatever the case of its letters
            InChild(AS_SELF, [&] {
                if (full) {
                    ASSERT_FALSE(MakeDiskFull(dir).empty());
                }
                Run("<Ahead 100000> <C-z> 0");
                EXPECT_EQ(fs::current_path(), dir / "Проект");
            });
        }
    }
}

} // namespace
} // namespace faults
