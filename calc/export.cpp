// The calculator's exports of the section picture: the designer's start-up on the headless surface,
// the choice of the view, the SVG document through the flush's SVG mode, the PNG of the drawing area
// and the DXF R12 drawing through a flush of its own.
#include "calc/export.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/host_replace.h"
#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "geometry/label_frame.h"
#include "geometry/output.h"
#include "geometry/replay.h"
#include "geometry/svg_out.h"
#include "section/picture.h"
#include "section/profiles.h"
#include "section/stress.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "base/text866.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"
#include "view/projection.h"
#include "toolkit/view_state.h"
#include "view/views.h"

namespace {

// Until the program's entry links a host: no surface can be made, none is there, nothing is written.
bool NoSurface(int32_t, int32_t, std::string *error)
{
    *error = "no drawing surface is linked into this program";
    return false;
}

const uint32_t *NoPixels(int32_t *width, int32_t *height)
{
    *width = 0;
    *height = 0;
    return nullptr;
}

bool NoPng(const uint32_t *, int32_t, int32_t, std::string *)
{
    return false;
}

} // namespace

ExportHostTable ExportHost = {NoSurface, NoPixels, NoPng};
ExportStateRecord ExportState;

const ExportLayerRow ExportLayers[EXPORT_LAYERS] = {
    {"OUTLINES", 7}, // white, or black on a white sheet
    {"HATCHING", 4}, // cyan
    {"AXES", 3},     // green
    {"STRESS", 2},   // yellow
};

