// The toolkit's start, the screen start, the world-window fit, the command line and the small helpers.
#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "tests/toolkit/recording_device.h"
#include "toolkit/stroke_font.h"
#include "toolkit/toolkit_start.h"
#include "toolkit/view_state.h"

// Drives the toolkit's start-up and small helpers and checks the values they leave behind. The
// start-up and fitting tests read results from global records such as ViewState, so each sets up
// the globals it depends on before its call. The command line, path and counter tests work on
// local variables handed over by address. Table-driven tests loop over their cases and print the
// input on a mismatch.
TEST(ToolkitStart, SetsTheDefaultsOfTheRun)
{
    // Values unlike the expected defaults go in first, so a start that skipped one of these fields
    // would fail below.
    ViewState.GridStep = 3;
    ColourScheme = ColourSchemeRecord{0, 7, 15, 0, 7};
    KeyboardLayout = 1;
    ToolkitStart();
    EXPECT_EQ(ViewState.ViewportMargin, 1);
    EXPECT_EQ(ViewState.GridStep, 0.0f);
    EXPECT_EQ(ColourScheme.text, 15);
    EXPECT_EQ(ColourScheme.panel, 0);
    EXPECT_EQ(ColourScheme.lightEdge, 9);
    EXPECT_EQ(ColourScheme.frame, 9);
    EXPECT_EQ(KeyboardLayout, 0);
    EXPECT_GT(StrokeFont.count['A'], 0);
    EXPECT_EQ(StrokeFont.count['A' + 256], StrokeFont.count['A']);
    EXPECT_EQ(GraphicsDevice.ReadKey(), ' ');
    EXPECT_FALSE(GraphicsDevice.KeyPressed());
}

TEST(ToolkitStart, ScreenStartOnASurfaceWithoutASizeKeepsSquarePixels)
{
    ToolkitStart();
    // Has to come between the two starts, so that ScreenStart meets a 0 x 0 surface, from which no
    // pixel ratio can be formed.
    InstallRecordingDevice(0, 0);
    ScreenStart();
    EXPECT_EQ(ViewState.Aspect, 1.0f);
    EXPECT_EQ(ViewState.ScaleY, 1.0f);
    EXPECT_EQ(ClickDelay, 1);
}

TEST(FitWorldWindow, FitsTheRectangleKeepingAspect)
{
    struct Case {
        Real32 x1, y1, x2, y2, aspect;
        Real32 scaleX, scaleY, shiftX, shiftY;
    };
    // The quotient is taken in long double and rounded once to Real32, because the checks below
    // compare exactly.
    const Real32 byHeight = static_cast<Real32>(320.0L / 417);
    const Real32 byWidth = static_cast<Real32>(100.0L / 633);
    // The larger of the two scales wins, so the whole window fits; the shift is the window's
    // centre, as in (-10 + 430) / 2 = 210.
    const Case cases[] = {
        // the height decides: 320/417 is above 440/633
        {-10, -10, 430, 310, 1, byHeight, byHeight, 210, 150},
        // no height: the width gives both
        {0, 5, 100, 5, 1, byWidth, byWidth, 50, 5},
        // no size at all: scale 1
        {7, 8, 7, 8, 1, 1, 1, 7, 8},
        // with Aspect 2 the width's scale is kept along x and halved along y
        {0, 0, 100, 0, 2, byWidth, byWidth / 2, 50, 0},
    };
    for (const Case &c : cases) {
        ViewState = ViewStateRecord{};
        ViewState.Viewport = {0, 0, 640, 424};
        ViewState.Aspect = c.aspect;
        FitWorldWindow(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(ViewState.ScaleX, c.scaleX) << c.x1 << " " << c.y2;
        EXPECT_EQ(ViewState.ScaleY, c.scaleY) << c.x1 << " " << c.y2;
        EXPECT_EQ(ViewState.ScaleZ, ViewState.ScaleX);
        EXPECT_EQ(ViewState.ShiftX, c.shiftX);
        EXPECT_EQ(ViewState.ShiftY, c.shiftY);
    }
}

TEST(FitWorldWindow, AWindowWithinTheAllowanceGetsAFiniteScale)
{
    ViewState = ViewStateRecord{};
    // The divisors 633 and 417 above are 7 less than 640 and 424. Here that leaves 0 and -4, yet
    // the scale is 10 / 1, so the divisor does not drop below 1.
    ViewState.Viewport = {0, 0, 7, 3};
    ViewState.Aspect = 1;
    FitWorldWindow(0, 0, 10, 10);
    EXPECT_EQ(ViewState.ScaleX, 10.0f);
    EXPECT_EQ(ViewState.ScaleY, 10.0f);
}

TEST(CommandLine, NameAndExtensionOfTheFirstArgument)
{
    struct Case {
        const char *argument;
        const char *name, *ext; // ext "*" where it is left as it was
    };
    // A dot counts only after the last separator, names are cut to 8 characters and extensions to
    // 4 with their dot, and a lone dot leaves ext alone.
    const Case cases[] = {
        {"PLAN.ZEL", "PLAN", ".ZEL"},
        {"PLAN", "PLAN", "*"},
        {"C:\\WORK\\PLAN", "PLAN", "*"},
        {"C:\\WORK\\", "", "*"},
        {"C:PLAN.Z", "PLAN", ".Z"},
        {"work/plans/PLATE.DAT", "PLATE", ".DAT"},
        {"C:\\WORK.OLD\\PLAN", "PLAN", "*"},
        {"LONGERNAME.TEXT", "LONGERNA", ".TEX"},
        {"PLAN.", "PLAN", "*"},
    };
    for (const Case &c : cases) {
        const Text args[1] = {c.argument};
        int16_t count = -1;
        Text name = "OLD", ext = "*";
        ReadCommandLine(1, args, &count, &name, &ext);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(name, c.name) << c.argument;
        EXPECT_EQ(ext, c.ext) << c.argument;
    }
    int16_t count = -1;
    Text name = "OLD", ext = ".X";
    // Without arguments the count is still written, while name and ext keep their old values.
    ReadCommandLine(0, nullptr, &count, &name, &ext);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(ext, ".X");
}

TEST(CommandLine, ArgumentIsReadToItsFirst79Characters)
{
    // the extension lies beyond the 79th character, so the name is what the cut leaves
    const Text args[1] = {std::string(70, 'D') + "\\ABCDEFGH.ZEL"};
    int16_t count = 0;
    Text name, ext = "*";
    // 70 letters, the backslash and 8 more letters make 79, so the dot is character 80.
    ReadCommandLine(1, args, &count, &name, &ext);
    EXPECT_EQ(name, "ABCDEFGH");
    EXPECT_EQ(ext, "*");
}

TEST(SplitPath, NoDotGivesADotAlone)
{
    Text name, ext;
    // Unlike ReadCommandLine, which leaves ext untouched here, SplitPath overwrites it.
    SplitPath("C:\\WORK\\PLAN", &name, &ext);
    EXPECT_EQ(name, "PLAN");
    EXPECT_EQ(ext, ".");
}

TEST(CycleNext, WrapsPastHighToLow)
{
    struct Case {
        int16_t i, low, high, next;
    };
    // A value already above high also goes to low, and 32767 must wrap without a 16-bit increment
    // turning it negative.
    const Case cases[] = {{3, 1, 5, 4}, {5, 1, 5, 1}, {9, 1, 5, 1}, {32767, 0, 32767, 0}};
    for (const Case &c : cases) {
        int16_t i = c.i;
        CycleNext(&i, c.low, c.high);
        EXPECT_EQ(i, c.next) << c.i;
    }
}
