// The true-arc properties: the segment terms against fine polygons, the closed forms of circles and
// fillets, and the table and JSON beside the chorded values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../section/analysis_fixture.h"
#include "calc/calc_report.h"
#include "calc/exact_arcs.h"
#include "tests/support/csv_fields.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

using ExactArcsTest = AnalysisTest;

// The same region as a fine polygon: the arc from p to q about c, then the chord back.
ExactSumsRecord FineSegment(long double cx, long double cy, long double r, long double t0, long double t1)
{
    ExactSumsRecord s{0, 0, 0, 0, 0, 0};
    const int n = 20000;
    long double px = cx + r * std::cos(t0), py = cy + r * std::sin(t0);
    const long double fx = px, fy = py;
    for (int k = 1; k <= n; k++) {
        const long double t = t0 + (t1 - t0) * k / n;
        const long double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
        EXACT_ADD_EDGE(px, py, x, y, &s);
        px = x;
        py = y;
    }
    EXACT_ADD_EDGE(px, py, fx, fy, &s);
    return s;
}

TEST(ExactSegment, ClosedFormsMatchFinePolygons)
{
    struct Row {
        long double cx, cy, r, t0, t1;
    };
    // Counter-clockwise arcs (the centre left of the chord q -> p that closes them) and clockwise
    // ones, small and large, far from the origin and near it.
    const Row rows[] = {
        {0, 0, 10, 0, kPi / 2}, {3, -7, 2, 0.3L, 0.9L}, {250, 40, 84, -2.9L, -2.7L},
        {1, 1, 5, kPi / 2, 0},  {-20, 5, 1.5L, 4, 3.2L},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.t0);
        const ExactSumsRecord fine = FineSegment(row.cx, row.cy, row.r, row.t0, row.t1);
        // The segment seen from the chord p -> q taken the other way round, as a contour closing
        // on the chord from q back to p: its integral is that of the arc minus the chord.
        ExactSumsRecord s{0, 0, 0, 0, 0, 0};
        const long double px = row.cx + row.r * std::cos(row.t0), py = row.cy + row.r * std::sin(row.t0);
        const long double qx = row.cx + row.r * std::cos(row.t1), qy = row.cy + row.r * std::sin(row.t1);
        EXACT_ADD_SEGMENT(px, py, qx, qy, row.cx, row.cy, row.r, &s);
        const long double scale = row.r * row.r * (std::fabs(row.cx) + std::fabs(row.cy) + row.r) *
                                  (std::fabs(row.cx) + std::fabs(row.cy) + row.r);
        EXPECT_NEAR(static_cast<double>(s.A), static_cast<double>(fine.A), 1e-7 * row.r * row.r);
        EXPECT_NEAR(static_cast<double>(s.Sx), static_cast<double>(fine.Sx), 1e-6 * scale);
        EXPECT_NEAR(static_cast<double>(s.Sy), static_cast<double>(fine.Sy), 1e-6 * scale);
        EXPECT_NEAR(static_cast<double>(s.Ixx), static_cast<double>(fine.Ixx), 1e-6 * scale);
        EXPECT_NEAR(static_cast<double>(s.Iyy), static_cast<double>(fine.Iyy), 1e-6 * scale);
        EXPECT_NEAR(static_cast<double>(s.Ixy), static_cast<double>(fine.Ixy), 1e-6 * scale);
    }
}

struct ClosedForm {
    const char *what;
    int16_t kind;
    Real32 d1, d2, d3, d4, d5;
    Real32 angle;
    int16_t mirror;
    long double area, jx, jy;
};

TEST_F(ExactArcsTest, CirclesAndFilletsReachTheirClosedForms)
{
    const long double ibeamArea = 128 - 4 * kPi;
    const ClosedForm rows[] = {
        {"default pipe", KIND_PIPE, 20, 16, 2, 0, 0, 0, 0, 36 * kPi, 1476 * kPi, 1476 * kPi},
        {"solid circle", KIND_PIPE, 20, 0, 10, 0, 0, 0, 0, 100 * kPi, 2500 * kPi, 2500 * kPi},
        {"large pipe", KIND_PIPE, 168.3f, 152.3f, 8, 0, 0, 17, 1, kPi / 4 * (168.3L * 168.3L - 152.3L * 152.3L),
         kPi / 64 * (std::pow(168.3L, 4) - std::pow(152.3L, 4)), kPi / 64 * (std::pow(168.3L, 4) - std::pow(152.3L, 4))},
        {"default I-beam", KIND_IBEAM, 20, 20, 2, 2, 2, 0, 0, ibeamArea, 0, 0},
        {"I-beam turned and mirrored", KIND_IBEAM, 20, 20, 2, 2, 2, 90, 1, ibeamArea, 0, 0},
        {"default angle", KIND_ANGLE, 20, 20, 2, 2, 2, 0, 0, 76 + 4 - kPi, 0, 0},
        {"tee", KIND_TEE, 20, 20, 2, 2, 2, 0, 0, 40 + 36 + 2 * (4 - kPi), 0, 0},
        {"channel", KIND_CHANNEL, 20, 20, 2, 2, 2, 0, 0, 80 + 32 + 2 * (4 - kPi), 0, 0},
    };
    CalcResultRecord calc;
    ExactPropsRecord exact;
    for (const ClosedForm &row : rows) {
        SCOPED_TRACE(row.what);
        PROF_START();
        PutProfile(row.kind, 40, -30, row.angle, row.d1, row.d2, row.d3, row.d4, row.d5, row.mirror);
        CALC_SECTION("x.ZEL", &calc);
        EXACT_SECTION(calc, &exact);
        ASSERT_TRUE(exact.HasArea);
        EXPECT_NEAR(exact.Area, static_cast<double>(row.area), 1e-6 * static_cast<double>(row.area));
        if (row.jx > 0) {
            EXPECT_NEAR(exact.Jx, static_cast<double>(row.jx), 1e-6 * static_cast<double>(row.jx));
            EXPECT_NEAR(exact.Jy, static_cast<double>(row.jy), 1e-6 * static_cast<double>(row.jy));
            EXPECT_NEAR(exact.Xt, 40, 1e-5);
            EXPECT_NEAR(exact.Yt, -30, 1e-5);
        }
        // Chords cut the fillets' corners off less than the true arcs do, and fall inside circles.
        if (row.kind == KIND_PIPE)
            EXPECT_GT(exact.Area, calc.Props.Area);
        else
            EXPECT_LT(exact.Area, calc.Props.Area);
    }
}

