// Load cases from a CSV file run on the section with the designer's stress field, and the envelope
// of their extreme stresses.
#include "calc/load_cases.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/host_files.h"
#include "base/text866.h"
#include "section/stress.h"
#include "base/number_text.h"

namespace {

using Json = nlohmann::ordered_json;

// The count of leading columns that each row must have, and the index where the shear and torque
// columns begin, so HeaderColumns and ParseRow both trim and test against it.
constexpr int FIELDS = 6;
// Indexed by column. The order must match the targets array in ParseRow, or an error message would
// name the wrong quantity.
constexpr const char *FIELD_NAMES[FIELDS] = {"name", "N", "Mx", "My", "Xf", "Yf"};
// A field quoted in a message is cut to this many bytes.
constexpr size_t QUOTED_MOST = 40;
// A larger file is refused rather than read: it would hold far more rows than are read.
constexpr size_t LOADS_MOST_BYTES = size_t{16} << 20;

// A negative zero prints as "-0"; the reports never show one.
double Plain(Real32 v)
{
    // Both zeros compare equal to 0, so -0 takes the first branch and comes back as +0.
    return v == 0 ? 0.0 : static_cast<double>(v);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

} // namespace

// Cuts one line into fields in a single pass, with i the next unread byte. A quoted field keeps
// its inner blanks and may hold the separator, and a doubled quote stands for one quote; an
// unquoted field is trimmed. With a comma as separator, "a ""b""", 5 gives the two fields a "b"
// and 5. On failure *fields holds what was read before the fault.
bool LOADS_SPLIT_FIELDS(const std::string &line, char sep, std::vector<std::string> *fields, std::string *what)
{
    fields->clear();
    size_t i = 0;
    const size_t n = line.size();
    // Each turn adds one field, so an empty line gives one empty field. After a trailing separator
    // i equals n, and one more turn adds the empty last field: "a,b," gives three fields.
    for (;;) {
        while (i < n && IsBlank(line[i]))
            ++i;
        std::string field;
        // A quote opens a quoted field only as the first character after the blanks; further in,
        // as in 5"x, it is an ordinary character.
        if (i < n && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
                    // This test must come before the closing case, since the first quote of a
                    // doubled pair looks just like a closing one.
                    if (i + 1 < n && line[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field.push_back(line[i++]);
            }
            if (!closed) {
                *what = "a quote is not closed";
                return false;
            }
            // Blanks may stand between the closing quote and the separator; anything else there is
            // an error rather than being joined to the field.
            while (i < n && IsBlank(line[i]))
                ++i;
            if (i < n && line[i] != sep) {
                *what = "text after a closing quote";
                return false;
            }
        } else {
            const size_t start = i;
            while (i < n && line[i] != sep)
                ++i;
            field = Trim(line.substr(start, i - start));
        }
        fields->push_back(field);
        if (i >= n)
            return true;
        ++i; // the separator
    }
}

namespace {

std::string Quoted(const std::string &field)
{
    if (field.size() <= QUOTED_MOST)
        return "\"" + field + "\"";
    // The cut never falls inside a UTF-8 sequence, so the message stays valid text.
    size_t cut = QUOTED_MOST;
    // The size test above guarantees that field[cut] exists. If a two-byte character fills bytes
    // 39 and 40, byte 40 is a continuation byte, so cut steps back to 39 and the whole character
    // is left out.
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + field.substr(0, cut) + "...\"";
}

} // namespace

// Reads the field as a double and narrows it to Real32 after the range check. *v is written on
// success alone, and the messages quote the field as it stood in the file, before any comma was
// changed.
bool LOADS_PARSE_REAL(const std::string &field, bool decimalComma, Real32 *v, std::string *what)
{
    std::string s = field;
    // A file separated by semicolons writes 1,5 for 1.5. The change is made on the copy s, which
    // begin and end point into, so s must stay untouched from there on.
    if (decimalComma) {
        for (char &c : s)
            if (c == ',')
                c = '.';
    }
    const char *begin = s.data(), *end = s.data() + s.size();
    // A leading plus is stepped over here, so ParseNumber is not handed it.
    if (begin < end && *begin == '+')
        ++begin;
    double d = 0;
    const NumberParse r = ParseNumber(begin, end, &d);
    // An empty field and a NaN are refused as not being numbers; every other failure falls through
    // to the range message below.
    if (s.empty() || r == NUMBER_INVALID || (r == NUMBER_OK && std::isnan(d))) {
        *what = "is not a number: " + Quoted(field);
        return false;
    }
    if (r != NUMBER_OK || !FitsReal32(d)) {
        *what = "is beyond the 32-bit range: " + Quoted(field);
        return false;
    }
    *v = static_cast<Real32>(d);
    return true;
}

namespace {

// The columns of the file: the six of every case, then the shear forces and the torque in the order
// the header names them.
struct Columns {
    int Count = FIELDS;         // fields of a full row
    // 0 can mean "none" because column 0 is the case's name and the extra columns start at index
    // 6.
    int Extra[3] = {0, 0, 0};   // the column of Vx, Vy and T, 0 for none
    std::string Names = "name,N,Mx,My,Xf,Yf";
};

// The order must match Columns::Extra and the extra array in ParseRow: 0 is Vx, 1 is Vy, 2 is T.
constexpr const char *EXTRA_NAMES[3] = {"Vx", "Vy", "T"};

// The columns a header line names: after the six of every case, any of Vx, Vy and T, each once. False
// for a header that names no such columns (the six are then the file's).
bool HeaderColumns(const std::vector<std::string> &fields, Columns *columns)
{
    // Empty fields at the end are dropped first, so a header padded with separators still counts
    // as having its real columns.
    size_t used = fields.size();
    while (used > FIELDS && fields[used - 1].empty())
        --used;
    // A header of just the six names also returns false. CaseRow then tries it as a row, N does
    // not read as a number, and LOADS_CSV_ROWS drops it quietly because it is the first line.
    if (used <= FIELDS)
        return false;
    Columns c;
    // The first six names are not compared with anything. For a header ending in Yf,T,Vx the loop
    // sets Extra to {7, 0, 6}, and Count becomes 8.
    for (size_t k = FIELDS; k < used; ++k) {
        int which = -1;
        for (int e = 0; e < 3; ++e)
            if (fields[k] == EXTRA_NAMES[e])
                which = e;
        // Fails on an unknown name and on a repeated one, whose slot is already filled. The result
        // is built in c, so *columns keeps its defaults on this path.
        if (which < 0 || c.Extra[which] != 0)
            return false;
        c.Extra[which] = static_cast<int>(k);
        c.Names += std::string(",") + EXTRA_NAMES[which];
    }
    c.Count = static_cast<int>(used);
    *columns = c;
    return true;
}

// Reads one row into *row; false with *what for a malformed one. The shear columns may be left empty
// or out at the end of a row, and are then 0.
bool ParseRow(const std::vector<std::string> &fields, bool decimalComma, const Columns &columns,
              LoadCaseRowRecord *row, std::string *what)
{
    // Trailing empty fields are what a spreadsheet writes for unused columns.
    size_t used = fields.size();
    // Stops at six, so an empty field among the first six is kept and is later refused as not a
    // number instead of being read as 0.
    while (used > FIELDS && fields[used - 1].empty())
        --used;
    if (used < FIELDS || used > static_cast<size_t>(columns.Count)) {
        char text[160];
        std::snprintf(text, sizeof text, "%d fields, %d expected (%s)", static_cast<int>(used), columns.Count,
                      columns.Names.c_str());
        *what = text;
        return false;
    }
    row->Name = fields[0];
    // Indexed by column like FIELD_NAMES; entry 0 is null because the name is text, and the loop
    // below starts at 1.
    Real32 *targets[FIELDS] = {nullptr, &row->Load.N, &row->Load.Mx, &row->Load.My, &row->Load.Xf, &row->Load.Yf};
    Real32 *extra[3] = {&row->Vx, &row->Vy, &row->T};
    // From column 6 on, the target comes from the header's mapping. HeaderColumns gives each
    // column below Count an entry in Extra, and used is at most Count, so the target is set for
    // each of them.
    for (int k = 1; k < static_cast<int>(used); ++k) {
        Real32 *target = k < FIELDS ? targets[k] : nullptr;
        const char *name = k < FIELDS ? FIELD_NAMES[k] : "";
        for (int e = 0; e < 3; ++e) {
            if (columns.Extra[e] == k) {
                target = extra[e];
                name = EXTRA_NAMES[e];
            }
        }
        const std::string &field = fields[static_cast<size_t>(k)];
        // The row came in zeroed, so skipping an empty shear or torque field leaves its value at
        // 0.
        if (k >= FIELDS && field.empty())
            continue;
        std::string why;
        if (!LOADS_PARSE_REAL(field, decimalComma, target, &why)) {
            char head[48];
            std::snprintf(head, sizeof head, "field %d (%s) ", k + 1, name);
            *what = head + why;
            return false;
        }
    }
    return true;
}

bool AllEmpty(const std::vector<std::string> &fields)
{
    for (const std::string &f : fields)
        if (!f.empty())
            return false;
    return true;
}

void Reject(std::vector<std::string> *errors, const std::string &file, int line, const std::string &what)
{
    char where[32];
    std::snprintf(where, sizeof where, ": line %d: ", line);
    errors->push_back(file + where + what);
}

// A missing fibre becomes JSON null rather than an object of zeros, which would read as a real
// stress at the origin.
Json JsonFibre(bool found, const CalcFibreRecord &f)
{
    if (!found)
        return nullptr;
    return Json{{"Sigma", LOADS_JSON_IN(f.Sigma, DIM_STRESS)},
                {"X", LOADS_JSON_IN(f.X, DIM_LENGTH)},
                {"Y", LOADS_JSON_IN(f.Y, DIM_LENGTH)}};
}

// The line number tells apart cases that share a name.
std::string CaseName(const LoadCaseRowRecord &row)
{
    char line[32];
    std::snprintf(line, sizeof line, " (line %d)", row.Line);
    return "case " + row.Name + line;
}

} // namespace

Json LOADS_JSON_REAL(Real32 v)
{
    return ShortestDecimal(static_cast<float>(Plain(v)));
}

// The unit conversion comes first and the zero clean-up after it, so a negative zero in the
// converted value is caught too.
Json LOADS_JSON_IN(Real32 v, CalcDimension d)
{
    return LOADS_JSON_REAL(CALC_IN_UNITS(v, d));
}

// Walks the file's lines and hands each usable one to row, which judges its content; this function
// owns the line count, the separator and the error texts. Errors are appended to *rowErrors and
// reading goes on after a bad line, until the callback answers LOADS_ROW_STOP.
void LOADS_CSV_ROWS(const std::string &file, const std::string &text, LoadsRowProcedure row, void *context,
                    std::vector<std::string> *rowErrors)
{
    size_t at = 0;
    // A byte-order mark is what spreadsheets put before UTF-8 text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        at = 3;
    LoadsCsvRowRecord current{};
    bool sawFirst = false;
    char sep = ',';
    for (const std::string &content : TextLines(text.substr(at))) {
        // Counted before the blank test, so the numbers in messages match those of a text editor.
        ++current.Line;
        if (Trim(content).empty())
            continue;
        // The first line is the header, and its separator is the file's.
        current.First = !sawFirst;
        // Set before the length and quote checks, so just one line in the file gets the header's
        // leniency, even if that line fails them.
        sawFirst = true;
        if (current.First)
            sep = content.find(';') != std::string::npos ? ';' : ',';
        // With semicolons between fields a comma is free to be the decimal mark; in a
        // comma-separated file 1,5 would already have been split into two fields.
        current.DecimalComma = sep == ';';
        if (content.size() > static_cast<size_t>(LOADS_MOST_LINE)) {
            char what[64];
            std::snprintf(what, sizeof what, "the line is longer than %d characters", LOADS_MOST_LINE);
            Reject(rowErrors, file, current.Line, what);
            continue;
        }
        std::string what;
        if (!LOADS_SPLIT_FIELDS(content, sep, &current.Fields, &what)) {
            // A first line with faulty quoting is passed over in silence as a header, while the
            // same fault further down is reported.
            if (!current.First)
                Reject(rowErrors, file, current.Line, what);
            continue;
        }
        if (AllEmpty(current.Fields))
            continue; // a spreadsheet's empty row
        const LoadsRowVerdict verdict = row(context, current, &what);
        // A first line that does not read as a row is the header, so that a file without one loses
        // nothing.
        if (verdict == LOADS_ROW_REJECTED && !current.First)
            Reject(rowErrors, file, current.Line, what);
        // Reported even when it happens on the first line, because the rows after it go unread and
        // the user must be told.
        if (verdict == LOADS_ROW_STOP) {
            Reject(rowErrors, file, current.Line, what);
            return;
        }
    }
}

// Reads in blocks and checks the limit after each, so no more than one block beyond 16 MB is ever
// held. When it returns false after opening the file, *text may hold the part already read.
bool LOADS_READ_TEXT(const std::string &file, std::string *text, std::string *error)
{
    int why = 0;
    std::FILE *in = HostOpenRead(file, &why);
    if (in == nullptr) {
        *error = file + (why == EISDIR ? ": is a directory" : why == EINVAL ? ": is not a plain file" : ": cannot be read");
        return false;
    }
    text->clear();
    char block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
        text->append(block, got);
        if (text->size() > LOADS_MOST_BYTES) {
            std::fclose(in);
            *error = file + ": is larger than a load-case file can be (16 MB)";
            return false;
        }
    }
    // fread gives 0 both at the end of the file and on an error; ferror tells them apart and must
    // be asked before fclose ends the stream.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        *error = file + ": cannot be read";
        return false;
    }
    return true;
}

