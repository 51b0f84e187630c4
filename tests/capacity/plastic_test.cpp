// Plastic moduli, composite sections and plate classes against hand calculations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/calc_report.h"
#include "calc/capacity.h"
#include "calc/classes.h"
#include "calc/composite.h"
#include "calc/plastic.h"
#include "calc/regions.h"
#include "calc/results.h"
#include "calc/warping.h"
#include "section/catalogue.h"
#include "tests/section/analysis_fixture.h"

namespace {

class CapacityTest : public AnalysisTest {
protected:
    CalcResultRecord calc;
    RegionsRecord regions;
    void SetUp() override
    {
        AnalysisTest::SetUp();
        RESULTS_START();
        CAPACITY_START();
    }
    void Compute()
    {
        CALC_SECTION("test.ZEL", &calc);
        REGIONS_SECTION(&regions);
    }
    // The finite-element analysis of the regions with the plain material.
    void Solve(WarpingRecord *w, Real64 maxArea = 0)
    {
        MaterialsRecord m;
        MATERIALS_DEFAULT(&m);
        std::string error;
        ASSERT_TRUE(WARPING_SECTION(regions, {}, m.Reference, maxArea, w, &error)) << error;
    }
    // The welded box: plates 300 x 12 top and bottom, webs 10 x 400 with centre lines 200 apart.
    void Box()
    {
        PutProfile(KIND_RECTANGLE, -150, 0, 0, 300, 12);
        PutProfile(KIND_RECTANGLE, -105, 12, 0, 10, 400);
        PutProfile(KIND_RECTANGLE, 95, 12, 0, 10, 400);
        PutProfile(KIND_RECTANGLE, -150, 412, 0, 300, 12);
    }
};

TEST_F(CapacityTest, WeldedBoxHasItsHandPlasticModuliAndBredtTorsion)
{
    Box();
    Compute();
    PlasticRecord p;
    PLASTIC_SECTION(regions, calc, {}, {}, &p);
    EXPECT_NEAR(p.Axes[PLASTIC_X].Wpl, 2283200, 0.5);
    EXPECT_NEAR(p.Axes[PLASTIC_Y].Wpl, 1340000, 0.5);
    EXPECT_NEAR(p.Axes[PLASTIC_X].PointY, 212, 1e-6);
    EXPECT_NEAR(p.Axes[PLASTIC_Y].PointX, 0, 1e-6);
    // A turned axis gives the same modulus as the principal one it matches.
    PLASTIC_SECTION(regions, calc, {}, {180}, &p);
    EXPECT_NEAR(p.Axes[PLASTIC_FIXED].Wpl, 2283200, 0.5);

    // Bredt: J = 4 Am^2 / sum(s / t) over the centre lines, 200 x 412.
    const double bredt = 4.0 * (200.0 * 412) * (200.0 * 412) / (2 * 200.0 / 12 + 2 * 412.0 / 10);
    WarpingRecord w;
    Solve(&w);
    std::printf("box: J %.7g, Bredt %.7g, %+.2f %%; %zu elements\n", w.J, bredt, (w.J / bredt - 1) * 100,
                w.Mesh.Elements.size());
    EXPECT_NEAR(w.J / bredt - 1, 0.019, 0.003);
    EXPECT_EQ(w.Mesh.Parts, 1);
    const Real64 j = w.J;
    Solve(&w, w.Area * MESH_DEFAULT_PART / 4);
    EXPECT_LT(std::fabs(w.J / j - 1), 5e-4);
}

TEST_F(CapacityTest, SeparatePartsSumTheirTorsionAndHaveNoShearCentre)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 100, 10);
    PutProfile(KIND_RECTANGLE, 0, 50, 0, 100, 10);
    Compute();
    WarpingRecord w;
    Solve(&w);
    EXPECT_EQ(w.Mesh.Parts, 2);
    EXPECT_FALSE(w.HasCentre);
    EXPECT_NEAR(w.J / (2 * 0.312325 * 100 * 1000), 1, 2e-4);
}

