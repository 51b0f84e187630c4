// The SVG writer: the document with its viewBox and background, paths gathered point by point in the
// view plane, and the group writer of the flush's SVG mode.
#include "geometry/svg_out.h"

#include <cmath>
#include <cstdio>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "geometry/label_frame.h"
#include "toolkit/stroke_font.h"
#include "base/text866.h"
#include "view/projection.h"

SvgOutRecord SvgOut;

const uint32_t ExportBaseRgb[EXPORT_BASE_COLOURS] = {
    0x000000, // 0 black
    0x000080, // 1 blue
    0x008000, // 2 green
    0x800000, // 3 red
    0x008080, // 4 cyan
    0x800080, // 5 magenta
    0x808000, // 6 olive
    0x808080, // 7 grey
    0xC0C0C0, // 8 light grey
    0x0000FF, // 9 bright blue
    0x00FF00, // 10 bright green: principal axis, diagram hatching
    0x00FFFF, // 11 bright cyan: profile hatching
    0xFF0000, // 12 bright red: force mark
    0xFF00FF, // 13 bright magenta
    0xFFFF00, // 14 yellow: fibre lines, stress diagram
    0xFFFFFF, // 15 white: outlines
};

const int16_t ExportLightColour[EXPORT_BASE_COLOURS] = {
    15, // black background -> white
    1, 2, 3, 4, 5, 6, 7, // the dark colours stay
    7,  // light grey -> grey
    1,  // bright blue -> blue
    2,  // bright green -> green
    4,  // bright cyan -> cyan
    3,  // bright red -> red
    5,  // bright magenta -> magenta
    6,  // yellow -> olive
    0,  // white -> black
};

namespace {

// The larger side of the picture's box is this many line widths.
constexpr RealX kSidesPerLine = 800;
// The margin around the box: this part of its larger side, and at least one length unit.
constexpr RealX kMarginPart = 0.03L;
constexpr RealX kMarginLeast = 1;

std::string Hex(uint32_t rgb)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return buf;
}

// One point of the path data, v turned for SVG's downward y.
void AppendPoint(char command, Real32 u, Real32 v)
{
    std::string &d = SvgOut.PathData;
    if (command == 'M' && !d.empty())
        d.push_back('\n'); // one subpath a line
    else if (!d.empty())
        d.push_back(' ');
    d.push_back(command);
    d += ExportNumber(u);
    d.push_back(' ');
    d += ExportNumber(-v);
}

// No subpath open.
void PenUp(void)
{
    SvgOut.MovePending = false;
    SvgOut.MoveU = 0;
    SvgOut.MoveV = 0;
    SvgOut.Drawing = false;
}

int16_t LabelCount(void)
{
    const int16_t n = GeometryBuffer.TextCount;
    return n < 0 ? 0 : n > BUF_MAX_LABELS ? int16_t{BUF_MAX_LABELS} : n;
}

void PointUV(int32_t i, Real32 *u, Real32 *v)
{
    Real32 x = 0, y = 0, z = 0;
    BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
    WID_VIEW_UV(x, y, z, u, v);
}

bool SamePlace(Real32 u1, Real32 v1, Real32 u2, Real32 v2)
{
    const RealX du = static_cast<RealX>(u1) - u2, dv = static_cast<RealX>(v1) - v2;
    return du < EXPORT_CLOSE_TOLERANCE && du > -EXPORT_CLOSE_TOLERANCE && dv < EXPORT_CLOSE_TOLERANCE &&
           dv > -EXPORT_CLOSE_TOLERANCE;
}

void Diamond(Real32 u, Real32 v)
{
    const RealX d = SvgOut.MarkerSize;
    SVG_MOVE(SaturatedReal32(u - d), v);
    SVG_LINE(u, SaturatedReal32(v - d));
    SVG_LINE(SaturatedReal32(u + d), v);
    SVG_LINE(u, SaturatedReal32(v + d));
    SVG_CLOSE();
}

// Element i of the group: its own points only, as the screen replay reads them.
void Element(int16_t i)
{
    int16_t start = 0, last = 0, kind = 0, colour = 0;
    BUF_ELEMENT(i, &start, &last, &kind, &colour);
    const int32_t first = start < 0 ? -int32_t{start} : int32_t{start};
    if (first < 1 || first > last)
        return;
    Real32 u = 0, v = 0;
    if (first == last) {
        PointUV(first, &u, &v);
        Diamond(u, v);
    } else if (start > 0 && kind == ELEMENT_POLYLINE) {
        Real32 u0 = 0, v0 = 0, ul = 0, vl = 0;
        PointUV(first, &u0, &v0);
        PointUV(last, &ul, &vl);
        const bool closed = last - first >= 2 && SamePlace(u0, v0, ul, vl);
        SVG_MOVE(u0, v0);
        for (int32_t j = first + 1; j <= (closed ? last - 1 : last); j++) {
            PointUV(j, &u, &v);
            SVG_LINE(u, v);
        }
        if (closed)
            SVG_CLOSE();
    } else if (start < 0 || kind == ELEMENT_SEGMENT_PAIRS) {
        for (int32_t j = first; j + 1 <= last; j += 2) {
            PointUV(j, &u, &v);
            SVG_MOVE(u, v);
            PointUV(j + 1, &u, &v);
            SVG_LINE(u, v);
        }
    }
}

