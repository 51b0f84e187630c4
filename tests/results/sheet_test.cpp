// The results sheet against closed forms and published tables: section moduli, the kern, first
// moments at cuts, and the stress at points in the designer's own field.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/calc_report.h"
#include "calc/results.h"
#include "tests/section/analysis_fixture.h"
#include "tests/support/csv_fields.h"

namespace {

constexpr double PI = std::numbers::pi;

class SheetTest : public AnalysisTest {
protected:
    CalcResultRecord calc;
    ResultsRecord sheet;

    void Compute(const ResultsOptionsRecord &options = {})
    {
        CALC_SECTION("test.ZEL", &calc);
        RESULTS_SECTION(calc, options, &sheet);
    }
    void LoadExample(const char *name)
    {
        std::string error;
        ASSERT_TRUE(CALC_FILE(std::string(KREMIKA_EXAMPLES) + "/" + name, &calc, &error)) << error;
        RESULTS_SECTION(calc, {}, &sheet);
    }
    const ResultsFibreRecord &Fibre(int axis, int side) const { return sheet.Fibre[axis][side]; }
};

// Twice the signed area of the kern polygon; positive when it runs counter-clockwise.
double KernArea2(const std::vector<ResultsKernPoint> &k)
{
    double a = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        const ResultsKernPoint &p = k[i], &q = k[(i + 1) % k.size()];
        a += static_cast<double>(p.X) * q.Y - static_cast<double>(q.X) * p.Y;
    }
    return a;
}

struct RectangleCase {
    const char *what;
    Real32 x, y, d1, d2;
};

TEST_F(SheetTest, RectanglesHaveTheirModuliAndARhombusKern)
{
    const RectangleCase cases[] = {
        {"tall at the origin", 0, 0, 10, 20},
        {"from the opposite corner", 10, 20, -10, -20},
        {"wide and far away", 3000, -2000, 30, 6},
    };
    for (const RectangleCase &c : cases) {
        SCOPED_TRACE(c.what);
        PROF_START();
        PutProfile(KIND_RECTANGLE, c.x, c.y, 0, c.d1, c.d2);
        Compute();
        const double b = std::fabs(c.d1), h = std::fabs(c.d2);
        const double wx = b * h * h / 6, wy = h * b * b / 6;
        for (int side = 0; side < 2; ++side) {
            ASSERT_TRUE(Fibre(AXIS_X, side).Found);
            EXPECT_NEAR(Fibre(AXIS_X, side).Distance, h / 2, 1e-3);
            EXPECT_NEAR(Fibre(AXIS_X, side).W, wx, 1e-5 * wx);
            EXPECT_NEAR(Fibre(AXIS_Y, side).Distance, b / 2, 1e-3);
            EXPECT_NEAR(Fibre(AXIS_Y, side).W, wy, 1e-5 * wy);
            // The J1 axis is the stiffer one, so its modulus is the larger.
            EXPECT_NEAR(Fibre(AXIS_1, side).W, std::fmax(wx, wy), 1e-5 * wx);
            EXPECT_NEAR(Fibre(AXIS_2, side).W, std::fmin(wx, wy), 1e-5 * wx);
        }
        EXPECT_NEAR(Fibre(AXIS_X, 0).Y - calc.Props.Yt, h / 2, 1e-3);
        EXPECT_NEAR(Fibre(AXIS_X, 1).Y - calc.Props.Yt, -h / 2, 1e-3);
        EXPECT_NEAR(Fibre(AXIS_Y, 0).X - calc.Props.Xt, b / 2, 1e-3);

        ASSERT_TRUE(sheet.HasKern);
        ASSERT_EQ(sheet.Kern.size(), 4u);
        int across = 0, along = 0;
        for (const ResultsKernPoint &k : sheet.Kern) {
            const double u = k.X - calc.Props.Xt, v = k.Y - calc.Props.Yt;
            if (std::fabs(v) < 1e-3 && std::fabs(std::fabs(u) - b / 6) < 1e-3)
                ++across;
            else if (std::fabs(u) < 1e-3 && std::fabs(std::fabs(v) - h / 6) < 1e-3)
                ++along;
        }
        EXPECT_EQ(across, 2);
        EXPECT_EQ(along, 2);
        EXPECT_NEAR(KernArea2(sheet.Kern) / 2, b * h / 18, 1e-3);
    }
}

