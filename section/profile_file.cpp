// The ".ZEL" profile-set file: formatting and parsing of its fixed-width lines, the save through a
// temporary file renamed over the old one, and the load through a scratch table.
#include "section/profile_file.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "base/host_files.h"
#include "base/host_replace.h"
#include "base/number_text.h"

namespace {

bool LetEveryWriteThrough(int32_t)
{
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writing

void AppendInt(std::string *out, int width, int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%*d", width, value);
    out->append(buf);
}

void EndLine(std::string *out)
{
    out->append("\r\n");
}

// The number of profile lines written: the table never holds more than 50, and a damaged count is
// not allowed to read past the arrays.
int16_t ProfilesToWrite(const ProfileTableRecord &t)
{
    if (t.Count < 0)
        return 0;
    return t.Count > MAX_PROFILES ? static_cast<int16_t>(MAX_PROFILES) : t.Count;
}

void AppendProfileLine(std::string *out, const ProfileTableRecord &t, int16_t i)
{
    AppendInt(out, 3, i);
    out->append(" ").append(FormatFixed(t.X[i], 8, 3));
    out->append(" ").append(FormatFixed(t.Y[i], 8, 3));
    out->append(" ").append(FormatFixed(t.Angle[i], 8, 3));
    out->append(" ");
    AppendInt(out, 3, t.Kind[i]);
    out->append(" ");
    AppendInt(out, 3, t.Mirror[i]);
    const Real32 tail[8] = {t.D1[i], t.D2[i], t.D3[i], t.D4[i], t.D5[i], t.D6[i], t.HatchStep[i], t.HatchAngle[i]};
    for (Real32 v : tail)
        out->append(" ").append(FormatFixed(v, 6, 3));
    EndLine(out);
}

void AppendLoadLine(std::string *out, const LoadCaseRecord &l)
{
    out->append(" ").append(FormatFixed(l.Mx, 12, 1));
    out->append(" ").append(FormatFixed(l.My, 12, 1));
    out->append(" ").append(FormatFixed(l.N, 8, 3));
    out->append(" ").append(FormatFixed(l.Xf, 8, 3));
    out->append(" ").append(FormatFixed(l.Yf, 8, 3));
    EndLine(out);
}

// ---------------------------------------------------------------------------------------------
// Reading

struct Reader {
    const std::string *bytes;
    size_t pos;
    int32_t line; // line of the file the position is on, from 1
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Steps over one character, counting line ends: LF, CR LF, or a CR on its own.
void Step(Reader *r)
{
    const std::string &b = *r->bytes;
    char c = b[r->pos++];
    if (c == '\n' || (c == '\r' && (r->pos >= b.size() || b[r->pos] != '\n')))
        r->line++;
}

// Skips the rest of the current line and its line end. At the end of the file the line count still
// moves on, so a field missing there is reported on the line where it was expected.
void SkipLine(Reader *r)
{
    const std::string &b = *r->bytes;
    int32_t line = r->line;
    while (r->pos < b.size() && r->line == line)
        Step(r);
    r->line = line + 1;
}

// The next blank-separated token, line ends counting as blanks; empty at the end of the file.
std::string_view NextToken(Reader *r)
{
    const std::string &b = *r->bytes;
    while (r->pos < b.size() && IsBlank(b[r->pos])) {
        if (b[r->pos] == ' ' || b[r->pos] == '\t')
            r->pos++; // no line end to count
        else
            Step(r);
    }
    size_t start = r->pos;
    while (r->pos < b.size() && !IsBlank(b[r->pos]))
        r->pos++;
    return std::string_view(b).substr(start, r->pos - start);
}

size_t SkipDigits(std::string_view t, size_t i)
{
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        i++;
    return i;
}

size_t SkipSign(std::string_view t, size_t i)
{
    return i < t.size() && (t[i] == '+' || t[i] == '-') ? i + 1 : i;
}

// A number as written: an optional sign, digits, an optional "." with digits, an optional exponent.
bool IsRealToken(std::string_view t)
{
    size_t i = SkipSign(t, 0);
    size_t d = SkipDigits(t, i);
    if (d == i)
        return false;
    i = d;
    if (i < t.size() && t[i] == '.') {
        d = SkipDigits(t, i + 1);
        if (d == i + 1)
            return false;
        i = d;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t s = SkipSign(t, i + 1);
        d = SkipDigits(t, s);
        if (d == s)
            return false;
        i = d;
    }
    return i == t.size();
}

bool IsIntegerToken(std::string_view t)
{
    size_t i = SkipSign(t, 0);
    return i < t.size() && SkipDigits(t, i) == t.size();
}

// The stored value of a real token, correctly rounded and independent of the locale. A value too
// small for a Real32 becomes a zero of its sign; one too large is refused.
bool TokenToReal(std::string_view t, Real32 *value)
{
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    float f = 0.0f;
    switch (ParseNumber(t.data(), t.data() + t.size(), &f)) {
    case NUMBER_OK:
        *value = f;
        return true;
    case NUMBER_TOO_SMALL:
        *value = t[0] == '-' ? -0.0f : 0.0f;
        return true;
    case NUMBER_INVALID:
    case NUMBER_TOO_LARGE:
        return false;
    }
    return false;
}

// What is being read, for the messages: "(профиль 3: X)", "(нагрузка: Mx)", "(число профилей)".
struct Field {
    const char *utf8Name; // the field's name, UTF-8
    int16_t profile;      // slot being read, 0 outside the profile lines
};

Text Where(const Field &f)
{
    char buf[96];
    if (f.profile > 0)
        std::snprintf(buf, sizeof buf, " (профиль %d: %s)", f.profile, f.utf8Name);
    else
        std::snprintf(buf, sizeof buf, " (%s)", f.utf8Name);
    return Cp866(buf);
}

// A token quoted for a message, cut so that the message stays within a text.
Text Quoted(std::string_view token)
{
    constexpr size_t kShown = 20;
    Text q = "\"";
    q.append(token.substr(0, kShown));
    if (token.size() > kShown)
        q.append("...");
    q.append("\"");
    return q;
}

void Fail(PsetStatus *status, int32_t line, const Text &what)
{
    status->line = line;
    status->what = what;
    TextCut(&status->what);
}

// Takes the next token; at the end of the file reports that the file is shorter than it promises.
bool Take(Reader *r, const Field &f, std::string_view *token, int32_t *line, PsetStatus *status)
{
    *token = NextToken(r);
    *line = r->line;
    if (token->empty()) {
        Fail(status, r->line, Cp866("Файл оборван") + Where(f));
        return false;
    }
    return true;
}

// A token as the files write it, read where it stands: blanks and tabs before it, an optional sign,
// digits, an optional "." with digits, then a blank, a line end or the end of the file. Its digits
// before and after the point make one whole number (kept only as far as 32 bits hold it, which is
// enough for the few digits the callers take). False, with the reader where it was, for anything
// else (a line end before it included), which the general reading then takes. The text of a string
// ends in a 0, which is no digit, point or blank, so the scans need no bound of their own.
struct PlainToken {
    const char *end;  // just past the token
    bool negative;    // a "-" leads it
    uint32_t digits;  // its digits as one whole number, modulo 2^32
    int count;        // how many digits there are
    int decimals;     // how many of them follow the point
};

[[gnu::always_inline]] inline bool ReadPlain(const Reader &r, PlainToken *t)
{
    const char *const data = r.bytes->data(), *const end = data + r.bytes->size();
    const char *p = data + r.pos;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    p += negative || *p == '+' ? 1 : 0;
    const char *const first = p;
    uint32_t m = 0;
    for (unsigned d; (d = static_cast<unsigned char>(*p) - 48u) < 10; ++p)
        m = m * 10 + d;
    const char *const point = p;
    if (point == first)
        return false;
    int decimals = 0;
    if (*p == '.') {
        const char *const fraction = ++p;
        for (unsigned d; (d = static_cast<unsigned char>(*p) - 48u) < 10; ++p)
            m = m * 10 + d;
        decimals = static_cast<int>(p - fraction);
        if (decimals == 0)
            return false;
    }
    if (!(p == end || IsBlank(*p)))
        return false;
    *t = PlainToken{p, negative, m, static_cast<int>(point - first) + decimals, decimals};
    return true;
}

// The value of a plain real token as the general reading gives it (PlainDecimal's: at most seven
// digits with at most ten after the point); false for a token it leaves to the general reading.
bool PlainRealValue(const PlainToken &t, Real32 *value)
{
    if (t.count > 7 || t.decimals > 10)
        return false;
    *value = PlainDecimalValue(t.digits, t.decimals, t.negative);
    return true;
}

// The value of a plain integer token of a few digits; false for any other.
bool PlainIntValue(const PlainToken &t, int16_t *value)
{
    if (t.decimals != 0 || t.count > 4)
        return false;
    const int32_t v = static_cast<int32_t>(t.digits);
    *value = static_cast<int16_t>(t.negative ? -v : v);
    return true;
}

// A real field written as the files write it ("-150.000", "12.5"), read in place. False, with
// nothing read, where the general reading is to take the field.
bool ReadPlainReal(Reader *r, Real32 *value)
{
    PlainToken t;
    if (!ReadPlain(*r, &t) || !PlainRealValue(t, value))
        return false;
    r->pos = static_cast<size_t>(t.end - r->bytes->data());
    return true;
}

// An integer field of a few digits read in place, as the general reading reads it. False, with
// nothing read, for anything else.
bool ReadPlainInt(Reader *r, int16_t *value)
{
    PlainToken t;
    if (!ReadPlain(*r, &t) || !PlainIntValue(t, value))
        return false;
    r->pos = static_cast<size_t>(t.end - r->bytes->data());
    return true;
}

// The fourteen fields of a profile line (slot, X, Y, angle, kind, mirror, D1..D6, hatch step and
// angle), each as ReadPlainInt or ReadPlainReal reads it, in one pass. False, with the reader where
// it was, where some field is not so written; the line is then read field by field.
bool ReadPlainProfile(Reader *r, int16_t ints[3], Real32 reals[11])
{
    // the integer fields: the slot, the kind and the mirror
    constexpr uint32_t INTEGERS = 1u << 0 | 1u << 4 | 1u << 5;
    Reader probe = *r;
    int16_t *nextInt = ints;
    Real32 *nextReal = reals;
    for (int field = 0; field < 14; ++field) {
        PlainToken t;
        if (!ReadPlain(probe, &t))
            return false;
        if ((INTEGERS >> field & 1u) != 0 ? !PlainIntValue(t, nextInt++) : !PlainRealValue(t, nextReal++))
            return false;
        probe.pos = static_cast<size_t>(t.end - probe.bytes->data());
    }
    *r = probe;
    return true;
}

bool ReadReal(Reader *r, const Field &f, Real32 *value, PsetStatus *status)
{
    if (ReadPlainReal(r, value))
        return true;
    std::string_view token;
    int32_t line = 0;
    if (!Take(r, f, &token, &line, status))
        return false;
    if (!IsRealToken(token) || !TokenToReal(token, value)) {
        Fail(status, line, Cp866("Не число ") + Quoted(token) + Where(f));
        return false;
    }
    return true;
}

bool ReadInt(Reader *r, const Field &f, int16_t *value, PsetStatus *status)
{
    if (ReadPlainInt(r, value))
        return true;
    std::string_view token;
    int32_t line = 0;
    if (!Take(r, f, &token, &line, status))
        return false;
    if (!IsIntegerToken(token)) {
        Fail(status, line, Cp866("Не целое число ") + Quoted(token) + Where(f));
        return false;
    }
    std::string_view digits = token[0] == '+' ? token.substr(1) : token;
    long long v = 0;
    std::from_chars_result res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (res.ec != std::errc() || v < INT16_MIN || v > INT16_MAX) {
        Fail(status, line, Cp866("Целое вне пределов ") + Quoted(token) + Where(f));
        return false;
    }
    *value = static_cast<int16_t>(v);
    return true;
}

// The names of the eight real fields that end a profile line.
const char *const kTailNames[8] = {"D1", "D2", "D3", "D4", "D5", "D6", "шаг штриховки", "угол штриховки"};

bool ReadProfile(Reader *r, int16_t i, ProfileTableRecord *t, PsetStatus *status)
{
    int16_t ints[3] = {};
    Real32 reals[11] = {};
    int16_t &slot = ints[0], &kind = ints[1], &mirror = ints[2];
    Real32 &x = reals[0], &y = reals[1], &angle = reals[2], *const tail = reals + 3;
    // the slot number on the line is read and ignored: profiles go to slots in file order
    if (!ReadPlainProfile(r, ints, reals)) {
        if (!ReadInt(r, Field{"номер", i}, &slot, status) || !ReadReal(r, Field{"X", i}, &x, status) ||
            !ReadReal(r, Field{"Y", i}, &y, status) || !ReadReal(r, Field{"угол", i}, &angle, status) ||
            !ReadInt(r, Field{"тип", i}, &kind, status) || !ReadInt(r, Field{"зеркало", i}, &mirror, status))
            return false;
        for (int k = 0; k < 8; k++)
            if (!ReadReal(r, Field{kTailNames[k], i}, &tail[k], status))
                return false;
    }
    SkipLine(r);
    t->X[i] = x;
    t->Y[i] = y;
    t->Angle[i] = angle;
    // any kind code is kept: one the program does not know simply draws nothing
    t->Kind[i] = kind;
    t->Mirror[i] = mirror;
    t->D1[i] = tail[0];
    t->D2[i] = tail[1];
    t->D3[i] = tail[2];
    t->D4[i] = tail[3];
    t->D5[i] = tail[4];
    t->D6[i] = tail[5];
    t->HatchStep[i] = tail[6];
    t->HatchAngle[i] = tail[7];
    return true;
}

// ---------------------------------------------------------------------------------------------
// The save

bool IsFinite(Real32 v)
{
    return std::isfinite(v);
}

// A value that is not a number would be written as text the reader refuses, so such a section is
// not saved at all.
bool SectionWritable(PsetStatus *status)
{
    const ProfileTableRecord &t = ProfileTable;
    for (int16_t i = 1; i <= ProfilesToWrite(t); i++) {
        const Real32 v[11] = {t.X[i], t.Y[i], t.Angle[i], t.D1[i], t.D2[i], t.D3[i], t.D4[i],
                              t.D5[i], t.D6[i], t.HatchStep[i], t.HatchAngle[i]};
        for (Real32 x : v)
            if (!IsFinite(x)) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "Нечисловое значение в профиле %d", i);
                Fail(status, 0, Cp866(buf));
                return false;
            }
    }
    const LoadCaseRecord &l = LoadCase;
    if (!IsFinite(l.Mx) || !IsFinite(l.My) || !IsFinite(l.N) || !IsFinite(l.Xf) || !IsFinite(l.Yf)) {
        Fail(status, 0, Cp866("Нечисловое значение в нагрузке"));
        return false;
    }
    return true;
}

// Writes the file's lines one write each, so that a test hook can fail or stop the save between them.
bool WriteLines(std::FILE *file, const std::string &bytes)
{
    int32_t number = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        number++;
        if (!PsetWriteHook(number) || std::fwrite(bytes.data() + start, 1, end - start, file) != end - start)
            return false;
        start = end;
    }
    return true;
}

} // namespace

