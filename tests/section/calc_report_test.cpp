// The batch calculator's results and reports: principal axes, the extreme stresses over the
// outline, the text table, the JSON object and the loading of files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "analysis_fixture.h"
#include "calc/calc_report.h"
#include "calc/report.h"
#include "calc/units.h"
#include "base/text866.h"
#include "tests/support/files.h"

namespace {

using CalcReportTest = AnalysisTest;

struct PrincipalRow {
    Real32 d1, d2, angle;
    Real32 j1, j2, angleJ1;
};

TEST_F(CalcReportTest, PrincipalAxesOfTurnedRectangles)
{
    // The J1 axis of a tall rectangle is its own x axis, so it turns with the profile; the angle is
    // kept within (-90, 90], so a turn of 120 reads -60 and a wide rectangle's J1 axis is +90.
    const PrincipalRow rows[] = {
        {10, 20, 0, 6666.667f, 1666.667f, 0},    {10, 20, 30, 6666.667f, 1666.667f, 30},
        {10, 20, -30, 6666.667f, 1666.667f, -30}, {10, 20, 120, 6666.667f, 1666.667f, -60},
        {20, 10, 0, 6666.667f, 1666.667f, 90},
    };
    CalcResultRecord r;
    for (const PrincipalRow &row : rows) {
        SCOPED_TRACE(row.angle);
        PROF_START();
        PutProfile(KIND_RECTANGLE, 0, 0, row.angle, row.d1, row.d2);
        CALC_SECTION("r.ZEL", &r);
        EXPECT_NEAR(r.J1, row.j1, 0.02);
        EXPECT_NEAR(r.J2, row.j2, 0.02);
        EXPECT_NEAR(r.AngleJ1, row.angleJ1, 1e-4);
        EXPECT_NEAR(r.I1, std::sqrt(6666.667 / 200), 1e-4);
        EXPECT_NEAR(r.I2, std::sqrt(1666.667 / 200), 1e-4);
        EXPECT_NEAR(r.Ix * r.Ix + r.Iy * r.Iy, r.I1 * r.I1 + r.I2 * r.I2, 1e-3);
    }
}

TEST_F(CalcReportTest, ExtremeStressesOverTheOutlineAreNotAlwaysTheDiagramsValues)
{
    CalcResultRecord r;
    // A far bolt carries the diagram's lower value but has no stress of its own in the section.
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    PutProfile(KIND_BOLT, 100, -50, 0, 4, 0, 10);
    LoadCase = {1000, 0, 0, 0, 0};
    CALC_SECTION("bolt.ZEL", &r);
    ASSERT_TRUE(r.HasFibres);
    EXPECT_LT(r.Stress.SigmaAtWMin, -11);
    EXPECT_FLOAT_EQ(r.SigmaMin.Sigma, -1.5f);
    EXPECT_EQ(r.SigmaMin.X, 0); // the first point found at the lower edge
    EXPECT_EQ(r.SigmaMin.Y, 0);
    EXPECT_FLOAT_EQ(r.SigmaMax.Sigma, 1.5f);
    EXPECT_EQ(r.SigmaMax.X, 10);
    EXPECT_EQ(r.SigmaMax.Y, 20);

    // Under the vertical fallback the lower fibre carries the greater stress.
    PROF_START();
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    LoadCase = {-1000, 0, 0, 0, 0};
    CALC_SECTION("down.ZEL", &r);
    EXPECT_FLOAT_EQ(r.Stress.SigmaAtWMin, 1.5f);
    EXPECT_FLOAT_EQ(r.SigmaMax.Sigma, 1.5f);
    EXPECT_FLOAT_EQ(r.SigmaMin.Sigma, -1.5f);

    // Bolts only: no outline point with area.
    PROF_START();
    PutProfile(KIND_BOLT, 0, 0, 0, 4, 0, 10);
    CALC_SECTION("bolts.ZEL", &r);
    EXPECT_FALSE(r.HasFibres);
    EXPECT_EQ(r.J1, 0);
    EXPECT_EQ(r.Ix, 0);
}

TEST_F(CalcReportTest, TableAlignsNamesAndValues)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    LoadCase = {1000, 0, 0, 0, 0};
    CalcResultRecord r;
    CALC_SECTION("сечение.ZEL", &r);
    const std::string expected = "сечение.ZEL\n"
                                 "  Count                      1  profiles\n"
                                 "  Mx                      1000 N*mm    load case\n"
                                 "  My                         0 N*mm\n"
                                 "  N                          0 N\n"
                                 "  Xf                         0 mm      point where N acts\n"
                                 "  Yf                         0 mm\n"
                                 "  Area                     200 mm2     Площадь сечения\n"
                                 "  Xt                         5 mm      centroid\n"
                                 "  Yt                        10 mm\n"
                                 "  Jx                  6666.666 mm4     about the centroidal axes\n"
                                 "  Jy                  1666.667 mm4\n"
                                 "  Jxy                        0 mm4\n"
                                 "  Alpha                      0 rad     a principal axis\n"
                                 "  J1                  6666.666 mm4     principal moments\n"
                                 "  J2                  1666.667 mm4\n"
                                 "  AngleJ1                    0 deg     J1 axis from +x\n"
                                 "  ix                  5.773502 mm      radii of gyration\n"
                                 "  iy                  2.886751 mm\n"
                                 "  i1                  5.773502 mm\n"
                                 "  i2                  2.886751 mm\n"
                                 "  DirX                       1         neutral line\n"
                                 "  DirY                       0\n"
                                 "  SigmaAtWMin             -1.5 N/mm2   extreme fibres across it\n"
                                 "  SigmaAtWMax              1.5 N/mm2\n"
                                 "  UMin                      -5 mm      extents from the centroid\n"
                                 "  UMax                       5 mm\n"
                                 "  WMin                     -10 mm\n"
                                 "  WMax                      10 mm\n"
                                 "  DiagramSize               10 mm\n"
                                 "  DiagramScale        13.33333 mm3/N\n"
                                 "  SigmaMin                -1.5 N/mm2   at (0 mm, 0 mm)\n"
                                 "  SigmaMax                 1.5 N/mm2   at (10 mm, 20 mm)\n";
    EXPECT_EQ(CALC_TABLE(r), expected);

