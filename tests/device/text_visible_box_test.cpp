// Texts on the windowed device, whose glyphs outside the visible part are left out: the same pixels,
// and the pen where every move given would have left it, as a device that shows everything gets.
#include <cstring>
#include <string>
#include <vector>

#include "tests/device/device_fixture.h"
#include "toolkit/stroke_font.h"

namespace {

// The moves the device was given, counted through its table.
struct MoveCountRecord {
    void (*moveTo)(int16_t, int16_t);
    void (*lineTo)(int16_t, int16_t);
    int moves;
};
MoveCountRecord MoveCount;

void CountedMoveTo(int16_t x, int16_t y)
{
    MoveCount.moves++;
    MoveCount.moveTo(x, y);
}

void CountedLineTo(int16_t x, int16_t y)
{
    MoveCount.moves++;
    MoveCount.lineTo(x, y);
}

struct TextCase {
    const char *what;
    int16_t left, top, right, bottom; // the viewport, drawing-area pixels
    int16_t penX, penY;               // where the pen stands before the text
    int16_t x0, y0, x1, y1, x2, y2;   // origin, baseline end, top of the first character
    int16_t set, writeMode, escapeMode;
    const char *text;
    enum { FEWER, ALL, EITHER } moves; // of those with everything given, reaching the device
};

class TextVisibleBoxTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        StrokeFontStart();
        shown = GraphicsDevice.VisibleBox;
        GraphicsDeviceTable defaults;
        FillDeviceDefaults(&defaults);
        everything = defaults.VisibleBox;
        MoveCount = MoveCountRecord{GraphicsDevice.MoveTo, GraphicsDevice.LineTo, 0};
        GraphicsDevice.MoveTo = CountedMoveTo;
        GraphicsDevice.LineTo = CountedLineTo;
    }
    void TearDown() override { FreeStrokeFont(); }

    // The surface after the text and a line from the pen to the viewport's middle, which shows
    // where the text left the pen; and the moves the device was given for the text.
    std::vector<uint32_t> Draw(const TextCase &c, bool leaveOut, int *moves)
    {
        const GraphicsDeviceTable &g = GraphicsDevice;
        GraphicsDevice.VisibleBox = leaveOut ? shown : everything;
        Fill(0);
        g.SetViewPort(c.left, c.top, c.right, c.bottom);
        g.SetWriteMode(c.writeMode);
        g.SetColor(15);
        g.MoveTo(c.penX, c.penY);
        TextEscapeMode = c.escapeMode;
        MoveCount.moves = 0;
        DrawStrokeText(c.text, c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.set);
        *moves = MoveCount.moves;
        g.SetColor(12);
        g.LineTo(static_cast<int16_t>((c.right - c.left) / 2), static_cast<int16_t>((c.bottom - c.top) / 2));
        g.SetWriteMode(0);
        return Snapshot();
    }

    void Check(const TextCase &c)
    {
        int all = 0, leftOut = 0;
        const std::vector<uint32_t> expected = Draw(c, false, &all);
        EXPECT_EQ(Draw(c, true, &leftOut), expected) << c.what;
        if (c.moves == TextCase::FEWER) {
            EXPECT_LT(leftOut, all) << c.what;
        } else if (c.moves == TextCase::ALL) {
            EXPECT_EQ(leftOut, all) << c.what;
        }
    }

    void (*shown)(int16_t *, int16_t *, int16_t *, int16_t *);
    void (*everything)(int16_t *, int16_t *, int16_t *, int16_t *);
};

TEST_F(TextVisibleBoxTest, LeftOutGlyphsChangeNoPixelAndLeaveThePenWhereItWouldBe)
{
    // The drawing area is 64 by 48 pixels.
    const TextCase cases[] = {
        {"a menu line running off the right", 0, 0, 64, 48, 5, 5, 2, 20, 262, 20, 2, 10, 0, 0, 0,
         "1 NEW PROFILE  2 DIALOG  3 DELETE", TextCase::FEWER},
        {"wholly above the area", 0, 0, 64, 48, 5, 5, 2, -30, 200, -30, 2, -40, 0, 0, 0, "HIDDEN TEXT",
         TextCase::FEWER},
        {"wholly left of it, after a pen far off", 0, 0, 64, 48, -500, 300, -300, 30, -100, 30, -300, 18,
         0, 0, 0, "OFF TO THE LEFT", TextCase::FEWER},
        {"vertical, crossing the area", 0, 0, 64, 48, 5, 5, 30, 80, 30, -120, 10, 80, 0, 0, 0,
         "UPWARDS ACROSS", TextCase::FEWER},
        {"slanted from below the area", 0, 0, 64, 48, 5, 5, -40, 90, 120, -10, -34, 80, 0, 0, 0,
         "SLANTED LABEL", TextCase::FEWER},
        {"set 1 and exclusive-or", 0, 0, 64, 48, 5, 5, 10, 30, 210, 30, 10, 18, 1, 1, 0,
         "XOR XOR XOR XOR", TextCase::FEWER},
        {"lowered and raised parts drawn", 0, 0, 64, 48, 5, 5, 20, 30, 180, 30, 20, 14, 0, 0, 1,
         "A\\2|B|3\\C", TextCase::FEWER},
        {"dots for a tiny text", 0, 0, 64, 48, 5, 5, 40, 20, 100, 20, 40, 18, 0, 0, 0,
         "TINY TEXT RUNNING OFF", TextCase::FEWER},
        {"a viewport inside the area", 10, 8, 40, 30, 3, 3, -12, 12, 88, 12, -12, 2, 0, 0, 0,
         "EDGES ON BOTH SIDES", TextCase::FEWER},
        {"a viewport beyond the area", 70, 0, 120, 40, 3, 3, 0, 20, 100, 20, 0, 10, 0, 0, 0,
         "NOTHING SHOWS", TextCase::FEWER},
        {"glyphs reaching past 16 bits wrap round as drawn", 0, 0, 64, 48, 5, 5, 31000, 30, 31400, 30,
         32767, 10, 0, 0, 0, "WRAP", TextCase::ALL},
    };
    for (const TextCase &c : cases)
        Check(c);
}

TEST_F(TextVisibleBoxTest, AGlyphWhoseFirstLineStartsAtAnUnknownPenIsDrawn)
{
    // "L": a line from the pen to (10, 10), then a move to (30, 0) and a line to (40, 20).
    std::vector<uint8_t> table(FONT_TABLE_MAX, 0);
    const uint8_t bytes[] = {76, 255, 10, 10, 226, 0, 40, 20, 255};
    std::memcpy(table.data(), bytes, sizeof bytes);
    StrokeFont.count['L'] = 0;
    FontTable = table.data();
    LoadStrokeFont(0);
    const TextCase cases[] = {
        {"from a pen in view", 0, 0, 64, 48, 30, 24, -300, 30, -100, 30, -300, 10, 0, 0, 0, "LLLL",
         TextCase::FEWER},
        {"from a pen beyond the area", 0, 0, 64, 48, -400, -400, 80, 30, 300, 30, 80, 10, 0, 0, 0, "LLLL",
         TextCase::FEWER},
        {"the text's lines cross the area", 0, 0, 64, 48, 5, 5, -200, 30, 200, 60, -200, 10, 0, 0, 0,
         "LLLLLLLL", TextCase::EITHER},
    };
    for (const TextCase &c : cases)
        Check(c);
}

} // namespace
