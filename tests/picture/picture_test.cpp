// The whole picture: which groups it flushes in which colours, the overlay's geometry in the
// neutral-line frame, a single profile drawn and removed, a key ending a redraw, and golden images of
// example sections.
#include <gtest/gtest.h>

#include <cmath>

#include "section/profile_file.h"
#include "section/properties.h"
#include "tests/picture/picture_fixture.h"
#include "tests/support/golden.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"
#include "view/redraw.h"
#include "view/views.h"

namespace {

// Three profiles: a rectangle with hatch step 0, a hatched rectangle, a bolt with a step.
void ThreeProfiles()
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20, 0, 0, 0, 0, 45);
    PutProfile(KIND_RECTANGLE, 30, 0, 0, 10, 20, 0, 0, 0, 2, 45);
    PutProfile(KIND_BOLT, 60, 0, 0, 10, 0, 8, 0, 0, 2, 45);
}

void Analyse()
{
    SECT_PROPS();
    const SectionPropertiesRecord &sp = SectionProperties;
    SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, sp.Area, sp.Xt, sp.Yt, sp.Jx,
                sp.Jy, sp.Jxy);
}

// u and w of a section point in the neutral-line frame.
struct FramePoint {
    Real32 u, w;
};
FramePoint ToFrame(GroupPoint p)
{
    const RealX dx = static_cast<RealX>(p.x) - SectionProperties.Xt, dy = static_cast<RealX>(p.y) - SectionProperties.Yt;
    const StressStateRecord &st = StressState;
    return {static_cast<Real32>(dx * st.DirX + dy * st.DirY), static_cast<Real32>(-dx * st.DirY + dy * st.DirX)};
}

} // namespace

