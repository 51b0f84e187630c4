// The rasteriser on the memory surface: lines, styles, exclusive-or, clipping, fills, the palette,
// the wait and the directory listing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/windowed_device.h"
#include "tests/device/device_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/files.h"
#include "base/runtime_error.h"

namespace {

// Checks drawing by laying a known background with Fill, calling the device table and comparing
// the pixels that Differing reports with a list worked out by hand or by formula. Colour, write
// mode, line style, viewport and pen stay set from one call to the next, so a test that draws
// several times has to set back what it changed. Further tests run Delay against a scripted clock
// and list a temporary folder made the current directory, while the file name examples need no
// device at all.
typedef std::vector<std::pair<int, int>> Pixels;

// Both ends are included and x0 > x1 gives an empty list. The left-to-right order is that of
// Differing, so the vectors can be compared directly.
Pixels Span(int x0, int x1, int y)
{
    Pixels p;
    for (int x = x0; x <= x1; x++)
        p.emplace_back(x, y);
    return p;
}

class RasterTest : public DeviceTest {};

TEST_F(RasterTest, LinesDrawInnerPixelsAndLineToAddsItsEnd)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    g.SetColor(15);
    g.Line(0, 0, 10, 0);
    EXPECT_EQ(Differing(0), Span(1, 9, 0)) << "both end pixels stay untouched";

    Fill(0);
    g.SetWriteMode(1); // exclusive-or: a pixel drawn twice would vanish again
    // MoveTo paints the pen's own pixel, LineTo the nine inner ones and its end: eleven in all. A
    // pixel painted twice would return to the background and be missing from the list.
    g.MoveTo(0, 0);
    g.LineTo(10, 0);
    EXPECT_EQ(Differing(0), Span(0, 10, 0)) << "each pixel exactly once";
    g.SetWriteMode(0);

    Fill(0);
    // A line without length paints its one point, although the ends of a longer line stay
    // untouched.
    g.Line(5, 5, 5, 5);
    EXPECT_EQ(Differing(0), (Pixels{{5, 5}}));

    Fill(0);
    g.MoveTo(3, 4);
    g.Line(20, 20, 30, 20);
    // Draws (3, 5) and (3, 6), going on from the pen's (3, 4). Had Line moved the pen, this stroke
    // would start near (30, 20).
    g.LineTo(3, 6);
    Pixels expected{{3, 4}, {3, 5}, {3, 6}};
    for (auto p : Span(21, 29, 20))
        expected.push_back(p);
    EXPECT_EQ(Differing(0), expected) << "Line leaves the pen where it was";
}

// A presenter may skip a surface whose write count stands still, so every drawing call counts; and
// the lines go where the context draws now, after a new viewport or a new surface.
TEST_F(RasterTest, DrawingCountsAsWritesIntoTheSurfaceAsItIsNow)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    g.SetColor(15);
    const ScreenPoint quad[4] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    // The entries are plain function pointers, so the lambdas cannot capture; FillPoly needs the
    // local quad and is therefore checked separately below.
    void (*const calls[])() = {
        [] { GraphicsDevice.Line(0, 0, 10, 3); },      [] { GraphicsDevice.MoveTo(4, 4); },
        [] { GraphicsDevice.LineTo(9, 9); },           [] { GraphicsDevice.PutPixel(2, 2, 14); },
        [] { GraphicsDevice.ClearViewPort(); },
    };
    for (size_t k = 0; k < std::size(calls); k++) {
        const uint32_t before = PlatSurfaceWrites();
        calls[k]();
        // Asks for a changed count and not for a certain step, so a call may add more than one.
        EXPECT_NE(PlatSurfaceWrites(), before) << "call " << k;
    }
    uint32_t before = PlatSurfaceWrites();
    g.FillPoly(-4, quad);
    EXPECT_NE(PlatSurfaceWrites(), before);

    Fill(0);
    g.SetViewPort(10, 10, 20, 20);
    // On the surface this runs from (10, 15) to (40, 15). The first pixel is an end and stays out,
    // and the viewport's right column 20 is excluded, which leaves 11 to 19.
    g.Line(0, 5, 30, 5);
    EXPECT_EQ(Differing(0), Span(11, 19, 15)) << "clipped by the new viewport";
    g.SetViewPort(0, 0, 40, 30);
    // The resize comes before Fill so that the background is laid on the surface now in use; row
    // 29 is its last row.
    PlatResizeSurface(40, 30);
    Fill(0);
    before = PlatSurfaceWrites();
    g.Line(0, 29, 39, 29);
    EXPECT_EQ(Differing(0), Span(1, 38, 29)) << "drawn into the new surface";
    EXPECT_NE(PlatSurfaceWrites(), before);
}

