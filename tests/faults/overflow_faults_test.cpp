// Faults in the overflow files "BUF.TMP" and "BUFN.TMP" of a picture larger than the buffer's memory:
// a full disk, a folder the user may not write, a directory or a link of that name, the file removed
// or replaced while the program holds it, and a working folder named in Cyrillic letters.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "section/picture.h"
#include "tests/faults/faults_fixture.h"
#include "view/hooks.h"

namespace faults {
namespace {

// A plate hatched so densely that its hatching holds more points than the memory store: every
// picture of it makes "BUF.TMP".
std::string BigSectionFile()
{
    const ProfileTableRecord t = ProfileTable;
    const LoadCaseRecord l = LoadCase;
    PROF_START();
    EXPECT_TRUE(PROF_ADD(KIND_RECTANGLE, 0, 0, 0, 400, 300, 0, 0, 0, 0, false));
    ProfileTable.HatchStep[1] = 0.5f;
    std::string bytes = PSET_FORMAT(Cp866("BIG"));
    ProfileTable = t;
    LoadCase = l;
    return bytes;
}

void BigSection(const fs::path &dir)
{
    WriteBytes(dir / "BIG.ZEL", BigSectionFile());
}

// The section's picture with a group of 300 short strokes after it, more elements than the memory
// store holds: every picture makes "BUFN.TMP".
void PictureWithManyElements(void)
{
    SECTION_PICTURE();
    BUF_CLEAR();
    for (int i = 0; i < 300; i++) {
        BUF_BEGIN();
        BUF_POINT(static_cast<Real32>(i), -20, 0);
        BUF_POINT(static_cast<Real32>(i), -25, 0);
    }
    BUF_END();
    BUF_FLUSH();
}

TEST_F(FaultRun, AnOverflowFileThatCannotBeMadeOrWrittenIsReportedAndTheProgramGoesOn)
{
    auto directory = [](const fs::path &dir) {
        BigSection(dir);
        fs::create_directory(dir / "BUF.TMP");
        WriteBytes(dir / "BUF.TMP" / "inside", "kept");
    };
    // the section drawn at the start, the calculation screen, the File menu and back
    const char *keys = "6 <Esc> 4 <Esc>";
    const FaultCase cases[] = {
        {"a full disk", AS_SELF, true, BigSection, nullptr, nullptr, {"BIG"}, keys, "BUF_PUT-Ошибка записи файла",
         {}, true},
        {"a folder the user may not write", AS_NOBODY, false, BigSection, nullptr, nullptr, {"BIG"}, keys,
         "BUF_PUT-Ошибка создания файла", {}, true},
        {"a directory of that name", AS_SELF, false, directory, nullptr, nullptr, {"BIG"}, keys,
         "BUF_PUT-Ошибка создания файла", {}, true},
    };
    for (const FaultCase &c : cases)
        Check(c);
}

TEST_F(FaultRun, TheEntryFileFailsTheSameWay)
{
    const FaultCase cases[] = {
        {"a full disk", AS_SELF, true, nullptr, nullptr, nullptr, {}, "6 <Esc>", "BUF_PUTNA-Ошибка записи файла", {},
         true},
        {"a folder the user may not write", AS_NOBODY, false, nullptr, nullptr, nullptr, {}, "6 <Esc>",
         "BUF_PUTNA-Ошибка создания файла", {}, true},
        {"a directory of that name", AS_SELF, false,
         [](const fs::path &dir) { fs::create_directory(dir / "BUFN.TMP"); }, nullptr, nullptr, {}, "6 <Esc>",
         "BUF_PUTNA-Ошибка создания файла", {}, true},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        if (c.prepare)
            c.prepare(dir);
        InChild(c.user, [&] {
            if (c.fullDisk) {
                ASSERT_FALSE(MakeDiskFull(dir).empty());
            }
            const Tree before = TreeOf(dir);
            Start("<Ahead 100000> " + c.keys + " <C-z> 0");
            WID_RIS = PictureWithManyElements;
            KREMIKA_MAIN_LOOP();
            EXPECT_TRUE(Said(c.said));
            KREMIKA_SHUTDOWN();
            EXPECT_TRUE(NothingLost(before, TreeOf(dir)));
        });
    }
}

TEST_F(FaultRun, AnOverflowFileNeverWritesThroughALinkOfItsName)
{
    // a link of that name is replaced like any file of that name, and what it leads to stays
    struct Case {
        const char *what;
        void (*link)(const fs::path &dir);
    };
    const Case cases[] = {
        {"a symbolic link", [](const fs::path &dir) { fs::create_symlink("BIG.ZEL", dir / "BUF.TMP"); }},
        {"a hard link", [](const fs::path &dir) { fs::create_hard_link(dir / "BIG.ZEL", dir / "BUF.TMP"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        BigSection(dir);
        c.link(dir);
        InChild(AS_SELF, [&] {
            Run("<Ahead 100000> 6 <Esc> <C-z> 0", {"BIG"});
            EXPECT_TRUE(GeometryBuffer.PointFile.open);
            EXPECT_FALSE(GeometryBuffer.PointFile.failed);
            KREMIKA_SHUTDOWN();
        });
        EXPECT_TRUE(ReadBytes(dir / "BIG.ZEL") == BigSectionFile()) << "the file the link leads to as it was";
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "BUF.TMP")));
    }
}

TEST_F(FaultRun, AnOverflowFileRemovedOrReplacedWhileOpenIsNoFault)
{
    struct Case {
        const char *what;
        void (*fault)(const fs::path &dir, Tree *expected);
    };
    const Case cases[] = {
        {"removed", [](const fs::path &dir, Tree *) { fs::remove(dir / "BUF.TMP"); }},
        {"replaced by a file of someone else",
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "BUF.TMP");
             WriteBytes(dir / "BUF.TMP", "someone else's");
             (*expected)["BUF.TMP"] = "someone else's";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        BigSection(dir);
        InChild(AS_SELF, [&] {
            Tree expected = TreeOf(dir);
            FaultWatch.afterListing = [&] { c.fault(dir, &expected); };
            // the chooser's listing comes after the first pictures; the File menu's return redraws
            Run("<Ahead 100000> 4 2 <Esc> <Esc> 6 <Esc> <C-z> 0", {"BIG"});
            EXPECT_FALSE(GeometryBuffer.PointFile.failed) << "the open file is still the program's";
            EXPECT_FALSE(GeometryBuffer.Incomplete);
            KREMIKA_SHUTDOWN();
            EXPECT_TRUE(NothingLost(expected, TreeOf(dir)));
        });
    }
}

TEST_F(FaultRun, AnOverflowFileInAFolderNamedInCyrillicIsMadeAndErasedThere)
{
    // the state file names the working folder in CP866, as it is supplied from outside
    fs::create_directory(dir / "Проект");
    BigSection(dir / "Проект");
    WriteBytes(dir / "TEK.DAT", "\r\n" + Cp866("Проект") + "\\\r\n\r\n\r\n\r\n\r\n1 2 3 4 5\r\n");
    InChild(AS_SELF, [&] {
        const Tree before = TreeOf(dir);
        // the section loaded from the new working folder through the chooser, drawn, and left
        Start("<Ahead 100000> 4 2 <Enter> <Esc> <C-z> 0");
        EXPECT_EQ(fs::current_path().filename().string(), "Проект");
        KREMIKA_MAIN_LOOP();
        EXPECT_EQ(ProfileTable.Count, 1);
        EXPECT_TRUE(GeometryBuffer.PointFile.open);
        EXPECT_TRUE(fs::exists(dir / "Проект" / "BUF.TMP"));
        KREMIKA_SHUTDOWN();
        EXPECT_TRUE(NothingLost(before, TreeOf(dir)));
    });
}

} // namespace
} // namespace faults
