// The catalogue of rolled profiles: the rows of the steel tables built into the program, each with
// the profile kind and dimensions that reproduce its shape, looked up by designation and by shape.
#pragma once
#include <cstdint>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/numbers.h"

// One row of a table. Lengths are millimetres; the tabulated values are in the tables' units (cm,
// cm², cm⁴, cm³) and NaN where the table gives none.
struct CatalogueRow {
    std::string standard, series, designation; // UTF-8, as the file spells them
    int file;                                  // index into CatalogueRecord::Files
    int line;                                  // line of the file, the header being line 1
    int16_t kind;
    Real32 d[6]; // D1..D6 of the profile
    double h, b, tw, tf, r1, r2;
    double A, Ix, Wx, Sx, ix, Iy, Wy, iy;
    double Wplx, Wply, It, Iw; // plastic moduli, torsion and warping constants (cm⁶), where tabulated
};

// A shape as it is looked up: the kind and the dimensions its outline reads, in thousandths as the
// profile-set file keeps them (0 for the dimensions the kind does not read).
typedef std::array<long long, 7> CatalogueShapeKey;
struct CatalogueShapeHash {
    size_t operator()(const CatalogueShapeKey &k) const
    {
        // 64 bits wherever size_t is narrower (the browser build), the same hash where it is not
        uint64_t h = 1469598103934665603ull;
        for (long long v : k)
            h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

// The tables as read: the rows in file order, the names of the files, and the two keyed lookups.
struct CatalogueRecord {
    std::vector<CatalogueRow> Rows;
    std::vector<std::string> Files;
    std::unordered_map<std::string, std::vector<int>> ByDesignation; // folded designation -> rows
    std::unordered_map<CatalogueShapeKey, std::vector<int>, CatalogueShapeHash> ByShape; // shape -> rows
    bool BuiltIn; // the built-in tables exactly as CAT_START read them (CAT_CLEAR and CAT_READ end it)
};
extern CatalogueRecord Catalogue;

// One table as text, named as its file is.
struct CatalogueText {
    const char *name;
    const char *text;
};
// The tables built into the program.
extern const CatalogueText CATALOGUE_TEXTS[];
extern const int CATALOGUE_TEXT_COUNT;

// Reads the built-in tables into Catalogue; a damaged table is said in one line on stderr naming
// its file and first damaged line, and its sound rows are kept. The tables never change while the
// program runs, so a catalogue that already holds them as read is kept as it is (a start after
// a start in the same process reads nothing).
void CAT_START(void);

// Empties the catalogue.
void CAT_CLEAR(void);

// Adds the rows of one table. False when a line is damaged, with *error "FILE: line N: what" for
// the first one (damaged lines are left out, the others kept).
bool CAT_READ(const std::string &name, const std::string &text, std::string *error);

// A designation as it is compared: without blanks, in small letters, with the Cyrillic letters
// spelled in Latin (б b, ш sh, к k, п p, у u, а a), ×, x and х all x, and the decimal comma a point.
std::string CAT_FOLD(const std::string &utf8);

enum CatalogueFind { CAT_FOUND, CAT_UNKNOWN, CAT_AMBIGUOUS };

// Finds "[STANDARD:]DESIGNATION". CAT_FOUND sets *row; CAT_AMBIGUOUS (the designation is in more
// than one standard and none was given) lists the candidates in *candidates.
CatalogueFind CAT_FIND(const std::string &query, int *row, std::vector<int> *candidates);

// The rows whose kind and dimensions are those of a profile (none for dimensions of no row).
const std::vector<int> *CAT_MATCH(int16_t kind, const Real32 d[6]);

// "Двутавр 26Ш2 ГОСТ 26020-83": the shape's name, the designation and the standard in Russian.
std::string CAT_ROW_NAME(int row);
// The name of every row a profile matches, the shape named once and the rows joined by " / "
// ("Двутавр IPE 200 EN 10365 / 20Б1 ГОСТ 26020-83"); empty for none.
std::string CAT_PROFILE_NAME(int16_t kind, const Real32 d[6]);
// A table's figure as it is listed: six significant digits, "-" for a blank cell.
std::string CAT_FIGURE(double v);

// The standard as it is shown: "ГОСТ 26020-83", "EN 10365".
std::string CAT_STANDARD_NAME(const std::string &standard);
