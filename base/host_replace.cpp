// The replacement of a file through a temporary one and the scratch files of a run: the only place
// where the program reaches the host's file system through its own calls rather than the C library's.
#include "base/host_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "base/host_files.h"

namespace {

// Creates a new temporary file in dir under a name that none of the program's masks (*.ZEL, *.UGF,
// *.GEO, *.TMP, TEK.DAT) matches, so a chooser never offers a half-written file.
int CreateTemporary(const std::string &dir, std::string *name)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        char leaf[64];
        std::snprintf(leaf, sizeof leaf, "~KREMIKA-%ld-%d.$$$", static_cast<long>(getpid()), attempt);
        *name = dir + "/" + leaf;
        const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncDirectory(const std::string &dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // the new file is in place already; this only hastens the directory entry to the disk
    (void)fsync(fd);
    close(fd);
}

bool Refuse(HostReplacementRecord *r, Text *why, const char *utf8)
{
    r->error = errno;
    *why = Cp866(utf8);
    return false;
}

// Whether an entry of the name must be taken away before a scratch file is made under it: a link to
// a file (or to nothing) and a file with another name besides, whose bytes belong to that name too.
bool NameOnlyToReplace(const char *name)
{
    struct stat entry {}, target {};
    if (lstat(name, &entry) != 0)
        return false;
    if (S_ISLNK(entry.st_mode))
        return !(stat(name, &target) == 0 && S_ISCHR(target.st_mode));
    return S_ISREG(entry.st_mode) && entry.st_nlink > 1;
}

// Whether the entry at the scratch file's path is still the file this run made there.
bool StillOurs(const HostScratchRecord &s)
{
    struct stat st {};
    return stat(s.path.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == s.device &&
           static_cast<uint64_t>(st.st_ino) == s.inode;
}

// A scratch record with no file.
HostScratchRecord EmptyScratch(void)
{
    return HostScratchRecord{nullptr, std::string(), 0, 0, nullptr, -1, 0, 0, 0, 0};
}

// The bytes held are lost: the region is dropped and the file is what the disk holds.
void LoseHeld(HostScratchRecord *s)
{
    struct stat st {};
    s->onDisk = fstat(fileno(s->file), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
    s->length = s->onDisk;
    s->blockStart = -1;
    s->dirtyFrom = s->dirtyTo = 0;
}

// Writes the bytes held and not yet on the disk, in one call where the system takes them whole.
bool WriteOut(HostScratchRecord *s)
{
    if (s->dirtyFrom == s->dirtyTo)
        return true;
    const uint8_t *from = s->block + (s->dirtyFrom - s->blockStart);
    int64_t at = s->dirtyFrom;
    size_t left = static_cast<size_t>(s->dirtyTo - s->dirtyFrom);
    while (left > 0) {
        const ssize_t done = pwrite(fileno(s->file), from, left, at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            LoseHeld(s);
            return false;
        }
        from += done;
        at += done;
        left -= static_cast<size_t>(done);
    }
    s->onDisk = std::max(s->onDisk, s->dirtyTo);
    s->dirtyFrom = s->dirtyTo = 0;
    return true;
}

// Holds the region from start, whose bytes written out before: read from the disk as far as it
// holds them, 0 beyond (a file's bytes never written read as 0 there too). Nothing may be held
// unwritten. False when the disk cannot be read: then no region is held.
bool Hold(HostScratchRecord *s, int64_t start)
{
    s->blockStart = -1;
    const int64_t stored = std::min<int64_t>(std::max<int64_t>(s->onDisk - start, 0), HOST_SCRATCH_BLOCK);
    int64_t got = 0;
    while (got < stored) {
        const ssize_t done = pread(fileno(s->file), s->block + got, static_cast<size_t>(stored - got), start + got);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        got += done;
    }
    std::memset(s->block + stored, 0, static_cast<size_t>(HOST_SCRATCH_BLOCK - stored));
    s->blockStart = start;
    return true;
}

} // namespace

bool HostReplaceBegin(const Text &name, HostReplacementRecord *r, Text *why)
{
    return HostReplaceBeginAt(HostResolve(name), r, why);
}

bool HostReplaceBeginAt(const std::string &where, HostReplacementRecord *r, Text *why)
{
    *r = HostReplacementRecord{nullptr, std::string(), std::string(), std::string(), 0};
    std::string path = where;
    if (path.empty()) {
        *why = Cp866("Не задано имя файла");
        return false;
    }
    // Through a link the file it points to is replaced, so the link stays. A file the user may not
    // write is not replaced behind its protection, and what is not a plain file is not replaced.
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists) {
        if (char *real = realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
        if (!S_ISREG(old.st_mode)) {
            errno = 0;
            return Refuse(r, why, "Это не файл");
        }
        if (access(path.c_str(), W_OK) != 0)
            return Refuse(r, why, "Файл защищён от записи");
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string temp;
    const int fd = CreateTemporary(dir, &temp);
    if (fd < 0)
        return Refuse(r, why, "Не удалось создать файл");
    std::FILE *f = nullptr;
    if (!exists || fchmod(fd, old.st_mode & 07777) == 0)
        f = fdopen(fd, "wb");
    if (f == nullptr) {
        const int err = errno;
        close(fd);
        unlink(temp.c_str());
        errno = err;
        return Refuse(r, why, "Не удалось создать файл");
    }
    *r = HostReplacementRecord{f, path, temp, dir, 0};
    return true;
}

namespace {

void NothingMore(const std::string &path)
{
    (void)path;
}

} // namespace

HostHooksRecord HostHooks = {NothingMore};

void HostHooksReset(void)
{
    HostHooks.Replaced = NothingMore;
}

bool HostReplaceCommit(HostReplacementRecord *r, Text *why)
{
    if (r->file == nullptr) {
        errno = 0;
        return Refuse(r, why, "Файл не открыт");
    }
    errno = 0;
    bool written = std::fflush(r->file) == 0 && std::ferror(r->file) == 0 && fsync(fileno(r->file)) == 0;
    int err = errno;
    if (std::fclose(r->file) != 0 && written) {
        written = false;
        err = errno;
    }
    r->file = nullptr;
    if (!written) {
        unlink(r->temp.c_str());
        errno = err;
        return Refuse(r, why, "Ошибка записи файла");
    }
    if (rename(r->temp.c_str(), r->path.c_str()) != 0) {
        err = errno;
        unlink(r->temp.c_str());
        errno = err;
        return Refuse(r, why, "Не удалось заменить файл");
    }
    SyncDirectory(r->dir);
    r->error = 0;
    HostHooks.Replaced(r->path);
    return true;
}

void HostReplaceAbandon(HostReplacementRecord *r)
{
    if (r->file == nullptr)
        return;
    std::fclose(r->file);
    r->file = nullptr;
    unlink(r->temp.c_str());
}

bool HostReplaceWithBytes(const std::string &path, std::string_view bytes, Text *why, int *error)
{
    HostReplacementRecord r;
    bool done = HostReplaceBeginAt(path, &r, why);
    if (done) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), r.file) != bytes.size()) {
            r.error = errno;
            HostReplaceAbandon(&r);
            *why = Cp866("Ошибка записи файла");
            done = false;
        } else {
            done = HostReplaceCommit(&r, why);
        }
    }
    *error = done ? 0 : r.error;
    return done;
}

