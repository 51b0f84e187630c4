// The built calculator as a user runs it: exit codes, the report on stdout and failures on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/command_run.h"
#include "base/text866.h"

namespace {

class CalcProcessTest : public CalculatorTest {
protected:
    std::string Write(const std::string &name, const std::string &cp866)
    {
        const std::filesystem::path p = dir / name;
        WriteBytes(p, cp866);
        return p.string();
    }
};

std::string SectionFile(const char *profileLine, const char *loadLine)
{
    // The count line is fixed at 1, so profileLine must hold exactly one profile.
    return Cp866(std::string("Сечение\r\n  0\r\n Профилей\r\n       1\r\n I      X\r\n") + profileLine + "\r\n" +
                 loadLine + "\r\n");
}

TEST_F(CalcProcessTest, ReportsEveryGoodFileAndFailsForABadOne)
{
    Write("RECT.ZEL",
          SectionFile("  1    0.000    0.000    0.000   1   0 10.000 20.000  0.000  0.000  0.000  0.000  2.000 45.000",
                      "       1000.0          0.0    0.000    0.000    0.000"));
    Write("BEAM.ZEL",
          SectionFile("  1  100.000   50.000    0.000   5   0 20.000 20.000  2.000  2.000  2.000  0.000  2.000 45.000",
                      "          0.0          0.0  100.000  100.000   50.000"));
    // Announces two profiles but ends before the first.
    Write("SHORT.ZEL", Cp866("Сечение\r\n  0\r\n Профилей\r\n       2\r\n I      X\r\n"));

    // The bad file stands in the middle, so BEAM.ZEL shows that a failure does not stop the run.
    CommandRun r = Calc("RECT.ZEL SHORT.ZEL BEAM.ZEL");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.find("RECT.ZEL\n  Count"), 0u) << r.out;
    EXPECT_NE(r.out.find("\n\nBEAM.ZEL\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DiagramScale        13.33333"), std::string::npos);
    EXPECT_EQ(r.err.rfind("SHORT.ZEL: ", 0), 0u) << r.err;
    // One newline means one message: the good files add nothing to stderr.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);

    r = Calc("--json RECT.ZEL BEAM.ZEL");
    EXPECT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(nlohmann::json::parse(line)["Area"], 200);
    ASSERT_TRUE(std::getline(lines, line));
    const nlohmann::json beam = nlohmann::json::parse(line);
    EXPECT_EQ(beam["file"], "BEAM.ZEL");
    // The beam stands at y = 50 and is 20 high and symmetric, so its centroid is at 50 + 10 = 60.
    EXPECT_NEAR(beam["Yt"].get<double>(), 60, 1e-4);
    EXPECT_NEAR(beam["Area"].get<double>(), 115.75, 0.05);
    EXPECT_FALSE(std::getline(lines, line));
}

// Files spread over processes come back whole and in the order given, errors included, with the
// exit code of one process.
TEST_F(CalcProcessTest, JobsGiveTheOutputOfOneProcess)
{
    std::string files;
    for (const auto &entry : std::filesystem::directory_iterator(KREMIKA_EXAMPLES)) {
        if (entry.path().extension() != ".ZEL")
            continue;
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        files += " " + entry.path().filename().string();
        if (files.find("MISSING") == std::string::npos)
            files += " MISSING.ZEL BROKEN.ZEL";
    }
    Write("BROKEN.ZEL", Cp866("Сечение\r\n  0\r\n Профилей\r\n       2\r\n"));
    for (const char *options : {"", "--json ", "--exact "}) {
        const CommandRun one = Calc(std::string("--jobs 1 ") + options + files);
        const CommandRun many = Calc(std::string("--jobs 3 ") + options + files);
        EXPECT_EQ(one.code, 1) << options;
        EXPECT_EQ(many.code, one.code) << options;
        EXPECT_EQ(many.out, one.out) << options;
        EXPECT_EQ(many.err, one.err) << options;
        EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'), 2) << one.err;
    }
    EXPECT_EQ(Calc("--jobs 0" + files).code, 2);
}

// Outlines too long for the buffer's memory go on in its overflow files. Each process of a run keeps
// those in a folder of its own, so workers computing such sections side by side give the figures of
// one process, and nothing is left in the current folder.
TEST_F(CalcProcessTest, WorkersOverflowingTheBufferKeepTheirOwnFiles)
{
    // a hollow section and an I-beam so large that their arcs take the most chords
    const std::string section = Cp866(
        "Сечение\r\n  0\r\n Профилей\r\n       2\r\n I      X\r\n"
        "  1    0.000    0.000   30.000  17   0 191696.282 344917.342 6507.159 24313.109 11894.081  6.140 10.000 45.000\r\n"
        "  2 300000.000    0.000    0.000   5   0 256788.812 336046.618 2831.783 2033.931 21989.124  0.000 10.000 45.000\r\n"
        "       1000.0       2000.0    0.000    0.000    0.000\r\n");
    std::string files;
    for (int k = 1; k <= 8; k++) {
        const std::string name = "BIG" + std::to_string(k) + ".ZEL";
        Write(name, section);
        files += " " + name;
    }
    const CommandRun one = Calc("--jobs 1 BIG1.ZEL");
    ASSERT_EQ(one.code, 0) << one.err;
    const std::string figures = one.out.substr(one.out.find('\n'));
    const CommandRun many = Calc("--jobs 8" + files);
    ASSERT_EQ(many.code, 0) << many.err;
    size_t at = 0;
    for (int k = 1; k <= 8; k++) {
        const std::string head = "BIG" + std::to_string(k) + ".ZEL";
        ASSERT_EQ(many.out.compare(at, head.size(), head), 0) << many.out;
        EXPECT_EQ(many.out.compare(at + head.size(), figures.size(), figures), 0) << head;
        at += head.size() + figures.size() + 1; // the blank line between files
    }
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().extension(), ".ZEL") << entry.path();
}

TEST_F(CalcProcessTest, HelpVersionAndUsage)
{
    CommandRun r = Calc("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "kremika-calc 2.1\n");
    r = Calc("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--json"), std::string::npos);
    EXPECT_NE(r.out.find("FILE"), std::string::npos);
    r = Calc("");
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(r.err.empty());
    // X.ZEL does not exist here either, but a file failure would give 1; the 2 comes from the
    // unknown option.
    r = Calc("--frobnicate X.ZEL");
    EXPECT_EQ(r.code, 2);
}

} // namespace
