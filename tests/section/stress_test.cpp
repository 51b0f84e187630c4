// Stress analysis: the field of the load case, the neutral-line frame, the extreme fibres and the
// diagram size, and finite results for sections that cannot carry the load.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "analysis_fixture.h"
#include "section/properties.h"
#include "section/stress.h"

namespace {

using StressTest = AnalysisTest;

// SECT_PROPS then SECT_STRESS with the load case, as the main menu runs them.
void Analyse()
{
    SECT_PROPS();
    const SectionPropertiesRecord &p = SectionProperties;
    SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
                p.Jxy);
}

// Equal within the rounding of the 32-bit load values.
void ExpectSameState(const StressStateRecord &a, const StressStateRecord &b)
{
    const Real32 x[10] = {a.DirY, a.DirX, a.SigmaAtWMin, a.SigmaAtWMax, a.DiagramScale,
                          a.DiagramSize, a.UMin, a.UMax, a.WMin, a.WMax};
    const Real32 y[10] = {b.DirY, b.DirX, b.SigmaAtWMin, b.SigmaAtWMax, b.DiagramScale,
                          b.DiagramSize, b.UMin, b.UMax, b.WMin, b.WMax};
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(x[k], y[k], 1e-5 * (1 + std::fabs(x[k]))) << "field " << k;
}

struct LoadCaseRow {
    const char *name;
    Real32 mx, my, n;
    Real32 dirX, dirY, sigmaAtWMin, sigmaAtWMax, diagramScale;
    Real32 wMin, wMax;
};

TEST_F(StressTest, RectangleUnderTheBasicLoadCases)
{
    // The 10 x 20 rectangle at (0, 0): Mx 1000 gives Gy = 0.15 and +-1.5 at the edges, e = 20 so the
    // diagram size is its minimum 10 and the scale 20 / 1.5; only N gives N / Area on both sides; no
    // load gives 0 and the scale 1. My 1000 turns the neutral line upright: w = x - Xt.
    const LoadCaseRow rows[] = {
        {"Mx", 1000, 0, 0, 1, 0, -1.5f, 1.5f, 13.333333f, -10, 10},
        {"N only", 0, 0, 100, 1, 0, 0.5f, 0.5f, 40, -10, 10},
        {"no load", 0, 0, 0, 1, 0, 0, 0, 1, -10, 10},
        {"My", 0, 1000, 0, 0, -1, -3, 3, 20.0f / 3, -5, 5},
    };
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    for (const LoadCaseRow &r : rows) {
        SCOPED_TRACE(r.name);
        LoadCase = {r.mx, r.my, r.n, 5, 10};
        Analyse();
        const StressStateRecord &s = StressState;
        EXPECT_NEAR(s.DirX, r.dirX, 1e-6);
        EXPECT_NEAR(s.DirY, r.dirY, 1e-6);
        EXPECT_NEAR(s.SigmaAtWMin, r.sigmaAtWMin, 1e-5);
        EXPECT_NEAR(s.SigmaAtWMax, r.sigmaAtWMax, 1e-5);
        EXPECT_FLOAT_EQ(s.DiagramSize, 10);
        EXPECT_NEAR(s.DiagramScale, r.diagramScale, 1e-4);
        EXPECT_NEAR(s.WMin, r.wMin, 1e-5);
        EXPECT_NEAR(s.WMax, r.wMax, 1e-5);
        EXPECT_NEAR(s.UMax - s.UMin, 30 - (s.WMax - s.WMin), 1e-5);
    }
}

TEST_F(StressTest, TinyGradientAlongXFallsBackToTheVerticalDirection)
{
    // Gx = 5e-7 with Gy negative: the direction is taken as (0, 1) anyway, so w grows upwards while
    // the stress falls, and SigmaAtWMin holds the larger stress.
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    SECT_PROPS();
    const SectionPropertiesRecord p = SectionProperties;
    SECT_STRESS(0, -1000, 5e-7f * p.Jy, 0, 0, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy);
    EXPECT_FLOAT_EQ(StressState.DirX, 1);
    EXPECT_EQ(StressState.DirY, 0);
    EXPECT_NEAR(StressState.SigmaAtWMin, 1.5, 1e-4);
    EXPECT_NEAR(StressState.SigmaAtWMax, -1.5, 1e-4);
}

