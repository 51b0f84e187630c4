// The plot strokes of a group: the data lines of its elements with the passes of thick pens, the
// screen copy of every move, and the offset paths of the passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/plot/plot_fixture.h"
#include "toolkit/view_state.h"

namespace {

TEST_F(PlotStrokes, StartValuesPlotAPen15OutlineThreeTimesAndShowEveryMove)
{
    for (int p = 0; p < PLOT_PENS; p++)
        EXPECT_EQ(Thickness[p], p == 15 ? 1 : 0) << p;
    EXPECT_EQ(StrokeSpacing, 0.25f);
    // Four pixels per unit, so the passes stand apart on the screen.
    ViewState.ScaleX = ViewState.ScaleY = 0.25f;
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 0}, {10, 0}, {10, 5}});
    });
    PlotPen = 15;
    PLOT_GROUP();
    // The line, then the passes at +0.25 (left of the way, mitred at the corner, square at the ends)
    // and at -0.25.
    EXPECT_EQ(TakePlotLines(), "0.00,0.00,15 10.00,0.00,0 10.00,5.00,0 "
                               "0.00,0.25,15 9.75,0.25,0 9.75,5.00,0 "
                               "0.00,-0.25,15 10.25,-0.25,0 10.25,5.00,0");
    EXPECT_EQ(CallTrace(), "C15 M319,211 L359,211 L359,191 M319,210 L358,210 L358,191 "
                           "M319,212 L360,212 L360,191");

    Recording.calls.clear();
    PlotPen = 3;
    PLOT_GROUP();
    EXPECT_EQ(TakePlotLines(), "0.00,0.00,3 10.00,0.00,0 10.00,5.00,0");
    EXPECT_EQ(CallTrace(), "C3 M319,211 L359,211 L359,191");
}

TEST_F(PlotStrokes, PassesComeInTheOrderPlusMinusAndOnlyForAPositiveThickness)
{
    struct Case {
        int16_t pen, thickness;
        const char *lines;
    } cases[] = {
        {15, 2,
         "0.00,0.00,15 8.00,0.00,0 0.00,0.25,15 8.00,0.25,0 0.00,-0.25,15 8.00,-0.25,0 "
         "0.00,0.50,15 8.00,0.50,0 0.00,-0.50,15 8.00,-0.50,0"},
        {4, 1, "0.00,0.00,4 8.00,0.00,0 0.00,0.25,4 8.00,0.25,0 0.00,-0.25,4 8.00,-0.25,0"},
        {15, 0, "0.00,0.00,15 8.00,0.00,0"},
        {15, -3, "0.00,0.00,15 8.00,0.00,0"},
        {16, 0, "0.00,0.00,16 8.00,0.00,0"}, // a pen beyond the table has no thickness
    };
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 0}, {8, 0}});
    });
    for (const Case &c : cases) {
        if (c.pen < PLOT_PENS)
            Thickness[c.pen] = c.thickness;
        PlotPen = c.pen;
        PLOT_GROUP();
        EXPECT_EQ(TakePlotLines(), c.lines) << c.pen << " " << c.thickness;
    }
}

TEST_F(PlotStrokes, AClosedSquareGivesTwoClosedMitredSquaresOfAsManyPoints)
{
    RecordGroup([] {
        BUF_BEGIN();
        Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    });
    StrokeSpacing = 1;
    PlotPen = 15;
    PLOT_GROUP();
    EXPECT_EQ(TakePlotLines(), "0.00,0.00,15 10.00,0.00,0 10.00,10.00,0 0.00,10.00,0 0.00,0.00,0 "
                               "1.00,1.00,15 9.00,1.00,0 9.00,9.00,0 1.00,9.00,0 1.00,1.00,0 "
                               "-1.00,-1.00,15 11.00,-1.00,0 11.00,11.00,0 -1.00,11.00,0 -1.00,-1.00,0");
}

