// The program's screens: the main menu over an example section, the calculation screen and the
// placement in the middle of a turn against their references, and the repaints of the banner and
// of the section from inside the waits that are up when they come.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/png_image.h"
#include "tests/shell/shell_fixture.h"
#include "toolkit/view_state.h"

namespace {

// The first rows of two shots are the same, and those of the first are not a plain fill.
::testing::AssertionResult SameDrawingArea(const std::string &a, const std::string &b, int32_t rows)
{
    std::vector<uint32_t> pa, pb;
    int32_t wa = 0, ha = 0, wb = 0, hb = 0;
    if (!PngRead(a, &pa, &wa, &ha) || !PngRead(b, &pb, &wb, &hb))
        return ::testing::AssertionFailure() << "a shot is missing";
    if (wa != wb || ha != hb || rows > ha)
        return ::testing::AssertionFailure() << "the shots differ in size";
    int differ = 0, unlike = 0, first = -1, last = -1;
    for (int32_t i = 0; i < rows * wa; i++) {
        if (pa[static_cast<size_t>(i)] != pb[static_cast<size_t>(i)]) {
            differ++;
            last = i / wa;
            if (first < 0)
                first = last;
        }
        unlike += pa[static_cast<size_t>(i)] != pa[0];
    }
    if (unlike == 0)
        return ::testing::AssertionFailure() << "nothing is drawn";
    if (differ > 0)
        return ::testing::AssertionFailure() << differ << " pixels differ, on rows " << first << " to " << last;
    return ::testing::AssertionSuccess();
}

TEST_F(ShellRun, ScreensMatchTheReferences)
{
    // Each script holds its first key until the main menu waits, so that no picture of the start
    // is cut short by a key typed ahead; "b" then fits the section into the window.
    struct Case {
        const char *shot;
        const char *keys; // "<Shot>" where the screen is up
    };
    const Case cases[] = {
        {"main_menu", "<Ahead 100000> b <Shot main_menu.png>"},
        {"calc_screen", "<Ahead 100000> b 6 <Shot calc_screen.png> <Esc>"},
        // the channel nearest the cursor, turned three steps up from its own direction
        {"place_turn", "<Ahead 100000> b 2 <Space> 0 <Up> <Up> <Up> <Shot place_turn.png> <Esc>"},
    };
    CopyExample("CHANNELS.ZEL");
    for (const Case &c : cases) {
        Run(std::string(c.keys) + " <C-z> 0", {"CHANNELS"});
        const std::string shot = std::string(c.shot) + ".png";
        EXPECT_TRUE(PngMatchesGolden("shell/golden/" + shot, (dir / shot).string())) << c.shot;
        KREMIKA_SHUTDOWN();
    }
}

TEST_F(ShellRun, ARepaintRedrawsWhatIsUp)
{
    struct Case {
        const char *what;
        std::vector<std::string> args;
        const char *keys;
    };
    // A resize clears the surface to the window's grey and asks for a repaint, which draws the
    // banner while it is up, and the section from inside the main menu's key wait afterwards.
    const Case cases[] = {
        {"the banner", {}, "<Shot before.png> <Resize 640,480> <Shot after.png> <C-z> 0"},
        {"the section", {"PLATE"}, "<Ahead 100000> <Shot before.png> <Resize 640,480> <Shot after.png> <C-z> 0"},
    };
    CopyExample("PLATE.ZEL");
    for (const Case &c : cases) {
        Run(c.keys, c.args);
        // the window down to its frame: the program clears it one row short of the band
        const int32_t rows = ViewState.Viewport.height - 1;
        EXPECT_TRUE(SameDrawingArea((dir / "before.png").string(), (dir / "after.png").string(), rows)) << c.what;
        KREMIKA_SHUTDOWN();
    }
}

} // namespace
