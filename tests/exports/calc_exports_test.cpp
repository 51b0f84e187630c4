// The built calculator's exports as a user runs them, with no display: the files it writes against
// the references of the in-process tests, the converter, the exit codes of failures and of usage
// errors.

#include <nlohmann/json.hpp>

#include "tests/exports/export_fixture.h"
#include "tests/support/command_run.h"

namespace {

class CalcExportsTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        if (!CalculatorBuilt())
            GTEST_SKIP() << "kremika-calc is not built";
    }

    // Runs the calculator in the test's folder without a display, with the arguments (quoted for the
    // shell).
    CommandRun Calc(const std::string &args) { return RunCalculator(dir, args); }
};

std::string Quoted(const std::string &path)
{
    return "'" + path + "'";
}

} // namespace

TEST_F(CalcExportsTest, ExportsOfTheCalculatorAreThoseOfTheDesigner)
{
    const std::string example = Quoted(ExamplePath("PIPEBOLT.ZEL"));
    CommandRun r = Calc("--json --svg p.svg --dxf p.dxf --png p.png --size 600x450 --light " + example);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(nlohmann::json::parse(r.out)["Count"], 3); // the report as without the exports
    EXPECT_TRUE(BytesMatchGolden("exports/golden/pipebolt_light.svg", ReadBytes(dir / "p.svg")));
    EXPECT_TRUE(BytesMatchGolden("exports/golden/pipebolt.dxf", ReadBytes(dir / "p.dxf")));
    EXPECT_TRUE(PngMatchesGolden("exports/golden/pipebolt_light.png", (dir / "p.png").string()));

    r = Calc("--png big.png --view 4 " + Quoted(ExamplePath("ANGLES.ZEL")));
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PngRead((dir / "big.png").string(), &pixels, &w, &h));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);

    WriteBytes(dir / "PLOT.UGF", ReadBytes(TestDataPath("plotfile/golden/plate.UGF")));
    r = Calc("--ugf2svg PLOT.UGF plot.svg");
    EXPECT_EQ(r.code, 0) << r.err;
    XmlElement root;
    EXPECT_TRUE(ParseXml(ReadBytes(dir / "plot.svg"), &root));
}

TEST_F(CalcExportsTest, FailuresEndWithOneAndUsageErrorsWithTwo)
{
    const std::string example = Quoted(ExamplePath("PLATE.ZEL"));
    // A file that cannot be written is said; the others are written all the same.
    CommandRun r = Calc("--svg 'no folder/p.svg' --dxf p.dxf " + example);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("no folder/p.svg: cannot be written", 0), 0u) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "p.dxf"));

    // A section that cannot be loaded gives no picture.
    WriteBytes(dir / "BAD.ZEL", "no section\r\n");
    r = Calc("--svg bad.svg BAD.ZEL");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("BAD.ZEL: ", 0), 0u) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.svg"));

    // A malformed plot file is named with its line, and nothing is written.
    WriteBytes(dir / "BAD.UGF", "H\r\n 1.00 2.00 999\r\n 0.00  0.00 -1\r\n");
    r = Calc("--ugf2svg BAD.UGF bad.svg");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "BAD.UGF: line 2: the pen number must lie between -1 and 463\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.svg"));

    for (const std::string &args : {
             std::string("--svg a.svg --view 10 ") + example,    // no such view
             std::string("--svg a.svg ") + example + " " + example, // one FILE only
             std::string("--light ") + example,                 // no export to draw light
             std::string("--svg a.svg --size 600x450 ") + example, // a size without a PNG
             std::string("--png a.png --size 10x10 ") + example,
             std::string("--png a.png --size 600 ") + example,
             std::string("--ugf2svg BAD.UGF"),                  // the converter's two files
             std::string("--ugf2svg BAD.UGF b.svg ") + example, // and nothing else
             std::string("--svg a.svg"),                        // no FILE
         }) {
        r = Calc(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
        EXPECT_FALSE(std::filesystem::exists(dir / "a.svg")) << args;
        EXPECT_FALSE(std::filesystem::exists(dir / "a.png")) << args;
    }
}

// A normal force far outside the section leaves the stress picture a long stretch that draws
// nothing; the key checks there looked idle to the key-script runner, which ended the run with exit
// code 0 before the PNG and the DXF were written. Every export is written, and nothing of a key
// script is said.
TEST_F(CalcExportsTest, EveryPictureIsDrawnToItsEndWhateverItsPauses)
{
    std::string section = ReadBytes(ExamplePath("PLATE.ZEL"));
    const size_t load = section.rfind("\r\n", section.size() - 3);
    ASSERT_NE(load, std::string::npos);
    section = section.substr(0, load + 2) + "   40000000.0          0.0 -350000.000 1e20  100.000\r\n";
    WriteBytes(dir / "FAR.ZEL", section);
    const CommandRun r = Calc("--svg far.svg --png far.png --dxf far.dxf --report far.pdf FAR.ZEL");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char *name : {"far.svg", "far.png", "far.dxf", "far.pdf"})
        EXPECT_GT(std::filesystem::file_size(dir / name), 0u) << name;
}