    // in centimetres and kilonewtons every figure is converted by the powers of its unit
    CalcUnits = CalcUnitsRecord{true, true};
    const std::string converted = CALC_TABLE(r);
    CALC_UNITS_START();
    for (const char *line : {"  Mx                       0.1 kN*cm   load case\n", "  Area                       2 cm2 ",
                             "  Jx                 0.6666666 cm4 ", "  SigmaAtWMin            -0.15 kN/cm2 ",
                             "  DiagramScale        13.33333 cm3/kN\n", "  SigmaMax                0.15 kN/cm2  at (1 cm, 2 cm)\n"})
        EXPECT_NE(converted.find(line), std::string::npos) << line << converted;

    EXPECT_EQ(CALC_NUMBER(-0.0f), "0");
    EXPECT_EQ(CALC_NUMBER(1.5e9f), "1.5e+09");
    EXPECT_EQ(CALC_NUMBER(-2.5e-7f), "-2.5e-07");
}

TEST_F(CalcReportTest, JsonHoldsTheStoredValuesExactly)
{
    PutDefault(KIND_IBEAM, 0, 0, 20);
    LoadCase = {300, -200, 50, 1, 2};
    CalcResultRecord r;
    CALC_SECTION("beam.ZEL", &r);
    const std::string text = CALC_JSON(r);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j["file"], "beam.ZEL");
    EXPECT_EQ(j["Count"], 1);
    // Each real reads back as the very 32-bit value computed.
    EXPECT_EQ(static_cast<Real32>(j["Area"].get<double>()), r.Props.Area);
    EXPECT_EQ(static_cast<Real32>(j["Jxy"].get<double>()), r.Props.Jxy);
    EXPECT_EQ(static_cast<Real32>(j["AngleJ1"].get<double>()), r.AngleJ1);
    EXPECT_EQ(static_cast<Real32>(j["SigmaAtWMax"].get<double>()), r.Stress.SigmaAtWMax);
    EXPECT_EQ(static_cast<Real32>(j["SigmaMin"]["Sigma"].get<double>()), r.SigmaMin.Sigma);
    EXPECT_EQ(static_cast<Real32>(j["SigmaMin"]["X"].get<double>()), r.SigmaMin.X);
    EXPECT_NE(j["Jxy"].get<double>(), 0);
    EXPECT_EQ(j.size(), 36u); // the units, the quantities of the table, the box and the profiles

    PROF_START();
    CALC_SECTION("\xff.ZEL", &r); // not UTF-8: written with a replacement character
    const nlohmann::json empty = nlohmann::json::parse(CALC_JSON(r));
    EXPECT_TRUE(empty["SigmaMin"].is_null());
    EXPECT_EQ(empty["file"], "\xEF\xBF\xBD.ZEL");
}

