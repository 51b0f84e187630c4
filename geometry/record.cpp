// Recording of arcs, circles and text labels into the geometry buffer.
#include <cmath>
#include <cstring>
#include <limits>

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

// The running vector of an arc depends on r, a0, a1, t and n alone, not on the centre nor on the
// plane: every fillet of a profile has the same radius and sweep, and every outline is made twice (at
// its place and at the origin), so the sequences made are kept and read again.
struct ArcKey {
    uint32_t r, a0, a1, t; // the bits of the floats the sequence is made of
    int32_t n;
    bool operator==(const ArcKey &o) const { return r == o.r && a0 == o.a0 && a1 == o.a1 && t == o.t && n == o.n; }
};

struct ArcSequence {
    ArcKey key;
    bool used;
    int32_t count; // the interior points, segments - 1
    int32_t first; // where its c and s stand in the store's pool
};

constexpr unsigned ARC_SEQUENCES = 128; // entries, chosen by the top 7 bits of a hash of the key
constexpr int32_t ARC_POOL = 8192;       // the interior points of all sequences kept at once

struct ArcSequenceStore {
    ArcSequence entry[ARC_SEQUENCES];
    int32_t filled; // the pool's points in use; a full pool is emptied with every entry
    Real32 c[ARC_POOL], s[ARC_POOL];
};
// One, as the buffer the arcs are recorded into is one; a memo of pure values that needs no start.
ArcSequenceStore ArcSequences;

uint32_t Bits(Real32 f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The running vector (c, s) of an arc and the fixed step (cs, sn) it is turned by. It is kept in 32
// bits at every step, so the interior points are those the stored outlines were made of.
struct RunningVector {
    Real32 c, s, cs, sn;
};

RunningVector ArcStart(Real32 r, Real32 a0, Real32 a1, int32_t segments)
{
    const Real32 step = static_cast<Real32>((static_cast<RealX>(a1) - a0) / segments);
    RealX c0, s0, cStep, sStep;
    CosSinX(a0, &c0, &s0);
    CosSinX(step, &cStep, &sStep);
    return RunningVector{static_cast<Real32>(r * c0), static_cast<Real32>(r * s0), static_cast<Real32>(cStep),
                         static_cast<Real32>(sStep)};
}

void ArcNext(RunningVector *v)
{
    const Real32 c2 = static_cast<Real32>(static_cast<RealX>(v->c) * v->cs - static_cast<RealX>(v->s) * v->sn);
    const Real32 s2 = static_cast<Real32>(static_cast<RealX>(v->c) * v->sn + static_cast<RealX>(v->s) * v->cs);
    v->c = c2;
    v->s = s2;
}

// The sequence of an arc of at most 300 segments, made now unless it is kept.
const ArcSequence &Sequence(Real32 r, Real32 a0, Real32 a1, Real32 t, int16_t n, int32_t segments)
{
    ArcSequenceStore &store = ArcSequences;
    const ArcKey key{Bits(r), Bits(a0), Bits(a1), Bits(t), n};
    const uint64_t mixed = ((static_cast<uint64_t>(key.r) << 32 | key.a1) ^ (static_cast<uint64_t>(key.a0 ^ key.t) << 16) ^
                            static_cast<uint16_t>(n)) * 0x9E3779B97F4A7C15ull;
    ArcSequence &q = store.entry[mixed >> 57];
    if (q.used && q.key == key)
        return q;
    const int32_t count = segments - 1;
    if (store.filled + count > ARC_POOL) {
        for (ArcSequence &e : store.entry)
            e.used = false;
        store.filled = 0;
    }
    q.used = true;
    q.key = key;
    q.count = count;
    q.first = store.filled;
    store.filled += count;
    Real32 *const c = store.c + q.first, *const s = store.s + q.first;
    RunningVector run = ArcStart(r, a0, a1, segments);
    for (int32_t k = 0; k < count; k++) {
        ArcNext(&run);
        c[k] = run.c;
        s[k] = run.s;
    }
    return q;
}

// Whether one of a and b is 1 or -1 and the other +0 or -0.
bool UnitAndZero(Real32 a, Real32 b)
{
    return (std::fabs(a) == 1 && b == 0) || (a == 0 && std::fabs(b) == 1);
}

// The points of an arc whose axes U and V are quarter directions in the plane z = +0 (every outline's
// fillets and rings), written straight into the buffer's memory. In each coordinate one of c·u and s·v
// is c or s itself and the other a zero, both exact, so the long-double sum p0 + c·u + s·v rounds to
// 32 bits once or twice in wide precision after operations on 24-bit numbers: with 53 or more bits
// of intermediate precision that is the float sum's own rounding, also for the signs of zeros, so the
// same expression in 32 bits gives the same numbers. A c or s that is not finite makes a coordinate
// infinite or NaN, and so does a sum beyond the 32-bit range: where the points are not all finite they
// are taken back, and the caller records them one by one.
bool QuarterArcPoints(const Real32 p0[3], const Real32 u[3], const Real32 v[3], const ArcSequence &q)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (!UnitAndZero(u[0], v[0]) || !UnitAndZero(u[1], v[1]))
        return false;
    if (g.PointCount < 0 || g.PointCount + q.count > BUF_MEMORY_POINTS)
        return false;
    const int first = g.PointCount + 1;
    Real32 *const x = g.X + first, *const y = g.Y + first, *const z = g.Z + first;
    const Real32 *const c = ArcSequences.c + q.first, *const s = ArcSequences.s + q.first;
    const Real32 px = p0[0], py = p0[1], ux = u[0], uy = u[1], vx = v[0], vy = v[1];
    for (int32_t k = 0; k < q.count; k++) {
        x[k] = (px + c[k] * ux) + s[k] * vx;
        y[k] = (py + c[k] * uy) + s[k] * vy;
        z[k] = 0.0f;
    }
    if (!BUF_ALL_FINITE(x, y, q.count))
        return false;
    g.PointCount = static_cast<int16_t>(g.PointCount + q.count);
    return true;
}

} // namespace

void BUF_ARC(Real32 p0x, Real32 p0y, Real32 p0z, Real32 ux, Real32 uy, Real32 uz, Real32 vx, Real32 vy,
             Real32 vz, Real32 r, Real32 a0, Real32 a1, Real32 t, int16_t n)
{
    const Real32 p0[3] = {p0x, p0y, p0z}, u[3] = {ux, uy, uz}, v[3] = {vx, vy, vz};
    const bool flat = Flat(p0, u, v);
    const int32_t segments = ArcSegments(r, a0, a1, t, n);
    if (segments > kMaxArcSegments) {
        // more points than a sequence holds, asked for by number: turned here point by point
        RunningVector run = ArcStart(r, a0, a1, segments);
        for (int32_t k = 2; k <= segments; k++) {
            ArcNext(&run);
            ArcPoint(p0, u, v, run.c, run.s, flat);
        }
        return;
    }
    const ArcSequence &q = Sequence(r, a0, a1, t, n, segments);
    if (flat && QuarterArcPoints(p0, u, v, q))
        return;
    const Real32 *const c = ArcSequences.c + q.first, *const s = ArcSequences.s + q.first;
    for (int32_t k = 0; k < q.count; k++)
        ArcPoint(p0, u, v, c[k], s[k], flat);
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
