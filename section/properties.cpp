// The polygon integration of profile outlines and their combination by the parallel-axis rule.
//
// Each profile is integrated at its own reference point and the section is summed about slot 1's
// reference point; both are moved back to section coordinates only at the end. Summed about the
// section origin, the 32-bit sums would lose the moments to cancellation as soon as the section lies
// far from it (a 10 x 20 rectangle at (3000, 3000) would get Jx half again too large and a negative
// Jy).
#include "section/properties.h"

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profiles.h"

SectionPropertiesRecord SectionProperties;

namespace {

// One profile's results, its centroid relative to its own reference point.
struct ProfileMoments {
    Real32 a, xc, yc, jx, jy, jxy;
};

// The greatest coordinate a kept outline's closed elements reach, as its exponent field: every |x| and
// |y| lies below 2^(field - 126), and infinities and NaNs give 255. The bits of |x| without the sign
// order as the values do, and the loop runs four floats at a time.
uint32_t ExponentField(const OutlineView &v)
{
    int32_t largest = 0;
    for (int e = 1; e <= v.ElementCount; ++e) {
        int16_t start, last;
        OutlinePoints{&v}.Range(static_cast<int16_t>(e), &start, &last);
        if (start <= 0 || last < start)
            continue;
        for (int j = start; j <= last; ++j) {
            uint32_t bx, by;
            std::memcpy(&bx, v.X + j, sizeof bx);
            std::memcpy(&by, v.Y + j, sizeof by);
            const int32_t mx = static_cast<int32_t>(bx & 0x7fffffffu), my = static_cast<int32_t>(by & 0x7fffffffu);
            largest = mx > largest ? mx : largest;
            largest = my > largest ? my : largest;
        }
    }
    return static_cast<uint32_t>(largest) >> 23;
}

// Coordinates below 2^27 keep every edge's terms below 2^112 (the second moments' are the largest,
// below 2^(4e + 4)) and the sums of at most 2048 edges below 2^123 even with every rounding upwards:
// no sum can then be held, and the sums need no check. Kept outlines hold at most 1400 points.
constexpr uint32_t UNHELD_EXPONENT_FIELD = 126 + 27;
static_assert(BUF_MEMORY_POINTS <= 2048, "the bound counts at most 2048 edges");

#if defined(__SSE2__)
// The floats p[0] and p[1] as two doubles.
inline __m128d Pair(const Real32 *p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p))));
}

// The six 32-bit sums as three pairs of floats, each widened, added to and rounded back as one.
struct PackedSums {
    __m128 aSx, syIxx, iyyIxy;
};

inline __m128 AddPair(__m128 sums, __m128d terms)
{
    return _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(sums), terms));
}

inline void AddTerms(PackedSums *s, const ShoelaceTerms &t)
{
    s->aSx = AddPair(s->aSx, _mm_set_pd(t.sx, t.a));
    s->syIxx = AddPair(s->syIxx, _mm_set_pd(t.ixx, t.sy));
    s->iyyIxy = AddPair(s->iyyIxy, _mm_set_pd(t.ixy, t.iyy));
}

