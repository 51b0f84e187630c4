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

// A scratch file of the run, made in the current directory under a fixed name, read and written in
// blocks: the bytes of one region of the file stand in memory, and the disk is reached only when
// another region is wanted or the writer asks for the held bytes to be written out.
constexpr int64_t HOST_SCRATCH_BLOCK = 65536; // the bytes of one region
struct HostScratchRecord {
    std::FILE *file;            // open for reading and writing, through its descriptor; null when none
    std::string path;           // where it was made, so that it is erased there after a change of directory
    uint64_t device, inode;     // which file it is, so that no other file put under its name is erased
    uint8_t *block;             // HOST_SCRATCH_BLOCK bytes: the region from blockStart as a reader sees it
    int64_t blockStart;         // where the region held starts; -1 while none is held
    int64_t dirtyFrom, dirtyTo; // the bytes of the region written and not yet on the disk; none when equal
    int64_t onDisk;             // the file's length on the disk, as the writes out have made it
    int64_t length;             // the file's length as a reader sees it: onDisk, or more with bytes held
};

// Makes the scratch file, empty. An entry of that name is replaced, but never through a link into
// another file, nor in place of a file that has another name besides: such a name is removed first
// and the file made anew. A link to a character device is written through (the device takes what it
// is given: a link to /dev/full stands for a full disk). What cannot be replaced, such as a directory,
// makes it fail: false, and *s empty.
bool HostScratchCreate(const char *name, HostScratchRecord *s);
// Puts n bytes at offset: into the region held, which first moves there when it is another one,
// writing out the bytes it held (as HostScratchFlush). False when that writing out failed: those
// bytes are lost, and the new ones are held all the same. A failure to write the new bytes shows at
// the next writing out.
bool HostScratchWrite(HostScratchRecord *s, int64_t offset, const void *bytes, size_t n);
// Reads n bytes at offset as the writes left them (bytes never written read as 0). False, with
// *bytes as it was, when they do not all lie within the file's length (HostScratchLength), or when
// the region could not be moved there: bytes held could not be written out, or the disk not read.
bool HostScratchRead(HostScratchRecord *s, int64_t offset, void *bytes, size_t n);
// The file's length as a reader sees it.
int64_t HostScratchLength(const HostScratchRecord &s);
// Writes the bytes held out to the disk; true at once when there are none. False when they could not
// all be written: they are lost, and the file is then what the disk holds.
bool HostScratchFlush(HostScratchRecord *s);
// Closes the scratch file and removes it where it was made, when the entry there is still the file
// this run made; *s is empty afterwards (the bytes held are dropped). Does nothing to an empty record.
void HostScratchErase(HostScratchRecord *s);
