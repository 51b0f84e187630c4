// SDL stays in the window presenter's own files: no other source file of the tree includes an SDL
// header, so the program, the device and the rest of the layer build and run without it.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(SdlConfined, OnlyThePresenterFilesIncludeSdl)
{
    const fs::path root = fs::path(KREMIKA_TEST_DATA).parent_path();
    const std::regex include(R"(^\s*#\s*include\s*[<"](SDL2/)?SDL[A-Za-z0-9_]*\.h)");
    const std::regex presenterFile(R"(^platform/sdl_[^/]*$)");
    std::vector<std::string> offenders;
    int presenterIncludes = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name.front() == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc" && ext != ".c"))
            continue;
        const std::string relative = fs::relative(it->path(), root).generic_string();
        std::ifstream in(it->path());
        std::string line;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, include))
                continue;
            if (std::regex_match(relative, presenterFile))
                presenterIncludes++;
            else
                offenders.push_back(relative + ": " + line);
        }
    }
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
    EXPECT_GT(presenterIncludes, 0) << "the check found no SDL include at all: is it looking at the tree?";
}