bool (*PsetWriteHook)(int32_t writeNumber) = LetEveryWriteThrough;
PsetTitleRecord PsetTitle = {false, Text(), Text()};

void PSET_START(void)
{
    PsetWriteHook = LetEveryWriteThrough;
    PsetTitle = PsetTitleRecord{false, Text(), Text()};
}

std::string PSET_FORMAT(const Text &title)
{
    const ProfileTableRecord &t = ProfileTable;
    std::string out;
    // a line end inside the title would shift every line after it, so it is written as a blank
    Text line1 = title;
    TextCut(&line1);
    for (char &c : line1)
        if (c == '\r' || c == '\n')
            c = ' ';
    out.append(line1);
    EndLine(&out);
    AppendInt(&out, 3, 0);
    EndLine(&out);
    out.append(Cp866(" Профилей"));
    EndLine(&out);
    int16_t count = ProfilesToWrite(t);
    AppendInt(&out, 8, count);
    EndLine(&out);
    out.append(" I      X");
    EndLine(&out);
    for (int16_t i = 1; i <= count; i++)
        AppendProfileLine(&out, t, i);
    AppendLoadLine(&out, LoadCase);
    return out;
}

bool PSET_PARSE(const std::string &bytes, ProfileTableRecord *table, LoadCaseRecord *load, PsetStatus *status,
                Text *title)
{
    *status = PsetStatus{0, Text()};
    Reader r{&bytes, 0, 1};
    if (title != nullptr) {
        const size_t end = bytes.find_first_of("\r\n");
        *title = bytes.substr(0, end == std::string::npos ? bytes.size() : end);
        TextCut(title);
    }
    SkipLine(&r); // the title
    int16_t zero = 0, count = 0;
    if (!ReadInt(&r, Field{"строка 2", 0}, &zero, status))
        return false;
    SkipLine(&r);
    SkipLine(&r); // " Профилей"
    if (!ReadInt(&r, Field{"число профилей", 0}, &count, status))
        return false;
    if (count > MAX_PROFILES || count < 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, count < 0 ? "Отрицательное число профилей: %d" : "Профилей больше 50: %d",
                      count);
        Fail(status, r.line, Cp866(buf));
        return false;
    }
    SkipLine(&r);
    SkipLine(&r); // " I      X"
    table->Count = count;
    for (int16_t i = 1; i <= count; i++)
        if (!ReadProfile(&r, i, table, status))
            return false;
    LoadCaseRecord l{};
    if (!ReadReal(&r, Field{"нагрузка: Mx", 0}, &l.Mx, status) || !ReadReal(&r, Field{"нагрузка: My", 0}, &l.My, status) ||
        !ReadReal(&r, Field{"нагрузка: N", 0}, &l.N, status) || !ReadReal(&r, Field{"нагрузка: Xf", 0}, &l.Xf, status) ||
        !ReadReal(&r, Field{"нагрузка: Yf", 0}, &l.Yf, status))
        return false;
    // whatever follows the load case is not the program's
    *load = l;
    return true;
}

