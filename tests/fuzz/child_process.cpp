// A child process kept to its folder with Landlock or chroot, and the coverage counters of libFuzzer
// copied from the child back into the parent through a shared mapping.
#include "tests/fuzz/child_process.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/mman.h>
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

// The inline 8-bit counters of the coverage instrumentation: the linker marks where their section
// begins and ends; in a build without it the weak marks stay null.
extern "C" {
extern uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak));
}

namespace {

// Stays null and zero until ChildCoverageStart succeeds, and the other three functions then do
// nothing.
struct ChildCoverageRecord {
    uint8_t *shared; // the children's counters, one byte per counter; null without instrumentation
    size_t size;
};
ChildCoverageRecord ChildCoverage = {nullptr, 0};

// Puts the calling process, and the children it makes later, under a ruleset that grants the
// handled rights only beneath the folder. A right left out of the set, such as reading a file's
// contents, stays unrestricted everywhere.
bool LandlockFolder(const std::string &folder, std::string *why)
{
    // With a null attribute, size 0 and this flag the call returns the kernel's Landlock ABI
    // version, not a descriptor.
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        *why = std::string("no Landlock: ") + std::strerror(errno);
        return false;
    }
    uint64_t handled = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                       LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                       LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                       LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    // A kernel refuses a ruleset with a right it does not know, so these two are added by version:
    // ABI 2 gets REFER alone, ABI 3 both.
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
    struct landlock_path_beneath_attr beneath {};
    beneath.allowed_access = handled;
    beneath.parent_fd = open(folder.c_str(), O_PATH | O_CLOEXEC);
    // The order matters: without privileges the kernel refuses restrict_self unless no_new_privs
    // is already set.
    const bool ok = beneath.parent_fd >= 0 &&
                    syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) == 0 &&
                    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    // errno is read before the closes below, which could overwrite it.
    if (!ok)
        *why = std::string("Landlock rule: ") + std::strerror(errno);
    if (beneath.parent_fd >= 0)
        close(beneath.parent_fd);
    close(ruleset);
    return ok;
}

} // namespace

// When chroot takes over, the reason Landlock failed is still left in why, though the result is
// true.
bool ConfineToFolder(const std::string &folder, std::string *how, std::string *why)
{
    if (LandlockFolder(folder, why)) {
        *how = "Landlock";
        return true;
    }
    // chroot does not move the working directory, so without the chdir relative paths would still
    // start outside the folder.
    if (geteuid() == 0 && chroot(folder.c_str()) == 0 && chdir("/") == 0) {
        *how = "chroot";
        return true;
    }
    *why += geteuid() == 0 ? std::string("; chroot: ") + std::strerror(errno) : "; chroot needs root";
    return false;
}

// Must run before the fork: only a mapping the child inherits is seen by both processes.
void ChildCoverageStart(void)
{
    const uint8_t *first = __start___sancov_cntrs, *end = __stop___sancov_cntrs;
    if (first == nullptr || end <= first)
        return;
    const size_t size = static_cast<size_t>(end - first);
    void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return;
    ChildCoverage.shared = static_cast<uint8_t *>(p);
    ChildCoverage.size = size;
}

// Wipes what an earlier child handed over, so that one that dies before its own hand-over adds
// nothing stale.
void ChildCoverageClear(void)
{
    if (ChildCoverage.shared != nullptr)
        std::memset(ChildCoverage.shared, 0, ChildCoverage.size);
}

void ChildCoverageHand(void)
{
    if (ChildCoverage.shared != nullptr)
        std::memcpy(ChildCoverage.shared, __start___sancov_cntrs, ChildCoverage.size);
}

// Keeps the larger of the two counts: 3 here and 5 from the child give 5. A sum could wrap in
// eight bits, 200 + 100 becoming 44.
void ChildCoverageTake(void)
{
    for (size_t i = 0; i < ChildCoverage.size; i++)
        if (ChildCoverage.shared[i] > __start___sancov_cntrs[i])
            __start___sancov_cntrs[i] = ChildCoverage.shared[i];
}
