// The layer itself: the message queue and its key translation, the window's repaints, the pointer
// with its confinement and posted moves, and the pixels of the rectangle and polygon fills.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/platform/recording_window.h"

namespace {

using LayerTest = RecordingWindow;

TEST_F(LayerTest, KeyDownWithCharacterIsFollowedByItsCharacter)
{
    PlatPostMessage(PLAT_MSG_KEYDOWN, 'A', 0, 'a', false, false);
    PlatPostMessage(PLAT_MSG_KEYDOWN, PLAT_VK_LEFT, 0, 0, true, false);
    PlatPostMessage(PLAT_MSG_KEYDOWN, 'Z', 0, 26, true, false);
    PlatPostMessage(PLAT_MSG_MOUSEMOVE, 0, PointParam(3, 4), 0, false, false);
    const std::vector<Received> r = Pump();
    const Received expected[] = {
        {PLAT_MSG_KEYDOWN, 'A', 0, false, false},
        {PLAT_MSG_CHAR, 'a', 0, false, false},
        {PLAT_MSG_KEYDOWN, PLAT_VK_LEFT, 0, true, false}, // a navigation key has no character
        {PLAT_MSG_KEYDOWN, 'Z', 0, true, false},
        {PLAT_MSG_CHAR, 26, 0, true, false}, // Ctrl+Z comes as the character 26
        {PLAT_MSG_MOUSEMOVE, 0, PointParam(3, 4), false, false},
    };
    ASSERT_EQ(r.size(), std::size(expected));
    for (size_t i = 0; i < r.size(); i++) {
        EXPECT_EQ(r[i].kind, expected[i].kind) << i;
        EXPECT_EQ(r[i].wParam, expected[i].wParam) << i;
        EXPECT_EQ(r[i].lParam, expected[i].lParam) << i;
        EXPECT_EQ(r[i].ctrl, expected[i].ctrl) << i;
        EXPECT_EQ(r[i].shift, expected[i].shift) << i;
    }
    // the key state is that of the message retrieved last
    PlatPostMessage(PLAT_MSG_KEYDOWN, PLAT_VK_UP, 0, 0, false, true);
    PlatMessage m;
    ASSERT_TRUE(PlatPeekMessage(&m));
    EXPECT_FALSE(PlatKeyHeld(PLAT_VK_CONTROL));
    EXPECT_TRUE(PlatKeyHeld(PLAT_VK_SHIFT));
    EXPECT_FALSE(PlatPeekMessage(&m));
}

TEST_F(LayerTest, RepaintsOfCreationAndResize)
{
    // the creation's repaint went straight to the procedure at the first update, and only there
    Start("");
    int32_t w = 0, h = 0;
    const uint32_t *px = PlatSurface(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(px[0], 0x808080u); // the class background
    PlatUpdateWindow(window);
    EXPECT_TRUE(ReceivedMessages.empty());
    EXPECT_TRUE(Pump().empty());

    PlatResizeSurface(100, 50);
    PlatRect r;
    PlatGetClientRect(window, &r);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 50);
    EXPECT_EQ(PlatScreenWidth(), 100);
    const std::vector<Received> m = Pump();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, PLAT_MSG_PAINT);
}

