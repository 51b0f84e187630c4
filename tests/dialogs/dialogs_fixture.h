// The designer started on a 640 x 480 area in its starting view at scale 1, with an empty section drawn, a picture of the profiles'
// outlines, the key script played by the headless presenter, a log of the Delay calls and a folder of
// its own as the working directory.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "section/outline.h"
#include "section/profiles.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/support/files.h"
#include "tests/support/fixed_extents.h"
#include "tests/support/script_play.h"
#include "toolkit/stroke_font.h"
#include "view/cursor.h"
#include "view/hooks.h"
#include "view/redraw.h"
#include "view/menu.h"
#include "view/views.h"

// What the counting slots saw: the Delay calls, and the pixel under the watched point at each.
struct DialogWatchRecord {
    std::vector<int16_t> delays;
    int watchX, watchY;                 // drawing-area pixel, -1: none
    std::vector<uint32_t> watchedAtDelay;
    int pictures;                       // calls of the picture hook
    void (*delay)(int16_t ms);          // the device's own slot
};
inline DialogWatchRecord DialogWatch;

inline void WatchedDelay(int16_t ms)
{
    DialogWatch.delays.push_back(ms);
    if (DialogWatch.watchX >= 0)
        DialogWatch.watchedAtDelay.push_back(SurfacePixel(DialogWatch.watchX, DialogWatch.watchY));
    DialogWatch.delay(ms);
}

// The picture: the window cleared and framed, every profile's outline in white.
inline void OutlinePicture(void)
{
    DialogWatch.pictures++;
    WID_SCREEN_RESET();
    GraphicsDevice.SetColor(15);
    for (int16_t i = 1; i <= PROF_SLOTS_IN_USE(); i++) {
        PROF_OUTLINE(i);
        BUF_FLUSH();
    }
}
inline PresenterOps DialogScriptOps;

class SectionScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        dir = FreshTestFolder("dialogs");
        std::filesystem::current_path(dir);
        StartDesigner(640, 480);
        MENU_START();
        WID_CURSOR_START();
        PROF_START();
        WID_RIS = OutlinePicture;
        UseFixedExtents(-50, -25, 50, 25);
        DialogWatch = DialogWatchRecord{{}, -1, -1, {}, 0, GraphicsDevice.Delay};
        GraphicsDevice.Delay = WatchedDelay;
        WID_REDRAW(); // the window laid out as the program has it after its start
        DialogWatch.pictures = 0;
    }
    void TearDown() override
    {
        BUF_SHUTDOWN();
        FreeStrokeFont();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }

    // From now on the keyboard and the pointer are the script's; shots land in the test's folder.
    void Play(const std::string &script)
    {
        ASSERT_TRUE(ScriptedPresenter(script, dir, &DialogScriptOps));
        PlatUsePresenter(&DialogScriptOps);
    }

    // A profile in the next slot, with the default hatching.
    static void Add(int16_t kind, Real32 x, Real32 y, Real32 d1, Real32 d2, Real32 d3 = 2, Real32 d4 = 2,
                    Real32 d5 = 2)
    {
        ASSERT_TRUE(PROF_ADD(kind, x, y, 0, d1, d2, d3, d4, d5, 0, false));
    }

    // Empties the working directory (which stays the working directory).
    void EmptyDir() const
    {
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            std::filesystem::remove_all(entry.path());
    }

    std::filesystem::path home, dir;
};

// In the starting view the section point (a, b) is drawn at drawing-area pixel (a + 320, 211 - b),
// and the pointer on that pixel puts the cursor on it.
inline int PixelX(Real32 x)
{
    return static_cast<int>(x) + 320;
}
inline int PixelY(Real32 y)
{
    return 211 - static_cast<int>(y);
}
// A script move of the pointer onto a section point.
inline std::string MoveTo(int x, int y)
{
    return "<Move " + std::to_string(PixelX(static_cast<Real32>(x))) + "," +
           std::to_string(PixelY(static_cast<Real32>(y))) + "> ";
}
// A script click there, "L" or "R".
inline std::string ClickAt(const char *button, int x, int y)
{
    return std::string("<") + button + "Click " + std::to_string(PixelX(static_cast<Real32>(x))) + "," +
           std::to_string(PixelY(static_cast<Real32>(y))) + "> ";
}
