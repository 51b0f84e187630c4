// Files and folders of a test: a file's bytes read and written whole, and a folder of the test's own.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path &path)
{
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

inline void WriteBytes(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The folder of the running test under the temporary folder, "kremika-SUITE-PID-TEST": tests run in
// parallel processes, and each case gets its own.
inline std::filesystem::path TestFolderPath(const std::string &suite)
{
    return std::filesystem::temp_directory_path() /
           ("kremika-" + suite + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The same folder, made and empty.
inline std::filesystem::path FreshTestFolder(const std::string &suite)
{
    const std::filesystem::path dir = TestFolderPath(suite);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
