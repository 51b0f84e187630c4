// Tests of the stroke font: the built-in glyphs against their list, the loader, the escapes, the
// integer arithmetic of the strokes and the small-text and glyph-less cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "tests/toolkit/listed_glyphs.h"
#include "tests/toolkit/recording_device.h"
#include "toolkit/stroke_font.h"

namespace {

struct GlyphPoint {
    bool move;
    int x, y;
};

// The reference glyphs, read from the second transcription of the list.
std::map<int, std::vector<GlyphPoint>> ReadListedGlyphs()
{
    std::map<int, std::vector<GlyphPoint>> glyphs;
    std::istringstream in(ListedGlyphs);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const size_t colon = line.find(':');
        std::vector<GlyphPoint> &points = glyphs[std::stoi(line.substr(0, colon))];
        std::istringstream strokes(line.substr(colon + 1));
        std::string word;
        bool move = true;
        while (strokes >> word) {
            if (word == "/") {
                move = true;
                continue;
            }
            const size_t comma = word.find(',');
            points.push_back({move, std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1))});
            move = false;
        }
    }
    return glyphs;
}

const std::map<int, std::vector<GlyphPoint>> ListedGlyphMap = ReadListedGlyphs();

const std::map<int, std::vector<GlyphPoint>> &Listed()
{
    return ListedGlyphMap;
}

// The expected pen trace of one listed glyph with its origin at (px, py), height vector (hx, hy),
// integer advance (ax, ay) and s grid units per height, worked out in 64 bits; the division
// truncates toward zero.
std::string GlyphTrace(int code, int px, int py, int hx, int hy, int ax, int ay, int s)
{
    std::string trace;
    const auto found = Listed().find(code);
    if (found == Listed().end())
        return trace;
    for (const GlyphPoint &p : found->second) {
        const int64_t sx = px + (int64_t{p.y} * hx + int64_t{p.x} * ax) / s;
        const int64_t sy = py + (int64_t{p.y} * hy + int64_t{p.x} * ay) / s;
        if (!trace.empty())
            trace += ' ';
        trace += (p.move ? "M" : "L") + std::to_string(sx) + "," + std::to_string(sy);
    }
    return trace;
}

std::string Join(const std::vector<std::string> &parts)
{
    std::string s;
    for (const std::string &p : parts) {
        if (p.empty())
            continue;
        if (!s.empty())
            s += ' ';
        s += p;
    }
    return s;
}

class StrokeFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallRecordingDevice(640, 480);
        StrokeFontStart();
    }
    void TearDown() override { FreeStrokeFont(); }
};

TEST_F(StrokeFontTest, BuiltInTableHoldsEveryListedPoint)
{
    EXPECT_EQ(BuiltInFontLength, 2561);
    EXPECT_EQ(BuiltInFontTable[2560], 255);
    EXPECT_EQ(Listed().size(), 155u);
    size_t listedPoints = 0;
    for (const auto &[code, points] : Listed())
        listedPoints += points.size();
    EXPECT_EQ(StrokeFont.pointsUsed, static_cast<int16_t>(listedPoints));
    // Set 1 shares the points of set 0.
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(StrokeFont.count[c + 256], StrokeFont.count[c]) << c;
        EXPECT_EQ(StrokeFont.first[c + 256], StrokeFont.first[c]) << c;
    }
    EXPECT_EQ(TextEscapeMode, 0);
}

TEST_F(StrokeFontTest, EveryCodeDrawsItsListedStrokesInOrder)
{
    // At 70 pixels per 70 units a glyph point (X, Y) lands on (X, 100 - Y) exactly.
    TextEscapeMode = 2;
    for (int set = 0; set <= 1; ++set) {
        for (int code = 0; code < 256; ++code) {
            DrawStrokeText(Text(1, static_cast<char>(code)), 0, 100, 70, 100, 0, 30,
                           static_cast<int16_t>(set));
            std::string expected;
            const auto found = Listed().find(code);
            if (found != Listed().end()) {
                for (const GlyphPoint &p : found->second)
                    expected += std::string(expected.empty() ? "" : " ") + (p.move ? "M" : "L") +
                                std::to_string(p.x) + "," + std::to_string(100 - p.y);
            }
            EXPECT_EQ(TakePenTrace(), expected) << "set " << set << " code " << code;
        }
    }
}