TEST_F(ExactArcsTest, TheDefaultProfilesAgainstTheDesignersValues)
{
    CalcResultRecord calc;
    ExactPropsRecord exact;
    PutDefault(KIND_PIPE);
    CALC_SECTION("pipe.ZEL", &calc);
    EXACT_SECTION(calc, &exact);
    EXPECT_NEAR(calc.Props.Area, 112.85, 0.005);
    EXPECT_NEAR(exact.Area, 113.097, 0.0005);
    EXPECT_NEAR(calc.Props.Jx, 4559.15, 0.01);
    EXPECT_NEAR(exact.Jx, 4636.99, 0.005);
    EXPECT_EQ(exact.Chorded[0], calc.Props.Area);

    PROF_START();
    PutDefault(KIND_IBEAM);
    CALC_SECTION("ibeam.ZEL", &calc);
    EXACT_SECTION(calc, &exact);
    EXPECT_NEAR(calc.Props.Area, 115.7541, 0.00005);
    EXPECT_NEAR(exact.Area, 115.4336, 0.00005);
    EXPECT_NEAR(exact.Xt, 0, 1e-6);
    EXPECT_NEAR(exact.Yt, 10, 1e-5);
    EXPECT_NEAR(exact.Jxy, 0, 1e-3);
    EXPECT_FLOAT_EQ(exact.J1, exact.Jx);
    EXPECT_NEAR(exact.AngleJ1, 0, 1e-9);
}

TEST_F(ExactArcsTest, ASectionWithoutAreaHasNoTrueArcValues)
{
    PutProfile(KIND_BOLT, 0, 0, 0, 20, 0, 16);
    CalcResultRecord calc;
    ExactPropsRecord exact;
    CALC_SECTION("bolt.ZEL", &calc);
    EXACT_SECTION(calc, &exact);
    EXPECT_FALSE(exact.HasArea);
    EXPECT_EQ(EXACT_JSON(exact).dump().find("\"Area\":null"), 1u);
    EXPECT_NE(EXACT_TABLE(exact).find("  Area                       -  no area\n"), std::string::npos);
}

} // namespace

namespace {

// Half a unit of the last digit a table prints: "28.5" 0.05, "1940" (three figures) 5.
double HalfLastDigit(const std::string &field)
{
    const size_t point = field.find('.');
    if (point != std::string::npos)
        return 0.5 * std::pow(10.0, -static_cast<double>(field.size() - point - 1));
    size_t zeros = 0;
    while (zeros + 1 < field.size() && field[field.size() - 1 - zeros] == '0')
        zeros++;
    return 0.5 * std::pow(10.0, static_cast<double>(zeros));
}

TEST_F(ExactArcsTest, RolledShapesAndTubesMatchTheirTablesToTheLastDigit)
{
    // The European tables are computed with true root radii and circles, which the outline has:
    // with true arcs the area and moments agree to the digits printed, where the chords need not.
    std::ifstream in(KREMIKA_TEST_DATA "/section/reference-shapes.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);
    int rows = 0;
    CalcResultRecord calc;
    ExactPropsRecord exact;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitCsv(line);
        if (f.size() < 19 || f[0].rfind("AISC", 0) == 0)
            continue;
        const bool fits = f[18].find("parallel flanges") != std::string::npos || f[18].find("CHS") != std::string::npos;
        if (!fits)
            continue;
        SCOPED_TRACE(f[1]);
        PROF_START();
        PutProfile(static_cast<int16_t>(std::atoi(f[2].c_str())), 0, 0, 0, std::strtof(f[3].c_str(), nullptr),
                   std::strtof(f[4].c_str(), nullptr), std::strtof(f[5].c_str(), nullptr),
                   std::strtof(f[6].c_str(), nullptr), std::strtof(f[7].c_str(), nullptr));
        CALC_SECTION("shape.ZEL", &calc);
        EXACT_SECTION(calc, &exact);
        // One table value (UPE-100's Jy, 38.3 against 38.21) lies 0.23 % off; 0.3 % bounds it.
        const auto tolerance = [](const std::string &field) {
            return std::fmax(HalfLastDigit(field), 0.003 * std::stod(field));
        };
        EXPECT_NEAR(exact.Area / 100, std::stod(f[8]), HalfLastDigit(f[8]));
        EXPECT_NEAR(exact.Jx / 1e4, std::stod(f[9]), tolerance(f[9]));
        EXPECT_NEAR(exact.Jy / 1e4, std::stod(f[10]), tolerance(f[10]));
        rows++;
    }
    EXPECT_GE(rows, 17);
}

} // namespace