struct PipeCase {
    Real32 d, bore;
};

TEST_F(SheetTest, PipesAndRodsFallShortOfTheCircleByTheirChords)
{
    const PipeCase cases[] = {{20, 16}, {20, 0}, {168.3f, 152.3f}};
    for (const PipeCase &c : cases) {
        SCOPED_TRACE(c.bore);
        PROF_START();
        PutProfile(KIND_PIPE, 50, 60, 0, c.d, c.bore);
        Compute();
        const double jx = PI * (std::pow(c.d, 4) - std::pow(c.bore, 4)) / 64;
        const double w = jx / (c.d / 2);
        // The kern of a ring is a circle of radius (D^2 + d^2) / 8D.
        const double kern = (c.d * c.d + c.bore * c.bore) / (8.0 * c.d);
        const Real32 moments[AXIS_COUNT] = {calc.Props.Jx, calc.Props.Jy, calc.J1, calc.J2};
        for (int axis = 0; axis < AXIS_COUNT; ++axis) {
            for (int side = 0; side < 2; ++side) {
                const ResultsFibreRecord &f = Fibre(axis, side);
                EXPECT_FLOAT_EQ(f.W, static_cast<Real32>(moments[axis] / static_cast<double>(f.Distance)));
                EXPECT_LE(f.Distance, c.d / 2 + 1e-4);
                EXPECT_LT(f.W, w);
                EXPECT_GT(f.W, 0.97 * w);
            }
        }
        ASSERT_TRUE(sheet.HasKern);
        // One vertex for every chord of the outer ring.
        EXPECT_EQ(sheet.Kern.size(), static_cast<size_t>(std::trunc(PI * c.d / 3.2) + 4));
        for (const ResultsKernPoint &k : sheet.Kern) {
            const double r = std::hypot(k.X - 50.0, k.Y - 60.0);
            EXPECT_LT(std::fabs(r - kern), 0.02 * kern);
        }
    }
    // The default pipe: Jx 4559.15 against 1476 pi, and W about its x axis below 463.70.
    PROF_START();
    PutDefault(KIND_PIPE);
    Compute();
    EXPECT_NEAR(calc.Props.Jx, 4559.15, 0.05);
    EXPECT_LT(Fibre(AXIS_X, 0).W, 1476 * PI / 10);
}

// Nearly collinear hull edges gave one vertex twice: the box of two channels listed its first
// vertex again at the end. No example lists a vertex twice in a row (nor the last as the first).
TEST_F(SheetTest, KernListsEachVertexOnce)
{
    for (const char *name : {"ANGLES.ZEL", "CHANNELS.ZEL", "COVERED.ZEL", "PIPEBOLT.ZEL", "PLATE.ZEL", "WELDED.ZEL"}) {
        SCOPED_TRACE(name);
        LoadExample(name);
        ASSERT_TRUE(sheet.HasKern);
        const std::vector<ResultsKernPoint> &k = sheet.Kern;
        for (size_t i = 0; i < k.size(); ++i) {
            const ResultsKernPoint &p = k[i], &q = k[(i + 1) % k.size()];
            EXPECT_FALSE(p.X == q.X && p.Y == q.Y) << "vertex " << i;
        }
    }
    LoadExample("CHANNELS.ZEL");
    EXPECT_EQ(sheet.Kern.size(), 4u);
}

