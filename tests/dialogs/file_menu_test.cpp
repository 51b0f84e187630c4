// The File menu driven by key scripts: saves to a new and to an existing name, the title typed in
// the Cyrillic layout, an empty name, loads through the chooser, failed saves and loads, the exit
// prompt and the keys handed back, and the report item around a report of the test's own.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "section/file_menu.h"
#include "section/profile_file.h"
#include "tests/dialogs/dialogs_fixture.h"
#include "tests/support/band.h"
#include "tests/support/golden.h"
#include "toolkit/toolkit_start.h"

namespace fs = std::filesystem;

namespace {

const char *const TITLE = "Конструктор сечений";

KeyCode FileMenu(KeyCode pending = 0)
{
    KeyCode key = pending;
    FILE_MENU(Cp866(TITLE), &key);
    return key;
}

// The file a save of the current section under this title writes.
std::string SavedAs(const char *titleUtf8)
{
    return PSET_FORMAT(Cp866(titleUtf8));
}

bool FailEveryWrite(int32_t)
{
    return false;
}

// A section of one plate, saved by the program itself.
void OnePlate()
{
    PROF_START();
    ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, 5, 6, 0, 10, 20, 0, 0, 0, 0, false));
    LoadCase.Mx = 7;
}

TEST_F(SectionScreen, SaveWritesTheSectionUnderTheTypedNameAndTitle)
{
    OnePlate();
    // the title is typed in the Cyrillic layout: the keys ",fkrf" type "балка"
    Play("1 plate <Enter> ,fkrf <Enter> <Esc>");
    EXPECT_EQ(FileMenu(), 27) << "the menu shown again, then left with Esc";
    EXPECT_EQ(ReadBytes(dir / "plate.ZEL"), SavedAs("балка"));
    EXPECT_EQ(KeyboardLayout, 0) << "the Latin layout back after the title";
}

// Saved again with Enter on the empty title line, a section loaded from a file keeps that file's
// title (it was lost); a typed title replaces it and is kept in turn; a section of no file is
// saved with the empty line as typed.
TEST_F(SectionScreen, EnterOnTheEmptyTitleKeepsTheLoadedFilesTitle)
{
    OnePlate();
    PsetStatus status;
    ASSERT_TRUE(PSET_WRITE("TITLED.ZEL", Cp866("Балка 1"), &status));
    PROF_START();
    ASSERT_TRUE(PSET_READ("TITLED.ZEL", &status));
    Play("1 again <Enter> <Enter> <Esc>");
    FileMenu();
    EXPECT_EQ(ReadBytes(dir / "again.ZEL"), SavedAs("Балка 1"));

    Play("1 typed <Enter> ,fkrf <Enter> 1 after <Enter> <Enter> <Esc>");
    FileMenu();
    EXPECT_EQ(ReadBytes(dir / "typed.ZEL"), SavedAs("балка"));
    EXPECT_EQ(ReadBytes(dir / "after.ZEL"), SavedAs("балка"));

    OnePlate();
    Play("1 fresh <Enter> <Enter> <Esc>");
    FileMenu();
    EXPECT_EQ(ReadBytes(dir / "fresh.ZEL"), SavedAs(""));
}

TEST_F(SectionScreen, AnExistingNameIsWrittenOverOnlyAfterYes)
{
    struct Case {
        const char *script;
        const char *written;   // the file that holds the new section
        bool oldKept;
    };
    const Case cases[] = {
        // any other answer asks for a new name
        {"1 plate <Enter> N other <Enter> t <Enter> <Esc>", "other.ZEL", true},
        {"1 plate <Enter> <Esc> other <Enter> t <Enter> <Esc>", "other.ZEL", true},
        // the name finds the file whatever the case of its letters
        {"1 plate <Enter> Y t <Enter> <Esc>", "PLATE.ZEL", false},
        {"1 Plate <Enter> y t <Enter> <Esc>", "PLATE.ZEL", false},
    };
    for (const Case &c : cases) {
        EmptyDir();
        WriteBytes(dir / "PLATE.ZEL", "old");
        OnePlate();
        Play(c.script);
        EXPECT_EQ(FileMenu(), 27) << c.script;
        EXPECT_EQ(ReadBytes(dir / c.written), SavedAs("е")) << c.script << ": t types е in the title";
        if (c.oldKept) {
            EXPECT_EQ(ReadBytes(dir / "PLATE.ZEL"), "old") << c.script;
        }
        EXPECT_FALSE(fs::exists(dir / "plate.ZEL")) << c.script << ": no second file beside the old one";
    }
}

