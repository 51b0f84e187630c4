// The coordinate box, the cursor shapes and the window selection, alone and nested in a cursor input.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cursor/cursor_fixture.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "view/hooks.h"

namespace {

// The box drawn by hand: the band's right end filled, three lines of text in it.
std::vector<uint32_t> HandDrawnBox(const char *x, const char *y, const char *z)
{
    FillSurface(0);
    GraphicsDevice.SetViewPort(640 - 96, 424, 640, 480);
    FillBox(0, 0, 96, 56);
    DrawText(x, 1, 13, 7, 7);
    DrawText(y, 1, 27, 7, 7);
    DrawText(z, 1, 41, 7, 7);
    return Snapshot();
}

TEST_F(CursorScreen, CoordinateBoxShowsTheWorldPointCutToTenCharacters)
{
    struct Case {
        Real32 a, b, c, depth;
        const char *x, *y, *z;
    };
    const Case cases[] = {
        {1.5f, -12.25f, 0, 0, "X=    1.5000", "Y=  -12.2500", "Z=    0.0000"},
        {100000, -99999.5f, 123456.78f, 0, "X=100000.000", "Y=-99999.500", "Z=123456.781"},
        {0, 0, 2, 5, "X=    0.0000", "Y=    0.0000", "Z=    7.0000"}, // the plane 5 up
    };
    for (const Case &c : cases) {
        ViewState.PlaneDepth = c.depth;
        ViewState.PlaneOrigin[2] = c.depth;
        const std::vector<uint32_t> expected = HandDrawnBox(c.x, c.y, c.z);
        FillSurface(0);
        WID_SHOW_COORDS(c.a, c.b, c.c);
        EXPECT_TRUE(Snapshot() == expected) << c.x << " " << c.y << " " << c.z;
    }
    // and the device viewport is the picture's again
    FillSurface(0);
    GraphicsDevice.Line(0, 0, 10, 0);
    EXPECT_NE(SurfacePixel(2, 1), 0u);
}

// Each shape drawn twice leaves the picture as it was.
TEST_F(CursorScreen, ShapesDrawnTwiceLeaveThePicture)
{
    void (*const shapes[])(Real32, Real32, Real32) = {WID_CROSSHAIR, WID_CORNER_MARK, WID_RUBBER_BOX};
    WID_LOAD_VIEW(VIEW_STANDARD, 4);
    FillSurface(0);
    GraphicsDevice.SetColor(12);
    for (int16_t x = 30; x < 600; x += 37) {
        GraphicsDevice.MoveTo(x, 5);
        GraphicsDevice.LineTo(static_cast<int16_t>(640 - x), 415);
    }
    const std::vector<uint32_t> picture = Snapshot();
    for (auto shape : shapes) {
        Corner = CornerRecord{100, 80}; // where the corner mark leaves it, the box would be a point
        shape(20, -30, 15);
        EXPECT_FALSE(ChangedSince(picture).empty());
        shape(20, -30, 15);
        EXPECT_TRUE(ChangedSince(picture).empty());
    }
}

TEST_F(CursorScreen, CrosshairOfALiftedCursorHasItsStem)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 4);
    // the middle of the stem from (0, 0, 100) down to the plane, in drawing-area pixels
    const auto [x0, y0] = DrawnAt(0, 0, 0);
    const auto [x1, y1] = DrawnAt(0, 0, 100);
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    auto lit = [&] {
        int n = 0;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                n += SurfacePixel(mx + dx, my + dy) != 0;
        return n;
    };
    FillSurface(0);
    WID_CROSSHAIR(0, 0, 0);
    EXPECT_EQ(lit(), 0) << "on the plane: no stem";
    FillSurface(0);
    WID_CROSSHAIR(0, 0, 100);
    EXPECT_GT(lit(), 0) << "lifted: the stem down to the plane";
}

TEST_F(CursorScreen, CornerMarkCrossesTheWindowAndKeepsItsPixel)
{
    FillSurface(0);
    WID_CORNER_MARK(30, 40, 0); // pixel (349, 171) of the picture, drawn at (350, 172)
    EXPECT_EQ(Corner.x, 349);
    EXPECT_EQ(Corner.y, 171);
    const PixelBox box = BoxOf(ChangedSince(std::vector<uint32_t>(640 * 480, 0)));
    EXPECT_LE(box.left, 3);
    EXPECT_GE(box.right, 636);
    EXPECT_LE(box.top, 3);
    EXPECT_GE(box.bottom, 420);
    // dashed in exclusive-or: every second pixel
    EXPECT_NE(SurfacePixel(350, 100) | SurfacePixel(350, 101), 0u);
    EXPECT_NE(SurfacePixel(100, 172) | SurfacePixel(101, 172), 0u);
}

