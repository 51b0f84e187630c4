// The designer started headless in a working directory of its own for the chooser, with a stand-in
// directory search that delivers entries in the order a test gives.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "chooser/chooser.h"
#include "tests/editor/key_feed.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/support/files.h"

// One entry as the device reports it: name and extension already split, CP866.
struct FakeEntry {
    Text name, ext;
    int16_t attr;
};

struct FakeSearchRecord {
    std::vector<FakeEntry> entries;
    size_t next;
    int firsts;       // listings started
    bool allDirs;     // what the last listing asked for
    std::string mask;
};
inline FakeSearchRecord FakeSearch;

inline void FakeDirNext(DirEntryName *entry, int16_t *attr)
{
    *entry = DirEntryName{};
    *attr = -1;
    if (FakeSearch.next >= FakeSearch.entries.size())
        return;
    const FakeEntry &e = FakeSearch.entries[FakeSearch.next++];
    std::snprintf(entry->name, sizeof entry->name, "%s", e.name.c_str());
    std::snprintf(entry->ext, sizeof entry->ext, "%s", e.ext.c_str());
    *attr = e.attr;
}

inline void FakeDirFirst(bool allDirs, const char *mask, DirEntryName *entry, int16_t *attr)
{
    FakeSearch.firsts++;
    FakeSearch.allDirs = allDirs;
    FakeSearch.mask = mask;
    FakeSearch.next = 0;
    FakeDirNext(entry, attr);
}

// From now on the device's directory search delivers these entries, at every listing.
inline void UseFakeSearch(std::vector<FakeEntry> entries)
{
    FakeSearch = FakeSearchRecord{std::move(entries), 0, 0, false, ""};
    GraphicsDevice.DirFirst = FakeDirFirst;
    GraphicsDevice.DirNext = FakeDirNext;
}

// The designer on 640 x 480 in a fresh working directory, "рабочая папка/примеры сечений" under a
// temporary folder of the test's own; the directory of the run comes back afterwards.
class ChooserScreen : public DesignerScreen {
protected:
    void SetUp() override
    {
        DesignerScreen::SetUp();
        CHOOSER_START();
        saved = std::filesystem::current_path();
        root = FreshTestFolder("chooser");
        work = root / "рабочая папка" / "примеры сечений";
        std::filesystem::create_directories(work);
        std::filesystem::current_path(work);
    }
    void TearDown() override
    {
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(root);
        DesignerScreen::TearDown();
    }

    // A file of the working directory (UTF-8 name) with the given bytes.
    void WriteFile(const std::string &name, const std::string &bytes)
    {
        std::ofstream(work / name, std::ios::binary) << bytes;
    }

    std::filesystem::path saved, root, work;
};

// The chooser run with keys; a key beyond them is Esc, which ends it.
inline Text Choose(const std::string &keys, std::vector<size_t> shotAt = {})
{
    FeedKeys(keys, 27, std::move(shotAt));
    Text name = "unchanged";
    CHOOSE_FILE("*.ZEL", &name);
    return name;
}
