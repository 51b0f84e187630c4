// The built calculator with the options beyond the elastic sums: their keys in the JSON, the load
// cases' shear columns, a malformed materials row, the two-page report, sections that cannot be
// meshed and the usage faults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/command_run.h"
#include "tests/support/golden.h"

namespace {

class CapacityProcessTest : public CalculatorTest {
protected:
    void SetUp() override
    {
        CalculatorTest::SetUp();
        if (!IsSkipped())
            std::filesystem::copy_file(std::filesystem::path(KREMIKA_EXAMPLES) / "WELDED.ZEL", dir / "WELDED.ZEL");
    }
    void Put(const char *name, const std::string &text) { std::ofstream(dir / name) << text; }
};

TEST_F(CapacityProcessTest, AllAddsItsKeysAndTheCasesTheirShear)
{
    Put("cases.csv", "name,N,Mx,My,Xf,Yf,Vy,T\nbend,0,1e8,0,0,0,0,0\nshear,0,0,0,0,0,2e5,1e6\n");
    const CommandRun r = RunCalculator(dir, "--all --json --loads cases.csv --cut-y 250 WELDED.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    // The welded I-section 300 x 20 flanges, 460 x 10 web: Wpl = 2 (300 20 240) + 10 230^2.
    EXPECT_NEAR(j["Plastic"]["WplX"].get<double>(), 3409000, 1);
    EXPECT_NEAR(j["Plastic"]["PnaX"].get<double>(), 250, 1e-3);
    EXPECT_GT(j["Torsion"]["J"].get<double>(), 0);
    EXPECT_NEAR(j["Torsion"]["ShearCentre"][1].get<double>(), 250, 1e-2);
    EXPECT_GT(j["Shear"]["AsY"].get<double>(), 0);
    const nlohmann::json &cases = j["Loads"]["Cases"];
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0]["Class"].get<int>(), 1);
    EXPECT_EQ(cases[0]["TauMax"]["Tau"].get<double>(), 0);
    // Vy S / (Jx b) at the centroid: S = 300 20 240 + 10 230^2 / 2, b = 10.
    const double jx = j["Jx"].get<double>();
    EXPECT_NEAR(cases[1]["CutTau"][0].get<double>(), 2e5 * (1440000 + 264500) / (jx * 10), 1e-3);
    EXPECT_GT(cases[1]["TauMax"]["Tau"].get<double>(), cases[1]["CutTau"][0].get<double>());
}

TEST_F(CapacityProcessTest, TheCasesTableKeepsASpaceBetweenItsColumns)
{
    // the box of two channels has its von Mises point at y = -2.138099e-06, as wide as its column
    std::filesystem::copy_file(std::filesystem::path(KREMIKA_EXAMPLES) / "CHANNELS.ZEL", dir / "CHANNELS.ZEL");
    const CommandRun r = RunCalculator(dir, "--all CHANNELS.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    const size_t header = r.out.find("  Case ");
    ASSERT_NE(header, std::string::npos) << r.out;
    const size_t row = r.out.find('\n', header) + 1;
    std::istringstream cells(r.out.substr(row, r.out.find('\n', row) - row));
    std::vector<std::string> fields;
    for (std::string f; cells >> f;)
        fields.push_back(f);
    ASSERT_EQ(fields.size(), 10u) << r.out.substr(row, 120);
    EXPECT_EQ(fields[9], "-2.138099e-06");
}

TEST_F(CapacityProcessTest, MaterialsGiveTheTransformedSectionAndAMalformedRowFailsTheRun)
{
    Put("m.csv", "profile,name,E,nu,fy\n2,aluminium,70000,0.33,200\n3,steel,210000,x,355\n");
    const CommandRun r = RunCalculator(dir, "--materials m.csv --json WELDED.ZEL");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("m.csv: line 3: field 4 (nu)"), std::string::npos) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    // The web (slot 2) at a third of the reference modulus.
    EXPECT_NEAR(j["Composite"]["EA"].get<double>(), 210000.0 * (2 * 300 * 20) + 70000.0 * 460 * 10, 1);
    EXPECT_FALSE(j.contains("Plastic"));
}

