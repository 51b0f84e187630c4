// The profile-set file ".ZEL": a whole section (every profile and the load case) as CP866 text of
// fixed-width fields, its writer with a save that never destroys the previous file, and its reader
// that changes nothing unless the whole file is sound.
#pragma once
#include <cstdint>
#include <string>

#include "section/profiles.h"
#include "base/text866.h"

struct PsetStatus {
    int32_t line;  // line of the file where the fault was found (0 when none / not line-bound)
    Text what;     // what was wrong, CP866, Russian in the spirit of the program's messages
};

// The title (line 1) of the file the section in memory was loaded from or last saved to, and that
// file's name as it was given; Known is false for a section of no file. PSET_START forgets it.
struct PsetTitleRecord {
    bool Known;
    Text Title;
    Text File;
};
extern PsetTitleRecord PsetTitle;

// The file's bytes from the current ProfileTable and LoadCase.
std::string PSET_FORMAT(const Text &title);
// Parses a file's bytes into the given records (and its first line, without the line end, into
// *title when given); on a fault returns false with status filled and the records in an unspecified
// state (callers pass scratch records).
bool PSET_PARSE(const std::string &bytes, ProfileTableRecord *table, LoadCaseRecord *load, PsetStatus *status,
                Text *title = nullptr);
// Saves under the CP866 name (resolved with HostResolve): temporary file in the same directory,
// flushed, renamed over the old one keeping its permission bits; PsetTitle is then the title
// written. False with status on failure; the old file is then as it was.
bool PSET_WRITE(const Text &fileName, const Text &title, PsetStatus *status);
// Loads: the whole file into a scratch table first; only on success are Count, slots 1..Count, the
// LoadCase and PsetTitle replaced (Current unchanged, slots above the new Count untouched).
bool PSET_READ(const Text &fileName, PsetStatus *status);

// The line of a file that holds the profile of slot n: five lines of heading come before the first.
constexpr int32_t PSET_PROFILE_LINE(int16_t n)
{
    return 5 + n;
}

// The profiles of kinds the program does not know, as a load leaves them: kept as read and saved
// unchanged, drawn as nothing and adding nothing to the properties. CP866 text naming each slot with
// its line of the file and its kind code; empty when every kind is known.
Text PSET_UNKNOWN_KINDS(void);

// The largest file PSET_READ takes; a section written by the program is a few kilobytes.
constexpr int32_t PSET_MAX_FILE_BYTES = 1 << 20;

// Called by PSET_WRITE before each write to the temporary file (numbered from 1, one per line of the
// file); false makes that write fail as a full disk would. Tests replace it to fail or stop a save
// part-way; PSET_START puts back the one that lets every write through.
extern bool (*PsetWriteHook)(int32_t writeNumber);

// The file module's start-up (called by PROF_START): the write hook that lets every write through,
// and no title known.
void PSET_START(void);
