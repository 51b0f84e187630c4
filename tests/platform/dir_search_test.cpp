// Names on the disk: cut names and masks, resolution without regard to case, the current
// directory, and the directory search with its order, attributes and failures.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/platform.h"
#include "base/host_files.h"
#include "base/text866.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

// The input is a UTF-8 disk name and the result is CP866, so the limits of eight characters before
// the dot and three after it count letters, not UTF-8 bytes. "сечение-длинное.зел" keeps
// "сечение-", eight letters that take fifteen bytes in UTF-8. Names with several dots, such as
// "a.b.c", come back as they are.
TEST(HostNames, CutNames)
{
    const struct {
        const char *disk;
        const char *cut; // UTF-8 of the CP866 cut name
    } cases[] = {
        {"PLAN.ZEL", "PLAN.ZEL"},        {"README", "README"},
        {"verylongname.text", "verylong.tex"}, {"averylongname", "averylon"},
        {"a.b.c", "a.b.c"},              {".", "."},
        {"..", ".."},                    {"name.", "name."},
        {"сечение-длинное.зел", "сечение-.зел"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HostCutName(c.disk), Cp866(c.cut)) << c.disk;
}

TEST(HostNames, MasksFollowDosRulesWithoutRegardToCase)
{
    const struct {
        const char *mask, *name;
        bool match;
    } cases[] = {
        {"*.ZEL", "plan.zel", true},  {"*.zel", "PLAN.ZEL", true}, {"*.ZEL", "PLAN.ZE", false},
        {"*.ZEL", "ZEL", false},      {"*.*", "README", true},     {"*.*", "a.b", true},
        {"*", "README", true},        {"*", "A.B", false},         {"TEK.DAT", "tek.dat", true},
        {"TEK.DAT", "TEK.DATA", false}, {"?.ZEL", "A.ZEL", true},  {"??.ZEL", "A.ZEL", true},
        {"?.ZEL", "AB.ZEL", false},   {"P*N.ZEL", "PLAN.ZEL", true}, {"*.*", ".", true},
        {"*.*", "..", true},          {"*.ZEL", "..", false},      {"ПЛАН.*", "план.зел", true},
        {"ПЛАН.*", "плюх.зел", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HostMaskMatch(Cp866(c.mask), Cp866(c.name)), c.match) << c.mask << " " << c.name;
}

// Each test runs with the process's current directory set to a freshly filled folder, so relative
// names and masks refer to it.
class DiskTest : public ::testing::Test {
protected:
    fs::path dir;
    fs::path startDir;

    void SetUp() override
    {
        PlatReset();
        startDir = fs::current_path();
        dir = FreshTestFolder("disk");
        // The stream below creates files but no directories, so Sub must exist before
        // Sub/inner.zel is written.
        fs::create_directories(dir / "Sub");
        // X.DAT and x.dat must remain two entries, which needs a file system that distinguishes
        // case.
        for (const char *n : {"b.zel", "A.ZEL", "longfilename.zel", "README", "Zeta.txt", ".hidden.zel",
                              "Sub/inner.zel", "X.DAT", "x.dat", "план.зел"})
            std::ofstream(dir / n) << n;
        fs::create_directory(dir / "alpha");
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // The current directory belongs to the whole process, so it goes back before the folder is
        // deleted, and later tests start where this one did.
        fs::current_path(startDir);
        std::error_code ec;
        // Only one test makes "locked"; elsewhere the error code absorbs the missing path. Where
        // it exists, the owner needs access again or remove_all could not empty it.
        fs::permissions(dir / "locked", fs::perms::owner_all, ec);
        fs::remove_all(dir);
        PlatReset();
    }
};

struct Found {
    std::string name; // UTF-8
    int attr;
    bool operator==(const Found &) const = default;
};

// Runs one search to its end. An empty result can mean no match or a failed search, so a caller
// that cares reads the first call's return value through first.
std::vector<Found> List(const char *maskUtf8, uint8_t attr, int16_t *first = nullptr)
{
    std::vector<Found> out;
    PlatFindRecord rec;
    const Text mask = Cp866(maskUtf8);
    int16_t r = PlatFindFirst(mask.c_str(), attr, &rec);
    if (first)
        *first = r;
    while (r == PLAT_FIND_OK) {
        out.push_back(Found{Utf8(rec.name), rec.attr});
        r = PlatFindNext(&rec);
    }
    return out;
}

// Byte order puts capitals before small letters and Cyrillic last. Long names appear cut,
// .hidden.zel does not appear at all, and directories, "." and ".." included, come only when the
// directory attribute is asked for.
TEST_F(DiskTest, ListingsInByteOrderWithAttributes)
{
    const std::vector<Found> all = {
        {".", 16},     {"..", 16},          {"A.ZEL", 0}, {"README", 0},   {"Sub", 16},
        {"X.DAT", 0},  {"Zeta.txt", 0},     {"alpha", 16}, {"b.zel", 0},   {"longfile.zel", 0},
        {"x.dat", 0},  {"план.зел", 0},
    };
    EXPECT_EQ(List("*.*", PLAT_ATTR_DIRECTORY), all);
    const std::vector<Found> zel = {{"A.ZEL", 0}, {"b.zel", 0}, {"longfile.zel", 0}};
    EXPECT_EQ(List("*.ZEL", 0), zel);
    EXPECT_EQ(List("*.zel", 0), zel);
    EXPECT_EQ(List("TEK.DAT", 0), std::vector<Found>{});
    EXPECT_EQ(List("ПЛАН.*", 0), (std::vector<Found>{{"план.зел", 0}}));
    const std::vector<Found> dat = {{"X.DAT", 0}, {"x.dat", 0}};
    EXPECT_EQ(List("x.DaT", 0), dat);
    // a mask with a directory part, in other letters than on the disk
    const std::vector<Found> inner = {{"inner.zel", 0}};
    EXPECT_EQ(List("sub/*.ZEL", 0), inner);
    EXPECT_EQ(List((dir.string() + "/SUB/*.*").c_str(), 0), inner);
}

TEST_F(DiskTest, CutAndCaseFoldedNamesOpenTheirVeryEntries)
{
    const struct {
        const char *name, *want;
    } cases[] = {
        {"LONGFILE.ZEL", "longfilename.zel"}, // the cut name leads back to the long entry
        {"longfile.zel", "longfilename.zel"},
        {"a.zel", "A.ZEL"},
        {"X.DAT", "X.DAT"}, // an exact name wins over one in other letters
        {"x.dat", "x.dat"},
        {"x.DAT", "X.DAT"}, // else the first in byte order
        {"ПЛАН.ЗЕЛ", "план.зел"},
        {"sub/INNER.ZEL", "Sub/inner.zel"},
        {"NEW.ZEL", "NEW.ZEL"}, // nothing there: a new file is made under the name itself
        {"nosuch/a.zel", "nosuch/a.zel"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HostResolve(Cp866(c.name)), c.want) << c.name;
    const std::string absolute = HostResolve(Cp866(dir.string() + "/Longfile.zel"));
    EXPECT_EQ(absolute, (dir / "longfilename.zel").string());
    // every listed name opens its entry
    for (const Found &f : List("*.*", 0)) {
        // The listing gives longfile.zel, which is not a name on the disk; only resolving it
        // reaches longfilename.zel.
        std::ifstream in(HostResolve(Cp866(f.name)));
        EXPECT_TRUE(in.good()) << f.name;
    }
}

TEST_F(DiskTest, CurrentDirectoryChanges)
{
    EXPECT_TRUE(HostChangeDir(Cp866("SUB")));
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "Sub"));
    EXPECT_EQ(HostCurrentDir(), Cp866(fs::current_path().string()));
    EXPECT_EQ(List("*.ZEL", 0), (std::vector<Found>{{"inner.zel", 0}}));
    EXPECT_TRUE(HostChangeDir(Cp866("..")));
    EXPECT_FALSE(HostChangeDir(Cp866("nowhere")));
    EXPECT_FALSE(HostChangeDir(Cp866("README"))); // a plain file is no directory
    EXPECT_FALSE(HostChangeDir(Text()));
    // The three refused changes have left the current directory where ".." put it.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir));
}

TEST_F(DiskTest, DirectoriesThatCannotBeListedListNothing)
{
    int16_t r = PLAT_FIND_OK;
    EXPECT_TRUE(List("nowhere/*.*", PLAT_ATTR_DIRECTORY, &r).empty());
    EXPECT_NE(r, PLAT_FIND_OK);
    EXPECT_TRUE(List("README/*.*", 0, &r).empty());
    EXPECT_NE(r, PLAT_FIND_OK);
    fs::create_directory(dir / "locked");
    // With a file inside, an unlocked directory would have something to list.
    std::ofstream(dir / "locked" / "in.zel") << "x";
    fs::permissions(dir / "locked", fs::perms::none);
    std::error_code ec;
    // Root can read a directory whatever its permissions, so a trial opening decides whether the
    // check can run in this process.
    fs::directory_iterator probe(dir / "locked", ec);
    if (ec) {
        EXPECT_TRUE(List("locked/*.*", PLAT_ATTR_DIRECTORY, &r).empty());
        EXPECT_EQ(r, PLAT_FIND_NO_MORE);
        return;
    }
    // permissions do not keep this user out: list as an ordinary user, in a child process
    if (geteuid() != 0)
        GTEST_SKIP() << "permissions do not keep this user out of a directory";
    // Giving up root cannot be undone, so it happens in a child process. The group changes first,
    // because after setuid the process may no longer change it. Exit code 2 means the switch
    // failed, 1 a wrong listing; _Exit skips the destructors and exit handlers inherited from the
    // parent.
    EXPECT_EXIT(
        {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                std::_Exit(2);
            int16_t result = PLAT_FIND_OK;
            const bool none = List("locked/*.*", PLAT_ATTR_DIRECTORY, &result).empty();
            std::_Exit(none && result == PLAT_FIND_NO_MORE ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each search keeps its place in its own record: advancing a to b.zel does not disturb b, which
// still goes from X.DAT to x.dat and then ends with an empty name.
TEST_F(DiskTest, ListingsRunSideBySideAndEndCleanly)
{
    PlatFindRecord a, b;
    ASSERT_EQ(PlatFindFirst("*.ZEL", 0, &a), PLAT_FIND_OK);
    ASSERT_EQ(PlatFindFirst("*.DAT", 0, &b), PLAT_FIND_OK);
    EXPECT_STREQ(a.name, "A.ZEL");
    EXPECT_STREQ(b.name, "X.DAT");
    ASSERT_EQ(PlatFindNext(&a), PLAT_FIND_OK);
    EXPECT_STREQ(a.name, "b.zel");
    ASSERT_EQ(PlatFindNext(&b), PLAT_FIND_OK);
    EXPECT_EQ(PlatFindNext(&b), PLAT_FIND_NO_MORE);
    EXPECT_STREQ(b.name, "");
    EXPECT_EQ(PlatFindNext(&b), PLAT_FIND_NO_MORE); // and stays ended
}

} // namespace
