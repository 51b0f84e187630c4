// How a file name of the program finds its entry on this host's disk. The program's names and masks
// ("*.ZEL", "TEK.DAT", a name typed or chosen) are CP866 and match names on disk whatever the case of
// their letters; "/" separates directories; an entry whose name is longer than 8 + 3 characters is
// known to the program by its cut name, and that cut name opens that very entry.
#pragma once
#include <cstdio>
#include <string>

#include "base/text866.h"

// The 8 + 3 name under which an entry of the disk (its UTF-8 name) is known to the program: the part
// before the last "." cut to 8 characters, the "." and at most 3 characters after it; CP866.
Text HostCutName(const std::string &utf8_name);

// True when a CP866 mask with "*" and "?" (DOS rules: "*" runs to the "." or the end of its part)
// matches a CP866 name, letters compared without regard to case.
bool HostMaskMatch(const Text &mask, const Text &name);

// The UTF-8 path to open for a CP866 program name (which may carry a directory): the existing entry
// whose name or cut name equals the name's last part without regard to case (the first in byte order
// when several do), otherwise the name itself converted to UTF-8, so a new file is created under it.
std::string HostResolve(const Text &name);

// Changes the current directory to a CP866 path; false when that is not possible.
bool HostChangeDir(const Text &path);

// The current directory as a CP866 text (cut to 255 characters).
Text HostCurrentDir();

// A file written under a temporary name beside the entry it is to replace, so that the old file
// stays as it was until the complete new one takes its place, and a failed write leaves nothing.
struct HostReplacementRecord {
    std::FILE *file;  // the temporary file, open for writing bytes as they stand; null when none
    std::string path; // the entry the new file takes (through a link, the file the link points to)
    std::string temp; // the temporary file
    std::string dir;  // the directory of both
};

// Opens the temporary file for the CP866 name (resolved as HostResolve does). An existing file's
// permission bits pass to the new one. False with *why (CP866) and nothing created when the name is
// empty, an existing file may not be written, or no file can be created in that directory.
bool HostReplaceBegin(const Text &name, HostReplacementRecord *r, Text *why);
// Puts the complete temporary file in the place of the entry: every byte flushed to the disk, the
// file closed and renamed. False with *why when any step fails; the temporary file is then removed
// and an old file is as it was.
bool HostReplaceCommit(HostReplacementRecord *r, Text *why);
// Closes and removes the temporary file; an old file is as it was. Does nothing when none is open.
void HostReplaceAbandon(HostReplacementRecord *r);

// What the host does once a file of the program stands complete in its place.
struct HostHooksRecord {
    // A replacement was committed: the file at the UTF-8 path is whole on the disk. The browser's
    // presenter brings the page's storage in step here before the program goes on; elsewhere nothing.
    void (*Replaced)(const std::string &path);
};
extern HostHooksRecord HostHooks;
// Puts every hook back to doing nothing.
void HostHooksReset(void);
