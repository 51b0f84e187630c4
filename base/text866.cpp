// The CP866 code page and its conversion to and from UTF-8.
#include "base/text866.h"

namespace {

// Code points of CP866 bytes 128-255, in byte order.
const uint16_t kUpperHalf[128] = {
    // 0x80-0x9F: capitals А..Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0-0xAF: small а..п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0-0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xEF: small р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0-0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ and the no-break space
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Writes one to three bytes and has no four-byte form, which is enough because its one caller
// passes code points from Cp866ToUnicode, none above U+25A0. U+0416 becomes D0 96 and U+2588
// becomes E2 96 88.
void AppendUtf8(std::string *out, uint32_t cp)
{
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

// A CP866 character is one byte, so cutting at any byte count never splits a character.
void TextCut(Text *t)
{
    if (t->size() > static_cast<size_t>(TEXT_MAX))
        t->resize(TEXT_MAX);
}

// The whole of more is appended first and the excess then dropped from the end, so what the text
// already held within TEXT_MAX stays.
void TextAppend(Text *t, std::string_view more)
{
    t->append(more);
    TextCut(t);
}

uint32_t Cp866ToUnicode(uint8_t byte)
{
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

// Searches the upper half one entry after another; on false *byte is left as it was.
bool UnicodeToCp866(uint32_t cp, uint8_t *byte)
{
    if (cp < 0x80) {
        *byte = static_cast<uint8_t>(cp);
        return true;
    }
    for (int i = 0; i < 128; i++) {
        if (kUpperHalf[i] == cp) {
            *byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Reads s[*pos] unchecked, so the caller must keep *pos below s.size(). On success *pos moves past
// the whole character; on failure it moves one byte only and *cp stays unset, so a loop over the
// text still advances and picks up again at the next lead byte.
bool DecodeUtf8(std::string_view s, size_t *pos, uint32_t *cp)
{
    size_t i = *pos;
    uint8_t b = static_cast<uint8_t>(s[i]);
    int extra;
    uint32_t v;
    if (b < 0x80) {
        *cp = b;
        *pos = i + 1;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        v = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        v = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        v = b & 0x07;
    } else {
        *pos = i + 1;
        return false;
    }
    // i + extra is the index of the last continuation byte. A text ending in E2 96 fails here at
    // E2 and then at the lone 96, so Cp866 writes two question marks for it.
    if (i + extra >= s.size()) {
        *pos = i + 1;
        return false;
    }
    for (int k = 1; k <= extra; k++) {
        uint8_t c = static_cast<uint8_t>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            *pos = i + 1;
            return false;
        }
        v = (v << 6) | (c & 0x3F);
    }
    // A character written longer than it needs ("/" as C0 AF), a surrogate or a value beyond
    // U+10FFFF is no character: taken for one it would slip a "/" or a line end into a name.
    static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (v < kLeast[extra] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) {
        *pos = i + 1;
        return false;
    }
    *cp = v;
    *pos = i + 1 + extra;
    return true;
}

// *bad receives the byte offset in utf8 of the first character that could not be converted and is
// not touched when there is none, so the caller sets it beforehand. A valid character outside the
// code page gives one "?", a malformed sequence one for each byte rejected.
Text Cp866(std::string_view utf8, int *bad)
{
    Text out;
    size_t pos = 0;
    bool reported = false;
    while (pos < utf8.size()) {
        size_t start = pos;
        uint32_t cp = 0;
        uint8_t byte = '?';
        if (!DecodeUtf8(utf8, &pos, &cp) || !UnicodeToCp866(cp, &byte)) {
            byte = '?';
            if (bad && !reported) {
                *bad = static_cast<int>(start);
                reported = true;
            }
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

// Cannot fail, since every byte has a code point; these are all different, so Cp866 turns the
// result back into the same bytes.
std::string Utf8(std::string_view cp866)
{
    std::string out;
    for (char c : cp866)
        AppendUtf8(&out, Cp866ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

uint8_t Cp866Upper(uint8_t c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(c - 32);
    if (c >= 0xA0 && c <= 0xAF) // а..п
        return static_cast<uint8_t>(c - 0x20);
    // The small letters stand in two blocks with the box drawing between them, hence a second
    // distance: E0 goes to 90, EF to 9F.
    if (c >= 0xE0 && c <= 0xEF) // р..я
        return static_cast<uint8_t>(c - 0x50);
    // In these pairs the capital stands just before its small letter, as F0 before F1.
    if (c == 0xF1 || c == 0xF3 || c == 0xF5 || c == 0xF7) // ё є ї ў
        return static_cast<uint8_t>(c - 1);
    return c;
}

// A line end closes a line rather than opening another: "a\n\nb\r\n" gives "a", "" and "b", and an
// empty text gives no lines. A last line without a line end is kept.
std::vector<std::string> TextLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}
