// The plastic neutral axis and moduli by cutting every ring of the section with a line: the area
// and first moment on one side come from the ring's edges alone, since the cut itself adds nothing to
// them.
#include "calc/plastic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/load_cases.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr Real64 PI = 3.14159265358979323846;

struct Edge {
    Real64 U0, V0, U1, V1;
    Real64 W; // weight of the ring: 1, or its profile's yield strength
};

// The area and first moment about the line v = c of the part of the section above it.
void Above(const std::vector<Edge> &edges, Real64 c, Real64 *area, Real64 *moment)
{
    Real64 a = 0, s = 0;
    for (const Edge &e : edges) {
        Real64 ua = e.U0, wa = e.V0 - c, ub = e.U1, wb = e.V1 - c;
        if (wa < 0 && wb < 0)
            continue;
        if (wa < 0 || wb < 0) {
            const Real64 u = ua + wa / (wa - wb) * (ub - ua);
            if (wa < 0) {
                ua = u;
                wa = 0;
            } else {
                ub = u;
                wb = 0;
            }
        }
        const Real64 du = ub - ua;
        a -= e.W * du * (wa + wb) / 2;
        s -= e.W * du * (wa * wa + wa * wb + wb * wb) / 6;
    }
    *area = a;
    *moment = s;
}

// The level c where the weighted area above is half of the whole, and the plastic first moment
// there: the part above about the line plus the part below, both taken positive.
void Balance(const std::vector<Edge> &edges, std::vector<Real64> levels, Real64 *level, Real64 *wpl)
{
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    Real64 total, s0;
    Above(edges, levels.front(), &total, &s0);
    const Real64 half = total / 2;
    // The bracket between two neighbouring levels.
    size_t lo = 0, hi = levels.size() - 1;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        Real64 a, s;
        Above(edges, levels[mid], &a, &s);
        if (a > half)
            lo = mid;
        else
            hi = mid;
    }
    const Real64 ca = levels[lo], cb = levels[hi], cm = (ca + cb) / 2;
    Real64 fa, fm, fb, s;
    Above(edges, ca, &fa, &s);
    Above(edges, cm, &fm, &s);
    Above(edges, cb, &fb, &s);
    fa -= half;
    fm -= half;
    fb -= half;
    // Inside the bracket no vertex is passed, so the area is a quadratic of c: with t from -1 to 1,
    // f = fm + q1 t + q2 t^2.
    const Real64 q1 = (fb - fa) / 2, q2 = (fa + fb) / 2 - fm;
    Real64 t;
    if (std::fabs(q2) <= 1e-14 * (std::fabs(q1) + std::fabs(fm))) {
        t = q1 != 0 ? -fm / q1 : 0;
    } else {
        const Real64 d = std::sqrt(std::max<Real64>(0, q1 * q1 - 4 * q2 * fm));
        const Real64 t1 = (-q1 + d) / (2 * q2), t2 = (-q1 - d) / (2 * q2);
        t = std::fabs(t1) <= std::fabs(t2) ? t1 : t2;
    }
    t = std::clamp<Real64>(t, -1, 1);
    *level = cm + t * (cb - ca) / 2;
    Real64 a;
    Above(edges, *level, &a, &s);
    // The whole first moment about the line is s0 - (c - c0) A with c0 the lowest level; the part
    // below is that less the part above, and is negative.
    const Real64 whole = s0 - (*level - levels.front()) * total;
    *wpl = s - (whole - s);
}

void AxisEdges(const RegionsRecord &regions, const std::vector<Real64> &weights, Real64 angle,
               std::vector<Edge> *edges, std::vector<Real64> *levels)
{
    const Real64 c = std::cos(angle), s = std::sin(angle);
    edges->clear();
    levels->clear();
    for (size_t r = 0; r < regions.Regions.size(); ++r) {
        const Real64 w = weights.empty() ? 1 : weights[r];
        for (const std::vector<RegionPoint> &ring : regions.Regions[r].Rings) {
            const size_t n = ring.size();
            for (size_t i = 0; i < n; ++i) {
                const RegionPoint &p = ring[i], &q = ring[(i + 1) % n];
                edges->push_back({p.X * c + p.Y * s, -p.X * s + p.Y * c, q.X * c + q.Y * s, -q.X * s + q.Y * c, w});
                levels->push_back(-p.X * s + p.Y * c);
            }
        }
    }
}