TEST_F(StressTest, EccentricForceActsAsItsMoments)
{
    PutDefault(KIND_IBEAM, 0, 0, 30);
    PutProfile(KIND_RECTANGLE, 10, 0, 0, 30, 4);
    SECT_PROPS();
    const SectionPropertiesRecord p = SectionProperties;
    LoadCase = {0, 0, 100, p.Xt + 7, p.Yt - 4};
    Analyse();
    const StressStateRecord eccentric = StressState;
    LoadCase = {100 * -4.0f, 100 * 7.0f, 100, p.Xt, p.Yt};
    Analyse();
    ExpectSameState(eccentric, StressState);
    EXPECT_NE(eccentric.DirY, 0); // the case bends about both axes
}

TEST_F(StressTest, FarBoltWidensTheExtentsAndMayCarryTheExtremeFibre)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    LoadCase = {1000, 0, 0, 0, 0};
    Analyse();
    const StressStateRecord alone = StressState;

    // A bolt of diameter 4 far below: it has no area, so the centroid and field stay, but its lowest
    // stroke (1.4 d below the package of 10) is the least w, and the picture's diagram takes its
    // stress.
    PutProfile(KIND_BOLT, 100, -50, 0, 4, 0, 10);
    Analyse();
    const StressStateRecord &s = StressState;
    EXPECT_FLOAT_EQ(s.WMin, -50 - 10 - 1.4f * 4 - 10);
    EXPECT_NEAR(s.SigmaAtWMin, 0.15 * s.WMin, 1e-4);
    EXPECT_FLOAT_EQ(s.WMax, alone.WMax);
    EXPECT_FLOAT_EQ(s.SigmaAtWMax, alone.SigmaAtWMax);
    EXPECT_FLOAT_EQ(s.UMax, 100 + 1.2f * 4 - 5);
    EXPECT_FLOAT_EQ(s.DiagramSize, 0.1f * (s.UMax - s.UMin));
    EXPECT_NEAR(s.DiagramScale, 2 * s.DiagramSize / std::fabs(s.SigmaAtWMin), 1e-4);
}

struct DegenerateRow {
    const char *name;
    Real32 area, jx, jy, jxy;
};

TEST_F(StressTest, SectionsThatCannotCarryTheLoadGiveFiniteStates)
{
    // With no area, no bending stiffness or Jxy^2 = Jx Jy the state holds sigma0 0 (no area) or
    // N / Area, no gradient, the vertical fallback and the outline's extents; nothing is NaN.
    const DegenerateRow rows[] = {
        {"no area", 0, 0, 0, 0},
        {"Jx 0", 10, 0, 5, 0},
        {"Jy 0", 10, 5, 0, 0},
        {"all on one line", 10, 4, 9, 6},
        {"Jxy beyond", 10, 4, 9, 7},
    };
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    for (const DegenerateRow &r : rows) {
        SCOPED_TRACE(r.name);
        SECT_STRESS(50, 1000, -300, 3, 4, r.area, 5, 10, r.jx, r.jy, r.jxy);
        const StressStateRecord &s = StressState;
        const Real32 sigma0 = r.area != 0 ? 50 / r.area : 0;
        EXPECT_EQ(s.SigmaAtWMin, sigma0);
        EXPECT_EQ(s.SigmaAtWMax, sigma0);
        EXPECT_EQ(s.DirX, 1);
        EXPECT_EQ(s.DirY, 0);
        EXPECT_FLOAT_EQ(s.WMin, -10);
        EXPECT_FLOAT_EQ(s.WMax, 10);
        EXPECT_FLOAT_EQ(s.DiagramScale, sigma0 != 0 ? 20 / sigma0 : 1);
    }

    // The designer's own path: no profiles, and a section of bolts only.
    PROF_START();
    LoadCase = {1000, 500, 100, 3, 4};
    Analyse();
    EXPECT_EQ(StressState.SigmaAtWMin, 0);
    EXPECT_EQ(StressState.DiagramScale, 1);
    EXPECT_EQ(StressState.DiagramSize, 10);
    EXPECT_EQ(StressState.UMax - StressState.UMin, 0);
    PutProfile(KIND_BOLT, 20, 0, 0, 10, 0, 20);
    Analyse();
    EXPECT_EQ(StressState.SigmaAtWMax, 0);
    EXPECT_FLOAT_EQ(StressState.UMax, 32);
    EXPECT_FLOAT_EQ(StressState.WMin, -34);

    // Loads beyond the 32-bit range are held at its largest value.
    SECT_STRESS(FLT_MAX, FLT_MAX, FLT_MAX, 1e30f, -1e30f, 1e-30f, 0, 0, 1e-30f, 1e-30f, 0);
    const StressStateRecord &s = StressState;
    for (const Real32 v : {s.DirX, s.DirY, s.SigmaAtWMin, s.SigmaAtWMax, s.DiagramScale, s.DiagramSize})
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace
