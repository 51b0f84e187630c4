// True-arc properties: each profile's contour walked corner by corner with its fillets and rings cut
// into the chords the designer draws, and the circular segment of every chord added in closed form.
#include "calc/exact_arcs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/calc_report.h"
#include "calc/units.h"
#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profiles.h"
#include "section/rolled.h"
#include "base/number_text.h"

const char *const ExactQuantityName[EXACT_QUANTITIES] = {"Area", "Xt", "Yt", "Jx", "Jy", "Jxy", "J1", "J2", "AngleJ1"};

namespace {

using Json = nlohmann::ordered_json;

constexpr RealX kPi = 3.14159265358979323846264338327950288L;
// Degrees per radian, the section model's factor.
constexpr RealX kDegreesPerRadian = 57.295779L;
// A part of a quantity's scale below which the extended sums cannot tell a value from 0.
constexpr RealX kResolution = 1e-12L;
// The quantities whose difference is also given as a part of the chorded value: the positive ones.
constexpr bool kRelative[EXACT_QUANTITIES] = {true, false, false, true, true, false, true, true, false};
// What each quantity measures, for the units it is written in.
constexpr CalcDimension kDimension[EXACT_QUANTITIES] = {DIM_AREA,    DIM_LENGTH,  DIM_LENGTH,  DIM_INERTIA, DIM_INERTIA,
                                                        DIM_INERTIA, DIM_INERTIA, DIM_INERTIA, DIM_DEGREES};

// The profile's own frame to section directions about its reference point: the mirror across the
// horizontal line through it, then the turn.
struct Placement {
    bool mirror;
    RealX c, s;
};

void Place(const Placement &f, RealX u, RealX v, RealX *x, RealX *y)
{
    if (f.mirror)
        v = -v;
    *x = u * f.c - v * f.s;
    *y = u * f.s + v * f.c;
}

// One contour being walked: its first and latest point, the sums it adds to (none when only the
// chords' depth is wanted, which needs the chord points alone).
struct Walk {
    bool started;
    RealX firstX, firstY, lastX, lastY;
    ExactSumsRecord *sums;
    RealX depth; // the largest distance of a chord from its arc so far
    // With bound set, the arcs are not cut: each gives its chords' depth in closed form, and low and
    // high enclose every depth its chord points would give; bounded stays true while every arc can.
    bool bound, bounded;
    RealX low, high;
    RealX halfStep, halfCos; // the last half chord angle bounded and its cosine
};

// The rounding of one chord's depth, |r| - sqrt(r^2 - (chord / 2)^2) from chord points made with
// the sine and cosine of extended precision and turned into place, stays far below this part of
// the size of the numbers involved (the arc's centre and radius): those are a few units of 1e-19.
constexpr RealX kDepthRounding = 1e-16L;
// Arcs whose chords span more than this angle are left to the chord points: beyond it the chord
// nears the diameter and the square root magnifies every rounding.
constexpr RealX kMostBoundedChord = 2 * kPi / 3;

// Arcs whose directions U and V are not unit vectors at right angles to this part are left to the
// chord points: their chords are not those of a circle of radius r.
constexpr RealX kMostSkew = 1e-17L;

// std::fmax of two extended values without the library call: the larger, the other one where one is
// NaN (which of two zeros it gives only comparisons see).
RealX Larger(RealX a, RealX b)
{
    return a != a ? b : b != b ? a : a > b ? a : b;
}

// The depth of the chords of an arc of radius r around the centre (p, q), from the direction U over
// sweep towards V, cut into chords, into the bounds of the walk.
void BoundArc(Walk *w, RealX p, RealX q, RealX r, RealX ux, RealX uy, RealX vx, RealX vy, RealX sweep, int chords)
{
    if (r == 0)
        return; // every chord point is the centre: the depths are 0
    const RealX step = chords > 0 ? std::fabs(sweep) / chords : 0;
    const RealX skew = Larger(std::fabs(ux * vx + uy * vy),
                              Larger(std::fabs(ux * ux + uy * uy - 1), std::fabs(vx * vx + vy * vy - 1)));
    if (chords < 1 || !std::isfinite(p) || !std::isfinite(q) || !std::isfinite(r) || !std::isfinite(step) ||
        !(step <= kMostBoundedChord) || !(skew <= kMostSkew)) {
        w->bounded = false;
        return;
    }
    // the arcs of a profile mostly share their chord angle
    if (!(step / 2 == w->halfStep)) {
        w->halfStep = step / 2;
        w->halfCos = std::cos(w->halfStep);
    }
    const RealX radius = std::fabs(r), depth = radius * (1 - w->halfCos);
    const RealX slack = kDepthRounding * (std::fabs(p) + std::fabs(q) + radius);
    w->low = Larger(w->low, depth - slack);
    w->high = Larger(w->high, depth + slack);
}

void Visit(Walk *w, RealX x, RealX y)
{
    if (!w->started) {
        w->started = true;
        w->firstX = x;
        w->firstY = y;
    } else if (w->sums) {
        EXACT_ADD_EDGE(w->lastX, w->lastY, x, y, w->sums);
    }
    w->lastX = x;
    w->lastY = y;
}

void Close(Walk *w)
{
    if (w->started && w->sums)
        EXACT_ADD_EDGE(w->lastX, w->lastY, w->firstX, w->firstY, w->sums);
    w->started = false;
}

// An arc of the profile's frame, centre (p, q), points (p, q) + r (cos t U + sin t V) for t from 0 to
// sweep, cut into chords: every chord point is visited, ends included, and every chord adds its
// segment.
void Arc(const Placement &f, Walk *w, RealX p, RealX q, RealX r, RealX ux, RealX uy, RealX vx, RealX vy, RealX sweep,
         int chords)
{
    if (w->bound) {
        BoundArc(w, p, q, r, ux, uy, vx, vy, sweep, chords);
        return;
    }
    RealX cx, cy;
    Place(f, p, q, &cx, &cy);
    RealX px = 0, py = 0;
    for (int j = 0; j <= chords; j++) {
        const RealX t = sweep * j / chords;
        const RealX cs = std::cos(t), sn = std::sin(t);
        RealX x, y;
        Place(f, p + r * (cs * ux + sn * vx), q + r * (cs * uy + sn * vy), &x, &y);
        Visit(w, x, y);
        if (j > 0) {
            if (w->sums)
                EXACT_ADD_SEGMENT(px, py, x, y, cx, cy, r, w->sums);
            const RealX dx = x - px, dy = y - py, rr = r * r, half2 = (dx * dx + dy * dy) / 4;
            const RealX depth = std::fabs(r) - std::sqrt(rr > half2 ? rr - half2 : 0);
            w->depth = depth > w->depth ? depth : w->depth;
        }
        px = x;
        py = y;
    }
}

// A step of a contour of kinds 1-5: a corner (u, v), or a quarter fillet with centre (u, v) from the
// direction phi1 to phi2, degrees, as the outline generator lists them.
struct Step {
    bool fillet;
    RealX u, v;
    int phi1, phi2;
};
constexpr int kMostSteps = 24;

// The steps of the single contour of kinds 1-5, in the order of the outline generator; 0 steps for
// any other kind.
int Steps(int16_t kind, RealX d1, RealX d2, RealX d3, RealX d4, RealX r, Step *s)
{
    int k = 0;
    auto corner = [&](RealX u, RealX v) { s[k++] = Step{false, u, v, 0, 0}; };
    auto fillet = [&](RealX u, RealX v, int a, int b) { s[k++] = Step{true, u, v, a, b}; };
    switch (kind) {
    case KIND_RECTANGLE:
        corner(0, 0);
        corner(d1, 0);
        corner(d1, d2);
        corner(0, d2);
        corner(0, 0);
        break;
    case KIND_ANGLE:
        corner(0, 0);
        corner(d1, 0);
        corner(d1, d3);
        corner(d4 + r, d3);
        fillet(d4 + r, d3 + r, 270, 180);
        corner(d4, d3 + r);
        corner(d4, d2);
        corner(0, d2);
        corner(0, 0);
        break;
    case KIND_TEE: {
        const RealX h = d1 / 2, w = d4 / 2;
        corner(h, 0);
        corner(h, d3);
        corner(w + r, d3);
        fillet(w + r, d3 + r, 270, 180);
        corner(w, d3 + r);
        corner(w, d2);
        corner(-w, d2);
        corner(-w, d3 + r);
        fillet(-w - r, d3 + r, 0, -90);
        corner(-w - r, d3);
        corner(-h, d3);
        corner(-h, 0);
        corner(h, 0);
        break;
    }
    case KIND_CHANNEL:
        corner(0, 0);
        corner(d1, 0);
        corner(d1, d3);
        corner(d4 + r, d3);
        fillet(d4 + r, d3 + r, 270, 180);
        corner(d4, d3 + r);
        corner(d4, d2 - d3 - r);
        fillet(d4 + r, d2 - d3 - r, 180, 90);
        corner(d4 + r, d2 - d3);
        corner(d1, d2 - d3);
        corner(d1, d2);
        corner(0, d2);
        corner(0, 0);
        break;
    case KIND_IBEAM: {
        const RealX h = d1 / 2, w = d4 / 2, t = d3, H = d2;
        corner(h, 0);
        corner(h, t);
        corner(w + r, t);
        fillet(w + r, t + r, 270, 180);
        corner(w, t + r);
        corner(w, H - t - r);
        fillet(w + r, H - t - r, 180, 90);
        corner(w + r, H - t);
        corner(h, H - t);
        corner(h, H);
        corner(-h, H);
        corner(-h, H - t);
        corner(-w - r, H - t);
        fillet(-w - r, H - t - r, 90, 0);
        corner(-w, H - t - r);
        corner(-w, t + r);
        fillet(-w - r, t + r, 0, -90);
        corner(-w - r, t);
        corner(-h, t);
        corner(-h, 0);
        corner(h, 0);
        break;
    }
    default:
        break;
    }
    return k;
}

// Points of element e of the outline; 0 when it has none.
int ElementPoints(const OutlinePoints &points, int16_t e)
{
    if (e < 1 || e > points.ElementCount())
        return 0;
    int16_t start = 0, last = 0;
    points.Range(e, &start, &last);
    return start > 0 && last >= start ? last - start + 1 : 0;
}

// The moments of sums about the centroid of the region, the area made positive.
struct Centred {
    RealX a, xc, yc, jx, jy, jxy;
};

Centred Centre(ExactSumsRecord s)
{
    if (s.A < 0) {
        s.A = -s.A;
        s.Sx = -s.Sx;
        s.Sy = -s.Sy;
        s.Ixx = -s.Ixx;
        s.Iyy = -s.Iyy;
        s.Ixy = -s.Ixy;
    }
    Centred c{s.A, 0, 0, 0, 0, 0};
    if (s.A != 0) {
        c.xc = s.Sx / s.A;
        c.yc = s.Sy / s.A;
    }
    c.jx = s.Iyy - s.A * c.yc * c.yc;
    c.jy = s.Ixx - s.A * c.xc * c.xc;
    c.jxy = s.Ixy - s.A * c.xc * c.yc;
    return c;
}

Json Json32(Real32 v)
{
    return ShortestDecimal(v == 0 ? 0.0f : static_cast<float>(v));
}

} // namespace

