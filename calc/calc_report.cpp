// Loading, computing and reporting one profile-set file for the batch calculator; the numbers are
// those of the designer's own procedures.
#include "calc/calc_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "geometry/buffer.h"
#include "calc/units.h"
#include "section/catalogue.h"
#include "section/outline.h"
#include "section/profile_file.h"
#include "section/properties.h"
#include "base/text866.h"
#include "base/number_text.h"

namespace {

using Json = nlohmann::ordered_json;

// Degrees per radian, the section model's factor.
constexpr RealX DEGREES_PER_RADIAN = 57.295779L;

// A negative zero prints as "-0"; the reports never show one.
double Plain(Real32 v)
{
    // Both zeros compare equal to 0, so -0 takes the first branch and comes out as +0. A NaN
    // compares unequal to everything and passes through.
    return v == 0 ? 0.0 : static_cast<double>(v);
}

// The shortest decimal that reads back as the same 32-bit value, as a JSON number.
Json Json32(Real32 v)
{
    return ShortestDecimal(static_cast<float>(Plain(v)));
}

// A figure in the units asked for, as a JSON number.
Json JsonIn(Real32 v, CalcDimension d)
{
    // The unit conversion comes first, so the shortest decimal is that of the converted 32-bit
    // value and not of the stored one.
    return Json32(CALC_IN_UNITS(v, d));
}

// With no fibre found the record holds only zeros, so null is written to keep them from being read
// as a stress of 0 at the origin.
Json JsonFibre(bool found, const CalcFibreRecord &f)
{
    if (!found)
        return nullptr;
    return Json{{"Sigma", JsonIn(f.Sigma, DIM_STRESS)}, {"X", JsonIn(f.X, DIM_LENGTH)}, {"Y", JsonIn(f.Y, DIM_LENGTH)}};
}


// Square root of moment over area: a moment of 400 on an area of 4 gives 10. The division and the
// root are done in RealX, and only the result is rounded to 32 bits.
Real32 Gyration(Real32 moment, Real32 area)
{
    // Written as negated comparisons so that a NaN is caught along with zero and negative input.
    // The result is then 0 instead of a division by zero or the root of a negative number.
    if (!(area > 0) || !(moment > 0))
        return 0.0f;
    return static_cast<Real32>(std::sqrt(static_cast<RealX>(moment) / area));
}

// The quantities of the table and the JSON, in their order: the name, what it measures, the note
// of the table (on the first of a group) and where the result holds it.
struct Quantity {
    const char *name;
    CalcDimension dim;
    const char *note;
    // The entries are lambdas without captures, which convert to plain function pointers, so a row
    // needs nothing but the record it is given.
    Real32 (*value)(const CalcResultRecord &r);
    bool positive = false; // a figure no section can have at 0 or below: not given when an unusable
                           // profile makes it so
};
// CALC_TABLE and CALC_JSON_OBJECT both walk this array, so a row added here appears in both
// outputs at the same place. The name doubles as the JSON key and must be unique, since a repeated
// one would overwrite the earlier value. SigmaMin and SigmaMax are missing because they carry a
// point and may be absent; both writers add them after the loop.
const Quantity QUANTITIES[] = {
    {"Mx", DIM_MOMENT, "load case", [](const CalcResultRecord &r) { return r.Load.Mx; }},
    {"My", DIM_MOMENT, "", [](const CalcResultRecord &r) { return r.Load.My; }},
    {"N", DIM_FORCE, "", [](const CalcResultRecord &r) { return r.Load.N; }},
    {"Xf", DIM_LENGTH, "point where N acts", [](const CalcResultRecord &r) { return r.Load.Xf; }},
    {"Yf", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.Load.Yf; }},
    {"Area", DIM_AREA, "Площадь сечения", [](const CalcResultRecord &r) { return r.Props.Area; }, true},
    {"Xt", DIM_LENGTH, "centroid", [](const CalcResultRecord &r) { return r.Props.Xt; }},
    {"Yt", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.Props.Yt; }},
    {"Jx", DIM_INERTIA, "about the centroidal axes", [](const CalcResultRecord &r) { return r.Props.Jx; }, true},
    {"Jy", DIM_INERTIA, "", [](const CalcResultRecord &r) { return r.Props.Jy; }, true},
    {"Jxy", DIM_INERTIA, "", [](const CalcResultRecord &r) { return r.Props.Jxy; }},
    {"Alpha", DIM_RADIANS, "a principal axis", [](const CalcResultRecord &r) { return r.Props.Alpha; }},
    {"J1", DIM_INERTIA, "principal moments", [](const CalcResultRecord &r) { return r.J1; }, true},
    {"J2", DIM_INERTIA, "", [](const CalcResultRecord &r) { return r.J2; }, true},
    {"AngleJ1", DIM_DEGREES, "J1 axis from +x", [](const CalcResultRecord &r) { return r.AngleJ1; }},
    {"ix", DIM_LENGTH, "radii of gyration", [](const CalcResultRecord &r) { return r.Ix; }, true},
    {"iy", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.Iy; }, true},
    {"i1", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.I1; }, true},
    {"i2", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.I2; }, true},
    {"DirX", DIM_NONE, "neutral line", [](const CalcResultRecord &r) { return r.Stress.DirX; }},
    {"DirY", DIM_NONE, "", [](const CalcResultRecord &r) { return r.Stress.DirY; }},
    {"SigmaAtWMin", DIM_STRESS, "extreme fibres across it", [](const CalcResultRecord &r) { return r.Stress.SigmaAtWMin; }},
    {"SigmaAtWMax", DIM_STRESS, "", [](const CalcResultRecord &r) { return r.Stress.SigmaAtWMax; }},
    {"UMin", DIM_LENGTH, "extents from the centroid", [](const CalcResultRecord &r) { return r.Stress.UMin; }},
    {"UMax", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.Stress.UMax; }},
    {"WMin", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.Stress.WMin; }},
    {"WMax", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.Stress.WMax; }},
    {"DiagramSize", DIM_LENGTH, "", [](const CalcResultRecord &r) { return r.Stress.DiagramSize; }},
    {"DiagramScale", DIM_DIAGRAM_SCALE, "", [](const CalcResultRecord &r) { return r.Stress.DiagramScale; }},
};

