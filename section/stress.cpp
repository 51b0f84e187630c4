// The stress field under unsymmetric bending with axial force, and the neutral-line extents and
// diagram size that the section picture draws.
#include "section/stress.h"

#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profiles.h"

StressStateRecord StressState;

namespace {

// Below this the x part of the gradient counts as none and the neutral line is taken horizontal.
constexpr RealX GRADIENT_X_NEGLIGIBLE = 1e-6L;

// Widens the extents of *st along and across the neutral line by the point (x, y) and takes the
// stresses at the extreme fibres found.
inline void Widen(const StressFieldRecord &field, Real32 xt, Real32 yt, RealX dirX, RealX dirY, Real32 x, Real32 y,
                  StressStateRecord *st)
{
    const RealX dx = static_cast<RealX>(x) - xt, dy = static_cast<RealX>(y) - yt;
    const Real32 u = SaturatedReal32(dx * dirX + dy * dirY);
    const Real32 w = SaturatedReal32(-dx * dirY + dy * dirX);
    // Strict comparisons: among points with equal w the first one found keeps its stress.
    if (u < st->UMin)
        st->UMin = u;
    else if (u > st->UMax)
        st->UMax = u;
    if (w < st->WMin) {
        st->WMin = w;
        st->SigmaAtWMin = SECT_SIGMA(field, x, y);
    } else if (w > st->WMax) {
        st->WMax = w;
        st->SigmaAtWMax = SECT_SIGMA(field, x, y);
    }
}

// Widens the extents of st along and across the neutral line by points 1..count and takes the
// stresses at the extreme fibres found.
void Extents(const StressFieldRecord &field, Real32 xt, Real32 yt, const OutlinePoints &points,
             StressStateRecord *state)
{
    StressStateRecord st = *state; // a local copy, so the loop keeps the extents in registers
    const RealX dirX = st.DirX, dirY = st.DirY;
    const int count = points.PointCount();
    Real32 x = 0, y = 0;
    for (int j = 1; j <= count; ++j) {
        points.Get(j, &x, &y);
        Widen(field, xt, yt, dirX, dirY, x, y, &st);
    }
    *state = st;
}

// The extents of u and w that one outline's points reach, computed in double precision.
struct RoughExtents {
    double uMin, uMax, wMin, wMax;
};

// u and w of a point in double precision, by the long-double formulas of Widen.
inline void Rough(double dirX, double dirY, double xt, double yt, Real32 x, Real32 y, double *u, double *w)
{
    const double dx = x - xt, dy = y - yt;
    *u = dx * dirX + dy * dirY;
    *w = -dx * dirY + dy * dirX;
}

#if defined(__SSE2__)
// The floats p[0] and p[1] as two doubles.
inline __m128d Pair(const Real32 *p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p))));
}
#endif

