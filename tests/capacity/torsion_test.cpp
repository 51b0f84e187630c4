// Torsion, warping and shear by finite elements against closed forms and published figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/calc_report.h"
#include "calc/mesh.h"
#include "calc/overlaps.h"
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
    EXPECT_NEAR(w.Xs, 50, 1e-5);
    EXPECT_NEAR(w.Ys, 5, 1e-5);
    EXPECT_NEAR(w.AsX / 1000, 5.0 / 6, 1e-3);
    EXPECT_NEAR(w.AsY / 1000, 5.0 / 6, 1e-3);
}

// Rolled I-beams against the mill tables (which differ among themselves by about 1 %), with the mesh
// converged: a quarter of the element area moves J by less than 0.05 %.
TEST_F(TorsionTest, RolledBeamsMatchTheMillTables)
{
    struct Case {
        const char *name;
        Real32 b, h, tf, tw, r;
        double j, iw, wpl; // mm^4, mm^6, mm^3
        double jTolerance;
    } cases[] = {
        {"IPE 300", 150, 300, 10.7f, 7.1f, 15, 20.0e4, 126e9, 628.4e3, 0.015},
        {"HEB 300", 300, 300, 19, 11, 27, 189e4, 1.69e12, 1869e3, 0.02},
    };
    for (const Case &c : cases) {
        SetUp();
        PutProfile(KIND_IBEAM, 0, 0, 0, c.b, c.h, c.tf, c.tw, c.r);
        Solve();
        std::printf("%s: J %.6g Iw %.6g, %zu elements, %zu nodes\n", c.name, w.J, w.Iw, w.Mesh.Elements.size(),
                    w.Mesh.X.size());
        EXPECT_NEAR(w.J / c.j, 1, c.jTolerance) << c.name;
        // The tables take Iw as If (h - tf)^2 / 4, which leaves out the web and the fillets.
        EXPECT_NEAR(w.Iw / c.iw, 1, 0.03) << c.name;
        EXPECT_NEAR(w.Xs, 0, 1e-3) << c.name;
        EXPECT_NEAR(w.Ys, c.h / 2, 1e-3) << c.name;
        CalcResultRecord calc;
        CALC_SECTION("beam", &calc);
        PlasticRecord p;
        PLASTIC_SECTION(regions, calc, {}, {}, &p);
        std::printf("%s: Wpl %.6g\n", c.name, p.Axes[PLASTIC_X].Wpl);
        // The chords of the fillets give up a little of the true arcs' area.
        EXPECT_NEAR(p.Axes[PLASTIC_X].Wpl / c.wpl, 1, 1e-3) << c.name;
        const Real64 j = w.J;
        Solve(w.Area * MESH_DEFAULT_PART / 4);
        EXPECT_LT(std::fabs(w.J / j - 1), 5e-4) << c.name;
        TearDown();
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

// The published figures of the angle, to 1e-3.
void ExpectPublished(const char *label, const WarpingRecord &w, const PlasticRecord &p)
{
    const struct {
        const char *what;
        double ours, published;
    } figures[] = {
        {"J", w.J, 1.354614e5},
        {"shear centre x", w.Xs, 6.124892},
        {"shear centre y", w.Ys, 8.126346},
        {"Iw", w.Iw, 1.622210e8},
        {"PNA x", p.Axes[PLASTIC_Y].PointX, 9.159481},
        {"PNA y", p.Axes[PLASTIC_X].PointY, 35.07843},
        {"WplX", p.Axes[PLASTIC_X].Wpl, 1.135392e5},
        {"WplY", p.Axes[PLASTIC_Y].Wpl, 4.572265e4},
    };
    for (const auto &f : figures) {
        std::printf("%s %-16s %.7g (published %.7g)\n", label, f.what, f.ours, f.published);
        EXPECT_NEAR(f.ours / f.published, 1, 1e-3) << label << " " << f.what;
    }
}

// The same angle as the catalogue draws it (kind 11: its arcs cut by the outline's own rule, the
// root into 8 chords, the toes into 6), through the profile table.
TEST_F(TorsionTest, RolledAngleMatchesThePublishedCase)
{
    PutProfile(KIND_ANGLE_ROLLED, 0, 0, 0, 90, 150, 12, 12, 10);
    ProfileTable.D6[1] = 5;
    Solve();
    CalcResultRecord calc;
    CALC_SECTION("angle", &calc);
    PlasticRecord p;
    PLASTIC_SECTION(regions, calc, {}, {}, &p);
    ExpectPublished("rolled", w, p);
}

// The published case of the finite-element peer: its arcs are drawn through 8 points each (7 chords).
TEST_F(TorsionTest, AngleWithToeRadiusMatchesThePublishedCase)
{
    const RegionsRecord r = Angle(7);
    MaterialsRecord m;
    MATERIALS_DEFAULT(&m);
    std::string error;
    ASSERT_TRUE(WARPING_SECTION(r, {}, m.Reference, 0, &w, &error)) << error;
    CalcResultRecord calc{};
    calc.Props.Xt = static_cast<Real32>(w.Xc);
    calc.Props.Yt = static_cast<Real32>(w.Yc);
    PlasticRecord p;
    PLASTIC_SECTION(r, calc, {}, {}, &p);
    ExpectPublished("points", w, p);
    // Without materials the elastic and the sectorial definitions of the shear centre agree.
    EXPECT_NEAR(w.Xs, w.XsT, 1e-6);
    EXPECT_NEAR(w.Ys, w.YsT, 1e-6);
    const Real64 j = w.J;
    ASSERT_TRUE(WARPING_SECTION(r, {}, m.Reference, w.Area * MESH_DEFAULT_PART / 4, &w, &error)) << error;
    EXPECT_LT(std::fabs(w.J / j - 1), 5e-4);
}

// Plates laid across each other at odd angles: their outlines cross at points rounded off both, and
// the mesh is still the union of the two, no element outside it and none missing.
TEST_F(TorsionTest, CrossedPlatesMeshTheirUnion)
{
    for (const Real32 angle : {30.0f, 45.0f, 77.7f, 120.3f, 179.9f}) {
        SetUp();
        const Real64 a = angle * M_PI / 180;
        PutProfile(KIND_RECTANGLE, 0, 0, 0, 200, 20);
        PutProfile(KIND_RECTANGLE, static_cast<Real32>(100 - 100 * std::cos(a)),
                   static_cast<Real32>(10 - 100 * std::sin(a)), angle, 200, 20);
        OverlapsRecord overlaps;
        OVERLAPS_SECTION(&overlaps);
        ASSERT_EQ(overlaps.Pairs, 1) << angle;
        REGIONS_SECTION(&regions);
        MeshRecord mesh;
        std::string error;
        ASSERT_TRUE(MESH_SECTION(regions, 0, &mesh, &error)) << angle << ": " << error;
        Real64 area = 0;
        for (const std::array<int32_t, 6> &e : mesh.Elements) {
            const auto x = [&](int k) { return mesh.X[static_cast<size_t>(e[static_cast<size_t>(k)])]; };
            const auto y = [&](int k) { return mesh.Y[static_cast<size_t>(e[static_cast<size_t>(k)])]; };
            const Real64 twice = (x(1) - x(0)) * (y(2) - y(0)) - (x(2) - x(0)) * (y(1) - y(0));
            EXPECT_GT(twice, 0) << angle;
            area += twice / 2;
        }
        // The overlap is a stored 32-bit figure, and the snap of nearly parallel edges moves them by
        // a millionth of the section.
        EXPECT_NEAR(area / (2 * 200 * 20 - overlaps.Pair[0].Area), 1, 1e-6) << angle;
        EXPECT_EQ(mesh.Parts, 1) << angle;
    }
}

} // namespace

namespace {

// The flexure of a rectangle with Poisson's ratio 0.25 against the series solution: the shear at
// the middle of the side and at the centre over the elementary 1.5 V / A.
TEST_F(TorsionTest, PoissonsRatioBendsTheShearAcrossARectangle)
{
    const struct {
        Real32 width;          // b, the height 2c being 50
        double edge, centre;   // 0 where the series gives no figure
    } cases[] = {{50, 1.126, 0.940}, {100, 1.396, 0}};
    for (const auto &c : cases) {
        SetUp();
        PutProfile(KIND_RECTANGLE, -c.width / 2, -25, 0, c.width, 50);
        REGIONS_SECTION(&regions);
        const MaterialRecord m{"m", 210000, 0.25, 235};
        std::string error;
        ASSERT_TRUE(WARPING_SECTION(regions, {m}, m, 0, &w, &error)) << error;
        // The stress at the node nearest a point.
        auto tauAt = [&](double x, double y) {
            double best = 1e300, tau = 0;
            for (size_t e = 0; e < w.Mesh.Elements.size(); ++e)
                for (int k = 0; k < 6; ++k) {
                    const size_t n = static_cast<size_t>(w.Mesh.Elements[e][static_cast<size_t>(k)]);
                    const double d = std::hypot(w.Mesh.X[n] - x, w.Mesh.Y[n] - y);
                    if (d < best) {
                        double tx, ty;
                        WARPING_TAU(w, e, k, 0, 1, 0, &tx, &ty);
                        best = d;
                        tau = ty;
                    }
                }
            return tau / (1.5 / (c.width * 50.0));
        };
        EXPECT_NEAR(tauAt(c.width / 2, 0), c.edge, 0.005) << c.width;
        if (c.centre > 0) {
            EXPECT_NEAR(tauAt(0, 0), c.centre, 0.005) << c.width;
        }
        // The shear areas of the square are the same both ways.
        if (c.width == 50) {
            EXPECT_NEAR(w.AsX / w.AsY, 1, 1e-4);
        }
        TearDown();
    }
}

} // namespace
