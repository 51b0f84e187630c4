// Loading, computing and reporting one profile-set file for the batch calculator; the numbers are
// those of the designer's own procedures.
#include "calc/calc_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profile_file.h"
#include "section/properties.h"
#include "base/text866.h"

namespace {

using Json = nlohmann::ordered_json;

// Degrees per radian, the section model's factor.
constexpr RealX DEGREES_PER_RADIAN = 57.295779L;

// A negative zero prints as "-0"; the reports never show one.
double Plain(Real32 v)
{
    return v == 0 ? 0.0 : static_cast<double>(v);
}

// The shortest decimal that reads back as the same 32-bit value, as a JSON number.
Json Json32(Real32 v)
{
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, static_cast<float>(Plain(v)));
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

Json JsonFibre(bool found, const CalcFibreRecord &f)
{
    if (!found)
        return nullptr;
    return Json{{"Sigma", Json32(f.Sigma)}, {"X", Json32(f.X)}, {"Y", Json32(f.Y)}};
}

Real32 Gyration(Real32 moment, Real32 area)
{
    if (!(area > 0) || !(moment > 0))
        return 0.0f;
    return static_cast<Real32>(std::sqrt(static_cast<RealX>(moment) / area));
}

// A figure the table writes, or "-" where it is not shown.
std::string Shown(const CalcResultRecord &r, Real32 v)
{
    return CALC_SHOWN(r, v) ? CALC_NUMBER(v) : std::string("-");
}

Json JsonShown(const CalcResultRecord &r, Real32 v)
{
    return CALC_SHOWN(r, v) ? Json32(v) : Json(nullptr);
}

void FibreRow(std::string *out, const char *name, bool found, const CalcFibreRecord &f)
{
    if (!found) {
        CALC_ROW(out, name, "-", "no outline points");
        return;
    }
    CALC_ROW(out, name, CALC_NUMBER(f.Sigma), "at (" + CALC_NUMBER(f.X) + ", " + CALC_NUMBER(f.Y) + ")");
}

} // namespace

const char *CALC_UNUSABLE(int16_t n)
{
    int16_t kind, mirror;
    Real32 x0, y0, angle, d[6];
    PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
    if (kind < KIND_ANGLE || kind > KIND_PIPE)
        return nullptr;
    PROF_GETDIM(n, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    const int used = kind == KIND_PIPE ? 2 : 5;
    for (int k = 0; k < used; k++)
        if (d[k] < 0)
            return "a negative dimension";
    if (kind == KIND_PIPE && !(d[1] < d[0]))
        return "the bore is not below the outer diameter";
    Real32 area, xc, yc, jx, jy, jxy;
    PROF_PROPS(n, &area, &xc, &yc, &jx, &jy, &jxy);
    if (!(area > 0) || !(jx > 0) || !(jy > 0))
        return "its outline has no area or no bending stiffness of its own";
    return nullptr;
}

bool CALC_SHOWN(const CalcResultRecord &r, Real32 figure)
{
    return !r.HasUnusable || figure > 0;
}

Real32 CALC_AXIS_ANGLE(RealX across, RealX along)
{
    if (across == 0)
        across = 0; // +0, so that Jx < Jy gives +90 degrees rather than -90
    const RealX angle = std::atan2(across, along) / 2 * DEGREES_PER_RADIAN;
    // Folded after the rounding to 32 bits: an angle a hair above -90 is stored as -90 itself.
    Real32 stored = SaturatedReal32(angle);
    if (stored <= -90)
        stored = SaturatedReal32(angle + 180);
    return stored;
}

void CALC_SECTION(const std::string &file, CalcResultRecord *r)
{
    *r = CalcResultRecord{};
    HeldValueCount = 0;
    r->File = file;
    r->Count = ProfileTable.Count;
    r->Load = LoadCase;

    SECT_PROPS();
    const SectionPropertiesRecord &p = SectionProperties;
    SECT_STRESS(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
                p.Jxy);
    r->Props = p;
    r->Stress = StressState;

    // Principal moments: the moment about an axis at angle t is
    // (Jx + Jy)/2 + (Jx - Jy)/2 cos 2t - Jxy sin 2t, greatest at 2t = atan2(-2 Jxy, Jx - Jy).
    const RealX jx = p.Jx, jy = p.Jy, jxy = p.Jxy;
    const RealX mean = (jx + jy) / 2, half = (jx - jy) / 2;
    const RealX radius = std::sqrt(half * half + jxy * jxy);
    r->J1 = static_cast<Real32>(mean + radius);
    r->J2 = static_cast<Real32>(mean - radius);
    r->AngleJ1 = CALC_AXIS_ANGLE(-2 * jxy, jx - jy);
    r->Ix = Gyration(p.Jx, p.Area);
    r->Iy = Gyration(p.Jy, p.Area);
    r->I1 = Gyration(r->J1, p.Area);
    r->I2 = Gyration(r->J2, p.Area);

    // The least and greatest stress over every outline point of the profiles with area. The diagram's
    // two values are those of the extreme fibres across the neutral line, bolts included, which are
    // not always these.
    StressFieldRecord field;
    SECT_FIELD(LoadCase.N, LoadCase.Mx, LoadCase.My, LoadCase.Xf, LoadCase.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
               p.Jxy, &field);
    const int slots = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= slots; ++i) {
        const int16_t n = static_cast<int16_t>(i);
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
        CalcProfileRecord &own = r->Profile[r->Profiles++];
        own.Kind = kind;
        own.Mirror = mirror;
        own.X = x0;
        own.Y = y0;
        own.Angle = angle;
        PROF_GETDIM(n, &own.D[0], &own.D[1], &own.D[2], &own.D[3], &own.D[4], &own.D[5]);
        own.UnknownKind = kind < KIND_RECTANGLE || kind > KIND_BOLT;
        own.Unusable = CALC_UNUSABLE(n);
        r->HasUnusable = r->HasUnusable || own.Unusable != nullptr;
        Real32 jx, jy, jxy;
        PROF_PROPS(n, &own.Area, &own.Xc, &own.Yc, &jx, &jy, &jxy);
        PROF_OUTLINE(n);
        const bool hasArea = kind >= KIND_RECTANGLE && kind <= KIND_PIPE;
        const int points = GeometryBuffer.PointCount;
        for (int j = 1; j <= points; ++j) {
            Real32 x, y, z;
            BUF_GET(static_cast<int16_t>(j), &x, &y, &z);
            if (!r->HasBox) {
                r->HasBox = true;
                r->BoxXMin = r->BoxXMax = x;
                r->BoxYMin = r->BoxYMax = y;
            } else {
                r->BoxXMin = x < r->BoxXMin ? x : r->BoxXMin;
                r->BoxXMax = x > r->BoxXMax ? x : r->BoxXMax;
                r->BoxYMin = y < r->BoxYMin ? y : r->BoxYMin;
                r->BoxYMax = y > r->BoxYMax ? y : r->BoxYMax;
            }
            if (!hasArea)
                continue;
            const CalcFibreRecord f = {SECT_SIGMA(field, x, y), x, y};
            if (!r->HasFibres) {
                r->HasFibres = true;
                r->SigmaMin = r->SigmaMax = f;
            } else if (f.Sigma < r->SigmaMin.Sigma) {
                r->SigmaMin = f;
            } else if (f.Sigma > r->SigmaMax.Sigma) {
                r->SigmaMax = f;
            }
        }
    }
    r->Held = HeldValueCount;
}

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
    default:
        return "unknown";
    }
}

