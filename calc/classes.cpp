// Plates found from the profile kinds' dimensions and, for rectangles, from the profiles touching
// them; each classed by its width-to-thickness ratio against the limits for its stress ratio.
#include "calc/classes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/calc_report.h"
#include "calc/load_cases.h"
#include "calc/overlaps.h"
#include "section/stress.h"

namespace {

using Json = nlohmann::ordered_json;

// Where a point of a profile's own frame lies in the section: mirrored, then turned about the
// reference point, as the outline is.
RegionPoint Place(int16_t n, Real64 u, Real64 v)
{
    int16_t kind, mirror;
    Real32 x, y, angle;
    PROF_GET(n, &kind, &mirror, &x, &y, &angle);
    // The mirror flips v in the profile's own frame, so it must come before the turn; done
    // afterwards it would reflect a profile that is already rotated.
    if (mirror > 0)
        v = -v;
    // The angle is stored in degrees and 57.295779 is 180/pi. The turn is anticlockwise: at 90
    // degrees the point u = 10, v = 0 lands at (x, y + 10).
    const Real64 a = angle / 57.295779;
    return {x + u * std::cos(a) - v * std::sin(a), y + u * std::sin(a) + v * std::cos(a)};
}

// Callers give the ends in the profile's own frame, the held end first and the free tip second for
// an outstand, because CLASSES_PLATE reads the second stress as the tip's. The text of what is
// kept as a pointer, so it must outlive the plates; string literals do.
void Add(std::vector<PlateRecord> *plates, int16_t n, const char *what, int16_t support, Real64 t, Real64 u0,
         Real64 v0, Real64 u1, Real64 v1, Real64 fy)
{
    const RegionPoint a = Place(n, u0, v0), b = Place(n, u1, v1);
    plates->push_back({n, what, support, std::hypot(u1 - u0, v1 - v0), t, a.X, a.Y, b.X, b.Y, fy, {}});
}

// The part of the segment p-q inside the box u in [0, l], v in [v0, v1] of the plate's frame (origin
// o, axis a, normal m), as its range of u; false when it misses the box.
bool Clip(RegionPoint p, RegionPoint q, RegionPoint o, RegionPoint a, Real64 l, Real64 v0, Real64 v1, Real64 *umin,
          Real64 *umax)
{
    // Both ends are turned into plate coordinates: u is the projection on the axis a, v the
    // projection on the normal (-a.Y, a.X). This needs a to be a unit vector.
    const Real64 pu = (p.X - o.X) * a.X + (p.Y - o.Y) * a.Y, pv = -(p.X - o.X) * a.Y + (p.Y - o.Y) * a.X;
    const Real64 qu = (q.X - o.X) * a.X + (q.Y - o.Y) * a.Y, qv = -(q.X - o.X) * a.Y + (q.Y - o.Y) * a.X;
    // Liang-Barsky clipping: [t0, t1] is the part of the segment still inside, and each of the
    // four box sides can only shrink it. With l = 10 and u running from -5 to 15, the sides leave
    // t = 0.25 to 0.75, which gives u from 0 to 10.
    Real64 t0 = 0, t1 = 1;
    const Real64 du = qu - pu, dv = qv - pv;
    const Real64 ps[4] = {-du, du, -dv, dv}, qs[4] = {pu, l - pu, pv - v0, v1 - pv};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, so there is no crossing to divide for: it lies
        // wholly outside when qs is negative, otherwise this side sets no bound.
        if (ps[k] == 0) {
            if (qs[k] < 0)
                return false;
            continue;
        }
        const Real64 t = qs[k] / ps[k];
        if (ps[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // Equality passes, so a segment that meets the box in a single point still counts as contact.
    if (t0 > t1)
        return false;
    *umin = std::min(pu + t0 * du, pu + t1 * du);
    *umax = std::max(pu + t0 * du, pu + t1 * du);
    return true;
}

// A rectangle as plates: its long side is the width, held where other profiles touch it; between two
// holds an internal plate, beyond the last one an outstand. A plate that nothing holds is taken as
// an outstand over its whole length.
void Rectangle(const RegionsRecord &regions, size_t r, Real64 fy, Real64 tol, std::vector<PlateRecord> *plates)
{
    const std::vector<RegionPoint> &ring = regions.Regions[r].Rings.front();
    // Only a four-point ring can be read as two pairs of sides; anything else yields no plates.
    if (ring.size() != 4)
        return;
    const int16_t slot = regions.Regions[r].Slot;
    // The two edges leaving corner 0 give the sides, swapped if needed so that a is the longer
    // one. Equal sides keep the first edge as the width.
    RegionPoint o = ring[0];
    Real64 ax = ring[1].X - o.X, ay = ring[1].Y - o.Y, bx = ring[3].X - o.X, by = ring[3].Y - o.Y;
    if (std::hypot(ax, ay) < std::hypot(bx, by)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const Real64 l = std::hypot(ax, ay), t = std::hypot(bx, by);
    // As l is at least t, this test also keeps the division by l below away from zero.
    if (!(t > 0))
        return;
    const RegionPoint a{ax / l, ay / l};
    // The thickness lies on the + or - side of the axis.
    const Real64 side = -bx * a.Y + by * a.X;
    // side is +t or -t depending on the ring's direction and on the swap, so the box is ordered
    // here. For corners (0,2), (10,2), (10,0), (0,0) side is -2 and the box runs from v = -2 to 0.
    const Real64 v0 = std::min<Real64>(0, side), v1 = std::max<Real64>(0, side);
    std::vector<std::pair<Real64, Real64>> holds;
    for (size_t k = 0; k < regions.Regions.size(); ++k) {
        if (k == r)
            continue;
        // The inverted start values mean that lo <= hi holds only once an edge of the other
        // profile has met the box.
        Real64 lo = 1e300, hi = -1e300;
        for (const std::vector<RegionPoint> &other : regions.Regions[k].Rings) {
            for (size_t i = 0; i < other.size(); ++i) {
                Real64 umin, umax;
                // The box widened by the tolerance, so that a profile laid against a face counts.
                const RegionPoint so{o.X - tol * a.X, o.Y - tol * a.Y};
                if (Clip(other[i], other[(i + 1) % other.size()], so, a, l + 2 * tol, v0 - tol, v1 + tol, &umin,
                         &umax)) {
                    // The box starts at so, which lies tol before o, so tol is taken off to
                    // measure u from the corner o again.
                    lo = std::min(lo, umin - tol);
                    hi = std::max(hi, umax - tol);
                }
            }
        }
        // The widened box can report contact up to tol beyond either end; clamping keeps the holds
        // on the plate itself.
        if (lo <= hi)
            holds.push_back({std::clamp<Real64>(lo, 0, l), std::clamp<Real64>(hi, 0, l)});
    }
    // The single merging pass below compares a range with the last merged one only, so the ranges
    // must be in order of their start.
    std::sort(holds.begin(), holds.end());
    std::vector<std::pair<Real64, Real64>> merged;
    // Overlapping or abutting holds become one, and the max keeps a range nested in a longer one
    // from shortening it. Holds [0,2], [1,5], [8,10] become [0,5], [8,10], leaving one internal
    // plate of width 3 between 5 and 8.
    for (const auto &h : holds) {
        if (!merged.empty() && h.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, h.second);
        else
            merged.push_back(h);
    }
    // Stresses are taken on the middle line, so at() shifts each point from the edge through o by
    // half the thickness.
    const Real64 mid = (v0 + v1) / 2;
    auto at = [&](Real64 u) { return RegionPoint{o.X + u * a.X - mid * a.Y, o.Y + u * a.Y + mid * a.X}; };
    // u0 is the held end and u1 the free one. The outstand before the first hold therefore runs
    // backwards to 0, which is why the width is an absolute value.
    auto plate = [&](int16_t support, Real64 u0, Real64 u1) {
        const RegionPoint p = at(u0), q = at(u1);
        plates->push_back({slot, "plate", support, std::fabs(u1 - u0), t, p.X, p.Y, q.X, q.Y, fy, {}});
    };
    // With no hold the end at u = 0 is recorded as the held one and the end at l as the free tip.
    if (merged.empty()) {
        plate(PLATE_OUTSTAND, 0, l);
        return;
    }
    // An overhang no longer than tol is taken as flush with the hold and gives no plate.
    if (merged.front().first > tol)
        plate(PLATE_OUTSTAND, merged.front().first, 0);
    for (size_t i = 1; i < merged.size(); ++i)
        plate(PLATE_INTERNAL, merged[i - 1].second, merged[i].first);
    if (merged.back().second < l - tol)
        plate(PLATE_OUTSTAND, merged.back().second, l);
}

// The buckling factor of an outstand for the stress ratio psi.
Real64 OutstandK(bool tipCompressed, Real64 psi)
{
    // Greatest compression at the free tip. The two branches meet at psi = 0, where both give 1.7;
    // uniform compression (psi = 1) gives 0.578 / 1.34 = 0.431. Below -1 the factor stays at its
    // value there, 23.8.
    if (tipCompressed) {
        psi = std::max<Real64>(psi, -1);
        return psi >= 0 ? 0.578 / (psi + 0.34) : 1.7 - 5 * psi + 17.1 * psi * psi;
    }
    // Greatest compression at the held end: 0.43 at psi = 1, 0.57 at psi = 0, and held at 1.83
    // from psi = -3 downwards.
    psi = std::max<Real64>(psi, -3);
    return 0.57 - 0.21 * psi + 0.07 * psi * psi;
}

std::string Number(Real64 v)
{
    return CALC_NUMBER(SaturatedReal32(v));
}

Json Real(Real64 v)
{
    return LOADS_JSON_REAL(SaturatedReal32(v));
}

} // namespace

// Plates follow the order of the regions. That order matters afterwards: CLASSES_CASE returns its
// classes and the governing plate by index into this list.
void CLASSES_PLATES(const RegionsRecord &regions, const MaterialsRecord &materials, std::vector<PlateRecord> *plates)
{
    plates->clear();
    // The contact tolerance has a fixed part and one that grows with the section's size; Rectangle
    // uses it both to find holds and to drop short overhangs.
    const Real64 tol = static_cast<Real64>(OVERLAP_TOUCH) + static_cast<Real64>(OVERLAP_TOUCH_PART) * regions.Size;
    for (size_t r = 0; r < regions.Regions.size(); ++r) {
        const int16_t n = regions.Regions[r].Slot;
        const Real64 fy = MATERIALS_OF(materials, n).Fy;
        Real32 d1, d2, d3, d4, d5, d6;
        PROF_GETDIM(n, &d1, &d2, &d3, &d4, &d5, &d6);
        const Real64 h = d1 / 2.0, w = d4 / 2.0;
        // The dimensions change meaning with the kind, so each case reads them its own way. A kind
        // not listed adds no plates and so has no say in the class.
        switch (regions.Regions[r].Kind) {
        case KIND_RECTANGLE:
            Rectangle(regions, r, fy, tol, plates);
            break;
        case KIND_HOLLOW: {
            // Four internal walls along their middle lines, c = the side less three walls.
            const Real64 t = d3, cw = d1 - 3 * t, ch = d2 - 3 * t;
            // The frame's origin is the centre of the hollow section. For 100 x 60 with t = 5 the
            // walls lie at u = 47.5 and v = 27.5 on either side, with c = 85 and 45.
            const Real64 u = d1 / 2.0 - t / 2, v = d2 / 2.0 - t / 2;
            Add(plates, n, "wall", PLATE_INTERNAL, t, -cw / 2, -v, cw / 2, -v, fy);
            Add(plates, n, "wall", PLATE_INTERNAL, t, -cw / 2, v, cw / 2, v, fy);
            Add(plates, n, "wall", PLATE_INTERNAL, t, -u, -ch / 2, -u, ch / 2, fy);
            Add(plates, n, "wall", PLATE_INTERNAL, t, u, -ch / 2, u, ch / 2, fy);
            break;
        }
        case KIND_ANGLE:
        case KIND_ANGLE_ROLLED:
            // The origin is the outer corner. Each leg starts past the other leg's thickness and
            // the root radius d5: d1 = 100, d4 = 8, d5 = 10 gives c = 82.
            Add(plates, n, "leg", PLATE_OUTSTAND, d3, d4 + d5, d3 / 2.0, d1, d3 / 2.0, fy);
            Add(plates, n, "leg", PLATE_OUTSTAND, d4, d4 / 2.0, d3 + d5, d4 / 2.0, d2, fy);
            break;
        case KIND_TEE:
            // The origin is the middle of the flange's outer face, with the stem along +v. Each
            // half flange starts at half the stem thickness plus d5.
            Add(plates, n, "flange", PLATE_OUTSTAND, d3, w + d5, d3 / 2.0, h, d3 / 2.0, fy);
            Add(plates, n, "flange", PLATE_OUTSTAND, d3, -w - d5, d3 / 2.0, -h, d3 / 2.0, fy);
            Add(plates, n, "stem", PLATE_OUTSTAND, d4, 0, d3 + d5, 0, d2, fy);
            break;
        case KIND_CHANNEL:
        case KIND_CHANNEL_ROLLED:
        case KIND_CHANNEL_SLOPE10:
        case KIND_CHANNEL_SLOPE8:
        case KIND_CHANNEL_SLOPE5:
            Add(plates, n, "flange", PLATE_OUTSTAND, d3, d4 + d5, d3 / 2.0, d1, d3 / 2.0, fy);
            Add(plates, n, "flange", PLATE_OUTSTAND, d3, d4 + d5, d2 - d3 / 2.0, d1, d2 - d3 / 2.0, fy);
            // The web is held by both flanges and counts only its flat part between the root
            // radii, d2 - 2 d3 - 2 d5.
            Add(plates, n, "web", PLATE_INTERNAL, d4, d4 / 2.0, d3 + d5, d4 / 2.0, d2 - d3 - d5, fy);
            break;
        case KIND_IBEAM:
        case KIND_IBEAM_SLOPE12:
            // One pass per side of the web, each adding the flange halves at v = 0 and v = d2.
            // With d1 = 200, d2 = 300, d3 = 10, d4 = 6, d5 = 12 each half has c = 85 and c/t =
            // 8.5, and the web has c = 256.
            for (const Real64 sign : {1.0, -1.0}) {
                Add(plates, n, "flange", PLATE_OUTSTAND, d3, sign * (w + d5), d3 / 2.0, sign * h, d3 / 2.0, fy);
                Add(plates, n, "flange", PLATE_OUTSTAND, d3, sign * (w + d5), d2 - d3 / 2.0, sign * h, d2 - d3 / 2.0,
                    fy);
            }
            Add(plates, n, "web", PLATE_INTERNAL, d4, 0, d3 + d5, 0, d2 - d3 - d5, fy);
            break;
        case KIND_PIPE: {
            PlateRecord tube{n, "wall", PLATE_TUBE, d1, (d1 - d2) / 2.0, 0, 0, 0, 0, fy, {}};
            if (!(tube.T > 0))
                break;
            // A tube has no two ends to compare, so the end coordinates stay 0 and CLASSES_CASE
            // searches these ring points for the least stress.
            tube.Points = regions.Regions[r].Rings.front();
            plates->push_back(tube);
            break;
        }
        default:
            break;
        }
    }
}

void CLASSES_PLATE(const PlateRecord &plate, Real64 s0, Real64 s1, PlateClassRecord *out)
{
    PlateClassRecord &c = *out;
    c = PlateClassRecord{};
    // Fy must be positive and in the unit of the 235. Strength 235 gives 1, strength 355 gives
    // 0.814, so stronger material gets tighter limits.
    c.Epsilon = std::sqrt(235 / plate.Fy);
    const Real64 e = c.Epsilon;
    c.Ratio = plate.T > 0 ? plate.C / plate.T : 0;
    // Compression counts positive here.
    const Real64 p0 = -s0, p1 = -s1;
    const Real64 most = std::max(p0, p1);
    c.Compressed = most > 0;
    c.Class = 1;
    // Without compression the class stays 1 and Psi, Alpha and the limits stay 0. Those zeros are
    // not results, so readers must test Compressed first.
    if (!c.Compressed) {
        c.Limit[0] = c.Limit[1] = c.Limit[2] = 0;
        return;
    }
    // The tube limits apply to d/t and scale with the square of epsilon: at fy = 355 they are
    // about 33.1, 46.3 and 59.6.
    if (plate.Support == PLATE_TUBE) {
        c.Psi = 1;
        c.Alpha = 1;
        c.Limit[0] = 50 * e * e;
        c.Limit[1] = 70 * e * e;
        c.Limit[2] = 90 * e * e;
    } else {
        const Real64 other = p0 == most ? p1 : p0;
        c.Psi = other / most;
        // For a stress linear along c this is the share in compression: psi = -1 gives 0.5, psi =
        // -3 gives 0.25. most is above 0 here, so the division for psi is defined.
        c.Alpha = c.Psi >= 0 ? 1 : 1 / (1 - c.Psi);
        const Real64 psi = c.Psi, alpha = c.Alpha;
        if (plate.Support == PLATE_INTERNAL) {
            // Uniform compression (alpha = 1, psi = 1) gives 33, 38 and 42 times epsilon. The
            // formulas change over at alpha = 0.5 and psi = -1 almost without a step: 72 on both
            // sides for class 1, 123.5 against 124 for class 3.
            c.Limit[0] = alpha > 0.5 ? 396 * e / (13 * alpha - 1) : 36 * e / alpha;
            c.Limit[1] = alpha > 0.5 ? 456 * e / (13 * alpha - 1) : 41.5 * e / alpha;
            c.Limit[2] = psi > -1 ? 42 * e / (0.67 + 0.33 * psi) : 62 * e * (1 - psi) * std::sqrt(-psi);
        } else {
            // The free tip is the end (X1, Y1): p1.
            const bool tip = p1 >= p0;
            // With the tip most compressed the first two limits divide by alpha, with the held end
            // most compressed by alpha to the power 1.5, which is more generous. Equal ends count
            // as tip.
            const Real64 root = tip ? 1 : std::sqrt(alpha);
            c.Limit[0] = 9 * e / (alpha * root);
            c.Limit[1] = 10 * e / (alpha * root);
            c.Limit[2] = 21 * e * std::sqrt(OutstandK(tip, psi));
        }
    }
    // The limits are tried from the loosest to the tightest, so the last one met decides, and a
    // ratio equal to a limit meets it. Against 9, 10 and 13.8 a ratio of 12 is class 3, a ratio of
    // 8.5 class 1.
    c.Class = 4;
    for (int k = 2; k >= 0; --k)
        if (c.Ratio <= c.Limit[k])
            c.Class = k + 1;
}

void CLASSES_CASE(const std::vector<PlateRecord> &plates, const SectionPropertiesRecord &p, const std::string &name,
                  const LoadCaseRecord &l, bool hasLimit, Real64 limit, Real64 wplX, Real64 wplY, Real64 elastic,
                  ClassesCaseRecord *out)
{
    ClassesCaseRecord &c = *out;
    c = ClassesCaseRecord{};
    c.Name = name;
    c.Class = 1;
    c.Governing = -1;
    StressFieldRecord field;
    SECT_FIELD(l.N, l.Mx, l.My, l.Xf, l.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, &field);
    auto sigma = [&](Real64 x, Real64 y) {
        return static_cast<Real64>(SECT_SIGMA(field, static_cast<Real32>(x), static_cast<Real32>(y)));
    };
    for (size_t i = 0; i < plates.size(); ++i) {
        const PlateRecord &plate = plates[i];
        Real64 s0, s1;
        // The search starts at 0, so a tube wholly in tension ends with 0 and counts as
        // uncompressed. Both ends get the same value, as the tube is classed as if uniformly
        // compressed.
        if (plate.Support == PLATE_TUBE) {
            s0 = s1 = 0;
            for (const RegionPoint &q : plate.Points)
                s0 = s1 = std::min(s0, sigma(q.X, q.Y));
        } else {
            s0 = sigma(plate.X0, plate.Y0);
            s1 = sigma(plate.X1, plate.Y1);
        }
        PlateClassRecord k;
        CLASSES_PLATE(plate, s0, s1, &k);
        // The first plate is always taken, so Governing is set even when every class is 1. After
        // that only a strictly greater class replaces it, which keeps the first of equals.
        if (c.Governing < 0 || k.Class > c.Class) {
            c.Class = k.Class;
            c.Governing = static_cast<int>(i);
        }
        c.Plates.push_back(k);
    }
    if (!hasLimit || !(limit > 0))
        return;
    c.HasUtilisation = true;
    // Without positive plastic moduli and area even class 1 or 2 falls back to the elastic stress
    // passed in by the caller.
    c.Plastic = c.Class <= 2 && wplX > 0 && wplY > 0 && p.Area > 0;
    if (c.Plastic) {
        // The force acts at (Xf, Yf), so its moment about the centroid is added to the given one.
        // N = -100 at Yf = 5 with Yt = 2 adds -300 to Mx.
        const Real64 mx = l.Mx + static_cast<Real64>(l.N) * (l.Yf - p.Yt);
        const Real64 my = l.My + static_cast<Real64>(l.N) * (l.Xf - p.Xt);
        // Absolute values make the three shares add up whatever their signs, so one never relieves
        // another.
        c.Utilisation = (std::fabs(l.N) / p.Area + std::fabs(mx) / wplX + std::fabs(my) / wplY) / limit;
    } else {
        c.Utilisation = elastic / limit;
    }
}

std::string CLASSES_TABLE(const ClassesRecord &r)
{
    std::string out = "Classes  plates to the width-to-thickness limits, per load case\n";
    char line[300];
    std::snprintf(line, sizeof line, "  %6s  %-8s%-20s%12s%12s%12s\n", "Plate", "Slot", "What", "c", "t", "c/t");
    out += line;
    // Indexed by the PlateSupport value, so the order must follow the enum, here and in
    // CLASSES_JSON.
    static const char *const supports[3] = {"internal", "outstand", "tube"};
    for (size_t i = 0; i < r.Plates.size(); ++i) {
        const PlateRecord &p = r.Plates[i];
        char what[40];
        std::snprintf(what, sizeof what, "%s, %s", p.What, supports[p.Support]);
        std::snprintf(line, sizeof line, "  %6d  %-8d%-20s%12s%12s%12s\n", static_cast<int>(i + 1), p.Slot, what,
                      Number(p.C).c_str(), Number(p.T).c_str(), Number(p.T > 0 ? p.C / p.T : 0).c_str());
        out += line;
    }
    for (const ClassesCaseRecord &c : r.Cases) {
        out += "  case " + c.Name + ": class " + std::to_string(c.Class);
        if (c.Governing >= 0)
            out += " (plate " + std::to_string(c.Governing + 1) + ")";
        if (c.HasUtilisation)
            out += ", utilisation " + Number(c.Utilisation) + (c.Plastic ? " plastic" : " elastic");
        if (c.Class == 4)
            out += "; эффективное сечение не вычислено (effective section not computed)";
        out += "\n";
        for (size_t i = 0; i < c.Plates.size(); ++i) {
            const PlateClassRecord &k = c.Plates[i];
            // An uncompressed plate has no meaningful ratio or limits to print. The number shown
            // still comes from i, so it matches the plate table above.
            if (!k.Compressed)
                continue;
            std::snprintf(line, sizeof line, "    plate %-4d psi %-12s alpha %-12s eps %-10s limits %s %s %s  class %d\n",
                          static_cast<int>(i + 1), Number(k.Psi).c_str(), Number(k.Alpha).c_str(),
                          Number(k.Epsilon).c_str(), Number(k.Limit[0]).c_str(), Number(k.Limit[1]).c_str(),
                          Number(k.Limit[2]).c_str(), k.Class);
            out += line;
        }
    }
    return out;
}

Json CLASSES_JSON(const ClassesRecord &r)
{
    Json j;
    Json plates = Json::array();
    static const char *const supports[3] = {"internal", "outstand", "tube"};
    for (const PlateRecord &p : r.Plates)
        plates.push_back(Json{{"Slot", p.Slot},
                              {"What", p.What},
                              {"Support", supports[p.Support]},
                              {"C", Real(p.C)},
                              {"T", Real(p.T)},
                              {"CT", Real(p.T > 0 ? p.C / p.T : 0)},
                              {"From", Json::array({Real(p.X0), Real(p.Y0)})},
                              {"To", Json::array({Real(p.X1), Real(p.Y1)})}});
    j["Plates"] = plates;
    Json cases = Json::array();
    for (const ClassesCaseRecord &c : r.Cases) {
        // Uncompressed plates stay in the array, with null for Psi and Alpha, so that a position
        // here matches the same position in "Plates".
        Json k = Json::array();
        for (const PlateClassRecord &p : c.Plates)
            k.push_back(Json{{"Class", p.Class},
                             {"Compressed", p.Compressed},
                             {"Psi", p.Compressed ? Real(p.Psi) : Json(nullptr)},
                             {"Alpha", p.Compressed ? Real(p.Alpha) : Json(nullptr)},
                             {"Limits", Json::array({Real(p.Limit[0]), Real(p.Limit[1]), Real(p.Limit[2])})}});
        Json o{{"Case", c.Name}, {"Class", c.Class}, {"Plates", k}};
        // Both keys are absent, not null, when the case had no limit.
        if (c.HasUtilisation) {
            o["Utilisation"] = Real(c.Utilisation);
            o["Plastic"] = c.Plastic;
        }
        if (c.Class == 4)
            o["Note"] = "эффективное сечение не вычислено";
        cases.push_back(o);
    }
    j["Cases"] = cases;
    return j;
}
