// The ".UGF" and ".GEO" writers: their data lines, the header the user confirms, the picture run in
// the writers' output modes, the terminators, and the coordinate file's group.
#include "geometry/plot_file.h"

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "geometry/plot.h"
#include "geometry/replay.h"
#include "toolkit/line_edit.h"
#include "toolkit/toolkit_start.h"
#include "view/hooks.h"
#include "view/pen.h"

PlotFileRecord PlotFile = {nullptr, 0, false};

namespace {

bool LetEveryWriteThrough(int32_t)
{
    return true;
}

int32_t Magnitude(int16_t s)
{
    return s < 0 ? -int32_t{s} : int32_t{s};
}

std::string PenNumber(int16_t pen)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d", pen);
    return buf;
}

// The header offered, as the user confirms it, becomes line 1. A line end typed into it would split
// it and shift every line after it, so it is written as a blank.
void WriteHeader(const char *offer)
{
    Text header = Cp866(offer);
    KeyboardLayout = 1;
    LineEdit(Cp866("Заголовок файла "), &header);
    for (char &c : header)
        if (c == '\r' || c == '\n')
            c = ' ';
    PLOT_FILE_LINE(header);
}

// Point j of the group into the ".GEO" file and on the screen: the first point of a line, written
// with the colour (which may itself be 0), is travelled to; a following one, written with 0, is drawn.
void GeoPoint(int32_t j, bool first, Real32 *x, Real32 *y, Real32 *z)
{
    BUF_GET(static_cast<int16_t>(j), x, y, z);
    GEO_LINE(*x, *y, *z, first ? ExportColour : int16_t{0});
    if (first)
        WID_MOVETO(*x, *y, *z);
    else
        WID_LINETO(*x, *y, *z);
}

} // namespace

bool (*PlotWriteHook)(int32_t lineNumber) = LetEveryWriteThrough;

void PLOT_FILE_START(void)
{
    PlotFile = PlotFileRecord{nullptr, 0, false};
    PlotWriteHook = LetEveryWriteThrough;
}

std::string UgfDataLine(Real32 x, Real32 y, int16_t pen)
{
    return FormatFixed(x, 5, 2) + " " + FormatFixed(y, 5, 2) + " " + PenNumber(pen);
}

std::string GeoDataLine(Real32 x, Real32 y, Real32 z, int16_t pen)
{
    return FormatFixed(x, 5, 3) + " " + FormatFixed(y, 5, 3) + " " + FormatFixed(z, 5, 3) + " " + PenNumber(pen);
}

void PLOT_FILE_LINE(const std::string &text)
{
    PlotFileRecord &p = PlotFile;
    if (p.File == nullptr || p.Failed)
        return;
    p.Lines++;
    if (!PlotWriteHook(p.Lines) || std::fwrite(text.data(), 1, text.size(), p.File) != text.size() ||
        std::fwrite("\r\n", 1, 2, p.File) != 2)
        p.Failed = true;
}

void UGF_LINE(Real32 x, Real32 y, int16_t pen)
{
    PLOT_FILE_LINE(UgfDataLine(x, y, pen));
}

void GEO_LINE(Real32 x, Real32 y, Real32 z, int16_t pen)
{
    PLOT_FILE_LINE(GeoDataLine(x, y, z, pen));
}

void PLOT_UGF_WRITER(std::FILE *file, const Text &)
{
    PlotFile = PlotFileRecord{file, 0, false};
    PLOT_SETUP();
    WriteHeader("     X     Y  PenNo");
    void (*const lineWriter)(Real32, Real32, int16_t) = PlotLineWriter;
    PlotLineWriter = UGF_LINE;
    BUF_PICTURE(2); // every flush draws its group and plots it into the file
    PlotLineWriter = lineWriter;
    UGF_LINE(0, 0, -1);
    PlotFile.File = nullptr;
}

void PLOT_GEO_WRITER(std::FILE *file, const Text &)
{
    PlotFile = PlotFileRecord{file, 0, false};
    WriteHeader("     X     Y    Z  PenNo");
    BUF_PICTURE(3); // every flush draws its group and writes its points into the file
    GraphicsDevice.SetColor(15);
    ExportColour = 15;
    PLOT_FILE_LINE(" 0 0 0 -1");
    PlotFile.File = nullptr;
}

void GEO_GROUP(void)
{
    const int16_t n = GeometryBuffer.ElementCount;
    // Kept from point to point: a point that cannot be read repeats the one before it.
    Real32 x = 0, y = 0, z = 0;
    for (int32_t i = 1; i <= n; i++) {
        GraphicsDevice.SetColor(ExportColour);
        int16_t start = 0, last = 0, kind = 0, colour = 0;
        BUF_ELEMENT(static_cast<int16_t>(i), &start, &last, &kind, &colour);
        const int32_t first = Magnitude(start);
        if (first < 1 || first > last)
            continue; // an empty element has no points of its own
        // The elements are told apart as the screen replay tells them, so the file holds what it draws.
        if (first == last || (start > 0 && kind == ELEMENT_POLYLINE)) {
            GeoPoint(first, true, &x, &y, &z);
            for (int32_t j = first + 1; j <= last; j++)
                GeoPoint(j, false, &x, &y, &z);
        } else if (start < 0 || kind == ELEMENT_SEGMENT_PAIRS) {
            for (int32_t j = first; j + 1 <= last; j += 2) {
                GeoPoint(j, true, &x, &y, &z);
                GeoPoint(j + 1, false, &x, &y, &z);
            }
        }
    }
    GraphicsDevice.SetColor(15);
}