std::string CALC_NUMBER(Real32 v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g", Plain(v));
    return buf;
}

void CALC_ROW(std::string *out, const char *name, const std::string &value, const std::string &note)
{
    char line[160];
    std::snprintf(line, sizeof line, "  %-14s%14s", name, value.c_str());
    out->append(line);
    if (!note.empty()) {
        out->append("  ");
        out->append(note);
    }
    out->push_back('\n');
}

std::string CALC_TABLE(const CalcResultRecord &r)
{
    const SectionPropertiesRecord &p = r.Props;
    const StressStateRecord &s = r.Stress;
    std::string out = r.File + "\n";
    char count[16];
    std::snprintf(count, sizeof count, "%d", static_cast<int>(r.Count));
    CALC_ROW(&out, "Count", count, "profiles");
    CALC_ROW(&out, "Mx", CALC_NUMBER(r.Load.Mx), "load case");
    CALC_ROW(&out, "My", CALC_NUMBER(r.Load.My));
    CALC_ROW(&out, "N", CALC_NUMBER(r.Load.N));
    CALC_ROW(&out, "Xf", CALC_NUMBER(r.Load.Xf), "point where N acts");
    CALC_ROW(&out, "Yf", CALC_NUMBER(r.Load.Yf));
    CALC_ROW(&out, "Area", Shown(r, p.Area), "Площадь сечения");
    CALC_ROW(&out, "Xt", CALC_NUMBER(p.Xt), "centroid");
    CALC_ROW(&out, "Yt", CALC_NUMBER(p.Yt));
    CALC_ROW(&out, "Jx", Shown(r, p.Jx), "about the centroidal axes");
    CALC_ROW(&out, "Jy", Shown(r, p.Jy));
    CALC_ROW(&out, "Jxy", CALC_NUMBER(p.Jxy));
    CALC_ROW(&out, "Alpha", CALC_NUMBER(p.Alpha), "rad, a principal axis");
    CALC_ROW(&out, "J1", Shown(r, r.J1), "principal moments");
    CALC_ROW(&out, "J2", Shown(r, r.J2));
    CALC_ROW(&out, "AngleJ1", CALC_NUMBER(r.AngleJ1), "deg, J1 axis from +x");
    CALC_ROW(&out, "ix", Shown(r, r.Ix), "radii of gyration");
    CALC_ROW(&out, "iy", Shown(r, r.Iy));
    CALC_ROW(&out, "i1", Shown(r, r.I1));
    CALC_ROW(&out, "i2", Shown(r, r.I2));
    CALC_ROW(&out, "DirX", CALC_NUMBER(s.DirX), "neutral line");
    CALC_ROW(&out, "DirY", CALC_NUMBER(s.DirY));
    CALC_ROW(&out, "SigmaAtWMin", CALC_NUMBER(s.SigmaAtWMin), "extreme fibres across it");
    CALC_ROW(&out, "SigmaAtWMax", CALC_NUMBER(s.SigmaAtWMax));
    CALC_ROW(&out, "UMin", CALC_NUMBER(s.UMin), "extents from the centroid");
    CALC_ROW(&out, "UMax", CALC_NUMBER(s.UMax));
    CALC_ROW(&out, "WMin", CALC_NUMBER(s.WMin));
    CALC_ROW(&out, "WMax", CALC_NUMBER(s.WMax));
    CALC_ROW(&out, "DiagramSize", CALC_NUMBER(s.DiagramSize));
    CALC_ROW(&out, "DiagramScale", CALC_NUMBER(s.DiagramScale));
    FibreRow(&out, "SigmaMin", r.HasFibres, r.SigmaMin);
    FibreRow(&out, "SigmaMax", r.HasFibres, r.SigmaMax);
    return out;
}