void Axis(const RegionsRecord &regions, const CalcResultRecord &calc, const std::vector<Real64> &fy, Real64 degrees,
          PlasticAxisRecord *axis)
{
    *axis = PlasticAxisRecord{};
    axis->Angle = degrees;
    const Real64 angle = degrees * PI / 180;
    const Real64 c = std::cos(angle), s = std::sin(angle);
    std::vector<Edge> edges;
    std::vector<Real64> levels;
    AxisEdges(regions, {}, angle, &edges, &levels);
    if (levels.empty())
        return;
    axis->Found = true;
    const Real64 xt = calc.Props.Xt, yt = calc.Props.Yt;
    const Real64 vt = -xt * s + yt * c;
    Real64 level;
    Balance(edges, levels, &level, &axis->Wpl);
    axis->PointX = xt - (level - vt) * s;
    axis->PointY = yt + (level - vt) * c;
    Real64 far = 0;
    for (const Real64 v : levels)
        far = std::max(far, std::fabs(v - vt));
    const Real64 jx = calc.Props.Jx, jy = calc.Props.Jy, jxy = calc.Props.Jxy;
    const Real64 moment = jx * c * c + jy * s * s - 2 * jxy * s * c;
    axis->HasWel = far > 0 && moment > 0;
    axis->Wel = axis->HasWel ? moment / far : 0;
    axis->Shape = axis->HasWel ? axis->Wpl / axis->Wel : 0;
    if (fy.empty())
        return;
    AxisEdges(regions, fy, angle, &edges, &levels);
    axis->HasMoment = true;
    Balance(edges, levels, &level, &axis->Mpl);
    axis->MplX = xt - (level - vt) * s;
    axis->MplY = yt + (level - vt) * c;
}

std::string Number(Real64 v)
{
    return CALC_NUMBER(SaturatedReal32(v));
}

Json Real(Real64 v)
{
    return LOADS_JSON_REAL(SaturatedReal32(v));
}

const char *AxisName(int k)
{
    static const char *const names[PLASTIC_FIXED] = {"x", "y", "1", "2"};
    return k < PLASTIC_FIXED ? names[k] : "angle";
}

} // namespace

void PLASTIC_SECTION(const RegionsRecord &regions, const CalcResultRecord &calc, const std::vector<Real64> &fy,
                     const std::vector<Real64> &angles, PlasticRecord *plastic)
{
    *plastic = PlasticRecord{};
    plastic->HasArea = !regions.Regions.empty();
    std::vector<Real64> all = {0, 90, calc.AngleJ1, calc.AngleJ1 + 90};
    all.insert(all.end(), angles.begin(), angles.end());
    for (const Real64 a : all) {
        PlasticAxisRecord axis;
        Axis(regions, calc, fy, a, &axis);
        plastic->Axes.push_back(axis);
    }
}

std::string PLASTIC_TABLE(const PlasticRecord &p)
{
    std::string out = "Plastic  neutral axes halving the area, plastic and elastic moduli\n";
    if (!p.HasArea)
        return out + "  none: the section has no area\n";
    char line[300];
    const bool moments = p.Axes.front().HasMoment;
    std::snprintf(line, sizeof line, "  %-6s%14s%14s%14s%14s%14s%14s%s\n", "Axis", "Angle", "PnaX", "PnaY", "Wpl",
                  "Wel", "Shape", moments ? "           Mpl          MplX          MplY" : "");
    out += line;
    for (size_t k = 0; k < p.Axes.size(); ++k) {
        const PlasticAxisRecord &a = p.Axes[k];
        std::snprintf(line, sizeof line, "  %-6s%14s%14s%14s%14s%14s%14s", AxisName(static_cast<int>(k)),
                      Number(a.Angle).c_str(), Number(a.PointX).c_str(), Number(a.PointY).c_str(),
                      Number(a.Wpl).c_str(), a.HasWel ? Number(a.Wel).c_str() : "-",
                      a.HasWel ? Number(a.Shape).c_str() : "-");
        out += line;
        if (a.HasMoment) {
            std::snprintf(line, sizeof line, "%14s%14s%14s", Number(a.Mpl).c_str(), Number(a.MplX).c_str(),
                          Number(a.MplY).c_str());
            out += line;
        }
        out += "\n";
    }
    return out;
}

Json PLASTIC_JSON(const PlasticRecord &p)
{
    Json j;
    if (!p.HasArea) {
        j["WplX"] = j["WplY"] = j["PnaX"] = j["PnaY"] = nullptr;
        j["Axes"] = Json::array();
        return j;
    }
    j["WplX"] = Real(p.Axes[PLASTIC_X].Wpl);
    j["WplY"] = Real(p.Axes[PLASTIC_Y].Wpl);
    j["PnaX"] = Real(p.Axes[PLASTIC_X].PointY);
    j["PnaY"] = Real(p.Axes[PLASTIC_Y].PointX);
    Json axes = Json::array();
    for (size_t k = 0; k < p.Axes.size(); ++k) {
        const PlasticAxisRecord &a = p.Axes[k];
        Json o{{"Axis", AxisName(static_cast<int>(k))},
               {"Angle", Real(a.Angle)},
               {"Pna", Json::array({Real(a.PointX), Real(a.PointY)})},
               {"Wpl", Real(a.Wpl)},
               {"Wel", a.HasWel ? Real(a.Wel) : Json(nullptr)},
               {"ShapeFactor", a.HasWel ? Real(a.Shape) : Json(nullptr)}};
        if (a.HasMoment) {
            o["Mpl"] = Real(a.Mpl);
            o["MplAxis"] = Json::array({Real(a.MplX), Real(a.MplY)});
        }
        axes.push_back(o);
    }
    j["Axes"] = axes;
    return j;
}
