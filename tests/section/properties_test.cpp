// Section properties: the figures of the single profiles, composite sections, turned and mirrored
// profiles, and the same figures far from the section origin.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis_fixture.h"
#include "section/properties.h"

namespace {

using PropertiesTest = AnalysisTest;

struct Expected {
    const char *name;
    int16_t kind;
    Real32 d1, d2, d3, d4, d5;
    Real32 x, y; // reference point for which xt, yt hold
    double area, xt, yt, jx, jy, jxy;
    double tolerance; // absolute, on area and moments
    bool anyAlpha;    // Jx = Jy: every axis is principal, and Alpha follows the rounding of Jxy
};

// The chorded polygons' figures: 115.75 and 112.85 rather than the true 116.6 and 113.10.
const Expected kFigures[] = {
    {"rectangle", KIND_RECTANGLE, 10, 20, 0, 0, 0, 0, 0, 200, 5, 10, 6666.6667, 1666.6667, 0, 0.002, false},
    {"rectangle from the opposite corner", KIND_RECTANGLE, -10, -20, 0, 0, 0, 10, 20, 200, 5, 10, 6666.6667,
     1666.6667, 0, 0.002, false},
    {"I-beam", KIND_IBEAM, 20, 20, 2, 2, 2, 0, 0, 115.75, 0, 10, 7402.8, 2686.1, 0, 0.05, false},
    {"pipe", KIND_PIPE, 20, 16, 2, 0, 0, 0, 0, 112.85, 0, 0, 4559.150, 4559.150, 0, 0.01, true},
};

void ExpectFigure(const Expected &f, Real32 dx, Real32 dy, double relative)
{
    const SectionPropertiesRecord &p = SectionProperties;
    const double scale = f.jx > f.jy ? f.jx : f.jy;
    EXPECT_NEAR(p.Area, f.area, f.tolerance);
    EXPECT_NEAR(p.Xt, f.xt + dx, 1e-4 + 1e-7 * std::fabs(dx));
    EXPECT_NEAR(p.Yt, f.yt + dy, 1e-4 + 1e-7 * std::fabs(dy));
    EXPECT_NEAR(p.Jx, f.jx, f.tolerance + relative * f.jx);
    EXPECT_NEAR(p.Jy, f.jy, f.tolerance + relative * f.jy);
    EXPECT_NEAR(p.Jxy, f.jxy, 2e-3 + relative * scale);
}

TEST_F(PropertiesTest, SingleProfilesGiveTheFiguresOfTheirPolygons)
{
    for (const Expected &f : kFigures) {
        SCOPED_TRACE(f.name);
        PROF_START();
        PutProfile(f.kind, f.x, f.y, 0, f.d1, f.d2, f.d3, f.d4, f.d5);
        SECT_PROPS();
        ExpectFigure(f, 0, 0, 0);
        if (!f.anyAlpha) {
            EXPECT_NEAR(SectionProperties.Alpha, 0, 1e-7);
            EXPECT_NEAR(SectionProperties.SinAlpha, 0, 1e-7);
            EXPECT_FLOAT_EQ(SectionProperties.CosAlpha, 1);
        }
    }
}

TEST_F(PropertiesTest, FiguresKeepTheirMomentsFarFromTheOrigin)
{
    // Summed about the section origin in 32 bits, the moments of a section at (3000, 3000) would be
    // lost to cancellation; about the profiles' own reference points they are those at the origin.
    for (const Real32 far : {3000.0f, 10000.0f}) {
        for (const Expected &f : kFigures) {
            SCOPED_TRACE(f.name);
            PROF_START();
            PutProfile(f.kind, f.x, f.y, 0, f.d1, f.d2, f.d3, f.d4, f.d5);
            SECT_PROPS();
            const SectionPropertiesRecord atOrigin = SectionProperties;

            PROF_START();
            PutProfile(f.kind, f.x + far, f.y + far, 0, f.d1, f.d2, f.d3, f.d4, f.d5);
            SECT_PROPS();
            const SectionPropertiesRecord &p = SectionProperties;
            EXPECT_NEAR(p.Area, atOrigin.Area, 1e-5 * atOrigin.Area);
            EXPECT_NEAR(p.Jx, atOrigin.Jx, 1e-5 * atOrigin.Jx);
            EXPECT_NEAR(p.Jy, atOrigin.Jy, 1e-5 * atOrigin.Jy);
            EXPECT_NEAR(p.Jxy, atOrigin.Jxy, 1e-5 * atOrigin.Jx);
            EXPECT_NEAR(p.Xt, atOrigin.Xt + far, 2e-3);
            EXPECT_NEAR(p.Yt, atOrigin.Yt + far, 2e-3);
        }
    }
}

TEST_F(PropertiesTest, CompositeSectionsFollowTheParallelAxisRule)
{
    // Two 10 x 20 rectangles side by side: twice the area, Jy grown by 200 * 5^2 for each.
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    PutProfile(KIND_RECTANGLE, 10, 0, 0, 10, 20);
    SECT_PROPS();
    EXPECT_FLOAT_EQ(SectionProperties.Area, 400);
    EXPECT_FLOAT_EQ(SectionProperties.Xt, 10);
    EXPECT_FLOAT_EQ(SectionProperties.Yt, 10);
    EXPECT_NEAR(SectionProperties.Jx, 2 * 6666.6667, 0.005);
    EXPECT_NEAR(SectionProperties.Jy, 2 * (1666.6667 + 200 * 25), 0.005);
    EXPECT_NEAR(SectionProperties.Jxy, 0, 1e-3);

    // The same pair far away, with a bolt in between that has no area: the same moments.
    PROF_START();
    PutProfile(KIND_RECTANGLE, 5000, -7000, 0, 10, 20);
    PutProfile(KIND_BOLT, 5010, -7000, 0, 8, 0, 12);
    PutProfile(KIND_RECTANGLE, 5010, -7000, 0, 10, 20);
    SECT_PROPS();
    EXPECT_FLOAT_EQ(SectionProperties.Area, 400);
    EXPECT_FLOAT_EQ(SectionProperties.Xt, 5010);
    EXPECT_FLOAT_EQ(SectionProperties.Yt, -6990);
    EXPECT_NEAR(SectionProperties.Jx, 2 * 6666.6667, 0.005);
    EXPECT_NEAR(SectionProperties.Jy, 2 * (1666.6667 + 200 * 25), 0.005);
}

TEST_F(PropertiesTest, EqualPrincipalSpreadLeavesAlphaZero)
{
    // A square, and an equal-legged angle without fillet whose Jxy is far from 0: with Jy - Jx = 0
    // the direction stays 0.
    PutProfile(KIND_RECTANGLE, 3, 4, 0, 10, 10);
    SECT_PROPS();
    EXPECT_EQ(SectionProperties.Jy - SectionProperties.Jx, 0);
    EXPECT_EQ(SectionProperties.Alpha, 0);

    PROF_START();
    PutProfile(KIND_ANGLE, 0, 0, 0, 20, 20, 2, 2, 0);
    SECT_PROPS();
    EXPECT_EQ(SectionProperties.Jy - SectionProperties.Jx, 0);
    EXPECT_LT(SectionProperties.Jxy, -100);
    EXPECT_EQ(SectionProperties.Alpha, 0);
}

TEST_F(PropertiesTest, TurnedAndMirroredProfilesTransformTheirMoments)
{
    // A 10 x 20 rectangle turned by 30 degrees: Jx = 6666.67 cos^2 + 1666.67 sin^2, Jxy negative,
    // and the principal direction is the turn itself.
    PutProfile(KIND_RECTANGLE, 0, 0, 30, 10, 20);
    SECT_PROPS();
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    EXPECT_NEAR(SectionProperties.Area, 200, 1e-3);
    EXPECT_NEAR(SectionProperties.Jx, 6666.6667 * c * c + 1666.6667 * s * s, 0.01);
    EXPECT_NEAR(SectionProperties.Jy, 6666.6667 * s * s + 1666.6667 * c * c, 0.01);
    EXPECT_NEAR(SectionProperties.Jxy, -5000 * s * c, 0.01);
    EXPECT_NEAR(SectionProperties.Alpha, M_PI / 6, 1e-6);
    EXPECT_NEAR(SectionProperties.SinAlpha, 0.5, 1e-6);

    // A mirrored angle is the reflected figure: same area and moments, product moment reversed.
    PROF_START();
    PutDefault(KIND_ANGLE);
    SECT_PROPS();
    const SectionPropertiesRecord plain = SectionProperties;
    PROF_START();
    PutDefault(KIND_ANGLE, 0, 0, 0, 1);
    SECT_PROPS();
    EXPECT_FLOAT_EQ(SectionProperties.Area, plain.Area);
    EXPECT_FLOAT_EQ(SectionProperties.Jx, plain.Jx);
    EXPECT_FLOAT_EQ(SectionProperties.Jy, plain.Jy);
    EXPECT_FLOAT_EQ(SectionProperties.Jxy, -plain.Jxy);
    EXPECT_FLOAT_EQ(SectionProperties.Yt, -plain.Yt);
    EXPECT_LT(plain.Jxy, 0);
}

TEST_F(PropertiesTest, SectionsWithoutAreaStayZero)
{
    // No profiles, or only bolts: every field 0 and the direction 0.
    SECT_PROPS();
    EXPECT_EQ(SectionProperties.Area, 0);
    EXPECT_EQ(SectionProperties.CosAlpha, 1);
    PutProfile(KIND_BOLT, 40, 50, 0, 10, 0, 20);
    PutProfile(KIND_BOLT, -40, 50, 30, 10, 0, 20);
    SECT_PROPS();
    const SectionPropertiesRecord &p = SectionProperties;
    for (const Real32 v : {p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, p.Alpha, p.SinAlpha})
        EXPECT_EQ(v, 0);
}

TEST_F(PropertiesTest, ProfilePropertiesAreAboutTheProfilesOwnCentroid)
{
    const int16_t n = PutDefault(KIND_TEE, 100, 50, 0);
    Real32 a, xc, yc, jx, jy, jxy;
    PROF_PROPS(n, &a, &xc, &yc, &jx, &jy, &jxy);
    EXPECT_GT(a, 70);
    EXPECT_NEAR(xc, 100, 1e-4);
    EXPECT_GT(yc, 50);
    EXPECT_LT(yc, 70);
    EXPECT_NEAR(jxy, 0, 1e-3);
    // The outline left in the buffer is the profile where it stands.
    EXPECT_FLOAT_EQ(PointAt(1).x, 110);
    EXPECT_FLOAT_EQ(PointAt(1).y, 50);

    // Without area there is no centroid, wherever the profile stands: a bolt, a rectangle of two
    // clicks on one point, one of zero width, a kind no outline is made for.
    const int16_t flat[] = {PutProfile(KIND_BOLT, 5, 7, 0, 10, 0, 20), PutProfile(KIND_RECTANGLE, 5, 7, 0, 0, 0),
                            PutProfile(KIND_RECTANGLE, 5, 7, 0, 0, 30), PutProfile(0, 5, 7, 0, 20, 20)};
    for (const int16_t m : flat) {
        SCOPED_TRACE(m);
        PROF_PROPS(m, &a, &xc, &yc, &jx, &jy, &jxy);
        for (const Real32 v : {a, xc, yc, jx, jy, jxy})
            EXPECT_EQ(v, 0);
    }
}

} // namespace