// The edges ending at points i and i + 1 (from i - 1 and i), their terms formed side by side by the
// operations of SHOELACE_TERMS and added in their order.
inline void AddTwoEdges(PackedSums *s, const Real32 *X, const Real32 *Y, int i)
{
    const __m128d x = Pair(X + i), y = Pair(Y + i), xp = Pair(X + i - 1), yp = Pair(Y + i - 1);
    const __m128d two = _mm_set1_pd(2);
    const __m128d xyp = _mm_mul_pd(x, yp), xpy = _mm_mul_pd(xp, y);
    const __m128d c = _mm_sub_pd(xyp, xpy);
    const __m128d sx = _mm_mul_pd(_mm_add_pd(x, xp), c);
    const __m128d sy = _mm_mul_pd(_mm_add_pd(y, yp), c);
    const __m128d ixx = _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(y, y), _mm_mul_pd(y, yp)), _mm_mul_pd(yp, yp)), c);
    const __m128d iyy = _mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(x, xp)), _mm_mul_pd(xp, xp)), c);
    const __m128d ixy = _mm_mul_pd(
        _mm_add_pd(_mm_add_pd(_mm_add_pd(xyp, _mm_mul_pd(_mm_mul_pd(two, x), y)), _mm_mul_pd(_mm_mul_pd(two, xp), yp)),
                   xpy),
        c);
    s->aSx = AddPair(s->aSx, _mm_unpacklo_pd(c, sx));
    s->syIxx = AddPair(s->syIxx, _mm_unpacklo_pd(sy, ixx));
    s->iyyIxy = AddPair(s->iyyIxy, _mm_unpacklo_pd(iyy, ixy));
    s->aSx = AddPair(s->aSx, _mm_unpackhi_pd(c, sx));
    s->syIxx = AddPair(s->syIxx, _mm_unpackhi_pd(sy, ixx));
    s->iyyIxy = AddPair(s->iyyIxy, _mm_unpackhi_pd(iyy, ixy));
}
#endif

// The sums over the closed elements of a kept outline whose coordinates hold none of them: the same
// terms added to the same 32-bit sums in the same order as SHOELACE_EDGE adds them; where the machine
// has SSE2 the terms of two edges at a time, and the sums two by two.
ShoelaceSums UnheldShoelace(const OutlineView &v)
{
    const Real32 *const X = v.X, *const Y = v.Y;
#if defined(__SSE2__)
    PackedSums sums{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    for (int e = 1; e <= v.ElementCount; ++e) {
        int16_t start, last;
        OutlinePoints{&v}.Range(static_cast<int16_t>(e), &start, &last);
        if (start <= 0 || last < start)
            continue;
        AddTerms(&sums, SHOELACE_TERMS(X[last], Y[last], X[start], Y[start]));
        int j = start + 1;
        for (; j + 1 <= last; j += 2)
            AddTwoEdges(&sums, X, Y, j);
        if (j <= last)
            AddTerms(&sums, SHOELACE_TERMS(X[j - 1], Y[j - 1], X[j], Y[j]));
    }
    float lanes[3][4];
    _mm_storeu_ps(lanes[0], sums.aSx);
    _mm_storeu_ps(lanes[1], sums.syIxx);
    _mm_storeu_ps(lanes[2], sums.iyyIxy);
    return ShoelaceSums{lanes[0][0], lanes[0][1], lanes[1][0], lanes[1][1], lanes[2][0], lanes[2][1]};
#else
    Real32 A = 0, Sx = 0, Sy = 0, Ixx = 0, Iyy = 0, Ixy = 0;
    for (int e = 1; e <= v.ElementCount; ++e) {
        int16_t start, last;
        OutlinePoints{&v}.Range(static_cast<int16_t>(e), &start, &last);
        if (start <= 0 || last < start)
            continue;
        double xp = X[last], yp = Y[last];
        for (int j = start; j <= last; ++j) {
            const double x = X[j], y = Y[j];
            const ShoelaceTerms t = SHOELACE_TERMS(xp, yp, x, y);
            A = static_cast<Real32>(A + t.a);
            Sx = static_cast<Real32>(Sx + t.sx);
            Sy = static_cast<Real32>(Sy + t.sy);
            Ixx = static_cast<Real32>(Ixx + t.ixx);
            Iyy = static_cast<Real32>(Iyy + t.iyy);
            Ixy = static_cast<Real32>(Ixy + t.ixy);
            xp = x;
            yp = y;
        }
    }
    return ShoelaceSums{A, Sx, Sy, Ixx, Iyy, Ixy};
#endif
}

} // namespace

