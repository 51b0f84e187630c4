// Faults in the profile-set files: the save and the load of the File menu and the file of the command
// line, on a full disk, in a folder the user may not write, with a file that vanishes or is a
// directory, and under names in other letters than Latin.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "chooser/chooser.h"
#include "tests/faults/faults_fixture.h"

namespace faults {
namespace {

// The section the program starts on, from the command line.
void StartSection(const fs::path &dir)
{
    WriteBytes(dir / "SECT.ZEL", ThreeProfilesFile("Исходное"));
}

// The section on the command line and an older file of another section under the name saved to.
void StartSectionAndOld(const fs::path &dir)
{
    StartSection(dir);
    WriteBytes(dir / "OLD.ZEL", "older section\r\n  0\r\n Профилей\r\n       0\r\n I      X\r\n 0 0 0 0 0\r\n");
}

// The save dialogue from the main menu: the name, the answer when the file exists, a title, and the
// key that takes the report away.
std::string SaveAs(const std::string &name, bool exists)
{
    return "4 1 " + name + " <Enter> " + (exists ? "Y " : "") + "t <Enter> w <Esc>";
}

TEST_F(FaultRun, ASaveThatCannotBeWrittenIsReportedAndLosesNothing)
{
    const FaultCase cases[] = {
        {"over an old file on a full disk", AS_SELF, true, StartSectionAndOld, nullptr, nullptr, {"SECT"},
         SaveAs("OLD", true), "Файл OLD.ZEL не записан: Ошибка записи файла", {}, true},
        {"a new file on a full disk", AS_SELF, true, StartSection, nullptr, nullptr, {"SECT"},
         SaveAs("NEW", false), "Файл NEW.ZEL не записан: Ошибка записи файла", {}, true},
        {"over an old file in a folder the user may not write", AS_NOBODY, false, StartSectionAndOld, nullptr,
         nullptr, {"SECT"}, SaveAs("OLD", true), "Файл OLD.ZEL не записан: Файл защищён от записи", {}, true},
        {"over a file the user may write in a folder he may not", AS_NOBODY, false,
         [](const fs::path &dir) {
             StartSectionAndOld(dir);
             fs::permissions(dir / "OLD.ZEL", fs::perms::all);
         },
         nullptr, nullptr, {"SECT"}, SaveAs("OLD", true), "Файл OLD.ZEL не записан: Не удалось создать файл", {},
         true},
        {"a new file in a folder the user may not write", AS_NOBODY, false, StartSection, nullptr, nullptr,
         {"SECT"}, SaveAs("NEW", false), "Файл NEW.ZEL не записан: Не удалось создать файл", {}, true},
        {"over a directory of that name", AS_SELF, false,
         [](const fs::path &dir) {
             StartSection(dir);
             fs::create_directory(dir / "OLD.ZEL");
             WriteBytes(dir / "OLD.ZEL" / "inside", "kept");
         },
         nullptr, nullptr, {"SECT"}, SaveAs("OLD", true), "Файл OLD.ZEL не записан: Это не файл", {}, true},
        {"over an old file that became a directory after the question", AS_SELF, false, StartSectionAndOld,
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "OLD.ZEL");
             fs::create_directory(dir / "OLD.ZEL");
             (*expected)["OLD.ZEL"] = "<dir>";
         },
         nullptr, {"SECT"}, SaveAs("OLD", true), "Файл OLD.ZEL не записан: Это не файл", {}, true},
    };
    for (const FaultCase &c : cases)
        Check(c);
}

TEST_F(FaultRun, AFileThatVanishesAfterTheOverwriteQuestionIsSavedAsNew)
{
    const FaultCase c{"the old file removed after the question", AS_SELF, false, StartSectionAndOld,
                      [](const fs::path &dir, Tree *expected) {
                          fs::remove(dir / "OLD.ZEL");
                          expected->erase("OLD.ZEL");
                      },
                      nullptr, {"SECT"}, SaveAs("OLD", true), nullptr, {"OLD.ZEL"}, true};
    Check(c);
    EXPECT_EQ(ReadBytes(dir / "OLD.ZEL"), ThreeProfilesFile("е")) << "t types е in the title";
}

TEST_F(FaultRun, ALoadThatCannotBeReadIsReportedAndTheSectionStays)
{
    // The chooser lists SECT and OTHER; the first cell is OTHER, which is loaded.
    auto withOther = [](const fs::path &dir) {
        StartSection(dir);
        WriteBytes(dir / "OTHER.ZEL", "other\r\n  0\r\n Профилей\r\n       0\r\n I      X\r\n 1.0 2.0 3.0 4.0 5.0\r\n");
    };
    const char *load = "4 2 <Enter> w <Esc>";
    const char *previewThenLoad = "4 2 w <Enter> w <Esc>";
    const FaultCase cases[] = {
        {"a file the user may not read", AS_NOBODY, false,
         [&](const fs::path &dir) {
             withOther(dir);
             fs::permissions(dir / "OTHER.ZEL", fs::perms::none);
         },
         nullptr, nullptr, {"SECT"}, previewThenLoad, "Файл OTHER.ZEL не прочитан: Файл не открывается", {},
         true},
        {"a file removed after the listing", AS_SELF, false, withOther, nullptr,
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "OTHER.ZEL");
             expected->erase("OTHER.ZEL");
         },
         {"SECT"}, previewThenLoad, "Файл OTHER.ZEL не прочитан: Файл не найден", {}, true},
        {"a file made a directory after the listing", AS_SELF, false, withOther, nullptr,
         [](const fs::path &dir, Tree *expected) {
             fs::remove(dir / "OTHER.ZEL");
             fs::create_directory(dir / "OTHER.ZEL");
             (*expected)["OTHER.ZEL"] = "<dir>";
         },
         {"SECT"}, previewThenLoad, "Файл OTHER.ZEL не прочитан: Ошибка чтения файла", {}, true},
        {"a file that is no section", AS_SELF, false,
         [](const fs::path &dir) {
             StartSection(dir);
             WriteBytes(dir / "OTHER.ZEL", "other\r\n  0\r\n Профилей\r\n       2\r\n");
         },
         nullptr, nullptr, {"SECT"}, load, "Файл OTHER.ZEL не прочитан: Файл оборван (профиль 1: номер) (строка 6)",
         {}, true},
    };
    for (const FaultCase &c : cases)
        Check(c);
    // the preview's report names the file too
    EmptyFolder();
    StartSection(dir);
    InChild(AS_SELF, [&] {
        FaultWatch.afterListing = [&] { fs::remove(dir / "SECT.ZEL"); };
        Start("<Ahead 100000> 4 2 <Right> w <Enter> w <Esc> <C-z> 0", {"SECT"});
        KREMIKA_MAIN_LOOP();
        EXPECT_TRUE(Said("Не удалось прочитать файл SECT.ZEL"));
    });
}

