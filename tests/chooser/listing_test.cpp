// The chooser's listing: which entries it takes, their capitals and order, the limit of 100 names,
// and the first line of a file read for the preview.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/chooser/chooser_fixture.h"

namespace {

// F000, F001, ...
Text Numbered(int i)
{
    // Three padded digits make byte order the same as numeric order for 0 to 999 (F005 before
    // F010), which the hundred-name test relies on when it works out the first and last names.
    char name[16];
    std::snprintf(name, sizeof name, "F%03d", i);
    return name;
}

std::vector<Text> Listed()
{
    // DirList counts from 1, so the names are slots 1 to DirCount and slot 0 is skipped.
    return std::vector<Text>(DirList + 1, DirList + 1 + DirCount);
}

TEST_F(ChooserScreen, ListingTakesSortsAndCapitalises)
{
    struct Case {
        const char *what;
        int16_t mode;
        // In the order the search delivers them, which differs from the order expected in listed.
        std::vector<FakeEntry> entries;
        std::vector<Text> listed;
        // The extension as delivered, not capitalised as the names are; a listing that takes
        // nothing has to empty it, since the case before leaves ".".
        Text previewExt;
    };
    // In the directory case, name "" with extension "." is the entry "." and name "." with
    // extension "." is "..". Only an attribute of exactly 16 is taken: 17, 18 and 48 carry further
    // bits. The nameless plain entry that ends a file list is merely skipped here, so END is still
    // listed after it.
    const Case cases[] = {
        {"capitals before sorting; equal names keep their order", 0,
         {{"b", ".zel", 0}, {"A", ".ZEL", 0}, {"a", ".zel", 0}}, {"A", "A", "B"}, ".zel"},
        {"byte order, a prefix first; only Latin letters change", 0,
         {{Cp866("плита"), ".zel", 0}, {Cp866("abcДом"), ".zel", 0}, {"zz1", ".zel", 0}, {"zz", ".zel", 0},
          {"Z9", ".zel", 0}},
         {Cp866("ABCДом"), "Z9", "ZZ", "ZZ1", Cp866("плита")}, ".zel"},
        {"a nameless plain entry ends the file list", 0,
         {{"x", ".zel", 0}, {"", "", 0}, {"y", ".zel", 0}}, {"X"}, ".zel"},
        {"directories: \"..\" first, \".\" and other attribute bits and files left out", 1,
         {{"", ".", 16}, {".", ".", 16}, {"sub", ".", 16}, {"ro", ".", 17}, {"hid", ".", 18},
          {"arc", ".", 48}, {"f", ".txt", 0}, {"9lives", ".", 16}, {"", "", 0}, {"end", ".", 16}},
         {"..", "9LIVES", "END", "SUB"}, "."},
        {"an empty directory", 0, {}, {}, ""},
    };
    for (const Case &c : cases) {
        UseFakeSearch(c.entries);
        DirMode = c.mode;
        DIR_LIST("*.ZEL");
        EXPECT_EQ(Listed(), c.listed) << c.what;
        EXPECT_EQ(PreviewExt, c.previewExt) << c.what;
        EXPECT_FALSE(DirMore) << c.what;
        EXPECT_EQ(FakeSearch.allDirs, c.mode == 1) << c.what;
        EXPECT_EQ(FakeSearch.mask, "*.ZEL") << c.what;
        // Case three lists one name after a case of five, so this also catches names left over
        // from the listing before.
        for (int k = DirCount + 1; k <= DIR_LIST_MAX; k++)
            EXPECT_EQ(DirList[k], "") << c.what << " slot " << k;
    }
}

TEST_F(ChooserScreen, ListingStopsAtAHundredNames)
{
    // Names arrive from F<count - 1> down to F000, so the first hundred are the highest.
    struct Case {
        const char *what;
        int16_t mode;
        int count;
        // Delivered once the numbered names are through; with 100 already listed, these alone
        // decide DirMore.
        std::vector<FakeEntry> after;
        int16_t listed;
        bool more;
    };
    // A full list is not enough for DirMore: the search has to go on until it meets an entry the
    // list would take. Read-only "ro" (17) is passed over and "late" (16) then sets it, while in
    // file mode the end mark stops the search before "late" is seen.
    const Case cases[] = {
        {"105 files", 0, 105, {}, 100, true},
        {"exactly 100", 0, 100, {}, 100, false},
        {"100 directories and entries the list would not take", 1, 100, {{"ro", ".", 17}, {"", ".", 16}},
         100, false},
        {"100, then the end mark of the file list", 0, 100, {{"", "", 0}, {"late", ".zel", 0}}, 100, false},
        {"100, an untaken entry, then one more", 1, 100, {{"ro", ".", 17}, {"late", ".", 16}}, 100, true},
        {"99", 0, 99, {}, 99, false},
    };
    for (const Case &c : cases) {
        std::vector<FakeEntry> entries;
        for (int i = c.count - 1; i >= 0; i--) {
            entries.push_back(c.mode == 1 ? FakeEntry{Numbered(i), ".", 16} : FakeEntry{Numbered(i), ".zel", 0});
        }
        entries.insert(entries.end(), c.after.begin(), c.after.end());
        UseFakeSearch(entries);
        DirMode = c.mode;
        DIR_LIST("*.ZEL");
        // Fatal on a mismatch, because the checks below index DirList by this count.
        ASSERT_EQ(DirCount, c.listed) << c.what;
        EXPECT_EQ(DirMore, c.more) << c.what;
        // The list keeps the first hundred delivered, not the hundred lowest: of 105 files F104 to
        // F005 are taken, so slot 1 holds F005 after sorting and slot 100 holds F104.
        EXPECT_EQ(DirList[1], Numbered(c.count - c.listed)) << c.what;
        EXPECT_EQ(DirList[DirCount], Numbered(c.count - 1)) << c.what;
    }
    // a shorter listing afterwards leaves no name of the longer one behind
    UseFakeSearch({{"a", ".zel", 0}});
    // The last case left 99 names, so slots 2 to 99 have something to clear.
    DirMode = 0;
    DIR_LIST("*.ZEL");
    EXPECT_EQ(Listed(), std::vector<Text>{"A"});
    for (int k = 2; k <= DIR_LIST_MAX; k++)
        EXPECT_EQ(DirList[k], "") << k;
}

TEST_F(ChooserScreen, TheDevicesOwnSearchListsTheDisk)
{
    WriteFile("plate.zel", "");
    WriteFile("Beam.ZEL", "");
    WriteFile("балка.zel", "");
    WriteFile("longername.zel", "");
    WriteFile("notes.txt", "");
    std::filesystem::create_directory(work / "sub");
    std::filesystem::create_directory(work / "my.dir");
    DirMode = 0;
    DIR_LIST("*.ZEL");
    // The mask matches either case of the extension, names are cut to 8 characters, and the
    // Cyrillic name keeps its small letters and sorts after the Latin ones.
    EXPECT_EQ(Listed(), (std::vector<Text>{"BEAM", "LONGERNA", "PLATE", Cp866("балка")}));
    DirMode = 1;
    DIR_LIST("*.ZEL");
    // The mask does not filter directories: neither name ends in .ZEL. The extension of my.dir is
    // dropped from the list.
    EXPECT_EQ(Listed(), (std::vector<Text>{"..", "MY", "SUB"}));
}

TEST_F(ChooserScreen, FirstLineOfAFile)
{
    WriteFile("Plate.ZEL", "Title line\r\nsecond");
    WriteFile("unix.zel", "Unix line\nsecond");
    WriteFile("bare.zel", "no end of line");
    // Longer than the preview takes: 34 of the 40 characters come back.
    WriteFile("long.zel", std::string(40, 'x') + "\r\n");
    WriteFile("empty.zel", "");
    WriteFile("балка.zel", Cp866("Балка двутавровая\r\n"));
    WriteFile("longername.zel", "cut name\r\n");
    // A directory whose name fits like a file's must still count as unreadable.
    std::filesystem::create_directory(work / "dir.zel");
    struct Case {
        Text file;
        bool read;
        Text line;
    };
    const Case cases[] = {
        {"PLATE.zel", true, "Title line"},    // found whatever the case of its letters
        {"plate.ZEL", true, "Title line"},
        {"UNIX.zel", true, "Unix line"},
        {"BARE.zel", true, "no end of line"},
        {"LONG.zel", true, std::string(34, 'x')},
        {"EMPTY.zel", true, ""},
        {Cp866("балка.ZEL"), true, Cp866("Балка двутавровая")},
        {"LONGERNA.zel", true, "cut name"},   // the cut name opens the entry it stands for
        {"GHOST.zel", false, ""},
        {"DIR.zel", false, ""},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        // A failed read has to overwrite this with an empty text; only the returned flag tells
        // GHOST.zel from the readable but empty EMPTY.zel.
        Text line = "unchanged";
        EXPECT_EQ(DIR_FIRST_LINE(c.file, &line), c.read) << Utf8(c.file);
        EXPECT_EQ(line, c.line) << Utf8(c.file);
    }
}

} // namespace
