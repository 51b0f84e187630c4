// Outlines of the profile kinds: their contours, chord counts, orientation, mirror and turn.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis_fixture.h"
#include "section/outline.h"

namespace {

// Twice the signed area of element e of the group: positive when it runs counter-clockwise.
double SignedArea2(int e)
{
    int16_t start, last;
    BUF_RANGE(static_cast<int16_t>(e), &start, &last);
    double sum = 0;
    for (int j = start; j < last; ++j) {
        const BufferPoint p = PointAt(j), q = PointAt(j + 1);
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return sum;
}

int ElementPoints(int e)
{
    int16_t start, last;
    BUF_RANGE(static_cast<int16_t>(e), &start, &last);
    return last - start + 1;
}

using OutlineTest = AnalysisTest;

struct KindCase {
    int16_t kind;
    int elements;
    int points[2];  // of the first two elements
    int orientation; // sign of the first element's area; the pipe's bore runs the other way
};

TEST_F(OutlineTest, DefaultProfilesGiveTheirContoursWithFourChordFillets)
{
    // A default fillet (radius 2) is cut into 4 chords, 3 inner points; the pipe's outer ring of
    // radius 10 into 23 chords and its bore of radius 8 into 19.
    const KindCase cases[] = {
        {KIND_RECTANGLE, 1, {5, 0}, 1}, {KIND_ANGLE, 1, {8 + 3, 0}, 1},       {KIND_TEE, 1, {11 + 6, 0}, 1},
        {KIND_CHANNEL, 1, {11 + 6, 0}, 1}, {KIND_IBEAM, 1, {17 + 12, 0}, 1}, {KIND_PIPE, 2, {24, 20}, 1},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.kind);
        PROF_START();
        PROF_OUTLINE(PutDefault(c.kind, 30, -40));
        ASSERT_EQ(GeometryBuffer.ElementCount, c.elements);
        for (int e = 1; e <= c.elements; ++e) {
            EXPECT_EQ(ElementPoints(e), c.points[e - 1]);
            int16_t start, last;
            BUF_RANGE(static_cast<int16_t>(e), &start, &last);
            const BufferPoint first = PointAt(start), end = PointAt(last);
            EXPECT_NEAR(first.x, end.x, 1e-4) << "closed contour";
            EXPECT_NEAR(first.y, end.y, 1e-4);
            EXPECT_GT(SignedArea2(e) * (e == 1 ? c.orientation : -c.orientation), 0) << "element " << e;
        }
    }
}

TEST_F(OutlineTest, FilletPointsLieOnTheQuarterCircle)
{
    // The angle's fillet: centre (D4 + D5, D3 + D5) = (4, 4), from straight below to straight left.
    PROF_OUTLINE(PutDefault(KIND_ANGLE));
    const BufferPoint before = PointAt(4), after = PointAt(8);
    EXPECT_FLOAT_EQ(before.x, 4);
    EXPECT_FLOAT_EQ(before.y, 2);
    EXPECT_FLOAT_EQ(after.x, 2);
    EXPECT_FLOAT_EQ(after.y, 4);
    for (int i = 5; i <= 7; ++i) {
        const BufferPoint p = PointAt(i);
        EXPECT_NEAR(std::hypot(p.x - 4.0, p.y - 4.0), 2.0, 1e-5);
        EXPECT_LT(p.x, 4);
        EXPECT_LT(p.y, 4);
        EXPECT_GT(p.x, 2);
        EXPECT_GT(p.y, 2);
    }
}

TEST_F(OutlineTest, DegenerateDimensionsKeepTheContourShape)
{
    // Fillets of radius 0 still emit their inner points, all on the fillet's corner.
    PROF_OUTLINE(PutProfile(KIND_ANGLE, 0, 0, 0, 20, 20, 2, 2, 0));
    ASSERT_EQ(GeometryBuffer.PointCount, 11);
    for (int i = 5; i <= 7; ++i) {
        EXPECT_FLOAT_EQ(PointAt(i).x, 2);
        EXPECT_FLOAT_EQ(PointAt(i).y, 2);
    }
    // A pipe without bore has an inner ring collapsed onto its centre.
    PROF_OUTLINE(PutProfile(KIND_PIPE, 7, 9, 0, 20, 0, 10));
    int16_t start, last;
    BUF_RANGE(2, &start, &last);
    for (int i = start; i <= last; ++i) {
        EXPECT_NEAR(PointAt(i).x, 7, 1e-6);
        EXPECT_NEAR(PointAt(i).y, 9, 1e-6);
    }
    // A rectangle drawn towards the left or downwards runs clockwise; both ways, it is turned half
    // round and runs counter-clockwise again.
    PROF_OUTLINE(PutProfile(KIND_RECTANGLE, 10, 20, 0, -10, 20));
    EXPECT_LT(SignedArea2(1), 0);
    PROF_OUTLINE(PutProfile(KIND_RECTANGLE, 10, 20, 0, 10, -20));
    EXPECT_LT(SignedArea2(1), 0);
    PROF_OUTLINE(PutProfile(KIND_RECTANGLE, 10, 20, 0, -10, -20));
    EXPECT_GT(SignedArea2(1), 0);
}

TEST_F(OutlineTest, LongArcsAreCappedAtThreeHundredChords)
{
    PROF_OUTLINE(PutProfile(KIND_PIPE, 0, 0, 0, 2000, 1990, 5));
    EXPECT_EQ(ElementPoints(1), 301);
    EXPECT_EQ(ElementPoints(2), 301);
}

TEST_F(OutlineTest, MirrorComesBeforeTheTurnAboutTheReferencePoint)
{
    // Mirrored, the angle's leg along y points down from the reference point (5, 7); turned by 90
    // degrees that leg points to +x and the leg along x to +y.
    PROF_OUTLINE(PutProfile(KIND_ANGLE, 5, 7, 0, 20, 30, 2, 2, 2, 1));
    EXPECT_FLOAT_EQ(PointAt(2).x, 25); // end of the leg along x
    EXPECT_FLOAT_EQ(PointAt(2).y, 7);
    EXPECT_FLOAT_EQ(PointAt(10).x, 5); // end of the leg along y
    EXPECT_FLOAT_EQ(PointAt(10).y, -23);
    EXPECT_LT(SignedArea2(1), 0); // a reflection reverses the orientation

    PROF_START();
    PROF_OUTLINE(PutProfile(KIND_ANGLE, 5, 7, 90, 20, 30, 2, 2, 2, 1));
    EXPECT_NEAR(PointAt(1).x, 5, 1e-5);
    EXPECT_NEAR(PointAt(1).y, 7, 1e-5);
    EXPECT_NEAR(PointAt(2).x, 5, 1e-5);
    EXPECT_NEAR(PointAt(2).y, 27, 1e-5);
    EXPECT_NEAR(PointAt(10).x, 35, 1e-5);
    EXPECT_NEAR(PointAt(10).y, 7, 1e-5);
}

TEST_F(OutlineTest, BoltIsEightOpenStrokesAndUnknownKindsNothing)
{
    PROF_OUTLINE(PutProfile(KIND_BOLT, 0, 0, 0, 10, 0, 30));
    ASSERT_EQ(GeometryBuffer.ElementCount, 8);
    const int points[8] = {4, 2, 2, 4, 4, 4, 2, 2};
    for (int e = 1; e <= 8; ++e)
        EXPECT_EQ(ElementPoints(e), points[e - 1]) << e;
    // The washer sits below the clamped package and the bolt end is the lowest stroke.
    EXPECT_FLOAT_EQ(PointAt(9).x, -12);
    EXPECT_FLOAT_EQ(PointAt(9).y, -30);
    EXPECT_FLOAT_EQ(PointAt(19).y, -44);

    PROF_OUTLINE(PutProfile(9, 0, 0, 0, 10, 10));
    EXPECT_EQ(GeometryBuffer.ElementCount, 0);
    EXPECT_EQ(GeometryBuffer.PointCount, 0);
    PROF_OUTLINE(0); // no slot: an empty group, nothing read
    EXPECT_EQ(GeometryBuffer.ElementCount, 0);
}

} // namespace