ShoelaceSums SECT_SHOELACE(const OutlinePoints &points)
{
    if (points.kept && ExponentField(*points.kept) <= UNHELD_EXPONENT_FIELD)
        return UnheldShoelace(*points.kept);
    ShoelaceSums sums{0, 0, 0, 0, 0, 0};
    Real32 px = 0, py = 0;
    const int elements = points.ElementCount();
    for (int e = 1; e <= elements; ++e) {
        int16_t start, last;
        points.Range(static_cast<int16_t>(e), &start, &last);
        if (start <= 0 || last < start)
            continue; // hatching pairs and empty elements enclose nothing
        // The previous point starts as the last one, so the closing edge is always included.
        points.Get(last, &px, &py);
        double xp = px, yp = py;
        for (int j = start; j <= last; ++j) {
            points.Get(j, &px, &py);
            SHOELACE_EDGE(xp, yp, px, py, &sums);
            xp = px;
            yp = py;
        }
    }
    return sums;
}

namespace {

// The moments last made from each slot's sums: the same sums give the same moments, so they are taken
// again rather than divided out anew. The sums are those of the kept outline stamped outlineStamp (0:
// of no kept outline), whose summing held heldInSums values.
struct KeptMomentsRecord {
    bool kept;
    ShoelaceSums sums;
    ProfileMoments moments;
    uint64_t outlineStamp;
    uint32_t heldInSums;
};
KeptMomentsRecord KeptMoments[MAX_PROFILES + 1];

void Moments(const ShoelaceSums &sums, ProfileMoments *m);

// Integrates slot n with the shoelace formulas over its outline at (0, 0). False for a bolt, which
// has no area and is not generated, and for a slot outside the table. With sumsAgain false, sums over
// the very points last summed (the same kept outline) are taken again, with the values their summing
// held counted again, as a new summing would count them; the section's properties sum every time.
bool Integrate(int16_t n, ProfileMoments *m, bool sumsAgain)
{
    *m = ProfileMoments{};
    if (n < 1 || n > MAX_PROFILES)
        return false;
    int16_t kind, mirror;
    Real32 x0, y0, angle;
    PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
    if (!PROF_HAS_AREA(kind))
        return false;
    OutlineView view;
    const OutlinePoints points = PROF_OUTLINE_POINTS(n, 0.0f, 0.0f, &view);
    const uint64_t stamp = points.kept ? view.Stamp : 0;
    KeptMomentsRecord &kept = KeptMoments[n];
    if (!sumsAgain && stamp != 0 && kept.kept && kept.outlineStamp == stamp) {
        HeldValueCount += kept.heldInSums;
        *m = kept.moments;
        return true;
    }
    const uint32_t heldBefore = HeldValueCount;
    const ShoelaceSums sums = SECT_SHOELACE(points);
    const uint32_t held = HeldValueCount - heldBefore;
    if (kept.kept && std::memcmp(&kept.sums, &sums, sizeof sums) == 0) {
        *m = kept.moments;
        kept.outlineStamp = stamp;
        kept.heldInSums = held;
        return true;
    }
    Moments(sums, m);
    kept.kept = true;
    kept.sums = sums;
    kept.moments = *m;
    kept.outlineStamp = stamp;
    kept.heldInSums = held;
    return true;
}

// The moments of one profile from its sums.
void Moments(const ShoelaceSums &sums, ProfileMoments *m)
{
    const Real32 A = sums.A, Sx = sums.Sx, Sy = sums.Sy;
    Real32 Ixx = sums.Ixx, Iyy = sums.Iyy, Ixy = sums.Ixy;

    const RealX half = static_cast<RealX>(A) / 2;
    const RealX k = half != 0 ? 1 / half : 0;
    m->xc = SaturatedReal32(Sx / 6.0L * k);
    m->yc = SaturatedReal32(Sy / 6.0L * k);
    m->a = SaturatedReal32(half);
    // Counter-clockwise contours give a negative sum with this sign; a hole, running the other way,
    // is subtracted either way, and the centroid needs no correction.
    if (m->a < 0) {
        m->a = -m->a;
        Ixx = -Ixx;
        Iyy = -Iyy;
        Ixy = -Ixy;
    }
    const RealX a = m->a;
    m->jx = SaturatedReal32(Ixx / 12.0L - a * m->yc * m->yc);
    m->jy = SaturatedReal32(Iyy / 12.0L - a * m->xc * m->xc);
    m->jxy = SaturatedReal32(Ixy / 24.0L - a * m->xc * m->yc);
}

} // namespace