TEST_F(LayerTest, PointerConfinementAndPostedMoves)
{
    // SetCursorPos posts a move at the pointer even when it does not move
    PlatSetCursorPos(5, 6);
    PlatSetCursorPos(5, 6);
    std::vector<Received> m = Pump();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].kind, PLAT_MSG_MOUSEMOVE);
    EXPECT_EQ(m[1].lParam, PointParam(5, 6));

    // while captured, positions stay inside the confinement, left <= x < right, top <= y < bottom
    const PlatRect band{0, 0, 64, 20};
    PlatClipCursor(&band);
    PlatSetCapture(window);
    EXPECT_TRUE(PlatCaptured());
    const struct {
        int32_t x, y, wantX, wantY;
        bool script; // moved by the presenter rather than by the program
    } captured[] = {
        {50, 30, 50, 19, true}, {100, 100, 63, 19, false}, {10, 10, 10, 10, true}, {70, 5, 63, 5, false},
    };
    int32_t x = 0, y = 0;
    for (const auto &c : captured) {
        if (c.script)
            PlatPointerMoved(c.x, c.y);
        else
            PlatSetCursorPos(c.x, c.y);
        PlatGetCursorPos(&x, &y);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
    m = Pump();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[3].lParam, PointParam(63, 5));

    // the release posts a move where the pointer is; then it roams the screen (the drawing area)
    PlatReleaseCapture();
    EXPECT_FALSE(PlatCaptured());
    m = Pump();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, PLAT_MSG_MOUSEMOVE);
    EXPECT_EQ(m[0].lParam, PointParam(63, 5));
    PlatPointerMoved(10, 40);
    PlatGetCursorPos(&x, &y);
    EXPECT_EQ(y, 40);
    PlatPointerMoved(1000, 1000);
    PlatGetCursorPos(&x, &y);
    EXPECT_EQ(x, 63);
    EXPECT_EQ(y, 47);

    EXPECT_EQ(PlatShowCursor(false), -1);
    EXPECT_EQ(PlatShowCursor(false), -2);
    EXPECT_EQ(PlatShowCursor(true), -1);
    EXPECT_EQ(PlatCursorCount(), -1);
}