// Label k in the stroke font: the characters laid along its box in the view plane, "\" and "|"
// switching to small lowered or raised writing and back, as the plot strokes write labels.
void Label(int16_t k)
{
    LabelFrameRecord f;
    LabelFrame(k, &f);
    LabelCellRecord c;
    if (!LabelCellsStart(f, &c) || StrokeFont.pointX == nullptr || StrokeFont.pointY == nullptr)
        return;
    while (NextLabelCell(f, &c)) {
        GlyphPointRecord q;
        for (int j = 0; GlyphPoint(c.glyph, j, &q); j++) {
            RealX gx = 0, gy = 0;
            LabelGlyphPoint(f, c, q, &gx, &gy);
            const Real32 x = SaturatedReal32(gx), y = SaturatedReal32(gy);
            if (q.move)
                SVG_MOVE(x, y);
            else
                SVG_LINE(x, y);
        }
    }
}

} // namespace

uint32_t ExportColourRgb(int16_t colour, bool light)
{
    if (colour < 0 || colour >= EXPORT_BASE_COLOURS)
        colour = 15;
    return ExportBaseRgb[light ? ExportLightColour[colour] : colour];
}

std::string ExportNumber(Real32 v)
{
    std::string s = FormatFixed(v, 0, EXPORT_DECIMALS);
    const size_t point = s.find('.');
    if (point != std::string::npos) {
        size_t end = s.size();
        while (end > point + 1 && s[end - 1] == '0')
            end--;
        if (end == point + 1)
            end = point;
        s.resize(end);
    }
    if (s == "-0")
        s = "0";
    return s;
}

void SVG_OUT_START(void)
{
    SvgOut.Document.clear();
    SvgOut.PathData.clear();
    SvgOut.PathColour = -1;
    SvgOut.Light = false;
    SvgOut.StrokeWidth = 1;
    SvgOut.MarkerSize = 2;
    PenUp();
}

void SVG_BEGIN(const SvgBoxRecord &box, bool light)
{
    SVG_OUT_START();
    SvgOut.Light = light;
    const RealX w = static_cast<RealX>(box.umax) - box.umin, h = static_cast<RealX>(box.vmax) - box.vmin;
    RealX side = w > h ? w : h;
    if (!(side >= 1))
        side = 1; // an empty or a point-sized picture still gets a visible line
    RealX margin = side * kMarginPart;
    if (margin < kMarginLeast)
        margin = kMarginLeast;
    SvgOut.StrokeWidth = SaturatedReal32(side / kSidesPerLine);
    SvgOut.MarkerSize = SaturatedReal32(2 * static_cast<RealX>(SvgOut.StrokeWidth));
    const std::string x = ExportNumber(SaturatedReal32(box.umin - margin)),
                      y = ExportNumber(SaturatedReal32(-(box.vmax + margin)));
    const std::string width = ExportNumber(SaturatedReal32(w + 2 * margin)),
                      height = ExportNumber(SaturatedReal32(h + 2 * margin));
    std::string &doc = SvgOut.Document;
    doc += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"" + x + " " + y + " " + width + " " +
           height + "\">\n";
    doc += "<!-- x is u and y is -v of the view plane, in the length unit of the section -->\n";
    doc += "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + width + "\" height=\"" + height + "\" fill=\"" +
           Hex(ExportBaseRgb[light ? 15 : 0]) + "\"/>\n";
    doc += "<g fill=\"none\" stroke-width=\"" + ExportNumber(SvgOut.StrokeWidth) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
}

void SVG_END(void)
{
    SVG_PATH_END();
    SvgOut.Document += "</g>\n</svg>\n";
}

void SVG_PATH(int16_t colour)
{
    if (SvgOut.PathColour == colour)
        return;
    SVG_PATH_END();
    SvgOut.PathColour = colour;
}

void SVG_MOVE(Real32 u, Real32 v)
{
    SvgOut.MovePending = true;
    SvgOut.MoveU = u;
    SvgOut.MoveV = v;
    SvgOut.Drawing = false;
}

void SVG_LINE(Real32 u, Real32 v)
{
    if (!SvgOut.MovePending && !SvgOut.Drawing) {
        SVG_MOVE(u, v); // no point to draw from: the line starts the subpath
        return;
    }
    if (SvgOut.MovePending) {
        AppendPoint('M', SvgOut.MoveU, SvgOut.MoveV);
        SvgOut.MovePending = false;
        SvgOut.Drawing = true;
    }
    AppendPoint('L', u, v);
}

void SVG_CLOSE(void)
{
    if (SvgOut.Drawing)
        SvgOut.PathData += " Z";
    SvgOut.Drawing = false;
    SvgOut.MovePending = false;
}

void SVG_PATH_END(void)
{
    if (SvgOut.PathColour >= 0 && !SvgOut.PathData.empty()) {
        char head[48];
        std::snprintf(head, sizeof head, "<path class=\"c%d\" stroke=\"", static_cast<int>(SvgOut.PathColour));
        SvgOut.Document += head + Hex(ExportColourRgb(SvgOut.PathColour, SvgOut.Light)) + "\" d=\"" +
                           SvgOut.PathData + "\"/>\n";
    }
    SvgOut.PathData.clear();
    SvgOut.PathColour = -1;
    PenUp();
}

void SVG_GROUP(void)
{
    SVG_PATH_END(); // every group is a path of its own
    SVG_PATH(GraphicsDevice.GetColor());
    const int16_t elements = GeometryBuffer.ElementCount;
    for (int16_t i = 1; i <= elements; i++)
        Element(i);
    const int16_t labels = LabelCount();
    for (int16_t k = 1; k <= labels; k++)
        Label(k);
    SVG_PATH_END();
}
