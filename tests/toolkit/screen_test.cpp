// Tests of the screen layout and the band: metrics, clip rectangles, prompts, the screen frame and
// the typed entry of numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/recording_device.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

namespace {

// The device calls that fn makes, recorded apart from those recorded so far.
std::vector<RecordedCall> CallsOf(const std::function<void()> &fn)
{
    // The first swap parks the earlier calls and leaves the recording empty for fn; the second
    // puts them back and leaves fn's calls in saved. Only the call list is set apart: colours,
    // viewport or keys that fn changes stay changed.
    std::vector<RecordedCall> saved;
    saved.swap(Recording.calls);
    fn();
    saved.swap(Recording.calls);
    return saved;
}

// The two vectors must be different ones, since insert may not take its range from the vector it
// grows.
void Append(std::vector<RecordedCall> *to, const std::vector<RecordedCall> &more)
{
    to->insert(to->end(), more.begin(), more.end());
}

// Starts the font and the screen on a recording drawing area of the given size.
void StartScreen(int16_t maxX, int16_t maxY, std::string keys = "")
{
    // Comes first because it replaces the whole Recording, size and key script included, and the
    // toolkit's start-up runs on that device.
    InstallRecordingDevice(maxX, maxY, std::move(keys));
    StrokeFontStart();
    ScreenMetricsStart();
    ViewState = ViewStateRecord{};
    // This margin makes the inset clip {1, 1, 639, 423} that the 640 x 480 tests expect.
    ViewState.ViewportMargin = 1;
    ColourScheme = ColourSchemeRecord{15, 0, 9, 9, 9};
    ComputeTextMetrics();
    ComputeLayout();
    // Drops whatever start-up recorded, so a test compares its own calls only.
    Recording.calls.clear();
}

// Gives every test a 640 x 480 screen with no keys; a test that needs keys or another size calls
// StartScreen again in its body.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { StartScreen(640, 480); }
    void TearDown() override { FreeStrokeFont(); }
};

TEST_F(ScreenTest, MetricsAndLayoutFollowTheDrawingAreaSize)
{
    struct Case {
        int16_t maxX, maxY;
        int16_t textSize, charWidth, lineHeight, panelHeight, columnWidth, drawHeight;
    };
    // The panel is four lines and 4 pixels high, and the drawing gets the rest: 4 * 13 + 4 = 56,
    // and 480 - 56 = 424. The pair 800 and 801 pins the width at which characters go from 7 to 10
    // pixels while the text size stays 10. The smallest area keeps the text of 640 x 480, which
    // leaves it 44 rows to draw in.
    const Case cases[] = {
        {640, 480, 7, 7, 13, 56, 194, 424},
        {1024, 768, 13, 10, 19, 80, 314, 688},
        {800, 600, 10, 7, 16, 68, 244, 532},
        {801, 600, 10, 10, 16, 68, 244, 532},
        {200, 100, 7, 7, 13, 56, 48, 44},
    };
    for (const Case &c : cases) {
        StartScreen(c.maxX, c.maxY);
        SCOPED_TRACE(std::to_string(c.maxX) + " x " + std::to_string(c.maxY));
        EXPECT_EQ(TextMetrics.TextSize, c.textSize);
        EXPECT_EQ(TextMetrics.CharWidth, c.charWidth);
        EXPECT_EQ(TextMetrics.LineHeight, c.lineHeight);
        EXPECT_EQ(TextMetrics.PanelHeight, c.panelHeight);
        EXPECT_EQ(TextMetrics.ColumnWidth, c.columnWidth);
        EXPECT_EQ(ViewState.ScreenWidth, c.maxX);
        EXPECT_EQ(ViewState.ScreenHeight, c.maxY);
        EXPECT_EQ(ViewState.DrawHeight, c.drawHeight);
        EXPECT_EQ(ViewState.Viewport.left, 0);
        EXPECT_EQ(ViewState.Viewport.top, 0);
        EXPECT_EQ(ViewState.Viewport.width, c.maxX);
        EXPECT_EQ(ViewState.Viewport.height, c.drawHeight);
        // Integer halves less one: 640 gives 319, 801 gives 399.
        EXPECT_EQ(ViewState.CentreX, c.maxX / 2 - 1);
        EXPECT_EQ(ViewState.CentreY, c.drawHeight / 2 - 1);
    }
}