void EXACT_ADD_EDGE(RealX x0, RealX y0, RealX x1, RealX y1, ExactSumsRecord *s)
{
    const RealX c = x0 * y1 - x1 * y0;
    s->A += c / 2;
    s->Sx += (x0 + x1) * c / 6;
    s->Sy += (y0 + y1) * c / 6;
    s->Ixx += (x0 * x0 + x0 * x1 + x1 * x1) * c / 12;
    s->Iyy += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12;
    s->Ixy += (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) * c / 24;
}

void EXACT_ADD_SEGMENT(RealX px, RealX py, RealX qx, RealX qy, RealX cx, RealX cy, RealX r, ExactSumsRecord *s)
{
    r = std::fabs(r);
    const RealX dx = qx - px, dy = qy - py;
    const RealX length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || !(r > 0))
        return;
    const RealX side = dx * (cy - py) - dy * (cx - px); // above 0: the centre on the left
    if (side == 0)
        return; // the centre on the chord's line: no side to bulge to
    RealX sinA = length / (2 * r);
    if (sinA > 1)
        sinA = 1;
    const RealX alpha = std::asin(sinA), cosA = std::sqrt(1 - sinA * sinA);
    // e: the unit normal of the chord on the side away from the centre; the arc's own centre lies
    // r cos(alpha) behind the chord's middle, so the segment closes on the chord exactly.
    const RealX sign = side > 0 ? 1 : -1;
    const RealX ex = sign * dy / length, ey = -sign * dx / length;
    const RealX gx = (px + qx) / 2 - ex * r * cosA, gy = (py + qy) / 2 - ey * r * cosA;
    // The segment in its own frame (xi along e from the arc's centre, eta along the chord).
    const RealX r2 = r * r, r4 = r2 * r2, twoA = 2 * alpha, sin2A = std::sin(twoA);
    const RealX area = r2 * (twoA - sin2A) / 2;
    const RealX q = 2 * r2 * r * sinA * sinA * sinA / 3;
    const RealX ixi = r4 * (twoA + sin2A) / 8 - r4 * cosA * cosA * cosA * sinA / 2;
    const RealX ieta = r4 * (twoA - sin2A) / 8 - r4 * sinA * sinA * sinA * cosA / 6;
    // Back to the region's coordinates: x = gx + xi ex - eta ey, y = gy + xi ey + eta ex.
    const RealX xx = ex * ex * ixi + ey * ey * ieta, yy = ey * ey * ixi + ex * ex * ieta;
    const RealX xy = ex * ey * (ixi - ieta);
    s->A += sign * area;
    s->Sx += sign * (area * gx + q * ex);
    s->Sy += sign * (area * gy + q * ey);
    s->Ixx += sign * (xx + 2 * gx * q * ex + gx * gx * area);
    s->Iyy += sign * (yy + 2 * gy * q * ey + gy * gy * area);
    s->Ixy += sign * (xy + gx * q * ey + gy * q * ex + gx * gy * area);
}

namespace {

// The true-arc sums of slot n into *sums (left out when sums is null) and the largest depth of its
// chords; with bound, the walk only encloses that depth (sums null). The outline at the origin is
// put into the geometry buffer, or with kept set read where it is kept.
bool ProfileSums(int16_t n, ExactSumsRecord *sums, RealX *depth, Walk *bound = nullptr, bool kept = false)
{
    if (sums)
        *sums = ExactSumsRecord{0, 0, 0, 0, 0, 0};
    *depth = 0;
    if (n < 1 || n > MAX_PROFILES)
        return false;
    int16_t kind, mirror;
    Real32 x0, y0, angle, d1, d2, d3, d4, d5, d6;
    PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
    PROF_GETDIM(n, &d1, &d2, &d3, &d4, &d5, &d6);
    if (!PROF_HAS_AREA(kind))
        return false;
    // The recorded outline tells how many chords the designer gives each arc.
    if (kept && bound != nullptr && kind == KIND_RECTANGLE)
        return true; // no arc: every bound and depth stays 0, and the outline need not be looked at
    OutlineView view;
    OutlinePoints points{nullptr};
    if (kept)
        points = PROF_OUTLINE_POINTS(n, 0.0f, 0.0f, &view);
    else
        PROF_OUTLINE_AT(n, 0.0f, 0.0f);
    // Bounding the depths needs the arcs alone, not where their points are placed.
    const RealX a = angle / kDegreesPerRadian;
    const Placement f{mirror > 0, bound == nullptr ? std::cos(a) : 1, bound == nullptr ? std::sin(a) : 0};
    Walk own{false, 0, 0, 0, 0, sums, 0, false, true, 0, 0, NAN, 0};
    Walk &w = bound != nullptr ? *bound : own;

    if (kind == KIND_PIPE) {
        // The outer ring counter-clockwise, the bore clockwise, both about the reference point.
        const int outer = ElementPoints(points, 1) - 1, inner = ElementPoints(points, 2) - 1;
        Arc(f, &w, 0, 0, static_cast<RealX>(d1) / 2, 1, 0, 0, 1, 2 * kPi, outer > 0 ? outer : 1);
        Close(&w);
        Arc(f, &w, 0, 0, static_cast<RealX>(d2) / 2, 1, 0, 0, 1, -2 * kPi, inner > 0 ? inner : 1);
        Close(&w);
        *depth = w.depth;
        return true;
    }

    if (PROF_IS_ROLLED(kind)) {
        // The rolled shapes give their arcs with the chords the outline cuts them into.
        const Real32 d[6] = {d1, d2, d3, d4, d5, d6};
        RolledShapeRecord shape;
        ROLLED_SHAPE(kind, d, &shape);
        for (int c = 0; c < shape.contours; c++) {
            for (int i = 0; i < shape.steps[c]; i++) {
                const RolledStep &st = shape.step[c][i];
                if (!st.arc) {
                    if (w.bound)
                        continue; // a corner has no chord to measure
                    RealX x, y;
                    Place(f, st.u, st.v, &x, &y);
                    Visit(&w, x, y);
                } else {
                    Arc(f, &w, st.u, st.v, st.r, st.ux, st.uy, st.vx, st.vy, st.sweep, st.chords);
                }
            }
            Close(&w);
        }
        *depth = w.depth;
        return true;
    }

    Step steps[kMostSteps];
    const int count = Steps(kind, d1, d2, d3, d4, d5, steps);
    int corners = 0, fillets = 0;
    for (int i = 0; i < count; i++)
        (steps[i].fillet ? fillets : corners)++;
    // Every fillet of a profile has the same radius and sweep, so the same number of inner points.
    int chords = 1;
    if (fillets > 0) {
        const int inner = (ElementPoints(points, 1) - corners) / fillets;
        chords = inner > 0 ? inner + 1 : 1;
    }
    for (int i = 0; i < count; i++) {
        const Step &st = steps[i];
        if (!st.fillet) {
            if (w.bound)
                continue; // a corner has no chord to measure
            RealX x, y;
            Place(f, st.u, st.v, &x, &y);
            Visit(&w, x, y);
            continue;
        }
        // the ends' unit vectors are exact, as the outline generator has them
        Real32 ux, uy, vx, vy;
        PROF_QUARTER_DIRECTION(st.phi1, &ux, &uy);
        PROF_QUARTER_DIRECTION(st.phi2, &vx, &vy);
        Arc(f, &w, st.u, st.v, d5, ux, uy, vx, vy, kPi / 2, chords);
    }
    Close(&w);
    *depth = w.depth;
    return true;
}

} // namespace