std::string CALC_JSON(const CalcResultRecord &r)
{
    const SectionPropertiesRecord &p = r.Props;
    const StressStateRecord &s = r.Stress;
    Json j;
    j["file"] = r.File;
    j["Count"] = r.Count;
    j["Mx"] = Json32(r.Load.Mx);
    j["My"] = Json32(r.Load.My);
    j["N"] = Json32(r.Load.N);
    j["Xf"] = Json32(r.Load.Xf);
    j["Yf"] = Json32(r.Load.Yf);
    j["Area"] = JsonShown(r, p.Area);
    j["Xt"] = Json32(p.Xt);
    j["Yt"] = Json32(p.Yt);
    j["Jx"] = JsonShown(r, p.Jx);
    j["Jy"] = JsonShown(r, p.Jy);
    j["Jxy"] = Json32(p.Jxy);
    j["Alpha"] = Json32(p.Alpha);
    j["J1"] = JsonShown(r, r.J1);
    j["J2"] = JsonShown(r, r.J2);
    j["AngleJ1"] = Json32(r.AngleJ1);
    j["ix"] = JsonShown(r, r.Ix);
    j["iy"] = JsonShown(r, r.Iy);
    j["i1"] = JsonShown(r, r.I1);
    j["i2"] = JsonShown(r, r.I2);
    j["DirX"] = Json32(s.DirX);
    j["DirY"] = Json32(s.DirY);
    j["SigmaAtWMin"] = Json32(s.SigmaAtWMin);
    j["SigmaAtWMax"] = Json32(s.SigmaAtWMax);
    j["UMin"] = Json32(s.UMin);
    j["UMax"] = Json32(s.UMax);
    j["WMin"] = Json32(s.WMin);
    j["WMax"] = Json32(s.WMax);
    j["DiagramSize"] = Json32(s.DiagramSize);
    j["DiagramScale"] = Json32(s.DiagramScale);
    j["SigmaMin"] = JsonFibre(r.HasFibres, r.SigmaMin);
    j["SigmaMax"] = JsonFibre(r.HasFibres, r.SigmaMax);
    if (r.HasBox)
        j["BBox"] = Json{{"XMin", Json32(r.BoxXMin)}, {"YMin", Json32(r.BoxYMin)}, {"XMax", Json32(r.BoxXMax)},
                         {"YMax", Json32(r.BoxYMax)}};
    else
        j["BBox"] = nullptr;
    Json profiles = Json::array();
    const int16_t listed = r.Profiles < 0 ? int16_t{0} : r.Profiles > MAX_PROFILES ? int16_t{MAX_PROFILES} : r.Profiles;
    for (int16_t i = 0; i < listed; i++) {
        const CalcProfileRecord &p = r.Profile[i];
        Json d = Json::array();
        for (Real32 v : p.D)
            d.push_back(Json32(v));
        profiles.push_back(Json{{"Kind", p.Kind},
                                {"Name", CALC_KIND_NAME(p.Kind)},
                                {"X", Json32(p.X)},
                                {"Y", Json32(p.Y)},
                                {"Angle", Json32(p.Angle)},
                                {"Mirror", p.Mirror},
                                {"D", d},
                                {"Area", p.Unusable ? Json(nullptr) : Json32(p.Area)},
                                {"Xc", p.Unusable ? Json(nullptr) : Json32(p.Xc)},
                                {"Yc", p.Unusable ? Json(nullptr) : Json32(p.Yc)}});
    }
    j["Profiles"] = profiles;
    // A name that is not valid UTF-8 is written with replacement characters rather than refused.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}
