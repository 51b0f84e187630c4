// The exports' tests: the designer started on a headless surface through the export's host table, an
// example section loaded, and readers of what the exports write (a small XML well-formedness check,
// SVG path data, DXF group-code pairs, ".UGF" pen strokes) with a byte-for-byte golden comparison.
#pragma once
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/export_host.h"
#include "device/graphics_device.h"
#include "device/windowed_device.h"
#include "platform/platform.h"
#include "platform/png_image.h"
#include "platform/presenter.h"
#include "calc/calc_report.h"
#include "calc/export.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "toolkit/stroke_font.h"

// --- a small XML reader: enough to say whether a document is well formed ---

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::vector<XmlElement> children;
};

struct XmlReader {
    explicit XmlReader(const std::string &text) : s(text) {}
    const std::string &s;
    size_t i = 0;
    std::string error;

    bool Fail(const std::string &what)
    {
        if (error.empty())
            error = what + " at byte " + std::to_string(i);
        return false;
    }
    static bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }
    static bool NameChar(char c)
    {
        return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    }
    void Blanks()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
            i++;
    }
    bool Name(std::string *out)
    {
        if (i >= s.size() || !NameStart(s[i]))
            return Fail("a name expected");
        const size_t b = i;
        while (i < s.size() && NameChar(s[i]))
            i++;
        *out = s.substr(b, i - b);
        return true;
    }
    // Character data or an attribute value: "<" never, "&" only as one of the five entities.
    bool Chars(const std::string &text)
    {
        for (size_t k = 0; k < text.size(); k++) {
            if (text[k] == '<')
                return Fail("a \"<\" in text");
            if (text[k] == '&') {
                const size_t semi = text.find(';', k);
                const std::string ent = semi == std::string::npos ? "" : text.substr(k, semi - k + 1);
                if (ent != "&lt;" && ent != "&gt;" && ent != "&amp;" && ent != "&quot;" && ent != "&apos;")
                    return Fail("an unknown entity");
            }
        }
        return true;
    }
    bool Comment()
    {
        const size_t end = s.find("-->", i + 4);
        if (end == std::string::npos || s.substr(i + 4, end - i - 4).find("--") != std::string::npos)
            return Fail("a bad comment");
        i = end + 3;
        return true;
    }
    bool Element(XmlElement *e)
    {
        i++; // "<"
        if (!Name(&e->name))
            return false;
        for (;;) {
            const size_t before = i;
            Blanks();
            if (i >= s.size())
                return Fail("an unclosed tag");
            if (s.compare(i, 2, "/>") == 0) {
                i += 2;
                return true;
            }
            if (s[i] == '>') {
                i++;
                break;
            }
            if (i == before)
                return Fail("no blank before an attribute");
            std::string an;
            if (!Name(&an))
                return false;
            Blanks();
            if (i >= s.size() || s[i] != '=')
                return Fail("\"=\" expected");
            i++;
            Blanks();
            if (i >= s.size() || (s[i] != '"' && s[i] != '\''))
                return Fail("a quoted value expected");
            const char q = s[i++];
            const size_t end = s.find(q, i);
            if (end == std::string::npos)
                return Fail("an unclosed value");
            const std::string value = s.substr(i, end - i);
            if (!Chars(value))
                return false;
            if (!e->attrs.emplace(an, value).second)
                return Fail("a repeated attribute");
            i = end + 1;
        }
        for (;;) {
            const size_t lt = s.find('<', i);
            if (lt == std::string::npos)
                return Fail("no end tag of " + e->name);
            if (!Chars(s.substr(i, lt - i)))
                return false;
            i = lt;
            if (s.compare(i, 4, "<!--") == 0) {
                if (!Comment())
                    return false;
            } else if (s.compare(i, 2, "</") == 0) {
                i += 2;
                std::string end;
                if (!Name(&end))
                    return false;
                Blanks();
                if (end != e->name || i >= s.size() || s[i] != '>')
                    return Fail("an end tag that does not match " + e->name);
                i++;
                return true;
            } else {
                e->children.emplace_back();
                if (!Element(&e->children.back()))
                    return false;
            }
        }
    }
    // The document: an optional declaration, comments and blanks, one root element, comments and blanks.
    bool Document(XmlElement *root)
    {
        if (s.compare(0, 5, "<?xml") == 0) {
            const size_t end = s.find("?>");
            if (end == std::string::npos)
                return Fail("an unclosed declaration");
            i = end + 2;
        }
        bool haveRoot = false;
        for (;;) {
            Blanks();
            if (i >= s.size())
                return haveRoot || Fail("no root element");
            if (s.compare(i, 4, "<!--") == 0) {
                if (!Comment())
                    return false;
            } else if (s[i] == '<' && !haveRoot) {
                if (!Element(root))
                    return false;
                haveRoot = true;
            } else {
                return Fail("something beside the root element");
            }
        }
    }
};

inline ::testing::AssertionResult ParseXml(const std::string &text, XmlElement *root)
{
    XmlReader r{text};
    if (r.Document(root))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not well formed: " << r.error;
}

// --- plane figures shared by the readers ---

struct UV {
    double u, v;
};
// One stroke of a drawing: points drawn one after the other, closed when it returns to its start.
struct Stroke {
    int colour; // a base colour, or a pen number
    std::vector<UV> points;
    bool closed;
};

inline bool Near(UV a, UV b, double tolerance)
{
    return std::fabs(a.u - b.u) <= tolerance && std::fabs(a.v - b.v) <= tolerance;
}

// --- SVG path data: the subpaths of "M x y L x y ... Z", y turned back to v ---

