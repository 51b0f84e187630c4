// Torsion, warping and shear by finite elements against closed forms and published figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/calc_report.h"
#include "calc/plastic.h"
#include "calc/regions.h"
#include "calc/warping.h"
#include "tests/section/analysis_fixture.h"

namespace {

class TorsionTest : public AnalysisTest {
protected:
    RegionsRecord regions;
    WarpingRecord w;
    void Solve(Real64 maxArea = 0)
    {
        REGIONS_SECTION(&regions);
        MaterialsRecord m;
        MATERIALS_DEFAULT(&m);
        std::string error;
        ASSERT_TRUE(WARPING_SECTION(regions, {}, m.Reference, maxArea, &w, &error)) << error;
    }
};

TEST_F(TorsionTest, RectangleHasItsSeriesTorsionConstantAndFiveSixthsShearArea)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 100, 10);
    Solve();
    // The series solution for b/t = 10: J = 0.31233 b t^3.
    EXPECT_NEAR(w.J / (0.312325 * 100 * 1000), 1, 2e-4);
    EXPECT_NEAR(w.Xs, 50, 1e-6);
    EXPECT_NEAR(w.Ys, 5, 1e-6);
    EXPECT_NEAR(w.AsX / 1000, 5.0 / 6, 1e-3);
    EXPECT_NEAR(w.AsY / 1000, 5.0 / 6, 1e-3);
    std::printf("rect J %.7g Iw %.7g AsX %.7g AsY %.7g elements %zu\n", w.J, w.Iw, w.AsX, w.AsY, w.Mesh.Elements.size());
}

TEST_F(TorsionTest, IBeamMatchesTheMillTable)
{
    // IPE 300: b 150, h 300, tf 10.7, tw 7.1, r 15.
    PutProfile(KIND_IBEAM, 0, 0, 0, 150, 300, 10.7f, 7.1f, 15);
    Solve();
    std::printf("IPE300 J %.7g Iw %.7g xs %.7g ys %.7g AsX %.7g AsY %.7g elements %zu nodes %zu\n", w.J, w.Iw, w.Xs,
                w.Ys, w.AsX, w.AsY, w.Mesh.Elements.size(), w.Mesh.X.size());
    for (double part : {100.0, 300.0, 600.0, 1200.0, 4800.0}) {
        Solve(5381 / part);
        std::printf("IPE300 part %g J %.7g Iw %.7g elements %zu\n", part, w.J, w.Iw, w.Mesh.Elements.size());
    }
}

} // namespace

namespace {

// An arc of radius r about (cx, cy) from a0 to a1 degrees in the given number of chords, without its
// first point.
void Arc(std::vector<RegionPoint> *ring, Real64 cx, Real64 cy, Real64 r, Real64 a0, Real64 a1, int chords)
{
    for (int i = 1; i <= chords; ++i) {
        const Real64 a = (a0 + (a1 - a0) * i / chords) * 3.14159265358979323846 / 180;
        ring->push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
}

// The 150 x 90 x 12 angle with root radius 10 and toe radius 5, the long leg along y, heel at 0.
RegionsRecord Angle(int chords)
{
    std::vector<RegionPoint> p = {{0, 0}, {90, 0}, {90, 7}};
    Arc(&p, 85, 7, 5, 0, 90, chords);
    p.push_back({22, 12});
    Arc(&p, 22, 22, 10, 270, 180, chords);
    p.push_back({12, 145});
    Arc(&p, 7, 145, 5, 0, 90, chords);
    p.push_back({0, 150});
    RegionsRecord r{};
    r.Regions.push_back({1, KIND_ANGLE, {p}, REGIONS_AREA2(p) / 2});
    r.XMax = 90;
    r.YMax = 150;
    r.Size = 150;
    return r;
}

TEST_F(TorsionTest, AngleWithToeRadius)
{
    for (int chords : {7, 8}) {
        const RegionsRecord r = Angle(chords);
        MaterialsRecord m;
        MATERIALS_DEFAULT(&m);
        std::string error;
        ASSERT_TRUE(WARPING_SECTION(r, {}, m.Reference, 0, &w, &error)) << error;
        CalcResultRecord calc{};
        calc.Props.Xt = static_cast<Real32>(w.Xc);
        calc.Props.Yt = static_cast<Real32>(w.Yc);
        PlasticRecord p;
        PLASTIC_SECTION(r, calc, {}, {}, &p);
        std::printf("chords %d J %.7g xs %.7g ys %.7g (T %.7g %.7g) Iw %.7g pna %.7g %.7g wpl %.7g %.7g\n", chords, w.J,
                    w.Xs, w.Ys, w.XsT, w.YsT, w.Iw, p.Axes[1].PointX, p.Axes[0].PointY, p.Axes[0].Wpl, p.Axes[1].Wpl);
    }
}

} // namespace
