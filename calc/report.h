// The calculation report: one A4 page with the title and file, the section picture to scale, the
// profile table, the results, the load case and the warnings, every text in the program's stroke
// font, laid out once as strokes and written as SVG by the exports' writer or as PDF with cairo
// (the file writers, and with them cairo, are report_file.cpp's, which the browser's build leaves out).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "calc/calc_report.h"
#include "calc/exact_arcs.h"
#include "calc/overlaps.h"
#include "calc/results.h"
#include "base/numbers.h"
#include "base/text866.h"

// The page in millimetres, and the frame drawn this far inside its edges.
constexpr Real32 REPORT_PAGE_WIDTH = 210;
constexpr Real32 REPORT_PAGE_HEIGHT = 297;
constexpr Real32 REPORT_MARGIN = 10;
// The body text's character height (which is also its advance), largest first: the first that lets
// the picture keep REPORT_LEAST_PICTURE of height is taken.
constexpr int REPORT_TEXT_SIZES = 6;
extern const Real32 ReportTextSize[REPORT_TEXT_SIZES];
constexpr Real32 REPORT_LEAST_PICTURE = 60;
constexpr Real32 REPORT_MOST_PICTURE = 120;
// Lines of the report, all blocks together, beyond which the rest is left out with a note.
constexpr int REPORT_MOST_LINES = 400;

// A block of the report: a heading and lines of monospaced text, CP866, at most TEXT_MAX characters
// each; lines wider than the page are wrapped at a blank.
struct ReportBlockRecord {
    Text Heading;
    std::vector<Text> Lines;
};

struct ReportPageRecord;

// What the report shows.
struct ReportInputRecord {
    std::string File;                     // the file's name as given, UTF-8
    std::string Title;                    // the section's title, the file's first line, UTF-8
    bool English = false;                 // English labels in place of Russian ones
    const CalcResultRecord *Calc = nullptr;   // the calculator's results of the section now in the table
    const OverlapsRecord *Overlaps = nullptr; // its warnings, or null for none
    const ExactPropsRecord *Exact = nullptr;  // the true-arc values beside the chorded ones, or null
    const ResultsRecord *Sheet = nullptr;     // the results sheet and the load cases, or null
    const std::vector<ReportPageRecord> *More = nullptr; // pages after the first, laid out by their
                                              // makers, or null
};
// A kern of more vertices than this lists the first ones and says how many there are.
constexpr int REPORT_KERN_VERTICES = 12;

// One path of the page: a colour of the palette (drawn as the light print draws it), a line width
// and its subpaths, in page millimetres with y downwards.
struct ReportSubpathRecord {
    std::vector<Real32> X, Y;
    bool Closed;
};
struct ReportPathRecord {
    int16_t Colour;
    Real32 Width;
    std::vector<ReportSubpathRecord> Subpaths;
};
// A filled triangle of the page in a colour of its own (0xRRGGBB), drawn beneath every path.
struct ReportFillRecord {
    uint32_t Rgb;
    Real32 X[3], Y[3];
};
struct ReportPageRecord {
    Real32 TextSize;                   // the body text's size chosen
    Real32 Scale;                      // millimetres of the page per length unit of the picture
    int32_t LinesLeftOut;              // lines that did not fit on the page
    std::vector<ReportPathRecord> Paths;
    std::vector<ReportFillRecord> Fills;
};

// The colour of every text and frame: white, which the light print draws black.
constexpr int16_t REPORT_INK = 15;

// The blocks of the report in order: profiles, properties (with the true-arc values when given),
// then from the sheet the extreme fibres with their moduli, the kern, the cuts and the points asked
// for, then the file's load case, the load cases of the sheet with their envelope, and the warnings.
void REPORT_BLOCKS(const ReportInputRecord &input, std::vector<ReportBlockRecord> *blocks);

// The line cut into pieces of at most chars characters (at least 8) at blanks, or anywhere in a word
// too long, every piece after the first indented by two blanks, added to *out.
void REPORT_WRAP(const Text &line, int chars, std::vector<Text> *out);

// The scale of a picture w x h length units in a frame fw x fh millimetres: the largest of 1, 2, 2.5,
// 4 and 5 times a power of ten, in millimetres per unit, that lets it fit; 1 for a picture of no
// size.
Real32 REPORT_SCALE(Real32 w, Real32 h, Real32 fw, Real32 fh);
// The scale as the drawing states it: "1:5" for 0.2 mm per unit, "2:1" for 2.
std::string REPORT_SCALE_TEXT(Real32 scale);