namespace {

// The drawing's colour number of each base colour of the palette.
constexpr int16_t kAci[EXPORT_BASE_COLOURS] = {
    7, // 0 black: drawn in the foreground colour, never invisible
    5, 3, 1, 4, 6, 2, // 1-6 blue, green, red, cyan, magenta, olive
    8, 9,             // 7 grey, 8 light grey
    5, 3, 4, 1, 6, 2, // 9-14 blue, green, cyan, red, magenta, yellow
    7,                // 15 white
};

constexpr RealX kDegreesPerRadian = 57.295779L;

int16_t ProbeMaxX(void)
{
    return ExportState.ProbeWidth;
}

int16_t ProbeMaxY(void)
{
    return ExportState.ProbeHeight;
}

// The surface height whose drawing area above the band is height rows: the band's height follows the
// surface's, so the program's own metrics are asked for each candidate. 0 when none fits 16 bits.
int32_t SurfaceHeightFor(int32_t width, int32_t height)
{
    const GraphicsDeviceTable saved = GraphicsDevice;
    GraphicsDevice.GetMaxX = ProbeMaxX;
    GraphicsDevice.GetMaxY = ProbeMaxY;
    ExportState.ProbeWidth = static_cast<int16_t>(width);
    int32_t found = 0;
    for (int32_t s = height + 1; s <= 2 * height + 64 && s <= INT16_MAX && found == 0; s++) {
        ExportState.ProbeHeight = static_cast<int16_t>(s);
        ComputeTextMetrics();
        if (s - TextMetrics.PanelHeight == height)
            found = s;
    }
    GraphicsDevice = saved;
    return found;
}

// A message of the picture or the buffer, which the designer shows in the band.
void KeepToItself(const Text &) {}

void Note(const Text &text)
{
    ExportState.Notes++;
    std::fprintf(stderr, "kremika-calc: %s\n", Utf8(text).c_str());
}

void PictureBox(SvgBoxRecord *box)
{
    Real32 umin = 0, vmin = 0, umax = 0, vmax = 0;
    WID_GRAN(&umin, &vmin, &umax, &vmax);
    *box = SvgBoxRecord{umin, vmin, umax, vmax};
}

// --- the DXF drawing ---

void Code(int code, const std::string &value)
{
    char head[16];
    std::snprintf(head, sizeof head, "%3d\r\n", code);
    ExportState.Dxf += head;
    ExportState.Dxf += value;
    ExportState.Dxf += "\r\n";
}

void CodeInt(int code, int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    Code(code, buf);
}

void CodeReal(int code, Real32 value)
{
    Code(code, ExportNumber(value));
}

void Point(int code, Real32 u, Real32 v)
{
    CodeReal(code, u);
    CodeReal(code + 10, v);
    CodeReal(code + 20, 0);
}

// The start of an entity: its kind, its layer and, where it differs from the layer's, its colour.
void Entity(const char *kind, int16_t layer, int16_t colour)
{
    Code(0, kind);
    Code(8, ExportLayers[layer].name);
    const int16_t aci = EXPORT_ACI(colour);
    if (aci != ExportLayers[layer].aci)
        CodeInt(62, aci);
}

struct PlanePoint {
    Real32 u, v;
};

PlanePoint PointUV(int32_t i)
{
    Real32 x = 0, y = 0, z = 0;
    BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
    PlanePoint p{0, 0};
    WID_VIEW_UV(x, y, z, &p.u, &p.v);
    return p;
}

bool SamePlace(PlanePoint a, PlanePoint b)
{
    const RealX du = static_cast<RealX>(a.u) - b.u, dv = static_cast<RealX>(a.v) - b.v;
    return du < EXPORT_CLOSE_TOLERANCE && du > -EXPORT_CLOSE_TOLERANCE && dv < EXPORT_CLOSE_TOLERANCE &&
           dv > -EXPORT_CLOSE_TOLERANCE;
}

void Line(int16_t layer, int16_t colour, PlanePoint a, PlanePoint b)
{
    Entity("LINE", layer, colour);
    Point(10, a.u, a.v);
    Point(11, b.u, b.v);
}

// A polyline of points first..last; a closed one leaves out its last point, which repeats the first.
void Polyline(int16_t layer, int16_t colour, int32_t first, int32_t last)
{
    const bool closed = last - first >= 2 && SamePlace(PointUV(first), PointUV(last));
    if (!closed && last - first == 1) {
        Line(layer, colour, PointUV(first), PointUV(last));
        return;
    }
    Entity("POLYLINE", layer, colour);
    CodeInt(66, 1); // vertices follow
    Point(10, 0, 0);
    CodeInt(70, closed ? 1 : 0);
    for (int32_t j = first; j <= (closed ? last - 1 : last); j++) {
        const PlanePoint p = PointUV(j);
        Code(0, "VERTEX");
        Code(8, ExportLayers[layer].name);
        Point(10, p.u, p.v);
    }
    Code(0, "SEQEND");
    Code(8, ExportLayers[layer].name);
}

void DxfElement(int16_t i, int16_t colour)
{
    int16_t start = 0, last = 0, kind = 0, stored = 0;
    BUF_ELEMENT(i, &start, &last, &kind, &stored);
    const int32_t first = start < 0 ? -int32_t{start} : int32_t{start};
    if (first < 1 || first > last)
        return;
    const bool pairs = start < 0 || kind == ELEMENT_SEGMENT_PAIRS;
    const int16_t layer = EXPORT_LAYER(colour, pairs);
    if (first == last) {
        const PlanePoint p = PointUV(first);
        Entity("POINT", layer, colour);
        Point(10, p.u, p.v);
    } else if (start > 0 && kind == ELEMENT_POLYLINE) {
        Polyline(layer, colour, first, last);
    } else if (pairs) {
        for (int32_t j = first; j + 1 <= last; j += 2) // an odd last point has no partner
            Line(layer, colour, PointUV(j), PointUV(j + 1));
    }
}

// The label's characters as a drawing text: the switches of small writing are not drawn, and only
// printable ASCII passes; any other character becomes "?".
std::string DxfText(const Text &s)
{
    std::string out;
    for (char c : s) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == '\\' || b == '|')
            continue;
        out.push_back(b >= 32 && b < 127 ? c : '?');
    }
    return out;
}