TEST_F(RasterTest, EqualDeltasStepAlongXAndThePatternCountsFromThere)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    g.SetColor(15);
    g.SetLineStyle(1, 0, 1);
    // Both deltas are 10, so either axis could lead. Counting along x from (0, 10) skips (7, 3);
    // counting from the other end would skip (3, 7).
    g.Line(0, 10, 10, 0); // inner pixels counted from x = 1: the seventh skipped is (7, 3)
    Pixels expected;
    for (int x = 9; x >= 1; x--) // row by row, as Differing lists them
        if (x != 7)
            expected.emplace_back(x, 10 - x);
    EXPECT_EQ(Differing(0), expected);
}

TEST_F(RasterTest, StylesAndExclusiveOr)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    g.SetColor(15);
    g.SetLineStyle(4, 0, 1);
    g.Line(0, 0, 30, 0); // copy: six drawn, one skipped, from the first inner pixel
    Pixels copied;
    // Skips x = 7, 14, 21 and 28, which leaves 25 of the 29 inner pixels.
    for (int x = 1; x <= 29; x++)
        if (x % 7 != 0)
            copied.emplace_back(x, 0);
    EXPECT_EQ(Differing(0), copied);

    Fill(0x123456);
    const std::vector<uint32_t> before = Snapshot();
    g.SetWriteMode(1);
    // The same style 4 gives another pattern in exclusive-or mode: every second inner pixel,
    // beginning with the second.
    g.Line(0, 0, 11, 0); // ten inner pixels: 2, 4, ... 10 inverted
    EXPECT_EQ(Differing(0x123456), (Pixels{{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}}));
    // White inverts all the bits: 0x123456 becomes 0xEDCBA9.
    EXPECT_EQ(Pixel(2, 0), 0x123456u ^ 0xFFFFFFu);
    // Restoring works because the pattern starts afresh with each line and so meets the same
    // pixels again.
    g.Line(0, 0, 11, 0);
    EXPECT_EQ(Snapshot(), before) << "drawn twice, the screen is restored";

    // Style 0 draws without gaps, so both x = 1 and x = 4 are inverted; with style 4 the pixel at
    // x = 1 would have been skipped.
    g.SetLineStyle(0, 0, 1);
    g.SetColor(9);
    g.Line(0, 3, 5, 3);
    EXPECT_EQ(Pixel(1, 3), 0x123456u ^ 0x0000FFu);
    EXPECT_EQ(Pixel(4, 3), 0x123456u ^ 0x0000FFu);
    g.PutPixel(1, 3, 9); // PutPixel obeys the write mode too
    EXPECT_EQ(Pixel(1, 3), 0x123456u);
}

TEST_F(RasterTest, ClippingKeepsTheSlopeAndTheViewportBounds)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    g.SetColor(15);
    g.Line(-10, 10, 50, 40); // the whole line in the full viewport
    Pixels full = Differing(0);

    Fill(0);
    g.SetViewPort(10, 10, 40, 40);
    // The origin (10, 10) turns these ends into (-10, 10) and (50, 40), the line drawn above.
    g.Line(-20, 0, 40, 30); // the same line in viewport coordinates, cut at the left edge x = 10
    Pixels clipped = Differing(0);
    Pixels expected;
    // The cut falls at (10, 20), which counts as an end and is not drawn, hence > 10 and not >=
    // 10. The remaining pixels must match the uncut line, so the slope has to come from the
    // original ends.
    for (auto p : full)
        if (p.first > 10 && p.first < 40 && p.second < 40)
            expected.push_back(p);
    EXPECT_EQ(clipped, expected);
    // Two empty lists would be equal as well.
    EXPECT_FALSE(clipped.empty());

    // Ends beyond any 32-bit product: the visible part still lies on the line.
    Fill(0);
    g.SetViewPort(0, 0, 64, 48);
    // Each delta is 65535, and their product 4294836225 is above the signed 32-bit limit of
    // 2147483647.
    g.Line(-32768, -32768, 32767, 32767);
    for (auto p : Differing(0))
        EXPECT_EQ(p.first, p.second);
    // The loop above passes if nothing is drawn, so one pixel of the diagonal is checked by
    // itself.
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);

    // Both ends beyond one side: nothing; PutPixel keeps to the closed viewport rectangle, the
    // context's clip excludes its right column and bottom row.
    Fill(0);
    g.SetViewPort(10, 10, 20, 20);
    g.Line(-5, -3, -1, 8);
    g.Line(0, -1, 9, -5);
    g.Line(-5, 2, 2, -5); // passes outside the top-left corner: clipped to one pixel beyond it
    g.PutPixel(-1, 0, 15);
    g.PutPixel(11, 0, 15);
    g.PutPixel(10, 5, 15);
    g.PutPixel(9, 10, 15);
    g.MoveTo(-3, -3); // the pen's pixel is not clipped by the device, only by the context
    EXPECT_EQ(Differing(0), (Pixels{}));
    // The two extreme visible pixels: (0, 0) lands on (10, 10) and (9, 9) on (19, 19), the last
    // column and row inside the clip.
    g.PutPixel(0, 0, 15);
    g.PutPixel(9, 9, 15);
    EXPECT_EQ(Differing(0), (Pixels{{10, 10}, {19, 19}}));
}

