// The calculator's catalogue commands on top of the catalogue and the section model.
#include "calc/catalogue_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "calc/capacity.h"
#include "calc/exact_arcs.h"
#include "geometry/buffer.h"
#include "section/catalogue.h"
#include "section/outline.h"
#include "section/profile_file.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "base/text866.h"

namespace {

using Json = nlohmann::ordered_json;

// The order of these seven is shared by QUANTITY, UNIT, Tabulated and the v array that
// CATCMD_ANALYSE fills; a change in one needs the same change in the others.
const char *const QUANTITY[7] = {"A", "Ix", "Iy", "Wx", "Wy", "ix", "iy"};
const char *const UNIT[7] = {"cm2", "cm4", "cm4", "cm3", "cm3", "cm", "cm"};

// k runs from 0 to 6 in the order of QUANTITY. A figure missing from the row is NaN, which Percent
// and JsonNumber test for.
double Tabulated(const CatalogueRow &r, int k)
{
    const double t[7] = {r.A, r.Ix, r.Iy, r.Wx, r.Wy, r.ix, r.iy};
    return t[k];
}

} // namespace

void CATCMD_ANALYSE(const CatalogueRow &r, CatalogueValues *chorded, CatalogueValues *arcs)
{
    // Replaces whatever section the global profile table held with this row alone, unrotated at
    // the origin. The row stays in slot 1 afterwards, and Beyond relies on that.
    PROF_START();
    PROF_ADD(r.kind, 0, 0, 0, r.d[0], r.d[1], r.d[2], r.d[3], r.d[4], r.d[5], false);
    Real32 a, xc, yc, jx, jy, jxy;
    PROF_PROPS(1, &a, &xc, &yc, &jx, &jy, &jxy);
    ExactSumsRecord s{};
    EXACT_PROFILE_SUMS(1, &s);
    // The sums carry a sign, so it is dropped from the area here and from the moments after they
    // are moved to the centroid. The centroid needs no such care, as the sign cancels in the
    // quotient.
    const double ea = std::fabs(static_cast<double>(s.A));
    const double ex = s.A != 0 ? static_cast<double>(s.Sx / s.A) : 0, ey = s.A != 0 ? static_cast<double>(s.Sy / s.A) : 0;
    // Moves the moment from the origin to the centroid. Iyy is the sum of y squared, hence the
    // moment about the x axis. For a rectangle 10 wide and 20 high with a corner at the origin: A
    // = 200, Iyy = 26667, ey = 10, and 26667 - 200 * 100 = 6667, which is 10 * 20^3 / 12.
    const double ejx = std::fabs(static_cast<double>(s.Iyy) - static_cast<double>(s.A) * ey * ey);
    const double ejy = std::fabs(static_cast<double>(s.Ixx) - static_cast<double>(s.A) * ex * ex);
    // Puts the row's outline into the global GeometryBuffer, whose points are counted from 1. The
    // loop takes the greatest distance from the centroid along each axis, to either side, for the
    // section moduli.
    PROF_OUTLINE(1);
    double cx = 0, cy = 0;
    for (int i = 1; i <= GeometryBuffer.PointCount; i++) {
        Real32 x, y, z;
        BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
        cx = std::fmax(cx, std::fabs(x - xc));
        cy = std::fmax(cy, std::fabs(y - yc));
    }
    // Takes mm and gives the table's cm units. Area 2680, ix 18400000 and cy 100 become 26.8 cm2,
    // 1840 cm4, a modulus of 184 cm3 and a radius of 8.29 cm. An empty outline or zero area gives
    // 0 instead of a division by zero. Both results share cx and cy, so the moduli with true arcs
    // also use the distances of the chorded outline.
    const auto fill = [cx, cy](double area, double ix, double iy, CatalogueValues *out) {
        out->v[0] = area / 100;
        out->v[1] = ix / 1e4;
        out->v[2] = iy / 1e4;
        out->v[3] = cy > 0 ? ix / cy / 1e3 : 0;
        out->v[4] = cx > 0 ? iy / cx / 1e3 : 0;
        out->v[5] = area > 0 ? std::sqrt(ix / area) / 10 : 0;
        out->v[6] = area > 0 ? std::sqrt(iy / area) / 10 : 0;
    };
    fill(a, jx, jy, chorded);
    fill(ea, ejx, ejy, arcs);
}