// A directory of its own for the files of one test, removed at the end.
class CalcFileTest : public AnalysisTest {
protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        AnalysisTest::SetUp();
        dir = FreshTestFolder("calc-report");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        AnalysisTest::TearDown();
    }
    std::string Write(const std::string &name, const std::string &cp866)
    {
        const std::filesystem::path p = dir / name;
        std::ofstream(p, std::ios::binary) << cp866;
        return p.string();
    }
};

// A profile-set file of one rectangle 10 x 20 and the load case Mx 1000.
std::string RectangleFile()
{
    return Cp866("Прямоугольник\r\n  0\r\n Профилей\r\n       1\r\n I      X\r\n"
                 "  1    0.000    0.000    0.000   1   0 10.000 20.000  0.000  0.000  0.000  0.000  2.000 45.000\r\n"
                 "       1000.0          0.0    0.000    0.000    0.000\r\n");
}

TEST_F(CalcFileTest, LoadsGoodFilesAndNamesTheLineOfABadOne)
{
    CalcResultRecord r;
    std::string error;
    const std::string good = Write("RECT.ZEL", RectangleFile());
    ASSERT_TRUE(CALC_FILE(good, &r, &error)) << error;
    EXPECT_EQ(r.File, good);
    EXPECT_EQ(r.Count, 1);
    EXPECT_FLOAT_EQ(r.Props.Area, 200);
    EXPECT_FLOAT_EQ(r.Stress.SigmaAtWMax, 1.5f);

    // A token that is not a number on line 6: the message names the file and the line, and the
    // section loaded before stays.
    std::string bad = RectangleFile();
    bad.replace(bad.find("10.000"), 6, "1O.000");
    const std::string badName = Write("BAD.ZEL", bad);
    EXPECT_FALSE(CALC_FILE(badName, &r, &error));
    EXPECT_EQ(error.rfind(badName + ": line 6: ", 0), 0u) << error;
    EXPECT_EQ(ProfileTable.Count, 1);
    EXPECT_FLOAT_EQ(ProfileTable.D1[1], 10);

    const std::string missing = (dir / "NONE.ZEL").string();
    EXPECT_FALSE(CALC_FILE(missing, &r, &error));
    EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), missing.size() + 2);

    // A name that CP866 cannot hold is refused before anything is opened.
    const std::string foreign = Write("\u540d.ZEL", RectangleFile());
    EXPECT_FALSE(CALC_FILE(foreign, &r, &error));
    EXPECT_EQ(error.rfind(foreign + ": ", 0), 0u) << error;
}

} // namespace

// A symmetric section whose Jxy comes out a rounding error away from 0 (a channel lying on a plate)
// puts the J1 axis a hair above -90 degrees, which 32 bits store as -90 itself: it is +90.
TEST(AxisAngle, StaysWithinTheHalfTurnAsStored)
{
    const struct {
        RealX across, along;
        Real32 angle;
    } rows[] = {{-1e-30L, -1, 90}, {-1e-9L, -3e6L, 90}, {0, -1, 90}, {-0.0L, -1, 90}, {0, 1, 0}, {-1, 0, -45},
                {1, 0, 45}, {1e-30L, -1, 90}};
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<double>(row.across));
        EXPECT_EQ(CALC_AXIS_ANGLE(row.across, row.along), row.angle);
    }
}

