// The projected pen moves and the point marker: the device calls they make inside the 16-bit pixel
// range, how lines to far points are cut there, and what lands on the surface.
#include <gtest/gtest.h>

#include <vector>

#include "tests/replay/replay_fixture.h"
#include "view/pen.h"
#include "view/projection.h"
#include "toolkit/view_state.h"

namespace {

using PenMoves = RecordingReplay;
using PenPixels = WindowedReplay;

TEST_F(PenMoves, InsideTheRangeTheyAreTheProjectionWithDepth)
{
    // A tilted view at half a unit per pixel: depths are not 0, halves go to the even neighbour.
    SetTiltAboutX(ViewState.ViewMatrix, 0.3);
    ViewState.ScaleX = ViewState.ScaleY = 0.5f;
    ViewState.ScaleZ = 0.25f;
    ViewState.ShiftX = 3;
    const Real32 points[][3] = {{10, 5, 0}, {-0.25f, 0.25f, 0}, {1.75f, -2.5f, 7}, {-400, 300, -90}};
    for (const auto &p : points) {
        Recording.calls.clear();
        int16_t sx, sy, sz;
        WID_PROJECT3(p[0], p[1], p[2], &sx, &sy, &sz);
        WID_MOVETO(p[0], p[1], p[2]);
        WID_LINETO(p[0], p[1], p[2]);
        const std::string at = std::to_string(sx) + "," + std::to_string(sy) + "," + std::to_string(sz);
        EXPECT_EQ(CallTrace(), "M3 " + at + " L3 " + at) << p[0] << " " << p[1] << " " << p[2];
    }
}

TEST_F(PenMoves, LinesToFarPointsAreCutAtTheRangeAndKeepTheirDirection)
{
    // World units are pixels here; the centre pixel (319, 211) shows the world origin.
    struct Step {
        char op; // 'M' pen move, 'L' line
        Real32 x, y;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        const char *trace;
    } cases[] = {
        // (100000, 50000) is pixel (100319, -49789): the line leaves the range at x = 32767.
        {"in to far", {{'M', 0, 0}, {'L', 100000, 50000}}, "M3 319,211,0 L3 32767,-16013,0"},
        {"far to in", {{'M', -100000, 0}, {'L', 0, 0}}, "M3 -32767,211,0 L3 319,211,0"},
        {"far to far through the view",
         {{'M', -100000, -100000}, {'L', 100000, 100000}},
         "M3 -32237,32767,0 L3 32767,-32237,0"},
        {"far to far beside the view", {{'M', 100000, 100000}, {'L', 200000, 100000}}, ""},
        {"on from a cut end",
         {{'M', 0, 0}, {'L', 100000, 0}, {'L', 0, 10}},
         "M3 319,211,0 L3 32767,211,0 M3 32767,204,0 L3 319,201,0"},
        {"an end that is not a number",
         {{'M', 0, 0}, {'L', kNaN, 0}, {'L', 10, 0}, {'L', 20, 0}},
         "M3 319,211,0 M3 329,211,0 L3 339,211,0"},
        {"far move, near line", {{'M', 1e9f, 0}, {'L', 5, 5}}, "M3 32767,206,0 L3 324,206,0"},
    };
    for (const Case &c : cases) {
        WID_PEN_START();
        Recording.calls.clear();
        for (const Step &s : c.steps) {
            if (s.op == 'M')
                WID_MOVETO(s.x, s.y, 0);
            else
                WID_LINETO(s.x, s.y, 0);
        }
        EXPECT_EQ(CallTrace(), c.trace) << c.name;
    }
}

TEST_F(PenMoves, MarkerIsADiamondWithThePenLeftAtItsCentre)
{
    struct Case {
        Real32 x, y;
        const char *trace;
    } cases[] = {
        {10, 5, "M327,206 L329,204 L331,206 L329,208 L327,206 M329,206"},
        {-319, 211, "M-2,0 L0,-2 L2,0 L0,2 L-2,0 M0,0"},
        {32446, 0, "M32763,211 L32765,209 L32767,211 L32765,213 L32763,211 M32765,211"},
        {32447, 0, ""},    // the diamond would reach past the range
        {1e6f, -1e6f, ""}, // far off: nothing, not a diamond wrapped round
        {kNaN, 0, ""},
    };
    for (const Case &c : cases) {
        Recording.calls.clear();
        WID_MARK_POINT(c.x, c.y, 0);
        EXPECT_EQ(CallTrace(), c.trace) << c.x << " " << c.y;
    }
    // A line after the marker starts at its centre.
    Recording.calls.clear();
    WID_MARK_POINT(10, 5, 0);
    WID_LINETO(20, 5, 0);
    EXPECT_EQ(Recording.calls.back().op, "LineTo3");
    // From a marker that could not be drawn the line starts with a pen move where it enters.
    Recording.calls.clear();
    WID_MARK_POINT(1e6f, 0, 0);
    WID_LINETO(0, 0, 0);
    EXPECT_EQ(CallTrace(), "M3 32767,211,0 L3 319,211,0");
}

TEST_F(PenPixels, MoveAndLineToTheSamePointLightOnePixel)
{
    WID_MOVETO(10, 5, 0);
    WID_LINETO(10, 5, 0);
    EXPECT_EQ(Lit(), (std::vector<std::pair<int, int>>{{329, 206}}));
}

TEST_F(PenPixels, MarkerOnTheViewportEdgeDrawsOnlyItsInside)
{
    GraphicsDevice.SetViewPort(100, 100, 200, 200);
    ViewState.CentreX = 0;
    ViewState.CentreY = 50;
    WID_MARK_POINT(0, 0, 0); // viewport pixel (0, 50): its left half lies outside
    // The pen move to the centre plots it as well.
    EXPECT_EQ(Lit(), (std::vector<std::pair<int, int>>{{100, 148}, {101, 149}, {100, 150}, {102, 150},
                                                       {101, 151}, {100, 152}}));
}

} // namespace
