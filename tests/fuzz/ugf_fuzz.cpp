// Fuzz target of the ".UGF" converter: any bytes give either pen moves of finite coordinates and
// pens of the palette, drawn as a well-formed SVG document with no value that is not a number, whose
// lines as the plot writer writes them read back and write again to the same values; or a fault
// named by a line of the file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/plot_file.h"
#include "calc/ugf_convert.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

[[noreturn]] void Fault(const char *what, const std::string &detail)
{
    std::fprintf(stderr, ".UGF converter: %s: %s\n", what, detail.c_str());
    std::abort();
}

int32_t LinesOf(const std::string &bytes)
{
    int32_t lines = 1;
    for (char c : bytes)
        lines += c == '\n';
    return lines;
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':' || c == '.';
}

// Whether the document is one root element of properly nested tags after an optional declaration
// and comments, with quoted attribute values and no stray "<" or "&" in text.
bool WellFormed(const std::string &s, std::string *why)
{
    std::vector<std::string> open;
    int roots = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '&') {
            const size_t semi = s.find(';', i);
            const std::string entity = semi == std::string::npos ? "" : s.substr(i, semi - i + 1);
            if (entity != "&lt;" && entity != "&gt;" && entity != "&amp;" && entity != "&quot;" && entity != "&apos;")
                return *why = "an unknown entity at " + std::to_string(i), false;
            i = semi + 1;
            continue;
        }
        if (s[i] != '<') {
            if (open.empty() && s[i] != ' ' && s[i] != '\n' && s[i] != '\r' && s[i] != '\t')
                return *why = "text outside the root at " + std::to_string(i), false;
            i++;
            continue;
        }
        const char *end = s.compare(i, 2, "<?") == 0 ? "?>" : s.compare(i, 4, "<!--") == 0 ? "-->" : nullptr;
        if (end != nullptr) {
            const size_t close = s.find(end, i + 2);
            if (close == std::string::npos)
                return *why = "an unclosed declaration or comment", false;
            i = close + std::string(end).size();
            continue;
        }
        const bool closing = s.compare(i, 2, "</") == 0;
        size_t j = i + (closing ? 2 : 1);
        const size_t nameFrom = j;
        while (j < s.size() && IsNameChar(s[j]))
            j++;
        const std::string name = s.substr(nameFrom, j - nameFrom);
        if (name.empty())
            return *why = "a tag without a name at " + std::to_string(i), false;
        char quote = 0;
        while (j < s.size() && (quote != 0 || s[j] != '>')) {
            if (quote == 0 && (s[j] == '"' || s[j] == '\''))
                quote = s[j];
            else if (quote != 0 && s[j] == quote)
                quote = 0;
            else if (s[j] == '<')
                return *why = "a \"<\" inside a tag at " + std::to_string(j), false;
            j++;
        }
        if (j >= s.size())
            return *why = "an unclosed tag " + name, false;
        const bool empty = s[j - 1] == '/';
        if (closing) {
            if (open.empty() || open.back() != name)
                return *why = "an end tag " + name + " that closes nothing open", false;
            open.pop_back();
        } else {
            if (open.empty() && ++roots > 1)
                return *why = "a second root element " + name, false;
            if (!empty)
                open.push_back(name);
        }
        i = j + 1;
    }
    if (!open.empty())
        return *why = "the element " + open.back() + " is never closed", false;
    if (roots != 1)
        return *why = "no root element", false;
    return true;
}

bool HoldsNonNumber(const std::string &text)
{
    for (size_t i = 0; i + 3 <= text.size(); i++) {
        const std::string three = text.substr(i, 3);
        std::string lower;
        for (char c : three)
            lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
        if (lower == "nan" || lower == "inf")
            return true;
    }
    return false;
}

// The moves as the plot writer writes them, after a header line, up to its terminator.
std::string WriterText(const UgfFileRecord &file)
{
    std::string text = "FUZZ\r\n";
    for (const UgfMoveRecord &m : file.Moves)
        text += UgfDataLine(m.x, m.y, m.pen) + "\r\n";
    return text + UgfDataLine(0, 0, -1) + "\r\n";
}

bool SameMoves(const UgfFileRecord &a, const UgfFileRecord &b)
{
    if (a.Moves.size() != b.Moves.size())
        return false;
    for (size_t i = 0; i < a.Moves.size(); i++)
        if (a.Moves[i].x != b.Moves[i].x || a.Moves[i].y != b.Moves[i].y || a.Moves[i].pen != b.Moves[i].pen)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    UgfFileRecord file;
    std::string error;
    if (!UGF_PARSE(bytes, &file, &error)) {
        int line = 0, used = 0;
        if (std::sscanf(error.c_str(), "line %d: %n", &line, &used) != 1 || used == 0 ||
            error.size() <= static_cast<size_t>(used))
            Fault("a fault without its line and what it is", error);
        if (line < 1 || line > LinesOf(bytes) + 1)
            Fault("a fault placed outside the file", error);
        return 0;
    }
    if (!error.empty())
        Fault("a file read with an error", error);
    for (const UgfMoveRecord &m : file.Moves)
        if (!std::isfinite(m.x) || !std::isfinite(m.y) || m.pen < 0 || m.pen > UGF_PEN_MOST)
            Fault("a move that is not a finite point with a pen of the palette",
                  std::to_string(m.x) + " " + std::to_string(m.y) + " " + std::to_string(m.pen));

    for (bool light : {false, true}) {
        std::string svg, why;
        UGF_SVG_TEXT(file, light, &svg);
        if (!WellFormed(svg, &why))
            Fault("the document is not well formed", why);
        if (HoldsNonNumber(svg))
            Fault("the document holds a value that is not a number", svg.substr(0, 2000));
    }

    // The plot writer's lines for these moves are a file the converter reads, and the moves read
    // back, written and read once more, stay the same values. (A value below zero written as
    // "-0.00" reads back as a negative zero, which is written without its sign.)
    UgfFileRecord once, twice;
    if (!UGF_PARSE(WriterText(file), &once, &error))
        Fault("the writer's lines of the moves do not read", error);
    if (!UGF_PARSE(WriterText(once), &twice, &error))
        Fault("the writer's lines of moves read back do not read", error);
    if (!SameMoves(once, twice))
        Fault("moves read back from the writer's lines are written as other values", WriterText(once).substr(0, 2000));
    return 0;
}