TEST_F(SheetTest, SymmetricIBeamHasItsPrincipalAxesOnXAndY)
{
    PutDefault(KIND_IBEAM, 5, 7);
    Compute();
    EXPECT_FLOAT_EQ(calc.J1, calc.Props.Jx);
    EXPECT_NEAR(calc.AngleJ1, 0, 1e-5);
    for (int side = 0; side < 2; ++side) {
        EXPECT_FLOAT_EQ(Fibre(AXIS_1, side).W, Fibre(AXIS_X, side).W);
        EXPECT_FLOAT_EQ(Fibre(AXIS_2, side).W, Fibre(AXIS_Y, side).W);
        EXPECT_NEAR(Fibre(AXIS_X, side).Distance, 10, 1e-4);
        EXPECT_NEAR(Fibre(AXIS_Y, side).Distance, 10, 1e-4);
    }
    EXPECT_NEAR(Fibre(AXIS_X, 0).W, 740.28, 0.01);
    // The kern is symmetric about both axes.
    ASSERT_TRUE(sheet.HasKern);
    for (const ResultsKernPoint &k : sheet.Kern) {
        int mirrored = 0;
        for (const ResultsKernPoint &m : sheet.Kern)
            if (std::fabs((m.X - 5) + (k.X - 5)) < 1e-3 && std::fabs(m.Y - k.Y) < 1e-3)
                ++mirrored;
        EXPECT_EQ(mirrored, 1) << k.X << ", " << k.Y;
    }
}

TEST_F(SheetTest, UnequalAnglesMatchThePublishedPrincipalAxes)
{
    std::ifstream in(KREMIKA_TEST_DATA "/section/reference-shapes.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);
    int angles = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitCsv(line);
        if (f.size() < 18 || f[2] != "2" || f[3] == f[4])
            continue; // only the unequal angles
        SCOPED_TRACE(f[1]);
        ++angles;
        const bool inches = f[11].rfind("in,", 0) == 0;
        const double length = inches ? 25.4 : 1.0, moment = inches ? std::pow(25.4, 4) : 1e4;
        Real32 d[5];
        for (int k = 0; k < 5; ++k)
            d[k] = static_cast<Real32>(std::strtod(f[3 + k].c_str(), nullptr) * length);
        PROF_START();
        PutProfile(KIND_ANGLE, 0, 0, 0, d[0], d[1], d[2], d[3], d[4]);
        Compute();
        // No toe radius in the outline: the moments come out a little high.
        const double tolerance = inches ? 0.015 : 0.03;
        const double j1 = std::strtod(f[13].c_str(), nullptr) * moment, j2 = std::strtod(f[14].c_str(), nullptr) * moment;
        EXPECT_NEAR(calc.J1, j1, tolerance * j1);
        EXPECT_NEAR(calc.J2, j2, 2 * tolerance * j2);
        // The long leg runs along y, so the J1 axis leans from +x towards it by alpha.
        EXPECT_NEAR(std::tan(calc.AngleJ1 / 57.295779), std::strtod(f[15].c_str(), nullptr), 0.01);
        // The J1 axis's fibres lie at the tip of the long leg and at the far corner of the short one.
        EXPECT_NEAR(Fibre(AXIS_1, 0).W, calc.J1 / Fibre(AXIS_1, 0).Distance, 1e-3 * calc.J1);
    }
    EXPECT_EQ(angles, 6);
}

struct CutCase {
    const char *what;
    int16_t kind;
    Real32 angle, d1, d2, cutY;
    double areaAbove, sAbove, widthAbove, widthBelow;
    double tolerance;
    int16_t mirror = 0;
};