namespace {

// The signed deviation from the table: 98 against 100 gives "-2.00 %". It is empty where the table
// has no figure or a zero, since there is nothing to compare with.
std::string Percent(double computed, double tabulated)
{
    if (std::isnan(tabulated) || tabulated == 0)
        return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%+.2f %%", 100 * (computed / tabulated - 1));
    return buf;
}

// JSON has no NaN, so a figure the table lacks is written as null.
Json JsonNumber(double v)
{
    return std::isnan(v) ? Json(nullptr) : Json(v);
}

// The dimensions of a row as they are listed: h b tw tf r1 r2, mm.
std::string Dimensions(const CatalogueRow &r)
{
    std::string out;
    const double d[6] = {r.h, r.b, r.tw, r.tf, r.r1, r.r2};
    for (double v : d) {
        if (!out.empty())
            out += " ";
        out += CAT_FIGURE(v);
    }
    return out;
}

// "X,Y[,ANGLE[,m]]": false for anything else.
bool Placement(const std::string &text, Real32 *x, Real32 *y, Real32 *angle, int16_t *mirror)
{
    // Splits at every comma and keeps empty parts, so "10,,5" has three parts and is refused below
    // for the empty one instead of being read as two.
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(',', at);
        parts.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    if (parts.size() < 2 || parts.size() > 4)
        return false;
    // The angle stays 0 when it is not given.
    double v[3] = {0, 0, 0};
    for (size_t k = 0; k < parts.size() && k < 3; k++) {
        char *end = nullptr;
        v[k] = std::strtod(parts[k].c_str(), &end);
        // The whole part must be a number: strtod stops at the first character it cannot use, so
        // "10mm" leaves *end at 'm' and fails. Infinities, NaN and magnitudes above 1e7 are
        // refused as well.
        if (parts[k].empty() || *end != '\0' || !std::isfinite(v[k]) || std::fabs(v[k]) > 1e7)
            return false;
    }
    *mirror = 0;
    // The mirror mark is the fourth part, so it needs an angle before it, even a zero one:
    // "100,50,0,m" is accepted and "100,50,m" is not, because its third part is read as a number.
    if (parts.size() == 4) {
        if (parts[3] != "m")
            return false;
        *mirror = 1;
    }
    *x = static_cast<Real32>(v[0]);
    *y = static_cast<Real32>(v[1]);
    *angle = static_cast<Real32>(v[2]);
    // x, y and angle are written after all the checks, so a refused text leaves the caller's
    // values of these three as they were.
    return true;
}

} // namespace

// Turns the outcome of the catalogue search into true, or false with a message in *error for the
// caller to print after its own prefix. For an ambiguous name the message lists each candidate as
// "standard:designation" to choose from.
bool CATCMD_FIND(const std::string &query, int *row, std::string *error)
{
    std::vector<int> candidates;
    switch (CAT_FIND(query, row, &candidates)) {
    case CAT_FOUND:
        return true;
    case CAT_UNKNOWN:
        *error = "\"" + query + "\" is no designation of the catalogue (see --catalogue)";
        return false;
    case CAT_AMBIGUOUS:
        *error = "\"" + query + "\" is in more than one standard; give one of:";
        for (int k : candidates)
            *error += " \"" + Catalogue.Rows[k].standard + ":" + Catalogue.Rows[k].designation + "\"";
        return false;
    }
    // Reached just for a result outside the three cases; *error is then left as it was.
    return false;
}

int CATCMD_LIST(const std::string &pattern)
{
    // Pattern, designation and standard are folded alike before the search, and a match anywhere
    // in either name lists the row. An empty pattern lists the whole catalogue.
    const std::string folded = CAT_FOLD(pattern);
    int shown = 0;
    std::printf("%-16s %-16s %-36s %10s %12s %12s\n", "designation", "standard", "h b tw tf r1 r2, mm", "A, cm2",
                "Ix, cm4", "Iy, cm4");
    for (const CatalogueRow &r : Catalogue.Rows) {
        if (!folded.empty() && CAT_FOLD(r.designation).find(folded) == std::string::npos &&
            CAT_FOLD(r.standard).find(folded) == std::string::npos)
            continue;
        // the designations are UTF-8: padded by characters, not bytes
        size_t width = 0;
        // A UTF-8 continuation byte has the form 10xxxxxx, so counting the other bytes counts
        // characters. A Cyrillic letter takes two bytes and adds one to the width.
        for (unsigned char c : r.designation)
            width += (c & 0xC0) != 0x80;
        // The padding is an empty string printed to the missing width, since a width given to %s
        // itself would count bytes. A designation of 16 characters or more gets none.
        std::printf("%s%*s %-16s %-36s %10s %12s %12s\n", r.designation.c_str(),
                    static_cast<int>(width < 16 ? 16 - width : 0),
                    "", r.standard.c_str(), Dimensions(r).c_str(), CAT_FIGURE(r.A).c_str(), CAT_FIGURE(r.Ix).c_str(),
                    CAT_FIGURE(r.Iy).c_str());
        shown++;
    }
    if (shown == 0) {
        // The heading has been printed to stdout by now; the message goes to stderr and the exit
        // code is 1.
        std::fprintf(stderr, "kremika-calc: no catalogue row holds \"%s\"\n", pattern.c_str());
        return 1;
    }
    return 0;
}

