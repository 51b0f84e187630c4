// Many load cases for the batch calculator: reading them from a CSV file as frame programs export
// them, the extreme stresses of each on the section, the envelope, and their text and JSON forms.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/calc_report.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "base/numbers.h"

// A file holds at most this many cases; the rows after them are reported and not read.
constexpr int LOADS_MOST_CASES = 10000;
// A longer line is reported as malformed rather than read.
constexpr int LOADS_MOST_LINE = 1000;

// One case as its row gives it.
struct LoadCaseRowRecord {
    std::string Name; // the first field, unquoted, as the file writes it
    int Line;         // its line in the file, from 1
    LoadCaseRecord Load;
    Real32 Vx, Vy, T; // shear forces along x and y and the torque, from the columns the header names; 0 without
};

struct LoadCasesRecord {
    std::string File;                    // the name as given, UTF-8
    std::vector<LoadCaseRowRecord> Cases; // the well-formed rows in file order
};

// Reads rows "name,N,Mx,My,Xf,Yf" from the text of a CSV file named file. The first line that is not
// blank is the header, unless it reads as a case itself; a header may name further columns Vx, Vy
// and T (each once, in any order, after the six), which every row may then give (left empty or out
// at the end of a row they are 0; a row longer than the header is malformed). Commas separate the
// fields, or semicolons when that line holds one, and then a number may also write its decimal point
// as a comma. A field may be quoted in double quotes ("" for a quote inside). Blank lines are skipped. Every malformed
// row adds one UTF-8 line "FILE: line N: what" to *rowErrors; the other rows are still read.
void LOADS_PARSE(const std::string &file, const std::string &text, LoadCasesRecord *cases,
                 std::vector<std::string> *rowErrors);

// Splits one CSV line at sep; a field may be quoted, with "" standing for a quote inside it, and
// blanks around an unquoted field are dropped. False, with *what, for a quote that is not closed or
// text after a closing quote.
bool LOADS_SPLIT_FIELDS(const std::string &line, char sep, std::vector<std::string> *fields, std::string *what);

// A field of a CSV row: a decimal number within the 32-bit range; with decimalComma a comma may stand
// for the decimal point. False, with *what ("is not a number: ..."), for anything else.
bool LOADS_PARSE_REAL(const std::string &field, bool decimalComma, Real32 *v, std::string *what);

// One row of a CSV file as the calculator reads its files.
struct LoadsCsvRowRecord {
    int Line;                        // from 1
    bool First;                      // the first line that is not blank: a header unless it reads as a row
    bool DecimalComma;               // the file separates by semicolons, so a comma may be a decimal point
    std::vector<std::string> Fields; // split, unquoted
};

enum LoadsRowVerdict : int16_t {
    LOADS_ROW_TAKEN = 0,    // read (or a header)
    LOADS_ROW_REJECTED = 1, // malformed, *what says why; a first line is then taken as the header
    LOADS_ROW_STOP = 2,     // reported with *what, and no further row is read
};
typedef LoadsRowVerdict (*LoadsRowProcedure)(void *context, const LoadsCsvRowRecord &row, std::string *what);

// Hands every row of the text of a CSV file to row: blank lines and a spreadsheet's empty rows are
// skipped, a byte-order mark is dropped, the first line sets the separator (a semicolon if it holds
// one, else a comma). A line too long or badly quoted, and every rejected row, add "FILE: line N:
// what" to *rowErrors.
void LOADS_CSV_ROWS(const std::string &file, const std::string &text, LoadsRowProcedure row, void *context,
                    std::vector<std::string> *rowErrors);

// The text of the file at a UTF-8 path; false with *error "FILE: what" when it cannot be read, is a
// directory or is larger than 16 MB.
bool LOADS_READ_TEXT(const std::string &file, std::string *text, std::string *error);

// Reads the file at a UTF-8 path with LOADS_PARSE. False, with *error "FILE: what", when the file
// cannot be read.
bool LOADS_READ(const std::string &file, LoadCasesRecord *cases, std::vector<std::string> *rowErrors,
                std::string *error);

// What one case does to the section.
struct LoadCaseResultRecord {
    LoadCaseRowRecord Row;
    bool HasFibres;                     // the section has outline points of kinds 1-6
    CalcFibreRecord SigmaMin, SigmaMax; // least and greatest stress over them, the first found
    Real32 SigmaAtWMin, SigmaAtWMax;    // the designer's extreme-fibre stresses of SECT_STRESS
    Real32 DirX, DirY;                  // the neutral-line direction of SECT_STRESS
    bool HasUtilisation;                // a limit was given
    Real32 Utilisation;                 // the larger of |SigmaMin| and |SigmaMax|, divided by the limit
    bool Over;                          // Utilisation above 1
};

// The governing case for one extreme of the envelope.
struct LoadGoverningRecord {
    bool Found;           // some case reaches this extreme
    int Case;             // its index in LoadResultsRecord::Cases
    CalcFibreRecord Where; // the stress and its point
};

struct LoadResultsRecord {
    std::string File;
    std::vector<LoadCaseResultRecord> Cases;
    bool HasLimit;
    Real32 Limit;
    LoadGoverningRecord Tension;     // the greatest SigmaMax above 0, the first case among equal ones
    LoadGoverningRecord Compression; // the least SigmaMin below 0
    bool HasGoverning;               // a limit was given and some case has fibres
    int Governing;                   // the case of the greatest utilisation
    int Over;                        // how many cases are above 1
};

// Runs every case on the section now in the profile table with the properties props, whose outline
// points of kinds 1-6 are (x[i], y[i]): the stresses of SECT_FIELD at those points and SECT_STRESS
// for the designer's values. A limit above 0 adds the utilisation. StressState is as it was
// afterwards.
void LOADS_RUN(const SectionPropertiesRecord &props, const std::vector<Real32> &x, const std::vector<Real32> &y,
               const LoadCasesRecord &cases, bool hasLimit, Real32 limit, LoadResultsRecord *results);

// The UTF-8 text block: one row per case (its line, the stresses and where, the designer's values,
// the direction, the utilisation, the name last), then the envelope.
std::string LOADS_TABLE(const LoadResultsRecord &results);

// The JSON object of the cases and the envelope.
nlohmann::ordered_json LOADS_JSON(const LoadResultsRecord &results);

// A stored 32-bit value as the calculator's JSON writes it: the shortest decimal that reads back as
// the same value, never a negative zero.
nlohmann::ordered_json LOADS_JSON_REAL(Real32 v);

// A figure of the section's own units in the units asked for, written as LOADS_JSON_REAL writes it.
nlohmann::ordered_json LOADS_JSON_IN(Real32 v, CalcDimension d);