TEST_F(PictureTest, GroupsAndColoursOfThePicture)
{
    struct Case {
        int16_t hatchingOn;
        Real32 n;
        std::vector<int16_t> colours;
    } cases[] = {
        // slot 1 unhatched (step 0), slot 2 hatched, the bolt never; axis, fibres, diagram, its hatching
        {1, 0, {15, 15, 11, 15, 10, 14, 14, 10}},
        // a normal force adds its mark after the axis
        {1, 1000, {15, 15, 11, 15, 10, 12, 14, 14, 10}},
        // hatching off: outlines only, the overlay still drawn
        {0, 0, {15, 15, 15, 10, 14, 14, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "HatchingOn " << c.hatchingOn << " N " << c.n);
        PROF_START();
        ThreeProfiles();
        ProfileTable.HatchingOn = c.hatchingOn;
        LoadCase.N = c.n;
        LoadCase.Xf = 35;
        LoadCase.Yf = 10;
        Analyse();
        PictureLog.groups.clear();
        GraphicsDevice.SetColor(3);
        SECTION_PICTURE();
        EXPECT_EQ(Colours(PictureLog.groups), c.colours);
        EXPECT_EQ(GraphicsDevice.GetColor(), 15);
        EXPECT_TRUE(PictureLog.messages.empty());
    }
}

// During placement a profile is drawn whatever its hatching settings: step 0 gives the line through
// the middle; b = 0 draws both groups in colour 0.
TEST_F(PictureTest, ProfileDrawAndRemove)
{
    ThreeProfiles();
    ProfileTable.HatchingOn = 0;
    PROF_DRAW(1, 1);
    ASSERT_EQ(Colours(PictureLog.groups), (std::vector<int16_t>{15, 11}));
    EXPECT_EQ(PictureState.HatchLines, 2);
    const std::vector<Segment> s = Segments(PictureLog.groups[1]);
    ASSERT_EQ(s.size(), 1u);
    // the 45-degree line through the rectangle's middle (5, 10)
    EXPECT_NEAR((s[0].p.x + s[0].q.x) / 2 - (s[0].p.y + s[0].q.y) / 2, 5 - 10, 1e-4);

    PictureLog.groups.clear();
    PROF_DRAW(2, 0);
    EXPECT_EQ(Colours(PictureLog.groups), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(Segments(PictureLog.groups[1]).size(), 10u);

    // the removal takes the drawn pixels away again on the black drawing area
    WID_SCREEN_RESET();
    const std::vector<uint32_t> before = Snapshot();
    PROF_DRAW(2, 1);
    EXPECT_FALSE(ChangedSince(before).empty());
    PROF_DRAW(2, 0);
    EXPECT_TRUE(ChangedSince(before).empty());
}

// The overlay with given properties and stresses, the neutral line at 3-4-5 to the axes: the diagram's
// zero line stands DiagramSize beyond UMax with tension only, farther by a compressive stress's
// length; the values are written beside its ends.
TEST_F(PictureTest, OverlayInTheNeutralLineFrame)
{
    struct Case {
        Real32 sigmaMin, sigmaMax;
        Real32 zero; // u of the diagram's zero line
        const char *labelMin, *labelMax;
    } cases[] = {
        {10, 30, 50, "10.000", "30.000"},    // tension only: UMax + DiagramSize
        {-20, 30, 70, "-20.000", "30.000"},  // compression at WMin
        {-30, -10, 80, "-30.000", "-10.000"}, // compression only
        {0, 0, 50, " 0.000", " 0.000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stresses " << c.sigmaMin << ", " << c.sigmaMax);
        SectionProperties = SectionPropertiesRecord{100, 40, 20, 1, 1, 0, 0.5f, std::sin(0.5f), std::cos(0.5f)};
        StressState = StressStateRecord{0.8f, 0.6f, c.sigmaMin, c.sigmaMax, 1, 10, -40, 40, -25, 35};
        LoadCase = LoadCaseRecord{0, 0, 0, 0, 0};
        PictureLog.groups.clear();
        SECTION_PICTURE();
        ASSERT_EQ(PictureLog.groups.size(), 4u);
        const FlushedGroup &axis = PictureLog.groups[0], &fibres = PictureLog.groups[1],
                           &diagram = PictureLog.groups[2], &hatching = PictureLog.groups[3];

        ASSERT_EQ(axis.elements.size(), 2u);
        ASSERT_EQ(axis.elements[0].points.size(), 1u);
        EXPECT_EQ(axis.elements[0].points[0].x, 40);
        EXPECT_EQ(axis.elements[0].points[0].y, 20);
        ASSERT_EQ(axis.elements[1].points.size(), 2u);
        EXPECT_NEAR(axis.elements[1].points[1].x, 40 + 50 * std::cos(0.5), 1e-4);
        EXPECT_NEAR(axis.elements[1].points[1].y, 20 + 50 * std::sin(0.5), 1e-4);

        // the fibre lines from UMin to the zero line at w = 0, WMin, WMax
        ASSERT_EQ(fibres.elements.size(), 3u);
        const Real32 across[3] = {0, -25, 35};
        for (int k = 0; k < 3; k++) {
            const FramePoint a = ToFrame(fibres.elements[k].points[0]), b = ToFrame(fibres.elements[k].points[1]);
            EXPECT_NEAR(a.u, -40, 1e-4);
            EXPECT_NEAR(b.u, c.zero, 1e-4);
            EXPECT_NEAR(a.w, across[k], 1e-4);
            EXPECT_NEAR(b.w, across[k], 1e-4);
        }

        // the diagram: zero line, each stress drawn along u from it
        ASSERT_EQ(diagram.elements.size(), 1u);
        const std::vector<GroupPoint> &d = diagram.elements[0].points;
        ASSERT_EQ(d.size(), 5u);
        const FramePoint want[5] = {{c.zero, -25}, {c.zero + c.sigmaMin, -25}, {c.zero + c.sigmaMax, 35}, {c.zero, 35}, {c.zero, -25}};
        for (int k = 0; k < 5; k++) {
            EXPECT_NEAR(ToFrame(d[k]).u, want[k].u, 1e-4) << k;
            EXPECT_NEAR(ToFrame(d[k]).w, want[k].w, 1e-4) << k;
        }
        // never back into the section
        for (const GroupPoint &p : d)
            EXPECT_GE(ToFrame(p).u, 40 + 10 - 1e-4);

        // the two values, centred 7 per character along u from the zero line, 15 outside WMin, WMax
        ASSERT_EQ(diagram.labels.size(), 2u);
        const char *texts[2] = {c.labelMin, c.labelMax};
        const Real32 labelW[2] = {-25 - 15, 35 + 15};
        for (int k = 0; k < 2; k++) {
            EXPECT_EQ(diagram.labels[k].text, texts[k]);
            const FramePoint centre = ToFrame({diagram.labels[k].cx, diagram.labels[k].cy});
            EXPECT_NEAR(centre.u, c.zero + 7.0f * static_cast<Real32>(std::string(texts[k]).size()) / 2, 1e-3);
            EXPECT_NEAR(centre.w, labelW[k], 1e-3);
        }

        // the diagram's hatching: lines along the neutral line, 2 apart across it
        EXPECT_EQ(hatching.colour, 10);
        EXPECT_TRUE(hatching.labels.empty());
        const std::vector<Segment> h = Segments(hatching);
        for (const Segment &s : h)
            EXPECT_NEAR(ToFrame(s.p).w, ToFrame(s.q).w, 1e-3);
        if (c.sigmaMin != 0 || c.sigmaMax != 0) {
            EXPECT_EQ(PictureState.HatchLines, 31); // trunc(60 / 2) + 1
            EXPECT_EQ(h.size(), 30u);
        }
    }
}

// The diagram is hatched along the neutral line in every quadrant of its direction.
TEST_F(PictureTest, DiagramHatchingFollowsTheNeutralLine)
{
    const Real32 directions[][2] = {{1, 0}, {0, 1}, {0, -1}, {-0.6f, 0.8f}, {-0.6f, -0.8f}, {0.6f, -0.8f}, {-1, 0}};
    for (const auto &dir : directions) {
        SCOPED_TRACE(testing::Message() << "direction " << dir[0] << ", " << dir[1]);
        StressState = StressStateRecord{dir[1], dir[0], -5, 20, 1, 10, -10, 10, -10, 11};
        PictureLog.groups.clear();
        SECTION_PICTURE();
        const std::vector<Segment> h = Segments(PictureLog.groups.back());
        EXPECT_EQ(h.size(), 10u);
        for (const Segment &s : h)
            EXPECT_NEAR(ToFrame(s.p).w, ToFrame(s.q).w, 1e-3);
    }
}

// A key arriving while profile 2 is drawn ends the picture once profile 2 is complete; the key stays.
TEST_F(PictureTest, AKeyEndsTheRedrawAfterTheCurrentProfile)
{
    for (int i = 0; i < 4; i++)
        PutProfile(KIND_RECTANGLE, 30.0f * static_cast<Real32>(i), 0, 0, 10, 20, 0, 0, 0, 2, 45);
    Analyse();
    PictureLog.afterFlush = [](size_t flushed) {
        if (flushed == 3) // the outline of profile 2
            PlatPostMessage(PLAT_MSG_CHAR, 'k', 0, 0, false, false);
    };
    SECTION_PICTURE();
    EXPECT_EQ(Colours(PictureLog.groups), (std::vector<int16_t>{15, 11, 15, 11}));
    EXPECT_EQ(GraphicsDevice.GetColor(), 15);
    ASSERT_TRUE(GraphicsDevice.KeyPressed());
    EXPECT_EQ(GraphicsDevice.ReadKey(), 'k');
}

// A hatching left out in the picture is said once however often the picture is drawn.
TEST_F(PictureTest, ARefusedHatchingIsSaidOncePerStep)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 20, 20, 0, 0, 0, 0.001f, 45);
    PutProfile(KIND_RECTANGLE, 30, 0, 0, 20, 20, 0, 0, 0, 2, 45);
    Analyse();
    for (int round = 0; round < 3; round++)
        SECTION_PICTURE();
    EXPECT_EQ(PictureLog.messages.size(), 1u);
    const std::vector<FlushedGroup> first(PictureLog.groups.begin(), PictureLog.groups.begin() + 4);
    EXPECT_EQ(Colours(first), (std::vector<int16_t>{15, 11, 15, 11}));
    EXPECT_TRUE(Segments(first[1]).empty());
    EXPECT_EQ(Segments(first[3]).size(), 14u);
}

