// The designer started on a 640 x 480 area with the headless presenter playing a key script to the
// cursor input, a plain picture and extents, and a log of the Delay calls.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "platform/presenter.h"
#include "tests/redraw/redraw_fixture.h"
#include "tests/support/files.h"
#include "tests/support/fixed_extents.h"
#include "view/cursor.h"
#include "view/projection.h"
#include "toolkit/view_state.h"
#include "view/views.h"

// What one cursor input gave back.
struct CursorResult {
    Real32 x, y, z;
    KeyCode key;
};

inline std::vector<int16_t> CursorDelays;
inline void (*CursorDeviceDelay)(int16_t);
inline void LoggedDelay(int16_t ms)
{
    CursorDelays.push_back(ms);
    CursorDeviceDelay(ms);
}

// The picture: the window cleared and framed.
inline void PlainPicture()
{
    WID_SCREEN_RESET();
}

// A script that runs out while the program still asks for input ends the run through the close
// request: that is a fault of the test or of the code under test, never a pass.
inline void ScriptRanOut()
{
    std::fprintf(stderr, "the key script ran out while the program asked for more input\n");
    std::fflush(stderr);
    std::_Exit(1);
}

class CursorScreen : public DesignerScreen {
protected:
    void SetUp() override
    {
        DesignerScreen::SetUp();
        WID_CURSOR_START();
        WID_RIS = PlainPicture;
        UseFixedExtents(-50, -25, 50, 25); // a box of 100 by 50 about the origin
        ShutdownHook = ScriptRanOut;
        CursorDelays.clear();
        CursorDeviceDelay = GraphicsDevice.Delay;
        GraphicsDevice.Delay = LoggedDelay;
        shotDir = FreshTestFolder("cursor");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(shotDir);
        DesignerScreen::TearDown();
    }

    // From now on the headless presenter plays the script, its shots written under shotDir. A repaint
    // request closes every script, so that a last idle poll after the final key finds something
    // harmless to hand over rather than the end of the script.
    void Play(const std::string &script)
    {
        HeadlessOptions options;
        options.width = 640;
        options.height = 480;
        options.shotDir = shotDir.string();
        std::string error;
        ASSERT_TRUE(HeadlessConfigureText(options, script + " <Repaint>", &error)) << error;
        PlatUsePresenter(&HeadlessPresenter);
    }

    static CursorResult Cursor()
    {
        CursorResult r{-1, -1, -1, 0};
        WID_CURSOR(&r.x, &r.y, &r.z, &r.key);
        return r;
    }

    // The state the presenter wrote beside a shot: its "name: value" lines.
    std::string ShotState(const std::string &shot, const std::string &name) const
    {
        std::ifstream in((shotDir / shot).replace_extension(".txt"));
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(name + ": ", 0) == 0)
                return line.substr(name.size() + 2);
        return "(no " + name + " beside " + shot + ")";
    }

    std::filesystem::path shotDir;
};

// The drawing-area pixel at which a world point is drawn in the current window.
inline std::pair<int, int> DrawnAt(Real32 x, Real32 y, Real32 z)
{
    int16_t sx, sy;
    WID_PROJECT(x, y, z, &sx, &sy);
    const ViewStateRecord &vs = ViewState;
    return {sx + vs.Viewport.left + vs.ViewportMargin, sy + vs.Viewport.top + vs.ViewportMargin};
}
