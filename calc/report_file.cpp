// The calculation report written to a file: the SVG document by the exports' writer, or the same
// pages as a PDF drawn with cairo, the one part of the report that needs cairo.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "calc/export.h"
#include "calc/report.h"
#include "geometry/svg_out.h"

namespace {

// Points per millimetre, the unit of cairo's PDF surface.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Whether the path names a PDF, or an SVG file; false with *error for any other ending.
bool Kind(const std::string &path, bool *pdf, std::string *error)
{
    // A path shorter than four characters gives an empty ending, which the test below refuses. The
    // ending is a copy, so lowering its case ("A.PDF" passes as ".pdf") leaves the path as given
    // for messages and for writing.
    std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char &c : ending)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ending != ".svg" && ending != ".pdf") {
        *error = path + ": a report is written as .svg or .pdf";
        return false;
    }
    *pdf = ending == ".pdf";
    return true;
}

// The bytes cairo writes, kept in memory until the document is whole.
cairo_status_t KeepPdfBytes(void *closure, const unsigned char *data, unsigned int length)
{
    // Cairo hands the document over in pieces and in order, so appending rebuilds it; closure is
    // the string passed to cairo_pdf_surface_create_for_stream.
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The pages, drawn since EXPORT_PICTURE_BEGIN, as a document's bytes: not when the picture is
// incomplete.
bool Document(const std::vector<ReportPageRecord> &pages, bool pdf, const std::string &name, std::string *bytes,
              std::string *error)
{
    // Asked before any bytes are made, and only meaningful once the pages are laid out, since
    // laying them out draws the picture.
    if (!EXPORT_PICTURE_WHOLE(name, error))
        return false;
    if (!pdf) {
        REPORT_SVG_PAGES(pages, bytes);
        return true;
    }
    // REPORT_PDF_BYTES knows no file name, so its message gets the name in front here.
    if (REPORT_PDF_BYTES(pages, bytes, error))
        return true;
    *error = name + ": " + *error;
    return false;
}

} // namespace

bool REPORT_PDF_BYTES(const std::vector<ReportPageRecord> &pages, std::string *pdf, std::string *error)
{
    pdf->clear();
    // The surface is sized in points: 210 mm x 72 / 25.4 is about 595.3, and 297 mm about 841.9.
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(
        KeepPdfBytes, pdf, REPORT_PAGE_WIDTH * kPointsPerMm, REPORT_PAGE_HEIGHT * kPointsPerMm);
    // Cairo returns a surface object even on failure, with the error in its status, so it is
    // destroyed on this path too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        *error = std::string("cannot be written (") + cairo_status_to_string(cairo_surface_status(surface)) + ")";
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "kremika-calc");
    cairo_t *cr = cairo_create(surface);
    // From here on coordinates and line widths are page millimetres; cairo's y also runs
    // downwards, so the records need no flipping.
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    for (const ReportPageRecord &page : pages) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // Cairo paints in call order, so the fills come before the paths to lie beneath them. A
        // colour 0xFF8000 splits into 1, 128 / 255 and 0.
        for (const ReportFillRecord &f : page.Fills) {
            cairo_set_source_rgb(cr, ((f.Rgb >> 16) & 0xFF) / 255.0, ((f.Rgb >> 8) & 0xFF) / 255.0,
                                 (f.Rgb & 0xFF) / 255.0);
            cairo_move_to(cr, f.X[0], f.Y[0]);
            cairo_line_to(cr, f.X[1], f.Y[1]);
            cairo_line_to(cr, f.X[2], f.Y[2]);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (const ReportPathRecord &p : page.Paths) {
            const uint32_t rgb = ExportColourRgb(p.Colour, true);
            cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
            cairo_set_line_width(cr, p.Width);
            for (const ReportSubpathRecord &s : p.Subpaths) {
                // A single point makes no line, and a Y shorter than X would be read past its end;
                // such a subpath is skipped and the others still drawn.
                if (s.X.size() < 2 || s.Y.size() < s.X.size())
                    continue;
                cairo_move_to(cr, s.X[0], s.Y[0]);
                for (size_t k = 1; k < s.X.size(); k++)
                    cairo_line_to(cr, s.X[k], s.Y[k]);
                if (s.Closed)
                    cairo_close_path(cr);
            }
            // One stroke draws all subpaths gathered above and empties cairo's current path, so
            // the next record starts afresh with its own colour and width.
            cairo_stroke(cr);
        }
        cairo_show_page(cr);
    }
    // Cairo keeps its first error and ignores later drawing, so one check here covers every call
    // above; it must be read before the context is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    // Finishing sends the rest of the document through KeepPdfBytes. Until then *pdf is
    // incomplete, and a late failure shows only in the status read next, before the surface goes.
    cairo_surface_finish(surface);
    const cairo_status_t written = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    // A drawing error is reported ahead of a surface error. After a failure *pdf may hold part of
    // a document, so callers go by the result.
    if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
        *error = std::string("cannot be written completely (") +
                 cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : written) + ")";
        return false;
    }
    return true;
}

bool REPORT_PDF_PAGES(const std::vector<ReportPageRecord> &pages, const std::string &path, std::string *error)
{
    std::string pdf;
    // The whole document is made in memory first, so a drawing failure never reaches the file.
    if (!REPORT_PDF_BYTES(pages, &pdf, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return EXPORT_WRITE_FILE(path, pdf, error);
}

bool REPORT_PDF(const ReportPageRecord &page, const std::string &path, std::string *error)
{
    return REPORT_PDF_PAGES({page}, path, error);
}

bool REPORT_WRITE(const ReportInputRecord &input, const std::string &path, std::string *error)
{
    bool pdf = false;
    // The ending is checked first, so a refused name costs no layout.
    if (!Kind(path, &pdf, error))
        return false;
    std::vector<ReportPageRecord> pages;
    // Must come before REPORT_PAGES: Document later asks whether the picture drawn since this call
    // is whole.
    EXPORT_PICTURE_BEGIN();
    REPORT_PAGES(input, &pages);
    std::string bytes;
    return Document(pages, pdf, path, &bytes, error) && EXPORT_WRITE_FILE(path, bytes, error);
}

bool REPORT_CALC_DOCUMENT(const CalcResultRecord &calc, const std::string &file, const std::string &title, bool pdf,
                          bool exact, bool english, const std::vector<ReportPageRecord> *more, const std::string &name,
                          std::string *bytes, std::string *error)
{
    std::vector<ReportPageRecord> pages;
    // As in REPORT_WRITE, the picture is begun before the pages are laid out.
    EXPORT_PICTURE_BEGIN();
    REPORT_CALC_PAGES(calc, file, title, exact, english, more, &pages);
    return Document(pages, pdf, name, bytes, error);
}

bool REPORT_CALC_FILE(const CalcResultRecord &calc, const std::string &file, const std::string &path, bool exact,
                      bool english, std::string *error, const std::vector<ReportPageRecord> *more)
{
    bool pdf = false;
    if (!Kind(path, &pdf, error))
        return false;
    std::string bytes;
    // The output path also serves as the name in error messages, and nothing is written unless the
    // document was made.
    return REPORT_CALC_DOCUMENT(calc, file, REPORT_FILE_TITLE(file), pdf, exact, english, more, path, &bytes,
                                error) &&
           EXPORT_WRITE_FILE(path, bytes, error);
}
