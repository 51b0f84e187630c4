// The replay driver of a fuzz target in a build without libFuzzer: every file named, and every file
// of every folder named, is one input handed to the target's entry point.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_target.h"

namespace fs = std::filesystem;

namespace {

// The inputs under a path: the file itself, or a folder's files in name order; a folder that does
// not exist holds none (a target without kept regressions has no folder for them).
void CollectInputs(const fs::path &path, std::vector<fs::path> *inputs)
{
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        inputs->push_back(path);
        return;
    }
    if (!fs::is_directory(path, ec))
        return;
    std::vector<fs::path> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(path, ec))
        if (entry.is_regular_file(ec) && entry.path().filename().string()[0] != '.')
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    inputs->insert(inputs->end(), found.begin(), found.end());
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; i++)
        CollectInputs(argv[i], &inputs);
    for (const fs::path &input : inputs) {
        std::stringstream bytes;
        bytes << std::ifstream(input, std::ios::binary).rdbuf();
        const std::string data = bytes.str();
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.filename().string().c_str(), data.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.data()), data.size());
    }
    std::fprintf(stderr, "%zu inputs replayed without a fault\n", inputs.size());
    return 0;
}