TEST_F(ScreenTest, ClipRectanglesOfTheViewport)
{
    ViewState.Viewport = {10, 20, 300, 200};
    ClipToViewport();
    ClipToInsetViewport();
    // The full clip ends at 10 + 300 = 310 across but at 20 + 200 - 1 = 219 down. The inset takes
    // the margin of 1 off each side, 309 and 219, so both clips share their bottom row.
    const std::vector<RecordedCall> expected = {{"SetViewPort", {10, 20, 310, 219}},
                                                {"SetViewPort", {11, 21, 309, 219}}};
    EXPECT_EQ(Recording.calls, expected);
}

TEST_F(ScreenTest, ClearMessageAreaShadesTheBandAndStaysOnIt)
{
    // Colours unlike the scheme's own, so that the fill and the text colour can be told apart in
    // the record.
    ColourScheme.panel = 7;
    ColourScheme.text = 14;
    ClearMessageArea();
    // The polygon is given relative to the clip, hence 56 = 480 - 424 for its height. No
    // SetViewPort follows, so the clip stays on the band.
    const std::vector<RecordedCall> expected = {
        {"SetViewPort", {0, 424, 640, 480}},
        {"ClearViewPort", {}},
        {"SetColor", {7}},
        {"FillPoly", {-4, 0, 0, 640, 0, 640, 56, 0, 56}},
        {"SetColor", {14}},
    };
    EXPECT_EQ(Recording.calls, expected);
}

TEST_F(ScreenTest, PromptRowsStandOneLineApartAndOnlyRowZeroClears)
{
    ShowPrompt(0, "A");
    // The clearing is taken from ClearMessageArea itself; its calls are spelled out in the test
    // above.
    std::vector<RecordedCall> expected = CallsOf([] { ClearMessageArea(); });
    expected.push_back({"SetColor", {15}});
    expected.push_back({"SetViewPort", {0, 424, 640, 480}});
    Append(&expected, CallsOf([] { DrawText("A", 1, 13, 7, 7); }));
    expected.push_back({"SetViewPort", {1, 1, 639, 423}});
    EXPECT_EQ(Recording.calls, expected);

    Recording.calls.clear();
    ShowPrompt(2, "A");
    // Row 2 starts without the clearing calls, so rows already shown remain. Its text stands at 13
    // + 2 * 14 = 41, a row being the line height of 13 and one pixel.
    expected = {{"SetColor", {15}}, {"SetViewPort", {0, 424, 640, 480}}};
    Append(&expected, CallsOf([] { DrawText("A", 1, 13 + 28, 7, 7); }));
    expected.push_back({"SetViewPort", {1, 1, 639, 423}});
    EXPECT_EQ(Recording.calls, expected);
}

TEST_F(ScreenTest, ResetScreenFramesTheDrawingAreaAndDrawsTheIndicator)
{
    // A viewport unlike the full one, so the sizes checked at the end show that ResetScreen
    // replaced it.
    ViewState.Viewport = {5, 5, 100, 100};
    ColourScheme.text = 14;
    IndicatorColour = 4;
    ResetScreen();
    std::vector<RecordedCall> expected = {
        {"SetViewPort", {0, 0, 640, 423}},
        {"SetBkColor", {0}},
        {"ClearViewPort", {}},
        {"ClearDepth", {}},
        {"SetColor", {9}},
        {"SetLineStyle", {0, 0, 3}},
        {"MoveTo", {0, 0}},
        {"LineTo", {638, 0}},
        {"LineTo", {638, 421}},
        {"LineTo", {0, 421}},
        {"LineTo", {0, 0}},
        {"SetLineStyle", {0, 0, 1}},
        {"SetViewPort", {1, 1, 639, 423}},
        {"SetColor", {0}},
    };
    // The indicator's ground: nine rows in colour 0, from x 2 to 25.
    for (int y = 2; y <= 10; ++y) {
        expected.push_back({"MoveTo", {2, y}});
        expected.push_back({"LineTo", {25, y}});
    }
    expected.push_back({"SetColor", {4}});
    // Eight rows in IndicatorColour over the left end of that ground, one row shorter than it.
    for (int y = 2; y <= 9; ++y) {
        expected.push_back({"MoveTo", {2, y}});
        expected.push_back({"LineTo", {8, y}});
    }
    expected.push_back({"SetColor", {15}});
    Append(&expected, CallsOf([] { DrawText("0", 9, 9, 7, 7); }));
    EXPECT_EQ(Recording.calls, expected);
    EXPECT_EQ(ViewState.Viewport.width, 640);
    EXPECT_EQ(ViewState.Viewport.height, 424);
}

