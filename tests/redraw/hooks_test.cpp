// The hook slots' defaults, the library start and the starting values of the view record.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "geometry/replay.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/toolkit/recording_device.h"
#include "toolkit/screen.h"
#include "view/redraw.h"
#include "view/views.h"

namespace {

// The recording device on a 640 x 480 area with the band laid out and the hooks at their defaults.
void StartRecording(const std::string &keys)
{
    // The library starts come first because ToolkitStart puts its own calls into the device table.
    // The text metrics and the layout follow the recording device, whose size they depend on.
    ToolkitStart();
    WID_START();
    InstallRecordingDevice(640, 480, keys);
    ComputeTextMetrics();
    ComputeLayout();
}

// The device calls of one prompt on row 0.
std::vector<RecordedCall> PromptCalls(const char *utf8)
{
    // The recording is emptied before the prompt, so that the copy holds this prompt alone, and
    // again after it, so that the calls of the slot under test start from an empty list.
    Recording.calls.clear();
    ShowPrompt(0, Cp866(utf8));
    std::vector<RecordedCall> calls = Recording.calls;
    Recording.calls.clear();
    return calls;
}

} // namespace

TEST(Hooks, UndefinedSlotsShowTheirNameAndTakeOneKey)
{
    struct Case {
        const char *prompt;
        void (*call)(void);
        std::string keys;
        size_t keysTaken;
    };
    // The spare keys show that a slot takes no more than its one key. The last string needs its
    // explicit length, since the leading zero byte would otherwise end it at once; taking two of
    // its three characters leaves the 'z'.
    const Case cases[] = {
        {"Не определена процедура WID_RIS", [] { WID_RIS(); }, "ab", 1},
        {"Не определена процедура WID_DELLAST", [] { WID_DELLAST(); }, "\r\r", 1},
        {"Не определена процедура WID_GRAN",
         [] {
             Real32 box[4] = {1, 2, 3, 4};
             WID_GRAN(&box[0], &box[1], &box[2], &box[3]);
             for (int k = 0; k < 4; k++)
                 EXPECT_EQ(box[k], k + 1.0f) << "the default leaves the box as the caller started it";
         },
         "x", 1},
        // an extended key goes with its scan code, which would otherwise reach the caller as "H"
        {"Не определена процедура WID_RIS", [] { WID_RIS(); }, std::string("\0Hz", 3), 2},
    };
    for (const Case &c : cases) {
        StartRecording(c.keys);
        // The expected calls are made after the restart, under the same layout as the slot's own
        // prompt. Since nextKey is compared further down, ShowPrompt itself must read no key.
        const std::vector<RecordedCall> expected = PromptCalls(c.prompt);
        c.call();
        EXPECT_EQ(Recording.calls, expected) << c.prompt;
        EXPECT_EQ(Recording.nextKey, c.keysTaken) << c.prompt;
        EXPECT_FALSE(Recording.keysRanOut) << c.prompt;
    }
}

TEST(Hooks, PrinterMessageStaysHalfASecond)
{
    StartRecording("");
    std::vector<RecordedCall> expected = PromptCalls("Реализовано в другой версии программы");
    // The delay is recorded with its 500 milliseconds, so the test does not wait. The message must
    // take no key, as the queue is empty.
    expected.push_back(RecordedCall{"Delay", {500}});
    WID_PRINT();
    EXPECT_EQ(Recording.calls, expected);
    EXPECT_EQ(Recording.nextKey, 0u);
}

TEST(Hooks, StartFillsEverySlot)
{
    StartRecording("");
    // Comparing addresses tells which function fills a slot without running it; the Ctrl-Z slot is
    // called instead, because what matters there is that it shows no prompt.
    EXPECT_EQ(WID_INIT, &WID_RESET);
    EXPECT_EQ(WID_OVERLAY, &WID_DRAW_OVERLAY);
    EXPECT_EQ(WID_CURSOR_SHAPE, &WID_CROSSHAIR);
    WID_CTRLZ();
    EXPECT_TRUE(Recording.calls.empty()) << "Ctrl-Z does nothing by default";
    // The comparison is exact, so the record must keep the double-precision sine and cosine of
    // this very angle; rounding them to Real32 would fail here.
    EXPECT_EQ(ViewState.RotSin, std::sin(0.2617993901));
    EXPECT_EQ(ViewState.RotCos, std::cos(0.2617993901));
    EXPECT_EQ(ViewState.Layout, 1);
}

TEST_F(DesignerScreen, ResetGivesTheStartingView)
{
    const ViewStateRecord &vs = ViewState;
    EXPECT_EQ(vs.ScreenWidth, 640);
    EXPECT_EQ(vs.DrawHeight, 424);
    EXPECT_EQ(vs.Viewport.width, 640);
    EXPECT_EQ(vs.Viewport.height, 424);
    // The pan steps are a quarter of the drawing window: 640/4 = 160 and 424/4 = 106. The height
    // is the 424 left above the band, not the full 480.
    EXPECT_EQ(vs.PanStepX, 160);
    EXPECT_EQ(vs.PanStepY, 106);
    // About 0.992. The quotient is formed in long double and rounded once to Real32, so that exact
    // equality can hold.
    EXPECT_EQ(vs.Aspect, static_cast<Real32>((172.0L / 640) / (130.0L / 480)));
    EXPECT_EQ(vs.ScaleX, 1.0f);
    EXPECT_EQ(vs.ShiftY, 0.0f);
    // The matrices start as the identity, checked on samples of the two view tables, except window
    // 7, which is compared with a standard view.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            const Real64 one = r == c ? 1 : 0;
            EXPECT_EQ(vs.ViewMatrix[r][c], one);
            EXPECT_EQ(vs.PlaneMatrix[r][c], one);
            EXPECT_EQ(vs.UserViews[9].matrix[r][c], one);
            EXPECT_EQ(vs.WindowViews[6].matrix[r][c], one);
            EXPECT_EQ(vs.WindowViews[7].matrix[r][c], StandardViews[4][r][c]) << "window 7 starts in view 4";
        }
    EXPECT_EQ(vs.UserViews[1].scaleY, 1.0f);
    EXPECT_EQ(vs.WindowViews[7].shiftX, 0.0f);
    EXPECT_EQ(vs.GridStep, 10.0f);
    EXPECT_EQ(vs.GridStepY, 10.0f);
    EXPECT_EQ(vs.CursorStepZ, 10.0f);
    EXPECT_EQ(vs.ArrowMode, 1);
    EXPECT_EQ(vs.AxesOn, 1);
    EXPECT_EQ(vs.PlaneFrameOn, 0);
    EXPECT_EQ(vs.GridOn, 1);
    EXPECT_EQ(vs.PlaneDepth, 0.0f);
    EXPECT_EQ(PlotPen, 15);
    EXPECT_EQ(ClickDelay, 1);
}