// The surface's top-left w x h pixels as rows: '#' black, 'g' grey, 'd' dark grey, 'l' light
// grey, '.' white, '?' anything else.
std::vector<std::string> Art(int32_t w, int32_t h)
{
    int32_t sw = 0, sh = 0;
    const uint32_t *px = PlatSurface(&sw, &sh);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < h; y++) {
        std::string row;
        for (int32_t x = 0; x < w; x++) {
            switch (px[y * sw + x]) {
            case 0x000000: row += '#'; break;
            case 0x808080: row += 'g'; break;
            case 0x404040: row += 'd'; break;
            case 0xC0C0C0: row += 'l'; break;
            case 0xFFFFFF: row += '.'; break;
            default: row += '?'; break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

void Whiten()
{
    int32_t w = 0, h = 0;
    uint32_t *px = PlatSurface(&w, &h);
    std::fill(px, px + w * h, 0xFFFFFFu);
}

TEST_F(LayerTest, RectangleFillsAndOutlinesInsideItsBounds)
{
    Whiten();
    PlatDC dc = PlatGetDC(window);
    ASSERT_NE(dc, 0);
    PlatSelectBrush(dc, PLAT_GRAY_BRUSH);
    PlatRectangle(dc, 1, 1, 7, 5);
    PlatSelectBrush(dc, PLAT_LTGRAY_BRUSH);
    PlatIntersectClipRect(dc, 0, 0, 10, 7); // column 10 and row 7 are outside
    PlatRectangle(dc, 8, 2, 12, 9);
    PlatRectangle(dc, -2000000000, 8, 2000000000, 2000000000); // rows past the clip cost nothing
    PlatReleaseDC(window, dc);
    const std::vector<std::string> want = {
        "............",
        ".######.....",
        ".#gggg#.##..",
        ".#gggg#.#l..",
        ".######.#l..",
        "........#l..",
        "........#l..",
        "............",
        "............",
    };
    EXPECT_EQ(Art(12, 9), want);
}

TEST_F(LayerTest, PolygonFillsPixelCentresAndOutlinesEveryEdge)
{
    Whiten();
    PlatDC dc = PlatGetDC(window);
    PlatSelectBrush(dc, PLAT_DKGRAY_BRUSH);
    const PlatPoint diamond[] = {{5, 0}, {9, 4}, {5, 8}, {1, 4}};
    PlatPolygon(dc, diamond, 4);
    PlatSelectBrush(dc, PLAT_BLACK_BRUSH);
    const PlatPoint quad[] = {{11, 1}, {15, 1}, {15, 4}, {11, 4}};
    PlatPolygon(dc, quad, 4);
    // ends far off the surface cost nothing and leave only the visible part
    const PlatPoint huge[] = {{-2000000000, 7}, {2000000000, 7}, {2000000000, 8}, {-2000000000, 8}};
    PlatSelectBrush(dc, PLAT_GRAY_BRUSH);
    PlatIntersectClipRect(dc, 11, 0, 16, 10);
    PlatPolygon(dc, huge, 4);
    PlatReleaseDC(window, dc);
    const std::vector<std::string> want = {
        ".....#..........",
        "....#d#....#####",
        "...#ddd#...#####",
        "..#ddddd#..#####",
        ".#ddddddd#.#####",
        "..#ddddd#.......",
        "...#ddd#........",
        "....#d#....#####",
        ".....#.....#####",
        "................",
    };
    EXPECT_EQ(Art(16, 10), want);
}

TEST_F(LayerTest, PixelsAreClippedAndReadBack)
{
    Whiten();
    PlatDC dc = PlatGetDC(window);
    PlatIntersectClipRect(dc, 2, 2, 4, 4);
    PlatSetPixel(dc, 2, 2, 0x123456);
    PlatSetPixel(dc, 4, 2, 0x123456); // the clip's right column is outside
    PlatSetPixel(dc, 2, 4, 0x123456); // and its bottom row
    EXPECT_EQ(PlatGetPixel(dc, 2, 2), 0x123456u);
    EXPECT_EQ(PlatGetPixel(dc, 4, 2), 0xFFFFFFu); // read back even outside the clip
    EXPECT_EQ(PlatGetPixel(dc, 2, 4), 0xFFFFFFu);
    EXPECT_EQ(PlatGetPixel(dc, -1, 0), 0u);
    EXPECT_EQ(PlatGetPixel(dc, 64, 0), 0u);
    PlatReleaseDC(window, dc);
    // the paint context starts with the whole surface again
    PlatDC paint = PlatBeginPaint(window);
    PlatSetPixel(paint, 63, 47, 0x000001);
    EXPECT_EQ(PlatGetPixel(paint, 63, 47), 1u);
    PlatEndPaint(window, paint);
}

TEST_F(LayerTest, EveryDrawingCallCountsAsAWrite)
{
    // a presenter that finds the count unchanged shows the surface as it was: every way of drawing
    // must move it, and reading must not
    Whiten();
    PlatDC dc = PlatGetDC(window);
    const PlatPoint triangle[] = {{1, 1}, {9, 1}, {5, 6}};
    const struct {
        const char *what;
        void (*draw)(PlatDC dc, const PlatPoint *points);
    } calls[] = {
        {"a pixel", [](PlatDC d, const PlatPoint *) { PlatSetPixel(d, 3, 3, 0x010203); }},
        {"a rectangle", [](PlatDC d, const PlatPoint *) { PlatRectangle(d, 2, 2, 8, 8); }},
        {"a polygon", [](PlatDC d, const PlatPoint *p) { PlatPolygon(d, p, 3); }},
        {"a polygon's outline alone", [](PlatDC d, const PlatPoint *p) { PlatPolygon(d, p, 2); }},
        {"a resize", [](PlatDC, const PlatPoint *) { PlatResizeSurface(64, 48); }},
    };
    for (const auto &c : calls) {
        const uint32_t before = PlatSurfaceWrites();
        c.draw(dc, triangle);
        EXPECT_NE(PlatSurfaceWrites(), before) << c.what;
    }
    const uint32_t before = PlatSurfaceWrites();
    PlatGetPixel(dc, 3, 3);
    int32_t w = 0, h = 0;
    PlatSurface(&w, &h);
    EXPECT_EQ(PlatSurfaceWrites(), before);
    PlatReleaseDC(window, dc);
}

} // namespace
