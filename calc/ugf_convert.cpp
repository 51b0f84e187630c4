// Reading ".UGF" plot files strictly, line by line, and drawing their pen moves through the SVG
// writer.
#include "calc/ugf_convert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/host_files.h"
#include "geometry/svg_out.h"
#include "calc/export.h"

namespace {

// The base colour of each ramp of the palette, in the palette's order of ramps.
constexpr int16_t kRampColour[7] = {7, 9, 10, 11, 12, 13, 14};
// Ramp pens start here and take kRampSteps numbers for each of the seven base colours: 16 + 7 * 64
// = 464, so the last ramp pen is 463.
constexpr int16_t kFirstRampPen = 16;
constexpr int16_t kRampSteps = 64;
// The pen of a line drawn before any travel chose one.
constexpr int16_t kFirstPen = 15;

bool Blank(char c)
{
    return c == ' ' || c == '\t';
}

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number as the plot writers write it: a sign, digits with a decimal point, an exponent.
bool ParseReal(const std::string &field, Real32 *value)
{
    size_t i = 0;
    const size_t n = field.size();
    if (i < n && (field[i] == '+' || field[i] == '-'))
        i++;
    // Digits on both sides of the point go into one count, so "5." and ".5" pass while "." or a
    // bare sign is refused below.
    size_t digits = 0;
    while (i < n && Digit(field[i])) {
        i++;
        digits++;
    }
    if (i < n && field[i] == '.') {
        i++;
        while (i < n && Digit(field[i])) {
            i++;
            digits++;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (field[i] == 'e' || field[i] == 'E')) {
        i++;
        if (i < n && (field[i] == '+' || field[i] == '-'))
            i++;
        size_t exponent = 0;
        while (i < n && Digit(field[i])) {
            i++;
            exponent++;
        }
        if (exponent == 0)
            return false;
    }
    // Anything left after the number refuses the whole field, so strtold never gets to stop early
    // at a stray character.
    if (i != n)
        return false;
    // The field is plain decimal text here, and the calculator never changes the C locale.
    const long double v = std::strtold(field.c_str(), nullptr);
    // The range is checked before the cast, because narrowing a value that a float cannot hold is
    // undefined.
    if (!FitsReal32(v))
        return false;
    *value = static_cast<Real32>(v);
    return true;
}

// Reads an optional sign and then digits only; a sign alone, a point or an exponent is refused.
// The range of the pen is left to UGF_PARSE.
bool ParsePen(const std::string &field, int32_t *pen)
{
    size_t i = 0;
    const size_t n = field.size();
    bool negative = false;
    if (i < n && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    if (i == n)
        return false;
    int32_t v = 0;
    for (; i < n; i++) {
        if (!Digit(field[i]))
            return false;
        // Once v has six digits the rest are checked but not added: "1234567" gives 123456, which
        // cannot overflow and still fails the caller's range test.
        if (v < 100000) // a pen number of more digits is out of range all the same
            v = v * 10 + (field[i] - '0');
    }
    *pen = negative ? -v : v;
    return true;
}

std::string LineError(size_t line, const std::string &what)
{
    char head[32];
    std::snprintf(head, sizeof head, "line %zu: ", line);
    return head + what;
}

// The next line of bytes from *from, without its line end; false at the end of the bytes.
bool NextLine(const std::string &bytes, size_t *from, std::string *line)
{
    // After a last line with no line end the offset stands one past the size, hence >= and not an
    // equality test.
    if (*from >= bytes.size())
        return false;
    size_t end = bytes.find('\n', *from);
    if (end == std::string::npos)
        end = bytes.size();
    *line = bytes.substr(*from, end - *from);
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    *from = end + 1;
    return true;
}

void Fields(const std::string &line, std::vector<std::string> *fields)
{
    fields->clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i]))
            i++;
        const size_t start = i;
        while (i < line.size() && !Blank(line[i]))
            i++;
        if (i > start)
            fields->push_back(line.substr(start, i - start));
    }
}

} // namespace

