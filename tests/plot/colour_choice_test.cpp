// The colour choice: where the marker may go, what each key does to the choice and the values, and the
// thickness dialogue before a plot with its band on the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "geometry/plot.h"
#include "geometry/replay.h"
#include "platform/png_image.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/golden.h"
#include "tests/toolkit/recording_device.h"
#include "toolkit/colour_choice.h"
#include "toolkit/screen.h"
#include "toolkit/view_state.h"

namespace {

using namespace std::string_literals;

// Runs ColourChoice directly on a 640 x 480 recording device. Keys come from Recording.keys, and
// the drawing calls are kept for checking.
class ColourChoiceKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRecordingDevice(640, 480);
        ViewState = ViewStateRecord{};
        ViewState.ViewportMargin = 1;
        ScreenMetricsStart();
        ComputeTextMetrics();
        ComputeLayout();
        ColourScheme = ColourSchemeRecord{15, 0, 15, 8, 9};
        StrokeFontStart();
    }
    void TearDown() override { FreeStrokeFont(); }
};

TEST_F(ColourChoiceKeys, KeysMoveTheMarkerChangeTheValuesAndEndTheChoice)
{
    // Extended keys: 0 then K (75) left, M (77) right, H (72) up, P (80) down, G (71) does nothing.
    struct Case {
        const char *name;
        int16_t start;
        bool showValues;
        // The s suffix on these literals keeps the zero bytes of extended keys; converted from a
        // plain literal, the string would end at the first zero.
        std::string keys;
        // The choice expected back, -1 when cancelled.
        int16_t choice;
        int16_t initial, value; // the marked colour's value before and after
    } cases[] = {
        {"left stops at colour 1", 3, false, "\0K\0K\0K\0K\r"s, 1, 1, 1},
        {"a start on colour 0 stays and is returned", 0, false, "\0K\r"s, 0, 1, 1},
        {"right stops at colour 15", 14, false, "\0M\0M]"s, 15, 1, 1},
        {"Esc cancels", 5, false, "\0M\x1b"s, -1, 1, 1},
        {"[ cancels", 5, false, "["s, -1, 1, 1},
        {"space accepts without values", 4, false, " "s, 4, 1, 1},
        {"other keys do nothing", 6, true, "x\0G\r"s, 6, 1, 1},
        {"a start beyond the swatches", 20, false, "\r"s, 15, 1, 1},
        {"a start below them", -1, false, "\r"s, 0, 1, 1},
        {"up steps the value", 5, true, "\0H\0H\0H\r"s, 5, 1, 4},
        {"down goes below 0", 2, true, "\0P\0P\0P\r"s, 2, 1, -2},
        {"the arrows step without the values shown", 2, false, "\0H\r"s, 2, 1, 2},
        {"up stops at the 16-bit end", 15, true, "\0H\r"s, 15, 32767, 32767},
        {"down stops at the other end", 15, true, "\0P\r"s, 15, -32768, -32768},
        {"space types the value", 9, true, " 7\r\r"s, 9, 1, 7},
        {"a typed value to the nearest integer", 9, true, " 2.5\r\r"s, 9, 1, 3},
        {"halves go away from zero", 9, true, " -2.5]\r"s, 9, 1, -3},
        {"a typed value beyond the 16-bit range", 9, true, " 99999\r\r"s, 9, 1, 32767},
        {"a cancelled entry leaves the value", 9, true, " 7\x1b\r"s, 9, 5, 5},
        {"an empty entry leaves the value", 9, true, " \r\r"s, 9, 5, 5},
    };
    // The rows share one fixture, so the key string and its read position are set anew for each.
    for (const Case &c : cases) {
        Recording.keys = c.keys;
        Recording.nextKey = 0;
        std::array<int16_t, COLOUR_CHOICE_COLOURS> values;
        values.fill(1);
        // The swatch whose value the row checks: the accepted colour, or after a cancel the start
        // held to 0..15. With start 20 accepted as 15, it is 15; with start 5 cancelled, it is 5.
        const int marked = c.choice >= 0 ? c.choice : c.start < 0 ? 0 : c.start > 15 ? 15 : c.start;
        values[static_cast<size_t>(marked)] = c.initial;
        // Copied after the initial value is set, so a step that lands on any other swatch shows up
        // as a difference.
        std::array<int16_t, COLOUR_CHOICE_COLOURS> expected = values;
        expected[static_cast<size_t>(marked)] = c.value;
        int16_t choice = c.start;
        ColourChoice(Cp866("Толщина"), c.showValues, &choice, values.data());
        EXPECT_EQ(choice, c.choice) << c.name;
        EXPECT_EQ(values, expected) << c.name;
        // With the next check this pins the exact end: no key is left over and none is asked for
        // beyond the string. A typed value therefore needs two keys, one to end the entry and one
        // to end the choice.
        EXPECT_EQ(Recording.nextKey, c.keys.size()) << c.name;
        EXPECT_FALSE(Recording.keysRanOut) << c.name;
    }
}

