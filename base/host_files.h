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

// Opens a host path (UTF-8) for reading, never blocking: the entry is opened without waiting for a
// writer (a named pipe) and must be a plain file, else nothing is opened. Null with *error the
// system's error number (EISDIR, or EINVAL for another entry that is not a plain file) on failure;
// error may be null.
std::FILE *HostOpenRead(const std::string &path, int *error);

// Changes the current directory to a CP866 path; false when that is not possible.
bool HostChangeDir(const Text &path);

// The current directory as a CP866 text (cut to 255 characters).
Text HostCurrentDir();
