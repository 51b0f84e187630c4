// The built calculator with the results sheet's options: the sheet and the load cases on an example,
// a malformed row reported while the others run, and the usage faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/command_run.h"

namespace {

// Runs the built calculator on two example sections and checks the exit code, output and errors a
// user would get. The fixture puts the sections and a case file into the test's folder, the tests
// pass command lines to Calc, and the JSON or table that comes back is compared with expected
// figures. A malformed row gives exit code 1 with the results still printed, while a usage fault
// gives 2 and prints no results. The base SetUp must run first, since it decides whether the test
// is skipped.
class CalcSheetTest : public CalculatorTest {
protected:
    void SetUp() override
    {
        CalculatorTest::SetUp();
        // GTEST_SKIP leaves only the function it stands in, so without this check a skip in the
        // base SetUp would still be followed by the copying below.
        if (IsSkipped())
            return;
        // The copies let the command lines and the expected messages use bare file names. This
        // form of copy_file throws on failure, so a missing example stops the test here.
        for (const char *name : {"WELDED.ZEL", "PLATE.ZEL"})
            std::filesystem::copy_file(std::filesystem::path(KREMIKA_EXAMPLES) / name, dir / name);
        std::filesystem::copy_file(std::filesystem::path(KREMIKA_TEST_DATA) / "results" / "welded_cases.csv",
                                   dir / "cases.csv");
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the calculator opens the file.
    void WriteFile(const char *name, const std::string &text) { std::ofstream(dir / name) << text; }
};

TEST_F(CalcSheetTest, LoadCasesOnTheWeldedSectionWithAMalformedRow)
{
    // The welded I-section: A 16600, Jx 772 713 333, W 3 090 853 about x. The bending case gives
    // +-97.06, the strut -2000 kN / A = -120.48, both together -60.24 -+ 64.71: that case governs
    // the compression, the bending case the tension.
    const CommandRun r = Calc("--json --loads cases.csv --limit 120 WELDED.ZEL");
    // One bad row makes the exit code 1 even though the five good cases are calculated and
    // printed.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cases.csv: line 6: field 4 (My) is not a number: \"\"\n");
    // ordered_json keeps the keys as they were written. Plain json sorts them, and the check of
    // the first key below would then say nothing about the output.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out);
    const nlohmann::ordered_json &loads = j["Loads"];
    ASSERT_EQ(loads["Cases"].size(), 5u);
    // Each pair is SigmaMin, SigmaMax. Equal halves mean an axial force alone, with the same
    // stress at every point: -2e6 / 16600 = -120.4819.
    const double expected[][2] = {{-97.0606, 97.0606}, {60.24096, 60.24096}, {-120.4819, -120.4819},
                                  {-124.948, 4.466099}, {-54.30474, -5.936218}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(loads["Cases"][i]["SigmaMin"]["Sigma"].get<double>(), expected[i][0], 1e-3);
        EXPECT_NEAR(loads["Cases"][i]["SigmaMax"]["Sigma"].get<double>(), expected[i][1], 1e-3);
    }
    EXPECT_EQ(loads["Cases"][4]["Line"], 7);
    EXPECT_EQ(loads["Envelope"]["Tension"]["Case"], "bend");
    EXPECT_EQ(loads["Envelope"]["Tension"]["Y"], 500);
    EXPECT_EQ(loads["Envelope"]["Compression"]["Case"], "strut and bend");
    EXPECT_EQ(loads["Envelope"]["Compression"]["Line"], 5);
    EXPECT_EQ(loads["Envelope"]["Governing"]["Case"], "strut and bend");
    // Only the third and fourth cases pass 120: 120.48 / 120 = 1.004 and 124.95 / 120 = 1.041.
    // Bending alone reaches 97.06 / 120 = 0.81.
    EXPECT_EQ(loads["Envelope"]["Over"], 2);
    EXPECT_TRUE(loads["Cases"][2]["Over"]);
    EXPECT_FALSE(loads["Cases"][0]["Over"]);
    // The file's own results stay in front, the sheet's keys follow.
    EXPECT_EQ(j.begin().key(), "file");
    EXPECT_NEAR(j["Fibres"]["x+"]["W"].get<double>(), 3090853, 5);
    EXPECT_EQ(j["Kern"].size(), 4u);
}

TEST_F(CalcSheetTest, TheSheetFollowsEveryFilesTable)
{
    // The second point is joined to its option with = because its value begins with a minus sign.
    const CommandRun r = Calc("--cut-y 100 --at 0,0 --at=-5,3 --fibres --loads cases.csv PLATE.ZEL WELDED.ZEL");
    EXPECT_EQ(r.code, 1);
    // The malformed row is reported once, not once for each file.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The name alone on a line starts the second file's block, so everything before it belongs to
    // the plate.
    const size_t welded = r.out.find("\nWELDED.ZEL\n");
    ASSERT_NE(welded, std::string::npos);
    const std::string plate = r.out.substr(0, welded);
    // The plate is 100 wide and 200 high, so W = 100 * 200^2 / 6 = 666 667, printed with 32-bit
    // rounding.
    EXPECT_NE(plate.find("  x     +              100           200           100      666666.8            60\n"),
              std::string::npos)
        << plate;
    EXPECT_NE(plate.find("Kern  4 vertices, counter-clockwise\n"), std::string::npos);
    // The half above y = 100 has area 100 * 100 and its centroid 50 from the axis: 10000 * 50 =
    // 500000.
    EXPECT_NE(plate.find("  SAbove                500000 mm3\n"), std::string::npos);
    // The stress is linear in y, 60 at the top and 0 at y = 100, so y = 3 gives 60 * (3 - 100) /
    // 100 = -58.2. The point lies outside the plate and still gets a value.
    EXPECT_NE(plate.find("              -5             3         -58.2\n"), std::string::npos);
    EXPECT_NE(plate.find("Load cases  5 from cases.csv\n"), std::string::npos);
    EXPECT_NE(r.out.find("Load cases  5 from cases.csv\n", welded), std::string::npos);
    EXPECT_NE(r.out.find("  Compression         -124.948 N/mm2   at (-150 mm, 0 mm), case strut and bend (line 5)\n", welded),
              std::string::npos);
}

TEST_F(CalcSheetTest, CentimetresAndKilonewtonsInAndOut)
{
    // The same questions in mm and N and in cm and kN: the points, the cut, the cases and the limit
    // are read in the units asked for, so the answers are the same figures in the other units.
    WriteFile("n.csv", "name,N,Mx,My,Xf,Yf\nbend,0,3e8,0,0,250\nstrut and bend,-1e6,2e8,0,0,250\n");
    // One kN cm is 1e4 N mm, so 3e8 becomes 30000 and 2e8 becomes 20000; 250 mm becomes 25 cm.
    WriteFile("kn.csv", "name,N,Mx,My,Xf,Yf\nbend,0,30000,0,0,25\nstrut and bend,-1000,20000,0,0,25\n");
    const CommandRun mm = Calc("--json --at 10,20 --cut-y 100 --loads n.csv --limit 120 --exact WELDED.ZEL");
    const CommandRun cm =
        Calc("--json --units cm --forces kN --at 1,2 --cut-y 10 --loads kn.csv --limit 12 --exact WELDED.ZEL");
    ASSERT_EQ(mm.code, 0) << mm.err;
    ASSERT_EQ(cm.code, 0) << cm.err;
    const nlohmann::json a = nlohmann::json::parse(mm.out), b = nlohmann::json::parse(cm.out);
    EXPECT_EQ(b["Units"], nlohmann::json::parse(R"({"length": "cm", "force": "kN"})"));
    // Each factor follows from the figure's dimension. A stress takes 0.1 because 1 kN/cm2 is 1000
    // N on 100 mm2, or 10 N/mm2; a second moment of area takes 0.1^4 = 1e-4; utilisation is a
    // ratio and stays as it is.
    const struct {
        nlohmann::json::json_pointer where;
        double factor; // cm and kN per mm and N
    } figures[] = {
        {"/At/0/X"_json_pointer, 0.1},
        {"/At/0/Sigma"_json_pointer, 0.1},
        {"/Cuts/0/Y"_json_pointer, 0.1},
        {"/Cuts/0/AreaAbove"_json_pointer, 0.01},
        {"/Cuts/0/SAbove"_json_pointer, 0.001},
        {"/Cuts/0/WidthBelow"_json_pointer, 0.1},
        {"/Loads/Limit"_json_pointer, 0.1},
        {"/Loads/Cases/1/N"_json_pointer, 0.001},
        {"/Loads/Cases/1/Mx"_json_pointer, 1e-4},
        {"/Loads/Cases/1/Yf"_json_pointer, 0.1},
        {"/Loads/Cases/1/SigmaMin/Sigma"_json_pointer, 0.1},
        {"/Loads/Cases/1/SigmaMin/X"_json_pointer, 0.1},
        {"/Loads/Cases/1/Utilisation"_json_pointer, 1},
        {"/Loads/Envelope/Tension/Sigma"_json_pointer, 0.1},
        {"/Exact/Area"_json_pointer, 0.01},
        {"/Exact/Jx"_json_pointer, 1e-4},
    };
    for (const auto &f : figures) {
        SCOPED_TRACE(f.where.to_string());
        // at() throws when the path is absent, so a renamed key fails the test and cannot pass as
        // a null.
        const double x = a.at(f.where).get<double>() * f.factor, y = b.at(f.where).get<double>();
        EXPECT_NEAR(y, x, 1e-6 * std::fabs(x) + 1e-12);
        // Two zeros would agree under any factor, so a figure that is zero proves nothing about
        // its unit.
        EXPECT_NE(y, 0);
    }
    // The table writes each of them with its unit.
    const CommandRun table =
        Calc("--units cm --forces kN --at 1,2 --cut-y 10 --loads kn.csv --limit 12 --exact WELDED.ZEL");
    ASSERT_EQ(table.code, 0) << table.err;
    // The exact and chorded Jx agree because this section is made of plates and has no arcs to
    // chord.
    for (const char *line : {"Cut at y = 10 cm  first", "  SAbove                  1592 cm3\n",
                             "            cm            cm        kN/cm2\n",
                             "Load cases  2 from kn.csv, limit R = 12 kN/cm2\n",
                             "  Tension              9.70606 kN/cm2  at (15 cm, 50 cm), case bend (line 2)\n",
                             "  Jx                  77271.34 cm4     chorded 77271.34 cm4, difference 0 cm4 (+0.000 %)\n"})
        EXPECT_NE(table.out.find(line), std::string::npos) << line << "\n" << table.out;
}

TEST_F(CalcSheetTest, UsageFaultsAndAnUnreadableCaseFile)
{
    struct Fault {
        const char *args;
        int code;
        const char *says;
    };
    // A directory can exist under the right name and still not be readable as a case file, so it
    // has a message of its own.
    std::filesystem::create_directory(dir / "folder.csv");
    // Code 2 marks a fault in the options themselves, code 1 a case file that cannot be used. A
    // limit of 0 is refused along with negative ones, since utilisation divides by it. In the row
    // with two points, one good value does not excuse the bad one after it.
    const Fault faults[] = {
        {"--at 5 PLATE.ZEL", 2, "--at wants X,Y"},
        {"--at 1,2,3 PLATE.ZEL", 2, "--at wants X,Y"},
        {"--cut-y high PLATE.ZEL", 2, "--cut-y wants a number"},
        {"--limit 100 PLATE.ZEL", 2, "--limit belongs to --loads"},
        {"--loads cases.csv --limit 0 PLATE.ZEL", 2, "--limit wants a number above 0"},
        {"--loads cases.csv --limit=-5 PLATE.ZEL", 2, "--limit wants a number above 0"},
        {"--at 0,0 --at nan,1 PLATE.ZEL", 2, "--at wants X,Y"},
        {"--loads missing.csv PLATE.ZEL", 1, "missing.csv: cannot be read"},
        {"--loads folder.csv PLATE.ZEL", 1, "folder.csv: is a directory"},
    };
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.args);
        const CommandRun r = Calc(f.args);
        EXPECT_EQ(r.code, f.code);
        EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
        // Nothing may be printed before the fault is found, not even the plate's own table.
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
