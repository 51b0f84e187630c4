// Load cases from a CSV file run on the section with the designer's stress field, and the envelope
// of their extreme stresses.
#include "calc/load_cases.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/host_files.h"
#include "section/stress.h"
#include "base/number_text.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int FIELDS = 6;
constexpr const char *FIELD_NAMES[FIELDS] = {"name", "N", "Mx", "My", "Xf", "Yf"};
// A field quoted in a message is cut to this many bytes.
constexpr size_t QUOTED_MOST = 40;
// A larger file is refused rather than read: it would hold far more rows than are read.
constexpr size_t LOADS_MOST_BYTES = size_t{16} << 20;

// A negative zero prints as "-0"; the reports never show one.
double Plain(Real32 v)
{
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

// Splits one line at sep; a field may be quoted, with "" standing for a quote inside it. False, with
// *what, for a quote that is not closed or text after a closing quote.
bool SplitFields(const std::string &line, char sep, std::vector<std::string> *fields, std::string *what)
{
    fields->clear();
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && IsBlank(line[i]))
            ++i;
        std::string field;
        if (i < n && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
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

std::string Quoted(const std::string &field)
{
    if (field.size() <= QUOTED_MOST)
        return "\"" + field + "\"";
    // The cut never falls inside a UTF-8 sequence, so the message stays valid text.
    size_t cut = QUOTED_MOST;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + field.substr(0, cut) + "...\"";
}

// A load value: a decimal number within the 32-bit range. With decimalComma a comma may stand for the
// decimal point.
bool ParseReal(const std::string &field, bool decimalComma, Real32 *v, std::string *what)
{
    std::string s = field;
    if (decimalComma) {
        for (char &c : s)
            if (c == ',')
                c = '.';
    }
    const char *begin = s.data(), *end = s.data() + s.size();
    if (begin < end && *begin == '+')
        ++begin;
    double d = 0;
    const NumberParse r = ParseNumber(begin, end, &d);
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

// Reads one row into *row; false with *what for a malformed one.
bool ParseRow(const std::vector<std::string> &fields, bool decimalComma, LoadCaseRowRecord *row, std::string *what)
{
    // Trailing empty fields are what a spreadsheet writes for unused columns.
    size_t used = fields.size();
    while (used > FIELDS && fields[used - 1].empty())
        --used;
    if (used != FIELDS) {
        char text[96];
        std::snprintf(text, sizeof text, "%d fields, %d expected (name,N,Mx,My,Xf,Yf)", static_cast<int>(used),
                      FIELDS);
        *what = text;
        return false;
    }
    row->Name = fields[0];
    Real32 *targets[FIELDS] = {nullptr, &row->Load.N, &row->Load.Mx, &row->Load.My, &row->Load.Xf, &row->Load.Yf};
    for (int k = 1; k < FIELDS; ++k) {
        std::string why;
        if (!ParseReal(fields[static_cast<size_t>(k)], decimalComma, targets[k], &why)) {
            char head[48];
            std::snprintf(head, sizeof head, "field %d (%s) ", k + 1, FIELD_NAMES[k]);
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

Json JsonFibre(bool found, const CalcFibreRecord &f)
{
    if (!found)
        return nullptr;
    return Json{{"Sigma", LOADS_JSON_REAL(f.Sigma)}, {"X", LOADS_JSON_REAL(f.X)}, {"Y", LOADS_JSON_REAL(f.Y)}};
}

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

void LOADS_PARSE(const std::string &file, const std::string &text, LoadCasesRecord *cases,
                 std::vector<std::string> *rowErrors)
{
    cases->File = file;
    cases->Cases.clear();
    size_t at = 0;
    // A byte-order mark is what spreadsheets put before UTF-8 text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        at = 3;
    int line = 0;
    bool sawFirst = false;
    char sep = ',';
    std::vector<std::string> fields;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string current = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!current.empty() && current.back() == '\r')
            current.pop_back();
        if (Trim(current).empty())
            continue;
        // The first line is the header, and its separator is the file's.
        const bool first = !sawFirst;
        sawFirst = true;
        if (first)
            sep = current.find(';') != std::string::npos ? ';' : ',';
        if (current.size() > static_cast<size_t>(LOADS_MOST_LINE)) {
            char what[64];
            std::snprintf(what, sizeof what, "the line is longer than %d characters", LOADS_MOST_LINE);
            Reject(rowErrors, file, line, what);
            continue;
        }
        std::string what;
        LoadCaseRowRecord row{};
        row.Line = line;
        if (!SplitFields(current, sep, &fields, &what)) {
            if (!first)
                Reject(rowErrors, file, line, what);
            continue;
        }
        if (AllEmpty(fields))
            continue; // a spreadsheet's empty row
        // A first line that reads as a case is one, so that a file without a header loses nothing.
        if (!ParseRow(fields, sep == ';', &row, &what)) {
            if (!first)
                Reject(rowErrors, file, line, what);
            continue;
        }
        if (static_cast<int>(cases->Cases.size()) >= LOADS_MOST_CASES) {
            char limit[80];
            std::snprintf(limit, sizeof limit, "more than %d cases; this row and the rest are not read",
                          LOADS_MOST_CASES);
            Reject(rowErrors, file, line, limit);
            return;
        }
        cases->Cases.push_back(row);
    }
}

bool LOADS_READ(const std::string &file, LoadCasesRecord *cases, std::vector<std::string> *rowErrors,
                std::string *error)
{
    int why = 0;
    std::FILE *in = HostOpenRead(file, &why);
    if (in == nullptr) {
        *error = file + (why == EISDIR ? ": is a directory" : why == EINVAL ? ": is not a plain file" : ": cannot be read");
        return false;
    }
    std::string text;
    char block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
        text.append(block, got);
        if (text.size() > LOADS_MOST_BYTES) {
            std::fclose(in);
            *error = file + ": is larger than a load-case file can be (16 MB)";
            return false;
        }
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        *error = file + ": cannot be read";
        return false;
    }
    LOADS_PARSE(file, text, cases, rowErrors);
    return true;
}

void LOADS_RUN(const SectionPropertiesRecord &p, const std::vector<Real32> &x, const std::vector<Real32> &y,
               const LoadCasesRecord &cases, bool hasLimit, Real32 limit, LoadResultsRecord *results)
{
    LoadResultsRecord &r = *results;
    r = LoadResultsRecord{};
    r.File = cases.File;
    r.HasLimit = hasLimit && limit > 0;
    r.Limit = r.HasLimit ? limit : 0.0f;
    const StressStateRecord saved = StressState;
    const size_t points = x.size() < y.size() ? x.size() : y.size();
    for (const LoadCaseRowRecord &row : cases.Cases) {
        const LoadCaseRecord &l = row.Load;
        LoadCaseResultRecord c{};
        c.Row = row;
        StressFieldRecord field;
        SECT_FIELD(l.N, l.Mx, l.My, l.Xf, l.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, &field);
        for (size_t j = 0; j < points; ++j) {
            const CalcFibreRecord f = {SECT_SIGMA(field, x[j], y[j]), x[j], y[j]};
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
        c.SigmaAtWMin = StressState.SigmaAtWMin;
        c.SigmaAtWMax = StressState.SigmaAtWMax;
        c.DirX = StressState.DirX;
        c.DirY = StressState.DirY;
        if (r.HasLimit && c.HasFibres) {
            const RealX largest = std::fmax(std::fabs(static_cast<RealX>(c.SigmaMin.Sigma)),
                                            std::fabs(static_cast<RealX>(c.SigmaMax.Sigma)));
            c.HasUtilisation = true;
            c.Utilisation = SaturatedReal32(largest / r.Limit);
            c.Over = c.Utilisation > 1;
        }
        const int index = static_cast<int>(r.Cases.size());
        if (c.HasFibres && c.SigmaMax.Sigma > 0 && (!r.Tension.Found || c.SigmaMax.Sigma > r.Tension.Where.Sigma))
            r.Tension = {true, index, c.SigmaMax};
        if (c.HasFibres && c.SigmaMin.Sigma < 0 &&
            (!r.Compression.Found || c.SigmaMin.Sigma < r.Compression.Where.Sigma))
            r.Compression = {true, index, c.SigmaMin};
        if (c.HasUtilisation) {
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

std::string LOADS_TABLE(const LoadResultsRecord &r)
{
    std::string out;
    char line[400];
    std::snprintf(line, sizeof line, "Load cases  %d from ", static_cast<int>(r.Cases.size()));
    out += line + r.File;
    if (r.HasLimit)
        out += ", limit R = " + CALC_NUMBER(r.Limit);
    out += "\n";
    std::snprintf(line, sizeof line, "  %6s%14s%14s%14s%14s%14s%14s%14s%14s%14s%14s%s  %s\n", "Line", "SigmaMin", "X",
                  "Y", "SigmaMax", "X", "Y", "SigmaAtWMin", "SigmaAtWMax", "DirX", "DirY",
                  r.HasLimit ? "   Utilisation" : "", "Case");
    out += line;
    for (const LoadCaseResultRecord &c : r.Cases) {
        const std::string none = "-";
        std::string util;
        if (r.HasLimit) {
            char u[48];
            std::snprintf(u, sizeof u, "%14s", c.HasUtilisation ? CALC_NUMBER(c.Utilisation).c_str() : "-");
            util = u;
        }
        std::snprintf(line, sizeof line, "  %6d%14s%14s%14s%14s%14s%14s%14s%14s%14s%14s%s", c.Row.Line,
                      c.HasFibres ? CALC_NUMBER(c.SigmaMin.Sigma).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(c.SigmaMin.X).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(c.SigmaMin.Y).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(c.SigmaMax.Sigma).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(c.SigmaMax.X).c_str() : none.c_str(),
                      c.HasFibres ? CALC_NUMBER(c.SigmaMax.Y).c_str() : none.c_str(),
                      CALC_NUMBER(c.SigmaAtWMin).c_str(), CALC_NUMBER(c.SigmaAtWMax).c_str(),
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
        if (!g.Found) {
            CALC_ROW(&out, names[k], "-", k == 0 ? "no case gives tension" : "no case gives compression");
            continue;
        }
        CALC_ROW(&out, names[k], CALC_NUMBER(g.Where.Sigma),
            "at (" + CALC_NUMBER(g.Where.X) + ", " + CALC_NUMBER(g.Where.Y) + "), " +
                CaseName(r.Cases[static_cast<size_t>(g.Case)].Row));
    }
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

Json LOADS_JSON(const LoadResultsRecord &r)
{
    Json j;
    j["File"] = r.File;
    j["Limit"] = r.HasLimit ? LOADS_JSON_REAL(r.Limit) : Json(nullptr);
    Json cases = Json::array();
    for (const LoadCaseResultRecord &c : r.Cases) {
        Json o;
        o["Line"] = c.Row.Line;
        o["Name"] = c.Row.Name;
        o["N"] = LOADS_JSON_REAL(c.Row.Load.N);
        o["Mx"] = LOADS_JSON_REAL(c.Row.Load.Mx);
        o["My"] = LOADS_JSON_REAL(c.Row.Load.My);
        o["Xf"] = LOADS_JSON_REAL(c.Row.Load.Xf);
        o["Yf"] = LOADS_JSON_REAL(c.Row.Load.Yf);
        o["SigmaMin"] = JsonFibre(c.HasFibres, c.SigmaMin);
        o["SigmaMax"] = JsonFibre(c.HasFibres, c.SigmaMax);
        o["SigmaAtWMin"] = LOADS_JSON_REAL(c.SigmaAtWMin);
        o["SigmaAtWMax"] = LOADS_JSON_REAL(c.SigmaAtWMax);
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
                                  {"Sigma", LOADS_JSON_REAL(g.Where.Sigma)},
                                  {"X", LOADS_JSON_REAL(g.Where.X)},
                                  {"Y", LOADS_JSON_REAL(g.Where.Y)}};
    }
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