TEST_F(CapacityTest, CrossingProfilesAreMeshedAsTheirUnion)
{
    // A plus sign of two 100 x 10 bars: the elastic sums count the middle square twice, the mesh once.
    PutProfile(KIND_RECTANGLE, -50, -5, 0, 100, 10);
    PutProfile(KIND_RECTANGLE, -5, -50, 0, 10, 100);
    Compute();
    WarpingRecord w;
    Solve(&w);
    EXPECT_TRUE(w.Overlapped);
    EXPECT_NEAR(w.Area, 1900, 1e-6);
    EXPECT_EQ(w.Mesh.Parts, 1);
    EXPECT_NEAR(w.Xs, 0, 1e-4);
    EXPECT_NEAR(w.Ys, 0, 1e-4);
    // Each region keeps the elements in it; the shared square goes to the first profile.
    Real64 second = 0;
    for (size_t e = 0; e < w.Mesh.Elements.size(); ++e)
        if (w.Mesh.Region[e] == 1) {
            const std::array<int32_t, 6> &n = w.Mesh.Elements[e];
            const size_t a = static_cast<size_t>(n[0]), b = static_cast<size_t>(n[1]), c = static_cast<size_t>(n[2]);
            second += ((w.Mesh.X[b] - w.Mesh.X[a]) * (w.Mesh.Y[c] - w.Mesh.Y[a]) -
                       (w.Mesh.X[c] - w.Mesh.X[a]) * (w.Mesh.Y[b] - w.Mesh.Y[a])) / 2;
        }
    EXPECT_NEAR(second, 900, 1e-6);
    // The plastic moduli count the square twice, as the elastic sums do, and say so.
    CapacityRequest.Plastic = CapacityRequest.Any = true;
    CapacityRecord c;
    CAPACITY_SECTION(calc, &c);
    EXPECT_NEAR(c.Plastic.Axes[PLASTIC_X].Wpl, 100 * 10 * 10 / 4.0 + 10 * 100 * 100 / 4.0, 1e-6);
    EXPECT_NE(CAPACITY_TABLE(c).find("counts twice here"), std::string::npos);
}

TEST_F(CapacityTest, AnOutlineCrossingItselfIsNamedNotMeshed)
{
    // An I-beam lower than its flanges and fillets: its outline folds over itself.
    PutProfile(KIND_RECTANGLE, 0, -100, 0, 50, 10);
    PutProfile(KIND_IBEAM, 0, 0, 0, 246.7f, 18.9f, 18.8f, 18.8f, 21.7f);
    Compute();
    CapacityRequest.Torsion = CapacityRequest.Any = true;
    CapacityRecord c;
    CAPACITY_SECTION(calc, &c);
    EXPECT_FALSE(c.HasWarping);
    EXPECT_EQ(c.WarpingError, "the outline of profile 2 crosses itself");
}

TEST_F(CapacityTest, StripsOfTwoMetalsHaveTheirTransformedStiffness)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 15, 2);
    PutProfile(KIND_RECTANGLE, 0, 2, 0, 15, 2);
    Compute();
    MaterialsRecord m;
    std::vector<std::string> errors;
    MATERIALS_PARSE("m.csv", "profile,name,E,nu,fy\n1,aluminium,10.4e6,0.33,100\n2,copper,18.5e6,0.34,70\n", &m, &errors);
    ASSERT_TRUE(errors.empty());
    CompositeRecord c;
    COMPOSITE_SECTION(regions, m, LoadCase, nullptr, &c);
    EXPECT_NEAR(c.EA / 10.4e6, 83.37, 0.005);
    EXPECT_NEAR(c.EIx / 10.4e6, 104.61, 0.005);
    // A strain of one sign stresses each metal by its own modulus.
    LoadCaseRecord pull{};
    pull.N = static_cast<Real32>(c.EA * 1e-3);
    pull.Xf = static_cast<Real32>(c.Xc);
    pull.Yf = static_cast<Real32>(c.Yc);
    COMPOSITE_SECTION(regions, m, pull, nullptr, &c);
    ASSERT_EQ(c.Materials.size(), 3u);
    EXPECT_NEAR(c.Cases[0].Stress[1].Max, 10.4e3, 1);
    EXPECT_NEAR(c.Cases[0].Stress[2].Min, 18.5e3, 1);
}