void DxfLabel(int16_t k, int16_t colour)
{
    LabelFrameRecord f;
    LabelFrame(k, &f);
    const std::string text = DxfText(f.text);
    if (text.empty())
        return;
    const RealX hx = f.heightX, hy = f.heightY, bx = f.baseX, by = f.baseY;
    RealX angle = (bx == 0 && by == 0) ? 0 : std::atan2(by, bx) * kDegreesPerRadian;
    if (angle < 0)
        angle += 360;
    const int16_t layer = EXPORT_LAYER(colour, false);
    Entity("TEXT", layer, colour);
    Point(10, f.u1, f.v1);
    CodeReal(40, static_cast<Real32>(std::sqrt(hx * hx + hy * hy)));
    Code(1, text);
    CodeReal(50, static_cast<Real32>(angle));
}

// The flush while the DXF is written: the group's entities in the colour of the flush.
void DxfFlush(void)
{
    const int16_t colour = GraphicsDevice.GetColor();
    const int16_t elements = GeometryBuffer.ElementCount;
    for (int16_t i = 1; i <= elements; i++)
        DxfElement(i, colour);
    const int16_t labels = GeometryBuffer.TextCount < 0                ? int16_t{0}
                           : GeometryBuffer.TextCount > BUF_MAX_LABELS ? int16_t{BUF_MAX_LABELS}
                                                                       : GeometryBuffer.TextCount;
    for (int16_t k = 1; k <= labels; k++)
        DxfLabel(k, colour);
}

void DxfHeader(const SvgBoxRecord &box)
{
    Code(0, "SECTION");
    Code(2, "HEADER");
    Code(9, "$ACADVER");
    Code(1, "AC1009");
    Code(9, "$INSBASE");
    Point(10, 0, 0);
    Code(9, "$EXTMIN");
    Point(10, box.umin, box.vmin);
    Code(9, "$EXTMAX");
    Point(10, box.umax, box.vmax);
    Code(0, "ENDSEC");
}

void DxfTables(void)
{
    Code(0, "SECTION");
    Code(2, "TABLES");

    Code(0, "TABLE");
    Code(2, "LTYPE");
    CodeInt(70, 1);
    Code(0, "LTYPE");
    Code(2, "CONTINUOUS");
    CodeInt(70, 0);
    Code(3, "Solid line");
    CodeInt(72, 65);
    CodeInt(73, 0);
    CodeReal(40, 0);
    Code(0, "ENDTAB");

    Code(0, "TABLE");
    Code(2, "LAYER");
    CodeInt(70, EXPORT_LAYERS);
    for (const ExportLayerRow &row : ExportLayers) {
        Code(0, "LAYER");
        Code(2, row.name);
        CodeInt(70, 0);
        CodeInt(62, row.aci);
        Code(6, "CONTINUOUS");
    }
    Code(0, "ENDTAB");

    Code(0, "TABLE");
    Code(2, "STYLE");
    CodeInt(70, 1);
    Code(0, "STYLE");
    Code(2, "STANDARD");
    CodeInt(70, 0);
    CodeReal(40, 0);
    CodeReal(41, 1);
    CodeReal(50, 0);
    CodeInt(71, 0);
    CodeReal(42, 10);
    Code(3, "txt");
    Code(4, "");
    Code(0, "ENDTAB");

    Code(0, "ENDSEC");
}

} // namespace

void EXPORT_STATE_START(void)
{
    ExportState.Started = false;
    ExportState.Width = EXPORT_PNG_WIDTH;
    ExportState.Height = EXPORT_PNG_HEIGHT;
    ExportState.ProbeWidth = 0;
    ExportState.ProbeHeight = 0;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            ExportState.StartMatrix[r][c] = r == c ? 1 : 0;
    ExportState.Notes = 0;
    ExportState.Dxf.clear();
    ExportState.ScratchFolder.clear();
}

