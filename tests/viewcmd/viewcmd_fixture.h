// The designer started on a 640 x 480 area for the view commands, with a picture hook that keeps a
// log of every redraw: the window it drew and the view it drew in.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/windowed_device.h"
#include "tests/redraw/redraw_fixture.h"
#include "toolkit/view_state.h"
#include "view/views.h"

// One redraw as the picture hook saw it.
struct DrawnWindow {
    int16_t layout;
    Real32 scaleX;
    Real64 matrix[3][3];
};
inline std::vector<DrawnWindow> DrawLog;

// The picture hook of the log: the window reset, nothing drawn in it.
inline void LoggedPicture()
{
    WID_SCREEN_RESET();
    DrawnWindow d{ViewState.Layout, ViewState.ScaleX, {}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            d.matrix[r][c] = ViewState.ViewMatrix[r][c];
    DrawLog.push_back(d);
}

// The layouts of the logged redraws in order.
inline std::vector<int> DrawnLayouts()
{
    std::vector<int> out;
    for (const DrawnWindow &d : DrawLog)
        out.push_back(d.layout);
    return out;
}

inline void QueueKeys(const std::string &keys)
{
    for (char k : keys)
        EnqueueKey(static_cast<KeyCode>(k));
}

inline bool SameMatrix(const Real64 a[3][3], const Real32 b[3][3])
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            if (a[r][c] != static_cast<Real64>(b[r][c]))
                return false;
    return true;
}

class ViewCommands : public DesignerScreen {
protected:
    void SetUp() override
    {
        DesignerScreen::SetUp();
        DrawLog.clear();
        WID_RIS = LoggedPicture;
    }
    void TearDown() override
    {
        EXPECT_EQ(KeyQueue.count, 0) << "every queued key was read";
        DesignerScreen::TearDown();
    }
};