TEST_F(ColourChoiceKeys, TheChoiceEndsWithTheTextColourAndThePictureClip)
{
    Recording.keys = "\r";
    Recording.nextKey = 0;
    int16_t choice = 7;
    // No values are passed here, which goes with not showing them.
    ColourChoice(Cp866("Цвет линии"), false, &choice, nullptr);
    EXPECT_EQ(choice, 7);
    // The size is unsigned, so with fewer than two calls the index below would wrap round; the
    // assertion leaves the test first.
    ASSERT_GE(Recording.calls.size(), 2u);
    const RecordedCall &colour = Recording.calls[Recording.calls.size() - 2];
    const RecordedCall &clip = Recording.calls.back();
    // The order counts: the colour is set last but one, the clip last.
    EXPECT_EQ(colour, (RecordedCall{"SetColor", {15}}));
    EXPECT_EQ(clip, (RecordedCall{"SetViewPort", {1, 1, 639, 423}}));
}

using ThicknessDialogue = MenuScreen;

// Reads a 640 x 480 shot and returns its rows from BAND_TOP down, with their number in height. Any
// other size gives an empty result and leaves height untouched.
std::vector<uint32_t> ShotBand(const std::string &path, int32_t *height)
{
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    EXPECT_TRUE(PngRead(path, &pixels, &w, &h)) << path;
    if (w != 640 || h != 480)
        return {};
    *height = h - BAND_TOP;
    // Pixels lie row by row, one element each, so BAND_TOP * w skips the rows above the band.
    return std::vector<uint32_t>(pixels.begin() + BAND_TOP * w, pixels.end());
}

TEST_F(ThicknessDialogue, SetsThePassesPerPenAndTheSpacingWithTheBandAsDrawn)
{
    // Sets the starting thicknesses, 1 for pen 15 and 0 for the others, so it must come before the
    // 9 below.
    PLOT_START();
    Thickness[3] = 9; // one more shows as 10: the values line is erased as it was drawn
    // The marker starts on 15; Up on 15, two Rights that stay, Left to 14, Down on 14, then over to
    // 3 for one more; the shot shows the band with the marker on 3.
    std::string keys = "<Up> <Right> <Right> <Left> <Down>";
    // Eleven steps, k from 14 down to 4, take the marker from 14 to 3.
    for (int k = 14; k > 3; k--)
        keys += " <Left>";
    // The shot comes before Enter closes the choice; 0.5 then answers the spacing question.
    keys += " <Up> <Shot choice.png> <Enter> 0.5 <Enter>";
    Play(keys);
    // Pen and marker size start away from the 15 and 1 expected afterwards, so the checks prove
    // that PLOT_SETUP sets them.
    PlotPen = 7;
    MarkerSize = 3;
    PLOT_SETUP();
    std::vector<int16_t> expected(PLOT_PENS, 0);
    // From the starting values: 9 + 1 on pen 3, 0 - 1 on pen 14 and 1 + 1 on pen 15.
    expected[3] = 10;
    expected[14] = -1;
    expected[15] = 2;
    EXPECT_EQ(std::vector<int16_t>(Thickness, Thickness + PLOT_PENS), expected);
    EXPECT_EQ(StrokeSpacing, 0.5f);
    EXPECT_EQ(MarkerSize, 1.0f);
    EXPECT_EQ(PlotPen, 15);
    int32_t height = 0;
    const std::vector<uint32_t> band = ShotBand((dir / "choice.png").string(), &height);
    ASSERT_FALSE(band.empty());
    EXPECT_TRUE(MatchesGolden("plot/golden/thickness_choice.png", band.data(), 640, height));
    PLOT_SHUTDOWN();
}

} // namespace
