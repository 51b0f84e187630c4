// Outline generation of the rolled kinds. Each contour is a polygon whose corners may be rounded;
// the fillets and toe arcs are cut into chords by the rule of every other outline.
//
// The sloped flanges follow one nominal slope per kind, with the flange thickness D3 measured where
// the standard measures its mean thickness. The tables' areas and moments come out of these rules:
//   I-beams, slope 12 %: the thickness at the middle of each flange overhang ((b - s) / 4 from the toe);
//   channels, slope 10 %: at the middle of the flange overhang ((b - s) / 2 from the toe);
//   channels, slope 8 %: at half the flange width from the back of the web;
//   channels, slope 5 %: at the middle of the flange overhang.
#include "section/rolled.h"

#include <cmath>

#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profiles.h"

namespace {

// One corner of a contour in the profile's frame and the radius that rounds it (0: a sharp corner).
struct RoundedCorner {
    RealX u, v, r;
};

// A half turn: the sweep of a rounded corner is the half turn less the corner's inner angle.
constexpr RealX PI = 3.14159265358979323846L;

// The arc's chords, by the rule the arc recorder applies to the values it is given.
int Chords(Real32 r, Real32 sweep)
{
    const RealX q = std::fabs(static_cast<RealX>(sweep) * r) / (16 * static_cast<RealX>(OUTLINE_ARC_STEP));
    if (!(q < 300))
        return 300;
    const int n = static_cast<int>(q) + 4;
    return n > 300 ? 300 : n;
}

// One contour through the corners in order, each rounded corner becoming an arc between its two
// tangent points. Left turns are arcs counter-clockwise, right turns clockwise.
void Contour(const RoundedCorner *c, int n, RolledShapeRecord *shape)
{
    const int index = shape->contours++;
    RolledStep *out = shape->step[index];
    shape->steps[index] = n;
    for (int i = 0; i < n; i++) {
        const RoundedCorner &p = c[(i + n - 1) % n], &k = c[i], &q = c[(i + 1) % n];
        RolledStep &st = out[i];
        st = RolledStep{};
        st.u = k.u;
        st.v = k.v;
        RealX au = p.u - k.u, av = p.v - k.v, bu = q.u - k.u, bv = q.v - k.v;
        const RealX la = std::hypot(au, av), lb = std::hypot(bu, bv);
        if (k.r <= 0 || la == 0 || lb == 0)
            continue;
        au /= la;
        av /= la;
        bu /= lb;
        bv /= lb;
        const RealX cosInner = au * bu + av * bv;
        const RealX inner = std::acos(cosInner < -1 ? -1 : (cosInner > 1 ? 1 : cosInner));
        // a straight run or a turn back (dimensions no rolled profile has): the corner stays sharp
        if (!(inner > 1e-9L && inner < PI - 1e-9L))
            continue;
        const RealX along = k.r / std::tan(inner / 2);
        RealX su = au + bu, sv = av + bv;
        const RealX ls = std::hypot(su, sv);
        su /= ls;
        sv /= ls;
        const RealX centre = k.r / std::sin(inner / 2);
        st.arc = true;
        st.r = k.r;
        st.sweep = PI - inner;
        st.t1u = k.u + au * along;
        st.t1v = k.v + av * along;
        st.t2u = k.u + bu * along;
        st.t2v = k.v + bv * along;
        st.u = k.u + su * centre;
        st.v = k.v + sv * centre;
        // the turn at the corner: from the incoming edge (-a) to the outgoing one (b)
        const bool left = (-au) * bv - (-av) * bu > 0;
        st.ux = (st.t1u - st.u) / k.r;
        st.uy = (st.t1v - st.v) / k.r;
        st.vx = left ? -st.uy : st.uy;
        st.vy = left ? st.ux : -st.ux;
        st.chords = Chords(static_cast<Real32>(st.r), static_cast<Real32>(st.sweep));
    }
}

void Point(Real32 x, Real32 y, RealX u, RealX v)
{
    BUF_POINT(static_cast<Real32>(x + u), static_cast<Real32>(y + v), 0.0f);
}

// The contours recorded, each closed by its first point again.
void Record(Real32 x, Real32 y, const RolledShapeRecord &shape)
{
    for (int c = 0; c < shape.contours; c++) {
        BUF_BEGIN();
        for (int i = 0; i < shape.steps[c]; i++) {
            const RolledStep &st = shape.step[c][i];
            if (!st.arc) {
                Point(x, y, st.u, st.v);
                continue;
            }
            Point(x, y, st.t1u, st.t1v);
            BUF_ARC(static_cast<Real32>(x + st.u), static_cast<Real32>(y + st.v), 0.0f, static_cast<Real32>(st.ux),
                    static_cast<Real32>(st.uy), 0.0f, static_cast<Real32>(st.vx), static_cast<Real32>(st.vy), 0.0f,
                    static_cast<Real32>(st.r), 0.0f, static_cast<Real32>(st.sweep), OUTLINE_ARC_STEP, 1);
            Point(x, y, st.t2u, st.t2v);
        }
        const RolledStep &first = shape.step[c][0];
        if (first.arc)
            Point(x, y, first.t1u, first.t1v);
        else
            Point(x, y, first.u, first.v);
    }
}

// The angle: legs d1 along x and d2 along y from the outer corner, thicknesses d3 and d4, root
// radius d5 and the radius d6 of both toes.
void Angle(const Real32 *d, RolledShapeRecord *shape)
{
    const RoundedCorner c[6] = {{0, 0, 0},       {d[0], 0, 0},    {d[0], d[2], d[5]},
                                {d[3], d[2], d[4]}, {d[3], d[1], d[5]}, {0, d[1], 0}};
    Contour(c, 6, shape);
}

// Where the mean flange thickness is measured: its distance from the web's axis of symmetry (I) or
// from the back of the web (channel).
enum class Measured { OverhangMiddle, HalfWidth };

// The channel: flange width d1 (flanges to +x), height d2, mean flange thickness d3, web d4, root
// radius d5, toe radius d6; the inner flange faces fall towards the toes by the slope.
void Channel(const Real32 *d, RealX slope, Measured at, RolledShapeRecord *shape)
{
    const RealX b = d[0], h = d[1], t = d[2], s = d[3];
    const RealX m = at == Measured::HalfWidth ? b / 2 : (b + s) / 2;
    const RealX toe = t + slope * (m - b), root = t + slope * (m - s);
    const RoundedCorner c[8] = {{0, 0, 0},         {b, 0, 0},        {b, toe, d[5]},    {s, root, d[4]},
                                {s, h - root, d[4]}, {b, h - toe, d[5]}, {b, h, 0}, {0, h, 0}};
    Contour(c, 8, shape);
}

// The I-beam: flange width d1, height d2, mean flange thickness d3 at the middle of each overhang,
// web d4, root radius d5, toe radius d6; reference point in the middle of the lower edge.
void IBeam(const Real32 *d, RealX slope, RolledShapeRecord *shape)
{
    const RealX w = static_cast<RealX>(d[0]) / 2, h = d[1], t = d[2], s = static_cast<RealX>(d[3]) / 2;
    const RealX m = s + (w - s) / 2;
    const RealX toe = t + slope * (m - w), root = t + slope * (m - s);
    const RealX r1 = d[4], r2 = d[5];
    const RoundedCorner c[12] = {{w, 0, 0},         {w, toe, r2},      {s, root, r1},     {s, h - root, r1},
                                 {w, h - toe, r2},  {w, h, 0},         {-w, h, 0},        {-w, h - toe, r2},
                                 {-s, h - root, r1}, {-s, root, r1},   {-w, toe, r2},     {-w, 0, 0}};
    Contour(c, 12, shape);
}

// The hollow section about its centre: width d1, height d2, wall d3, outer corner radius d5; the
// bore's corners have the outer radius less the wall, or none where the wall is thicker.
void Hollow(const Real32 *d, RolledShapeRecord *shape)
{
    const RealX w = static_cast<RealX>(d[0]) / 2, h = static_cast<RealX>(d[1]) / 2, t = d[2];
    const RealX ro = d[4], ri = ro - t > 0 ? ro - t : 0;
    const RoundedCorner outer[4] = {{-w, -h, ro}, {w, -h, ro}, {w, h, ro}, {-w, h, ro}};
    const RealX wi = w - t, hi = h - t;
    const RoundedCorner bore[4] = {{-wi, -hi, ri}, {-wi, hi, ri}, {wi, hi, ri}, {wi, -hi, ri}};
    Contour(outer, 4, shape);
    Contour(bore, 4, shape);
}

} // namespace