TEST_F(RasterTest, FillPolyShadesAndClearViewPort)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    Fill(0xFFFFFF);
    const ScreenPoint quad[4] = {{2, 2}, {12, 2}, {12, 8}, {2, 8}};
    struct Case {
        int16_t colour;
        uint32_t shade;
    };
    // The fill does not use the palette colour itself: index 12 is pure red in the palette, yet
    // the interior turns 0x404040. The outline is black for all three.
    for (Case c : {Case{7, 0x808080}, Case{0, 0x000000}, Case{12, 0x404040}}) {
        SCOPED_TRACE(c.colour);
        // With this origin the corner (2, 2) lies at (12, 22) and the inner point (7, 5) at (17,
        // 25).
        g.SetViewPort(10, 20, 64, 48);
        g.SetColor(c.colour);
        g.SetWriteMode(1); // ignored by the fill
        g.FillPoly(-4, quad);
        EXPECT_EQ(Pixel(12, 22), 0x000000u) << "black outline";
        EXPECT_EQ(Pixel(17, 25), c.shade) << "interior";
        EXPECT_EQ(Pixel(11, 22), 0xFFFFFFu) << "outside";
        g.SetWriteMode(0);
    }

    Fill(0xFFFFFF);
    g.SetViewPort(4, 4, 20, 12);
    // The background index is not looked up like a drawing colour: 1 clears to 0xC0C0C0, while
    // palette entry 1 is 0x000080. The corner (4, 4) shows a black border around the cleared area.
    g.SetBkColor(1);
    g.ClearViewPort();
    EXPECT_EQ(Pixel(10, 8), 0xC0C0C0u);
    EXPECT_EQ(Pixel(4, 4), 0x000000u);
    EXPECT_EQ(Pixel(20, 8), 0xFFFFFFu) << "the right column named stays";
    g.SetBkColor(0);
    g.ClearViewPort();
    EXPECT_EQ(Pixel(10, 8), 0x000000u);
}

TEST_F(RasterTest, PaletteAndColourIndices)
{
    struct Case {
        int index;
        uint32_t rgb;
    };
    // From 16 on the samples fit runs of 64 shades in which the varying channels start at 0x3F and
    // grow by 3 a step. Index 150 is the seventh of the run from 144, so its green is 63 + 6 * 3 =
    // 81, or 0x51; index 300 has red 63 + 28 * 3 = 147, or 0x93.
    const Case cases[] = {
        {0, 0x000000},   {1, 0x000080},   {3, 0x800000},   {7, 0x808080},   {8, 0xC0C0C0},
        {9, 0x0000FF},   {14, 0xFFFF00},  {15, 0xFFFFFF},  {16, 0x3F3F3F},  {17, 0x424242},
        {79, 0xFCFCFC},  {80, 0x3F3F3F},  {143, 0x3F3FFC}, {150, 0x3F513F}, {208, 0x3F3F3F},
        {271, 0x3FFCFC}, {300, 0x933F3F}, {336, 0x3F3F3F}, {399, 0xFC3FFC}, {400, 0x3F3F3F},
        {463, 0xFCFC3F},
    };
    for (Case c : cases)
        EXPECT_EQ(Palette[c.index], c.rgb) << c.index;

    const GraphicsDeviceTable &g = GraphicsDevice;
    EXPECT_EQ(g.GetColor(), 15) << "start colour";
    g.PutPixel(1, 1, 300);
    EXPECT_EQ(Pixel(1, 1), 0x933F3Fu);
    EXPECT_EQ(g.GetColor(), 15) << "PutPixel leaves the current colour";

    // Outside the palette: the index is kept for GetColor, the colour value stays what it was.
    g.SetColor(3);
    // The last palette index is 463, so 464 is the first one past the end; the other two lie far
    // outside on either side.
    for (int16_t bad : {int16_t{464}, int16_t{-1}, int16_t{32767}}) {
        g.SetColor(bad);
        EXPECT_EQ(g.GetColor(), bad);
        g.MoveTo(2, 2);
        // Still the value of index 3, the last good colour; PutPixel falls back on it too when its
        // own index is bad.
        EXPECT_EQ(Pixel(2, 2), 0x800000u);
        g.PutPixel(3, 3, bad);
        EXPECT_EQ(Pixel(3, 3), 0x800000u);
    }
}