inline std::vector<Stroke> SvgSubpaths(int colour, const std::string &d)
{
    std::vector<Stroke> out;
    std::istringstream in(d);
    std::string token;
    while (in >> token) {
        const char c = token[0];
        if (c == 'Z') {
            out.back().closed = true;
            continue;
        }
        const double u = std::stod(token.substr(1));
        double y = 0;
        in >> y;
        if (c == 'M')
            out.push_back(Stroke{colour, {}, false});
        out.back().points.push_back(UV{u, -y});
    }
    return out;
}

// Every path of the document's drawing group, with its class's colour number.
inline std::vector<Stroke> SvgStrokes(const XmlElement &svg)
{
    std::vector<Stroke> out;
    for (const XmlElement &g : svg.children)
        for (const XmlElement &p : g.children) {
            if (p.name != "path")
                continue;
            const int colour = std::stoi(p.attrs.at("class").substr(1));
            for (const Stroke &s : SvgSubpaths(colour, p.attrs.at("d")))
                out.push_back(s);
        }
    return out;
}

// --- DXF: group-code pairs ---

struct DxfPair {
    int code;
    std::string value;
};

inline ::testing::AssertionResult ParseDxf(const std::string &text, std::vector<DxfPair> *pairs)
{
    pairs->clear();
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        if (end == std::string::npos)
            return ::testing::AssertionFailure() << "a line without CR LF at byte " << from;
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    if (lines.size() % 2 != 0)
        return ::testing::AssertionFailure() << "an odd number of lines";
    for (size_t k = 0; k < lines.size(); k += 2) {
        char *end = nullptr;
        const long code = std::strtol(lines[k].c_str(), &end, 10);
        if (lines[k].empty() || *end != '\0' || code < 0 || code > 1071)
            return ::testing::AssertionFailure() << "line " << k + 1 << " is no group code: " << lines[k];
        pairs->push_back(DxfPair{static_cast<int>(code), lines[k + 1]});
    }
    return ::testing::AssertionSuccess();
}

// One entity of the ENTITIES section: its kind, its pairs, and for a polyline its vertices.
struct DxfEntity {
    std::string kind;
    std::map<int, std::string> values; // the first value of each code
    std::vector<UV> vertices;
};

inline double DxfReal(const DxfEntity &e, int code)
{
    return std::stod(e.values.at(code));
}

// The entities, each polyline with its vertices gathered and its SEQEND dropped.
inline std::vector<DxfEntity> DxfEntities(const std::vector<DxfPair> &pairs)
{
    std::vector<DxfEntity> out;
    size_t k = 0;
    while (k < pairs.size() && !(pairs[k].code == 2 && pairs[k].value == "ENTITIES"))
        k++;
    for (k++; k < pairs.size() && !(pairs[k].code == 0 && pairs[k].value == "ENDSEC");) {
        DxfEntity e;
        e.kind = pairs[k++].value;
        while (k < pairs.size() && pairs[k].code != 0) {
            e.values.emplace(pairs[k].code, pairs[k].value);
            k++;
        }
        if (e.kind == "VERTEX" && !out.empty() && out.back().kind == "POLYLINE") {
            out.back().vertices.push_back(UV{DxfReal(e, 10), DxfReal(e, 20)});
            continue;
        }
        if (e.kind == "SEQEND")
            continue;
        out.push_back(e);
    }
    return out;
}

// --- ".UGF": the pen strokes of a plot file, each from a travel through the draws after it ---

inline std::vector<Stroke> UgfStrokes(const std::string &bytes)
{
    std::vector<Stroke> out;
    std::istringstream in(bytes);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double x = 0, y = 0;
        int pen = 0;
        if (!(fields >> x >> y >> pen) || pen < 0)
            break;
        if (pen > 0 || out.empty())
            out.push_back(Stroke{pen, {}, false});
        out.back().points.push_back(UV{x, y});
    }
    // A contour returns to its start within the file's rounding: its two ends may lie a hair apart
    // and be rounded to neighbouring hundredths.
    for (Stroke &s : out)
        s.closed = s.points.size() > 2 && Near(s.points.front(), s.points.back(), 0.0101);
    return out;
}

// Whether a stroke drawn point for point (a closed one without its repeated start) is among the
// strokes of a plot file within the plot file's rounding.
inline bool InPlot(const std::vector<UV> &points, bool closed, const std::vector<Stroke> &plot)
{
    constexpr double tolerance = 0.0051; // 2 decimals in the plot file, 3 in the export
    for (const Stroke &s : plot) {
        if (s.closed != closed || s.points.size() != points.size() + (closed ? 1 : 0))
            continue;
        bool same = true;
        for (size_t k = 0; k < points.size() && same; k++)
            same = Near(points[k], s.points[k], tolerance);
        if (same)
            return true;
    }
    return false;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LinkExportHost(); // the calculator's own host: the headless surface
        dir = FreshTestFolder("exports");
    }
    void TearDown() override
    {
        EXPORT_SHUTDOWN();
        FreeStrokeFont();
        std::filesystem::remove_all(dir);
    }

    // The designer on a drawing area of the size, an example section loaded, the view chosen.
    void StartWith(const char *example, int16_t view, int32_t width = 600, int32_t height = 450)
    {
        std::string error;
        ASSERT_TRUE(EXPORT_START(width, height, &error)) << error;
        ASSERT_TRUE(CALC_FILE(ExamplePath(example), &result, &error)) << error;
        ASSERT_TRUE(EXPORT_VIEW(view));
    }

    std::filesystem::path dir;
    CalcResultRecord result;
};
