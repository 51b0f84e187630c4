// Keys for the code under test taken from a string in place of the device's key reading, with a
// copy of the band kept whenever chosen keys are asked for, on the designer started headless.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/graphics_device.h"
#include "platform/platform.h"
#include "tests/redraw/redraw_fixture.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "toolkit/view_state.h"

struct KeyFeedRecord {
    std::string keys;                        // one code per byte; "\0" and a scan code for an extended key
    size_t next;                             // the next code to give
    bool ranOut;                             // a key was asked for beyond the string
    KeyCode whenOut;                         // what a read beyond the string gives, so the code ends
    std::vector<size_t> shotAt;              // before giving these codes the band is copied
    std::vector<std::vector<uint32_t>> shots; // the copies, in order
    std::vector<int16_t> escapeModes;        // TextEscapeMode at every read
    void (*duringWait)(void);                // what happens while a key is awaited, or null
};
inline KeyFeedRecord KeyFeed;

// The band of the surface: the rows from the drawing area's bottom to the screen's.
inline std::vector<uint32_t> BandPixels()
{
    int32_t w = 0, h = 0;
    const uint32_t *p = PlatSurface(&w, &h);
    return std::vector<uint32_t>(p + ViewState.DrawHeight * w, p + w * h);
}

inline KeyCode FedKey(void)
{
    KeyFeed.escapeModes.push_back(TextEscapeMode);
    if (KeyFeed.duringWait)
        KeyFeed.duringWait();
    for (size_t at : KeyFeed.shotAt)
        if (at == KeyFeed.next)
            KeyFeed.shots.push_back(BandPixels());
    if (KeyFeed.next >= KeyFeed.keys.size()) {
        if (!KeyFeed.ranOut)
            ADD_FAILURE() << "a key was asked for beyond the " << KeyFeed.keys.size() << " given";
        KeyFeed.ranOut = true;
        return KeyFeed.whenOut;
    }
    return static_cast<KeyCode>(KeyFeed.keys[KeyFeed.next++]);
}

// Both key readings of the device give the codes of keys from now on.
inline void FeedKeys(const std::string &keys, KeyCode whenOut, std::vector<size_t> shotAt = {})
{
    KeyFeed = KeyFeedRecord{keys, 0, false, whenOut, std::move(shotAt), {}, {}, nullptr};
    GraphicsDevice.ReadKey = FedKey;
    GraphicsDevice.ReadKeyRaw = FedKey;
}

// What a repaint during a key wait may leave behind: the picture's clip and another colour.
inline void RepaintLeftovers(void)
{
    ClipToInsetViewport();
    GraphicsDevice.SetColor(12);
}

// An extended key: 0 and its scan code.
inline std::string Extended(uint8_t scan)
{
    return std::string(1, '\0') + static_cast<char>(scan);
}
inline const std::string KEY_LEFT = Extended(75), KEY_RIGHT = Extended(77), KEY_UP = Extended(72),
                         KEY_DOWN = Extended(80), KEY_DELETE = Extended(83);