TEST_F(CapacityTest, MalformedMaterialRowsAreRefusedWithTheirLine)
{
    MaterialsRecord m;
    std::vector<std::string> errors;
    MATERIALS_PARSE("m.csv",
                    "profile,name,E,nu,fy\n"
                    "1,steel,210000,0.3,355\n"
                    "2,steel,abc,0.3,355\n"
                    "3,steel,210000,0.6,355\n"
                    "4,steel,210000,0.3\n"
                    "*,timber,11000,0,24\n",
                    &m, &errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("m.csv: line 3: field 3 (E)", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("m.csv: line 4:", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2], "m.csv: line 5: 4 fields, 5 expected (profile,name,E,nu,fy)");
    EXPECT_EQ(MATERIALS_OF(m, 1).Fy, 355);
    EXPECT_EQ(MATERIALS_OF(m, 7).Name, "timber");
}

TEST_F(CapacityTest, RolledBeamInBendingHasClassOneFlanges)
{
    PutProfile(KIND_IBEAM, 0, 0, 0, 150, 300, 10.7f, 7.1f, 15);
    LoadCase.Mx = 1e8;
    Compute();
    MaterialsRecord m;
    std::vector<std::string> errors;
    MATERIALS_PARSE("m.csv", "*,S355,210000,0.3,355\n", &m, &errors);
    std::vector<PlateRecord> plates;
    CLASSES_PLATES(regions, m, &plates);
    ASSERT_EQ(plates.size(), 5u);
    EXPECT_NEAR(plates[0].C / plates[0].T, 5.28, 0.005);
    ClassesCaseRecord k;
    CLASSES_CASE(plates, calc.Props, "bending", LoadCase, false, 0, 0, 0, 0, &k);
    EXPECT_EQ(k.Class, 1);
    // Mx above 0 stretches the top: the lower flange is the compressed one.
    EXPECT_TRUE(k.Plates[0].Compressed);
    EXPECT_FALSE(k.Plates[1].Compressed);
    EXPECT_NEAR(k.Plates[4].Psi, -1, 1e-3); // the web in pure bending
}

// The width limits against the table's rows, at epsilon 1.
// A catalogue profile named in the materials file by its designation, and the flanges of its
// rolled shape classed as those of the plain kind.
TEST_F(CapacityTest, CatalogueProfilesAreNamedByDesignationAndClassed)
{
    CAT_START();
    int row = -1;
    std::vector<int> candidates;
    ASSERT_EQ(CAT_FIND("HE 300 B", &row, &candidates), CAT_FOUND);
    const CatalogueRow &r = Catalogue.Rows[static_cast<size_t>(row)];
    PROF_ADD(r.kind, 0, 0, 0, r.d[0], r.d[1], r.d[2], r.d[3], r.d[4], r.d[5], false);
    PutProfile(KIND_RECTANGLE, -200, 300, 0, 400, 20);
    Compute();
    MaterialsRecord m;
    std::vector<std::string> errors;
    MATERIALS_PARSE("m.csv", "HE300B,S355,210000,0.3,355\n2,S235,210000,0.3,235\n", &m, &errors);
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(MATERIALS_OF(m, 1).Fy, 355);
    EXPECT_EQ(MATERIALS_OF(m, 2).Fy, 235);
    std::vector<PlateRecord> plates;
    CLASSES_PLATES(regions, m, &plates);
    // Four flange outstands and the web of the beam, then the cover plate's two outstands beyond the
    // flange that holds it.
    ASSERT_EQ(plates.size(), 7u);
    EXPECT_NEAR(plates[0].C, (300 - 11 - 2 * 27) / 2.0, 1e-3);
    EXPECT_EQ(plates[0].Fy, 355);
    EXPECT_EQ(plates[4].Support, PLATE_INTERNAL);
    EXPECT_NEAR(plates[4].C, 300 - 2 * 19 - 2 * 27, 1e-3);
    EXPECT_EQ(plates.back().Slot, 2);
    EXPECT_EQ(plates.back().Support, PLATE_OUTSTAND);
    EXPECT_NEAR(plates.back().C, 50, 0.01);
    EXPECT_EQ(plates.back().Fy, 235);
}

TEST_F(CapacityTest, PlateLimitsFollowTheStressRatio)
{
    const struct {
        int16_t support;
        Real64 c, s0, s1;
        int expected;
    } cases[] = {
        {PLATE_INTERNAL, 33, -1, -1, 1},  {PLATE_INTERNAL, 34, -1, -1, 2},  {PLATE_INTERNAL, 42.5, -1, -1, 4},
        {PLATE_INTERNAL, 72, -1, 1, 1},   {PLATE_INTERNAL, 83, -1, 1, 2},   {PLATE_INTERNAL, 124, -1, 1, 3},
        {PLATE_INTERNAL, 125, -1, 1, 4},  {PLATE_OUTSTAND, 9, -1, -1, 1},   {PLATE_OUTSTAND, 10, -1, -1, 2},
        {PLATE_OUTSTAND, 13.5, -1, -1, 3}, {PLATE_OUTSTAND, 15, -1, -1, 4}, {PLATE_OUTSTAND, 500, 1, 1, 1},
    };
    for (const auto &c : cases) {
        const PlateRecord plate{1, "plate", c.support, c.c, 1, 0, 0, 1, 0, 235, {}};
        PlateClassRecord k;
        CLASSES_PLATE(plate, c.s0, c.s1, &k);
        EXPECT_EQ(k.Class, c.expected) << "c/t " << c.c << " support " << c.support << " " << c.s0 << ".." << c.s1;
    }
}

TEST_F(CapacityTest, BoxPlatesAreHeldByTheWebs)
{
    Box();
    Compute();
    MaterialsRecord m;
    MATERIALS_DEFAULT(&m);
    std::vector<PlateRecord> plates;
    CLASSES_PLATES(regions, m, &plates);
    // Each flange: an outstand, the part between the webs, an outstand; each web held at both ends.
    ASSERT_EQ(plates.size(), 8u);
    EXPECT_EQ(plates[0].Support, PLATE_OUTSTAND);
    EXPECT_NEAR(plates[0].C, 45, 0.01);
    EXPECT_EQ(plates[1].Support, PLATE_INTERNAL);
    EXPECT_NEAR(plates[1].C, 190, 0.01);
    EXPECT_EQ(plates[3].Support, PLATE_INTERNAL);
    EXPECT_NEAR(plates[3].C, 400, 0.01);
}

} // namespace