TEST_F(RasterTest, LineFanGolden)
{
    const GraphicsDeviceTable &g = GraphicsDevice;
    g.SetViewPort(4, 4, 60, 44);
    g.SetBkColor(1);
    g.ClearViewPort();
    int16_t colour = 1;
    // Eleven pairs of rays leave the middle of the 56 by 40 viewport for points above and below
    // it, in colours 2 to 12. Testing x % 2 against 0 and not 1 matters because -3 % 2 is -1 in
    // C++.
    for (int16_t x = -10; x <= 66; x += 7) {
        g.SetColor(colour++ % 15 + 1);
        g.SetLineStyle(x % 2 != 0 ? 1 : 0, 0, 1);
        g.Line(28, 20, x, -8);
        g.Line(28, 20, static_cast<int16_t>(56 - x), 48);
    }
    for (int16_t y = -6; y <= 46; y += 6) {
        // The nine values of y from -6 to 42 give indices 16 to 352, all inside the palette.
        g.SetColor(static_cast<int16_t>(16 + 7 * (y + 6)));
        g.SetWriteMode(y % 4 == 0 ? 1 : 0);
        g.MoveTo(-8, 20);
        g.LineTo(28, y);
        g.LineTo(64, 20);
    }
    ExpectSurfaceMatches("device/golden/line_fan.png");
}

TEST_F(RasterTest, GetMaxIsTheDrawingArea)
{
    // GetMaxX gives the width, 64, and not the last column, 63. The values asked for after the
    // resize show that it is read anew and not kept from the start.
    EXPECT_EQ(GraphicsDevice.GetMaxX(), 64);
    EXPECT_EQ(GraphicsDevice.GetMaxY(), 48);
    PlatResizeSurface(100, 30);
    EXPECT_EQ(GraphicsDevice.GetMaxX(), 100);
    EXPECT_EQ(GraphicsDevice.GetMaxY(), 30);
}

