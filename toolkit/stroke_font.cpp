// The built-in stroke font (its glyph list and the byte table made from it), the loader that indexes
// it and the drawing of texts with it.
#include "toolkit/stroke_font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "device/graphics_device.h"
#include "base/numbers.h"
#include "base/runtime_error.h"

namespace {

// One glyph of the built-in font: its CP866 code and its strokes on the 70-unit grid (70 units are
// one advance along x and the full height along y, baseline at y = 0). "/" separates strokes; each
// stroke starts with a pen move to its first point and draws lines through the following ones.
struct GlyphSource {
    uint8_t code;
    const char *strokes;
};

// Codes not listed (0-31, 39, 123, 125-127, 176-223, 240-255) have no glyph and draw nothing, but
// still take their place.
constexpr GlyphSource Glyphs[] = {
    {32, ""}, // space
    {33, "35,25 30,70 40,70 35,25 / 30,0 30,10 40,10 40,0 30,0"}, // !
    {34, "22,70 22,50 / 38,70 38,50"}, // double quote
    {35, "10,15 50,15 / 10,45 50,45 / 30,65 30,25"}, // # (a plus-minus sign)
    {36, "50,60 40,70 20,70 10,60 10,50 50,30 50,10 40,0 20,0 10,10 / 30,-5 30,75"}, // $
    {37, "20,0 50,70 / 30,60 30,70 20,70 20,60 30,60 / 40,0 40,10 50,10 50,0 40,0"}, // %
    {38, "2,0 30,-70 70,70"}, // &
    {40, "50,70 30,50 30,20 50,0"}, // (
    {41, "30,70 50,50 50,20 30,0"}, // )
    {42, "10,50 50,50 / 20,30 40,70 / 20,70 40,30"}, // *
    {43, "10,40 50,40 / 30,20 30,60"}, // +
    {44, "40,0 30,0 30,10 40,10 40,0 30,-10"}, // ,
    {45, "10,40 50,40"}, // -
    {46, "30,0 30,10 40,10 40,0 30,0"}, // .
    {47, "20,0 50,70"}, // /
    {48, "10,10 10,60 20,70 40,70 50,60 50,10 40,0 20,0 10,10"}, // 0
    {49, "30,50 40,70 40,0"}, // 1
    {50, "10,50 20,70 40,70 50,60 50,40 10,0 50,0"}, // 2
    {51, "20,70 50,70 30,50 40,50 50,40 50,10 40,0 20,0 10,10"}, // 3
    {52, "40,70 10,30 50,30 / 40,50 40,0"}, // 4
    {53, "50,70 20,70 20,50 40,50 50,40 50,10 40,0 20,0 10,10"}, // 5
    {54, "40,70 20,70 10,60 10,10 20,0 40,0 50,10 50,30 40,40 10,40"}, // 6
    {55, "10,60 10,70 50,70 50,50 30,0"}, // 7
    {56, "10,10 10,30 20,40 40,40 50,50 50,60 40,70 20,70 10,60 10,50 20,40 / 40,40 50,30 50,10 40,0 20,0 10,10"}, // 8
    {57, "50,30 20,30 10,40 10,60 20,70 40,70 50,60 50,10 40,0 20,0"}, // 9
    {58, "30,40 30,50 40,50 40,40 30,40 / 30,0 30,10 40,10 40,0 30,0"}, // :
    {59, "40,40 30,40 30,50 40,50 40,40 / 40,0 30,0 30,10 40,10 40,0 30,-10"}, // ;
    {60, "50,15 20,30 50,50"}, // <
    {61, "20,30 50,30 / 20,45 50,45"}, // =
    {62, "20,50 50,30 20,15"}, // >
    {63, "20,60 30,70 40,70 50,60 50,50 35,20 / 30,0 30,10 40,10 40,0 30,0"}, // ?
    {64, "10,20 20,10 40,10 50,20 50,50 40,60 20,60 10,50 10,20 / 10,0 50,70"}, // @ (a slashed circle: diameter)
    {65, "10,0 40,70 50,0 / 20,20 50,20"}, // A
    {66, "10,70 30,70 40,60 40,50 30,40 10,40 40,40 50,30 50,10 40,0 10,0 10,70"}, // B
    {67, "50,60 40,70 20,70 10,60 10,10 20,0 40,0 50,10"}, // C
    {68, "10,0 10,70 40,70 50,60 50,10 40,0 10,0"}, // D
    {69, "50,70 10,70 10,0 50,0 / 10,40 40,40"}, // E
    {70, "50,70 10,70 10,40 10,0 / 40,40 10,40"}, // F
    {71, "50,60 40,70 20,70 10,60 10,10 20,0 40,0 50,10 50,30 40,30"}, // G
    {72, "10,70 10,0 / 10,40 50,40 / 50,0 50,70"}, // H
    {73, "20,70 40,70 30,70 30,0 20,0 40,0"}, // I
    {74, "10,70 50,70 50,10 40,0 20,0 10,10"}, // J
    {75, "10,0 10,70 / 10,40 50,70 / 20,40 50,0"}, // K
    {76, "10,70 10,0 50,0 50,10"}, // L
    {77, "10,0 10,70 30,30 50,70 50,0"}, // M
    {78, "10,0 10,70 50,0 50,70"}, // N
    {79, "50,60 40,70 20,70 10,60 10,10 20,0 40,0 50,10 50,60"}, // O
    {80, "10,0 10,70 40,70 50,60 50,40 40,30 10,30"}, // P
    {81, "50,60 40,70 20,70 10,60 10,10 20,0 40,0 50,10 50,60 / 40,10 50,-10"}, // Q
    {82, "10,0 10,70 40,70 50,60 50,40 40,30 10,30 20,30 50,0"}, // R
    {83, "50,60 40,70 20,70 10,60 10,50 50,30 50,10 40,0 20,0 10,10"}, // S
    {84, "30,0 30,70 / 10,70 50,70"}, // T
    {85, "10,70 10,10 20,0 40,0 50,10 50,70"}, // U
    {86, "10,70 30,0 50,70"}, // V
    {87, "10,70 20,0 30,40 40,0 50,70"}, // W
    {88, "10,0 50,70 / 10,70 50,0"}, // X
    {89, "10,70 30,40 / 30,0 30,40 50,70"}, // Y
    {90, "10,70 50,70 10,0 50,0"}, // Z
    {91, "50,70 30,70 30,0 50,0"}, // left bracket
    {92, "20,70 50,0"}, // backslash
    {93, "30,70 50,70 50,0 30,0"}, // right bracket
    {94, "10,80 50,127 110,20"}, // ^
    {95, "20,30 50,30 / 20,45 50,45 / 30,20 40,55"}, // underscore (a not-equal sign)
    {96, "40,70 30,60 30,50 40,40 50,50 50,60 40,70"}, // grave accent (a small ring: degree)
    {97, "20,50 30,50 40,40 40,10 50,0 / 40,10 30,0 20,0 10,10 10,30 20,40 40,40"}, // a
    {98, "10,70 10,10 20,0 30,0 40,10 40,40 30,50 20,50 10,40"}, // b
    {99, "40,40 30,50 20,50 10,40 10,10 20,0 30,0 40,10"}, // c
    {100, "40,70 40,0 40,10 30,0 20,0 10,10 10,40 20,50 40,50"}, // d
    {101, "10,30 40,30 40,40 30,50 20,50 10,40 10,10 20,0 30,0 40,10"}, // e
    {102, "25,0 25,50 15,50 35,50 25,50 25,60 30,70 35,60"}, // f
    {103, "20,-20 30,-20 40,-10 40,50 40,40 30,50 20,50 10,40 10,10 20,0 30,0 40,10"}, // g
    {104, "10,70 10,0 10,50 30,50 40,40 40,0"}, // h
    {105, "25,50 25,10 30,0 35,0 / 25,65 25,70"}, // i
    {106, "25,70 25,65 / 25,50 25,-10 20,-20 15,-10"}, // j
    {107, "10,70 10,0 10,10 20,20 40,0 20,20 40,50"}, // k
    {108, "35,10 30,0 25,10 25,70"}, // l
    {109, "10,0 10,50 10,40 20,50 30,50 30,0 30,40 40,50 50,50 50,0"}, // m
    {110, "10,0 10,50 10,40 20,50 30,50 40,40 40,0"}, // n
    {111, "10,10 10,40 20,50 30,50 40,40 40,10 30,0 20,0 10,10"}, // o
    {112, "10,-20 10,50 10,40 20,50 30,50 40,40 40,10 30,0 20,0 10,10"}, // p
    {113, "40,-20 40,50 40,40 30,50 20,50 10,40 10,10 20,0 30,0 40,10"}, // q
    {114, "10,0 10,50 10,40 20,50 30,50 40,40"}, // r
    {115, "40,40 30,50 20,50 10,40 10,30 40,20 40,10 30,0 20,0 10,10"}, // s
    {116, "35,10 30,0 25,10 25,70 25,50 10,50 40,50"}, // t
    {117, "10,50 10,10 20,0 30,0 40,10 40,50"}, // u
    {118, "10,50 25,0 40,50"}, // v
    {119, "10,50 20,0 30,30 40,0 50,50"}, // w
    {120, "10,0 40,50 / 10,50 40,0"}, // x
    {121, "10,50 10,10 20,0 40,0 40,50 40,-10 30,-20 20,-20"}, // y
    {122, "10,50 40,50 10,0 40,0"}, // z
    {124, "30,70 30,0"}, // vertical bar
    {128, "10,0 40,70 50,0 / 20,20 50,20"}, // А
    {129, "40,70 10,70 10,0 40,0 50,10 50,30 40,40 10,40"}, // Б
    {130, "10,70 30,70 40,60 40,50 30,40 10,40 40,40 50,30 50,10 40,0 10,0 10,70"}, // В
    {131, "10,0 10,70 50,70"}, // Г
    {132, "10,-10 10,0 50,0 50,-10 / 45,0 45,70 25,70 15,0"}, // Д
    {133, "50,70 10,70 10,0 50,0 / 10,40 40,40"}, // Е
    {134, "10,70 30,35 50,70 / 10,0 23,46 / 37,46 50,0 / 30,70 30,0"}, // Ж
    {135, "20,60 30,70 40,70 50,60 50,50 30,40 40,40 50,30 50,10 40,0 20,0 10,10"}, // З
    {136, "10,70 10,0 50,70 50,0"}, // И
    {137, "10,70 10,0 50,70 50,0 / 20,80 40,80"}, // Й
    {138, "10,0 10,70 / 10,35 50,70 / 23,46 50,0"}, // К
    {139, "10,0 40,70 50,70 50,0"}, // Л
    {140, "10,0 10,70 30,30 50,70 50,0"}, // М
    {141, "10,70 10,0 / 50,0 50,70 / 10,40 50,40"}, // Н
    {142, "50,60 40,70 20,70 10,60 10,10 20,0 40,0 50,10 50,60"}, // О
    {143, "10,0 10,70 50,70 50,0"}, // П
    {144, "10,0 10,70 40,70 50,60 50,40 40,30 10,30"}, // Р
    {145, "50,60 40,70 20,70 10,60 10,10 20,0 40,0 50,10"}, // С
    {146, "30,0 30,70 / 10,70 50,70"}, // Т
    {147, "10,70 10,50 20,40 50,40 / 50,70 50,10 40,0 10,0"}, // У
    {148, "30,0 30,70 20,70 10,60 10,30 20,20 40,20 50,30 50,60 40,70 30,70"}, // Ф
    {149, "10,0 50,70 / 10,70 50,0"}, // Х
    {150, "10,70 10,0 50,0 50,-10 / 40,70 40,0"}, // Ц
    {151, "10,70 10,50 20,40 50,40 / 50,70 50,0"}, // Ч
    {152, "10,70 10,0 50,0 50,70 / 30,70 30,0"}, // Ш
    {153, "10,70 10,0 50,0 50,70 / 30,70 30,0 / 50,0 55,0 55,-10"}, // Щ
    {154, "10,70 20,70 20,0 40,0 50,10 50,30 40,40 20,40"}, // Ъ
    {155, "10,70 10,0 30,0 40,10 40,30 30,40 10,40 / 50,70 50,0"}, // Ы
    {156, "10,70 10,0 40,0 50,10 50,30 40,40 10,40"}, // Ь
    {157, "10,60 20,70 40,70 50,60 50,40 30,40 50,40 50,10 40,0 20,0 10,10"}, // Э
    {158, "50,60 40,70 30,70 25,60 25,10 30,0 40,0 50,10 50,60 / 10,0 10,70 / 25,40 10,40"}, // Ю
    {159, "10,0 30,40 50,40 20,40 10,50 10,60 20,70 50,70 50,0"}, // Я
    {160, "40,50 40,10 50,0 / 40,10 30,0 20,0 10,10 10,40 20,50 30,50 40,40"}, // а
    {161, "30,50 20,50 10,40 10,10 20,0 30,0 40,10 40,40 30,50 10,70 40,70"}, // б
    {162, "30,50 35,60 30,70 20,70 10,60 10,10 20,0 30,0 40,10 40,40 30,50 10,40"}, // в
    {163, "10,40 20,50 30,50 40,40 10,10 20,0 30,0 40,10"}, // г
    {164, "40,50 20,50 10,40 10,10 20,0 30,0 40,10 40,60 30,70 20,70"}, // д
    {165, "10,30 40,30 40,40 30,50 20,50 10,40 10,10 20,0 30,0 40,10"}, // е
    {166, "10,0 23,33 / 37,33 50,0 / 10,50 30,25 50,50 / 30,50 30,0"}, // ж
    {167, "10,10 20,0 30,0 40,10 40,20 30,30 40,40 30,50 20,50 10,40"}, // з
    {168, "10,50 10,10 20,0 30,0 40,10 40,50 40,10 50,0"}, // и
    {169, "10,50 10,10 20,0 30,0 40,10 40,50 40,10 50,0 / 20,60 30,60"}, // й
    {170, "10,50 10,0 / 10,25 40,50 / 20,33 40,0"}, // к
    {171, "10,0 30,50 40,50 40,0"}, // л
    {172, "10,0 10,50 30,30 50,50 50,0"}, // м
    {173, "10,50 10,0 10,30 40,30 40,0 40,50"}, // н
    {174, "10,10 10,40 20,50 30,50 40,40 40,10 30,0 20,0 10,10"}, // о
    {175, "10,0 10,50 10,40 20,50 30,50 40,40 40,0"}, // п
    {224, "10,-20 10,50 10,40 20,50 30,50 40,40 40,10 30,0 20,0 10,10"}, // р
    {225, "40,40 30,50 20,50 10,40 10,10 20,0 30,0 40,10"}, // с
    {226, "10,0 10,50 / 10,40 20,50 30,40 30,0 / 30,40 40,50 50,40 50,0"}, // т
    {227, "10,50 10,10 20,0 40,0 / 40,50 40,-10 30,-20 20,-20"}, // у
    {228, "30,60 30,50 20,50 10,40 10,20 20,10 40,10 50,20 50,40 40,50 30,50 30,0"}, // ф
    {229, "10,0 40,50 / 10,50 40,0"}, // х
    {230, "10,50 10,10 20,0 30,0 40,10 40,50 40,10 50,0 50,-10"}, // ц
    {231, "10,50 10,30 20,20 40,20 / 40,50 40,0"}, // ч
    {232, "10,50 10,10 20,0 30,10 30,50 30,10 40,0 50,10 50,50 50,10 60,0"}, // ш
    {233, "10,50 10,10 20,0 30,10 30,50 30,10 40,0 50,10 50,50 50,10 60,0 60,-10"}, // щ
    {234, "3,50 10,50 10,0 30,0 40,10 40,20 30,30 10,30"}, // ъ
    {235, "10,50 10,0 30,0 40,10 40,20 30,30 10,30 / 50,50 50,0"}, // ы
    {236, "10,50 10,0 30,0 40,10 40,20 30,30 10,30"}, // ь
    {237, "10,40 20,50 30,50 40,40 40,30 20,30 40,30 40,10 30,0 20,0 10,10"}, // э
    {238, "10,50 10,30 25,30 25,10 30,0 45,0 50,10 50,40 45,50 30,50 25,40 25,30 10,30 10,0"}, // ю
    {239, "10,0 20,20 40,20 40,0 40,50 20,50 10,40 10,30 20,20"}, // я
};

// The byte table as it is built at compile time, and whether every glyph point could be encoded.
struct BuiltFontTable {
    uint8_t bytes[FONT_TABLE_MAX];
    int length;
    bool sound;
};

// Reads an optionally signed decimal number at *p; false when there is none.
constexpr bool ReadNumber(const char **p, int *value)
{
    const char *q = *p;
    int sign = 1;
    if (*q == '-') {
        sign = -1;
        ++q;
    }
    if (*q < '0' || *q > '9')
        return false;
    int v = 0;
    while (*q >= '0' && *q <= '9' && v < 1000) {
        v = v * 10 + (*q - '0');
        ++q;
    }
    *value = sign * v;
    *p = q;
    return true;
}

constexpr BuiltFontTable BuildFontTable()
{
    BuiltFontTable t{};
    t.sound = true;
    int n = 0;
    auto put = [&t, &n](int b) {
        if (n < FONT_TABLE_MAX && b >= 0 && b <= 255)
            t.bytes[n++] = static_cast<uint8_t>(b);
        else
            t.sound = false;
    };
    for (const GlyphSource &g : Glyphs) {
        put(g.code);
        put(255);
        const char *p = g.strokes;
        bool move = true;
        while (*p != '\0') {
            if (*p == ' ') {
                ++p;
                continue;
            }
            if (*p == '/') {
                move = true;
                ++p;
                continue;
            }
            int x = 0, y = 0;
            bool read = ReadNumber(&p, &x);
            read = read && *p == ',';
            if (read)
                ++p;
            read = read && ReadNumber(&p, &y);
            // A move's X must come out above 128 and below 255 (which ends the table); a Y of -1
            // would read as a glyph header.
            if (!read || x < 0 || x > 127 || (move && x < 2) || y < -127 || y > 127 || y == -1) {
                t.sound = false;
                return t;
            }
            put(move ? 256 - x : x);
            put(y < 0 ? y + 256 : y);
            move = false;
        }
    }
    put(255);
    t.length = n;
    return t;
}

constexpr BuiltFontTable BuiltTable = BuildFontTable();
static_assert(BuiltTable.sound, "a glyph of the built-in font cannot be encoded");
static_assert(BuiltTable.length == 2561, "the built-in font table is 2561 bytes");

// Releases a point array and forgets it.
void FreeArray(uint8_t **a)
{
    std::free(*a);
    *a = nullptr;
}

// A point array of FONT_POINT_MAX entries; running out of memory ends the program.
uint8_t *ReservePoints()
{
    void *p = std::calloc(FONT_POINT_MAX, 1);
    if (p == nullptr)
        RunTimeError(203, 0x51000001u);
    return static_cast<uint8_t *>(p);
}

bool IsEscape(uint8_t ch)
{
    return ch == '\\' || ch == '|';
}

// What a text's drawing knows of the device while it goes: the box the device shows, where the pen
// stands when the text has moved it, and a pen position not yet given to the device.
struct PenPlaceRecord {
    int16_t left, top, right, bottom; // VisibleBox
    bool known;                       // the pen stands at (x, y)
    int16_t x, y;
    bool pending;                     // ... which the device has not been told yet
};

// The box of each glyph slot's points in glyph units, found the first time the slot is drawn and
// kept while its index entry stays as it was; every load or release of the font forgets them.
struct GlyphBoxRecord {
    bool found[FONT_SLOTS];
    uint8_t count[FONT_SLOTS]; // the index entry the box was found for
    int16_t first[FONT_SLOTS];
    int16_t points[FONT_SLOTS]; // the points a loop over the glyph visits
    int16_t minX[FONT_SLOTS], maxX[FONT_SLOTS], minY[FONT_SLOTS], maxY[FONT_SLOTS];
    bool startsWithMove[FONT_SLOTS];
};
GlyphBoxRecord GlyphBoxes;

void ForgetGlyphBoxes()
{
    std::memset(GlyphBoxes.found, 0, sizeof GlyphBoxes.found);
}

// The box of slot g, found afresh when its index entry has changed since.
void FindGlyphBox(int g)
{
    GlyphBoxRecord &b = GlyphBoxes;
    if (b.found[g] && b.count[g] == StrokeFont.count[g] && b.first[g] == StrokeFont.first[g])
        return;
    b.found[g] = true;
    b.count[g] = StrokeFont.count[g];
    b.first[g] = StrokeFont.first[g];
    b.points[g] = 0;
    b.minX[g] = b.minY[g] = INT16_MAX;
    b.maxX[g] = b.maxY[g] = INT16_MIN;
    b.startsWithMove[g] = false;
    GlyphPointRecord q;
    for (int j = 0; GlyphPoint(g, j, &q); ++j) {
        if (j == 0)
            b.startsWithMove[g] = q.move;
        b.minX[g] = static_cast<int16_t>(std::min<int32_t>(b.minX[g], q.x));
        b.maxX[g] = static_cast<int16_t>(std::max<int32_t>(b.maxX[g], q.x));
        b.minY[g] = static_cast<int16_t>(std::min<int32_t>(b.minY[g], q.y));
        b.maxY[g] = static_cast<int16_t>(std::max<int32_t>(b.maxY[g], q.y));
        ++b.points[g];
    }
}

// A glyph's placement on the device: its origin, its height vector, its x scale and the grid units
// per height.
struct GlyphPlaceRecord {
    int16_t px, py;
    int16_t Hx, Hy, aix, aiy;
    int32_t s;
};

// The device pixel of a glyph point, as the point is drawn. The products are formed in 32 bits:
// in 16 they wrap for glyphs taller than about 400 pixels, as zoomed labels are, and scramble them.
int32_t GlyphPixelX(const GlyphPlaceRecord &p, int32_t X, int32_t Y)
{
    return p.px + (Y * p.Hx + X * p.aix) / p.s;
}

int32_t GlyphPixelY(const GlyphPlaceRecord &p, int32_t X, int32_t Y)
{
    return p.py + (Y * p.Hy + X * p.aiy) / p.s;
}

// Whether the box from (l, t) to (r, b) lies wholly outside the shown box.
bool Unseen(const PenPlaceRecord &pen, int32_t l, int32_t t, int32_t r, int32_t b)
{
    return r < pen.left || l > pen.right || b < pen.top || t > pen.bottom;
}

// The least and the greatest pixel along one axis of the points of a glyph box placed so: the
// pixel is origin + (Y * h + X * a) / s truncated, which never decreases as the sum grows, and the
// sum is least (greatest) where each of its two terms is. False where one of them falls beyond 16
// bits, where a pixel would wrap round.
bool GlyphSpan(int32_t origin, int32_t h, int32_t a, int32_t s, int32_t minX, int32_t maxX, int32_t minY,
               int32_t maxY, int32_t *low, int32_t *high)
{
    const int32_t y0 = minY * h, y1 = maxY * h, x0 = minX * a, x1 = maxX * a;
    *low = origin + (std::min(y0, y1) + std::min(x0, x1)) / s;
    *high = origin + (std::max(y0, y1) + std::max(x0, x1)) / s;
    return *low >= INT16_MIN && *high <= INT16_MAX;
}

// Whether glyph g placed so cannot leave a pixel in the shown box: its points' pixels, and the pen
// where its first line starts, all lie beyond one side of it.
bool GlyphUnseen(int g, const GlyphPlaceRecord &p, const PenPlaceRecord &pen)
{
    const GlyphBoxRecord &b = GlyphBoxes;
    if (!b.startsWithMove[g] && !pen.known)
        return false;
    int32_t l, r, t, bottom;
    if (!GlyphSpan(p.px, p.Hx, p.aix, p.s, b.minX[g], b.maxX[g], b.minY[g], b.maxY[g], &l, &r) ||
        !GlyphSpan(p.py, p.Hy, p.aiy, p.s, b.minX[g], b.maxX[g], b.minY[g], b.maxY[g], &t, &bottom))
        return false;
    if (!b.startsWithMove[g]) {
        l = std::min<int32_t>(l, pen.x);
        r = std::max<int32_t>(r, pen.x);
        t = std::min<int32_t>(t, pen.y);
        bottom = std::max<int32_t>(bottom, pen.y);
    }
    return Unseen(pen, l, t, r, bottom);
}

// The pen stands at (x, y) as the device has it.
void PenAt(PenPlaceRecord *pen, int16_t x, int16_t y)
{
    pen->known = true;
    pen->pending = false;
    pen->x = x;
    pen->y = y;
}

// The pen would stand at (x, y) after moves that were left out.
void PenLeftAt(PenPlaceRecord *pen, int16_t x, int16_t y)
{
    PenAt(pen, x, y);
    pen->pending = true;
}

// The device's pen where the left-out moves would have put it (a pixel outside the shown box).
void PenSet(PenPlaceRecord *pen)
{
    if (pen->pending)
        GraphicsDevice.MoveTo(pen->x, pen->y);
    pen->pending = false;
}

// Glyph g placed so, through the device, or only its pen's end where it cannot be seen.
void DrawGlyph(int g, const GlyphPlaceRecord &p, PenPlaceRecord *pen)
{
    FindGlyphBox(g);
    const int points = GlyphBoxes.points[g];
    if (points == 0)
        return;
    GlyphPointRecord q{0, 0, false};
    if (GlyphUnseen(g, p, *pen)) {
        GlyphPoint(g, points - 1, &q);
        PenLeftAt(pen, static_cast<int16_t>(GlyphPixelX(p, q.x, q.y)),
                  static_cast<int16_t>(GlyphPixelY(p, q.x, q.y)));
        return;
    }
    PenSet(pen);
    int16_t sx = 0, sy = 0;
    for (int j = 0; GlyphPoint(g, j, &q); ++j) {
        sx = static_cast<int16_t>(GlyphPixelX(p, q.x, q.y));
        sy = static_cast<int16_t>(GlyphPixelY(p, q.x, q.y));
        if (q.move)
            GraphicsDevice.MoveTo(sx, sy);
        else
            GraphicsDevice.LineTo(sx, sy);
    }
    PenAt(pen, sx, sy);
}

} // namespace

