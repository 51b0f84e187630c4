// A tiny window for the layer's tests: its procedure records every message it is sent, with the
// key state the layer reports meanwhile, and the fixture starts the layer afresh with it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/presenter.h"

struct Received {
    int16_t kind;
    uint16_t wParam;
    int32_t lParam;
    bool ctrl, shift; // PlatKeyHeld while the message was dispatched
};

inline std::vector<Received> ReceivedMessages;

inline int32_t RecordingProc(PlatWindow, int16_t kind, uint16_t wParam, int32_t lParam)
{
    ReceivedMessages.push_back(
        Received{kind, wParam, lParam, PlatKeyHeld(PLAT_VK_CONTROL), PlatKeyHeld(PLAT_VK_SHIFT)});
    return 0;
}

// Dispatches every waiting message as the device's pump does and returns what arrived.
inline std::vector<Received> Pump()
{
    ReceivedMessages.clear();
    PlatMessage m;
    while (PlatPeekMessage(&m)) {
        PlatTranslateMessage(&m);
        PlatDispatchMessage(&m);
    }
    return ReceivedMessages;
}

inline int32_t PointParam(int32_t x, int32_t y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x));
}

// The layer afresh, the headless presenter playing script on a width x height drawing area, and
// the window created and updated.
class RecordingWindow : public ::testing::Test {
protected:
    PlatWindow window = 0;

    void Start(const std::string &script, HeadlessOptions options = HeadlessOptions())
    {
        PlatReset();
        std::string error;
        ASSERT_TRUE(HeadlessConfigureText(options, script, &error)) << error;
        PlatUsePresenter(&HeadlessPresenter);
        PlatWindowClass wc{RecordingProc, PLAT_GRAY_BRUSH, true};
        ASSERT_TRUE(PlatRegisterClass(&wc));
        window = PlatCreateWindow("", 0, 0, 639, 479);
        ASSERT_NE(window, 0);
        PlatShowWindow(window, PLAT_SHOW_MAXIMISED);
        PlatUpdateWindow(window);
        ReceivedMessages.clear();
    }

    void SetUp() override
    {
        HeadlessOptions small;
        small.width = 64;
        small.height = 48;
        Start("", small);
    }
    void TearDown() override { PlatReset(); }
};