Text PSET_UNKNOWN_KINDS(void)
{
    Text t;
    for (int16_t i = 1; i <= ProfileTable.Count && i <= MAX_PROFILES; i++) {
        const int16_t kind = ProfileTable.Kind[i];
        if (PROF_KIND_KNOWN(kind))
            continue;
        char item[96];
        std::snprintf(item, sizeof item, "%s%d (строка %ld, тип %d)", t.empty() ? "Неизвестный тип профиля: " : ", ",
                      static_cast<int>(i), static_cast<long>(PSET_PROFILE_LINE(i)), static_cast<int>(kind));
        TextAppend(&t, Cp866(item));
    }
    return t;
}

bool PSET_READ(const Text &fileName, PsetStatus *status)
{
    *status = PsetStatus{0, Text()};
    std::string path = HostResolve(fileName);
    // A named pipe or a device is not waited on: only a plain file is read.
    int error = 0;
    std::FILE *f = HostOpenRead(path, &error);
    if (f == nullptr) {
        // a directory is said as before, as a file that does not read
        Fail(status, 0,
             Cp866(error == ENOENT   ? "Файл не найден"
                   : error == EISDIR ? "Ошибка чтения файла"
                   : error == EINVAL ? "Это не файл"
                                     : "Файл не открывается"));
        return false;
    }
    std::string bytes;
    char chunk[4096];
    bool tooBig = false;
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.append(chunk, n);
        if (bytes.size() > static_cast<size_t>(PSET_MAX_FILE_BYTES)) {
            tooBig = true;
            break;
        }
    }
    bool readFailed = std::ferror(f) != 0;
    std::fclose(f);
    if (readFailed) {
        Fail(status, 0, Cp866("Ошибка чтения файла"));
        return false;
    }
    if (tooBig) {
        Fail(status, 0, Cp866("Файл слишком велик для набора профилей"));
        return false;
    }

    ProfileTableRecord scratch = ProfileTable;
    LoadCaseRecord load = LoadCase;
    Text title;
    if (!PSET_PARSE(bytes, &scratch, &load, status, &title))
        return false;
    PsetTitle = PsetTitleRecord{true, title, fileName};
    ProfileTable.Count = scratch.Count;
    for (int16_t i = 1; i <= scratch.Count; i++) {
        ProfileTable.HatchStep[i] = scratch.HatchStep[i];
        ProfileTable.HatchAngle[i] = scratch.HatchAngle[i];
        ProfileTable.D1[i] = scratch.D1[i];
        ProfileTable.D2[i] = scratch.D2[i];
        ProfileTable.D3[i] = scratch.D3[i];
        ProfileTable.D4[i] = scratch.D4[i];
        ProfileTable.D5[i] = scratch.D5[i];
        ProfileTable.D6[i] = scratch.D6[i];
        ProfileTable.X[i] = scratch.X[i];
        ProfileTable.Y[i] = scratch.Y[i];
        ProfileTable.Angle[i] = scratch.Angle[i];
        ProfileTable.Kind[i] = scratch.Kind[i];
        ProfileTable.Mirror[i] = scratch.Mirror[i];
    }
    LoadCase = load;
    SectionChanges++;
    return true;
}

bool PSET_WRITE(const Text &fileName, const Text &title, PsetStatus *status)
{
    *status = PsetStatus{0, Text()};
    if (!SectionWritable(status))
        return false;
    // the old file stays as it was until the complete new one takes its place
    HostReplacementRecord file;
    Text why;
    if (!HostReplaceBegin(fileName, &file, &why)) {
        Fail(status, 0, why);
        return false;
    }
    if (!WriteLines(file.file, PSET_FORMAT(title))) {
        HostReplaceAbandon(&file);
        Fail(status, 0, Cp866("Ошибка записи файла"));
        return false;
    }
    if (!HostReplaceCommit(&file, &why)) {
        Fail(status, 0, why);
        return false;
    }
    PsetTitle = PsetTitleRecord{true, title, fileName};
    return true;
}