// The rough extents of one outline's points, with the largest |dx| and |dy| so far and a sum that
// turns NaN where any of them is NaN. Two points at a time where the machine has SSE2.
RoughExtents RoughPass(const OutlineView &v, double dirX, double dirY, double xt, double yt, double *largestDx,
                       double *largestDy, double *probe)
{
    RoughExtents r{HUGE_VAL, -HUGE_VAL, HUGE_VAL, -HUGE_VAL};
    int j = 1;
#if defined(__SSE2__)
    const __m128d cx = _mm_set1_pd(dirX), cy = _mm_set1_pd(dirY), tx = _mm_set1_pd(xt), ty = _mm_set1_pd(yt);
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d uMin = _mm_set1_pd(HUGE_VAL), uMax = _mm_set1_pd(-HUGE_VAL), wMin = uMin, wMax = uMax;
    __m128d ldx = _mm_setzero_pd(), ldy = ldx, sum = ldx;
    for (; j + 1 <= v.PointCount; j += 2) {
        const __m128d dx = _mm_sub_pd(Pair(v.X + j), tx), dy = _mm_sub_pd(Pair(v.Y + j), ty);
        const __m128d u = _mm_add_pd(_mm_mul_pd(dx, cx), _mm_mul_pd(dy, cy));
        const __m128d w = _mm_add_pd(_mm_mul_pd(_mm_xor_pd(dx, sign), cy), _mm_mul_pd(dy, cx));
        const __m128d adx = _mm_andnot_pd(sign, dx), ady = _mm_andnot_pd(sign, dy);
        sum = _mm_add_pd(sum, _mm_add_pd(adx, ady));
        ldx = _mm_max_pd(adx, ldx);
        ldy = _mm_max_pd(ady, ldy);
        uMin = _mm_min_pd(u, uMin);
        uMax = _mm_max_pd(u, uMax);
        wMin = _mm_min_pd(w, wMin);
        wMax = _mm_max_pd(w, wMax);
    }
    double lanes[2];
    const auto lower = [&lanes](__m128d a) { _mm_storeu_pd(lanes, a); return lanes[0] < lanes[1] ? lanes[0] : lanes[1]; };
    const auto upper = [&lanes](__m128d a) { _mm_storeu_pd(lanes, a); return lanes[0] > lanes[1] ? lanes[0] : lanes[1]; };
    r = RoughExtents{lower(uMin), upper(uMax), lower(wMin), upper(wMax)};
    const double dxMost = upper(ldx), dyMost = upper(ldy);
    *largestDx = dxMost > *largestDx ? dxMost : *largestDx;
    *largestDy = dyMost > *largestDy ? dyMost : *largestDy;
    _mm_storeu_pd(lanes, sum);
    *probe += lanes[0] + lanes[1];
#endif
    for (; j <= v.PointCount; ++j) {
        double u, w;
        Rough(dirX, dirY, xt, yt, v.X[j], v.Y[j], &u, &w);
        const double dx = std::fabs(v.X[j] - xt), dy = std::fabs(v.Y[j] - yt);
        *probe += dx + dy;
        *largestDx = dx > *largestDx ? dx : *largestDx;
        *largestDy = dy > *largestDy ? dy : *largestDy;
        r.uMin = u < r.uMin ? u : r.uMin;
        r.uMax = u > r.uMax ? u : r.uMax;
        r.wMin = w < r.wMin ? w : r.wMin;
        r.wMax = w > r.wMax ? w : r.wMax;
    }
    return r;
}

// The loop of Extents over every kept outline of views[1..count] in turn, on the points that can decide
// an extent only. A first pass finds u and w of every point in double precision; they differ from
// the long-double values Widen rounds to 32 bits by at most e = 2^-50 (|dx| + |dy|)(|DirX| + |DirY|)
// (three roundings each way, at 53 or more bits; an extended unit that computes in 53 bits, as under
// valgrind, included). A point whose rough u lies more than 2e and one 32-bit step above the least
// rough u has a 32-bit u above that of the point found least, so it neither is nor ties with the
// least, and likewise for the greatest and for w; the points within those margins pass through
// Widen in their order, as every point did. Where the bounds show that no u, w or stress of any point
// can go beyond the 32-bit range, none would have been held, and leaving the other points out
// changes no count; false, with nothing done, where they do not.
bool QuickExtents(const StressFieldRecord &field, Real32 xt, Real32 yt, const OutlineView *views, int count,
                  StressStateRecord *state)
{
    const double dirX = state->DirX, dirY = state->DirY;
    RoughExtents rough[MAX_PROFILES + 1];
    // the extents the loop starts from take part as a point would
    RoughExtents all{state->UMin, state->UMax, state->WMin, state->WMax};
    double largestDx = 0, largestDy = 0, probe = 0;
    for (int p = 1; p <= count; ++p) {
        const RoughExtents r = RoughPass(views[p], dirX, dirY, xt, yt, &largestDx, &largestDy, &probe);
        rough[p] = r;
        all.uMin = r.uMin < all.uMin ? r.uMin : all.uMin;
        all.uMax = r.uMax > all.uMax ? r.uMax : all.uMax;
        all.wMin = r.wMin < all.wMin ? r.wMin : all.wMin;
        all.wMax = r.wMax > all.wMax ? r.wMax : all.wMax;
    }
    const double reach = (largestDx + largestDy) * 1.001, most = std::numeric_limits<float>::max();
    const double sigma = (largestDx * std::fabs(field.Gx) + std::fabs(field.Sigma0) + largestDy * std::fabs(field.Gy)) * 1.001;
    if (!(probe == probe) || !(reach < most) || !(sigma < most) || field.Xt != xt || field.Yt != yt ||
        !(std::fabs(dirX) <= 1 && std::fabs(dirY) <= 1))
        return false;
    const double e = std::ldexp(reach * (std::fabs(dirX) + std::fabs(dirY)), -50) + 0x1p-1000;
    // One 32-bit step at the size of v, and more.
    const auto step = [e](double v) { return std::ldexp(std::fabs(v) + e, -22) + 0x1p-148; };
    const double uLow = all.uMin + 2 * e + step(all.uMin), uHigh = all.uMax - 2 * e - step(all.uMax);
    const double wLow = all.wMin + 2 * e + step(all.wMin), wHigh = all.wMax - 2 * e - step(all.wMax);

    StressStateRecord st = *state;
    const RealX dirXX = st.DirX, dirYX = st.DirY;
    for (int p = 1; p <= count; ++p) {
        const RoughExtents &r = rough[p];
        if (!(r.uMin <= uLow || r.uMax >= uHigh || r.wMin <= wLow || r.wMax >= wHigh))
            continue;
        const OutlineView &v = views[p];
        for (int j = 1; j <= v.PointCount; ++j) {
            double u, w;
            Rough(dirX, dirY, xt, yt, v.X[j], v.Y[j], &u, &w);
            if (u <= uLow || u >= uHigh || w <= wLow || w >= wHigh)
                Widen(field, xt, yt, dirXX, dirYX, v.X[j], v.Y[j], &st);
        }
    }
    *state = st;
    return true;
}