TEST_F(SheetTest, FirstMomentsAndWidthsAtCuts)
{
    // A 10 x 10 square turned 45 degrees is a diamond: above its centre a triangle of area d^2 with
    // its centroid d / 3 up, d = 5 sqrt 2. The default I-beam at the top of its lower flange: the
    // flange (area 40, its centroid 9 below the centroid) lies below, the web and fillets just above.
    const double d = 5 * std::sqrt(2.0);
    const CutCase cases[] = {
        {"rectangle at its centroid", KIND_RECTANGLE, 0, 10, 20, 10, 100, 500, 10, 10, 1e-3},
        {"rectangle along its lower edge", KIND_RECTANGLE, 0, 10, 20, 0, 200, 0, 10, 0, 1e-3},
        {"rectangle above its top", KIND_RECTANGLE, 0, 10, 20, 25, 0, 0, 0, 0, 1e-3},
        // Mirrored, the rectangle hangs below its reference point and its outline runs clockwise.
        {"mirrored rectangle at its centroid", KIND_RECTANGLE, 0, 10, 20, -10, 100, 500, 10, 10, 1e-3, 1},
        {"diamond at its centre", KIND_RECTANGLE, 45, 10, 10, static_cast<Real32>(d), d * d, d * d * d / 3, 2 * d,
         2 * d, 1e-3},
        {"I-beam at its flange", KIND_IBEAM, 0, 20, 20, 2, 115.7541 - 40, 360, 6, 20, 2e-3},
        // The upper half of a ring: 2/3 (R^3 - r^3), less by its chords.
        {"pipe at its centre", KIND_PIPE, 0, 20, 16, 10, 112.85 / 2, 2.0 / 3 * (1000 - 512), 4, 4, 0.01},
    };
    for (const CutCase &c : cases) {
        SCOPED_TRACE(c.what);
        PROF_START();
        const Real32 x = c.kind == KIND_RECTANGLE ? 0 : 10, y = c.kind == KIND_PIPE ? 10 : 0;
        PutProfile(c.kind, x, y, c.angle, c.d1, c.d2, 2, 2, 2, c.mirror);
        ResultsOptionsRecord options;
        options.Cuts = {c.cutY};
        Compute(options);
        ASSERT_EQ(sheet.Cuts.size(), 1u);
        const ResultsCutRecord &cut = sheet.Cuts[0];
        const double scale = calc.Props.Area;
        EXPECT_NEAR(cut.AreaAbove, c.areaAbove, c.tolerance * scale);
        EXPECT_NEAR(cut.SAbove, c.sAbove, c.tolerance * scale * 10);
        EXPECT_NEAR(cut.WidthAbove, c.widthAbove, c.tolerance * 20);
        EXPECT_NEAR(cut.WidthBelow, c.widthBelow, c.tolerance * 20);
        // The two sides make up the whole section, and their moments about its centroid cancel.
        EXPECT_NEAR(cut.AreaAbove + cut.AreaBelow, calc.Props.Area, 1e-4 * scale);
        EXPECT_NEAR(cut.SAbove + cut.SBelow, 0, 1e-4 * scale * 10);
    }
}

TEST_F(SheetTest, StressAtPointsIsTheModelsLinearField)
{
    // Both moments, and a normal force away from the centroid, on the four angles of a laced column.
    std::string error;
    ASSERT_TRUE(CALC_FILE(std::string(KREMIKA_EXAMPLES) + "/ANGLES.ZEL", &calc, &error)) << error;
    LoadCase = {2.5e7f, -1.5e7f, -6e5f, 40, -25};
    CALC_SECTION("ANGLES.ZEL", &calc);
    ResultsOptionsRecord options;
    options.Fibres = true;
    options.At = {{0, 0, 0}, {150, 150, 0}, {-150, 20, 0}, {1e4f, -1e4f, 0}};
    RESULTS_SECTION(calc, options, &sheet);

    const SectionPropertiesRecord &p = calc.Props;
    const LoadCaseRecord &l = LoadCase;
    const double mx = l.Mx + static_cast<double>(l.N) * (l.Yf - p.Yt), my = l.My + static_cast<double>(l.N) * (l.Xf - p.Xt);
    const double det = static_cast<double>(p.Jx) * p.Jy - static_cast<double>(p.Jxy) * p.Jxy;
    const double gx = (my * p.Jx - mx * p.Jxy) / det, gy = (mx * p.Jy - my * p.Jxy) / det;
    const auto sigma = [&](double x, double y) { return l.N / p.Area + gx * (x - p.Xt) + gy * (y - p.Yt); };
    ASSERT_EQ(sheet.At.size(), 4u);
    for (const ResultsPointRecord &at : sheet.At) {
        const double expected = sigma(at.X, at.Y);
        EXPECT_NEAR(at.Sigma, expected, 1e-5 * std::fabs(expected) + 1e-6) << at.X << ", " << at.Y;
    }
    for (int axis = 0; axis < AXIS_COUNT; ++axis)
        for (int side = 0; side < 2; ++side) {
            const ResultsFibreRecord &f = Fibre(axis, side);
            EXPECT_NEAR(f.Sigma, sigma(f.X, f.Y), 1e-5 * std::fabs(f.Sigma) + 1e-6);
        }
    // The calculator's extremes over the outline are among the fibres' values or inside them.
    double low = 1e30, high = -1e30;
    for (int axis = 0; axis < AXIS_COUNT; ++axis)
        for (int side = 0; side < 2; ++side) {
            low = std::fmin(low, Fibre(axis, side).Sigma);
            high = std::fmax(high, Fibre(axis, side).Sigma);
        }
    EXPECT_LE(calc.SigmaMin.Sigma, low);
    EXPECT_GE(calc.SigmaMax.Sigma, high);
}