// Whether a figure of the table is given: not when it must be above 0 and an unusable profile made it
// otherwise.
bool Given(const Quantity &q, const CalcResultRecord &r)
{
    // A row without the positive mark is given whatever its sign, since moments, coordinates and
    // stresses may rightly be negative or zero.
    return !q.positive || CALC_SHOWN(r, q.value(r));
}

// Writes an extreme stress as a row whose note is the point where it occurs, both in the units
// asked for. Without outline points the row stays, with "-" for its value, so the table keeps the
// same lines for every file.
void FibreRow(std::string *out, const char *name, bool found, const CalcFibreRecord &f)
{
    if (!found) {
        CALC_ROW(out, name, "-", "no outline points");
        return;
    }
    CALC_UNIT_ROW(out, name, f.Sigma, DIM_STRESS, "at (" + CALC_WITH_UNIT(f.X, DIM_LENGTH) + ", " + CALC_WITH_UNIT(f.Y, DIM_LENGTH) + ")");
}

} // namespace

// The tests run from the dimensions to the computed outline, and the first reason found is
// returned. The reasons are string literals, so CalcProfileRecord can keep the pointer without
// owning it.
const char *CALC_UNUSABLE(int16_t n)
{
    int16_t kind, mirror;
    Real32 x0, y0, angle, d[6];
    PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
    // Leaves before the dimensions are read: a rectangle may have negative ones, and a kind
    // without area has no shape to judge.
    if (!PROF_HAS_AREA(kind) || kind == KIND_RECTANGLE)
        return nullptr;
    PROF_GETDIM(n, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    // Only the dimensions counted here are tested: the first two for a pipe, six for a rolled
    // kind, five for the rest. A negative number in a later place does not make the profile
    // unusable.
    const int used = kind == KIND_PIPE ? 2 : PROF_IS_ROLLED(kind) ? 6 : 5;
    for (int k = 0; k < used; k++)
        if (d[k] < 0)
            return "a negative dimension";
    // Equality fails too: a bore of 100 in an outer diameter of 100 leaves no wall. The negated
    // form also catches a NaN.
    if (kind == KIND_PIPE && !(d[1] < d[0]))
        return "the bore is not below the outer diameter";
    Real32 area, xc, yc, jx, jy, jxy;
    PROF_PROPS(n, &area, &xc, &yc, &jx, &jy, &jxy);
    // Jxy is not tested, because a product of inertia may have either sign in a sound shape. A NaN
    // fails these comparisons and counts as unusable.
    if (!(area > 0) || !(jx > 0) || !(jy > 0))
        return "its outline has no area or no bending stiffness of its own";
    return nullptr;
}

// With only usable profiles every figure is shown, even a 0. Once one profile is unusable, a
// figure of 0, a negative one or a NaN is withheld, while a positive one is still shown.
bool CALC_SHOWN(const CalcResultRecord &r, Real32 figure)
{
    return !r.HasUnusable || figure > 0;
}

// Example: Jx = 1, Jy = 3, Jxy = 0 gives across = -0 and along = -2. With the zero made positive
// atan2 returns +pi, and half of it in degrees is stored as 90. Left at -0 it would return -pi and
// so -90, the same axis under another number.
Real32 CALC_AXIS_ANGLE(RealX across, RealX along)
{
    if (across == 0)
        across = 0; // +0, so that Jx < Jy gives +90 degrees rather than -90
    // Halved because the moment varies with twice the angle of the axis. That confines the result
    // to -90..90, so only the lower end needs folding.
    const RealX angle = std::atan2(across, along) / 2 * DEGREES_PER_RADIAN;
    // Folded after the rounding to 32 bits: an angle a hair above -90 is stored as -90 itself.
    Real32 stored = SaturatedReal32(angle);
    if (stored <= -90)
        stored = SaturatedReal32(angle + 180);
    return stored;
}

// A dimension whose unit text is empty gives the bare number, without a blank left hanging after
// it.
std::string CALC_WITH_UNIT(Real32 v, CalcDimension d)
{
    const std::string unit = CALC_UNIT(d);
    return CALC_NUMBER(CALC_IN_UNITS(v, d)) + (unit.empty() ? "" : " " + unit);
}

// Text longer than the column is appended whole, as printf does, and pushes the rest of the line
// to the right. "Mx" at -14 gets 12 blanks after it, "12.5" at 14 gets 10 before it. The width
// counts bytes, so text outside ASCII lines up short.
void CALC_PAD(std::string *out, std::string_view text, int width)
{
    const size_t column = static_cast<size_t>(width < 0 ? -width : width);
    const size_t blanks = text.size() < column ? column - text.size() : 0;
    if (width > 0)
        out->append(blanks, ' ');
    out->append(text);
    if (width < 0)
        out->append(blanks, ' ');
}

void CALC_UNIT_ROW(std::string *out, const char *name, Real32 value, CalcDimension d, std::string_view note)
{
    // "  %-14s%14s %-6s" into a line of 200 characters, which these never fill
    const size_t begin = out->size();
    out->append("  ");
    CALC_PAD(out, name, -14);
    CALC_PAD(out, CALC_NUMBER(CALC_IN_UNITS(value, d)), 14);
    out->push_back(' ');
    CALC_PAD(out, CALC_UNIT(d), -6);
    // The limit covers the name, value and unit columns only. The note is added afterwards and is
    // not cut.
    if (out->size() - begin > 199)
        out->resize(begin + 199);
    if (!note.empty()) {
        out->append("  ");
        out->append(note);
    }
    // The unit column is padded to 6, so a row without a note would end in blanks. They are
    // trimmed back no further than begin, which leaves earlier rows in *out untouched.
    size_t end = out->size();
    while (end > begin && (*out)[end - 1] == ' ')
        --end;
    out->resize(end);
    out->push_back('\n');
}

// Works on the shared ProfileTable and LoadCase and leaves its results in SectionProperties and
// StressState as well as in *r. The order matters: the properties feed the stresses, and both feed
// the derived figures and the walk over the outlines. Everything *r held before is discarded.
void CALC_SECTION(const std::string &file, CalcResultRecord *r)
{
    *r = CalcResultRecord{};
    // Restarted here and read at the very end, so that Held counts the values of this section
    // alone and not those of files computed earlier.
    HeldValueCount = 0;
    r->File = file;
    r->Count = ProfileTable.Count;
    r->Load = LoadCase;

    SECT_PROPS();
    // A reference to the shared record and not a copy, so it shows what SECT_PROPS has just
    // computed; r->Props takes the copy.
    const SectionPropertiesRecord &p = SectionProperties;
    SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
                p.Jxy);
    r->Props = p;
    r->Stress = StressState;

    // Principal moments: the moment about an axis at angle t is
    // (Jx + Jy)/2 + (Jx - Jy)/2 cos 2t - Jxy sin 2t, greatest at 2t = atan2(-2 Jxy, Jx - Jy).
    const RealX jx = p.Jx, jy = p.Jy, jxy = p.Jxy;
    // Example: Jx = 10, Jy = 4, Jxy = 4 gives mean 7, half 3 and radius 5, so J1 = 12 and J2 = 2.
    // AngleJ1 is then half of atan2(-8, 6), about -26.57 degrees.
    const RealX mean = (jx + jy) / 2, half = (jx - jy) / 2;
    const RealX radius = std::sqrt(half * half + jxy * jxy);
    r->J1 = static_cast<Real32>(mean + radius);
    r->J2 = static_cast<Real32>(mean - radius);
    r->AngleJ1 = CALC_AXIS_ANGLE(-2 * jxy, jx - jy);
    r->Ix = Gyration(p.Jx, p.Area);
    r->Iy = Gyration(p.Jy, p.Area);
    // Taken from the stored J1 and J2, so these must be set first. A J2 that is not positive gives
    // a radius of 0.
    r->I1 = Gyration(r->J1, p.Area);
    r->I2 = Gyration(r->J2, p.Area);

    // The least and greatest stress over every outline point of the profiles with area. The diagram's
    // two values are those of the extreme fibres across the neutral line, bolts included, which are
    // not always these.
    StressFieldRecord field;
    // The field is prepared once from the same load and properties as the diagram, and SECT_SIGMA
    // then evaluates it point by point.
    SECT_FIELD(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
               p.Jxy, &field);
    // The box and the extreme stresses are gathered in locals, the kept outlines read in place.
    bool hasBox = false, hasFibres = false;
    Real32 boxXMin = 0, boxXMax = 0, boxYMin = 0, boxYMax = 0;
    CalcFibreRecord sigmaMin{}, sigmaMax{};
    // Takes one outline point. Each point widens the box, but only points of profiles with area
    // compete for the extreme stresses, so bolts count for the box and not for the fibres.
    const auto take = [&](Real32 x, Real32 y, bool hasArea) {
        if (!hasBox) {
            // The first point seeds all four sides. Starting from the zeros above would draw the
            // origin into the box of a section that lies away from it.
            hasBox = true;
            boxXMin = boxXMax = x;
            boxYMin = boxYMax = y;
        } else {
            boxXMin = x < boxXMin ? x : boxXMin;
            boxXMax = x > boxXMax ? x : boxXMax;
            boxYMin = y < boxYMin ? y : boxYMin;
            boxYMax = y > boxYMax ? y : boxYMax;
        }
        if (!hasArea)
            return;
        const CalcFibreRecord f = {SECT_SIGMA(field, x, y), x, y};
        // The first fibre is both least and greatest. After that the comparisons are strict, so
        // among equal stresses the first point found is kept. The else-if is enough, since a value
        // below the minimum cannot also exceed the maximum.
        if (!hasFibres) {
            hasFibres = true;
            sigmaMin = sigmaMax = f;
        } else if (f.Sigma < sigmaMin.Sigma) {
            sigmaMin = f;
        } else if (f.Sigma > sigmaMax.Sigma) {
            sigmaMax = f;
        }
    };
    const int slots = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= slots; ++i) {
        const int16_t n = static_cast<int16_t>(i);
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
        // Slots count from 1 and the list from 0, so slot i lands at Profile[i - 1]. The array has
        // room for MAX_PROFILES entries.
        CalcProfileRecord &own = r->Profile[r->Profiles++];
        own.Kind = kind;
        own.Mirror = mirror;
        own.X = x0;
        own.Y = y0;
        own.Angle = angle;
        PROF_GETDIM(n, &own.D[0], &own.D[1], &own.D[2], &own.D[3], &own.D[4], &own.D[5]);
        own.UnknownKind = !PROF_KIND_KNOWN(kind);
        own.Unusable = CALC_UNUSABLE(n);
        // Once set, the flag stays set for the rest of the walk: one unusable profile affects how
        // the figures of the whole section are shown.
        r->HasUnusable = r->HasUnusable || own.Unusable != nullptr;
        Real32 jx, jy, jxy;
        // Only the profile's own area and centroid are kept; its moments are received because the
        // call returns them and are then dropped.
        PROF_PROPS(n, &own.Area, &own.Xc, &own.Yc, &jx, &jy, &jxy);
        OutlineView view;
        const OutlinePoints outline = PROF_OUTLINE_POINTS(n, x0, y0, &view);
        const bool hasArea = PROF_HAS_AREA(kind);
        const int points = outline.PointCount();
        // A kept outline is read straight from the view's arrays, any other one point at a time
        // through Get. Both count points from 1 and must feed take alike.
        if (outline.kept != nullptr) {
            for (int j = 1; j <= points; ++j)
                take(view.X[j], view.Y[j], hasArea);
            continue;
        }
        for (int j = 1; j <= points; ++j) {
            Real32 x = 0, y = 0;
            outline.Get(j, &x, &y);
            take(x, y, hasArea);
        }
    }
    r->HasBox = hasBox;
    r->BoxXMin = boxXMin;
    r->BoxXMax = boxXMax;
    r->BoxYMin = boxYMin;
    r->BoxYMax = boxYMax;
    r->HasFibres = hasFibres;
    r->SigmaMin = sigmaMin;
    r->SigmaMax = sigmaMax;
    if (slots > 0)
        PROF_OUTLINE(static_cast<int16_t>(slots)); // the last profile's outline stays in the buffer
    r->Held = HeldValueCount;
}