TEST_F(FaultRun, LoadingAndTheChoosersFirstLinesNeedNoRoomOnTheDiskNorARightToWrite)
{
    auto withOther = [](const fs::path &dir) {
        StartSection(dir);
        WriteBytes(dir / "OTHER.ZEL", "other\r\n  0\r\n Профилей\r\n       0\r\n I      X\r\n 1.0 2.0 3.0 4.0 5.0\r\n");
    };
    for (const ChildUser user : {AS_SELF, AS_NOBODY}) {
        SCOPED_TRACE(user == AS_SELF ? "a full disk" : "a folder the user may not write");
        EmptyFolder();
        withOther(dir);
        InChild(user, [&] {
            if (user == AS_SELF) {
                ASSERT_FALSE(MakeDiskFull(dir).empty());
            }
            Run("<Ahead 100000> 4 2 <Enter> <Esc> <C-z> 0", {"SECT"});
            EXPECT_EQ(ProfileTable.Count, 0);
            EXPECT_EQ(LoadCase.Yf, 5);
            // the chooser read both first lines
            EXPECT_EQ(TimesSaid("Не удалось прочитать файл OTHER.ZEL"), 0);
            EXPECT_EQ(TimesSaid("Не удалось прочитать файл SECT.ZEL"), 0);
        });
    }
}

TEST_F(FaultRun, AFileOfTheCommandLineThatCannotBeReadIsReportedAndTheSectionIsEmpty)
{
    struct Case {
        const char *what;
        ChildUser user;
        void (*prepare)(const fs::path &);
        const char *said;
    };
    const Case cases[] = {
        {"missing", AS_SELF, [](const fs::path &) {}, "SECT.ZEL: Файл не найден"},
        {"a directory", AS_SELF, [](const fs::path &dir) { fs::create_directory(dir / "SECT.ZEL"); },
         "SECT.ZEL: Ошибка чтения файла"},
        {"unreadable to the user", AS_NOBODY,
         [](const fs::path &dir) {
             StartSection(dir);
             fs::permissions(dir / "SECT.ZEL", fs::perms::none);
         },
         "SECT.ZEL: Файл не открывается"},
        {"cut short", AS_SELF,
         [](const fs::path &dir) {
             // the header and two of the three profile lines
             const std::string whole = ThreeProfilesFile("");
             size_t end = 0;
             for (int line = 0; line < 7; line++)
                 end = whole.find("\r\n", end) + 2;
             WriteBytes(dir / "SECT.ZEL", whole.substr(0, end));
         },
         "SECT.ZEL, строка 8: Файл оборван (профиль 3: номер)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        c.prepare(dir);
        const Tree before = TreeOf(dir);
        InChild(c.user, [&] {
            Run("w <C-z> 0", {"SECT"});
            EXPECT_TRUE(Said(c.said));
            EXPECT_EQ(ProfileTable.Count, 0);
        });
        EXPECT_TRUE(NothingLost(before, TreeOf(dir)));
    }
}

TEST_F(FaultRun, NamesInCyrillicAndOtherLettersAreSavedAndLoaded)
{
    StartSection(dir);
    // typed in Cyrillic into the name: the file is named in UTF-8 on the disk
    InChild(AS_SELF, [&] {
        Run("<Ahead 100000> 4 1 Балка <Enter> t <Enter> <Esc> <C-z> 0", {"SECT"});
    });
    EXPECT_EQ(ReadBytes(dir / "Балка.ZEL"), ThreeProfilesFile("е"));

    // names the program knows by a CP866 spelling or by a cut name, chosen from the list and loaded
    struct Case {
        const char *onDisk;
        const char *listed; // as the chooser shows it, in the first cell
    };
    const Case cases[] = {
        {"балка.zel", "балка"},         // Cyrillic letters stay small
        {"ДлинноеИмя.ZEL", "ДлинноеИ"}, // known by its cut name
        {"Träger.ZEL", "TR?GER"},       // a letter CP866 has not
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onDisk);
        EmptyFolder();
        WriteBytes(dir / c.onDisk, "other\r\n  0\r\n Профилей\r\n       0\r\n I      X\r\n 1.0 2.0 3.0 4.0 5.0\r\n");
        const Tree before = TreeOf(dir);
        InChild(AS_SELF, [&] {
            Run("<Ahead 100000> 4 2 <Enter> <Esc> <C-z> 0");
            EXPECT_EQ(LoadCase.Yf, 5);
            EXPECT_EQ(Utf8(DirList[1]), c.listed);
        });
        EXPECT_TRUE(NothingLost(before, TreeOf(dir)));
    }
}

} // namespace
} // namespace faults