TEST_F(SheetTest, KernKeepsTheWholeSectionUnderOneSign)
{
    // A normal force at a kern vertex brings the stress to 0 at some outline point and nowhere
    // beyond; moved a little outwards it makes the section change sign.
    const char *examples[] = {"ANGLES.ZEL", "CHANNELS.ZEL", "COVERED.ZEL", "PIPEBOLT.ZEL"};
    for (const char *name : examples) {
        SCOPED_TRACE(name);
        LoadExample(name);
        ASSERT_TRUE(sheet.HasKern);
        EXPECT_GT(KernArea2(sheet.Kern), 0);
        std::vector<Real32> xs, ys;
        RESULTS_POINTS(&xs, &ys);
        const SectionPropertiesRecord &p = calc.Props;
        for (const ResultsKernPoint &k : sheet.Kern) {
            for (const double reach : {1.0, 1.01}) {
                const Real32 fx = static_cast<Real32>(p.Xt + reach * (k.X - p.Xt));
                const Real32 fy = static_cast<Real32>(p.Yt + reach * (k.Y - p.Yt));
                StressFieldRecord field;
                SECT_FIELD(1000, 0, 0, fx, fy, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, &field);
                double least = 1e30;
                for (size_t i = 0; i < xs.size(); ++i)
                    least = std::fmin(least, SECT_SIGMA(field, xs[i], ys[i]));
                if (reach == 1.0)
                    EXPECT_NEAR(least, 0, 1e-4 * field.Sigma0);
                else
                    EXPECT_LT(least, -1e-3 * field.Sigma0);
            }
        }
    }
}