// Converts the name, loads the file, then computes. *result is written only after a successful
// load, so a caller must not read it when this returns false.
bool CALC_FILE(const std::string &file, CalcResultRecord *result, std::string *error)
{
    int bad = -1;
    const Text name = Cp866(file, &bad);
    if (bad >= 0 || name.size() > static_cast<size_t>(TEXT_MAX)) {
        *error = file + ": the name cannot be given to the program (CP866, at most 255 characters)";
        return false;
    }
    PsetStatus status{};
    if (!PSET_READ(name, &status)) {
        char where[32] = "";
        if (status.line > 0)
            std::snprintf(where, sizeof where, "line %d: ", static_cast<int>(status.line));
        *error = file + ": " + where + Utf8(status.what);
        return false;
    }
    CALC_SECTION(file, result);
    return true;
}

// The names are literals, so the pointer stays valid for the whole run. They are also the "Name"
// values in the JSON, where a changed wording would reach whoever reads it.
const char *CALC_KIND_NAME(int16_t kind)
{
    switch (kind) {
    case KIND_RECTANGLE:
        return "rectangle";
    case KIND_ANGLE:
        return "angle";
    case KIND_TEE:
        return "tee";
    case KIND_CHANNEL:
        return "channel";
    case KIND_IBEAM:
        return "ibeam";
    case KIND_PIPE:
        return "pipe";
    case KIND_BOLT:
        return "bolt";
    case KIND_ANGLE_ROLLED:
        return "rolled angle";
    case KIND_CHANNEL_ROLLED:
        return "rolled channel";
    case KIND_IBEAM_SLOPE12:
        return "ibeam, slope 12%";
    case KIND_CHANNEL_SLOPE10:
        return "channel, slope 10%";
    case KIND_CHANNEL_SLOPE8:
        return "channel, slope 8%";
    case KIND_CHANNEL_SLOPE5:
        return "channel, slope 5%";
    case KIND_HOLLOW:
        return "hollow section";
    default:
        return "unknown";
    }
}