TEST_F(CursorScreen, RubberBoxRunsFromTheCornerToThePoint)
{
    Corner = CornerRecord{100, 80};
    FillSurface(0);
    // a box drawn and removed, then the one from the corner to pixel (200, 150) of the picture
    WID_RUBBER_BOX(-219, 111, 0);
    WID_RUBBER_BOX(-219, 111, 0);
    WID_RUBBER_BOX(-119, 61, 0);
    const std::vector<std::pair<int, int>> lit = ChangedSince(std::vector<uint32_t>(640 * 480, 0));
    ASSERT_FALSE(lit.empty());
    bool edges[4] = {};
    for (const auto &[x, y] : lit) {
        // drawing-area pixels: the picture's origin lies 1 inside the window
        const bool left = x == 101, right = x == 201, top = y == 81, bottom = y == 151;
        EXPECT_TRUE((left || right) ? y > 81 && y < 151 : (top || bottom) && x > 101 && x < 201)
            << x << ", " << y;
        edges[0] |= left, edges[1] |= right, edges[2] |= top, edges[3] |= bottom;
    }
    EXPECT_TRUE(edges[0] && edges[1] && edges[2] && edges[3]);
}

void MarkedShape(Real32, Real32, Real32) {}

// Enter, Esc, "[" and "]" at the first corner (a right click is Enter) leave the four values as they
// were; a cancel at the second corner is left to the caller, who checks the key.
TEST_F(CursorScreen, WindowSelectionCancelledAtTheFirstCornerLeavesTheValues)
{
    struct Case {
        const char *script;
        KeyCode key;
        Real32 expected[4];
    };
    const Case cases[] = {
        {"<Esc>", 27, {1, 2, 3, 4}},
        {"<Enter>", 13, {1, 2, 3, 4}},
        {"[", '[', {1, 2, 3, 4}},
        {"]", ']', {1, 2, 3, 4}},
        {"<RClick 300,200>", 13, {1, 2, 3, 4}},
        {"<LClick 400,100> <Esc>", 27, {80, 112, 80, 112}}, // the second input starts at the first corner
    };
    for (const Case &c : cases) {
        WID_CURSOR_SHAPE = MarkedShape;
        ViewState.LastPoint = WorldPointRecord{0, 0, 0};
        Real32 v[4] = {1, 2, 3, 4};
        KeyCode key = 0;
        Play(c.script);
        WID_WINDOW_SELECT(&v[0], &v[1], &v[2], &v[3], &key);
        EXPECT_EQ(key, c.key) << c.script;
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(v[i], c.expected[i]) << c.script << " value " << i;
        EXPECT_EQ(WID_CURSOR_SHAPE, MarkedShape) << "the caller's shape is back";
    }
}

TEST_F(CursorScreen, WindowSelectionGivesTheRectangleSmallestFirst)
{
    Play("<LClick 400,100> <LClick 200,300>");
    Real32 v[4] = {};
    KeyCode key = 0;
    WID_WINDOW_SELECT(&v[0], &v[1], &v[2], &v[3], &key);
    EXPECT_EQ(key, ' ');
    EXPECT_EQ(std::vector<Real32>(v, v + 4), (std::vector<Real32>{-120, -88, 80, 112}));
    EXPECT_EQ(Corner.x, 399) << "the first corner's pixel";
    EXPECT_EQ(Corner.y, 99);
    EXPECT_EQ(ViewState.LastPoint.x, -120);
    EXPECT_EQ(ViewState.LastPoint.y, -88);
    EXPECT_EQ(WID_CURSOR_SHAPE, WID_CROSSHAIR);
}

// "Z" in a cursor input zooms to the window chosen by a nested selection; the outer input goes on
// from the nested one's second corner, where LastPoint stands.
TEST_F(CursorScreen, WindowZoomInsideACursorInputHandsOnItsSecondCorner)
{
    Play("Z <LClick 400,100> <LClick 200,300> <Esc>");
    const CursorResult r = Cursor();
    EXPECT_EQ(r.key, 27);
    EXPECT_EQ(r.x, -120);
    EXPECT_EQ(r.y, -88);
    EXPECT_EQ(ViewState.LastPoint.x, -120);
    EXPECT_EQ(ViewState.LastPoint.y, -88);
    EXPECT_EQ(ViewState.ShiftX, -20) << "zoomed to the middle of the window chosen";
    EXPECT_EQ(ViewState.ShiftY, 12);
    EXPECT_EQ(WID_CURSOR_SHAPE, WID_CROSSHAIR);
}

// A view command that moves the work plane takes the cursor along: it goes on from its own point
// laid onto the new plane.
TEST_F(CursorScreen, WorkPlaneFromTheViewCarriesTheCursor)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 3); // looking along -y: the plane becomes x-z
    ViewState.LastPoint = WorldPointRecord{10, 20, 30};
    Play("<C-e> <Esc>");
    const CursorResult r = Cursor();
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 30);
}

} // namespace