TEST_F(SectionScreen, AnEmptyNameSavesNothing)
{
    OnePlate();
    for (const char *script : {"1 <Enter> <Esc>", "1 <Space> <Space> <Enter> <Esc>"}) {
        Play(script);
        EXPECT_EQ(FileMenu(), 27) << script;
        EXPECT_TRUE(fs::is_empty(dir)) << script;
    }
}

TEST_F(SectionScreen, LoadReadsTheChosenFileAndRedraws)
{
    for (const char *item : {"2", "4"}) {
        PROF_START();
        ASSERT_TRUE(PROF_ADD(KIND_PIPE, 0, 0, 0, 20, 16, 2, 0, 0, 0, false));
        ASSERT_TRUE(PROF_ADD(KIND_PIPE, 0, 0, 0, 20, 16, 2, 0, 0, 0, false));
        fs::copy_file(ExamplePath("PLATE.ZEL"), dir / "PLATE.ZEL", fs::copy_options::overwrite_existing);
        DialogWatch.pictures = 0;
        Play(std::string(item) + " <Enter> <Esc>");
        EXPECT_EQ(FileMenu(), 27) << item;
        EXPECT_EQ(ProfileTable.Count, 1) << item;
        EXPECT_EQ(ProfileTable.Kind[1], KIND_RECTANGLE) << item;
        EXPECT_EQ(ProfileTable.D2[1], 200) << item;
        EXPECT_EQ(LoadCase.Yf, 100) << item;
        EXPECT_EQ(DialogWatch.pictures, 1) << item << ": the new section drawn";
    }

    // Nothing chosen: the section stays, nothing is drawn.
    DialogWatch.pictures = 0;
    ProfileTable.Count = 0;
    Play("2 <Esc> <Esc>");
    EXPECT_EQ(FileMenu(), 27);
    EXPECT_EQ(ProfileTable.Count, 0);
    EXPECT_EQ(DialogWatch.pictures, 0);
}

// A profile of a kind the program does not know was loaded without a word: the load says which,
// with its line, and waits for a key ("w" would otherwise end the menu); the profile is kept and
// saved again as it was read.
TEST_F(SectionScreen, ALoadSaysWhichProfilesAreOfAnUnknownKind)
{
    PROF_START();
    ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, 0, 0, 0, 10, 20, 0, 0, 0, 0, false));
    ASSERT_TRUE(PROF_ADD(KIND_PIPE, 0, 0, 0, 20, 16, 2, 0, 0, 0, false));
    ProfileTable.Kind[2] = 9;
    const std::string bytes = PSET_FORMAT(Cp866("t"));
    WriteBytes(dir / "ODD.ZEL", bytes);
    PROF_START();
    Play("2 <Enter> w <Esc>");
    EXPECT_EQ(FileMenu(), 27);
    ASSERT_EQ(ProfileTable.Count, 2);
    EXPECT_EQ(ProfileTable.Kind[2], 9);
    EXPECT_EQ(Utf8(PSET_UNKNOWN_KINDS()), "Неизвестный тип профиля: 2 (строка 7, тип 9)");
    EXPECT_EQ(PSET_FORMAT(Cp866("t")), bytes);
}

// A section saved under, or loaded from, a name that is a named pipe waited for ever in the
// opening: the save says it is not a file (waiting for a key, here "w"), a load refuses it, and the
// pipe and the section stay as they were.
TEST_F(SectionScreen, ANamedPipeIsNeitherWaitedOnNorReplaced)
{
    OnePlate();
    ASSERT_EQ(mkfifo((dir / "PIPE.ZEL").c_str(), 0600), 0);
    Play("1 pipe <Enter> t <Enter> w <Esc>");
    EXPECT_EQ(FileMenu(), 27);
    EXPECT_TRUE(fs::is_fifo(dir / "PIPE.ZEL"));
    PsetStatus status;
    EXPECT_FALSE(PSET_READ("PIPE.ZEL", &status));
    EXPECT_EQ(Utf8(status.what), "Это не файл");
    ASSERT_EQ(ProfileTable.Count, 1);
    EXPECT_EQ(ProfileTable.D2[1], 20);
}