bool EXACT_PROFILE_SUMS(int16_t n, ExactSumsRecord *sums)
{
    RealX depth;
    return ProfileSums(n, sums, &depth);
}

namespace {

// The closed form of every arc settles the 32-bit depth when all its chords' depths round to the
// same value; else the chord points are made and measured one by one.
Real32 ChordDepth(int16_t n, bool kept)
{
    RealX depth;
    Walk bound{false, 0, 0, 0, 0, nullptr, 0, true, true, 0, 0, NAN, 0};
    ProfileSums(n, nullptr, &depth, &bound, kept);
    if (bound.bounded && static_cast<Real32>(bound.low) == static_cast<Real32>(bound.high))
        return static_cast<Real32>(bound.high);
    return EXACT_CHORD_DEPTH_WALKED(n);
}

} // namespace

Real32 EXACT_CHORD_DEPTH(int16_t n)
{
    return ChordDepth(n, false);
}

Real32 EXACT_CHORD_DEPTH_KEPT(int16_t n)
{
    return ChordDepth(n, true);
}

Real32 EXACT_CHORD_DEPTH_WALKED(int16_t n)
{
    RealX depth;
    ProfileSums(n, nullptr, &depth);
    return static_cast<Real32>(depth);
}

Real32 EXACT_VALUE(const ExactPropsRecord &e, int k)
{
    switch (k) {
    case 0:
        return e.Area;
    case 1:
        return e.Xt;
    case 2:
        return e.Yt;
    case 3:
        return e.Jx;
    case 4:
        return e.Jy;
    case 5:
        return e.Jxy;
    case 6:
        return e.J1;
    case 7:
        return e.J2;
    case 8:
        return e.AngleJ1;
    default:
        return 0.0f;
    }
}