// What the extents of a stress computation are found from, compared bit for bit.
struct ExtentsInput {
    StressFieldRecord field;
    Real32 xt, yt, dirX, dirY;
    int32_t count;
    OutlineKey keys[MAX_PROFILES + 1]; // those of slots 1..count, the rest zero
};

// The stress state found by the last computation's loop over the outlines, with what it was found
// from: the same field over the same outlines finds the same extents and extreme-fibre stresses, so
// they are taken again.
struct KeptExtentsRecord {
    bool kept;
    ExtentsInput input;
    StressStateRecord state; // as the loop left it; the diagram is sized afterwards
};
KeptExtentsRecord KeptExtents;

} // namespace

void SECT_START(void)
{
    SectionProperties = SectionPropertiesRecord{};
    StressState = StressStateRecord{};
    std::memset(&KeptExtents, 0, sizeof KeptExtents);
    SECT_PROPS_START();
}

void SECT_FIELD(Real32 n, Real32 mx, Real32 my, Real32 xf, Real32 yf, Real32 area, Real32 xt, Real32 yt,
                Real32 jx, Real32 jy, Real32 jxy, StressFieldRecord *field)
{
    field->Xt = xt;
    field->Yt = yt;
    // Moments about the centroidal axes, with those of the eccentric force.
    const RealX mxc = mx + static_cast<RealX>(n) * (static_cast<RealX>(yf) - yt);
    const RealX myc = my + static_cast<RealX>(n) * (static_cast<RealX>(xf) - xt);
    RealX gx = 0, gy = 0;
    if (jx > 0 && jy > 0) {
        const RealX d = 1 - static_cast<RealX>(jxy) * jxy / jx / jy;
        // Jxy^2 <= Jx Jy for every real figure; d at or below 0 means no bending stiffness at all.
        if (d > 0) {
            gx = (myc - mxc * jxy / jx) / jy / d;
            gy = (mxc - myc * jxy / jy) / jx / d;
        }
    }
    field->Gx = SaturatedReal32(gx);
    field->Gy = SaturatedReal32(gy);
    field->Sigma0 = area != 0 ? SaturatedReal32(static_cast<RealX>(n) / area) : 0.0f;
}

