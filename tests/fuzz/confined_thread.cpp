// A thread kept to its folder with Landlock or chroot, on a current folder of its own.
#include "tests/fuzz/confined_thread.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

// Rights of newer kernels than the headers may know.
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace {

// Both descriptors are opened before any confinement, because a descriptor taken then still leads
// to its folder after chroot has put the path out of reach.
struct ConfinementRecord {
    int rootFd;  // the process's root and current folder at the start, -1 before
    int startFd;
};
ConfinementRecord Confinement = {-1, -1};

bool AddBeneath(int ruleset, uint64_t rights, const std::string &folder)
{
    struct landlock_path_beneath_attr beneath {};
    beneath.allowed_access = rights;
    // O_PATH is enough, as the descriptor only names the top of the tree the rule covers; it can
    // be closed once the rule is added.
    beneath.parent_fd = open(folder.c_str(), O_PATH | O_CLOEXEC);
    if (beneath.parent_fd < 0)
        return false;
    const bool ok = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) == 0;
    close(beneath.parent_fd);
    return ok;
}

bool LandlockFolder(const std::string &folder, const std::string &writable, std::string *why)
{
    // With the version flag, a null attribute and size 0, the call creates nothing and returns the
    // ABI number, or -1 where Landlock is absent or disabled.
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        *why = std::string("no Landlock: ") + std::strerror(errno);
        return false;
    }
    // A handled right is denied wherever no rule grants it. Reading a file's contents is not
    // listed, so it stays possible outside the folder.
    uint64_t handled = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                       LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                       LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                       LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    // The kernel refuses a ruleset with rights it does not know: ABI 1 gets neither addition, ABI
    // 2 only REFER, ABI 3 both.
    if (abi >= 2)
        handled |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        handled |= LANDLOCK_ACCESS_FS_TRUNCATE;
    struct landlock_ruleset_attr attr {};
    attr.handled_access_fs = handled;
    const int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) {
        *why = std::string("Landlock ruleset: ") + std::strerror(errno);
        return false;
    }
    // A rule may grant only handled rights, so TRUNCATE depends on the ABI here too.
    const uint64_t report = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_MAKE_REG |
                            (abi >= 3 ? LANDLOCK_ACCESS_FS_TRUNCATE : 0);
    // The rules must stand before the restriction, and an unprivileged thread must set
    // no_new_privs first. The restriction cannot be undone and passes to threads started later.
    const bool ok = AddBeneath(ruleset, handled, folder) && (writable.empty() || AddBeneath(ruleset, report, writable)) &&
                    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    if (!ok)
        *why = std::string("Landlock rule: ") + std::strerror(errno);
    close(ruleset);
    return ok;
}

} // namespace

void ConfinementStart(void)
{
    if (Confinement.rootFd < 0)
        Confinement.rootFd = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (Confinement.startFd < 0)
        Confinement.startFd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool ConfineThreadToFolder(const std::string &folder, const std::string &writable, std::string *how,
                           std::string *why)
{
    // Unsharing comes first; otherwise chdir, and chroot below, would act on the whole process.
    if (unshare(CLONE_FS) != 0 || chdir(folder.c_str()) != 0) {
        *why = std::string("a current folder of the thread's own: ") + std::strerror(errno);
        return false;
    }
    if (LandlockFolder(folder, writable, why)) {
        *how = "Landlock";
        return true;
    }
    // "." is the folder entered above. If this succeeds, *why still holds the Landlock failure.
    if (geteuid() == 0 && chroot(".") == 0 && chdir("/") == 0) {
        *how = "chroot";
        return true;
    }
    *why += geteuid() == 0 ? std::string("; chroot: ") + std::strerror(errno) : "; chroot needs root";
    return false;
}

void LeaveConfinement(void)
{
    // Without root chroot fails, which is harmless under Landlock as the root never changed.
    // Landlock's own limits remain, hence the writable folder.
    if (Confinement.rootFd >= 0 && fchdir(Confinement.rootFd) == 0)
        (void)chroot(".");
    if (Confinement.startFd >= 0)
        (void)fchdir(Confinement.startFd);
}
