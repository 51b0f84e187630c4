// The designer started on a 640 x 480 drawing area with a small picture, played by the headless
// presenter from a key script, with counters of the redraws and of the panel draws.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "geometry/buffer.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/support/files.h"
#include "tests/support/fixed_extents.h"
#include "tests/support/script_play.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "view/menu.h"
#include "view/views.h"

// What the picture hooks and the counting device slot saw.
struct MenuWatchRecord {
    int redraws;    // calls of the picture hook
    int panelFills; // fills of the whole band: two for every panel draw, one for every cleared band
    void (*fillPoly)(int16_t n, const ScreenPoint *points); // the device's own slot
};
inline MenuWatchRecord MenuWatch;

// The picture: the window cleared and framed, then a plate and a post.
inline void MenuTestPicture(void)
{
    MenuWatch.redraws++;
    WID_SCREEN_RESET();
    GraphicsDevice.SetColor(14);
    BUF_CLEAR();
    BUF_BEGIN();
    BUF_POINT(0, 0, 0);
    BUF_POINT(200, 0, 0);
    BUF_POINT(200, 100, 0);
    BUF_POINT(0, 100, 0);
    BUF_POINT(0, 0, 0);
    BUF_END();
    BUF_BEGIN();
    BUF_POINT(250, 50, 0);
    BUF_POINT(250, 50, 80);
    BUF_END();
    BUF_FLUSH();
}

inline void CountingFillPoly(int16_t n, const ScreenPoint *points)
{
    if (n == -4 && points[0].x == 0 && points[0].y == 0 && points[2].x == ViewState.ScreenWidth &&
        points[2].y == TextMetrics.PanelHeight)
        MenuWatch.panelFills++;
    MenuWatch.fillPoly(n, points);
}

inline PresenterOps MenuScriptOps;

class MenuScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = FreshTestFolder("menu");
        Start();
    }
    void TearDown() override
    {
        Stop();
        std::filesystem::remove_all(dir);
    }

    // The designer's start, the menu's start, the picture hooks and a view that shows the picture.
    void Start()
    {
        StartDesigner(640, 480);
        MENU_START();
        MenuWatch = MenuWatchRecord{0, 0, GraphicsDevice.FillPoly};
        GraphicsDevice.FillPoly = CountingFillPoly;
        WID_RIS = MenuTestPicture;
        UseFixedExtents(0, 0, 250, 100); // the plate and the post seen from the front
        ViewState.ArrowMode = 0;
        ViewState.Aspect = 1;
        FitWorldWindow(-10, -10, 300, 150);
        WID_STORE_VIEW(VIEW_WINDOW, 1);
    }
    void Stop()
    {
        BUF_SHUTDOWN();
        FreeStrokeFont();
    }
    // A case of a table that needs the start afresh.
    void Restart()
    {
        Stop();
        Start();
    }

    // From now on the keyboard and the pointer are the script's; shots land in the test's folder.
    void Play(const std::string &script)
    {
        ASSERT_TRUE(ScriptedPresenter(script, dir, &MenuScriptOps));
        PlatUsePresenter(&MenuScriptOps);
    }

    // The device state the presenter wrote beside a shot.
    std::string ShotState(const std::string &name) const
    {
        return ReadBytes(dir / (name + ".txt"));
    }

    std::filesystem::path dir;
};

// Drawing-surface pixels inside buttons of the panel on 640 x 480 (band from row 424): the item
// buttons are 194 wide and 14 high from row 437, the view block's buttons 18 square from x 582.
constexpr int16_t BAND_TOP = 424;
inline int16_t ItemX(int item)
{
    return static_cast<int16_t>((item - 1) / 3 * 194 + 20);
}
inline int16_t ItemY(int item)
{
    return static_cast<int16_t>(BAND_TOP + 13 + (item - 1) % 3 * 14 + 6);
}
// Column and row 0..2 of the view block.
inline int16_t BlockX(int column)
{
    return static_cast<int16_t>(582 + column * 18 + 9);
}
inline int16_t BlockY(int row)
{
    return static_cast<int16_t>(BAND_TOP + row * 18 + 9);
}
// A click script event at a pixel.
inline std::string Click(int x, int y)
{
    return "<LClick " + std::to_string(x) + "," + std::to_string(y) + "> ";
}
