// Faults met by the built calculator: each file that cannot be read is said on stderr with its
// name, the other files are still worked out, the exit code tells that one failed, and no file is
// changed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/faults/faults_fixture.h"
#include "tests/support/command_run.h"

namespace faults {
namespace {

// The built calculator in the folder with the arguments, always in JSON; its stdout and stderr are
// kept outside the folder.
CommandRun Calculator(const fs::path &dir, const std::string &args)
{
    return RunCalculator(dir, "--json " + args);
}

TEST_F(FaultRun, TheCalculatorSaysEachFileItCannotReadAndWorksOutTheOthers)
{
    if (!CalculatorBuilt())
        GTEST_SKIP() << "the calculator is not built";
    struct Case {
        const char *what;
        ChildUser user;
        void (*prepare)(const fs::path &dir); // makes BAD.ZEL, or what stands for it
        const char *arg;
        const char *said; // the line on stderr
    };
    const Case cases[] = {
        {"a missing file", AS_SELF, [](const fs::path &) {}, "BAD.ZEL", "BAD.ZEL: Файл не найден"},
        {"a directory", AS_SELF, [](const fs::path &dir) { fs::create_directory(dir / "BAD.ZEL"); }, "BAD.ZEL",
         "BAD.ZEL: Ошибка чтения файла"},
        {"a file the user may not read", AS_NOBODY,
         [](const fs::path &dir) {
             WriteBytes(dir / "BAD.ZEL", ThreeProfilesFile(""));
             fs::permissions(dir / "BAD.ZEL", fs::perms::none);
         },
         "BAD.ZEL", "BAD.ZEL: Файл не открывается"},
        {"a value that is not a number", AS_SELF,
         [](const fs::path &dir) {
             std::string bytes = ThreeProfilesFile("");
             bytes.replace(bytes.find("100.000"), 7, "    inf");
             WriteBytes(dir / "BAD.ZEL", bytes);
         },
         "BAD.ZEL", "BAD.ZEL: line 6: Не число \"inf\" (профиль 1: D1)"},
        {"a name CP866 cannot hold", AS_SELF,
         [](const fs::path &dir) { WriteBytes(dir / "Träger.ZEL", ThreeProfilesFile("")); }, "Träger.ZEL",
         "Träger.ZEL: the name cannot be given to the program (CP866, at most 255 characters)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        WriteBytes(dir / "GOOD.ZEL", ThreeProfilesFile("Годный"));
        WriteBytes(dir / "Балка.ZEL", ThreeProfilesFile("Годный"));
        c.prepare(dir);
        const Tree before = TreeOf(dir);
        InChild(c.user, [&] {
            const CommandRun r = Calculator(dir, std::string("GOOD.ZEL '") + c.arg + "' Балка.ZEL");
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err, std::string(c.said) + "\n");
            // the files before and after it worked out, one JSON object a line
            EXPECT_NE(r.out.find("{\"file\":\"GOOD.ZEL\""), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("\n{\"file\":\"Балка.ZEL\""), std::string::npos) << r.out;
        });
        EXPECT_TRUE(NothingLost(before, TreeOf(dir)));
    }
}

TEST_F(FaultRun, ResultsThatCannotReachStandardOutputFailTheRun)
{
    if (!CalculatorBuilt() || !fs::exists("/dev/full"))
        GTEST_SKIP() << "the calculator is not built, or there is no /dev/full";
    EmptyFolder();
    WriteBytes(dir / "GOOD.ZEL", ThreeProfilesFile("Годный"));
    const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
    // the table and the JSON alike: every byte goes to a device that is always full
    for (const char *format : {"", "--json "}) {
        SCOPED_TRACE(format);
        const std::string cmd = "cd '" + dir.string() + "' && " + CalculatorCommand() + " " + format +
                                "GOOD.ZEL >/dev/full 2>'" + err.string() + "'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(ReadBytes(err),
                  "kremika-calc: the results could not be written to standard output: No space left on device\n");
    }
    fs::remove(err);
}

} // namespace
} // namespace faults
