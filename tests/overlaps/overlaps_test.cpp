// Overlap and gap warnings: shared areas of overlapping profiles, separate parts, profiles placed
// edge to edge (also turned), pipes with their bores, and profiles that cannot be compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../section/analysis_fixture.h"
#include "calc/overlaps.h"
#include "geometry/buffer.h"
#include "section/outline.h"

namespace {

using OverlapsTest = AnalysisTest;

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines)
        all += l + "\n";
    return all;
}

TEST_F(OverlapsTest, TwoRectanglesOverlappingByAKnownArea)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    PutProfile(KIND_RECTANGLE, 6, 15, 0, 10, 20); // shares 4 x 5
    OverlapsRecord o;
    OVERLAPS_SECTION(&o);
    EXPECT_EQ(o.Checked, 2);
    ASSERT_EQ(o.Pairs, 1);
    EXPECT_EQ(o.Pair[0].First, 1);
    EXPECT_EQ(o.Pair[0].Second, 2);
    EXPECT_FLOAT_EQ(o.Pair[0].Area, 20);
    EXPECT_EQ(o.Parts, 1);
    EXPECT_EQ(Joined(OVERLAP_WARNINGS(o, false)), "profiles 1 and 2 overlap by an area of 20 mm2, counted twice\n");
    EXPECT_EQ(Joined(OVERLAP_WARNINGS(o, true)),
              "Профили 1 и 2 перекрываются: общая площадь 20 mm2 учтена дважды\n");
}

TEST_F(OverlapsTest, SeparateRectanglesAreTwoParts)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    PutProfile(KIND_RECTANGLE, 10.5f, 0, 0, 10, 20);
    PutProfile(KIND_BOLT, 5, 5, 0, 4, 0, 10); // a drawing symbol joins nothing
    OverlapsRecord o;
    OVERLAPS_SECTION(&o);
    EXPECT_EQ(o.Pairs, 0);
    EXPECT_EQ(o.Parts, 2);
    EXPECT_EQ(o.Part[1], 1);
    EXPECT_EQ(o.Part[2], 2);
    EXPECT_EQ(o.Part[3], 0);
    EXPECT_EQ(Joined(OVERLAP_WARNINGS(o, false)), "the section falls into 2 separate parts: 1 | 2\n");
    EXPECT_EQ(OVERLAPS_JSON(o).dump(), R"({"Overlaps":[],"Parts":2,"PartSlots":[[1],[2]],"Unusable":[]})");
}

TEST_F(OverlapsTest, ProfilesEdgeToEdgeGiveNoWarning)
{
    struct Row {
        const char *what;
        Real32 angle, x, y; // the whole section turned about its origin and moved
    };
    const Row rows[] = {{"welded I-section", 0, 0, 0}, {"turned", 30, 0, 0}, {"turned and far", -73, 2500, -1800}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        PROF_START();
        // Flanges 300 x 20 and a web 460 x 10 between them, as plates are welded; turned, every plate
        // turns about the section origin, so they still meet edge to edge.
        const Real32 a = row.angle / 57.295779f, c = std::cos(a), s = std::sin(a);
        auto put = [&](Real32 x, Real32 y, Real32 w, Real32 h) {
            PutProfile(KIND_RECTANGLE, row.x + x * c - y * s, row.y + x * s + y * c, row.angle, w, h);
        };
        put(-150, 0, 300, 20);
        put(-5, 20, 10, 460);
        put(-150, 480, 300, 20);
        OverlapsRecord o;
        OVERLAPS_SECTION(&o);
        EXPECT_EQ(o.Checked, 3);
        EXPECT_EQ(o.Parts, 1);
        EXPECT_TRUE(OVERLAP_WARNINGS(o, false).empty()) << Joined(OVERLAP_WARNINGS(o, false));
    }
}

