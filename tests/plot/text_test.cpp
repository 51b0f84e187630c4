// The labels of a group as pen moves: the stroke font in the label's box, the switches to small
// lowered and raised writing, and the passes of a thick pen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/plot/plot_fixture.h"

namespace {

struct GlyphPoint {
    int x, y;
    bool move;
};
// The strokes of "a" and "b" in the font's 70-unit grid.
const std::vector<GlyphPoint> kGlyphA = {{20, 50, true}, {30, 50, false}, {40, 40, false}, {40, 10, false},
                                         {50, 0, false}, {40, 10, true},  {30, 0, false},  {20, 0, false},
                                         {10, 10, false}, {10, 30, false}, {20, 40, false}, {40, 40, false}};
const std::vector<GlyphPoint> kGlyphB = {{10, 70, true}, {10, 10, false}, {20, 0, false},
                                         {30, 0, false}, {40, 10, false}, {40, 40, false},
                                         {30, 50, false}, {20, 50, false}, {10, 40, false}};

// The data lines of a glyph at base (bx, by) with a horizontal step and a vertical height.
std::string GlyphLines(const std::vector<GlyphPoint> &glyph, double bx, double by, double step,
                       double height, double divisor, int pen)
{
    std::string s;
    for (const GlyphPoint &p : glyph) {
        char item[64];
        std::snprintf(item, sizeof item, "%.2f,%.2f,%d", bx + p.x * step / divisor,
                      by + p.y * height / divisor, p.move ? pen : 0);
        if (!s.empty())
            s += ' ';
        s += item;
    }
    return s;
}

TEST_F(PlotStrokes, SwitchesMakeTheNextCharactersSmallAndTakeNoPositionButShareTheStep)
{
    struct Case {
        const char *label;
        Real32 width;               // the box is width long and 10 high
        double bx, by, divisor;     // where the b stands and how it is scaled
    } cases[] = {
        {"a\\b", 30, 10, -2.5, 100}, // lowered by a quarter of the height
        {"a|b", 30, 10, 7.5, 100},   // raised by three quarters
        {"a\\|b", 40, 10, 0, 70},    // the second switch, either one, returns to normal writing
    };
    for (const Case &c : cases) {
        RecordGroup([&] { Label(c.label, 0, 0, c.width, 0, 0, 10); });
        PlotPen = 3;
        PLOT_GROUP();
        const double step = c.width / static_cast<double>(std::string(c.label).size());
        EXPECT_EQ(TakePlotLines(), GlyphLines(kGlyphA, 0, 0, step, 10, 70, 3) + " " +
                                       GlyphLines(kGlyphB, step, c.by, step, 10, c.divisor, 3))
            << c.label;
    }
}

TEST_F(PlotStrokes, AThickPenDrawsEachGlyphLineWithItsPasses)
{
    struct Case {
        int16_t thickness;
        Real32 x2, y2, x3, y3; // the box: baseline end and top of a one-character label from (0, 0)
        const char *lines;
    } cases[] = {
        {0, 7, 0, 0, 7, "1.00,4.00,3 5.00,4.00,0"},
        {-1, 7, 0, 0, 7, "1.00,4.00,3 5.00,4.00,0"}, // below 0: no passes, the text still plotted
        {1, 7, 0, 0, 7, "1.00,4.00,3 5.00,4.00,0 1.00,4.25,3 5.00,4.25,0 1.00,3.75,3 5.00,3.75,0"},
        {2, 0, 7, -7, 0, // written upwards
         "-4.00,1.00,3 -4.00,5.00,0 -4.25,1.00,3 -4.25,5.00,0 -3.75,1.00,3 -3.75,5.00,0 "
         "-4.50,1.00,3 -4.50,5.00,0 -3.50,1.00,3 -3.50,5.00,0"},
    };
    for (const Case &c : cases) {
        RecordGroup([&] { Label("-", 0, 0, c.x2, c.y2, c.x3, c.y3); });
        Thickness[3] = c.thickness;
        PLOT_TEXT(1, 3);
        EXPECT_EQ(TakePlotLines(), c.lines) << c.thickness;
    }
}

TEST_F(PlotStrokes, AnEmptyLabelPlotsNothing)
{
    RecordGroup([] { Label("", 0, 0, 7, 0, 0, 7); });
    PLOT_TEXT(1, 15);
    PLOT_TEXT(2, 15); // a label the group does not hold
    EXPECT_EQ(TakePlotLines(), "");
}

} // namespace