RealX ROLLED_SLOPE(int16_t kind)
{
    switch (kind) {
    case KIND_IBEAM_SLOPE12:
        return 0.12L;
    case KIND_CHANNEL_SLOPE10:
        return 0.10L;
    case KIND_CHANNEL_SLOPE8:
        return 0.08L;
    case KIND_CHANNEL_SLOPE5:
        return 0.05L;
    default:
        return 0;
    }
}

bool ROLLED_SHAPE(int16_t kind, const Real32 d[6], RolledShapeRecord *shape)
{
    *shape = RolledShapeRecord{};
    switch (kind) {
    case KIND_ANGLE_ROLLED:
        Angle(d, shape);
        return true;
    case KIND_CHANNEL_ROLLED:
        Channel(d, 0, Measured::OverhangMiddle, shape);
        return true;
    case KIND_IBEAM_SLOPE12:
        IBeam(d, ROLLED_SLOPE(kind), shape);
        return true;
    case KIND_CHANNEL_SLOPE10:
    case KIND_CHANNEL_SLOPE5:
        Channel(d, ROLLED_SLOPE(kind), Measured::OverhangMiddle, shape);
        return true;
    case KIND_CHANNEL_SLOPE8:
        Channel(d, ROLLED_SLOPE(kind), Measured::HalfWidth, shape);
        return true;
    case KIND_HOLLOW:
        Hollow(d, shape);
        return true;
    default:
        return false;
    }
}

bool ROLLED_OUTLINE(int16_t kind, Real32 x, Real32 y, const Real32 d[6])
{
    RolledShapeRecord shape;
    if (!ROLLED_SHAPE(kind, d, &shape))
        return false;
    Record(x, y, shape);
    return true;
}