std::string CALC_NUMBER(Real32 v)
{
    char buf[48];
    // The string is built from the returned length. Seven digits with sign, point and exponent,
    // such as "-1.234567e-38", take 13 characters, well within the buffer.
    const int32_t n = GeneralTextFloat(v == 0 ? 0.0f : v, 7, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(n));
}

void CALC_ROW(std::string *out, const char *name, std::string_view value, std::string_view note)
{
    // "  %-14s%14s" into a line of 160 characters
    const size_t begin = out->size();
    out->append("  ");
    CALC_PAD(out, name, -14);
    CALC_PAD(out, value, 14);
    // Cuts an overlong name or value before the note is added, so the note itself is kept whole.
    if (out->size() - begin > 159)
        out->resize(begin + 159);
    if (!note.empty()) {
        out->append("  ");
        out->append(note);
    }
    out->push_back('\n');
}

std::string CALC_TABLE(const CalcResultRecord &r)
{
    std::string out;
    out.reserve(4096);
    out.append(r.File);
    out.push_back('\n');
    CALC_ROW(&out, "Count", std::to_string(r.Count), "profiles");
    // the profiles whose shape is a catalogue row, by its name
    for (int16_t i = 0; i < r.Profiles && i < MAX_PROFILES; i++) {
        // The name is looked up from the kind and the six dimensions; a shape without a name gets
        // no line. The blanks make up for the second digit of the number: "Profile 9" with 6 and
        // "Profile 10" with 5 both take 15 characters, so the names start in one column.
        const std::string name = CAT_PROFILE_NAME(r.Profile[i].Kind, r.Profile[i].D);
        if (!name.empty())
            out += "  Profile " + std::to_string(i + 1) + std::string(i + 1 < 10 ? 6 : 5, ' ') + name + "\n";
    }
    // A withheld figure keeps its row, name and note and shows "-", so the rows stay in the same
    // order for every file.
    for (const Quantity &q : QUANTITIES) {
        if (Given(q, r))
            CALC_UNIT_ROW(&out, q.name, q.value(r), q.dim, q.note);
        else
            CALC_ROW(&out, q.name, "-", q.note);
    }
    FibreRow(&out, "SigmaMin", r.HasFibres, r.SigmaMin);
    FibreRow(&out, "SigmaMax", r.HasFibres, r.SigmaMax);
    return out;
}

