// Directory search first/next with an attribute filter, over the host's directories: entries in
// byte order of their names, each known by its 8 + 3 cut name.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "base/host_files.h"
#include "base/text866.h"

namespace fs = std::filesystem;

namespace {

constexpr int LISTING_COUNT = 4; // listings held at once; a new one takes the place of the oldest

struct FoundEntry {
    std::string diskName; // UTF-8, the sort key
    Text cutName;
    uint8_t attr;
};

struct ListingRecord {
    int32_t handle; // 0: free
    std::vector<FoundEntry> entries;
    size_t next;
};

struct DirSearchRecord {
    ListingRecord listings[LISTING_COUNT];
    int32_t nextSlot;
    int32_t generation;
};

// Zero-initialised, which is the state PlatFindReset gives.
DirSearchRecord Search;

ListingRecord *FindListing(int32_t handle)
{
    if (handle <= 0)
        return nullptr;
    ListingRecord *l = &Search.listings[handle % LISTING_COUNT];
    return l->handle == handle ? l : nullptr;
}

// The entries of dir that the mask's last part takes. Hidden entries (names starting with ".") are
// left out, as a plain search leaves out hidden files; so are entries that are neither a plain file
// nor a directory, and links that lead nowhere. False when the directory cannot be read.
bool Collect(const fs::path &dir, const Text &pattern, bool withDirs, std::vector<FoundEntry> *out)
{
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec)
        return false;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code sec;
        const fs::file_status st = it->status(sec);
        if (sec)
            continue;
        const bool isDir = fs::is_directory(st);
        if (!(isDir ? withDirs : fs::is_regular_file(st)))
            continue;
        Text cut = HostCutName(name);
        if (!HostMaskMatch(pattern, cut) && !HostMaskMatch(pattern, Cp866(name)))
            continue;
        out->push_back(FoundEntry{std::move(name), std::move(cut), static_cast<uint8_t>(isDir ? PLAT_ATTR_DIRECTORY : 0)});
    }
    std::sort(out->begin(), out->end(),
              [](const FoundEntry &a, const FoundEntry &b) { return a.diskName < b.diskName; });
    return true;
}

void Clear(PlatFindRecord *rec)
{
    rec->name[0] = '\0';
    rec->attr = 0;
}

} // namespace

int16_t PlatFindFirst(const char *maskCp866, uint8_t attr, PlatFindRecord *rec)
{
    Clear(rec);
    rec->search = 0;
    Text mask = maskCp866 ? maskCp866 : "";
    TextCut(&mask);
    const size_t slash = mask.rfind('/');
    const Text pattern = slash == Text::npos ? mask : mask.substr(slash + 1);
    fs::path dir(".");
    if (slash != Text::npos)
        dir = fs::path(HostResolve(slash == 0 ? Text("/") : mask.substr(0, slash)));
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return PLAT_FIND_PATH_NOT_FOUND;

    const bool withDirs = (attr & PLAT_ATTR_DIRECTORY) != 0;
    std::vector<FoundEntry> entries;
    if (withDirs) {
        // "." and ".." come first, as the listing of any directory shows them
        entries.push_back(FoundEntry{".", ".", PLAT_ATTR_DIRECTORY});
        entries.push_back(FoundEntry{"..", "..", PLAT_ATTR_DIRECTORY});
    }
    std::vector<FoundEntry> found;
    if (!Collect(dir, pattern, withDirs, &found))
        return PLAT_FIND_NO_MORE; // a directory that cannot be read lists nothing
    entries.insert(entries.end(), found.begin(), found.end());

    Search.generation = Search.generation >= (1 << 24) ? 1 : Search.generation + 1;
    const int32_t slot = Search.nextSlot;
    Search.nextSlot = (Search.nextSlot + 1) % LISTING_COUNT;
    ListingRecord *l = &Search.listings[slot];
    l->handle = Search.generation * LISTING_COUNT + slot;
    l->entries = std::move(entries);
    l->next = 0;
    rec->search = l->handle;
    return PlatFindNext(rec);
}

int16_t PlatFindNext(PlatFindRecord *rec)
{
    ListingRecord *l = FindListing(rec->search);
    if (l == nullptr || l->next >= l->entries.size()) {
        if (l) {
            l->handle = 0;
            l->entries.clear();
        }
        Clear(rec);
        return PLAT_FIND_NO_MORE;
    }
    const FoundEntry &e = l->entries[l->next++];
    std::snprintf(rec->name, sizeof rec->name, "%s", e.cutName.c_str());
    rec->attr = e.attr;
    return PLAT_FIND_OK;
}

void PlatFindReset(void)
{
    for (ListingRecord &l : Search.listings) {
        l.handle = 0;
        l.entries.clear();
        l.next = 0;
    }
    Search.nextSlot = 0;
    Search.generation = 0;
}
