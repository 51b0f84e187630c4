// Fixtures for the pen moves and the replay: a started buffer, font and output settings over the test
// view (identity, one world unit per pixel, centre (319, 211)), drawn either on a recording device that
// logs every call or on the windowed device with its memory surface.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "geometry/buffer.h"
#include "geometry/output.h"
#include "geometry/replay.h"
#include "platform/platform.h"
#include "platform/presenter.h"
#include "tests/toolkit/recording_device.h"
#include "tests/view/view_fixture.h"
#include "toolkit/stroke_font.h"
#include "view/pen.h"
#include "tests/support/device_start.h"

// When the recording device's KeyPressed starts answering true: at its poll number keyAtPoll
// (1 for the first), or never when 0.
struct KeyPollRecord {
    int polls;
    int keyAtPoll;
};
inline KeyPollRecord KeyPoll;

inline void DropBufferMessage(const Text &) {}

// Records a group: BUF_CLEAR, then the producer's calls, then BUF_END.
template <typename F> void RecordGroup(F producer)
{
    BUF_CLEAR();
    producer();
    BUF_END();
}

inline void Points(std::initializer_list<std::pair<Real32, Real32>> points)
{
    for (const auto &p : points)
        BUF_POINT(p.first, p.second, 0);
}

// A label box in the z = 0 plane given by its corners P1 (lower left), P2 (lower right), P3 (upper left).
inline void Label(const char *utf8, Real32 x1, Real32 y1, Real32 x2, Real32 y2, Real32 x3, Real32 y3,
                  int16_t set = 0)
{
    const Real32 p1[3] = {x1, y1, 0}, p2[3] = {x2, y2, 0}, p3[3] = {x3, y3, 0};
    BUF_TEXT(Cp866(utf8), p1, p2, p3, set);
}

// The start of every case: test view, the geometry output (buffer, output settings, plot strokes),
// font, pen.
inline void StartReplayModules()
{
    ResetTestView();
    GEOMETRY_OUTPUT_START();
    BufferMessage = DropBufferMessage;
    StrokeFontStart();
    WID_PEN_START();
}

inline void StopReplayModules()
{
    FreeStrokeFont();
    GEOMETRY_OUTPUT_SHUTDOWN();
}

// Every drawing call in order: "M x,y" and "L x,y" for the 2-D pen calls, "M3 x,y,z" and "L3 x,y,z"
// for the 3-D ones, "S style" for SetLineStyle, "C colour" for SetColor; blank-separated.
inline std::string CallTrace()
{
    std::string s;
    for (const RecordedCall &c : Recording.calls) {
        std::string item;
        if (c.op == "MoveTo" || c.op == "LineTo")
            item = std::string(c.op == "MoveTo" ? "M" : "L") + std::to_string(c.args[0]) + "," +
                   std::to_string(c.args[1]);
        else if (c.op == "MoveTo3" || c.op == "LineTo3")
            item = std::string(c.op == "MoveTo3" ? "M3 " : "L3 ") + std::to_string(c.args[0]) + "," +
                   std::to_string(c.args[1]) + "," + std::to_string(c.args[2]);
        else if (c.op == "SetLineStyle")
            item = "S" + std::to_string(c.args[0]);
        else if (c.op == "SetColor")
            item = "C" + std::to_string(c.args[0]);
        else
            continue;
        if (!s.empty())
            s += ' ';
        s += item;
    }
    return s;
}

// The recording device (of the toolkit tests) with the 3-D pen calls and a KeyPressed that answers
// from KeyPoll.
class RecordingReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRecordingDevice(640, 480);
        GraphicsDevice.MoveTo3 = [](int16_t x, int16_t y, int16_t z) { Record("MoveTo3", {x, y, z}); };
        GraphicsDevice.LineTo3 = [](int16_t x, int16_t y, int16_t z) { Record("LineTo3", {x, y, z}); };
        GraphicsDevice.KeyPressed = [] {
            KeyPoll.polls++;
            return KeyPoll.keyAtPoll != 0 && KeyPoll.polls >= KeyPoll.keyAtPoll;
        };
        KeyPoll = KeyPollRecord{0, 0};
        StartReplayModules();
        Recording.calls.clear();
    }
    void TearDown() override { StopReplayModules(); }
};

// A presenter that gives the window its size and otherwise does nothing: no script, no end of input.
struct QuietPresenterRecord {
    int32_t width, height;
};
inline QuietPresenterRecord QuietPresenter;

inline void QuietWindowCreated(const char *, int32_t *width, int32_t *height)
{
    *width = QuietPresenter.width;
    *height = QuietPresenter.height;
}
inline void QuietNothing(void) {}
inline void QuietInputPoint(bool) {}
inline void QuietTimeOfDay(int16_t *h, int16_t *m, int16_t *s, int16_t *cs)
{
    *h = 12;
    *m = *s = *cs = 0;
}
inline void QuietDelayBegin(int32_t) {}
inline int16_t QuietYesNo(const char *, const char *)
{
    return PLAT_ANSWER_NO;
}
inline void QuietError(const char *) {}

inline const PresenterOps QuietPresenterOps = {
    QuietWindowCreated, QuietNothing, QuietInputPoint, QuietNothing, QuietTimeOfDay,
    QuietDelayBegin,    QuietYesNo,   QuietError,      QuietNothing,
};

// The windowed device on a 640 x 424 drawing area, surface black, colour 15, the viewport the whole
// area: the test view's centre (319, 211) is then its middle.
class WindowedReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        QuietPresenter = QuietPresenterRecord{640, 424};
        StartWindowedDevice(&QuietPresenterOps);
        PlatMessage m;
        while (PlatPeekMessage(&m)) {
        } // whatever the creation left waiting
        StartReplayModules();
        Fill(0x000000);
    }
    void TearDown() override { StopReplayModules(); }

    static void Fill(uint32_t rgb)
    {
        int32_t w = 0, h = 0;
        uint32_t *p = PlatSurface(&w, &h);
        for (int32_t i = 0; i < w * h; i++)
            p[i] = rgb;
    }
    // Every pixel that is not black, row by row.
    static std::vector<std::pair<int, int>> Lit()
    {
        int32_t w = 0, h = 0;
        const uint32_t *p = PlatSurface(&w, &h);
        std::vector<std::pair<int, int>> out;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                if (p[y * w + x] != 0)
                    out.emplace_back(x, y);
        return out;
    }
};
