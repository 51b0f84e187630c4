// Texts of the system: CP866 byte strings of at most 255 characters, and the one conversion between
// them and UTF-8 (source literals, names on disk, the window caption, key scripts).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text as the program holds it: CP866 bytes, at most TEXT_MAX of them.
typedef std::string Text;
constexpr int TEXT_MAX = 255;

// Cuts a text to TEXT_MAX characters, as every store of a text does.
void TextCut(Text *t);
// Appends and cuts.
void TextAppend(Text *t, std::string_view more);

// UTF-8 to CP866. A character that CP866 cannot hold becomes '?' and, when bad is given, *bad is set
// to the byte offset of the first such character in the input (left alone when all convert).
Text Cp866(std::string_view utf8, int *bad = nullptr);
// CP866 to UTF-8; every byte has a character.
std::string Utf8(std::string_view cp866);

// One Unicode code point to its CP866 byte; false when CP866 has no such character.
bool UnicodeToCp866(uint32_t code_point, uint8_t *byte);
// The Unicode code point of a CP866 byte.
uint32_t Cp866ToUnicode(uint8_t byte);
// Decodes the UTF-8 character at text[*pos], advancing *pos; false (and *pos advanced by one) on a
// malformed sequence.
bool DecodeUtf8(std::string_view text, size_t *pos, uint32_t *code_point);

// CP866 capitals of Latin and Cyrillic letters, for names shown and compared in capitals.
uint8_t Cp866Upper(uint8_t c);

// The lines of a text without their line ends ("\n", or "\r\n"); a last line end starts no line.
std::vector<std::string> TextLines(const std::string &text);