TEST_F(SheetTest, KernOfTheFloatsOrderIsThatOfTheWideSort)
{
    // The kern from the points sorted by their floats is the one from the wide points' own sort,
    // bit for bit: on the examples' outlines, and on sets made to test the shortcut's edges.
    struct Set {
        const char *what;
        std::vector<Real32> x, y;
        Real32 xt, yt;
    };
    std::vector<Set> sets;
    for (const char *name : {"ANGLES.ZEL", "CHANNELS.ZEL", "COVERED.ZEL", "PIPEBOLT.ZEL", "PLATE.ZEL", "WELDED.ZEL"}) {
        LoadExample(name);
        Set s{name, {}, {}, calc.Props.Xt, calc.Props.Yt};
        RESULTS_POINTS(&s.x, &s.y);
        sets.push_back(s);
    }
    std::mt19937 random(29);
    Set grid{"a grid of whole numbers, each point three times", {}, {}, 4.5f, 4.5f};
    for (int i = 0; i < 300; i++) {
        const Real32 x = static_cast<Real32>(random() % 10), y = static_cast<Real32>(random() % 10);
        for (int copy = 0; copy < 3; copy++) {
            grid.x.push_back(x);
            grid.y.push_back(y);
        }
    }
    sets.push_back(grid);
    Set crowd{"most points in one bucket", {}, {}, 0.5f, 0.5f};
    for (int i = 0; i < 500; i++) {
        crowd.x.push_back(i == 0 ? 1e6f : std::ldexp(static_cast<Real32>(random() % 4096), -12));
        crowd.y.push_back(std::ldexp(static_cast<Real32>(random() % 4096), -12));
    }
    sets.push_back(crowd);
    const std::vector<Real32> zeros = {-0.0f, 0.0f, -0.0f, 1, 1, -1, 0.0f, -0.0f};
    const std::vector<Real32> ring = {1, -0.0f, 0.0f, -1, 0.0f, 1, -1, 0.5f};
    sets.push_back({"both zeros, the centroid off 0", zeros, ring, 0.25f, -0.25f});
    sets.push_back({"both zeros, the centroid at 0", zeros, ring, 0.0f, 0.0f});
    // x - xt is one value for the first two, which the wide sort then takes in the order of y
    sets.push_back({"differences that round to one", {1e-20f, 2e-20f, 64, 64}, {5, 3, 0, 10}, 1e20f, 0});
    // points close to one slanted line, whose differences are floats' differences exactly, and the
    // same with one coordinate far below the rest, whose differences then are not
    Set slanted{"near one slanted line", {}, {}, 3700.5f, 1233.25f};
    for (int i = 1; i <= 200; i++) {
        slanted.x.push_back(static_cast<Real32>(i * 37.125));
        slanted.y.push_back(static_cast<Real32>(i * 37.125 / 3) + (i % 7 == 0 ? 0.001f : 0.0f));
    }
    sets.push_back(slanted);
    Set spread = slanted;
    spread.what = "near one slanted line, one coordinate far smaller";
    spread.x.push_back(1e-12f);
    spread.y.push_back(0.0f);
    sets.push_back(spread);
    sets.push_back({"a vertical line", {3, 3, 3, 3}, {1, 4, 2, 3}, 1, 1});
    sets.push_back({"on one line", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 2, 2});
    sets.push_back({"three points", {0, 10, 0}, {0, 0, 10}, 3, 3});
    sets.push_back({"a near twin", {0, 10, 10, 0, 1e-7f}, {0, 0, 10, 10, 0}, 5, 5});
    sets.push_back({"an infinity", {0, 10, INFINITY, 0}, {0, 0, 5, 10}, 5, 5});
    for (const Set &s : sets) {
        SCOPED_TRACE(s.what);
        SectionPropertiesRecord props = calc.Props;
        props.Area = 1000;
        props.Jx = 2e5f;
        props.Jy = 3e5f;
        props.Jxy = 1e4f;
        props.Xt = s.xt;
        props.Yt = s.yt;
        std::vector<ResultsKernPoint> quick, wide;
        ASSERT_EQ(RESULTS_KERN(props, s.x, s.y, &quick), RESULTS_KERN_WIDE_SORT(props, s.x, s.y, &wide));
        ASSERT_EQ(quick.size(), wide.size());
        for (size_t i = 0; i < quick.size(); i++) {
            EXPECT_EQ(std::bit_cast<uint32_t>(quick[i].X), std::bit_cast<uint32_t>(wide[i].X)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(quick[i].Y), std::bit_cast<uint32_t>(wide[i].Y)) << i;
        }
    }
}

TEST_F(SheetTest, NoKernWithoutBendingStiffness)
{
    struct Empty {
        const char *what;
        int16_t kind;
        Real32 d1, d2;
    };
    const Empty cases[] = {{"no profiles", 0, 0, 0}, {"a bolt only", KIND_BOLT, 4, 0}, {"a flat rectangle", KIND_RECTANGLE, 10, 0}};
    for (const Empty &c : cases) {
        SCOPED_TRACE(c.what);
        PROF_START();
        if (c.kind != 0)
            PutProfile(c.kind, 0, 0, 0, c.d1, c.d2, 10);
        ResultsOptionsRecord options;
        options.Cuts = {0};
        Compute(options);
        EXPECT_FALSE(sheet.HasKern);
        EXPECT_TRUE(sheet.Kern.empty());
        for (int axis = 0; axis < AXIS_COUNT; ++axis)
            EXPECT_FALSE(Fibre(axis, 0).HasW);
        EXPECT_EQ(sheet.Cuts[0].AreaAbove, 0);
    }
}

