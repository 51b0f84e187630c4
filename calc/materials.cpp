// Reading the materials file of a composite section and finding each profile's material.
#include "calc/materials.h"

#include <cstdio>
#include <cstdlib>

#include "calc/load_cases.h"
#include "section/catalogue.h"

namespace {

// A profile is named by designation when it has the shape of a catalogue row of that designation
// ("IPE 300", or "EN 10365:IPE 300" with its standard), compared as the catalogue compares them.
bool Designates(const std::string &name, int16_t n)
{
    if (Catalogue.Rows.empty())
        return false;
    // The key is the slot's present shape, so the answer follows the profile table at the time of
    // the call, not when the file was read.
    const Real32 d[6] = {ProfileTable.D1[n], ProfileTable.D2[n], ProfileTable.D3[n],
                         ProfileTable.D4[n], ProfileTable.D5[n], ProfileTable.D6[n]};
    const std::vector<int> *rows = CAT_MATCH(ProfileTable.Kind[n], d);
    if (rows == nullptr)
        return false;
    const std::string folded = CAT_FOLD(name);
    // Several catalogue rows can share one shape, so the name may match any of them.
    for (const int k : *rows) {
        const CatalogueRow &row = Catalogue.Rows[static_cast<size_t>(k)];
        if (CAT_FOLD(row.designation) == folded || CAT_FOLD(row.standard + ":" + row.designation) == folded)
            return true;
    }
    return false;
}

// A slot number 1..50 written as plain digits; 0 for anything else.
int SlotNumber(const std::string &text)
{
    // At most two characters keeps n within 99; "07" gives 7, but "007" gives 0.
    if (text.empty() || text.size() > 2)
        return 0;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= MAX_PROFILES ? n : 0;
}

// Called through LOADS_CSV_ROWS with the MaterialsRecord as context. The record is changed only
// after every check has passed, so a rejected row leaves no trace in it.
LoadsRowVerdict MaterialRow(void *context, const LoadsCsvRowRecord &csv, std::string *what)
{
    MaterialsRecord &m = *static_cast<MaterialsRecord *>(context);
    size_t used = csv.Fields.size();
    // Drops empty fields a spreadsheet adds at the end: "1,steel,210000,0.3,235,," splits into 7
    // and counts as 5. Stopping at 5 leaves an empty fy to the number check below.
    while (used > 5 && csv.Fields[used - 1].empty())
        --used;
    if (used != 5) {
        char text[96];
        std::snprintf(text, sizeof text, "%d fields, 5 expected (profile,name,E,nu,fy)", static_cast<int>(used));
        *what = text;
        return LOADS_ROW_REJECTED;
    }
    MaterialsRecord::Row row{csv.Line, csv.Fields[0], {csv.Fields[1], 0, 0, 0}};
    if (row.Profile.empty()) {
        *what = "field 1 (profile) is empty";
        return LOADS_ROW_REJECTED;
    }
    const char *names[3] = {"E", "nu", "fy"};
    Real64 *targets[3] = {&row.Material.E, &row.Material.Nu, &row.Material.Fy};
    for (int k = 0; k < 3; ++k) {
        Real32 v = 0;
        std::string why;
        if (!LOADS_PARSE_REAL(csv.Fields[static_cast<size_t>(k + 2)], csv.DecimalComma, &v, &why)) {
            *what = "field " + std::to_string(k + 3) + " (" + names[k] + ") " + why;
            return LOADS_ROW_REJECTED;
        }
        *targets[k] = v;
    }
    // Written as negated comparisons so that a NaN would be rejected too.
    if (!(row.Material.E > 0) || !(row.Material.Fy > 0)) {
        *what = "E and fy must be above 0";
        return LOADS_ROW_REJECTED;
    }
    if (!(row.Material.Nu >= 0 && row.Material.Nu < 0.5)) {
        *what = "Poisson's ratio must lie in [0, 0.5)";
        return LOADS_ROW_REJECTED;
    }
    // A later "*" row replaces an earlier one; none of them enters Rows.
    if (row.Profile == "*")
        m.Reference = row.Material;
    else
        m.Rows.push_back(row);
    return LOADS_ROW_TAKEN;
}

} // namespace

void MATERIALS_DEFAULT(MaterialsRecord *m)
{
    *m = MaterialsRecord{};
    m->Reference = {"steel", MATERIAL_REFERENCE_E, 0, MATERIAL_REFERENCE_FY};
}

void MATERIALS_PARSE(const std::string &file, const std::string &text, MaterialsRecord *m,
                     std::vector<std::string> *rowErrors)
{
    // Clears the rows of an earlier read and sets the reference that stands unless a "*" row
    // replaces it.
    MATERIALS_DEFAULT(m);
    m->File = file;
    LOADS_CSV_ROWS(file, text, MaterialRow, m, rowErrors);
}

bool MATERIALS_READ(const std::string &file, MaterialsRecord *m, std::vector<std::string> *rowErrors,
                    std::string *error)
{
    std::string text;
    if (!LOADS_READ_TEXT(file, &text, error))
        return false;
    MATERIALS_PARSE(file, text, m, rowErrors);
    // True even when rows were malformed; the caller learns of those only from *rowErrors.
    return true;
}

// The result refers into m, so it lasts only while m lives and its rows are unchanged.
const MaterialRecord &MATERIALS_OF(const MaterialsRecord &m, int16_t n)
{
    // Runs backwards so that the last matching row wins; testing before the decrement keeps the
    // unsigned index from wrapping when Rows is empty.
    for (size_t i = m.Rows.size(); i-- > 0;) {
        const MaterialsRecord::Row &row = m.Rows[i];
        // Needs n of at least 1, since SlotNumber gives 0 for a designation. A number outside
        // 1..50, such as "60", is also tried as a designation.
        if (SlotNumber(row.Profile) == n || (SlotNumber(row.Profile) == 0 && Designates(row.Profile, n)))
            return row.Material;
    }
    return m.Reference;
}