bool EXPORT_START(int32_t width, int32_t height, std::string *error)
{
    EXPORT_STATE_START();
    if (width < EXPORT_PNG_LEAST || height < EXPORT_PNG_LEAST || width > EXPORT_PNG_MOST_WIDTH ||
        height > EXPORT_PNG_MOST_HEIGHT) {
        char buf[120];
        std::snprintf(buf, sizeof buf, "the picture's size must lie within %dx%d and %dx%d pixels",
                      static_cast<int>(EXPORT_PNG_LEAST), static_cast<int>(EXPORT_PNG_LEAST),
                      static_cast<int>(EXPORT_PNG_MOST_WIDTH), static_cast<int>(EXPORT_PNG_MOST_HEIGHT));
        *error = buf;
        return false;
    }
    ToolkitStart();
    const int32_t surfaceHeight = SurfaceHeightFor(width, height);
    if (surfaceHeight == 0) {
        *error = "no surface has a drawing area of that height";
        return false;
    }
    if (!ExportHost.UseSurface(width, surfaceHeight, error))
        return false;
    ExportState.Width = width;
    ExportState.Height = height;

    // The module starts in the order of the designer's start-up.
    DeviceHost.RegisterHostClass();
    DeviceHost.DeviceStart();
    WID_START();
    GEOMETRY_OUTPUT_START();
    PROF_START();
    SECT_START();
    PICTURE_START();
    SVG_OUT_START();
    DeviceHost.FillDevice(&GraphicsDevice);
    DeviceHost.CreateHostWindow();
    WID_INIT();

    // Nothing of a batch run may wait for a key: what the designer says in the band goes to stderr,
    // but for the opening of an overflow file, which loses nothing. The overflow files are the run's
    // own, in a folder of its own: none is made in the current folder.
    PictureMessage = Note;
    BufferMessage = Note;
    BufferNote = KeepToItself;
    std::string why;
    if (!HostPrivateFolderMake(&ExportState.ScratchFolder, &why)) {
        *error = "no folder for the picture's overflow files can be made (" + why + ")";
        GEOMETRY_OUTPUT_SHUTDOWN();
        return false;
    }
    BufferFolder = ExportState.ScratchFolder;

    SECTION_START_VIEW();
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            ExportState.StartMatrix[r][c] = ViewState.ViewMatrix[r][c];
    ExportState.Started = true;
    return true;
}

void EXPORT_SHUTDOWN(void)
{
    if (!ExportState.Started)
        return;
    ExportState.Started = false;
    FreeStrokeFont();
    GEOMETRY_OUTPUT_SHUTDOWN();
    HostPrivateFolderRemove(ExportState.ScratchFolder);
    ExportState.ScratchFolder.clear();
}

void EXPORT_PICTURE_BEGIN(void)
{
    GeometryBuffer.Dropped = false;
}

bool EXPORT_PICTURE_WHOLE(const std::string &path, std::string *error)
{
    if (!GeometryBuffer.Dropped)
        return true;
    *error = path + ": not written: the picture is incomplete (part of it could not be kept in its overflow files)";
    return false;
}

bool EXPORT_VIEW(int16_t view)
{
    if (view == 0) {
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++)
                ViewState.ViewMatrix[r][c] = ExportState.StartMatrix[r][c];
        return true;
    }
    if (view < 1 || view > STANDARD_VIEWS)
        return false;
    WID_LOAD_VIEW(VIEW_STANDARD, view);
    return true;
}

int16_t EXPORT_LAYER(int16_t colour, bool pairs)
{
    switch (colour) {
    case 11:
        return LAYER_HATCHING;
    case 12:
        return LAYER_AXES;
    case 10:
        return pairs ? LAYER_STRESS : LAYER_AXES; // the diagram's hatching, or the principal axis
    case 14:
        return LAYER_STRESS;
    default:
        return LAYER_OUTLINES;
    }
}