const uint8_t *const BuiltInFontTable = BuiltTable.bytes;
const int16_t BuiltInFontLength = BuiltTable.length;
const uint8_t *FontTable;

StrokeFontRecord StrokeFont;
int16_t TextEscapeMode;

void StrokeFontStart()
{
    FontTable = BuiltInFontTable;
    FreeStrokeFont();
    StrokeFont.pointX = ReservePoints();
    StrokeFont.pointY = ReservePoints();
    LoadStrokeFont(0);
    // Set 1 draws exactly like set 0: its slots point at the same points.
    for (int c = 0; c < 256; ++c) {
        StrokeFont.count[c + 256] = StrokeFont.count[c];
        StrokeFont.first[c + 256] = StrokeFont.first[c];
    }
    TextEscapeMode = 0;
}

int16_t LoadStrokeFont(int16_t set)
{
    const int base = set == 1 ? 256 : 0;
    int slot = -1;        // the glyph whose points follow; -1 before the first header
    bool skipping = true; // the points that follow belong to a code defined before
    ForgetGlyphBoxes();
    if (FontTable == nullptr)
        return StrokeFont.pointsUsed;
    for (int i = 0; i + 1 < FONT_TABLE_MAX && FontTable[i] != 255; i += 2) {
        const uint8_t a = FontTable[i];
        const uint8_t b = FontTable[i + 1];
        if (b == 255) {
            slot = base + a;
            skipping = StrokeFont.count[slot] > 0;
            if (!skipping) {
                StrokeFont.first[slot] = StrokeFont.pointsUsed;
                StrokeFont.count[slot] = 0;
            }
            continue;
        }
        // A point is kept only where it has a glyph, room in the arrays and room in the 8-bit count.
        if (slot < 0 || skipping || StrokeFont.pointX == nullptr || StrokeFont.pointY == nullptr ||
            StrokeFont.pointsUsed >= FONT_POINT_MAX || StrokeFont.count[slot] == 255)
            continue;
        StrokeFont.pointX[StrokeFont.pointsUsed] = a;
        StrokeFont.pointY[StrokeFont.pointsUsed] = b;
        ++StrokeFont.pointsUsed;
        ++StrokeFont.count[slot];
    }
    return StrokeFont.pointsUsed;
}