void EXACT_SECTION(const CalcResultRecord &calc, ExactPropsRecord *e)
{
    *e = ExactPropsRecord{};
    const RealX chorded[EXACT_QUANTITIES] = {calc.Props.Area, calc.Props.Xt, calc.Props.Yt,
                                             calc.Props.Jx,   calc.Props.Jy, calc.Props.Jxy,
                                             calc.J1,         calc.J2,       calc.AngleJ1};
    for (int k = 0; k < EXACT_QUANTITIES; k++)
        e->Chorded[k] = static_cast<Real32>(chorded[k]);

    // Summed about slot 1's reference point, as the designer sums, so far sections lose nothing.
    RealX area = 0, sx = 0, sy = 0, jx = 0, jy = 0, jxy = 0, ox = 0, oy = 0;
    const int slots = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= slots; i++) {
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(static_cast<int16_t>(i), &kind, &mirror, &x0, &y0, &angle);
        if (i == 1) {
            ox = x0;
            oy = y0;
        }
        ExactSumsRecord s;
        if (!EXACT_PROFILE_SUMS(static_cast<int16_t>(i), &s))
            continue;
        const Centred c = Centre(s);
        const RealX xc = (x0 - ox) + c.xc, yc = (y0 - oy) + c.yc;
        area += c.a;
        sx += c.a * xc;
        sy += c.a * yc;
        jx += c.jx + c.a * yc * yc;
        jy += c.jy + c.a * xc * xc;
        jxy += c.jxy + c.a * xc * yc;
    }
    if (!(area > 0))
        return;
    e->HasArea = true;
    RealX xt = sx / area, yt = sy / area;
    jx -= area * yt * yt;
    jy -= area * xt * xt;
    jxy -= area * xt * yt;
    // What lies below the resolution of the extended sums is 0: a symmetric section gets its
    // centroid on slot 1's reference line and no product moment, not a remainder of 1e-17.
    const RealX length = std::sqrt(area);
    if (std::fabs(xt) < kResolution * length)
        xt = 0;
    if (std::fabs(yt) < kResolution * length)
        yt = 0;
    if (std::fabs(jxy) < kResolution * (std::fabs(jx) + std::fabs(jy)))
        jxy = 0;
    e->Area = SaturatedReal32(area);
    e->Xt = SaturatedReal32(ox + xt);
    e->Yt = SaturatedReal32(oy + yt);
    e->Jx = SaturatedReal32(jx);
    e->Jy = SaturatedReal32(jy);
    e->Jxy = SaturatedReal32(jxy);
    // The principal moments as the calculator finds them from the chorded moments.
    const RealX mean = (jx + jy) / 2;
    RealX half = (jx - jy) / 2;
    if (std::fabs(half) < kResolution * (std::fabs(jx) + std::fabs(jy)))
        half = 0; // a circle or a square: every axis is principal, and the angle is 0
    const RealX radius = std::sqrt(half * half + jxy * jxy);
    e->J1 = SaturatedReal32(mean + radius);
    e->J2 = SaturatedReal32(mean - radius);
    e->AngleJ1 = CALC_AXIS_ANGLE(-2 * jxy, 2 * half);
}