namespace {

// What CaseRow keeps from row to row, passed through LOADS_CSV_ROWS as a void pointer. Header
// starts as the six plain columns and is replaced if the first line names more, which then governs
// every later row.
struct ParseContext {
    LoadCasesRecord *Cases;
    Columns Header;
};

LoadsRowVerdict CaseRow(void *context, const LoadsCsvRowRecord &csv, std::string *what)
{
    ParseContext &c = *static_cast<ParseContext *>(context);
    if (csv.First && HeaderColumns(csv.Fields, &c.Header))
        return LOADS_ROW_TAKEN;
    LoadCaseRowRecord row{};
    row.Line = csv.Line;
    if (!ParseRow(csv.Fields, csv.DecimalComma, c.Header, &row, what))
        return LOADS_ROW_REJECTED;
    // Tested after the row has parsed, so a malformed row beyond the limit is still reported as
    // malformed, and the first good one beyond it ends the reading.
    if (static_cast<int>(c.Cases->Cases.size()) >= LOADS_MOST_CASES) {
        char limit[80];
        std::snprintf(limit, sizeof limit, "more than %d cases; this row and the rest are not read", LOADS_MOST_CASES);
        *what = limit;
        return LOADS_ROW_STOP;
    }
    c.Cases->Cases.push_back(row);
    return LOADS_ROW_TAKEN;
}

} // namespace

