// The windowed device started afresh on a test presenter whose clock, answers and input the test sets,
// and helpers reading the memory surface.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "tests/support/device_start.h"

// What the test presenter does and what it saw.
struct TestPresenterRecord {
    int32_t width, height;             // the drawing area it gives the window
    std::string caption;               // UTF-8 caption of the window created
    std::vector<bool> inputPoints;     // the idle flag of every input point, in order
    int waits;                         // PlatWaitInput calls
    std::vector<KeyCode> typeOnWait;   // typed (one each) at every PlatWaitInput
    std::vector<int32_t> clock;        // successive time-of-day readings in ms; the last one repeats
    size_t clockReads;                 // readings taken so far
    std::vector<int32_t> delays;       // the ms of every PlatDelayBegin
    std::vector<int16_t> answers;      // the answers of successive Yes/No boxes (No when used up)
    std::vector<std::pair<std::string, std::string>> boxes; // caption and text of each Yes/No box
};
inline TestPresenterRecord TestPresenter;

inline void TestWindowCreated(const char *captionUtf8, int32_t *width, int32_t *height)
{
    TestPresenter.caption = captionUtf8;
    *width = TestPresenter.width;
    *height = TestPresenter.height;
}
inline void TestWindowDestroyed(void) {}
inline void TestInputPoint(bool idle)
{
    TestPresenter.inputPoints.push_back(idle);
}
inline void TestWaitInput(void)
{
    const size_t i = static_cast<size_t>(TestPresenter.waits++);
    if (i < TestPresenter.typeOnWait.size())
        PlatPostMessage(PLAT_MSG_CHAR, TestPresenter.typeOnWait[i], 0, 0, false, false);
}
inline void TestTimeOfDay(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    const std::vector<int32_t> &c = TestPresenter.clock;
    size_t i = TestPresenter.clockReads++;
    if (i >= c.size())
        i = c.size() - 1;
    const int32_t t = c.empty() ? 0 : c[i] / 10;
    *h = static_cast<int16_t>(t / 360000);
    *m = static_cast<int16_t>(t / 6000 % 60);
    *s = static_cast<int16_t>(t / 100 % 60);
    *cs = static_cast<int16_t>(t % 100);
}
inline void TestDelayBegin(int32_t ms)
{
    TestPresenter.delays.push_back(ms);
}
inline int16_t TestMessageBoxYesNo(const char *captionUtf8, const char *textUtf8)
{
    const size_t i = TestPresenter.boxes.size();
    TestPresenter.boxes.emplace_back(captionUtf8, textUtf8);
    return i < TestPresenter.answers.size() ? TestPresenter.answers[i] : int16_t{PLAT_ANSWER_NO};
}
inline void TestMessageBoxError(const char *) {}
inline void TestPointerChanged(void) {}

inline const PresenterOps TestPresenterOps = {
    TestWindowCreated, TestWindowDestroyed, TestInputPoint, TestWaitInput,      TestTimeOfDay,
    TestDelayBegin,    TestMessageBoxYesNo, TestMessageBoxError, TestPointerChanged,
};

// The start sequence of the program for the device: class, device start-up, table, window, surface.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPresenter = TestPresenterRecord{};
        TestPresenter.width = 64;
        TestPresenter.height = 48;
        StartWindowedDevice(&TestPresenterOps);
        PlatMessage m;
        while (PlatPeekMessage(&m)) {
        } // whatever creation left waiting
        Fill(0x000000);
        TestPresenter.inputPoints.clear();
    }

    static void Fill(uint32_t rgb)
    {
        int32_t w = 0, h = 0;
        uint32_t *p = PlatSurface(&w, &h);
        for (int32_t i = 0; i < w * h; i++)
            p[i] = rgb;
    }
    static uint32_t Pixel(int32_t x, int32_t y)
    {
        int32_t w = 0, h = 0;
        const uint32_t *p = PlatSurface(&w, &h);
        return p[y * w + x];
    }
    // Every pixel that differs from rgb, row by row.
    static std::vector<std::pair<int, int>> Differing(uint32_t rgb)
    {
        int32_t w = 0, h = 0;
        const uint32_t *p = PlatSurface(&w, &h);
        std::vector<std::pair<int, int>> out;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                if (p[y * w + x] != rgb)
                    out.emplace_back(x, y);
        return out;
    }
    static std::vector<uint32_t> Snapshot()
    {
        int32_t w = 0, h = 0;
        const uint32_t *p = PlatSurface(&w, &h);
        return std::vector<uint32_t>(p, p + w * h);
    }
};