// Keys typed and what must come of them: result 1 for a number read, 0 for Enter on an empty
// field, -1 for a cancel. With 0 and -1 the value stays at the 3.25 it started from.
struct EntryCase {
    std::string keys;
    int16_t result;
    Real32 value;
};

TEST_F(ScreenTest, NumberEntryReadsTypedNumbers)
{
    // Closing bracket and blank confirm like Enter, and the opening bracket cancels like Esc.
    // Backspace in an empty field does nothing. The case that starts with a zero byte needs its
    // explicit length, as the literal would otherwise end there. In the last case two backspaces
    // turn the refused 1.2.3 into 1.2.
    const EntryCase cases[] = {
        {"12,5\r", 1, 12.5f}, // the comma is the decimal point
        {",5\r", 1, 0.5f},
        {"-.5\r", 1, -0.5f},
        {"3.5e8\r", 1, 3.5e8f},
        {"2E-3\r", 1, 0.002f},
        {"+4.25\r", 1, 4.25f},
        {"\r", 0, 3.25f},
        {"\b\b7\r", 1, 7.0f},
        {"1\b2\r", 1, 2.0f},
        {"0.1\r", 1, 0.1f},
        {"7\x1a\r", 1, 7.0f},                // Ctrl+Z cannot be typed here
        {std::string("\0K5\r", 4), 1, 5.0f}, // an extended key does nothing
        {"12]", 1, 12.0f},
        {"12 ", 1, 12.0f},
        {"12[", -1, 3.25f},
        {"12\x1b", -1, 3.25f},
        // refused: the field stays open, Esc still cancels, a correction is read
        {"abc\r\x1b", -1, 3.25f},
        {"-\r\x1b", -1, 3.25f},
        {"e5\r\x1b", -1, 3.25f},
        {"1.2.3\r\x1b", -1, 3.25f},
        {"1-2\r\x1b", -1, 3.25f},
        {"3e\r\x1b", -1, 3.25f},
        {"1e39\r\x1b", -1, 3.25f},
        {std::string(40, '9') + "\r\x1b", -1, 3.25f}, // beyond the 32-bit range
        {"1.2.3\r\b\b\r", 1, 1.2f},
    };
    for (const EntryCase &c : cases) {
        StartScreen(640, 480, c.keys);
        Real32 value = 3.25f;
        // 99 is no outcome of an entry, so a result left unset shows.
        int16_t result = 99;
        NumberEntry(Cp866("Ширина"), &value, &result);
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(value, c.value);
        // Every key was taken and none asked for beyond the script. This is what proves a refusal
        // keeps the field open: had Enter closed it, the Esc after it would be left over.
        EXPECT_EQ(Recording.nextKey, c.keys.size());
        EXPECT_FALSE(Recording.keysRanOut);
        const std::vector<RecordedCall> &calls = Recording.calls;
        // An assertion that stops the test, because the lines below index the list from both ends.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), (RecordedCall{"MouseCapture", {424}}));
        EXPECT_EQ(calls[calls.size() - 2], (RecordedCall{"SetViewPort", {1, 1, 639, 423}}));
        EXPECT_EQ(calls.back(), (RecordedCall{"MouseRelease", {}}));
        // The 300 ms pause marks an accepted number; an empty entry and a cancel go without it.
        const bool confirmed =
            std::find(calls.begin(), calls.end(), RecordedCall{"Delay", {300}}) != calls.end();
        EXPECT_EQ(confirmed, c.result == 1);
    }
}