std::string EXACT_TABLE(const ExactPropsRecord &e)
{
    std::string out = "  true arcs (fillets and pipe walls as circles), against the chorded values above\n";
    for (int k = 0; k < EXACT_QUANTITIES; k++) {
        char line[200];
        if (!e.HasArea) {
            std::snprintf(line, sizeof line, "  %-14s%14s  no area\n", ExactQuantityName[k], "-");
            out += line;
            continue;
        }
        const Real32 value = EXACT_VALUE(e, k), chorded = e.Chorded[k];
        const Real32 diff = SaturatedReal32(static_cast<RealX>(value) - chorded);
        char share[48] = "";
        if (kRelative[k] && chorded != 0)
            std::snprintf(share, sizeof share, " (%+.3f %%)",
                          static_cast<double>(100 * (static_cast<RealX>(value) - chorded) / std::fabs(chorded)));
        const CalcDimension d = kDimension[k];
        CALC_UNIT_ROW(&out, ExactQuantityName[k], value, d,
                      "chorded " + CALC_WITH_UNIT(chorded, d) + ", difference " + CALC_WITH_UNIT(diff, d) + share);
    }
    return out;
}

nlohmann::ordered_json EXACT_JSON(const ExactPropsRecord &e)
{
    Json j, d;
    for (int k = 0; k < EXACT_QUANTITIES; k++) {
        if (!e.HasArea) {
            j[ExactQuantityName[k]] = nullptr;
            d[ExactQuantityName[k]] = nullptr;
            continue;
        }
        const Real32 value = EXACT_VALUE(e, k);
        j[ExactQuantityName[k]] = Json32(CALC_IN_UNITS(value, kDimension[k]));
        d[ExactQuantityName[k]] = Json32(CALC_IN_UNITS(SaturatedReal32(static_cast<RealX>(value) - e.Chorded[k]), kDimension[k]));
    }
    j["Difference"] = d;
    return j;
}