TEST_F(RasterTest, DelayWaitsOnTheTimeOfDay)
{
    struct Case {
        const char *what;
        int16_t ms;
        std::vector<int32_t> clock; // successive readings in ms
        size_t reads;               // readings taken, the start one included
    };
    // The last reading before midnight on a clock that moves in steps of 10 ms: 86399990.
    const int32_t noon = 12 * 3600000, lastCs = 24 * 3600000 - 10;
    // For 50 ms the readings +20 and +50 are not beyond the limit and +60 is, so the fourth ends
    // the wait. Across midnight, start + 30 = 86400020 could never be reached; once the time falls
    // below the start it is compared with 30 alone, and 40 ends the wait.
    const Case cases[] = {
        {"Delay(0) ends at the first change", 0, {noon, noon, noon, noon + 10}, 4},
        {"beyond start + ms, not at it", 50, {noon, noon + 20, noon + 50, noon + 60}, 4},
        {"a negative wait ends at once", -5, {noon, noon}, 2},
        {"midnight: from then on t > ms", 30, {lastCs, lastCs, 0, 20, 30, 40}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestPresenter.clock = c.clock;
        TestPresenter.clockReads = 0;
        TestPresenter.delays.clear();
        GraphicsDevice.Delay(c.ms);
        EXPECT_EQ(TestPresenter.clockReads, c.reads);
        // The presenter is told the requested time once per Delay, a zero or negative one
        // included.
        EXPECT_EQ(TestPresenter.delays, std::vector<int32_t>{c.ms});
    }

    PlatPostMessage(PLAT_MSG_CHAR, 'x', 0, 0, false, false);
    TestPresenter.clock = {noon, noon + 10};
    TestPresenter.clockReads = 0;
    GraphicsDevice.Delay(0);
    EXPECT_EQ(KeyQueue.count, 0) << "Delay processes no messages";
    EXPECT_TRUE(TestPresenter.inputPoints.empty());
}

TEST(SplitFileName, Examples)
{
    struct Case {
        const char *full, *name, *ext;
    };
    // The path goes first, up to the last backslash or colon, and then the name is split at its
    // last dot. The name is cut to 8 characters and the extension to 4 with its dot, so
    // LONGNAME1.TEXT gives LONGNAME and .TEX; without an extension a single dot remains.
    const Case cases[] = {
        {"PLAN.ZEL", "PLAN", ".ZEL"}, {"README", "README", "."},     {"..", ".", "."},
        {".", "", "."},               {"LONGNAME1.TEXT", "LONGNAME", ".TEX"},
        {"A.B.C", "A.B", ".C"},       {"C:\\DIR.X\\F", "F", "."},    {"C:X.Y", "X", ".Y"},
        {"", "", "."},
    };
    for (const Case &c : cases) {
        DirEntryName e;
        SplitFileName(c.full, &e);
        EXPECT_STREQ(e.name, c.name) << c.full;
        EXPECT_STREQ(e.ext, c.ext) << c.full;
    }
}

// Makes a fresh folder the current directory, so the masks in the tests can be given without a
// path.
class Listing : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        dir_ = FreshTestFolder("listing");
        std::filesystem::create_directories(dir_ / "SUB");
        for (const char *f : {"PLAN.ZEL", "README", "B.ZEL"})
            std::ofstream(dir_ / f) << "x";
        // Saved before the change, since TearDown has to return there.
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        // Leaves the folder before deleting it: Windows does not remove a directory that is a
        // process's current one.
        std::filesystem::current_path(home_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The whole listing as "NAME EXT ATTR" lines, the end included.
    static std::vector<std::string> List(bool allDirs, const char *mask)
    {
        std::vector<std::string> out;
        DirEntryName e;
        int16_t attr = 0;
        GraphicsDevice.DirFirst(allDirs, mask, &e, &attr);
        // Bounds the loop in case the end mark, attr == -1, never comes.
        for (int guard = 0; guard < 20; guard++) {
            // The end has an empty name and extension, so its line is two spaces followed by -1.
            out.push_back(std::string(e.name) + " " + e.ext + " " + std::to_string(attr));
            if (attr == -1)
                break;
            GraphicsDevice.DirNext(&e, &attr);
        }
        return out;
    }
    std::filesystem::path dir_, home_;
};

TEST_F(Listing, FilesDirectoriesAndTheEnd)
{
    // Files come sorted by name although PLAN.ZEL was created first, and the directory SUB is left
    // out.
    EXPECT_EQ(List(false, "*.ZEL"), (std::vector<std::string>{"B .ZEL 0", "PLAN .ZEL 0", "  -1"}));
    const std::vector<std::string> all = List(true, "*.ZEL");
    // With allDirs set, README is listed although it does not match *.ZEL. Searching leaves the
    // order of the entries open.
    EXPECT_NE(std::find(all.begin(), all.end(), "SUB . 16"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "README . 0"), all.end());
    EXPECT_EQ(all.back(), "  -1");

    // A directory that cannot be read lists nothing, and the ended listing stays ended.
    EXPECT_EQ(List(false, "NOSUCH/*.*"), (std::vector<std::string>{"  -1"}));
    DirEntryName e;
    // Starts at 0 so that the -1 below has to come from DirNext.
    int16_t attr = 0;
    GraphicsDevice.DirNext(&e, &attr);
    EXPECT_EQ(attr, -1);
    EXPECT_STREQ(e.name, "");
}

TEST_F(RasterTest, StartUpInstallsTheErrorBox)
{
    // The test installs nothing itself; it looks at the error hook and the window caption left by
    // the start-up that ran before its body.
    EXPECT_EQ(RunTimeErrorShow, PlatMessageBoxError);
    EXPECT_EQ(TestPresenter.caption, "САПР \"Кремика\"");
}

} // namespace