TEST_F(SectionScreen, AFailedLoadOrSaveIsSaidAndWaitsForAKey)
{
    // The report takes the next key (an extended one whole): "w" or the arrow would otherwise end the
    // menu and come back here in place of Esc.
    OnePlate();
    WriteBytes(dir / "BAD.ZEL", "title\r\n  0\r\n Профилей\r\n       1\r\n I      X\r\n  1 x\r\n");
    for (const char *after : {"w", "<Left>"}) {
        Play(std::string("2 <Enter> ") + after + " <Esc>");
        EXPECT_EQ(FileMenu(), 27) << after;
        EXPECT_EQ(ProfileTable.Count, 1) << "the section as it was";
        EXPECT_EQ(ProfileTable.D2[1], 20);
        EXPECT_EQ(LoadCase.Mx, 7);
    }

    WriteBytes(dir / "KEEP.ZEL", "old");
    PsetWriteHook = FailEveryWrite;
    Play("1 keep <Enter> Y t <Enter> w <Esc>");
    EXPECT_EQ(FileMenu(), 27);
    EXPECT_EQ(ReadBytes(dir / "KEEP.ZEL"), "old") << "a failed save leaves the old file";
    PSET_START();
}

TEST_F(SectionScreen, TheExitPromptLeavesSavesOrGoesBack)
{
    struct Case {
        KeyCode pending;
        const char *script;
        KeyCode returned;
        bool saved;
    };
    const Case cases[] = {
        {0, "3 0", '~', false},
        {26, "0", '~', false},                 // Ctrl+Z goes straight to the prompt
        {0, "<C-z> 0", '~', false},            // also when read by the menu
        {0, "3 1 exit <Enter> t <Enter> <Esc>", 27, true},
        {26, "1 exit <Enter> t <Enter> 3 0", '~', true},
        {0, "3 x <Esc>", 27, false},           // any other key shows the menu again
        {0, "3 <Left> <Esc>", 27, false},      // an extended key whole
        {0, "5 <Esc> <Esc>", 27, false},       // Esc from the output menu shows this menu again
        {0, "5 w", 'w', false},                // another key from it goes back to the caller
        {0, "w", 'w', false},                  // keys the menu does not take go back to the caller
        {0, "<Enter>", 13, false},
    };
    OnePlate();
    for (const Case &c : cases) {
        fs::remove(dir / "exit.ZEL");
        Play(c.script);
        EXPECT_EQ(FileMenu(c.pending), c.returned) << c.script;
        EXPECT_EQ(fs::exists(dir / "exit.ZEL"), c.saved) << c.script;
    }
}

// The report item's hooks for these tests: a document naming the profile count, or a failure.
struct FakeReportRecord {
    int made;     // documents asked for
    bool fail;    // Make fails
    std::vector<std::string> written; // the paths Written was told of
};
FakeReportRecord FakeReport;

bool FakeMake(std::string *bytes, Text *why)
{
    FakeReport.made++;
    if (FakeReport.fail) {
        *why = Cp866("нет");
        return false;
    }
    *bytes = "REPORT " + std::to_string(ProfileTable.Count);
    return true;
}

void FakeWritten(const std::string &path)
{
    FakeReport.written.push_back(path);
}

void LinkFakeReport(bool fail = false)
{
    FakeReport = FakeReportRecord{0, fail, {}};
    FileReportHooks = FileReportHooksRecord{true, ".PDF", FakeMake, FakeWritten};
}

// Item 6 asks for a name, adds the extension, writes the document whole and says so with the done
// message (which takes one key, here "w"); an empty name writes nothing, and digit 7 is no item.
TEST_F(SectionScreen, TheReportItemWritesTheDocumentUnderTheTypedName)
{
    OnePlate();
    LinkFakeReport();
    Play("6 plate <Enter> <Shot done.png> w 6 <Enter> 7 <Esc>");
    EXPECT_EQ(FileMenu(), 27) << "7 ignored, the menu left with Esc";
    EXPECT_EQ(ReadBytes(dir / "plate.PDF"), "REPORT 1");
    EXPECT_TRUE(BandShowsText(dir / "done.png", "Вывод завершен"));
    EXPECT_EQ(FakeReport.made, 1) << "an empty name asks for no report";
    EXPECT_EQ(FakeReport.written, std::vector<std::string>{"plate.PDF"});
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"done.png", "done.txt", "plate.PDF"}));
    FILE_REPORT_HOOKS_RESET();
}