// Replaces the cases but appends to *rowErrors, so a caller can gather the errors of several files
// in one list.
void LOADS_PARSE(const std::string &file, const std::string &text, LoadCasesRecord *cases,
                 std::vector<std::string> *rowErrors)
{
    cases->File = file;
    cases->Cases.clear();
    ParseContext context{cases, {}};
    LOADS_CSV_ROWS(file, text, CaseRow, &context, rowErrors);
}

// False means that the file itself could not be read. Malformed rows still give true, so the
// caller must look at *rowErrors as well.
bool LOADS_READ(const std::string &file, LoadCasesRecord *cases, std::vector<std::string> *rowErrors,
                std::string *error)
{
    std::string text;
    if (!LOADS_READ_TEXT(file, &text, error))
        return false;
    LOADS_PARSE(file, text, cases, rowErrors);
    return true;
}

// Runs each case in two steps: SECT_FIELD with SECT_SIGMA gives the stress at every supplied
// point, and SECT_STRESS gives the values read back from StressState. The shear forces and the
// torque travel along in the row but take no part here. A limit of zero or less counts as no
// limit.
void LOADS_RUN(const SectionPropertiesRecord &p, const std::vector<Real32> &x, const std::vector<Real32> &y,
               const LoadCasesRecord &cases, bool hasLimit, Real32 limit, LoadResultsRecord *results)
{
    LoadResultsRecord &r = *results;
    r = LoadResultsRecord{};
    r.File = cases.File;
    r.HasLimit = hasLimit && limit > 0;
    r.Limit = r.HasLimit ? limit : 0.0f;
    // SECT_STRESS leaves its results in the shared StressState, so the caller's state is saved
    // here and put back at the end; an early return added between the two would lose it.
    const StressStateRecord saved = StressState;
    // Points beyond the shorter of the two lists have no partner and are left out. With no points
    // HasFibres stays false, and the case gets no extremes, no utilisation and no place in the
    // envelope.
    const size_t points = x.size() < y.size() ? x.size() : y.size();
    for (const LoadCaseRowRecord &row : cases.Cases) {
        const LoadCaseRecord &l = row.Load;
        LoadCaseResultRecord c{};
        c.Row = row;
        StressFieldRecord field;
        SECT_FIELD(l.N, l.Mx, l.My, l.Xf, l.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, &field);
        for (size_t j = 0; j < points; ++j) {
            const CalcFibreRecord f = {SECT_SIGMA(field, x[j], y[j]), x[j], y[j]};
            // The first point sets both extremes. A later one cannot be below the least and above
            // the greatest at once, so else-if is enough: stresses 5, -3, 8 end with -3 and 8. The
            // strict comparisons keep the first of equal points.
            if (!c.HasFibres) {
                c.HasFibres = true;
                c.SigmaMin = c.SigmaMax = f;
            } else if (f.Sigma < c.SigmaMin.Sigma) {
                c.SigmaMin = f;
            } else if (f.Sigma > c.SigmaMax.Sigma) {
                c.SigmaMax = f;
            }
        }
        SECT_STRESS(l.N, l.Mx, l.My, l.Xf, l.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy);
        // Copied out at once, as the next case's SECT_STRESS works on the same shared record.
        c.SigmaAtWMin = StressState.SigmaAtWMin;
        c.SigmaAtWMax = StressState.SigmaAtWMax;
        c.DirX = StressState.DirX;
        c.DirY = StressState.DirY;
        if (r.HasLimit && c.HasFibres) {
            // Tension and compression are held to the same limit by magnitude: extremes of -180
            // and 120 against a limit of 150 give 180 / 150 = 1.2, which is over. A utilisation of
            // exactly 1 is not.
            const RealX largest = std::fmax(std::fabs(static_cast<RealX>(c.SigmaMin.Sigma)),
                                            std::fabs(static_cast<RealX>(c.SigmaMax.Sigma)));
            c.HasUtilisation = true;
            c.Utilisation = SaturatedReal32(largest / r.Limit);
            c.Over = c.Utilisation > 1;
        }
        // The index this case will have once it is pushed at the end of the loop, so the envelope
        // must refer to c through index and not look it up in r.Cases yet.
        const int index = static_cast<int>(r.Cases.size());
        // Zero is not tension, so a section under compression throughout leaves the record not
        // found. The strict comparison lets the earlier case win a tie; compression mirrors this
        // below.
        if (c.HasFibres && c.SigmaMax.Sigma > 0 && (!r.Tension.Found || c.SigmaMax.Sigma > r.Tension.Where.Sigma))
            r.Tension = {true, index, c.SigmaMax};
        if (c.HasFibres && c.SigmaMin.Sigma < 0 &&
            (!r.Compression.Found || c.SigmaMin.Sigma < r.Compression.Where.Sigma))
            r.Compression = {true, index, c.SigmaMin};
        if (c.HasUtilisation) {
            // Governing is an index of an earlier, already pushed case, and is meaningful only
            // while HasGoverning is true; the order of the two conditions depends on that.
            if (!r.HasGoverning || c.Utilisation > r.Cases[static_cast<size_t>(r.Governing)].Utilisation) {
                r.HasGoverning = true;
                r.Governing = index;
            }
            if (c.Over)
                ++r.Over;
        }
        r.Cases.push_back(c);
    }
    StressState = saved;
}

