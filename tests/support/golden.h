// Golden comparison: decoded pixels against a reference PNG under tests/, and written bytes against a
// reference file. A mismatch writes
// NAME.out.png and NAME.diff.png (differing pixels in red) beside the reference and says how many
// pixels differ; with KREMIKA_ACCEPT=1 in the environment the output becomes the reference.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

// reference: path relative to the tests folder, e.g. "toolkit/golden/font_sheet.png".
::testing::AssertionResult MatchesGolden(const std::string &reference, const uint32_t *pixels,
                                         int32_t width, int32_t height);
// Compares two PNG files' pixels (the reference relative to the tests folder, the output anywhere).
::testing::AssertionResult PngMatchesGolden(const std::string &reference, const std::string &output);
// The presenter's whole surface against the reference.
void ExpectSurfaceMatches(const std::string &reference);

// The bytes of a written file against a reference file under tests/. A mismatch writes the output into
// the build folder as FOLDER-NAME.out (FOLDER the reference's first folder, NAME its file name) and
// names the line of the first byte that differs; KREMIKA_ACCEPT=1 makes the output the reference.
::testing::AssertionResult BytesMatchGolden(const std::string &reference, const std::string &bytes);

// Absolute path of a file under the tests folder / under examples/.
std::string TestDataPath(const std::string &relative);
std::string ExamplePath(const std::string &relative);
