// The grid of the work plane and the grid-step command.
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/redraw/redraw_fixture.h"
#include "tests/toolkit/recording_device.h"
#include "tests/view/view_fixture.h"
#include "toolkit/screen.h"
#include "view/grid.h"
#include "view/views.h"

namespace {

// The recording device with PutPixel recorded, over the identity view of a 640 x 424 window.
void StartRecordingGrid(const std::string &keys = "")
{
    ToolkitStart();
    WID_START();
    InstallRecordingDevice(640, 480, keys);
    ComputeTextMetrics();
    ResetTestView();
    ViewState.GridOn = 1;
    WID_SET_GRID_STEP(10);
    // PutPixel is replaced last, so the dots land in the same list as the other calls with their
    // colour as the third argument.
    GraphicsDevice.PutPixel = [](int16_t x, int16_t y, int16_t c) { Record("PutPixel", {x, y, c}); };
}

// The two sets hold distinct coordinates while count holds all dots, so a full lattice gives count
// equal to columns times rows: 77 x 51 = 3927 at step 10.
struct Dots {
    size_t count = 0;
    std::set<int> columns, rows;
};
// KeyPressed calls of the fake poll.
int Polls;

Dots DotsOf(int colour)
{
    Dots d;
    // One recording can hold an erase in colour 0 and a drawing in 15; filtering by colour counts
    // them apart.
    for (const RecordedCall &c : Recording.calls)
        if (c.op == "PutPixel" && c.args[2] == colour) {
            d.count++;
            d.columns.insert(c.args[0]);
            d.rows.insert(c.args[1]);
        }
    return d;
}

} // namespace

// The grid spans 1.2 times the window, 768 x 508.8 pixels, and the scale is world units per pixel.
// Step 10 at scale 1 gives 76.8 by 50.88, rounded to 77 by 51. At scale 0.5 the same step is 20
// pixels, which gives 38 by 25. The limit lies between dots 10 pixels apart, which are drawn, and
// 9 apart, which are not.
TEST(Grid, DrawnOnlyWhereItStaysReadable)
{
    struct Case {
        Real32 scale, step;
        size_t columns, rows;
    };
    // A NaN compares false with everything, so a plain test for a step of zero or less would let
    // it through.
    const Real32 nan = std::numeric_limits<Real32>::quiet_NaN();
    const Case cases[] = {
        {1, 4, 0, 0},       // dots 4 pixels apart
        {1, 10, 77, 51},    // 76.8 columns round to 77
        {1, 9, 0, 0},       // 85 columns
        {0.5f, 10, 38, 25}, // 38.4 and 25.44
        {2, 10, 0, 0},      // 153.6 columns
        {1, 0, 0, 0},       {1, -3, 0, 0}, {1, nan, 0, 0},
    };
    for (const Case &c : cases) {
        StartRecordingGrid();
        ViewState.ScaleX = ViewState.ScaleY = c.scale;
        WID_SET_GRID_STEP(c.step);
        WID_GRID(15);
        const Dots d = DotsOf(15);
        EXPECT_EQ(d.columns.size(), c.columns) << c.scale << " " << c.step;
        EXPECT_EQ(d.rows.size(), c.rows) << c.scale << " " << c.step;
        EXPECT_EQ(d.count, c.columns * c.rows);
        // A refused grid must not touch the device at all, not even its write mode. A drawn one
        // must end by going back to copy mode, or whatever is drawn next would be combined with
        // the picture.
        if (c.columns == 0)
            EXPECT_TRUE(Recording.calls.empty()) << c.scale << " " << c.step;
        else
            EXPECT_EQ(Recording.calls.back(), (RecordedCall{"SetWriteMode", {0}}));
    }
    StartRecordingGrid();
    // The step of 10 would be drawn, so the flag alone keeps the grid away here.
    ViewState.GridOn = 0;
    WID_GRID(15);
    EXPECT_EQ(DotsOf(15).count, 0u);
}

