// Recording of arcs, circles and text labels into the geometry buffer.
#include <cmath>

#include "geometry/buffer.h"

namespace {

constexpr int kMaxArcSegments = 300;

// Segment count of an arc: the requested points, or one segment per 16·T of arc length plus 4, at
// most 300. A zero step or a non-finite length takes the cap, so the count is always defined.
int32_t ArcSegments(Real32 r, Real32 a0, Real32 a1, Real32 t, int16_t n)
{
    if (n >= 2)
        return n - 1;
    RealX q = std::fabs((static_cast<RealX>(a1) - a0) * r) / (16 * static_cast<RealX>(t));
    if (!(q < kMaxArcSegments))
        return kMaxArcSegments;
    int32_t segments = static_cast<int32_t>(q) + 4;
    return segments > kMaxArcSegments ? kMaxArcSegments : segments;
}

// Whether f is +0 itself (not -0).
bool PlusZero(Real32 f)
{
    return f == 0 && !std::signbit(f);
}

// P0 + c·U + s·V, component by component. flat tells that P0, U and V lie in the plane z = +0 (every
// outline's arcs): there z comes out +0 for every finite c and s (+0 + ±0 + ±0 is +0), and is
// taken so without the arithmetic.
void ArcPoint(const Real32 p0[3], const Real32 u[3], const Real32 v[3], Real32 c, Real32 s, bool flat)
{
    Real32 p[3];
    for (int k = 0; k < 2; k++)
        p[k] = static_cast<Real32>(p0[k] + static_cast<RealX>(c) * u[k] + static_cast<RealX>(s) * v[k]);
    if (flat && std::isfinite(c) && std::isfinite(s))
        p[2] = 0.0f;
    else
        p[2] = static_cast<Real32>(p0[2] + static_cast<RealX>(c) * u[2] + static_cast<RealX>(s) * v[2]);
    BUF_POINT(p[0], p[1], p[2]);
}

bool Flat(const Real32 p0[3], const Real32 u[3], const Real32 v[3])
{
    return PlusZero(p0[2]) && PlusZero(u[2]) && PlusZero(v[2]);
}

} // namespace

void BUF_ARC(Real32 p0x, Real32 p0y, Real32 p0z, Real32 ux, Real32 uy, Real32 uz, Real32 vx, Real32 vy,
             Real32 vz, Real32 r, Real32 a0, Real32 a1, Real32 t, int16_t n)
{
    const Real32 p0[3] = {p0x, p0y, p0z}, u[3] = {ux, uy, uz}, v[3] = {vx, vy, vz};
    const bool flat = Flat(p0, u, v);
    int32_t segments = ArcSegments(r, a0, a1, t, n);
    Real32 step = static_cast<Real32>((static_cast<RealX>(a1) - a0) / segments);
    RealX c0, s0, cStep, sStep;
    CosSinX(a0, &c0, &s0);
    CosSinX(step, &cStep, &sStep);
    Real32 c = static_cast<Real32>(r * c0);
    Real32 s = static_cast<Real32>(r * s0);
    const Real32 cs = static_cast<Real32>(cStep);
    const Real32 sn = static_cast<Real32>(sStep);
    // The running vector is turned by the fixed step and kept in 32 bits at every step, so the
    // interior points are those the stored outlines were made of.
    for (int32_t k = 2; k <= segments; k++) {
        Real32 c2 = static_cast<Real32>(static_cast<RealX>(c) * cs - static_cast<RealX>(s) * sn);
        Real32 s2 = static_cast<Real32>(static_cast<RealX>(c) * sn + static_cast<RealX>(s) * cs);
        c = c2;
        s = s2;
        ArcPoint(p0, u, v, c, s, flat);
    }
}

void BUF_CIRCLE(Real32 p0x, Real32 p0y, Real32 p0z, Real32 ux, Real32 uy, Real32 uz, Real32 vx, Real32 vy,
                Real32 vz, Real32 r, Real32 a0, Real32 a1, Real32 t, int16_t n)
{
    const Real32 p0[3] = {p0x, p0y, p0z}, u[3] = {ux, uy, uz}, v[3] = {vx, vy, vz};
    const bool flat = Flat(p0, u, v);
    RealX c, s;
    BUF_BEGIN();
    CosSinX(a0, &c, &s);
    ArcPoint(p0, u, v, static_cast<Real32>(r * c), static_cast<Real32>(r * s), flat);
    BUF_ARC(p0x, p0y, p0z, ux, uy, uz, vx, vy, vz, r, a0, a1, t, n);
    CosSinX(a1, &c, &s);
    ArcPoint(p0, u, v, static_cast<Real32>(r * c), static_cast<Real32>(r * s), flat);
}

void BUF_LABEL(const Text &s, Real32 x, Real32 y, Real32 z, Real32 sinA, Real32 cosA, Real32 h, Real32 w,
               int16_t glyphSet)
{
    RealX halfLen = static_cast<RealX>(s.size()) * w / 2;
    RealX halfH = static_cast<RealX>(h) / 2;
    // A baseline pointing leftwards is turned half a turn, so a label never reads upside down.
    if (cosA < 0) {
        sinA = -sinA;
        cosA = -cosA;
    }
    RealX ux = cosA, uy = sinA, vx = -sinA, vy = cosA;
    Real32 p1[3] = {static_cast<Real32>(x - halfLen * ux - halfH * vx),
                    static_cast<Real32>(y - halfLen * uy - halfH * vy), z};
    Real32 p2[3] = {static_cast<Real32>(x + halfLen * ux - halfH * vx),
                    static_cast<Real32>(y + halfLen * uy - halfH * vy), z};
    Real32 p3[3] = {static_cast<Real32>(x - halfLen * ux + halfH * vx),
                    static_cast<Real32>(y - halfLen * uy + halfH * vy), z};
    BUF_TEXT(s, p1, p2, p3, glyphSet);
}