TEST_F(StrokeFontTest, LoaderKeepsTheFirstDefinitionOfACode)
{
    std::vector<uint8_t> table(FONT_TABLE_MAX, 0);
    const uint8_t bytes[] = {
        65, 255, 246, 0, 20, 20,  // "A": move to (10, 0), line to (20, 20)
        65, 255, 251, 5, 30, 30,  // "A" again: skipped
        66, 255, 254, 1, 2, 200,  // "B": move to (2, 1), line to (2, -56)
        255};
    std::memcpy(table.data(), bytes, sizeof bytes);
    std::memset(StrokeFont.count, 0, sizeof StrokeFont.count);
    StrokeFont.pointsUsed = 0;
    FontTable = table.data();
    EXPECT_EQ(LoadStrokeFont(0), 4);
    EXPECT_EQ(StrokeFont.count['A'], 2);
    EXPECT_EQ(StrokeFont.first['A'], 0);
    EXPECT_EQ(StrokeFont.count['B'], 2);
    EXPECT_EQ(StrokeFont.first['B'], 2);
    DrawText("AB", 0, 100, 70, 70);
    EXPECT_EQ(TakePenTrace(), "M10,100 L20,80 M72,99 L72,156");

    // Loading the built-in table over a loaded font adds nothing.
    FontTable = BuiltInFontTable;
    StrokeFontStart();
    EXPECT_EQ(LoadStrokeFont(0), 1125);
    EXPECT_EQ(StrokeFont.pointsUsed, 1125);
}

TEST_F(StrokeFontTest, LoaderStopsAtTheTableBoundAndThePointBound)
{
    // A table without an end byte: 183 glyphs of a header and 6 points fill all 2562 bytes.
    std::vector<uint8_t> table;
    for (int c = 0; c < 183; ++c)
        table.insert(table.end(),
                     {static_cast<uint8_t>(c), 255, 246, 0, 20, 0, 30, 10, 40, 0, 50, 10, 60, 0});
    ASSERT_EQ(table.size(), static_cast<size_t>(FONT_TABLE_MAX));
    std::memset(StrokeFont.count, 0, sizeof StrokeFont.count);
    StrokeFont.pointsUsed = 0;
    FontTable = table.data();
    EXPECT_EQ(LoadStrokeFont(0), 183 * 6);
    EXPECT_EQ(StrokeFont.count[182], 6);
    // Set 1 goes to slots 256 on, after the points of set 0.
    EXPECT_EQ(LoadStrokeFont(1), 2 * 183 * 6);
    EXPECT_EQ(StrokeFont.first[256], 183 * 6);
    EXPECT_EQ(StrokeFont.count[256 + 182], 6);
    // Loading again and again into emptied slots fills the point arrays and no further.
    for (int round = 0; round < 3; ++round) {
        std::memset(StrokeFont.count + 256, 0, 256);
        LoadStrokeFont(1);
    }
    EXPECT_EQ(StrokeFont.pointsUsed, FONT_POINT_MAX);
    FontTable = BuiltInFontTable;
}

struct Placed {
    int code, px, py, s;
};

struct EscapeCase {
    int16_t mode;
    const char *text;
    std::vector<Placed> glyphs;
};

TEST_F(StrokeFontTest, EscapesSwitchLoweredAndRaisedWritingByMode)
{
    // 40 pixels high, 20 apart from (0, 100): lowered parts sit 10 lower, raised ones 30 higher, both
    // at 70/100 of the size.
    const EscapeCase cases[] = {
        {0, "x\\2", {{'x', 0, 100, 70}, {'2', 20, 110, 100}}},
        {0, "x\\2\\2", {{'x', 0, 100, 70}, {'2', 20, 110, 100}, {'2', 40, 100, 70}}},
        {0, "x\\|2", {{'x', 0, 100, 70}, {'2', 20, 100, 70}}},
        {0, "x|2", {{'x', 0, 100, 70}, {'2', 20, 70, 100}}},
        {1, "x\\2", {{'x', 0, 100, 70}, {'\\', 20, 110, 100}, {'2', 40, 110, 100}}},
        {1, "x\\2\\", {{'x', 0, 100, 70}, {'\\', 20, 110, 100}, {'2', 40, 110, 100}, {'\\', 60, 100, 70}}},
        {2, "x\\2", {{'x', 0, 100, 70}, {'\\', 20, 100, 70}, {'2', 40, 100, 70}}},
        {2, "x|2", {{'x', 0, 100, 70}, {'|', 20, 100, 70}, {'2', 40, 100, 70}}},
    };
    for (const EscapeCase &c : cases) {
        TextEscapeMode = c.mode;
        DrawText(c.text, 0, 100, 40, 20);
        std::vector<std::string> parts;
        for (const Placed &g : c.glyphs)
            parts.push_back(GlyphTrace(g.code, g.px, g.py, 0, -40, 20, 0, g.s));
        EXPECT_EQ(TakePenTrace(), Join(parts)) << "mode " << c.mode << " text " << c.text;
    }
}