namespace {

// An example section at the designer's start-up view fitted to the extents of its picture.
void ExpectExamplePicture(const char *file, const char *reference)
{
    PsetStatus status;
    ASSERT_TRUE(PSET_READ(Cp866(ExamplePath(file)), &status)) << Utf8(status.what);
    Analyse();
    BUF_FLUSH = BUF_DISPATCH;
    WID_RIS = SECTION_PICTURE;
    WID_GRAN = BUF_GRAN;
    ViewState.ArrowMode = 0;
    ViewState.PlaneFrameOn = 0;
    ViewState.Aspect = 1;
    Real32 box[4] = {0, 0, 0, 0};
    WID_GRAN(&box[0], &box[1], &box[2], &box[3]);
    FitWorldWindow(box[0], box[1], box[2], box[3]);
    WID_REDRAW();
    ExpectSurfaceMatches(reference);
}

} // namespace

// Tension only, a force mark, a pipe's two rings and an unhatched bolt.
TEST_F(PictureTest, GoldenPipeWithLugAndBolt)
{
    ExpectExamplePicture("PIPEBOLT.ZEL", "picture/golden/pipebolt.png");
}

// Compression only: the diagram is drawn back from a zero line moved out by the larger stress.
TEST_F(PictureTest, GoldenLacedAngles)
{
    ExpectExamplePicture("ANGLES.ZEL", "picture/golden/angles.png");
}

// Bending with tension on one side and compression on the other: the diagram crosses its zero line.
TEST_F(PictureTest, GoldenCoveredIBeam)
{
    ExpectExamplePicture("COVERED.ZEL", "picture/golden/covered.png");
}