void FreeStrokeFont()
{
    FreeArray(&StrokeFont.pointX);
    FreeArray(&StrokeFont.pointY);
    std::memset(StrokeFont.count, 0, sizeof StrokeFont.count);
    std::memset(StrokeFont.first, 0, sizeof StrokeFont.first);
    StrokeFont.pointsUsed = 0;
    ForgetGlyphBoxes();
}

void DrawStrokeText(const Text &text, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2,
                    int16_t y2, int16_t set)
{
    const int16_t n = static_cast<int16_t>(text.size() < TEXT_MAX ? text.size() : TEXT_MAX);
    // Advance of the whole text and height of one character; pixel vectors in 16 bits.
    const int16_t Ax = static_cast<int16_t>(x1 - x0), Ay = static_cast<int16_t>(y1 - y0);
    const int16_t Hx = static_cast<int16_t>(x2 - x0), Hy = static_cast<int16_t>(y2 - y0);
    if (Ax == 0 && Ay == 0 && Hx == 0 && Hy == 0)
        return;
    RealX ax = 0, ay = 0;   // advance per character, exact
    int16_t aix = 0, aiy = 0; // advance per character, truncated: the glyph's x scale
    if (n > 0) {
        ax = static_cast<RealX>(Ax) / n;
        ay = static_cast<RealX>(Ay) / n;
        aix = static_cast<int16_t>(Ax / n);
        aiy = static_cast<int16_t>(Ay / n);
    }
    // Too small for strokes: one dot per character.
    const bool dots =
        (std::abs(aix) < 3 && std::abs(aiy) < 3) || (std::abs(Hx) < 3 && std::abs(Hy) < 3);
    // A glyph whose points, and the pen where its first line starts, all lie on one side of the box
    // the device shows cannot leave a pixel there: its moves are left out, and the pen is only set to
    // where they would have left it (a menu reaching past a small drawing area, a label off the view).
    PenPlaceRecord pen{};
    GraphicsDevice.VisibleBox(&pen.left, &pen.top, &pen.right, &pen.bottom);
    int32_t s = 70;       // grid units per height: 100 writes lowered and raised parts at 70/100
    RealX Rx = 0, Ry = 0; // shift of the lowered or raised part
    int k = -1;           // characters placed so far, less one
    for (int i = 0; i < n; ++i) {
        const uint8_t ch = static_cast<uint8_t>(text[i]);
        if (TextEscapeMode != 2 && IsEscape(ch)) {
            if (s == 70) {
                s = 100;
                if (ch == '\\') {
                    Rx = -static_cast<RealX>(Hx) / 4;
                    Ry = -static_cast<RealX>(Hy) / 4;
                } else {
                    Rx = 0.75L * Hx;
                    Ry = 0.75L * Hy;
                }
            } else {
                s = 70;
                Rx = 0;
                Ry = 0;
            }
        }
        if (TextEscapeMode <= 0 && IsEscape(ch))
            continue;
        ++k;
        const int16_t px = static_cast<int16_t>(RoundHalfAway(x0 + k * ax + Rx));
        const int16_t py = static_cast<int16_t>(RoundHalfAway(y0 + k * ay + Ry));
        if (dots) {
            if (Unseen(pen, px, py, px, py)) {
                PenLeftAt(&pen, px, py);
            } else {
                PenSet(&pen);
                GraphicsDevice.MoveTo(px, py);
                GraphicsDevice.LineTo(px, py);
                PenAt(&pen, px, py);
            }
            continue;
        }
        DrawGlyph(ch + (set == 1 ? 256 : 0), GlyphPlaceRecord{px, py, Hx, Hy, aix, aiy, s}, &pen);
    }
    PenSet(&pen);
}

void DrawText(const Text &text, int16_t x, int16_t y, int16_t height, int16_t width)
{
    if (text.empty())
        return;
    const int n = text.size() < TEXT_MAX ? static_cast<int>(text.size()) : TEXT_MAX;
    DrawStrokeText(text, x, y, static_cast<int16_t>(x + n * width), y, x,
                   static_cast<int16_t>(y - height), 0);
}
