// The designer's start-up as far as the view library's starting values, on the windowed device over a
// test presenter with a drawing area of the test's size, and helpers reading the memory surface.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "geometry/buffer.h"
#include "geometry/replay.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "toolkit/stroke_font.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"
#include "toolkit/view_state.h"

// What the test presenter gives and saw: its size, a clock that moves 10 ms at every reading, and the
// Delay calls.
struct RedrawPresenterRecord {
    int32_t width, height;
    int32_t clockMs;
    std::vector<int32_t> delays;
};
inline RedrawPresenterRecord RedrawPresenter;

inline void RedrawWindowCreated(const char *, int32_t *width, int32_t *height)
{
    *width = RedrawPresenter.width;
    *height = RedrawPresenter.height;
}
inline void RedrawNothing(void) {}
inline void RedrawInputPoint(bool) {}
// A test queues every key it means to give; a wait beyond them is a fault of the code under test,
// answered with Esc so that the test ends.
inline void RedrawWaitInput(void)
{
    ADD_FAILURE() << "the program waited for a key the test did not queue";
    PlatPostMessage(PLAT_MSG_CHAR, 27, 0, 0, false, false);
}
inline void RedrawTimeOfDay(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    const int32_t t = RedrawPresenter.clockMs / 10;
    RedrawPresenter.clockMs += 10;
    *h = static_cast<int16_t>(t / 360000);
    *m = static_cast<int16_t>(t / 6000 % 60);
    *s = static_cast<int16_t>(t / 100 % 60);
    *cs = static_cast<int16_t>(t % 100);
}
inline void RedrawDelayBegin(int32_t ms)
{
    RedrawPresenter.delays.push_back(ms);
}
inline int16_t RedrawMessageBox(const char *, const char *)
{
    return PLAT_ANSWER_NO;
}
inline void RedrawErrorBox(const char *) {}

inline const PresenterOps RedrawPresenterOps = {
    RedrawWindowCreated, RedrawNothing,    RedrawInputPoint, RedrawWaitInput, RedrawTimeOfDay,
    RedrawDelayBegin,    RedrawMessageBox, RedrawErrorBox,   RedrawNothing,
};

// The start sequence of the designer: toolkit, window class, device, view library, geometry output;
// the device table, the window; then WID_INIT.
inline void StartDesigner(int32_t width, int32_t height)
{
    RedrawPresenter = RedrawPresenterRecord{width, height, 12 * 3600 * 1000, {}};
    PlatReset();
    PlatUsePresenter(&RedrawPresenterOps);
    DeviceReset();
    ToolkitStart();
    RegisterHostClass();
    DeviceStart();
    WID_START();
    BUF_START();
    BUF_OUTPUT_START();
    FillWindowedDevice(&GraphicsDevice);
    CreateHostWindow();
    PlatMessage m;
    while (PlatPeekMessage(&m)) {
    } // whatever the creation left waiting
    WID_INIT();
}

inline std::vector<uint32_t> Snapshot()
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    return std::vector<uint32_t>(p, p + w * h);
}

inline uint32_t SurfacePixel(int32_t x, int32_t y)
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    return p[y * w + x];
}

inline void FillSurface(uint32_t rgb)
{
    int32_t w = 0, h = 0;
    uint32_t *p = PlatSurface(&w, &h);
    for (int32_t i = 0; i < w * h; i++)
        p[i] = rgb;
}

// The surface pixels (x, y) that differ from an earlier snapshot.
inline std::vector<std::pair<int, int>> ChangedSince(const std::vector<uint32_t> &before)
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    std::vector<std::pair<int, int>> out;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            if (p[y * w + x] != before[static_cast<size_t>(y * w + x)])
                out.emplace_back(x, y);
    return out;
}

// The smallest rectangle holding a set of pixels; all -1 when the set is empty.
struct PixelBox {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const PixelBox &) const = default;
};
inline PixelBox BoxOf(const std::vector<std::pair<int, int>> &pixels)
{
    PixelBox b;
    for (const auto &[x, y] : pixels) {
        if (b.left < 0 || x < b.left)
            b.left = x;
        if (b.right < 0 || x > b.right)
            b.right = x;
        if (b.top < 0 || y < b.top)
            b.top = y;
        if (b.bottom < 0 || y > b.bottom)
            b.bottom = y;
    }
    return b;
}
inline std::ostream &operator<<(std::ostream &os, const PixelBox &b)
{
    return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// The designer started on a 640 x 480 drawing area; the buffer and font released afterwards.
class DesignerScreen : public ::testing::Test {
protected:
    void SetUp() override { StartDesigner(640, 480); }
    void TearDown() override
    {
        BUF_SHUTDOWN();
        FreeStrokeFont();
    }
};