TEST_F(StrokeFontTest, OriginsRoundHalfAwayAndTheAdvanceTruncatesTowardZero)
{
    // Two characters over 21 pixels: the second origin lies 10.5 pixels on, the glyph scale is 10.
    struct Case {
        int16_t x1;
        int secondOrigin, scale;
    };
    const Case cases[] = {{21, 11, 10}, {-21, -11, -10}};
    for (const Case &c : cases) {
        DrawStrokeText("ii", 0, 100, c.x1, 100, 0, 60, 0);
        EXPECT_EQ(TakePenTrace(), Join({GlyphTrace('i', 0, 100, 0, -40, c.scale, 0, 70),
                                        GlyphTrace('i', c.secondOrigin, 100, 0, -40, c.scale, 0, 70)}))
            << c.x1;
    }
}

TEST_F(StrokeFontTest, TallTextKeepsItsShape)
{
    // 600 pixels high: Y times the height reaches 42000, beyond 16 bits.
    DrawText("A", 10, 700, 600, 500);
    const std::string trace = TakePenTrace();
    EXPECT_EQ(trace, "M81,700 L295,100 L367,700 M152,529 L367,529");
    EXPECT_EQ(trace, GlyphTrace('A', 10, 700, 0, -600, 500, 0, 70));
}

TEST_F(StrokeFontTest, VerticalTextTurnsItsGlyphs)
{
    // Baseline upwards, height vector to the left: (X, Y) lands on (100 - Y, 100 - X).
    DrawStrokeText("L", 100, 100, 100, 30, 30, 100, 0);
    EXPECT_EQ(TakePenTrace(), "M30,90 L100,90 L100,50 L90,50");
}

TEST_F(StrokeFontTest, TooSmallTextGivesOneDotPerCharacter)
{
    struct Case {
        const char *text;
        int16_t x0, y0, x1, y1, x2, y2;
        const char *trace;
    };
    const Case cases[] = {
        {"abc", 10, 50, 16, 50, 10, 30, "M10,50 L10,50 M12,50 L12,50 M14,50 L14,50"}, // advance 2
        {"a b", 10, 50, 70, 50, 10, 48, "M10,50 L10,50 M30,50 L30,50 M50,50 L50,50"}, // height 2
        {"ab", 10, 50, 10, 46, 8, 50, "M10,50 L10,50 M10,48 L10,48"},                // vertical
    };
    for (const Case &c : cases) {
        DrawStrokeText(c.text, c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, 0);
        EXPECT_EQ(TakePenTrace(), c.trace) << c.text;
    }
}

TEST_F(StrokeFontTest, CodeWithoutGlyphLeavesAGap)
{
    DrawText("{", 0, 100, 70, 70);
    EXPECT_TRUE(Recording.calls.empty());
    DrawText("A{A", 0, 100, 70, 70);
    EXPECT_EQ(TakePenTrace(), Join({GlyphTrace('A', 0, 100, 0, -70, 70, 0, 70),
                                    GlyphTrace('A', 140, 100, 0, -70, 70, 0, 70)}));
}

TEST_F(StrokeFontTest, NothingIsDrawnForAnEmptyTextOrZeroVectors)
{
    DrawText("", 10, 10, 7, 7);
    DrawStrokeText("A", 5, 5, 5, 5, 5, 5, 0);
    EXPECT_TRUE(Recording.calls.empty());
}

TEST_F(StrokeFontTest, FreedFontDrawsNothingUntilStartedAgain)
{
    FreeStrokeFont();
    EXPECT_EQ(StrokeFont.pointX, nullptr);
    DrawText("A", 0, 100, 70, 70);
    EXPECT_TRUE(Recording.calls.empty());
    StrokeFontStart();
    DrawText("A", 0, 100, 70, 70);
    EXPECT_EQ(TakePenTrace(), GlyphTrace('A', 0, 100, 0, -70, 70, 0, 70));
}

} // namespace