void SECT_STRESS(Real32 n, Real32 mx, Real32 my, Real32 xf, Real32 yf, Real32 area, Real32 xt, Real32 yt,
                 Real32 jx, Real32 jy, Real32 jxy)
{
    StressFieldRecord field;
    SECT_FIELD(n, mx, my, xf, yf, area, xt, yt, jx, jy, jxy, &field);
    StressStateRecord &st = StressState;

    // The unit gradient; a vanishing x part falls back to straight up.
    RealX ux = 0, uy = 0;
    const RealX length = std::sqrt(static_cast<RealX>(field.Gx) * field.Gx + static_cast<RealX>(field.Gy) * field.Gy);
    if (length != 0) {
        ux = field.Gx / length;
        uy = field.Gy / length;
    }
    if (std::fabs(static_cast<RealX>(field.Gx)) <= GRADIENT_X_NEGLIGIBLE) {
        ux = 0;
        uy = 1;
    }
    // The neutral line runs a quarter turn clockwise from the gradient.
    st.DirX = static_cast<Real32>(uy);
    st.DirY = static_cast<Real32>(-ux);

    st.SigmaAtWMin = field.Sigma0;
    st.SigmaAtWMax = field.Sigma0;
    st.UMin = st.UMax = st.WMin = st.WMax = 0.0f;
    const int count = PROF_SLOTS_IN_USE();
    ExtentsInput input;
    std::memset(&input, 0, sizeof input);
    input.field = field;
    input.xt = xt;
    input.yt = yt;
    input.dirX = st.DirX;
    input.dirY = st.DirY;
    input.count = count;
    for (int i = 1; i <= count; ++i)
        input.keys[i] = PROF_OUTLINE_KEY(static_cast<int16_t>(i), ProfileTable.X[i], ProfileTable.Y[i]);
    KeptExtentsRecord &kept = KeptExtents;
    if (kept.kept && std::memcmp(&kept.input, &input, sizeof input) == 0) {
        st = kept.state; // its directions are those just set, which the input holds
    } else {
        bool allKept = true;
        OutlineView views[MAX_PROFILES + 1];
        for (int i = 1; i <= count; ++i) {
            const int16_t slot = static_cast<int16_t>(i);
            const OutlinePoints points = PROF_OUTLINE_POINTS(slot, ProfileTable.X[slot], ProfileTable.Y[slot], &views[i]);
            if (points.kept)
                continue;
            // an outline in the buffer: the loop point by point over every outline, those before
            // from their kept points, this one from the buffer and the rest as they come
            allKept = false;
            for (int k = 1; k < i; ++k)
                Extents(field, xt, yt, OutlinePoints{&views[k]}, &st);
            Extents(field, xt, yt, points, &st);
            for (int k = i + 1; k <= count; ++k) {
                const int16_t other = static_cast<int16_t>(k);
                OutlineView view;
                Extents(field, xt, yt,
                        PROF_OUTLINE_POINTS(other, ProfileTable.X[other], ProfileTable.Y[other], &view), &st);
            }
            break;
        }
        if (allKept && !QuickExtents(field, xt, yt, views, count, &st)) {
            for (int i = 1; i <= count; ++i)
                Extents(field, xt, yt, OutlinePoints{&views[i]}, &st);
        }
        // Outlines read through the overflow file are not trusted to read the same again.
        kept.kept = allKept;
        kept.input = input;
        kept.state = st;
    }
    if (count > 0)
        PROF_OUTLINE(static_cast<int16_t>(count)); // the last outline stays in the buffer

    const RealX extent = std::fmax(static_cast<RealX>(st.UMax) - st.UMin, static_cast<RealX>(st.WMax) - st.WMin);
    const RealX largest = std::fmax(std::fabs(static_cast<RealX>(st.SigmaAtWMin)),
                                    std::fabs(static_cast<RealX>(st.SigmaAtWMax)));
    st.DiagramSize = SaturatedReal32(std::fmax(0.1L * extent, 10.0L));
    st.DiagramScale = 1.0f;
    if (largest != 0)
        st.DiagramScale = SaturatedReal32(2 * static_cast<RealX>(st.DiagramSize) / largest);
}