TEST_F(OverlapsTest, WhatTheFileAndTheChordsLeaveBetweenProfilesIsNoGap)
{
    struct Row {
        const char *what;
        Real32 x, y, dx, dy; // the second plate's corner, and the first one's
    };
    // The file keeps a thousandth: plates meant edge to edge come back up to that apart or into each
    // other. A lug on a pipe touches the circle, whose chords lie below its top.
    const Row rows[] = {{"apart by the file's rounding", 10.001f, 0, 0, 0}, {"into each other", 9.999f, 3, 0, 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        PROF_START();
        PutProfile(KIND_RECTANGLE, row.dx, row.dy, 0, 10, 460);
        PutProfile(KIND_RECTANGLE, row.x, row.y, 0, 300, 20);
        OverlapsRecord o;
        OVERLAPS_SECTION(&o);
        EXPECT_EQ(o.Parts, 1);
        EXPECT_EQ(o.Pairs, 0);
    }
    PROF_START();
    PutProfile(KIND_PIPE, 0, 0, 0, 168.3f, 152.3f, 8);
    PutProfile(KIND_RECTANGLE, -8, 84.15f, 0, 16, 110);
    OverlapsRecord o;
    OVERLAPS_SECTION(&o);
    EXPECT_EQ(o.Parts, 1);
    EXPECT_EQ(o.Pairs, 0);
    // A real gap is one.
    PROF_START();
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 460);
    PutProfile(KIND_RECTANGLE, 10.01f, 0, 0, 300, 20);
    OVERLAPS_SECTION(&o);
    EXPECT_EQ(o.Parts, 2);
}

TEST_F(OverlapsTest, PipesAreRingsWithTheirBores)
{
    // A plate inside the bore touches nothing; a solid bar of the bore's size in it touches the wall;
    // a plate across the wall overlaps the wall only.
    PutDefault(KIND_PIPE);                              // outer radius 10, bore 8
    PutProfile(KIND_RECTANGLE, -2, -2, 0, 4, 4);        // inside the bore
    PutProfile(KIND_PIPE, 40, 0, 0, 20, 16);
    PutProfile(KIND_PIPE, 40, 0, 0, 16, 0);             // fills the second pipe's bore
    PutProfile(KIND_RECTANGLE, 49, -1, 0, 10, 2);        // across the second pipe's wall, 1 x 2 in it
    OverlapsRecord o;
    OVERLAPS_SECTION(&o);
    EXPECT_EQ(o.Parts, 3);
    EXPECT_EQ(o.Part[1], 1);
    EXPECT_EQ(o.Part[2], 2);
    EXPECT_EQ(o.Part[3], 3);
    EXPECT_EQ(o.Part[4], 3);
    EXPECT_EQ(o.Part[5], 3);
    ASSERT_EQ(o.Pairs, 1) << Joined(OVERLAP_WARNINGS(o, false));
    EXPECT_EQ(o.Pair[0].First, 3);
    EXPECT_EQ(o.Pair[0].Second, 5);
    // 1 x 2 less what the chord from (50, 0) to the next corner of the wall cuts off.
    EXPECT_NEAR(o.Pair[0].Area, 1.8626, 0.0005);
}

TEST_F(OverlapsTest, ProfilesThatCannotBeComparedAreNamed)
{
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
    PutProfile(KIND_RECTANGLE, 0, 0, 0, 0, 20);         // no area
    PutProfile(KIND_CHANNEL, 30, 0, 0, 20, 20, 12, 2, 2); // flanges thicker than half the height
    OverlapsRecord o;
    OVERLAPS_SECTION(&o);
    EXPECT_EQ(o.Checked, 1);
    EXPECT_EQ(o.Parts, 1);
    EXPECT_EQ(Joined(OVERLAP_WARNINGS(o, false)),
              "not checked for overlaps (no area, or the outline crosses itself): 2, 3\n");
}

TEST_F(OverlapsTest, TheLastProfilesOutlineIsLeftInTheBuffer)
{
    // Compared, its chords were last measured on its outline at the origin; left out, its outline
    // stands in place. A bolt after it changes nothing.
    struct Row {
        const char *what;
        Real32 width; // of the last profile with area; 0: it has none
    };
    const Row rows[] = {{"compared", 4}, {"left out", 0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        PROF_START();
        PutProfile(KIND_RECTANGLE, 0, 0, 0, 10, 20);
        const int16_t last = PutProfile(KIND_ANGLE, 30, 5, 20, 12, row.width, 2, 2, 1);
        PutProfile(KIND_BOLT, 5, 5, 0, 4, 0, 10);
        OverlapsRecord o;
        OVERLAPS_SECTION(&o);
        std::vector<BufferPoint> left;
        for (int i = 1; i <= GeometryBuffer.PointCount; i++)
            left.push_back(PointAt(i));
        if (row.width > 0)
            PROF_OUTLINE_AT(last, 0, 0);
        else
            PROF_OUTLINE(last);
        ASSERT_EQ(left.size(), static_cast<size_t>(GeometryBuffer.PointCount));
        for (size_t i = 0; i < left.size(); i++) {
            EXPECT_EQ(left[i].x, PointAt(static_cast<int>(i) + 1).x) << i;
            EXPECT_EQ(left[i].y, PointAt(static_cast<int>(i) + 1).y) << i;
        }
    }
}

} // namespace