// An existing file is replaced only after "Y" or "y"; any other answer leaves it and shows the menu
// again without a new name, as a plot file's question does.
TEST_F(SectionScreen, TheReportReplacesAnExistingFileOnlyAfterYes)
{
    struct Case {
        const char *answer;
        bool replaced;
    };
    const Case cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"<Esc>", false}, {"x", false}};
    OnePlate();
    for (const Case &c : cases) {
        EmptyDir();
        WriteBytes(dir / "OLD.PDF", "old");
        LinkFakeReport();
        Play(std::string("6 old <Enter> ") + c.answer + (c.replaced ? " w" : "") + " <Esc>");
        EXPECT_EQ(FileMenu(), 27) << c.answer;
        EXPECT_EQ(ReadBytes(dir / "OLD.PDF"), c.replaced ? "REPORT 1" : "old") << c.answer;
        EXPECT_EQ(FakeReport.made, c.replaced ? 1 : 0) << c.answer;
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"OLD.PDF"}) << c.answer << ": nothing beside it";
    }
    FILE_REPORT_HOOKS_RESET();
}

// A report that cannot be made, or not written where the name points, is said with the name and
// the reason as a plot file's failure is, waits for a key ("w"), and leaves every file as it was.
TEST_F(SectionScreen, AReportThatFailsLeavesTheOldFilesAsTheyWere)
{
    struct Case {
        const char *name;     // typed
        bool failMake;
        const char *said;     // on row 0 of the band
    };
    const Case cases[] = {
        {"old", true, "Файл old.PDF не записан: нет"},
        {"busy", false, "Файл busy.PDF не записан: Это не файл"},
        {"nodir/x", false, "Файл nodir/x.PDF не записан: Не удалось создать файл"},
        {"locked/x", false, "Файл locked/x.PDF не записан: Не удалось создать файл"},
    };
    OnePlate();
    for (const Case &c : cases) {
        // the read-only folder keeps out everyone but the superuser
        if (std::string(c.name).rfind("locked", 0) == 0 && ::geteuid() == 0)
            continue;
        EmptyDir();
        WriteBytes(dir / "OLD.PDF", "old");
        fs::create_directories(dir / "BUSY.PDF");
        fs::create_directories(dir / "locked");
        WriteBytes(dir / "locked" / "X.PDF", "kept");
        ::chmod((dir / "locked").c_str(), 0555);
        LinkFakeReport(c.failMake);
        Play(std::string("6 ") + c.name + " <Enter> " + (c.failMake ? "Y " : "") + "<Shot said.png> w <Esc>");
        EXPECT_EQ(FileMenu(), 27) << c.name;
        ::chmod((dir / "locked").c_str(), 0755);
        EXPECT_TRUE(BandShowsText(dir / "said.png", c.said)) << c.name;
        EXPECT_EQ(ReadBytes(dir / "OLD.PDF"), "old") << c.name;
        EXPECT_TRUE(fs::is_directory(dir / "BUSY.PDF")) << c.name;
        EXPECT_TRUE(fs::is_empty(dir / "BUSY.PDF")) << c.name;
        EXPECT_EQ(FolderEntries(dir / "locked"), std::vector<std::string>{"X.PDF"}) << c.name;
        EXPECT_EQ(ReadBytes(dir / "locked" / "X.PDF"), "kept") << c.name;
        EXPECT_TRUE(FakeReport.written.empty()) << c.name;
        EXPECT_FALSE(fs::exists(dir / "nodir")) << c.name;
    }
    FILE_REPORT_HOOKS_RESET();
}

// With no report linked the item says so at once, waits for a key and writes nothing.
TEST_F(SectionScreen, WithoutALinkedReportTheItemSaysItIsNotAvailable)
{
    FILE_REPORT_HOOKS_RESET();
    OnePlate();
    Play("6 <Shot said.png> w <Esc>");
    EXPECT_EQ(FileMenu(), 27);
    EXPECT_TRUE(BandShowsText(dir / "said.png", "Отчет о расчете в этой программе недоступен"));
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"said.png", "said.txt"}));
}

TEST_F(SectionScreen, FileMenuMatchesTheReference)
{
    Play("<Shot file_menu.png> <Esc>");
    FileMenu();
    EXPECT_TRUE(PngMatchesGolden("dialogs/golden/file_menu.png", (dir / "file_menu.png").string()));
}

} // namespace