// A kind the program does not know is kept as read and warned of with its line; an unusable
// profile (a bore not below the outer diameter, a negative dimension, an angle thicker than its
// legs) is warned of and its own figures are not given; a rectangle drawn from the opposite corner
// is an ordinary profile.
TEST_F(CalcReportTest, UnknownKindsAndUnusableProfilesAreWarnedOf)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 100, 10);
    PutProfile(9, 0, 50, 0, 10, 10);
    PutProfile(KIND_PIPE, 200, 0, 0, 20, 20);
    PutProfile(KIND_CHANNEL, 300, 0, 0, 76, -200, 9, 5.2f, 9.5f);
    PutProfile(KIND_ANGLE, 400, 0, 0, 20, 20, 30, 30, 0);
    PutProfile(KIND_RECTANGLE, 0, 100, 0, -10, -20);
    CalcResultRecord r;
    CALC_SECTION("w.ZEL", &r);
    const nlohmann::json j = nlohmann::json::parse(REPORT_CALC_JSON(CALC_JSON(r), r, false));
    EXPECT_EQ(j["Warnings"]["UnknownKind"], nlohmann::json::array({2}));
    EXPECT_EQ(j["Warnings"]["Unusable"], nlohmann::json::array({3, 4, 5}));
    for (int i : {2, 3, 4})
        EXPECT_TRUE(j["Profiles"][i]["Area"].is_null()) << i;
    EXPECT_TRUE(j["Profiles"][0]["Area"].is_number());
    EXPECT_TRUE(j["Profiles"][5]["Area"].is_number());
    const std::string table = REPORT_CALC_TABLE(r, false);
    EXPECT_NE(table.find("profile 2 (line 7) is of kind 9"), std::string::npos) << table;
    EXPECT_NE(table.find("profile 3 (line 8) is unusable: the bore is not below the outer diameter"), std::string::npos);
    EXPECT_NE(table.find("profile 4 (line 9) is unusable: a negative dimension"), std::string::npos);
    EXPECT_NE(table.find("profile 5 (line 10) is unusable"), std::string::npos);
    EXPECT_EQ(table.find("profile 6"), std::string::npos);

    // Alone, an unusable profile gave a negative moment and a radius of gyration of 0.
    PROF_START();
    PutProfile(KIND_ANGLE, 0, 0, 0, 20, 20, 30, 30, 0);
    CALC_SECTION("a.ZEL", &r);
    const nlohmann::json alone = nlohmann::json::parse(CALC_JSON(r));
    for (const char *key : {"Jx", "Jy", "J2", "ix", "iy", "i2"})
        EXPECT_TRUE(alone[key].is_null()) << key;
    EXPECT_NE(CALC_TABLE(r).find("  ix                         -  radii of gyration\n"), std::string::npos)
        << CALC_TABLE(r);
}

// Figures held at the largest finite value were shown as ordinary ones: the warnings say how many
// values were held, and which figures of the section stand there.
TEST_F(CalcReportTest, FiguresHeldAtTheLargestValueAreWarnedOf)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 3e38f, 3e38f);
    CalcResultRecord r;
    CALC_SECTION("h.ZEL", &r);
    EXPECT_GT(r.Held, 0u);
    const nlohmann::json j = nlohmann::json::parse(REPORT_CALC_JSON(CALC_JSON(r), r, false));
    EXPECT_EQ(j["Warnings"]["Held"], r.Held);
    EXPECT_NE(REPORT_CALC_TABLE(r, false).find("were held at its largest value"), std::string::npos);

    PROF_START();
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 0.01f, 0.01f);
    LoadCase = {3e38f, 3e38f, 3e38f, 0, 0};
    CALC_SECTION("l.ZEL", &r);
    const nlohmann::json l = nlohmann::json::parse(REPORT_CALC_JSON(CALC_JSON(r), r, false));
    EXPECT_GT(l["Warnings"]["Held"].get<int>(), 0);
    EXPECT_FALSE(l["Warnings"]["HeldFigures"].empty()) << l["Warnings"];

    PROF_START();
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    LoadCase = {1000, 0, 0, 0, 0};
    CALC_SECTION("p.ZEL", &r);
    EXPECT_EQ(r.Held, 0u);
    EXPECT_EQ(REPORT_CALC_TABLE(r, false).find("held"), std::string::npos);
}