TEST(Grid, ColourZeroPaintsInCopyMode)
{
    // Exclusive-or with 0 changes no pixel, so erasing in colour 0 works only in copy mode; other
    // colours switch to exclusive-or before the first dot.
    StartRecordingGrid();
    WID_GRID(0);
    EXPECT_EQ(DotsOf(0).count, 77u * 51u);
    for (const RecordedCall &c : Recording.calls)
        EXPECT_NE(c, (RecordedCall{"SetWriteMode", {1}}));
    StartRecordingGrid();
    WID_GRID(15);
    EXPECT_EQ(Recording.calls.front(), (RecordedCall{"SetWriteMode", {1}}));
}

TEST(Grid, AKeyStopsItAfterTheCurrentColumn)
{
    StartRecordingGrid();
    Polls = 0;
    // The poll answers yes the third time. Three full columns, 153 dots, show that a column is
    // finished before the keyboard is polled; polling first would leave two.
    GraphicsDevice.KeyPressed = [] { return ++Polls == 3; };
    WID_GRID(15);
    EXPECT_EQ(Polls, 3);
    const Dots d = DotsOf(15);
    EXPECT_EQ(d.columns.size(), 3u);
    EXPECT_EQ(d.count, 3u * 51u);
}

TEST_F(DesignerScreen, GridLeavesAWaitingKeyQueued)
{
    // The key waits before the grid starts, so the grid stops early, yet it may only look at the
    // queue and not take the key.
    EnqueueKey('k');
    WID_GRID(15);
    ASSERT_EQ(KeyQueue.count, 1);
    EXPECT_EQ(GraphicsDevice.ReadKey(), 'k');
}

TEST_F(DesignerScreen, GridTwiceLeavesThePicture)
{
    WID_LOAD_VIEW(VIEW_STANDARD, 4);
    FillSurface(0);
    GraphicsDevice.SetColor(10);
    for (int16_t y = 20; y < 400; y += 3) {
        GraphicsDevice.MoveTo(10, y);
        GraphicsDevice.LineTo(600, static_cast<int16_t>(y / 2));
    }
    const std::vector<uint32_t> picture = Snapshot();
    WID_GRID(15);
    // Without this check an empty grid would also pass the comparison below.
    EXPECT_GT(ChangedSince(picture).size(), 1000u);
    WID_GRID(15);
    EXPECT_TRUE(ChangedSince(picture).empty());
}

TEST(GridStepCommand, AsksErasesSetsAndDraws)
{
    struct Case {
        const char *keys;
        int16_t gridOn;
        Real32 grid, cursor;
        size_t erased, drawn;
    };
    // Erasing uses the old step of 10, hence 77 x 51 dots even where the new step is not drawable.
    // Step 20 then draws 768/20 = 38.4 by 508.8/20 = 25.44, rounded to 38 by 25. With the grid off
    // beforehand there is nothing to erase.
    const Case cases[] = {
        {"20\r", 1, 20, 20, 77 * 51, 38 * 25},
        {"-5\r", 1, -5, 10, 77 * 51, 0}, // stored, not drawn, cursor steps kept
        {"0 ", 1, 0, 10, 77 * 51, 0},
        {"\r", 1, 10, 10, 77 * 51, 77 * 51}, // nothing typed: the same grid again
        {"20\r", 0, 20, 20, 0, 38 * 25},    // the command turns the grid on
        {"\x1b", 1, 10, 10, 0, 0},          // cancelled
    };
    for (const Case &c : cases) {
        StartRecordingGrid(c.keys);
        ViewState.GridOn = c.gridOn;
        // The key starts as something else, so finding '0' afterwards proves that the command
        // stored it.
        KeyCode key = 'X';
        WID_ASK_GRID_STEP(&key);
        EXPECT_EQ(key, '0');
        EXPECT_FALSE(Recording.keysRanOut);
        EXPECT_EQ(ViewState.GridStep, c.grid) << c.keys;
        EXPECT_EQ(ViewState.GridStepY, c.grid) << c.keys;
        EXPECT_EQ(ViewState.CursorStepX, c.cursor) << c.keys;
        // Esc leaves the flag as it was; any other ending turns the grid on.
        EXPECT_EQ(ViewState.GridOn, c.keys[0] == '\x1b' ? c.gridOn : 1) << c.keys;
        EXPECT_EQ(DotsOf(0).count, c.erased) << c.keys;
        EXPECT_EQ(DotsOf(15).count, c.drawn) << c.keys;
    }
}