TEST_F(CapacityProcessTest, ReportGainsTheFiniteElementAndTextPages)
{
    ASSERT_EQ(RunCalculator(dir, "--torsion --report R.pdf WELDED.ZEL").code, 0);
    ASSERT_EQ(RunCalculator(dir, "--plastic --report Q.pdf WELDED.ZEL").code, 0);
    ASSERT_EQ(RunCalculator(dir, "--report P.pdf WELDED.ZEL").code, 0);
    const CommandRun three = RunInFolder(dir, "pdfinfo R.pdf"), one = RunInFolder(dir, "pdfinfo P.pdf");
    if (three.code != 0)
        GTEST_SKIP() << "pdfinfo is not installed";
    // The mesh and its colour map, then the text of the analyses.
    EXPECT_NE(three.out.find("Pages:           3"), std::string::npos) << three.out;
    // Without the torsion no mesh page, only the text.
    const CommandRun two = RunInFolder(dir, "pdfinfo Q.pdf");
    EXPECT_NE(two.out.find("Pages:           2"), std::string::npos) << two.out;
    EXPECT_NE(one.out.find("Pages:           1"), std::string::npos) << one.out;
}

// The finite-element page of a plate under bending and torque, on a coarse mesh: the mesh over the
// colour map and its bar below the first page, then the text of the analysis.
TEST_F(CapacityProcessTest, FiniteElementPageOfAPlate)
{
    std::filesystem::copy_file(std::filesystem::path(KREMIKA_EXAMPLES) / "PLATE.ZEL", dir / "PLATE.ZEL");
    Put("cases.csv", "name,N,Mx,My,Xf,Yf,T\ntwist,0,4e7,0,0,0,2e7\n");
    const CommandRun r = RunCalculator(dir, "--torsion --mesh-size 800 --loads cases.csv --report p.svg PLATE.ZEL");
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(dir / "p.svg", std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("viewBox=\"0 0 210 891\""), std::string::npos);
    EXPECT_TRUE(BytesMatchGolden("capacity/golden/plate_fe.svg", svg));
}

TEST_F(CapacityProcessTest, CatalogueProfileGainsItsPlasticModulusAndTorsion)
{
    CommandRun r = RunCalculator(dir, "--profile \"IPE 300\" --plastic --torsion --json");
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_NEAR(j["Wpl"]["table"].get<double>(), 628.4, 0.05);
    EXPECT_NEAR(j["Wpl"]["computed"].get<double>(), 628.4, 0.6);
    EXPECT_NEAR(j["J"]["computed"].get<double>(), 19.8, 0.1);
    EXPECT_NEAR(j["Iw"]["computed"].get<double>(), 124e3, 2e3);
    // the table's torsion and warping constants stand beside the computed ones
    EXPECT_DOUBLE_EQ(j["J"]["table"].get<double>(), 19.9);
    EXPECT_DOUBLE_EQ(j["Iw"]["table"].get<double>(), 126000);
    EXPECT_NEAR(j["J"]["difference"].get<double>(), -0.48, 0.05);
    // Without the options the profile's output is what it was.
    r = RunCalculator(dir, "--profile \"IPE 300\"");
    EXPECT_EQ(r.out.find("Wpl"), std::string::npos);
}

// Overlapping profiles whose outlines cross a rounding error from each other's corners (an I-beam
// laid twice, turned through 360 degrees and mirrored through 180, over a channel; a pipe inside a
// channel inside an I-beam): the torsion is reported as impossible, the other analyses still made.
TEST_F(CapacityProcessTest, OutlinesCrossingAtTheirCornersGiveNoTorsionAndNoCrash)
{
    for (const char *name : {"TWINBEAM.ZEL", "NESTED.ZEL"}) {
        std::filesystem::copy_file(std::filesystem::path(KREMIKA_TEST_DATA) / "capacity" / "sections" / name,
                                   dir / name);
        const CommandRun text = Calc(std::string("--torsion ") + name);
        ASSERT_EQ(text.code, 0) << name << "\n" << text.err;
        EXPECT_NE(text.out.find("Torsion  none: "), std::string::npos) << name << "\n" << text.out;
        const CommandRun json = Calc(std::string("--all --json ") + name);
        ASSERT_EQ(json.code, 0) << name << "\n" << json.err;
        const nlohmann::json j = nlohmann::json::parse(json.out);
        EXPECT_TRUE(j["Torsion"].is_null()) << name;
        EXPECT_TRUE(j["Shear"].is_null()) << name;
        EXPECT_TRUE(j["Plastic"].is_object()) << name;
    }
}

TEST_F(CapacityProcessTest, UsageFaults)
{
    const char *faults[] = {"--plastic-angle 30 WELDED.ZEL", "--plastic --plastic-angle x WELDED.ZEL",
                            "--mesh-size 10 WELDED.ZEL", "--torsion --mesh-size -1 WELDED.ZEL",
                            "--all --units cm WELDED.ZEL"};
    for (const char *args : faults) {
        const CommandRun r = RunCalculator(dir, args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    EXPECT_EQ(RunCalculator(dir, "--materials missing.csv WELDED.ZEL").code, 1);
}

} // namespace