std::string CALC_JSON(const CalcResultRecord &r)
{
    // A name that is not valid UTF-8 is written with replacement characters rather than refused.
    return CALC_JSON_OBJECT(r).dump(-1, ' ', false, Json::error_handler_t::replace);
}

nlohmann::ordered_json CALC_JSON_OBJECT(const CalcResultRecord &r)
{
    // The ordered type keeps keys as they are inserted, so the order of the statements below is
    // the order of the output.
    Json j;
    j["file"] = r.File;
    j["Units"] = Json{{"length", CALC_UNIT(DIM_LENGTH)}, {"force", CALC_UNIT(DIM_FORCE)}};
    j["Count"] = r.Count;
    for (const Quantity &q : QUANTITIES)
        j[q.name] = Given(q, r) ? JsonIn(q.value(r), q.dim) : Json(nullptr);
    j["SigmaMin"] = JsonFibre(r.HasFibres, r.SigmaMin);
    j["SigmaMax"] = JsonFibre(r.HasFibres, r.SigmaMax);
    if (r.HasBox)
        j["BBox"] = Json{{"XMin", JsonIn(r.BoxXMin, DIM_LENGTH)},
                         {"YMin", JsonIn(r.BoxYMin, DIM_LENGTH)},
                         {"XMax", JsonIn(r.BoxXMax, DIM_LENGTH)},
                         {"YMax", JsonIn(r.BoxYMax, DIM_LENGTH)}};
    else
        j["BBox"] = nullptr;
    // Made an array explicitly, so that a section without profiles writes [] and not null.
    Json profiles = Json::array();
    // Holds the count within 0..MAX_PROFILES, so that a record with a wrong count cannot lead the
    // loop outside the array.
    const int16_t listed = r.Profiles < 0 ? int16_t{0} : r.Profiles > MAX_PROFILES ? int16_t{MAX_PROFILES} : r.Profiles;
    for (int16_t i = 0; i < listed; i++) {
        const CalcProfileRecord &p = r.Profile[i];
        Json d = Json::array();
        for (Real32 v : p.D)
            d.push_back(JsonIn(v, DIM_LENGTH));
        // An unusable profile keeps its kind, place and dimensions as given, and only its area and
        // centroid become null. The angle goes through Json32 because degrees are not converted to
        // the units asked for.
        profiles.push_back(Json{{"Kind", p.Kind},
                                {"Name", CALC_KIND_NAME(p.Kind)},
                                {"X", JsonIn(p.X, DIM_LENGTH)},
                                {"Y", JsonIn(p.Y, DIM_LENGTH)},
                                {"Angle", Json32(p.Angle)},
                                {"Mirror", p.Mirror},
                                {"D", d},
                                {"Area", p.Unusable ? Json(nullptr) : JsonIn(p.Area, DIM_AREA)},
                                {"Xc", p.Unusable ? Json(nullptr) : JsonIn(p.Xc, DIM_LENGTH)},
                                {"Yc", p.Unusable ? Json(nullptr) : JsonIn(p.Yc, DIM_LENGTH)}});
        const std::string name = CAT_PROFILE_NAME(p.Kind, p.D);
        // The key is left out when no catalogue name fits, so a reader has to test for its
        // presence rather than for null.
        if (!name.empty())
            profiles.back()["Catalogue"] = name;
    }
    j["Profiles"] = profiles;
    return j;
}