TEST_F(PlotStrokes, OffsetPaths)
{
    struct Case {
        const char *name;
        std::initializer_list<std::pair<Real32, Real32>> points;
        Real32 d;
        const char *offset;
    } cases[] = {
        {"open, square ends", {{0, 0}, {10, 0}, {10, 5}}, 1, "0.00,1.00 9.00,1.00 9.00,5.00"},
        {"open, right side", {{0, 0}, {10, 0}, {10, 5}}, -1, "0.00,-1.00 11.00,-1.00 11.00,5.00"},
        {"one segment", {{0, 0}, {0, 10}}, 1, "-1.00,0.00 -1.00,10.00"},
        {"sharp corner mitred", {{0, 0}, {10, 0}, {0, 10}}, 1, "0.00,1.00 7.59,1.00 -0.71,9.29"},
        {"collinear: along the normal", {{0, 0}, {5, 0}, {10, 0}}, 1, "0.00,1.00 5.00,1.00 10.00,1.00"},
        // Far from the origin on a slope, where the two lines differ in their last bits: the vertex
        // is moved along the normal, not sent along the line.
        {"collinear, sloped and far",
         {{1000, 1000}, {1001, 1003}, {1003, 1009}},
         3.16227766f,
         "997.00,1001.00 998.00,1004.00 1000.00,1010.00"},
        {"turning back", {{0, 0}, {10, 0}, {5, 0}}, 1, "0.00,1.00 10.00,1.00 5.00,-1.00"},
        {"repeated corner point", {{0, 0}, {5, 0}, {5, 0}, {5, 5}}, 1, "0.00,1.00 4.00,1.00 4.00,5.00"},
        {"repeated first point", {{0, 0}, {0, 0}, {10, 0}}, 1, "0.00,1.00 10.00,1.00"},
        {"repeated last point", {{0, 0}, {10, 0}, {10, 0}}, 1, "0.00,1.00 10.00,1.00"},
        {"closed, clockwise: outside",
         {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
         1,
         "-1.00,-1.00 -1.00,11.00 11.00,11.00 11.00,-1.00 -1.00,-1.00"},
        {"closed, repeated closing point",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}},
         1,
         "9.00,1.00 9.00,9.00 1.00,9.00 1.00,1.00 9.00,1.00"},
        {"closed within a ten-thousandth",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.00005f, 0}},
         1,
         "1.00,1.00 9.00,1.00 9.00,9.00 1.00,9.00 1.00,1.00"},
        {"closed there and back", {{0, 0}, {10, 0}, {0, 0}}, 1, "0.00,-1.00 10.00,1.00 0.00,-1.00"},
        {"all points the same", {{3, 4}, {3, 4}, {3, 4}}, 1, "3.00,4.00 3.00,4.00 3.00,4.00"},
        {"one point", {{3, 4}}, 1, "3.00,4.00"},
    };
    for (const Case &c : cases) {
        const int16_t n = FillPath(&PlotWork.stroke, c.points);
        int16_t count = -1;
        OFFSET_PATH(&PlotWork.stroke, n, c.d, &PlotWork.offset, &count);
        EXPECT_EQ(PathText(&PlotWork.offset, count), c.offset) << c.name;
        EXPECT_LE(count, n) << c.name;
    }
}

TEST_F(PlotStrokes, SegmentPairsArePlottedInCompletePairsWithoutPasses)
{
    struct Case {
        int points;
        const char *lines;
    } cases[] = {
        {4, "0.00,0.00,15 4.00,0.00,0 0.00,2.00,15 4.00,2.00,0"},
        {5, "0.00,0.00,15 4.00,0.00,0 0.00,2.00,15 4.00,2.00,0"}, // the odd last point is left out
    };
    for (const Case &c : cases) {
        RecordGroup([&] {
            BUF_BEGINPAIRS();
            Points({{0, 0}, {4, 0}, {0, 2}, {4, 2}});
            if (c.points == 5)
                Points({{9, 9}});
        });
        Recording.calls.clear();
        PlotPen = 15;
        PLOT_GROUP();
        EXPECT_EQ(TakePlotLines(), c.lines) << c.points;
        EXPECT_EQ(CallTrace(), "C15 M319,211 L323,211 M319,209 L323,209") << c.points;
    }
}

TEST_F(PlotStrokes, AOnePointElementIsAFiveLineDiamondInTheFileOnly)
{
    RecordGroup([] {
        BUF_BEGIN(); // an empty element plots nothing
        BUF_BEGIN();
        Points({{2, 3}});
    });
    MarkerSize = 1;
    PlotPen = 15;
    PLOT_GROUP();
    EXPECT_EQ(TakePlotLines(), "1.00,3.00,15 2.00,2.00,0 3.00,3.00,0 2.00,4.00,0 1.00,3.00,0");
    EXPECT_EQ(CallTrace(), ""); // the replay's marker shows it on the screen
}

TEST_F(PlotStrokes, TheScreenCopyCutsALineToAFarPointAtThePixelRange)
{
    const PlotPathRecord &p = PlotWork.stroke;
    const int16_t n = FillPath(&PlotWork.stroke, {{0, 0}, {100000, 0}, {0, 10}, {5, 10}});
    PLOT_PATH(7, n, &p);
    EXPECT_EQ(CallTrace(), "M319,211 L32767,211 M32767,204 L319,201 L324,201");
    EXPECT_EQ(TakePlotLines(), "0.00,0.00,7 100000.00,0.00,0 0.00,10.00,0 5.00,10.00,0");
}

// The longest element the buffer holds (its end marker takes the last point number), in a folder of
// its own for the overflow files.
TEST_F(PlotStrokes, TheLongestElementIsPlottedWhole)
{
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kremika-plot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    constexpr int kPoints = PLOT_PATH_POINTS - 1;
    RecordGroup([] {
        BUF_BEGIN();
        for (int j = 0; j < kPoints; j++)
            BUF_POINT(static_cast<Real32>(j), static_cast<Real32>(j % 2), 0);
    });
    ASSERT_FALSE(GeometryBuffer.Incomplete);
    PlotPen = 15;
    PLOT_GROUP();
    ASSERT_EQ(PlotLines.size(), 3u * kPoints);
    // The last point of the -0.25 pass, square to the last segment, which runs up to the right.
    const PlotLine &end = PlotLines.back();
    EXPECT_NEAR(end.x, kPoints - 1 + 0.25 * 0.70710678, 0.004);
    EXPECT_NEAR(end.y, 1 - 0.25 * 0.70710678, 1e-5);
    EXPECT_EQ(end.pen, 0);
    PlotLines.clear();
    BUF_SHUTDOWN(); // the overflow files are erased in the folder they were made in
    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
}

} // namespace