// Lays out the results as fixed-width text: a heading, two header lines, one line per case, then
// the envelope. Numbers go through the fixed buffer, while the file and case names, whose length
// is not bounded here, are appended to the string directly so that they cannot be cut short.
std::string LOADS_TABLE(const LoadResultsRecord &r)
{
    std::string out;
    char line[400];
    std::snprintf(line, sizeof line, "Load cases  %d from ", static_cast<int>(r.Cases.size()));
    out += line + r.File;
    if (r.HasLimit)
        out += ", limit R = " + CALC_WITH_UNIT(r.Limit, DIM_STRESS);
    out += "\n";
    // The column widths here, in the units line and in the case rows must change together. "
    // Utilisation" is 14 characters wide to match the %14s of its values.
    std::snprintf(line, sizeof line, "  %6s%14s%14s%14s%14s%14s%14s%14s%14s%14s%14s%s  %s\n", "Line", "SigmaMin", "X",
                  "Y", "SigmaMax", "X", "Y", "SigmaAtWMin", "SigmaAtWMax", "DirX", "DirY",
                  r.HasLimit ? "   Utilisation" : "", "Case");
    out += line;
    // the units of the columns, in the units asked for
    const char *stress = CALC_UNIT(DIM_STRESS), *length = CALC_UNIT(DIM_LENGTH);
    std::snprintf(line, sizeof line, "  %6s%14s%14s%14s%14s%14s%14s%14s%14s\n", "", stress, length, length, stress,
                  length, length, stress, stress);
    out += line;
    for (const LoadCaseResultRecord &c : r.Cases) {
        const std::string none = "-";
        std::string util;
        if (r.HasLimit) {
            char u[48];
            std::snprintf(u, sizeof u, "%14s", c.HasUtilisation ? CALC_NUMBER(c.Utilisation).c_str() : "-");
            util = u;
        }
        // The strings made by CALC_NUMBER are temporaries that live until the end of this
        // statement, so their c_str pointers are valid for the call but must not be kept beyond
        // it.
        std::snprintf(line, sizeof line, "  %6d%14s%14s%14s%14s%14s%14s%14s%14s%14s%14s%s", c.Row.Line,
                      c.HasFibres ? CALC_NUMBER(CALC_IN_UNITS(c.SigmaMin.Sigma, DIM_STRESS)).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(CALC_IN_UNITS(c.SigmaMin.X, DIM_LENGTH)).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(CALC_IN_UNITS(c.SigmaMin.Y, DIM_LENGTH)).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(CALC_IN_UNITS(c.SigmaMax.Sigma, DIM_STRESS)).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(CALC_IN_UNITS(c.SigmaMax.X, DIM_LENGTH)).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(CALC_IN_UNITS(c.SigmaMax.Y, DIM_LENGTH)).c_str() : none.c_str(),
                      CALC_NUMBER(CALC_IN_UNITS(c.SigmaAtWMin, DIM_STRESS)).c_str(),
                      CALC_NUMBER(CALC_IN_UNITS(c.SigmaAtWMax, DIM_STRESS)).c_str(),
                      CALC_NUMBER(c.DirX).c_str(), CALC_NUMBER(c.DirY).c_str(), util.c_str());
        out += line;
        out += c.Over ? "  OVER  " : "  ";
        out += c.Row.Name + "\n";
    }
    out += "Envelope\n";
    const LoadGoverningRecord *extremes[2] = {&r.Tension, &r.Compression};
    const char *names[2] = {"Tension", "Compression"};
    for (int k = 0; k < 2; ++k) {
        const LoadGoverningRecord &g = *extremes[k];
        // Case indexes r.Cases only when Found is set, so the not-found branch has to leave before
        // the lookup.
        if (!g.Found) {
            CALC_ROW(&out, names[k], "-", k == 0 ? "no case gives tension" : "no case gives compression");
            continue;
        }
        CALC_UNIT_ROW(&out, names[k], g.Where.Sigma, DIM_STRESS,
                      "at (" + CALC_WITH_UNIT(g.Where.X, DIM_LENGTH) + ", " + CALC_WITH_UNIT(g.Where.Y, DIM_LENGTH) +
                          "), " + CaseName(r.Cases[static_cast<size_t>(g.Case)].Row));
    }
    // Over is counted against all cases, including those without stresses. If none has a
    // utilisation, the first row shows "-" and the count is still printed.
    if (r.HasLimit) {
        char over[64];
        std::snprintf(over, sizeof over, "%d of %d", r.Over, static_cast<int>(r.Cases.size()));
        if (r.HasGoverning) {
            const LoadCaseResultRecord &c = r.Cases[static_cast<size_t>(r.Governing)];
            CALC_ROW(&out, "Utilisation", CALC_NUMBER(c.Utilisation), "greatest, " + CaseName(c.Row));
        } else {
            CALC_ROW(&out, "Utilisation", "-", "no case has stresses");
        }
        CALC_ROW(&out, "Over", over, "cases above 1");
    }
    return out;
}

