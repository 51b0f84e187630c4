// Faults met by the file chooser: the first lines it reads beside the names (a file the user may not
// read, one removed or made a directory after the listing), the directories it enters (one the user
// may not enter, one gone or made a file after the listing, one known only by a cut name), and
// names in Cyrillic letters.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "chooser/chooser.h"
#include "tests/faults/faults_fixture.h"

namespace faults {
namespace {

const char SECTION_BYTES[] = "Заголовок\r\n  0\r\n Профилей\r\n       0\r\n I      X\r\n 1.0 2.0 3.0 4.0 5.0\r\n";

// Eight sections: the chooser's first page shows three rows of two, so the list scrolls.
void EightSections(const fs::path &dir)
{
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G", "H"})
        WriteBytes(dir / (std::string(name) + ".ZEL"), Cp866(SECTION_BYTES));
}

TEST_F(FaultRun, AFirstLineThatCannotBeReadIsReportedOncePerListing)
{
    struct Case {
        const char *what;
        ChildUser user;
        void (*before)(const fs::path &dir);              // before the run
        void (*afterListing)(const fs::path &dir, Tree *); // after the chooser's listing
    };
    const Case cases[] = {
        {"a file the user may not read", AS_NOBODY,
         [](const fs::path &dir) { fs::permissions(dir / "A.ZEL", fs::perms::none); }, nullptr},
        {"a file removed after the listing", AS_SELF, nullptr,
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "A.ZEL");
             expected->erase("A.ZEL");
         }},
        {"a file made a directory after the listing", AS_SELF, nullptr,
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "A.ZEL");
             fs::create_directory(dir / "A.ZEL");
             (*expected)["A.ZEL"] = "<dir>";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        EightSections(dir);
        if (c.before)
            c.before(dir);
        InChild(c.user, [&] {
            Tree expected = TreeOf(dir);
            if (c.afterListing)
                FaultWatch.afterListing = [&] { c.afterListing(dir, &expected); };
            // the report's key, then down past the first page and back up to it: A's first line is
            // read again there but not reported again; Esc leaves the chooser and the File menu
            Run("<Ahead 100000> 4 2 w <Down> <Down> <Down> <Up> <Up> <Up> <Esc> <Esc> <C-z> 0");
            EXPECT_EQ(TimesSaid("Не удалось прочитать файл A.ZEL"), 1);
            EXPECT_EQ(DirCount, 8);
            EXPECT_TRUE(NothingLost(expected, TreeOf(dir)));
        });
    }
}

TEST_F(FaultRun, AFirstLineUnderANameInCyrillicIsRead)
{
    WriteBytes(dir / "Балка.ZEL", Cp866(SECTION_BYTES));
    InChild(AS_SELF, [&] {
        Run("<Ahead 100000> 4 2 <Esc> <Esc> <C-z> 0");
        ASSERT_EQ(DirCount, 1);
        Text line;
        EXPECT_TRUE(DIR_FIRST_LINE(DirList[1] + PreviewExt, &line));
        EXPECT_EQ(Utf8(line), "Заголовок");
        EXPECT_EQ(TimesSaid("Не удалось прочитать файл Балка.ZEL"), 0);
    });
}

TEST_F(FaultRun, ADirectoryThatCannotBeEnteredIsReportedAndTheFolderStays)
{
    struct Case {
        const char *what;
        ChildUser user;
        const char *onDisk;                                // the one directory beside ".."
        void (*afterListing)(const fs::path &dir, Tree *); // after the chooser's directory listing
        const char *said;
    };
    const Case cases[] = {
        {"one the user may not enter", AS_NOBODY, "locked", nullptr, "Не удалось перейти в каталог LOCKED"},
        {"one removed after the listing", AS_SELF, "gone",
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "gone");
             expected->erase("gone");
         },
         "Не удалось перейти в каталог GONE"},
        {"one made a file after the listing", AS_SELF, "gone",
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "gone");
             WriteBytes(dir / "gone", "a file now");
             (*expected)["gone"] = "a file now";
         },
         "Не удалось перейти в каталог GONE"},
        {"one listed without its extension", AS_SELF, "dir.ext", nullptr, "Не удалось перейти в каталог DIR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        fs::create_directory(dir / c.onDisk);
        if (c.user == AS_NOBODY)
            fs::permissions(dir / c.onDisk, fs::perms::none);
        InChild(c.user, [&] {
            Tree expected = TreeOf(dir);
            if (c.afterListing) {
                FaultWatch.listingToFault = 2; // the directory list after Tab
                FaultWatch.afterListing = [&] { c.afterListing(dir, &expected); };
            }
            // Tab to the directories, the second cell, Enter; the report's key; Esc from the list
            // of the same folder, Esc from the File menu
            Run("<Ahead 100000> 4 2 <Tab> <Right> <Enter> w <Esc> <Esc> <C-z> 0");
            EXPECT_TRUE(Said(c.said));
            EXPECT_EQ(fs::current_path(), dir) << "the working folder as it was";
            EXPECT_TRUE(NothingLost(expected, TreeOf(dir)));
        });
    }
}

TEST_F(FaultRun, DirectoriesNamedInCyrillicOrLongerThanEightAreEntered)
{
    for (const char *onDisk : {"Проект", "ДлинныйКаталог"}) {
        SCOPED_TRACE(onDisk);
        EmptyFolder();
        fs::create_directory(dir / onDisk);
        WriteBytes(dir / onDisk / "IN.ZEL", Cp866(SECTION_BYTES));
        InChild(AS_SELF, [&] {
            // into the directory, back to the files there, and the first one loaded
            Run("<Ahead 100000> 4 2 <Tab> <Right> <Enter> <Tab> <Enter> <Esc> <C-z> 0");
            EXPECT_EQ(fs::current_path(), dir / onDisk);
            EXPECT_EQ(LoadCase.Yf, 5);
        });
    }
}

} // namespace
} // namespace faults
