// A device for the toolkit tests that records every call the toolkit makes and types keys from a
// script.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "device/graphics_device.h"

// One recorded device call: its slot name and its arguments (FillPoly: the count, then x, y of each
// point).
struct RecordedCall {
    std::string op;
    std::vector<int> args;
    bool operator==(const RecordedCall &) const = default;
};

struct RecordingDeviceRecord {
    std::vector<RecordedCall> calls;
    std::string keys;    // the key script, one code per byte
    size_t nextKey;      // the next code of the script
    bool keysRanOut;     // ReadKey was called after the script ended (it then gives Esc)
    int16_t maxX, maxY;  // the drawing-area size
};
inline RecordingDeviceRecord Recording;

inline void Record(const char *op, std::initializer_list<int> args)
{
    Recording.calls.push_back(RecordedCall{op, std::vector<int>(args)});
}

// Fills GraphicsDevice with recording procedures for a drawing area of maxX x maxY pixels.
inline void InstallRecordingDevice(int16_t maxX, int16_t maxY, std::string keys = "")
{
    Recording = RecordingDeviceRecord{};
    Recording.maxX = maxX;
    Recording.maxY = maxY;
    Recording.keys = std::move(keys);
    FillDeviceDefaults(&GraphicsDevice);
    GraphicsDevice.ReadKey = [] {
        if (Recording.nextKey >= Recording.keys.size()) {
            Recording.keysRanOut = true;
            return KeyCode{27};
        }
        return static_cast<KeyCode>(Recording.keys[Recording.nextKey++]);
    };
    GraphicsDevice.GetMaxX = [] { return Recording.maxX; };
    GraphicsDevice.GetMaxY = [] { return Recording.maxY; };
    GraphicsDevice.ClearDepth = [] { Record("ClearDepth", {}); };
    GraphicsDevice.ClearViewPort = [] { Record("ClearViewPort", {}); };
    GraphicsDevice.MouseRelease = [] { Record("MouseRelease", {}); };
    GraphicsDevice.SetBkColor = [](int16_t f) { Record("SetBkColor", {f}); };
    GraphicsDevice.Delay = [](int16_t ms) { Record("Delay", {ms}); };
    GraphicsDevice.SetColor = [](int16_t c) { Record("SetColor", {c}); };
    GraphicsDevice.SetWriteMode = [](int16_t m) { Record("SetWriteMode", {m}); };
    GraphicsDevice.MouseCapture = [](int16_t b) { Record("MouseCapture", {b}); };
    GraphicsDevice.MoveTo = [](int16_t x, int16_t y) { Record("MoveTo", {x, y}); };
    GraphicsDevice.LineTo = [](int16_t x, int16_t y) { Record("LineTo", {x, y}); };
    GraphicsDevice.SetLineStyle = [](int16_t s, int16_t p, int16_t t) { Record("SetLineStyle", {s, p, t}); };
    GraphicsDevice.SetViewPort = [](int16_t l, int16_t t, int16_t r, int16_t b) {
        Record("SetViewPort", {l, t, r, b});
    };
    GraphicsDevice.FillPoly = [](int16_t n, const ScreenPoint *p) {
        RecordedCall c{"FillPoly", {n}};
        for (int i = 0; i < (n < 0 ? -n : n); ++i) {
            c.args.push_back(p[i].x);
            c.args.push_back(p[i].y);
        }
        Recording.calls.push_back(c);
    };
}

// The pen moves among the recorded calls, written "M x,y" and "L x,y", blank-separated.
inline std::string PenTrace(const std::vector<RecordedCall> &calls)
{
    std::string s;
    for (const RecordedCall &c : calls) {
        if (c.op != "MoveTo" && c.op != "LineTo")
            continue;
        if (!s.empty())
            s += ' ';
        s += (c.op == "MoveTo" ? "M" : "L") + std::to_string(c.args[0]) + "," + std::to_string(c.args[1]);
    }
    return s;
}

// The pen trace of the calls recorded so far, which it then forgets.
inline std::string TakePenTrace()
{
    std::string s = PenTrace(Recording.calls);
    Recording.calls.clear();
    return s;
}
