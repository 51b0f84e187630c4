// The replacement of a file through a temporary one: nothing changes before the commit, the old
// file's permission bits pass on, and what cannot be replaced is refused before anything is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/plotfile/plotfile_fixture.h"
#include "base/host_files.h"
#include "base/host_replace.h"

namespace fs = std::filesystem;

// Two passes over one existing file, first abandoned and then committed, each going through begin,
// write and flush, and checking that the folder ends with a single entry.
TEST_F(PlotFileTest, AReplacementTakesTheNameOnlyWhenCommitted)
{
    WriteBytes(dir / "PLOT.UGF", "old\r\n");
    ::chmod((dir / "PLOT.UGF").c_str(), 0640);
    // The abandoned pass has to come first: both passes expect "old" before their end, and a
    // commit would already have replaced it.
    for (const bool commit : {false, true}) {
        HostReplacementRecord r;
        Text why;
        ASSERT_TRUE(HostReplaceBegin(Cp866("plot.ugf"), &r, &why)) << Utf8(why);
        std::fputs("new\r\n", r.file);
        // Without the flush the new bytes could still sit in the stdio buffer, and the check of
        // the old content would prove little.
        std::fflush(r.file);
        EXPECT_EQ(ReadBytes(dir / "PLOT.UGF"), "old\r\n");
        EXPECT_EQ(Entries().size(), 2u) << "the temporary file beside it";
        if (commit)
            EXPECT_TRUE(HostReplaceCommit(&r, &why)) << Utf8(why);
        else
            HostReplaceAbandon(&r);
        EXPECT_EQ(r.file, nullptr);
        EXPECT_EQ(Entries(), std::vector<std::string>{"PLOT.UGF"}) << "found whatever the case of its letters";
        EXPECT_EQ(ReadBytes(dir / "PLOT.UGF"), commit ? "new\r\n" : "old\r\n");
    }
    struct stat st {};
    ASSERT_EQ(::stat((dir / "PLOT.UGF").c_str(), &st), 0);
    // The mask drops the file type bits, leaving the 0640 set before the loop to compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(PlotFileTest, WhatCannotBeReplacedIsRefusedBeforeAnythingIsWritten)
{
    // A folder holding the target's name gives the "BUSY.UGF" case.
    fs::create_directories(dir / "BUSY.UGF");
    struct Case {
        const char *name, *why;
    };
    const Case cases[] = {
        {"", "Не задано имя файла"},
        {"BUSY.UGF", "Это не файл"},
        {"NODIR/PLOT.UGF", "Не удалось создать файл"},
    };
    for (const Case &c : cases) {
        HostReplacementRecord r;
        Text why;
        EXPECT_FALSE(HostReplaceBegin(Cp866(c.name), &r, &why)) << c.name;
        EXPECT_EQ(Utf8(why), c.why) << c.name;
        EXPECT_EQ(r.file, nullptr) << c.name;
        // Neither a temporary file nor the absent NODIR folder may have appeared.
        EXPECT_EQ(Entries(), std::vector<std::string>{"BUSY.UGF"}) << c.name;
    }
}
