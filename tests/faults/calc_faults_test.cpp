// Faults met by the built calculator: each file that cannot be read is said on stderr with its
// name, the other files are still worked out, the exit code tells that one failed, and no file is
// changed.
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A name that is a named pipe blocked the calculator for ever in its opening, whatever it was given
// as: a section, a plot file to convert, a table of load cases, or the target of an export. Each is
// refused at once and the pipe stays as it was.
TEST_F(FaultRun, ANamedPipeIsRefusedWithoutWaiting)
{
    if (!CalculatorBuilt())
        GTEST_SKIP() << "the calculator is not built";
    EmptyFolder();
    WriteBytes(dir / "GOOD.ZEL", ThreeProfilesFile("Годный"));
    ASSERT_EQ(mkfifo((dir / "PIPE").c_str(), 0600), 0);
    struct Case {
        const char *args, *said;
    };
    const Case cases[] = {
        {"PIPE", "PIPE: Это не файл\n"},
        {"--ugf2svg PIPE out.svg", "PIPE: cannot be read (not a plain file)\n"},
        {"--loads PIPE GOOD.ZEL", "PIPE: is not a plain file\n"},
        {"--svg PIPE GOOD.ZEL", "PIPE: cannot be written (not a plain file, left as it is)\n"},
        {"--report PIPE.pdf GOOD.ZEL", ""},
    };
    ASSERT_EQ(mkfifo((dir / "PIPE.pdf").c_str(), 0600), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const CommandRun r = RunCalculator(dir, c.args);
        EXPECT_EQ(r.code, 1);
        if (*c.said != 0) {
            EXPECT_EQ(r.err, c.said);
        }
        EXPECT_TRUE(fs::is_fifo(dir / "PIPE"));
        EXPECT_TRUE(fs::is_fifo(dir / "PIPE.pdf"));
        EXPECT_FALSE(fs::exists(dir / "out.svg"));
    }
}

// A failed export removed the file that was there; and a target that is no plain file was removed
// too. Every export is written beside its target and takes its place only when whole: on a full
// disk the old file stays; a link to a file is written through and stays a link; the target's
// permission bits stay; a directory or a device is refused and left alone.
TEST_F(FaultRun, AnExportNeverDestroysTheFileThatWasThere)
{
    if (!CalculatorBuilt())
        GTEST_SKIP() << "the calculator is not built";
    const char *const exports[] = {"--svg OUT", "--png OUT", "--dxf OUT", "--report OUT.pdf", "--report OUT.svg"};
    for (const char *option : exports) {
        SCOPED_TRACE(option);
        EmptyFolder();
        WriteBytes(dir / "GOOD.ZEL", ThreeProfilesFile("Годный"));
        const std::string target = std::string(option).substr(std::string(option).find(' ') + 1);
        WriteBytes(dir / target, "old");
        const Tree before = TreeOf(dir);
        InChild(AS_SELF, [&] {
            if (MakeDiskFull(dir).empty()) {
                std::printf("[ passed over: no full disk can be made here ]\n");
                return;
            }
            const CommandRun r = Calculator(dir, std::string(option) + " GOOD.ZEL");
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err.rfind(target + ": cannot be written", 0), 0u) << r.err;
            EXPECT_TRUE(NothingLost(before, TreeOf(dir), {".filler"}));
        });
    }

    EmptyFolder();
    WriteBytes(dir / "GOOD.ZEL", ThreeProfilesFile("Годный"));
    WriteBytes(dir / "real.svg", "old");
    fs::permissions(dir / "real.svg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.svg", dir / "link.svg");
    fs::create_directory(dir / "dir.svg");
    CommandRun r = Calculator(dir, "--svg link.svg GOOD.ZEL");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.svg"));
    EXPECT_EQ(ReadBytes(dir / "real.svg").rfind("<?xml", 0), 0u);
    EXPECT_EQ(fs::status(dir / "real.svg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    r = Calculator(dir, "--dxf dir.svg GOOD.ZEL");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(fs::is_directory(dir / "dir.svg"));
    if (geteuid() == 0 && mknod((dir / "dev.svg").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        r = Calculator(dir, "--png dev.svg GOOD.ZEL");
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(fs::is_character_file(dir / "dev.svg"));
    }
    for (const fs::directory_entry &e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("~"), std::string::npos) << e.path() << " left behind";
}

// A section whose picture overflows into the buffer's files: fifty large pipes.
std::string FiftyPipes()
{
    const ProfileTableRecord t = ProfileTable;
    const LoadCaseRecord l = LoadCase;
    PROF_START();
    for (int i = 0; i < MAX_PROFILES; i++)
        PROF_ADD(KIND_PIPE, static_cast<Real32>(i % 10 * 600), static_cast<Real32>(i / 10 * 600), 0, 500, 480, 0, 0,
                 0, 0, false);
    LoadCase = LoadCaseRecord{4e7f, 0, 0, 50, 100};
    std::string bytes = PSET_FORMAT(Cp866("Трубы"));
    ProfileTable = t;
    LoadCase = l;
    return bytes;
}

// The calculator made its overflow files in the current folder: where they could not be made (here
// a folder in their place) the picture came out incomplete with exit code 0, and the harmless
// opening of a file was said as an error. They are the run's own, in a private temporary folder;
// where even that cannot hold them (a full disk) the picture is not written and the exit code is 1.
TEST_F(FaultRun, AnExportsOverflowFilesAreItsOwnAndAnIncompletePictureIsNotWritten)
{
    if (!CalculatorBuilt())
        GTEST_SKIP() << "the calculator is not built";
    EmptyFolder();
    WriteBytes(dir / "PIPES.ZEL", FiftyPipes());
    CommandRun r = Calculator(dir, "--svg whole.svg PIPES.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    fs::create_directory(dir / "BUF.TMP");
    fs::create_directory(dir / "BUFN.TMP");
    r = Calculator(dir, "--svg p.svg PIPES.ZEL");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(dir / "p.svg"), ReadBytes(dir / "whole.svg"));
    EXPECT_TRUE(fs::is_directory(dir / "BUF.TMP"));

    fs::create_directory(dir / "tmp");
    InChild(AS_SELF, [&] {
        const std::string full = MakeDiskFull(dir / "tmp");
        if (full.empty()) {
            std::printf("[ passed over: no full disk can be made here ]\n");
            return;
        }
        for (const char *option : {"--svg q.svg", "--png q.png", "--dxf q.dxf", "--report q.pdf"}) {
            SCOPED_TRACE(option);
            const CommandRun q =
                RunInFolder(dir, "TMPDIR='" + (dir / "tmp").string() + "' " + CalculatorCommand() + " --json " + option +
                                     " PIPES.ZEL");
            EXPECT_EQ(q.code, 1);
            if (full == "tmpfs") {
                EXPECT_NE(q.err.find("not written: the picture is incomplete"), std::string::npos) << q.err;
            }
        }
        for (const char *name : {"q.svg", "q.png", "q.dxf", "q.pdf"})
            EXPECT_FALSE(fs::exists(dir / name)) << name;
    });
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
