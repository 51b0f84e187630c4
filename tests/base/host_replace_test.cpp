// A whole buffer put in the place of a file at a host path: the bytes and the permission bits of the
// old file, the path taken as it stands, and the refusals with the system's error number.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/host_replace.h"

namespace fs = std::filesystem;

namespace {

class HostReplaceBytes : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kremika-replace-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Read(const std::string &leaf) const
    {
        std::stringstream s;
        s << std::ifstream(dir / leaf, std::ios::binary).rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(HostReplaceBytes, TheBytesTakeTheOldFilesPlaceAndItsPermissionBits)
{
    std::ofstream(dir / "OUT.svg", std::ios::binary) << "old";
    ASSERT_EQ(::chmod((dir / "OUT.svg").c_str(), 0604), 0);
    const std::string bytes("<svg>\0\r\n</svg>", 14);
    Text why;
    int error = -1;
    ASSERT_TRUE(HostReplaceWithBytes((dir / "OUT.svg").string(), bytes, &why, &error)) << Utf8(why);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Read("OUT.svg"), bytes);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "OUT.svg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);

    // a host path is not looked up in other letters: "out.svg" is a file of its own
    ASSERT_TRUE(HostReplaceWithBytes((dir / "out.svg").string(), "", &why, &error)) << Utf8(why);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"OUT.svg", "out.svg"}));
    EXPECT_EQ(Read("out.svg"), "");
}

TEST_F(HostReplaceBytes, WhatCannotBeReplacedIsRefusedAndLeavesNothing)
{
    fs::create_directories(dir / "BUSY.svg");
    struct Case {
        std::string path;
        const char *why;
        int error;
    };
    const Case cases[] = {
        {"", "Не задано имя файла", 0},
        {(dir / "BUSY.svg").string(), "Это не файл", 0},
        {(dir / "NODIR" / "OUT.svg").string(), "Не удалось создать файл", ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Text why;
        int error = -1;
        EXPECT_FALSE(HostReplaceWithBytes(c.path, "bytes", &why, &error));
        EXPECT_EQ(Utf8(why), c.why);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Entries(), std::vector<std::string>{"BUSY.svg"});
    }
}

} // namespace
