// The hatching of a recorded group: line count and placement, the crossing rules at vertices, rings,
// and the steps and groups that are left out.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/picture/picture_fixture.h"

namespace {

void Rectangle10x20()
{
    PolygonGroup({{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}});
}

// The segments of the hatching lying on the horizontal line y, left to right.
std::vector<Segment> SegmentsAt(Real32 y)
{
    std::vector<Segment> out;
    for (const Segment &s : Segments(CurrentGroup()))
        if (s.p.y == y && s.q.y == y)
            out.push_back(s);
    return out;
}

} // namespace

TEST_F(PictureTest, RectangleHatchLinesAndSegments)
{
    struct Case {
        Real32 step, angle;
        int lines, segments;
    } cases[] = {
        {2, 0, 11, 10},
        {2, 45, 11, 10},
        {2, 90, 6, 5},
        {0, 0, 2, 1}, // step 0: the group's own width, the second line through the middle
        {0, 45, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " angle " << c.angle);
        Rectangle10x20();
        HatchInPlane(c.step, c.angle);
        EXPECT_EQ(PictureState.HatchLines, c.lines);
        const FlushedGroup g = CurrentGroup();
        ASSERT_EQ(g.elements.size(), 1u);
        EXPECT_EQ(g.elements[0].kind, ELEMENT_SEGMENT_PAIRS);
        EXPECT_EQ(Segments(g).size(), static_cast<size_t>(c.segments));
        EXPECT_EQ(g.elements[0].points.size(), static_cast<size_t>(2 * c.segments));
    }

    // At angle 0 the first line lies at y = -1, below the outline, the others at y = 1, 3, ... 19.
    Rectangle10x20();
    HatchInPlane(2, 0);
    const std::vector<Segment> s = Segments(CurrentGroup());
    ASSERT_EQ(s.size(), 10u);
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(s[k].p.x, 0);
        EXPECT_EQ(s[k].q.x, 10);
        EXPECT_EQ(s[k].p.y, 1 + 2 * k);
        EXPECT_EQ(s[k].q.y, 1 + 2 * k);
    }
    // Step 0 at angle 0: the line through the middle.
    Rectangle10x20();
    HatchInPlane(0, 0);
    EXPECT_EQ(SegmentsAt(10).size(), 1u);
}

// A counter-clockwise outline whose vertices lie on the hatch lines y = -3, 1 and 9 (step 2 from
// D = -8 to E = 12 puts the lines at the odd values): a shallow tooth's lowest vertex (-5, -3), a
// vertex (-10, 1) the outline passes through, and a lower peak (-5, 9).
TEST_F(PictureTest, VertexOnAHatchLineCountsForEachEdgeRisingAboveIt)
{
    const std::initializer_list<GroupPoint> outline = {{-10, 1}, {-5, -3}, {0, 0},  {5, -8}, {10, 0}, {10, 8},
                                                       {5, 12},  {0, 8},   {-5, 9}, {-10, 8}, {-10, 1}};
    PolygonGroup(outline);
    HatchInPlane(2, 0);
    ASSERT_EQ(PictureState.HatchLines, 11);

    // the lowest vertex twice: a zero-length segment beside the deeper tooth's segment
    const std::vector<Segment> low = SegmentsAt(-3);
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(low[0].p.x, -5);
    EXPECT_EQ(low[0].q.x, -5);
    EXPECT_EQ(low[1].p.x, 1.875f);
    EXPECT_EQ(low[1].q.x, 8.125f);

    // the vertex on the side once
    const std::vector<Segment> side = SegmentsAt(1);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_EQ(side[0].p.x, -10);
    EXPECT_EQ(side[0].q.x, 10);

    // the peak not at all: the line crosses only the higher peak's flanks
    const std::vector<Segment> peak = SegmentsAt(9);
    ASSERT_EQ(peak.size(), 1u);
    EXPECT_EQ(peak[0].p.x, 1.25f);
    EXPECT_EQ(peak[0].q.x, 8.75f);

    // every line gives pairs: 10 lines meet the outline
    EXPECT_EQ(Segments(CurrentGroup()).size(), 2u + 10u);
}