namespace {

// With --plastic or --torsion, the row just analysed (alone in slot 1) gains Wpl beside the table's
// plastic modulus (or twice its first moment Sx), and J and Iw beside the table's where it has them.
void Beyond(const CatalogueRow &r, bool json, Json *j)
{
    if (!CapacityRequest.Plastic && !CapacityRequest.Torsion)
        return;
    CalcResultRecord calc;
    // Both calls work on the section now in the profile table, so CATCMD_ANALYSE must have run for
    // this same row just before. The calculator's results come first because CAPACITY_SECTION
    // takes them as input.
    CALC_SECTION(r.designation, &calc);
    CapacityRecord c;
    CAPACITY_SECTION(calc, &c);
    // the plastic modulus where the table gives it, else twice the first moment of the half section
    const bool tabulated = !std::isnan(r.Wplx);
    // NaN when the table gives neither figure, which leaves the comparison empty.
    const double table = tabulated ? r.Wplx : std::isnan(r.Sx) ? NAN : 2 * r.Sx;
    // From mm to the table's units: 1e3 for cm3, 1e4 for cm4 and 1e6 for cm6. What was not
    // computed is NaN, and Iw also needs the shear centre to have been found.
    const double wpl = c.HasPlastic ? c.Plastic.Axes[PLASTIC_X].Wpl / 1e3 : NAN;
    const double jt = c.HasWarping ? c.Warping.J / 1e4 : NAN;
    const double iw = c.HasWarping && c.Warping.HasCentre ? c.Warping.Iw / 1e6 : NAN;
    auto figure = [](const char *unit, double tab, double computed) {
        auto number = [](double v) { return std::isnan(v) ? Json(nullptr) : Json(v); };
        return Json{{"unit", unit},
                    {"table", number(tab)},
                    {"computed", number(computed)},
                    {"difference", std::isnan(tab) || tab == 0 || std::isnan(computed)
                                       ? Json(nullptr)
                                       : Json(100 * (computed / tab - 1))}};
    };
    if (json) {
        if (c.HasPlastic)
            (*j)["Wpl"] = figure("cm3", table, wpl);
        // Tested on the request and not on the result, so both keys are present whenever torsion
        // was asked, with null for a figure that could not be computed. Wpl, in contrast, appears
        // just when it was computed.
        if (CapacityRequest.Torsion) {
            (*j)["J"] = figure("cm4", r.It, jt);
            (*j)["Iw"] = figure("cm6", r.Iw, iw);
        }
        return;
    }
    if (c.HasPlastic)
        std::printf("  %-4s %-5s %12s %12s %10s  (%s)\n", "Wpl", "cm3", CAT_FIGURE(table).c_str(),
                    CAT_FIGURE(wpl).c_str(), Percent(wpl, table).c_str(),
                    tabulated ? "plastic" : "table: twice Sx");
    if (CapacityRequest.Torsion) {
        std::printf("  %-4s %-5s %12s %12s %10s  (finite elements)\n", "J", "cm4", CAT_FIGURE(r.It).c_str(),
                    CAT_FIGURE(jt).c_str(), Percent(jt, r.It).c_str());
        std::printf("  %-4s %-5s %12s %12s %10s  (finite elements)\n", "Iw", "cm6", CAT_FIGURE(r.Iw).c_str(),
                    CAT_FIGURE(iw).c_str(), Percent(iw, r.Iw).c_str());
    }
}

} // namespace