// Takes the first line as the header unchecked, then one move per line until a pen of -1. The
// first bad line stops the reading with its number in the error; the header and the moves read
// before it stay in the record.
bool UGF_PARSE(const std::string &bytes, UgfFileRecord *file, std::string *error)
{
    file->Header.clear();
    file->Moves.clear();
    size_t from = 0, number = 1;
    std::string line;
    if (!NextLine(bytes, &from, &line)) {
        *error = LineError(1, "the file is empty: no header line");
        return false;
    }
    file->Header = line;
    std::vector<std::string> fields;
    bool ended = false;
    while (NextLine(bytes, &from, &line)) {
        number++;
        if (ended) {
            // Old files may end with the DOS end-of-file character.
            if (line.empty() || line == "\x1a")
                continue;
            *error = LineError(number, "data after the terminator line");
            return false;
        }
        Fields(line, &fields);
        if (fields.size() != 3) {
            *error = LineError(number, "a data line holds X, Y and a pen number");
            return false;
        }
        UgfMoveRecord move{0, 0, 0};
        if (!ParseReal(fields[0], &move.x) || !ParseReal(fields[1], &move.y)) {
            *error = LineError(number, "X and Y must be numbers within the 32-bit range");
            return false;
        }
        int32_t pen = 0;
        if (!ParsePen(fields[2], &pen)) {
            *error = LineError(number, "the pen number must be a whole number");
            return false;
        }
        // The range test comes before the narrowing to int16_t below, so the cast cannot change
        // the number.
        if (pen < -1 || pen > UGF_PEN_MOST) {
            *error = LineError(number, "the pen number must lie between -1 and 463");
            return false;
        }
        // The terminator passes the same field checks as a move but is not stored, so the pens in
        // Moves run from 0 up to UGF_PEN_MOST.
        if (pen == -1) {
            ended = true;
            continue;
        }
        move.pen = static_cast<int16_t>(pen);
        file->Moves.push_back(move);
    }
    if (!ended) {
        *error = LineError(number + 1, "no terminator line \" 0.00  0.00 -1\"");
        return false;
    }
    return true;
}

// Pens below the ramps are their own colour; a ramp pen takes its ramp's base colour whatever its
// step. Pen 79 gives (79 - 16) / 64 = 0, colour 7; pen 80 gives 1, colour 9; pen 463 gives 6,
// colour 14. Zero and numbers out of range fall back to kFirstPen.
int16_t UGF_PEN_COLOUR(int16_t pen)
{
    if (pen >= 1 && pen < kFirstRampPen)
        return pen;
    if (pen >= kFirstRampPen && pen <= UGF_PEN_MOST)
        return kRampColour[(pen - kFirstRampPen) / kRampSteps];
    return kFirstPen;
}

// Goes over the moves twice, since SVG_BEGIN needs the bounding box before the first path is
// written. The document is built in the shared SvgOut, so two conversions must not overlap.
void UGF_SVG_TEXT(const UgfFileRecord &file, bool light, std::string *svg)
{
    SvgBoxRecord box{0, 0, 0, 0};
    for (size_t i = 0; i < file.Moves.size(); i++) {
        const UgfMoveRecord &m = file.Moves[i];
        // The first point replaces the zero box; otherwise the origin would stretch the box of a
        // drawing that lies away from it.
        if (i == 0) {
            box = SvgBoxRecord{m.x, m.y, m.x, m.y};
            continue;
        }
        if (m.x < box.umin)
            box.umin = m.x;
        if (m.x > box.umax)
            box.umax = m.x;
        if (m.y < box.vmin)
            box.vmin = m.y;
        if (m.y > box.vmax)
            box.vmax = m.y;
    }
    SVG_BEGIN(box, light);
    for (const UgfMoveRecord &m : file.Moves) {
        // A positive pen travels to the point and chooses the colour; pen 0 draws a line to it in
        // the colour already chosen.
        if (m.pen > 0) {
            SVG_PATH(UGF_PEN_COLOUR(m.pen));
            SVG_MOVE(m.x, m.y);
        } else {
            if (SvgOut.PathColour < 0)
                SVG_PATH(kFirstPen);
            SVG_LINE(m.x, m.y);
        }
    }
    SVG_END();
    *svg = SvgOut.Document;
    SVG_OUT_START();
}

// The output is written only after the whole input has been read and parsed, so a refused input
// leaves an existing output file untouched.
bool UGF_TO_SVG(const std::string &in, const std::string &out, bool light, std::string *error)
{
    int refused = 0;
    std::FILE *f = HostOpenRead(in, &refused);
    if (f == nullptr) {
        *error = in + ": cannot be read (" + (refused == EINVAL ? std::string("not a plain file") : std::strerror(refused)) + ")";
        return false;
    }
    std::string bytes;
    char chunk[65536];
    bool failed = false;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, f);
        // Tested before the chunk is appended, so bytes never grows past the limit; a file of
        // exactly UGF_MAX_BYTES is still accepted.
        if (bytes.size() + got > static_cast<size_t>(UGF_MAX_BYTES)) {
            std::fclose(f);
            *error = in + ": larger than 64 MiB, which no plot file is";
            return false;
        }
        bytes.append(chunk, got);
        // A short read means either the end or an error, and ferror tells them apart while the
        // file is still open. A file whose size is a multiple of the chunk ends with a read of
        // zero bytes.
        if (got < sizeof chunk) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    std::fclose(f);
    if (failed) {
        *error = in + ": cannot be read";
        return false;
    }
    UgfFileRecord file;
    std::string why;
    if (!UGF_PARSE(bytes, &file, &why)) {
        *error = in + ": " + why;
        return false;
    }
    std::string svg;
    UGF_SVG_TEXT(file, light, &svg);
    return EXPORT_WRITE_FILE(out, svg, error);
}