// A pipe's two rings: the lines through the bore stop at it, so every segment lies in the wall.
TEST_F(PictureTest, PipeHatchingStaysInTheWall)
{
    const int16_t n = PutProfile(KIND_PIPE, 0, 0, 0, 20, 16, 2, 0, 0, 1, 30);
    PROF_OUTLINE(n);
    HatchInPlane(1, 30);
    const std::vector<Segment> s = Segments(CurrentGroup());
    ASSERT_GT(s.size(), 20u);
    int across = 0;
    for (const Segment &seg : s) {
        const Real32 mx = (seg.p.x + seg.q.x) / 2, my = (seg.p.y + seg.q.y) / 2;
        const Real32 r = std::sqrt(mx * mx + my * my);
        EXPECT_GT(r, 7.5f);
        EXPECT_LT(r, 10.0f);
        across += std::hypot(seg.q.x - seg.p.x, seg.q.y - seg.p.y) < 3 ? 1 : 0;
    }
    EXPECT_GT(across, 8); // the short segments either side of the bore
}

TEST_F(PictureTest, GroupsWithoutWidthOrBeyondTheWorkArraysGiveNoHatching)
{
    // all points on one hatch line with step 0
    PolygonGroup({{0, 5}, {10, 5}, {20, 5}});
    HatchInPlane(0, 0);
    EXPECT_EQ(GeometryBuffer.PointCount, 0);
    EXPECT_EQ(GeometryBuffer.ElementCount, 1);
    EXPECT_FALSE(PictureState.HatchRefused);

    // an empty group
    BUF_CLEAR();
    HatchInPlane(2, 45);
    EXPECT_EQ(GeometryBuffer.PointCount, 0);

    // more points than the work arrays hold: left out whole, and said once
    for (int round = 0; round < 2; round++) {
        BUF_CLEAR();
        BUF_BEGIN();
        for (int i = 0; i <= HATCH_MAX_POINTS; i++) {
            const Real32 a = 6.2831853f * static_cast<Real32>(i) / HATCH_MAX_POINTS;
            BUF_POINT(100 * std::cos(a), 100 * std::sin(a), 0);
        }
        BUF_END();
        HatchInPlane(2, 45);
        EXPECT_EQ(GeometryBuffer.PointCount, 0);
        EXPECT_TRUE(PictureState.HatchRefused);
    }
    ASSERT_EQ(PictureLog.messages.size(), 1u);
    EXPECT_NE(PictureLog.messages[0].find("1401"), std::string::npos);
}

// A step so fine that the crossings could not fit one group is left out at once, told once per step.
TEST_F(PictureTest, TooFineAStepIsLeftOutWithOneMessage)
{
    for (Real32 angle : {0.0f, 45.0f, 0.0f}) {
        PolygonGroup({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
        HatchInPlane(0.001f, angle);
        EXPECT_TRUE(PictureState.HatchRefused);
        EXPECT_EQ(GeometryBuffer.PointCount, 0);
        EXPECT_EQ(GeometryBuffer.ElementCount, 1);
    }
    ASSERT_EQ(PictureLog.messages.size(), 1u);
    EXPECT_EQ(PictureLog.messages[0], "Штриховка не выполнена: слишком мелкий шаг 0.001");

    PolygonGroup({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    HatchInPlane(1e-30f, 0);
    EXPECT_EQ(PictureLog.messages.size(), 2u);

    // a fine step that still fits is drawn: 321 lines, the first below the square
    PolygonGroup({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    HatchInPlane(0.0625f, 0);
    EXPECT_FALSE(PictureState.HatchRefused);
    EXPECT_EQ(PictureState.HatchLines, 321);
    EXPECT_EQ(Segments(CurrentGroup()).size(), 320u);
}

// The message as the user meets it: row 0 of the band, then one key, which is used up.
TEST_F(PictureTest, RefusalWaitsForOneKeyInTheBand)
{
    PICTURE_START();
    const std::vector<uint32_t> before = Snapshot();
    PlatPostMessage(PLAT_MSG_CHAR, 'q', 0, 0, false, false);
    PolygonGroup({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    HatchInPlane(0.001f, 45);
    EXPECT_FALSE(GraphicsDevice.KeyPressed());
    const PixelBox changed = BoxOf(ChangedSince(before));
    EXPECT_GE(changed.top, ViewState.DrawHeight);
}