TEST_F(SheetTest, TableAndJsonOfTheSheet)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    LoadCase = {1000, 0, 0, 0, 0};
    ResultsOptionsRecord options;
    options.Fibres = true;
    options.Cuts = {10};
    options.At = {{5, 20, 0}};
    Compute(options);
    EXPECT_EQ(RESULTS_TABLE(sheet),
              "Extreme fibres  outline points of the profiles with area farthest from each centroidal axis\n"
              "  Axis  Side             X             Y      Distance             W         Sigma\n"
              "                        mm            mm            mm           mm3         N/mm2\n"
              "  x     +               10            20            10      666.6666           1.5\n"
              "  x     -                0             0            10      666.6666          -1.5\n"
              "  y     +               10             0             5      333.3333          -1.5\n"
              "  y     -                0             0             5      333.3333          -1.5\n"
              "  1     +               10            20            10      666.6666           1.5\n"
              "  1     -                0             0            10      666.6666          -1.5\n"
              "  2     +               10             0             5      333.3333          -1.5\n"
              "  2     -                0             0             5      333.3333          -1.5\n"
              "Kern  4 vertices, counter-clockwise\n"
              "  Vertex             X             Y\n"
              "                    mm            mm\n"
              "       1             5      13.33333\n"
              "       2      3.333333            10\n"
              "       3             5      6.666667\n"
              "       4      6.666667            10\n"
              "Cut at y = 10 mm  first moments about the centroidal x axis\n"
              "  AreaAbove                100 mm2\n"
              "  SAbove                   500 mm3\n"
              "  AreaBelow                100 mm2\n"
              "  SBelow                  -500 mm3\n"
              "  WidthAbove                10 mm      length of the cut in the section, just above it\n"
              "  WidthBelow                10 mm      just below it\n"
              "Stress at points  load case of the file\n"
              "               X             Y         Sigma\n"
              "              mm            mm         N/mm2\n"
              "               5            20           1.5\n");
    nlohmann::ordered_json j = {{"file", "r.ZEL"}};
    RESULTS_JSON(sheet, &j);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "Fibres", "Kern", "Cuts", "At"}));
    EXPECT_EQ(j["Fibres"].size(), 8u);
    EXPECT_EQ(j["Fibres"]["x+"]["Y"], 20);
    // Each real reads back as the very 32-bit value.
    EXPECT_EQ(static_cast<Real32>(j["Fibres"]["x+"]["Sigma"].get<double>()), sheet.Fibre[AXIS_X][0].Sigma);
    EXPECT_EQ(static_cast<Real32>(j["Kern"][1]["X"].get<double>()), sheet.Kern[1].X);
    EXPECT_EQ(j["Cuts"][0]["SAbove"], 500);
    EXPECT_EQ(static_cast<Real32>(j["At"][0]["Sigma"].get<double>()), sheet.At[0].Sigma);

    // Without --fibres the stresses are left out; a section without area has no fibres and no kern.
    PROF_START();
    PutProfile(KIND_BOLT, 0, 0, 0, 4, 0, 10);
    Compute();
    j = nlohmann::ordered_json::object();
    RESULTS_JSON(sheet, &j);
    EXPECT_TRUE(j["Fibres"]["x+"].is_null());
    EXPECT_TRUE(j["Kern"].is_null());
    EXPECT_FALSE(j.contains("Cuts"));
    EXPECT_NE(RESULTS_TABLE(sheet).find("  x     +                -\n"), std::string::npos);
    EXPECT_NE(RESULTS_TABLE(sheet).find("Kern  none: the section has no area or no bending stiffness\n"),
              std::string::npos);
}

} // namespace