bool HostScratchCreate(const char *name, HostScratchRecord *s)
{
    *s = EmptyScratch();
    if (NameOnlyToReplace(name))
        (void)unlink(name);
    std::FILE *file = std::fopen(name, "w+b");
    if (!file)
        return false;
    struct stat st {};
    uint8_t *block = new (std::nothrow) uint8_t[HOST_SCRATCH_BLOCK];
    if (block == nullptr || fstat(fileno(file), &st) != 0) {
        delete[] block;
        std::fclose(file);
        return false;
    }
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    s->path = ec ? std::string(name) : (dir / name).string();
    s->device = static_cast<uint64_t>(st.st_dev);
    s->inode = static_cast<uint64_t>(st.st_ino);
    s->file = file;
    s->block = block;
    return true;
}

bool HostScratchWrite(HostScratchRecord *s, int64_t offset, const void *bytes, size_t n)
{
    if (s->file == nullptr || offset < 0)
        return false;
    const uint8_t *from = static_cast<const uint8_t *>(bytes);
    bool kept = true;
    while (n > 0) {
        // the part of the bytes that lies in one region
        const int64_t start = offset - offset % HOST_SCRATCH_BLOCK;
        const size_t part = std::min(n, static_cast<size_t>(start + HOST_SCRATCH_BLOCK - offset));
        if (s->blockStart != start) {
            kept = WriteOut(s) && kept;
            if (!Hold(s, start)) {
                // the region cannot be read to take them: these bytes are lost as well
                kept = false;
                offset += static_cast<int64_t>(part);
                from += part;
                n -= part;
                continue;
            }
        }
        std::memcpy(s->block + (offset - start), from, part);
        if (s->dirtyFrom == s->dirtyTo) {
            s->dirtyFrom = offset;
            s->dirtyTo = offset + static_cast<int64_t>(part);
        } else {
            s->dirtyFrom = std::min(s->dirtyFrom, offset);
            s->dirtyTo = std::max(s->dirtyTo, offset + static_cast<int64_t>(part));
        }
        s->length = std::max(s->length, offset + static_cast<int64_t>(part));
        offset += static_cast<int64_t>(part);
        from += part;
        n -= part;
    }
    return kept;
}

bool HostScratchRead(HostScratchRecord *s, int64_t offset, void *bytes, size_t n)
{
    if (s->file == nullptr || offset < 0 || offset + static_cast<int64_t>(n) > s->length)
        return false;
    uint8_t *to = static_cast<uint8_t *>(bytes);
    while (n > 0) {
        const int64_t start = offset - offset % HOST_SCRATCH_BLOCK;
        const size_t part = std::min(n, static_cast<size_t>(start + HOST_SCRATCH_BLOCK - offset));
        if (s->blockStart != start && !(WriteOut(s) && Hold(s, start)))
            return false;
        std::memcpy(to, s->block + (offset - start), part);
        offset += static_cast<int64_t>(part);
        to += part;
        n -= part;
    }
    return true;
}

int64_t HostScratchLength(const HostScratchRecord &s) { return s.length; }

bool HostScratchFlush(HostScratchRecord *s) { return WriteOut(s); }

void HostScratchErase(HostScratchRecord *s)
{
    // checked while the file is still open, so its number cannot have gone to another file yet
    const bool ours = !s->path.empty() && StillOurs(*s);
    if (s->file)
        std::fclose(s->file);
    if (ours)
        std::remove(s->path.c_str());
    delete[] s->block;
    *s = EmptyScratch();
}

bool HostPrivateFolderMake(std::string *path, std::string *why)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::filesystem::path("/tmp") : base).string() + "/kremika-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        *why = std::strerror(errno);
        path->clear();
        return false;
    }
    *path = pattern;
    return true;
}

bool HostPrivateSubfolderMake(const std::string &parent, const std::string &name, std::string *path,
                              std::string *why)
{
    const std::string made = parent + "/" + name;
    if (::mkdir(made.c_str(), 0700) != 0) {
        *why = std::strerror(errno);
        path->clear();
        return false;
    }
    *path = made;
    return true;
}

void HostPrivateFolderRemove(const std::string &path)
{
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}