// The ordered JSON type keeps keys in the order they are assigned, so moving a line here changes
// the output. Values asked for but not available are null; the keys that depend on a limit are
// left out altogether when there is none, apart from Limit itself, which is then null.
Json LOADS_JSON(const LoadResultsRecord &r)
{
    Json j;
    j["File"] = r.File;
    j["Limit"] = r.HasLimit ? LOADS_JSON_IN(r.Limit, DIM_STRESS) : Json(nullptr);
    Json cases = Json::array();
    for (const LoadCaseResultRecord &c : r.Cases) {
        Json o;
        o["Line"] = c.Row.Line;
        o["Name"] = c.Row.Name;
        o["N"] = LOADS_JSON_IN(c.Row.Load.N, DIM_FORCE);
        o["Mx"] = LOADS_JSON_IN(c.Row.Load.Mx, DIM_MOMENT);
        o["My"] = LOADS_JSON_IN(c.Row.Load.My, DIM_MOMENT);
        o["Xf"] = LOADS_JSON_IN(c.Row.Load.Xf, DIM_LENGTH);
        o["Yf"] = LOADS_JSON_IN(c.Row.Load.Yf, DIM_LENGTH);
        o["SigmaMin"] = JsonFibre(c.HasFibres, c.SigmaMin);
        o["SigmaMax"] = JsonFibre(c.HasFibres, c.SigmaMax);
        o["SigmaAtWMin"] = LOADS_JSON_IN(c.SigmaAtWMin, DIM_STRESS);
        o["SigmaAtWMax"] = LOADS_JSON_IN(c.SigmaAtWMax, DIM_STRESS);
        o["DirX"] = LOADS_JSON_REAL(c.DirX);
        o["DirY"] = LOADS_JSON_REAL(c.DirY);
        if (r.HasLimit) {
            o["Utilisation"] = c.HasUtilisation ? LOADS_JSON_REAL(c.Utilisation) : Json(nullptr);
            o["Over"] = c.Over;
        }
        cases.push_back(o);
    }
    j["Cases"] = cases;
    Json envelope;
    const LoadGoverningRecord *extremes[2] = {&r.Tension, &r.Compression};
    const char *names[2] = {"Tension", "Compression"};
    for (int k = 0; k < 2; ++k) {
        const LoadGoverningRecord &g = *extremes[k];
        if (!g.Found) {
            envelope[names[k]] = nullptr;
            continue;
        }
        const LoadCaseRowRecord &row = r.Cases[static_cast<size_t>(g.Case)].Row;
        envelope[names[k]] = Json{{"Case", row.Name},
                                  {"Line", row.Line},
                                  {"Sigma", LOADS_JSON_IN(g.Where.Sigma, DIM_STRESS)},
                                  {"X", LOADS_JSON_IN(g.Where.X, DIM_LENGTH)},
                                  {"Y", LOADS_JSON_IN(g.Where.Y, DIM_LENGTH)}};
    }
    // Governing and Over appear together whenever a limit was given, so a null Governing means
    // that no case had stresses, not that no limit was set.
    if (r.HasLimit) {
        if (r.HasGoverning) {
            const LoadCaseResultRecord &c = r.Cases[static_cast<size_t>(r.Governing)];
            envelope["Governing"] = Json{
                {"Case", c.Row.Name}, {"Line", c.Row.Line}, {"Utilisation", LOADS_JSON_REAL(c.Utilisation)}};
        } else {
            envelope["Governing"] = nullptr;
        }
        envelope["Over"] = r.Over;
    }
    j["Envelope"] = envelope;
    return j;
}