int CATCMD_PROFILES(const std::vector<std::string> &queries, bool json)
{
    // All names are looked up before any row is analysed, so one unknown name ends the command
    // with code 2 and nothing on stdout.
    std::vector<int> rows;
    for (const std::string &q : queries) {
        int row = -1;
        std::string error;
        if (!CATCMD_FIND(q, &row, &error)) {
            std::fprintf(stderr, "kremika-calc: --profile: %s\n", error.c_str());
            return 2;
        }
        rows.push_back(row);
    }
    bool first = true;
    for (int row : rows) {
        const CatalogueRow &r = Catalogue.Rows[row];
        CatalogueValues chorded, arcs;
        // Has to come before Beyond, which reads the section this call leaves in the profile
        // table.
        CATCMD_ANALYSE(r, &chorded, &arcs);
        if (json) {
            Json j;
            j["designation"] = r.designation;
            j["standard"] = r.standard;
            j["name"] = CAT_ROW_NAME(row);
            j["Kind"] = r.kind;
            Json d = Json::array();
            // The dimension goes through its printed figure on the way to a double. Widening the
            // Real32 directly would show its binary remainder: 5.6 would become 5.599999904.
            for (Real32 v : r.d)
                d.push_back(std::strtod(CAT_FIGURE(v).c_str(), nullptr));
            j["D"] = d;
            for (int k = 0; k < 7; k++) {
                const double t = Tabulated(r, k);
                // The difference is that of the chorded section, the one the calculator works
                // with; the values with true arcs are given without a difference of their own.
                j[QUANTITY[k]] = Json{{"unit", UNIT[k]},
                                      {"table", JsonNumber(t)},
                                      {"computed", chorded.v[k]},
                                      {"difference", std::isnan(t) || t == 0 ? Json(nullptr)
                                                                             : Json(100 * (chorded.v[k] / t - 1))},
                                      {"arcs", arcs.v[k]}};
            }
            Beyond(r, true, &j);
            // One compact object to a line for each row, not an array. Bytes that are not valid
            // UTF-8 are replaced, where the default handler would throw.
            std::printf("%s\n", j.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
            continue;
        }
        if (!first)
            std::printf("\n");
        first = false;
        std::printf("%s (kind %d, D1..D6 %g %g %g %g %g %g mm)\n", CAT_ROW_NAME(row).c_str(), r.kind,
                    static_cast<double>(r.d[0]), static_cast<double>(r.d[1]), static_cast<double>(r.d[2]),
                    static_cast<double>(r.d[3]), static_cast<double>(r.d[4]), static_cast<double>(r.d[5]));
        std::printf("  %-4s %-5s %12s %12s %10s %12s %10s\n", "", "unit", "table", "computed", "diff", "true arcs",
                    "diff");
        for (int k = 0; k < 7; k++) {
            const double t = Tabulated(r, k);
            std::printf("  %-4s %-5s %12s %12s %10s %12s %10s\n", QUANTITY[k], UNIT[k], CAT_FIGURE(t).c_str(),
                        CAT_FIGURE(chorded.v[k]).c_str(), Percent(chorded.v[k], t).c_str(), CAT_FIGURE(arcs.v[k]).c_str(),
                        Percent(arcs.v[k], t).c_str());
        }
        // The null pointer is not touched, because Beyond writes through j in its JSON branch
        // alone.
        Beyond(r, false, nullptr);
    }
    return 0;
}

int CATCMD_BUILD(const std::string &from, const std::vector<std::string> &adds, const std::string &out)
{
    // The section is built in the global profile table: emptied, filled from the file if one is
    // named, then extended by each addition in turn. The output is written after the last addition
    // has succeeded, so a bad argument leaves no file behind.
    PROF_START();
    PsetStatus status{};
    if (!from.empty() && !PSET_READ(Cp866(from), &status)) {
        // The line number is put in front of the message when the reader gives one above 0.
        std::fprintf(stderr, "%s: %s%s\n", from.c_str(),
                     status.line > 0 ? ("line " + std::to_string(status.line) + ": ").c_str() : "",
                     Utf8(status.what).c_str());
        return 2;
    }
    for (const std::string &add : adds) {
        // Split at the last '@', so an earlier one would stay part of the designation.
        const size_t at = add.rfind('@');
        if (at == std::string::npos) {
            std::fprintf(stderr, "kremika-calc: --add \"%s\": wants DESIGNATION@X,Y[,ANGLE[,m]]\n", add.c_str());
            return 2;
        }
        int row = -1;
        std::string error;
        if (!CATCMD_FIND(add.substr(0, at), &row, &error)) {
            std::fprintf(stderr, "kremika-calc: --add: %s\n", error.c_str());
            return 2;
        }
        Real32 x = 0, y = 0, angle = 0;
        int16_t mirror = 0;
        if (!Placement(add.substr(at + 1), &x, &y, &angle, &mirror)) {
            std::fprintf(stderr, "kremika-calc: --add \"%s\": the placement wants X,Y[,ANGLE[,m]] in numbers\n",
                         add.c_str());
            return 2;
        }
        const CatalogueRow &r = Catalogue.Rows[row];
        if (!PROF_ADD(r.kind, x, y, angle, r.d[0], r.d[1], r.d[2], r.d[3], r.d[4], r.d[5], false)) {
            std::fprintf(stderr, "kremika-calc: --add \"%s\": the section holds %d profiles at most\n", add.c_str(),
                         MAX_PROFILES);
            return 2;
        }
        // PROF_ADD has no argument for the mirror, so it is set afterwards. Count is by then the
        // number of the profile just added, and setting the mark before the call would give it to
        // the preceding one.
        ProfileTable.Mirror[ProfileTable.Count] = mirror;
    }
    // A failure to write returns 1, apart from the 2 that a bad argument or an unreadable source
    // file gives.
    if (!PSET_WRITE(Cp866(out), "", &status)) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), Utf8(status.what).c_str());
        return 1;
    }
    return 0;
}
