// The files the program writes on the host's disk: a file replaced through a temporary one beside it,
// so that the old file stays as it was until the complete new one takes its place, and the scratch
// files of a run, which never write through a link into another file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/text866.h"

// A file being written under a temporary name beside the entry it is to replace. The writer puts its
// bytes into file as they come (a line at a time, or a whole buffer) and ends with HostReplaceCommit,
// or with HostReplaceAbandon, which leaves nothing behind.
struct HostReplacementRecord {
    std::FILE *file;  // the temporary file, open for writing bytes as they stand; null when none
    std::string path; // the entry the new file takes (through a link, the file the link points to)
    std::string temp; // the temporary file
    std::string dir;  // the directory of both
    int error;        // the system's error number of the step that failed; 0 when none did or it named none
};

// Opens the temporary file for the CP866 program name (resolved as HostResolve does). An existing
// file's permission bits pass to the new one. False with *why (CP866) and nothing created when the
// name is empty, an existing file may not be written or is not a plain file, or no file can be created
// in that directory.
bool HostReplaceBegin(const Text &name, HostReplacementRecord *r, Text *why);
// The same for a path of the host (UTF-8), taken as it stands.
bool HostReplaceBeginAt(const std::string &path, HostReplacementRecord *r, Text *why);
// Puts the complete temporary file in the place of the entry: every byte flushed to the disk, the
// file closed and renamed, the directory synced. False with *why when any step fails; the temporary
// file is then removed and an old file is as it was.
bool HostReplaceCommit(HostReplacementRecord *r, Text *why);
// Closes and removes the temporary file; an old file is as it was. Does nothing when none is open.
void HostReplaceAbandon(HostReplacementRecord *r);
// A whole buffer in the place of the file at the host path: begun, written and committed as above.
// False with *why, and the system's error number in *error (0 when it named none), when any step
// fails; nothing is then left behind and an old file is as it was.
bool HostReplaceWithBytes(const std::string &path, std::string_view bytes, Text *why, int *error);

// A folder of the run's own for its scratch files, made in the host's folder of temporary files
// ($TMPDIR, else /tmp) and open to the user alone. False with *why (the system's words) when none
// can be made.
bool HostPrivateFolderMake(std::string *path, std::string *why);
// A folder of its own inside such a folder, named name and open to the user alone: each process of a
// run that forks keeps its scratch files in its own. False with *why when it cannot be made.
bool HostPrivateSubfolderMake(const std::string &parent, const std::string &name, std::string *path,
                              std::string *why);
// Removes a folder made so, with whatever is still in it.
void HostPrivateFolderRemove(const std::string &path);

// What the host does once a file of the program stands complete in its place.
struct HostHooksRecord {
    // A replacement was committed: the file at the UTF-8 path is whole on the disk. The browser's
    // presenter brings the page's storage in step here before the program goes on; elsewhere nothing.
    void (*Replaced)(const std::string &path);
};
extern HostHooksRecord HostHooks;
// Puts every hook back to doing nothing.
void HostHooksReset(void);

// A scratch file of the run, made in the current directory under a fixed name.
struct HostScratchRecord {
    std::FILE *file;        // open for reading and writing, unbuffered so that a failed write shows at once
    std::string path;       // where it was made, so that it is erased there after a change of directory
    uint64_t device, inode; // which file it is, so that no other file put under its name is erased
};

// Makes the scratch file, empty. An entry of that name is replaced, but never through a link into
// another file, nor in place of a file that has another name besides: such a name is removed first
// and the file made anew. A link to a character device is written through (the device takes what it
// is given: a link to /dev/full stands for a full disk). What cannot be replaced, such as a directory,
// makes it fail: false, and *s empty.
bool HostScratchCreate(const char *name, HostScratchRecord *s);
// Closes the scratch file and removes it where it was made, when the entry there is still the file
// this run made; *s is empty afterwards. Does nothing to an empty record.
void HostScratchErase(HostScratchRecord *s);
