// The catalogue's reader, its two keyed lookups and the names of catalogue profiles.
#include "section/catalogue.h"

#include <cmath>
#include <cstdio>

#include "base/number_text.h"
#include "base/text866.h"
#include "section/profiles.h"

// Turns CSV tables into rows with a profile kind and dimensions, and answers searches by
// designation or by shape. CAT_READ appends to this shared record: each sound line passes through
// ShapeOf and is then entered in both indexes. The indexes hold positions in Rows, so rows may be
// appended but not reordered or removed singly. CAT_START loads the built-in tables, after which
// CAT_FIND looks up folded text and CAT_MATCH looks up rounded dimensions. A new lookup key must
// be built by the same folding or rounding that filled its index.
CatalogueRecord Catalogue;

namespace {

// The columns a table must have; the others are optional.
const char *const NEEDED[] = {"standard", "series", "designation", "h", "b", "tw", "tf"};

// The fields of one CSV line: separated by commas, a field in double quotes may hold commas and ""
// for a quote. False for an unclosed quote.
bool SplitFields(const std::string &line, std::vector<std::string> *fields)
{
    fields->clear();
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or the first half of the
            // pair would end the quoted part. For example, "a ""b""",c gives the two fields a "b"
            // and c.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                i++;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields->push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma behind it. A line ending in a comma therefore yields an empty
    // last field, and an empty line yields one empty field.
    fields->push_back(field);
    return !quoted;
}

// A number of a table; a blank cell is NaN. False for anything else that is not a whole number.
bool Number(const std::string &text, double *value)
{
    // NaN keeps a blank cell apart from a written 0; ShapeOf and CAT_FIGURE both rely on that
    // difference.
    if (text.empty()) {
        *value = NAN;
        return true;
    }
    double parsed = 0;
    // Infinities and NaN are refused as well, so a NaN in a row can only mean a blank cell or an
    // absent column.
    if (ParseNumber(text.data(), text.data() + text.size(), &parsed) != NUMBER_OK ||
        !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

void AppendUtf8(uint32_t c, std::string *out)
{
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The Latin spelling of the Cyrillic small letters that designations and standards use.
const char *Latin(uint32_t c)
{
    // Expects small letters; CAT_FOLD lowers the case before it asks. A null result means the
    // character is kept as it is.
    switch (c) {
    case 0x0430: return "a";  // а
    case 0x0431: return "b";  // б
    case 0x0433: return "g";  // г
    case 0x0434: return "d";  // д
    case 0x043A: return "k";  // к
    case 0x043E: return "o";  // о
    case 0x043F: return "p";  // п
    case 0x0441: return "s";  // с
    case 0x0442: return "t";  // т
    case 0x0443: return "u";  // у
    case 0x0445: return "x";  // х, as in 100х10
    case 0x0448: return "sh"; // ш
    default: return nullptr;
    }
}

// The shape of a table's series: its kind and how D1..D6 come from the row.
enum class Shape { IBeam, IBeamSloped, Channel, ChannelToe, ChannelSloped, Angle, Hollow, Pipe };

// The standard is matched as a prefix, so "GOST 26020" also takes "GOST 26020-83", while the
// series must be equal byte for byte.
struct SeriesRule {
    const char *standard; // the start of the standard's name
    const char *series;   // the series, or nullptr for every series of the standard
    Shape shape;
};

// Which shape each table's rows have. The sloped kinds carry the slope that reproduces the tables.
const SeriesRule SERIES_RULES[] = {
    {"GOST 26020", nullptr, Shape::IBeam},
    {"GOST 8239", nullptr, Shape::IBeamSloped},
    {"GOST 8240", "У", Shape::ChannelSloped},
    {"GOST 8240", "П", Shape::ChannelToe},
    {"EN 10365", "IPE", Shape::IBeam},
    {"EN 10365", "HEA", Shape::IBeam},
    {"EN 10365", "HEB", Shape::IBeam},
    {"EN 10365", "HEM", Shape::IBeam},
    {"EN 10365", "UPN", Shape::ChannelSloped},
    {"EN 10365", "UPE", Shape::Channel},
    {"EN 10056", nullptr, Shape::Angle},
    {"GOST 8509", nullptr, Shape::Angle},
    {"GOST 8510", nullptr, Shape::Angle},
    {"GOST 30245", nullptr, Shape::Hollow},
    {"GOST 8732", nullptr, Shape::Pipe},
    {"GOST 10704", nullptr, Shape::Pipe},
};

bool StartsWith(const std::string &text, const char *start)
{
    // A text shorter than the start compares unequal, so no length check is needed.
    return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

const SeriesRule *RuleOf(const CatalogueRow &row)
{
    // The first matching rule wins, so a narrower rule must stand before a broader one for the
    // same standard.
    for (const SeriesRule &rule : SERIES_RULES)
        if (StartsWith(row.standard, rule.standard) && (rule.series == nullptr || row.series == rule.series))
            return &rule;
    return nullptr;
}

// Turns a blank radius into 0, so that no NaN gets into the dimensions or into the rounding of
// ShapeKey.
double Or0(double v)
{
    return std::isnan(v) ? 0 : v;
}

// The channels of the standard's parallel-flange series have the radii of the sloped series' row of
// the same number, which the tables do not repeat.
void BorrowRadii(const CatalogueRow &row, double *r1, double *r2)
{
    std::string number = row.designation;
    const std::string own = "П";
    // The suffix takes more than one byte in UTF-8, hence the sizes taken from the string.
    // Something must precede it: "16П" goes on to look for "16У", a bare "П" does not.
    if (number.size() <= own.size() || number.compare(number.size() - own.size(), own.size(), own) != 0)
        return;
    number.replace(number.size() - own.size(), own.size(), "У");
    // Finds only rows already indexed, so the sloped row has to be read before the row that
    // borrows from it. When nothing is found, the caller's radii stay as they were.
    const auto it = Catalogue.ByDesignation.find(CAT_FOLD(number));
    if (it == Catalogue.ByDesignation.end())
        return;
    // One folded designation may belong to several standards, so the standard and series are
    // checked again. If several rows fit, the last one read decides.
    for (int k : it->second) {
        const CatalogueRow &other = Catalogue.Rows[k];
        if (other.standard == row.standard && other.series == "У") {
            *r1 = Or0(other.r1);
            *r2 = Or0(other.r2);
        }
    }
}

// The kind and D1..D6 of a row; false when its series has no shape or its sizes none.
bool ShapeOf(CatalogueRow *row, std::string *why)
{
    const SeriesRule *rule = RuleOf(*row);
    if (rule == nullptr) {
        *why = "no shape is known for the series \"" + row->series + "\"";
        return false;
    }
    // Written as a negated "greater than" because comparisons with NaN are false: a blank size is
    // rejected along with zero and negative ones.
    if (!(row->h > 0 && row->b > 0 && row->tw > 0 && row->tf > 0)) {
        *why = "h, b, tw and tf must be positive";
        return false;
    }
    double r1 = Or0(row->r1), r2 = Or0(row->r2);
    Real32 *d = row->d;
    // Dimensions that a shape does not set stay 0.
    for (int k = 0; k < 6; k++)
        d[k] = 0;
    const auto put = [d](int k, double v) { d[k] = static_cast<Real32>(v); };
    switch (rule->shape) {
    case Shape::IBeam:
    case Shape::IBeamSloped:
        row->kind = rule->shape == Shape::IBeam ? KIND_IBEAM : KIND_IBEAM_SLOPE12;
        // For beams, channels and angles the order is width, height, flange thickness, web
        // thickness, then the radii. ShapeKey compares by position, so a profile to be matched
        // must use the same order.
        put(0, row->b), put(1, row->h), put(2, row->tf), put(3, row->tw), put(4, r1);
        if (rule->shape == Shape::IBeamSloped)
            put(5, r2);
        return true;
    case Shape::Channel:
    case Shape::ChannelToe:
    case Shape::ChannelSloped:
        if (rule->shape == Shape::Channel) {
            row->kind = KIND_CHANNEL;
        } else if (rule->shape == Shape::ChannelToe) {
            row->kind = KIND_CHANNEL_ROLLED;
            // Only a blank r1 triggers the borrowing, which then replaces both radii, even an r2
            // given in the row.
            if (std::isnan(row->r1))
                BorrowRadii(*row, &r1, &r2);
        } else if (StartsWith(row->standard, "GOST")) {
            row->kind = KIND_CHANNEL_SLOPE10;
        } else {
            // the wider channels have the flatter slope
            row->kind = row->h > 300 ? KIND_CHANNEL_SLOPE5 : KIND_CHANNEL_SLOPE8;
        }
        put(0, row->b), put(1, row->h), put(2, row->tf), put(3, row->tw), put(4, r1);
        // KIND_CHANNEL leaves D6 at 0; the other channel kinds carry the second radius there.
        if (row->kind != KIND_CHANNEL)
            put(5, r2);
        return true;
    case Shape::Angle:
        row->kind = KIND_ANGLE_ROLLED;
        put(0, row->b), put(1, row->h), put(2, row->tf), put(3, row->tw), put(4, r1), put(5, r2);
        return true;
    case Shape::Hollow:
        row->kind = KIND_HOLLOW;
        // A hollow section has one wall thickness, kept in D3. D4 and D6 stay 0, and
        // DimensionCounts leaves out the same two.
        put(0, row->b), put(1, row->h), put(2, row->tw), put(4, r1);
        return true;
    case Shape::Pipe:
        row->kind = KIND_PIPE;
        // The column h holds the outer diameter and tw the wall: 100 and 5 give D1 = 100, D2 = 90,
        // D3 = 5.
        put(0, row->h), put(1, row->h - 2 * row->tw), put(2, row->tw);
        return true;
    }
    return false;
}

// Which of D1..D6 a kind's outline reads: the others may hold anything without changing the shape.
bool DimensionCounts(int16_t kind, int k)
{
    // k counts from 0, so k < 2 means D1 and D2. For a pipe these two diameters already fix the
    // wall, and D3 is left out of the key.
    switch (kind) {
    case KIND_RECTANGLE:
    case KIND_PIPE:
        return k < 2;
    case KIND_HOLLOW:
        return k != 3 && k != 5;
    default:
        return PROF_IS_ROLLED(kind) ? true : k < 5;
    }
}

// The key of a kind and its dimensions.
CatalogueShapeKey ShapeKey(int16_t kind, const Real32 d[6])
{
    CatalogueShapeKey key{};
    key[0] = kind;
    // Rounding to thousandths absorbs the error of 32-bit storage: 7.1, held as about 7.0999999,
    // becomes 7100. Dimensions that do not count become 0, so leftovers in them cannot prevent a
    // match.
    for (int k = 0; k < 6; k++)
        key[k + 1] = DimensionCounts(kind, k) ? std::llround(static_cast<double>(d[k]) * 1000) : 0;
    return key;
}

const char *ShapeName(int16_t kind)
{
    switch (kind) {
    case KIND_IBEAM:
    case KIND_IBEAM_SLOPE12:
        return "Двутавр";
    case KIND_CHANNEL:
    case KIND_CHANNEL_ROLLED:
    case KIND_CHANNEL_SLOPE10:
    case KIND_CHANNEL_SLOPE8:
    case KIND_CHANNEL_SLOPE5:
        return "Швеллер";
    case KIND_ANGLE_ROLLED:
        return "Уголок";
    case KIND_HOLLOW:
        return "Профиль замкнутый";
    case KIND_PIPE:
        return "Труба";
    default:
        return "Профиль";
    }
}

} // namespace

// Builds the common key for designations and standards, so that spelling variants meet: "20Б1",
// "20 б1" and "20B1" all become "20b1". It is used both when filling the index and when searching;
// a change here alters both sides together.
std::string CAT_FOLD(const std::string &utf8)
{
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t c = 0;
        // A sequence that does not decode is dropped. The loop relies on DecodeUtf8 moving pos
        // forward in that case too.
        if (!DecodeUtf8(utf8, &pos, &c))
            continue;
        if (c == ' ' || c == '\t' || c == 0x00A0)
            continue;
        // Lowering the case must come before the call to Latin, which lists small letters only.
        // The letter Ё lies outside the run of Cyrillic capitals and needs its own case.
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        else if (c >= 0x0410 && c <= 0x042F)
            c += 0x20; // Cyrillic capitals to small letters
        else if (c == 0x0401)
            c = 0x0451;
        // The multiplication sign and the asterisk join the letter x, so "100×10" and "100*10"
        // give the same key as "100x10".
        if (c == 0x00D7 || c == '*')
            c = 'x';
        // A decimal comma equals a point: "6,3" is found as "6.3".
        if (c == ',')
            c = '.';
        if (const char *latin = Latin(c))
            out += latin;
        else
            AppendUtf8(c, &out);
    }
    return out;
}

void CAT_CLEAR(void)
{
    // Replacing the whole record empties the rows and both indexes together. Pointers obtained
    // from CAT_MATCH are no longer valid afterwards.
    Catalogue = CatalogueRecord{};
}

// Adds one table to those already held. False does not mean that nothing was added: damaged lines
// are left out and the sound ones stay, whereas an empty file or a missing needed column adds no
// rows.
bool CAT_READ(const std::string &name, const std::string &text, std::string *error)
{
    const int file = static_cast<int>(Catalogue.Files.size());
    // The contents are no longer just the built-in tables, so the next CAT_START clears them and
    // loads afresh.
    Catalogue.BuiltIn = false;
    Catalogue.Files.push_back(name);
    const std::vector<std::string> lines = TextLines(text);
    std::string first;
    int damaged = 0;
    // Counts each damaged line but keeps only the first message. With three of them, the error
    // names the first and ends in "(3 damaged lines left out)".
    const auto damage = [&](int line, const std::string &what) {
        if (damaged++ == 0)
            first = name + ": line " + std::to_string(line) + ": " + what;
    };
    if (lines.empty()) {
        *error = name + ": line 1: the file is empty";
        return false;
    }
    std::vector<std::string> header;
    SplitFields(lines[0], &header);
    std::unordered_map<std::string, size_t> column;
    for (size_t k = 0; k < header.size(); k++)
        column[header[k]] = k;
    // This check must precede the row loop: column[...] there would silently create a missing name
    // with index 0 and read the wrong field.
    for (const char *needed : NEEDED)
        if (column.find(needed) == column.end()) {
            *error = name + ": line 1: the column \"" + needed + "\" is missing";
            return false;
        }

    std::vector<std::string> fields;
    for (size_t i = 1; i < lines.size(); i++) {
        const int line = static_cast<int>(i) + 1;
        if (lines[i].empty())
            continue;
        if (!SplitFields(lines[i], &fields)) {
            damage(line, "a quote is not closed");
            continue;
        }
        // Equal counts guarantee that each index stored in column is valid for this line's fields.
        if (fields.size() != header.size()) {
            damage(line, std::to_string(fields.size()) + " fields where the header has " +
                             std::to_string(header.size()));
            continue;
        }
        CatalogueRow row{};
        row.file = file;
        row.line = line;
        row.standard = fields[column["standard"]];
        row.series = fields[column["series"]];
        row.designation = fields[column["designation"]];
        if (row.standard.empty() || row.designation.empty()) {
            damage(line, "no standard or no designation");
            continue;
        }
        // Names are compared with their case, which keeps Ix (column of the table) apart from ix.
        struct Cell {
            const char *name;
            double *value;
        } cells[] = {{"h", &row.h},   {"b", &row.b},   {"tw", &row.tw}, {"tf", &row.tf}, {"r1", &row.r1},
                     {"r2", &row.r2}, {"A", &row.A},   {"Ix", &row.Ix}, {"Wx", &row.Wx}, {"Sx", &row.Sx},
                     {"ix", &row.ix}, {"Iy", &row.Iy}, {"Wy", &row.Wy}, {"iy", &row.iy},
                     {"Wplx", &row.Wplx}, {"Wply", &row.Wply}, {"It", &row.It}, {"Iw", &row.Iw}};
        bool sound = true;
        for (const Cell &cell : cells) {
            const auto it = column.find(cell.name);
            // An absent optional column is read like a blank cell and becomes NaN.
            const std::string value = it == column.end() ? std::string() : fields[it->second];
            if (!Number(value, cell.value)) {
                damage(line, std::string("\"") + value + "\" in the column " + cell.name + " is not a number");
                sound = false;
                // Stops at the first bad cell, so that a line is counted as damaged once.
                break;
            }
        }
        if (!sound)
            continue;
        std::string why;
        if (!ShapeOf(&row, &why)) {
            damage(line, why);
            continue;
        }
        // The position is taken before the append, so it is that of the new row. A row reaches
        // this point only after all its checks, so neither index refers to a rejected line.
        const int index = static_cast<int>(Catalogue.Rows.size());
        Catalogue.Rows.push_back(row);
        Catalogue.ByDesignation[CAT_FOLD(row.designation)].push_back(index);
        Catalogue.ByShape[ShapeKey(row.kind, row.d)].push_back(index);
    }
    if (damaged == 0)
        return true;
    *error = first;
    if (damaged > 1)
        *error += " (" + std::to_string(damaged) + " damaged lines left out)";
    return false;
}

void CAT_START(void)
{
    // Repeated calls cost nothing while the built-in tables are still the sole contents.
    if (Catalogue.BuiltIn)
        return;
    CAT_CLEAR();
    for (int i = 0; i < CATALOGUE_TEXT_COUNT; i++) {
        std::string error;
        // A damaged table is reported but does not stop the start; its sound rows remain usable.
        if (!CAT_READ(std::string("catalogue/") + CATALOGUE_TEXTS[i].name, CATALOGUE_TEXTS[i].text, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    // Has to follow the loop, since each CAT_READ resets the flag.
    Catalogue.BuiltIn = true;
}

// Gives a row only with CAT_FOUND and fills candidates only with CAT_AMBIGUOUS; in the other cases
// row is -1 and candidates is empty.
CatalogueFind CAT_FIND(const std::string &query, int *row, std::vector<int> *candidates)
{
    candidates->clear();
    *row = -1;
    std::string standard, designation = query;
    // An optional standard stands before the first colon: "EN 10365:IPE 200" searches for "ipe200"
    // within "en10365". Without a colon, all standards are searched.
    const size_t colon = query.find(':');
    if (colon != std::string::npos) {
        standard = CAT_FOLD(query.substr(0, colon));
        designation = query.substr(colon + 1);
    }
    const auto it = Catalogue.ByDesignation.find(CAT_FOLD(designation));
    if (it == Catalogue.ByDesignation.end())
        return CAT_UNKNOWN;
    for (int k : it->second) {
        // The hyphen test keeps a partial number from matching: "gost26020" accepts
        // "gost26020-83", but "gost2602" does not.
        const std::string own = CAT_FOLD(Catalogue.Rows[k].standard);
        // the standard as in the file, or without its year
        if (standard.empty() || own == standard ||
            (own.compare(0, standard.size(), standard) == 0 && own[standard.size()] == '-'))
            candidates->push_back(k);
    }
    if (candidates->empty())
        return CAT_UNKNOWN;
    if (candidates->size() > 1)
        return CAT_AMBIGUOUS;
    *row = candidates->front();
    candidates->clear();
    return CAT_FOUND;
}

// Returns the matching positions in reading order, or null when there are none, so callers get no
// empty list. The list belongs to the catalogue and must not be kept beyond CAT_CLEAR.
const std::vector<int> *CAT_MATCH(int16_t kind, const Real32 d[6])
{
    if (Catalogue.ByShape.empty())
        return nullptr;
    const auto it = Catalogue.ByShape.find(ShapeKey(kind, d));
    return it == Catalogue.ByShape.end() ? nullptr : &it->second;
}

std::string CAT_FIGURE(double v)
{
    if (std::isnan(v))
        return "-";
    char buf[32];
    // %g gives six significant digits and drops trailing zeros: 23.40 prints as 23.4, and 1234567
    // as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string CAT_STANDARD_NAME(const std::string &standard)
{
    // The five bytes cut off are "GOST" and its space, so "GOST 26020-83" becomes "ГОСТ 26020-83".
    // Other standards pass unchanged.
    if (StartsWith(standard, "GOST "))
        return "ГОСТ " + standard.substr(5);
    return standard;
}

std::string CAT_ROW_NAME(int row)
{
    // A position out of range, such as the -1 that CAT_FIND leaves, gives an empty name.
    if (row < 0 || row >= static_cast<int>(Catalogue.Rows.size()))
        return std::string();
    const CatalogueRow &r = Catalogue.Rows[row];
    return std::string(ShapeName(r.kind)) + " " + r.designation + " " + CAT_STANDARD_NAME(r.standard);
}

// Joins the names of all rows with this shape; an empty string means that the profile matches no
// catalogue row.
std::string CAT_PROFILE_NAME(int16_t kind, const Real32 d[6])
{
    const std::vector<int> *rows = CAT_MATCH(kind, d);
    std::string name;
    if (rows == nullptr)
        return name;
    // the shape is named once: "Двутавр IPE 200 EN 10365 / 20Б1 ГОСТ 26020-83"
    for (int k : *rows) {
        // The kind is part of the shape key, so all the rows listed share it and the first row's
        // shape name fits them all.
        const CatalogueRow &r = Catalogue.Rows[static_cast<size_t>(k)];
        name += name.empty() ? std::string(ShapeName(r.kind)) + " " : std::string(" / ");
        name += r.designation + " " + CAT_STANDARD_NAME(r.standard);
    }
    return name;
}
