// The whole designer run in process over a folder of its own while faults are put into its files: what
// the band said at every wait, the section in memory and every file of the folder before and after,
// the device's key and listing slots with actions of the test, and children that run the program as
// an unprivileged user or on a full disk.
#pragma once
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "shell/shell.h"
#include "toolkit/screen.h"
#include "base/text866.h"
#include "toolkit/view_state.h"
#include "tests/support/files.h"
#include "tests/support/script_play.h"

namespace faults {

namespace fs = std::filesystem;

// Every entry under root by its path relative to root: a file by its bytes, a directory as "<dir>",
// a link as "<link>" and its target. Entries that cannot be read count with what could be learnt.
typedef std::map<std::string, std::string> Tree;

inline Tree TreeOf(const fs::path &root)
{
    Tree t;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root, ec).string();
        const fs::file_status st = it->symlink_status(ec);
        if (fs::is_symlink(st))
            t[rel] = "<link>" + fs::read_symlink(it->path(), ec).string();
        else if (fs::is_directory(st))
            t[rel] = "<dir>";
        else
            t[rel] = ReadBytes(it->path());
    }
    return t;
}

// What a later tree lost or changed of an earlier one, and what it gained beyond the names allowed.
inline ::testing::AssertionResult NothingLost(const Tree &before, const Tree &after,
                                              const std::vector<std::string> &newAllowed = {})
{
    std::string faults;
    for (const auto &[name, bytes] : before) {
        auto at = after.find(name);
        if (at == after.end())
            faults += " lost " + name + ";";
        else if (at->second != bytes)
            faults += " changed " + name + ";";
    }
    for (const auto &[name, bytes] : after) {
        if (before.count(name) != 0)
            continue;
        bool allowed = false;
        for (const std::string &n : newAllowed)
            allowed = allowed || n == name;
        if (!allowed)
            faults += " new " + name + ";";
    }
    if (faults.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults;
}

// The band as it stood at one moment: its rows of pixels from the top of the band down.
typedef std::vector<uint32_t> BandPixels;

inline BandPixels BandNow()
{
    int32_t w = 0, h = 0;
    const uint32_t *px = PlatSurface(&w, &h);
    const int32_t top = ViewState.DrawHeight;
    if (px == nullptr || top < 0 || top >= h)
        return BandPixels();
    return BandPixels(px + static_cast<size_t>(top) * static_cast<size_t>(w), px + static_cast<size_t>(w) * h);
}

// What the test saw of the run and the actions it put into the device's slots.
struct FaultWatchRecord {
    std::vector<BandPixels> bands;          // each new look of the band at a wait or a Delay
    std::function<void()> onAnswerYes;      // run once when the program reads the key "Y" or "y"
    std::function<void()> afterListing;     // run once after the directory search numbered listingToFault
    int listingToFault;                     // counted from 1, the file list of the chooser's start first
    int listings;                           // the directory searches so far
    KeyCode (*readKey)(void);               // the device's own slots
    void (*dirFirst)(bool, const char *, DirEntryName *, int16_t *);
};
inline FaultWatchRecord FaultWatch;

inline void NoteBand()
{
    BandPixels now = BandNow();
    if (!now.empty() && (FaultWatch.bands.empty() || FaultWatch.bands.back() != now))
        FaultWatch.bands.push_back(std::move(now));
}

inline void FaultInputPoint(bool idle)
{
    if (idle)
        NoteBand();
    HeadlessPresenter.InputPoint(idle);
}

inline void FaultDelayBegin(int32_t ms)
{
    NoteBand();
    HeadlessPresenter.DelayBegin(ms);
}

inline KeyCode FaultReadKey(void)
{
    const KeyCode k = FaultWatch.readKey();
    if ((k == 'Y' || k == 'y') && FaultWatch.onAnswerYes) {
        auto action = std::move(FaultWatch.onAnswerYes);
        FaultWatch.onAnswerYes = nullptr;
        action();
    }
    return k;
}

inline void FaultDirFirst(bool dirs, const char *mask, DirEntryName *entry, int16_t *attr)
{
    FaultWatch.dirFirst(dirs, mask, entry, attr);
    FaultWatch.listings++;
    if (FaultWatch.afterListing && FaultWatch.listings >= FaultWatch.listingToFault) {
        auto action = std::move(FaultWatch.afterListing);
        FaultWatch.afterListing = nullptr;
        action();
    }
}

inline PresenterOps FaultScriptOps;

// The section in memory as the file it would be saved as: every profile and the load case.
inline std::string SectionNow()
{
    return PSET_FORMAT(Text());
}

// Who a child runs as: the test's own user, or nobody, who owns nothing in the test's folders.
constexpr uid_t NOBODY = 65534;
enum ChildUser { AS_SELF, AS_NOBODY };

// Drops the privileges of a child: from here on it is nobody.
inline bool BecomeNobody()
{
    return setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0;
}

// Whether the faults of an unprivileged user can be made here: the tests run as root, who is not
// kept out by permissions, and nobody can reach the current folder.
inline bool NobodyCanRun()
{
    if (geteuid() != 0)
        return false;
    std::error_code ec;
    const std::string folder = fs::current_path(ec).string();
    const pid_t pid = fork();
    if (pid == 0)
        std::_Exit(BecomeNobody() && access(folder.c_str(), R_OK | X_OK) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs body in a forked child as the given user. The child's checks are reported as they fail, and
// the test fails with them when the child's exit says that any did. Where no unprivileged user can
// be made, a body meant for nobody is passed over and the log says so.
inline void InChild(ChildUser user, const std::function<void()> &body)
{
    if (user == AS_NOBODY && !NobodyCanRun()) {
        std::printf("[ passed over: no unprivileged user can be made here ]\n");
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0) << "no child";
    if (pid == 0) {
        if (user == AS_NOBODY && !BecomeNobody()) {
            std::fprintf(stderr, "cannot become nobody\n");
            std::_Exit(2);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child's checks failed (status " << status << ", see above)";
}

// A full disk under the folder, inside a child: a small file system mounted there in a mount space
// of the child's own and filled to the last block, or, where mounting is not allowed, a limit on the
// size of any file the child writes. The files of the folder are copied onto the new file system
// first. Returns which it made: "tmpfs", "size limit" or "" on failure.
inline std::string MakeDiskFull(const fs::path &folder)
{
    const Tree kept = TreeOf(folder);
    if (unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0) {
        std::error_code ec;
        fs::current_path(folder, ec); // the new file system, not the one it covers
        for (const auto &[name, bytes] : kept) {
            if (bytes == "<dir>")
                fs::create_directories(folder / name, ec);
            else
                WriteBytes(folder / name, bytes);
        }
        std::FILE *fill = std::fopen((folder / ".filler").c_str(), "wb");
        if (fill == nullptr)
            return "";
        std::setvbuf(fill, nullptr, _IONBF, 0);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), fill) == block.size()) {
        }
        const char byte = 'x';
        while (std::fwrite(&byte, 1, 1, fill) == 1) {
        }
        std::fclose(fill);
        return "tmpfs";
    }
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return "";
    return "size limit";
}

// A section of three profiles and a load case, put in the table as a start-up would load it.
inline void ThreeProfiles()
{
    ASSERT_TRUE(PROF_ADD(KIND_RECTANGLE, 0, 0, 0, 100, 20, 0, 0, 0, 0, false));
    ASSERT_TRUE(PROF_ADD(KIND_IBEAM, 50, 20, 0, 20, 30, 2, 2, 2, 0, false));
    ASSERT_TRUE(PROF_ADD(KIND_PIPE, 20, 60, 0, 20, 16, 2, 0, 0, 0, false));
    LoadCase = LoadCaseRecord{1500, -400, 250, 30, 40};
}

// The bytes of that section's file, written by the program itself.
inline std::string ThreeProfilesFile(const char *titleUtf8)
{
    const ProfileTableRecord t = ProfileTable;
    const LoadCaseRecord l = LoadCase;
    PROF_START();
    ThreeProfiles();
    std::string bytes = PSET_FORMAT(Cp866(titleUtf8));
    ProfileTable = t;
    LoadCase = l;
    return bytes;
}

// One fault put into one file: how the folder is made, the fault injected while the program runs,
// the keys, and what must show.
struct FaultCase {
    const char *what;
    ChildUser user;   // who runs the program
    bool fullDisk;    // the folder's disk is full while the program runs
    std::function<void(const fs::path &dir)> prepare;
    // The fault injected when the program reads the answer "Y" or after the chooser's first listing;
    // each also updates the tree the folder is expected to hold afterwards.
    std::function<void(const fs::path &dir, Tree *expected)> onAnswerYes, afterListing;
    std::vector<std::string> args;     // the command line
    std::string keys;                  // after the first wait of the main menu, before the exit prompt
    const char *said;                  // the report the band must show; null when none is expected
    std::vector<std::string> newFiles; // names that may appear in the folder
    bool sectionKept;                  // the section in memory after the keys is the one before them
};

class FaultRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        dir = TestFolderPath("faults");
        Unlock(dir);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // others may enter and read it, and none but its owner write: the folder an unprivileged
        // user may not write
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::current_path(dir);
        FaultWatch = FaultWatchRecord{};
        FaultWatch.listingToFault = 1;
    }
    void TearDown() override
    {
        if (started)
            KREMIKA_SHUTDOWN();
        fs::current_path(home);
        Unlock(dir);
        fs::remove_all(dir);
    }

    // Gives every directory under root its owner's rights back, so that it can be emptied.
    static void Unlock(const fs::path &root)
    {
        std::error_code ec;
        if (!fs::is_directory(root, ec))
            return;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }

    // The program's start-up with the arguments (UTF-8), the keyboard and the pointer the script's.
    void Start(const std::string &script, const std::vector<std::string> &arguments = {})
    {
        FaultWatch.bands.clear();
        FaultWatch.listings = 0;
        PlatReset();
        ASSERT_TRUE(ScriptedPresenter(script, dir, &FaultScriptOps));
        FaultScriptOps.InputPoint = FaultInputPoint;
        FaultScriptOps.DelayBegin = FaultDelayBegin;
        PlatUsePresenter(&FaultScriptOps);
        started = true;
        StartDesignerWith(arguments, &args);
        FaultWatch.readKey = GraphicsDevice.ReadKey;
        GraphicsDevice.ReadKey = FaultReadKey;
        FaultWatch.dirFirst = GraphicsDevice.DirFirst;
        GraphicsDevice.DirFirst = FaultDirFirst;
    }

    // From now on the keyboard and the pointer of a started program are this script's.
    void Play(const std::string &script)
    {
        HeadlessOptions options;
        options.shotDir = dir.string();
        std::string error;
        ASSERT_TRUE(HeadlessConfigureText(options, script, &error)) << error;
        PlatUsePresenter(&FaultScriptOps);
    }

    // The start-up, then the main loop until the script leaves through the exit prompt.
    void Run(const std::string &script, const std::vector<std::string> &arguments = {})
    {
        Start(script, arguments);
        KREMIKA_MAIN_LOOP();
    }

    // How many times the band, at the waits and Delays of the run, came to show exactly this text
    // on its first row and nothing else, as a report leaves it. Draws on the band: call after the run.
    static int TimesSaid(const char *utf8)
    {
        ShowPrompt(0, Cp866(utf8));
        const BandPixels expected = BandNow();
        int times = 0;
        for (const BandPixels &b : FaultWatch.bands)
            times += b == expected;
        return times;
    }
    static ::testing::AssertionResult Said(const char *utf8)
    {
        if (TimesSaid(utf8) > 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the band never said \"" << utf8 << "\" alone ("
                                             << FaultWatch.bands.size() << " looks of the band seen)";
    }

    // Runs the case in a child and checks it there: the report, the files of the folder against
    // what was there before (with what the fault itself did), the section in memory.
    void Check(const FaultCase &c)
    {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        if (c.prepare)
            c.prepare(dir);
        InChild(c.user, [&] {
            if (c.fullDisk) {
                const std::string how = MakeDiskFull(dir);
                ASSERT_FALSE(how.empty()) << "no full disk could be made";
                std::printf("[ full disk: %s ] %s\n", how.c_str(), c.what);
            }
            Tree expected = TreeOf(dir);
            if (c.onAnswerYes)
                FaultWatch.onAnswerYes = [&] { c.onAnswerYes(dir, &expected); };
            if (c.afterListing)
                FaultWatch.afterListing = [&] { c.afterListing(dir, &expected); };
            Start("<Ahead 100000> " + c.keys + " <C-z> 0", c.args);
            const std::string before = SectionNow();
            KREMIKA_MAIN_LOOP();
            if (c.said != nullptr) {
                EXPECT_TRUE(Said(c.said));
            }
            if (c.sectionKept) {
                EXPECT_EQ(SectionNow(), before) << "the section in memory";
            }
            KREMIKA_SHUTDOWN();
            EXPECT_TRUE(NothingLost(expected, TreeOf(dir), c.newFiles));
        });
    }

    // Removes everything in the test's folder, which stays the working directory.
    void EmptyFolder() const
    {
        Unlock(dir);
        for (const auto &e : fs::directory_iterator(dir))
            fs::remove_all(e.path());
    }

    fs::path home, dir;
    std::vector<Text> args;
    bool started = false;
};

} // namespace faults