// Lays out the page. The section picture is the designer's own, run into the exports' SVG writer in
// the current view from the started export host, and its paths taken into the page to scale.
void REPORT_PAGE(const ReportInputRecord &input, ReportPageRecord *page);

// Adds a text in the stroke font to the path: the first character's baseline origin at (x, y) of the
// page, characters size millimetres high and as far apart. A character without a glyph in the font
// is drawn as its plain letter (Ё and ё as Е and е) or as "?".
void REPORT_TEXT(const Text &text, Real32 x, Real32 y, Real32 size, ReportPathRecord *path);

// The page as an SVG document written by the exports' SVG writer: A4 in millimetres, white, each
// path in its light-print colour, consecutive paths of one width in one group.
void REPORT_SVG_TEXT(const ReportPageRecord &page, std::string *svg);

// Several pages as one SVG document, each below the one before (one page: REPORT_SVG_TEXT's
// document), the fills of a page beneath its paths.
void REPORT_SVG_PAGES(const std::vector<ReportPageRecord> &pages, std::string *svg);

// The page as a one-page PDF drawn with cairo from the same paths (report_file.cpp). False with *error "PATH: what"
// when it cannot be written; no file is left behind then.
bool REPORT_PDF(const ReportPageRecord &page, const std::string &path, std::string *error);

// Several pages as one PDF, one page each, as REPORT_PDF writes one.
bool REPORT_PDF_PAGES(const std::vector<ReportPageRecord> &pages, const std::string &path, std::string *error);
// The same PDF as its bytes in memory; false with *error "what" when cairo cannot make it.
bool REPORT_PDF_BYTES(const std::vector<ReportPageRecord> &pages, std::string *pdf, std::string *error);

// The first line of the file at a UTF-8 path, as UTF-8: the section's title; empty when it cannot be
// read.
std::string REPORT_FILE_TITLE(const std::string &path);
// A file's first line (CP866) as the report shows it for the title: the line end and the blanks after
// it cut, at most TEXT_MAX characters, as UTF-8.
std::string REPORT_TITLE_TEXT(const Text &line);

// The report's pages: the first laid out from the input, then its More.
void REPORT_PAGES(const ReportInputRecord &input, std::vector<ReportPageRecord> *pages);

// The whole report into a file whose name ends in ".svg" or ".pdf" (either case; report_file.cpp).
// False with *error "PATH: what" for another ending or when it cannot be written.
bool REPORT_WRITE(const ReportInputRecord &input, const std::string &path, std::string *error);

// The calculator's additions for one file whose results are calc, the section still in the table:
// the overlap warnings and, with exact, the true-arc block, as text to follow its table ...
std::string REPORT_CALC_TABLE(const CalcResultRecord &calc, bool exact);
// ... and as keys added to its JSON line: Warnings always, Exact with exact; or to its JSON object.
std::string REPORT_CALC_JSON(const std::string &calcJson, const CalcResultRecord &calc, bool exact);
void REPORT_CALC_JSON_ADD(const CalcResultRecord &calc, bool exact, nlohmann::ordered_json *object);
// The calculation report's pages of that file (its UTF-8 path; an empty one names no file) under the
// section's title (UTF-8), the export host started, with the results sheet of the calculator's request
// (ResultsRequest); pages after the first (more, or null for none) follow it ...
void REPORT_CALC_PAGES(const CalcResultRecord &calc, const std::string &file, const std::string &title, bool exact,
                       bool english, const std::vector<ReportPageRecord> *more, std::vector<ReportPageRecord> *pages);
// ... as the bytes of one document, a PDF with pdf, else SVG, from the picture drawn then: false with
// *error "NAME: what" (name: the file the bytes are for) when the picture is incomplete or cairo fails
// (report_file.cpp) ...
bool REPORT_CALC_DOCUMENT(const CalcResultRecord &calc, const std::string &file, const std::string &title, bool pdf,
                          bool exact, bool english, const std::vector<ReportPageRecord> *more, const std::string &name,
                          std::string *bytes, std::string *error);
// ... and written to path (".svg" or ".pdf") under the title of the file's first line, as REPORT_WRITE
// writes them.
bool REPORT_CALC_FILE(const CalcResultRecord &calc, const std::string &file, const std::string &path, bool exact,
                      bool english, std::string *error, const std::vector<ReportPageRecord> *more = nullptr);