TEST_F(ScreenTest, NumberEntryDrawsTheFieldColumnByColumn)
{
    // The second backspace meets an empty field, so the expected calls hold a single erasure.
    StartScreen(640, 480, "7\b\b9\r");
    Real32 value = 3.25f;
    int16_t result = 0;
    NumberEntry("L", &value, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value, 9.0f);

    // Columns are 8 pixels wide; the first typed character stands in column 1 + 19 + 1.
    std::vector<RecordedCall> expected = {{"MouseCapture", {424}}};
    // Column 21 at 8 pixels is x 168. A character is erased by drawing it again in colour 0, after
    // which the 9 goes to the same place in colour 15. Enter then repeats the text at column 24
    // (192) and the value read at column 29 (232).
    Append(&expected, CallsOf([] {
        ClearMessageArea();
        DrawText("L     3.250000 = ", 5, 13, 7, 7);
        DrawText("7", 168, 13, 7, 7);
        Record("SetColor", {0});
        Record("SetWriteMode", {0});
        DrawText("7", 168, 13, 7, 7);
        Record("SetColor", {15});
        DrawText("9", 168, 13, 7, 7);
        DrawText("9", 192, 13, 7, 7);
        Record("Delay", {100});
        DrawText("     9.000", 232, 13, 7, 7);
        Record("Delay", {300});
        Record("SetViewPort", {1, 1, 639, 423});
        Record("MouseRelease", {});
    }));
    EXPECT_EQ(Recording.calls, expected);
}

// A refused number leaves its text in the field and says why on the row below; the correction
// typed after it stands where the text goes on.
TEST_F(ScreenTest, NumberEntryRefusesWithAWordAndKeepsTheText)
{
    // The first Enter meets "7x" and is refused, the backspace takes the x away, and the second
    // Enter reads 7.
    StartScreen(640, 480, "7x\r\b\r");
    Real32 value = 3.25f;
    int16_t result = 0;
    NumberEntry("L", &value, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value, 7.0f);

    std::vector<RecordedCall> expected = {{"MouseCapture", {424}}};
    // The refusal clears the band, so label and typed text are drawn anew before the reason
    // appears at 13 + 14 = 27, one row down. The erasure of the x follows at its old place, 176.
    Append(&expected, CallsOf([] {
        ClearMessageArea();
        DrawText("L     3.250000 = ", 5, 13, 7, 7);
        DrawText("7", 168, 13, 7, 7);
        DrawText("x", 176, 13, 7, 7);
        ClearMessageArea();
        DrawText("L     3.250000 = ", 5, 13, 7, 7);
        DrawText("7", 168, 13, 7, 7);
        DrawText("x", 176, 13, 7, 7);
        DrawText(Cp866("Лишние знаки после числа"), 5, 27, 7, 7);
        Record("SetColor", {0});
        Record("SetWriteMode", {0});
        DrawText("x", 176, 13, 7, 7);
        Record("SetColor", {15});
        DrawText("7", 192, 13, 7, 7);
        Record("Delay", {100});
        DrawText("     7.000", 232, 13, 7, 7);
        Record("Delay", {300});
        Record("SetViewPort", {1, 1, 639, 423});
        Record("MouseRelease", {});
    }));
    EXPECT_EQ(Recording.calls, expected);
}

TEST_F(ScreenTest, NumberEntryIgnoresThe256thCharacter)
{
    // The field holds 255 characters. Had the 5 after the zeros been taken, the value would be 5
    // and not 0.
    const std::string full(255, '0');
    StartScreen(640, 480, full + "5\r");
    Real32 value = 3.25f;
    int16_t result = 0;
    NumberEntry("L", &value, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value, 0.0f);
    // A copy, since the next StartScreen empties the recording.
    const std::vector<RecordedCall> withExtra = Recording.calls;

    StartScreen(640, 480, full + "\r");
    value = 3.25f;
    NumberEntry("L", &value, &result);
    // The same calls with and without the extra key: it draws nothing either.
    EXPECT_EQ(Recording.calls, withExtra);
}

} // namespace
