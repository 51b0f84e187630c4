// A started geometry buffer on a do-nothing device that records the pauses and the buffer's
// messages, run inside a fresh temporary directory so the overflow files land there.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "base/text866.h"
#include "tests/support/files.h"

struct BufferCaptureRecord {
    std::vector<std::string> messages; // UTF-8
    std::vector<int> delays;
    int16_t colour;                     // what GetColor answers
};
inline BufferCaptureRecord BufferCapture;

inline void CaptureMessage(const Text &text) { BufferCapture.messages.push_back(Utf8(text)); }
inline void CaptureDelay(int16_t ms) { BufferCapture.delays.push_back(ms); }
inline int16_t CaptureGetColor(void) { return BufferCapture.colour; }

class BufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = std::filesystem::current_path();
        dir_ = FreshTestFolder("buffer");
        std::filesystem::current_path(dir_);
        FillDeviceDefaults(&GraphicsDevice);
        GraphicsDevice.Delay = CaptureDelay;
        GraphicsDevice.GetColor = CaptureGetColor;
        BufferCapture = BufferCaptureRecord{};
        BufferCapture.colour = 15;
        BUF_START();
        BufferMessage = CaptureMessage;
        BufferNote = CaptureMessage;
    }
    void TearDown() override
    {
        BUF_SHUTDOWN();
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path home_, dir_;
};
