// The title banner on the windowed device: its picture, its text lines, its wait and its repaint.
#include <gtest/gtest.h>

#include <string>

#include "device/windowed_device.h"
#include "shell/banner.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/support/golden.h"

namespace {

const char *const kTitle = " Конструктор сечений ";

class Banner : public DesignerScreen {
protected:
    void SetUp() override
    {
        DesignerScreen::SetUp();
        BANNER_START();
    }
};

void ExpectBannerOnSurface()
{
    ExpectSurfaceMatches("banner/golden/banner.png");
}

void PostKey(uint8_t c)
{
    PlatPostMessage(PLAT_MSG_CHAR, c, 0, 0, false, false);
}

} // namespace

TEST_F(Banner, DrawsTheBlockLettersAndTextLinesThenWaitsNinetyMilliseconds)
{
    TITLE_BANNER(Cp866(kTitle), 2.1f, 2005);
    ExpectBannerOnSurface();
    EXPECT_EQ(RedrawPresenter.delays, std::vector<int32_t>(9, 10));
    // 640 x 480: a = (640 - 20) / 80 = 7.75 -> 8; b = 424 / 50 = 8.48 -> 8; 23 lines drawn.
    EXPECT_EQ(BannerState.CellWidth, 8);
    EXPECT_EQ(BannerState.LineUnit, 8);
    EXPECT_EQ(BannerState.Line, 23);
}

TEST_F(Banner, TextLines)
{
    const std::string title = kTitle;
    EXPECT_EQ(Utf8(BannerTitleLine(Cp866(title))), std::string(30, ' ') + title);
    // a title of 55 characters or more gets only the thirteen blanks
    const std::string wide(60, 'W');
    EXPECT_EQ(BannerTitleLine(wide), std::string(13, ' ') + wide);
    EXPECT_EQ(Utf8(BannerVersionLine(2.1f)),
              "    ░░░░░░░░░                     Версия 2.1                        ░░░░░░░░░");
    const std::string place = Utf8(BannerPlaceLine(2005));
    EXPECT_EQ(BannerPlaceLine(2005).size(), BannerVersionLine(2.1f).size());
    EXPECT_EQ(place.rfind("    ░░░░░░░░░", 0), 0u);
    EXPECT_NE(place.find("  2005  "), std::string::npos);
}

namespace {

// The third step of the wait wipes the rows of the letters and the text and asks for a repaint, as an
// uncovered window would.
void WipeAndRepaintAtThirdDelay(int32_t ms)
{
    RedrawDelayBegin(ms);
    if (RedrawPresenter.delays.size() == 3) {
        int32_t w = 0, h = 0;
        uint32_t *p = PlatSurface(&w, &h);
        for (int32_t i = 40 * w; i < 400 * w && i < w * h; i++)
            p[i] = 0x123456;
        PlatPostMessage(PLAT_MSG_PAINT, 0, 0, 0, false, false);
    }
}

// A key typed during the third step of the wait.
void KeyAtThirdDelay(int32_t ms)
{
    RedrawDelayBegin(ms);
    if (RedrawPresenter.delays.size() == 3)
        PostKey('7');
}

PresenterOps PresenterWithDelay(void (*delayBegin)(int32_t))
{
    PresenterOps ops = RedrawPresenterOps;
    ops.DelayBegin = delayBegin;
    return ops;
}

} // namespace

// A key waiting before the banner, or typed while it waits, ends the wait at once and stays queued for
// the main menu.
TEST_F(Banner, AKeyEndsTheWaitAndStaysQueued)
{
    PostKey('7');
    TITLE_BANNER(Cp866(kTitle), 2.1f, 2005);
    EXPECT_TRUE(RedrawPresenter.delays.empty());
    ASSERT_TRUE(GraphicsDevice.KeyPressed());
    EXPECT_EQ(GraphicsDevice.ReadKey(), '7');

    const PresenterOps ops = PresenterWithDelay(KeyAtThirdDelay);
    PlatUsePresenter(&ops);
    TITLE_BANNER(Cp866(kTitle), 2.1f, 2005);
    PlatUsePresenter(&RedrawPresenterOps);
    EXPECT_EQ(RedrawPresenter.delays.size(), 3u);
    ASSERT_TRUE(GraphicsDevice.KeyPressed());
    EXPECT_EQ(GraphicsDevice.ReadKey(), '7');
}

TEST_F(Banner, ARepaintWhileItIsUpDrawsTheBannerAgain)
{
    const PresenterOps ops = PresenterWithDelay(WipeAndRepaintAtThirdDelay);
    PlatUsePresenter(&ops);
    RepaintHook = BANNER_REPAINT;
    TITLE_BANNER(Cp866(kTitle), 2.1f, 2005);
    PlatUsePresenter(&RedrawPresenterOps);
    EXPECT_EQ(RedrawPresenter.delays.size(), 9u);
    ExpectBannerOnSurface();
}