namespace {

TEST(ShearColumns, HeaderNamesTheShearForcesAndTorque)
{
    LoadCasesRecord cases;
    std::vector<std::string> errors;
    LOADS_PARSE("c.csv",
                "name,N,Mx,My,Xf,Yf,T,Vy\n"
                "a,1,2,3,4,5,6,7\n"
                "b,1,2,3,4,5\n"
                "c,1,2,3,4,5,6,7,8\n",
                &cases, &errors);
    ASSERT_EQ(cases.Cases.size(), 2u);
    EXPECT_EQ(cases.Cases[0].T, 6);
    EXPECT_EQ(cases.Cases[0].Vy, 7);
    EXPECT_EQ(cases.Cases[0].Vx, 0);
    EXPECT_EQ(cases.Cases[1].T, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "c.csv: line 4: 9 fields, 8 expected (name,N,Mx,My,Xf,Yf,T,Vy)");
}

TEST_F(CapacityTest, TorqueOnAStripGivesItsPeakShear)
{
    // A long strip b x t under T: the greatest shear is T t / J at the middle of the long side.
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 100, 10);
    Compute();
    WarpingRecord w;
    Solve(&w);
    Real64 most = 0;
    for (size_t e = 0; e < w.Mesh.Elements.size(); ++e)
        for (int k = 0; k < 6; ++k) {
            Real64 tx, ty;
            WARPING_TAU(w, e, k, 0, 0, 1000, &tx, &ty);
            most = std::max(most, std::hypot(tx, ty));
        }
    // The series solution for b/t = 10: tau = T / (0.312325 b t^2) k2, with k1 / k2 = 0.9997.
    EXPECT_NEAR(most / (1000 * 10 / w.J), 1, 0.01);
}

} // namespace