void SECT_PROPS_START(void)
{
    for (KeptMomentsRecord &k : KeptMoments)
        k = KeptMomentsRecord{};
}

void PROF_PROPS(int16_t n, Real32 *a, Real32 *xc, Real32 *yc, Real32 *jx, Real32 *jy, Real32 *jxy)
{
    ProfileMoments m;
    const bool generated = Integrate(n, &m, false);
    int16_t kind = 0, mirror = 0;
    Real32 x0 = 0, y0 = 0, angle = 0;
    if (generated)
        PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
    *a = m.a;
    // A profile without area has no centroid: 0, as for one that makes no outline.
    const bool placed = generated && m.a != 0;
    *xc = placed ? SaturatedReal32(x0 + static_cast<RealX>(m.xc)) : 0.0f;
    *yc = placed ? SaturatedReal32(y0 + static_cast<RealX>(m.yc)) : 0.0f;
    *jx = m.jx;
    *jy = m.jy;
    *jxy = m.jxy;
    if (generated)
        PROF_OUTLINE(n); // the outline left behind stands where the profile is drawn
}

void SECT_PROPS(void)
{
    SectionPropertiesRecord &s = SectionProperties;
    // 32-bit sums about slot 1's reference point (ox, oy).
    Real32 area = 0, sx = 0, sy = 0, jx = 0, jy = 0, jxy = 0;
    RealX ox = 0, oy = 0;
    int16_t last = 0;
    const int count = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= count; ++i) {
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(static_cast<int16_t>(i), &kind, &mirror, &x0, &y0, &angle);
        if (i == 1) {
            ox = x0;
            oy = y0;
        }
        ProfileMoments m;
        if (!Integrate(static_cast<int16_t>(i), &m, true))
            continue;
        last = static_cast<int16_t>(i);
        const RealX a = m.a;
        const RealX xc = (x0 - ox) + m.xc, yc = (y0 - oy) + m.yc;
        area = SaturatedReal32(area + a);
        sx = SaturatedReal32(sx + a * xc);
        sy = SaturatedReal32(sy + a * yc);
        jx = SaturatedReal32(jx + (m.jx + a * yc * yc));
        jy = SaturatedReal32(jy + (m.jy + a * xc * xc));
        jxy = SaturatedReal32(jxy + (m.jxy + a * xc * yc));
    }

    s.Area = area;
    s.Xt = sx;
    s.Yt = sy;
    s.Jx = jx;
    s.Jy = jy;
    s.Jxy = jxy;
    if (area != 0) {
        const Real32 xt = SaturatedReal32(sx / static_cast<RealX>(area));
        const Real32 yt = SaturatedReal32(sy / static_cast<RealX>(area));
        s.Jx = SaturatedReal32(jx - static_cast<RealX>(area) * yt * yt);
        s.Jy = SaturatedReal32(jy - static_cast<RealX>(area) * xt * xt);
        s.Jxy = SaturatedReal32(jxy - static_cast<RealX>(area) * xt * yt);
        s.Xt = SaturatedReal32(ox + xt);
        s.Yt = SaturatedReal32(oy + yt);
    }

    RealX alpha = 0;
    const RealX spread = static_cast<RealX>(s.Jy) - s.Jx;
    if (spread != 0)
        alpha = std::atan(2 * static_cast<RealX>(s.Jxy) / spread) / 2;
    s.Alpha = static_cast<Real32>(alpha);
    s.SinAlpha = static_cast<Real32>(std::sin(static_cast<RealX>(s.Alpha)));
    s.CosAlpha = static_cast<Real32>(std::cos(static_cast<RealX>(s.Alpha)));

    if (last > 0)
        PROF_OUTLINE(last); // the outline left behind stands where the last profile is drawn
}
