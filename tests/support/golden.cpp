// Golden comparison the way the references are kept: images by their pixels, never PNG bytes; other
// files byte for byte.
#include "tests/support/golden.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/platform.h"
#include "platform/png_image.h"
#include "tests/support/files.h"

// Checks test output against stored references and leaves the output on disk when the two
// disagree. Pixels meet in MatchesGolden, which PngMatchesGolden feeds from a decoded file and
// ExpectSurfaceMatches from the presenter's surface; BytesMatchGolden does the same for raw bytes.
// Both comparers look at KREMIKA_ACCEPT before anything else, and with it set to 1 they overwrite
// the reference without comparing. Otherwise an image's output goes beside its reference, while
// bytes go into the build folder.
std::string TestDataPath(const std::string &relative)
{
    return std::string(KREMIKA_TEST_DATA) + "/" + relative;
}

std::string ExamplePath(const std::string &relative)
{
    return std::string(KREMIKA_EXAMPLES) + "/" + relative;
}

namespace {

// Gives the stem that .out.png and .diff.png are added to: "a/b.png" becomes "a/b". The match is
// case-sensitive, and other names come back whole.
std::string WithoutPng(const std::string &path)
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0)
        return path.substr(0, path.size() - 4);
    return path;
}

} // namespace

::testing::AssertionResult MatchesGolden(const std::string &reference, const uint32_t *pixels,
                                         int32_t width, int32_t height)
{
    const std::string path = TestDataPath(reference);
    const std::string base = WithoutPng(path);
    const char *accept = std::getenv("KREMIKA_ACCEPT");
    // The null test has to come first, since a std::string cannot be built from a null pointer.
    // Only the exact value 1 accepts.
    if (accept && std::string(accept) == "1") {
        if (!PngWrite(path, pixels, width, height))
            return ::testing::AssertionFailure() << "cannot write " << path;
        // Leftovers of an earlier mismatch would no longer match the new reference. Nothing to
        // remove is not an error, so the results are ignored.
        std::remove((base + ".out.png").c_str());
        std::remove((base + ".diff.png").c_str());
        return ::testing::AssertionSuccess();
    }
    std::vector<uint32_t> ref;
    int32_t rw = 0, rh = 0;
    if (!PngRead(path, &ref, &rw, &rh)) {
        PngWrite(base + ".out.png", pixels, width, height);
        return ::testing::AssertionFailure() << "no reference " << path << " (output in " << base
                                             << ".out.png; KREMIKA_ACCEPT=1 makes it the reference)";
    }
    // Must precede the pixel loop, which indexes the reference by the output's size.
    if (rw != width || rh != height) {
        PngWrite(base + ".out.png", pixels, width, height);
        return ::testing::AssertionFailure() << reference << ": size " << width << "x" << height
                                             << ", reference " << rw << "x" << rh;
    }
    long differ = 0;
    // The cast widens the product to size_t before the multiplication.
    std::vector<uint32_t> diff(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < diff.size(); i++) {
        // Compares the whole 32-bit value, so a difference in the top byte counts too.
        if (pixels[i] != ref[i]) {
            differ++;
            diff[i] = 0xFF0000;
        } else {
            // unchanged pixels dimmed, so the red stands out
            uint32_t p = pixels[i];
            // The shift quarters each channel, and the mask drops the bits that slid in from the
            // channel above: 0x80 becomes 0x20.
            diff[i] = ((p >> 2) & 0x3F3F3F);
        }
    }
    if (differ == 0) {
        std::remove((base + ".out.png").c_str());
        std::remove((base + ".diff.png").c_str());
        return ::testing::AssertionSuccess();
    }
    PngWrite(base + ".out.png", pixels, width, height);
    PngWrite(base + ".diff.png", diff.data(), width, height);
    return ::testing::AssertionFailure() << reference << ": " << differ << " pixels differ (see "
                                         << base << ".out.png and .diff.png)";
}

::testing::AssertionResult PngMatchesGolden(const std::string &reference, const std::string &output)
{
    std::vector<uint32_t> px;
    int32_t w = 0, h = 0;
    if (!PngRead(output, &px, &w, &h))
        return ::testing::AssertionFailure() << "cannot read " << output;
    return MatchesGolden(reference, px.data(), w, h);
}

void ExpectSurfaceMatches(const std::string &reference)
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    EXPECT_TRUE(MatchesGolden(reference, p, w, h));
}

::testing::AssertionResult BytesMatchGolden(const std::string &reference, const std::string &bytes)
{
    const std::filesystem::path path = TestDataPath(reference);
    const char *accept = std::getenv("KREMIKA_ACCEPT");
    if (accept != nullptr && std::string(accept) == "1") {
        WriteBytes(path, bytes);
        return ::testing::AssertionSuccess();
    }
    const std::string folder = reference.substr(0, reference.find('/'));
    // For "toolkit/golden/a.txt" the name is "toolkit-a.txt.out".
    const std::filesystem::path out =
        std::filesystem::path(KREMIKA_BINARY_DIR) / (folder + "-" + path.filename().string() + ".out");
    if (!std::filesystem::exists(path)) {
        WriteBytes(out, bytes);
        return ::testing::AssertionFailure() << "no reference " << reference << " (output in " << out
                                             << "; KREMIKA_ACCEPT=1 makes it the reference)";
    }
    const std::string expected = ReadBytes(path);
    if (expected == bytes)
        return ::testing::AssertionSuccess();
    WriteBytes(out, bytes);
    size_t line = 1;
    for (size_t i = 0; i < expected.size() && i < bytes.size() && expected[i] == bytes[i]; i++)
        line += expected[i] == '\n';
    return ::testing::AssertionFailure() << reference << " differs from line " << line << " ("
                                         << expected.size() << " bytes expected, " << bytes.size()
                                         << " written; output in " << out << ")";
}