int16_t EXPORT_ACI(int16_t colour)
{
    return colour >= 0 && colour < EXPORT_BASE_COLOURS ? kAci[colour] : int16_t{7};
}

void EXPORT_SVG_TEXT(bool light, std::string *svg)
{
    SvgBoxRecord box;
    PictureBox(&box);
    SVG_BEGIN(box, light);
    BUF_PICTURE(OUTPUT_MODE_SVG);
    SVG_END();
    *svg = SvgOut.Document;
    SVG_OUT_START();
}

void EXPORT_DXF_TEXT(std::string *dxf)
{
    SvgBoxRecord box;
    PictureBox(&box);
    ExportState.Dxf.clear();
    DxfHeader(box);
    DxfTables();
    Code(0, "SECTION");
    Code(2, "ENTITIES");
    BUF_PICTURE(0, DxfFlush); // nothing is drawn: every flush goes into the drawing
    Code(0, "ENDSEC");
    Code(0, "EOF");
    dxf->swap(ExportState.Dxf);
    ExportState.Dxf.clear();
}

bool EXPORT_PNG_PIXELS(bool light, std::vector<uint32_t> *pixels, int32_t *width, int32_t *height,
                       std::string *error)
{
    int32_t w = 0, h = 0;
    const uint32_t *surface = ExportHost.Surface(&w, &h);
    const int32_t rows = ViewState.DrawHeight;
    if (surface == nullptr || w != ExportState.Width || rows != ExportState.Height || rows > h) {
        *error = "the drawing surface is not the one the export started";
        return false;
    }
    Real32 umin = 0, vmin = 0, umax = 0, vmax = 0;
    WID_GRAN(&umin, &vmin, &umax, &vmax);
    FitWorldWindow(umin, vmin, umax, vmax);
    WID_RIS();
    pixels->assign(surface, surface + static_cast<size_t>(w) * static_cast<size_t>(rows));
    if (light) {
        for (uint32_t &p : *pixels) {
            for (int c = 0; c < EXPORT_BASE_COLOURS; c++) {
                if (p == ExportBaseRgb[c]) {
                    p = ExportColourRgb(static_cast<int16_t>(c), true);
                    break;
                }
            }
        }
    }
    *width = w;
    *height = rows;
    return true;
}

bool EXPORT_WRITE_FILE(const std::string &path, const std::string &bytes, std::string *error)
{
    // The file is written whole beside the old one and takes its place only then: a failure leaves
    // the old file as it was, and what is not a plain file is left alone.
    Text why;
    int err = 0;
    if (HostReplaceWithBytes(path, bytes, &why, &err))
        return true;
    *error = path + ": cannot be written (" +
             (err != 0 ? std::string(std::strerror(err)) : std::string("not a plain file, left as it is")) + ")";
    return false;
}

bool EXPORT_SVG(const std::string &path, bool light, std::string *error)
{
    std::string svg;
    EXPORT_PICTURE_BEGIN();
    EXPORT_SVG_TEXT(light, &svg);
    return EXPORT_PICTURE_WHOLE(path, error) && EXPORT_WRITE_FILE(path, svg, error);
}

bool EXPORT_DXF(const std::string &path, std::string *error)
{
    std::string dxf;
    EXPORT_PICTURE_BEGIN();
    EXPORT_DXF_TEXT(&dxf);
    return EXPORT_PICTURE_WHOLE(path, error) && EXPORT_WRITE_FILE(path, dxf, error);
}

bool EXPORT_PNG(const std::string &path, bool light, std::string *error)
{
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    EXPORT_PICTURE_BEGIN();
    if (!EXPORT_PNG_PIXELS(light, &pixels, &w, &h, error) || !EXPORT_PICTURE_WHOLE(path, error))
        return false;
    std::string png;
    if (!ExportHost.EncodePng(pixels.data(), w, h, &png)) {
        *error = path + ": cannot be written (the picture does not encode)";
        return false;
    }
    return EXPORT_WRITE_FILE(path, png, error);
}
