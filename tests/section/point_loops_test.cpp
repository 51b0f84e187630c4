// The loops over outline points, against the point-by-point arithmetic they stand for: the shoelace
// sums, the stress extents and the mirror and turn of the outlines, bit for bit and with the same
// count of held values, on ordinary sections and on ones made to take every other way.
#include "tests/section/analysis_fixture.h"

#include <cmath>
#include <filesystem>
#include <cstring>
#include <limits>
#include <vector>

#include "section/outline.h"
#include "section/properties.h"
#include "tests/support/buffer_points.h"
#include "tests/support/files.h"

namespace {

bool SameBits(const void *a, const void *b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

// A small generator of its own, so every run checks the same cases.
struct Lcg {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    Real32 Uniform(Real32 low, Real32 high) { return low + (high - low) * static_cast<Real32>(Next()) / 16777216.0f; }
};

// An outline of its own arrays, read as a kept one.
struct SyntheticOutline {
    std::vector<Real32> x, y, z;
    std::vector<int16_t> start;
    OutlineView View() const
    {
        return OutlineView{x.data(), y.data(), z.data(), start.data(), static_cast<int16_t>(x.size() - 1),
                           static_cast<int16_t>(start.size() - 2), 1};
    }
};

// Elements of random lengths (closed rings, hatching pairs, an empty one) with coordinates of the
// given size, some of them zeros of either sign or far smaller.
SyntheticOutline RandomOutline(Lcg *r, Real32 size)
{
    SyntheticOutline o;
    o.x.push_back(0);
    o.y.push_back(0);
    o.z.push_back(0);
    const int elements = 1 + static_cast<int>(r->Next() % 5);
    o.start.push_back(static_cast<int16_t>(elements));
    for (int e = 0; e < elements; e++) {
        const int16_t first = static_cast<int16_t>(o.x.size());
        const bool pairs = r->Next() % 6 == 0;
        const int points = r->Next() % 9 == 0 ? 0 : 2 + static_cast<int>(r->Next() % 120);
        for (int k = 0; k < points; k++) {
            Real32 px = r->Uniform(-size, size), py = r->Uniform(-size, size);
            switch (r->Next() % 12) {
            case 0: px = 0.0f; break;
            case 1: py = -0.0f; break;
            case 2: px *= 1e-30f; break;
            default: break;
            }
            o.x.push_back(px);
            o.y.push_back(py);
            o.z.push_back(0);
        }
        o.start.push_back(pairs ? static_cast<int16_t>(-first) : first);
    }
    o.start.push_back(static_cast<int16_t>(o.x.size())); // the end marker
    return o;
}

// Outlines whose sums stay far inside the 32-bit range, ones near the size past which a sum could
// be held, and ones whose sums are held, some with a single point beyond everything else.
TEST_F(AnalysisTest, ShoelaceSumsAreThoseOfTheEdgeLoop)
{
    Lcg r{7};
    const Real32 sizes[] = {1e-20f, 1, 150, 3e4f, 6e7f, 1.3e8f, 2.7e8f, 5e8f, 1e10f, 1e20f, 1e38f};
    int held = 0;
    for (int round = 0; round < 1000; round++) {
        SyntheticOutline o = RandomOutline(&r, sizes[round % 11]);
        if (round % 5 == 0 && o.x.size() > 3)
            o.x[1 + r.Next() % (o.x.size() - 1)] = sizes[r.Next() % 11];
        const OutlineView view = o.View();
        const OutlinePoints points{&view};

        ShoelaceSums want{0, 0, 0, 0, 0, 0};
        const uint32_t before = HeldValueCount;
        for (int e = 1; e <= view.ElementCount; e++) {
            int16_t first, last;
            points.Range(static_cast<int16_t>(e), &first, &last);
            if (first <= 0 || last < first)
                continue;
            double xp = view.X[last], yp = view.Y[last];
            for (int j = first; j <= last; j++) {
                SHOELACE_EDGE(xp, yp, view.X[j], view.Y[j], &want);
                xp = view.X[j];
                yp = view.Y[j];
            }
        }
        const uint32_t wantHeld = HeldValueCount - before;
        const ShoelaceSums got = SECT_SHOELACE(points);
        ASSERT_EQ(HeldValueCount - before - wantHeld, wantHeld) << round;
        ASSERT_TRUE(SameBits(&got, &want, sizeof got))
            << round << ": " << got.A << " " << want.A << " " << got.Ixy << " " << want.Ixy;
        held += wantHeld > 0;
    }
    EXPECT_GT(held, 20); // the careful way was taken too
}

// The extents and extreme-fibre stresses by the loop over every outline point, as SECT_STRESS found
// them before it looked at some points only; the values held count those of the field and the
// diagram's size too, as SECT_STRESS counts them.
struct PointLoopExtents {
    StressStateRecord state;
    uint32_t held;
};

PointLoopExtents ExtentsPointByPoint(Real32 n, Real32 mx, Real32 my, Real32 xf, Real32 yf)
{
    const SectionPropertiesRecord &p = SectionProperties;
    const uint32_t before = HeldValueCount;
    StressFieldRecord field;
    SECT_FIELD(n, mx, my, xf, yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy, &field);
    PointLoopExtents out;
    StressStateRecord &st = out.state;
    st = StressState; // the directions as SECT_STRESS set them
    st.SigmaAtWMin = st.SigmaAtWMax = field.Sigma0;
    st.UMin = st.UMax = st.WMin = st.WMax = 0.0f;
    const RealX dirX = st.DirX, dirY = st.DirY;
    for (int16_t i = 1; i <= ProfileTable.Count; i++) {
        OutlineView view;
        const OutlinePoints points = PROF_OUTLINE_POINTS(i, ProfileTable.X[i], ProfileTable.Y[i], &view);
        for (int j = 1; j <= points.PointCount(); j++) {
            Real32 x = 0, y = 0;
            points.Get(j, &x, &y);
            const RealX dx = static_cast<RealX>(x) - p.Xt, dy = static_cast<RealX>(y) - p.Yt;
            const Real32 u = SaturatedReal32(dx * dirX + dy * dirY);
            const Real32 w = SaturatedReal32(-dx * dirY + dy * dirX);
            if (u < st.UMin)
                st.UMin = u;
            else if (u > st.UMax)
                st.UMax = u;
            if (w < st.WMin) {
                st.WMin = w;
                st.SigmaAtWMin = SECT_SIGMA(field, x, y);
            } else if (w > st.WMax) {
                st.WMax = w;
                st.SigmaAtWMax = SECT_SIGMA(field, x, y);
            }
        }
    }
    const RealX extent = std::fmax(static_cast<RealX>(st.UMax) - st.UMin, static_cast<RealX>(st.WMax) - st.WMin);
    const RealX largest = std::fmax(std::fabs(static_cast<RealX>(st.SigmaAtWMin)),
                                    std::fabs(static_cast<RealX>(st.SigmaAtWMax)));
    const Real32 size = SaturatedReal32(std::fmax(0.1L * extent, 10.0L));
    if (largest != 0)
        SaturatedReal32(2 * static_cast<RealX>(size) / largest);
    out.held = HeldValueCount - before;
    HeldValueCount = before;
    return out;
}

// Random sections of every kind, turned and mirrored, far from the origin or at it, with loads from
// none to ones whose stresses are held, some with a hollow section of so many points that its outline
// is not kept but read from the buffer; sections of equal rectangles in a row, whose extreme fibres
// are shared by many points, so that the first of them must keep its stress; and sections so large
// that their extents are held.
TEST_F(AnalysisTest, StressExtentsAreThoseOfThePointLoop)
{
    // the hollow sections' points beyond the buffer's memory go to an overflow file of the test's own
    const std::filesystem::path folder = FreshTestFolder("point_loops");
    BufferFolder = folder.string();
    BufferNote = BufferMessage = [](const Text &) {};
    Lcg r{2024};
    int unkept = 0;
    for (int round = 0; round < 600; round++) {
        SECT_START();
        PROF_START();
        const int kind = round % 4;
        const Real32 reach = kind == 3 ? 1e37f : (round % 3 == 0 ? 1e5f : 500.0f);
        const int count = 1 + static_cast<int>(r.Next() % 12);
        for (int i = 0; i < count; i++) {
            if (kind == 1) {
                // a row of equal rectangles along x, unturned: many points share the extreme w
                PutProfile(KIND_RECTANGLE, 40.0f * static_cast<Real32>(i), 0, 0, 20, 30);
                continue;
            }
            if (kind == 0 && round % 80 == 0 && i == count / 2) {
                PutProfile(KIND_HOLLOW, r.Uniform(-reach, reach), 0, r.Uniform(0, 90), 3000, 2500, 100, 0, 1000);
                continue;
            }
            const int16_t k = static_cast<int16_t>(1 + r.Next() % 7);
            const Real32 d1 = r.Uniform(10, 150), d2 = r.Uniform(10, 150), t = r.Uniform(1, 9);
            const Real32 angle = kind == 2 ? 90.0f * static_cast<Real32>(r.Next() % 4) : r.Uniform(0, 360);
            if (k == KIND_PIPE)
                PutProfile(k, r.Uniform(-reach, reach), r.Uniform(-reach, reach), angle, d1, d1 - 2 * t, t);
            else
                PutProfile(k, r.Uniform(-reach, reach), r.Uniform(-reach, reach), angle, d1, d2, t, t,
                           r.Uniform(0, 8), static_cast<int16_t>(r.Next() % 4 == 0));
        }
        SECT_PROPS();
        bool allKept = true;
        for (int16_t i = 1; i <= ProfileTable.Count; i++) {
            OutlineView view;
            allKept = PROF_KEPT_OUTLINE(i, ProfileTable.X[i], ProfileTable.Y[i], &view) && allKept; // kept first
        }
        unkept += !allKept;
        const Real32 scale = round % 5 == 4 ? 1e36f : (round % 5 == 3 ? 0.0f : 1e5f);
        const Real32 n = kind == 1 ? 0 : r.Uniform(-scale, scale), mx = kind == 1 ? 0 : r.Uniform(-scale, scale),
                     my = r.Uniform(-scale, scale);
        const Real32 xf = r.Uniform(-100, 100), yf = r.Uniform(-100, 100);
        const SectionPropertiesRecord &p = SectionProperties;
        const uint32_t before = HeldValueCount;
        SECT_STRESS(n, mx, my, xf, yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy, p.Jxy);
        const uint32_t held = HeldValueCount - before;
        const PointLoopExtents want = ExtentsPointByPoint(n, mx, my, xf, yf);
        const StressStateRecord &got = StressState;
        ASSERT_EQ(held, want.held) << round;
        ASSERT_TRUE(SameBits(&got.UMin, &want.state.UMin, 4 * sizeof(Real32))) << round;
        ASSERT_TRUE(SameBits(&got.SigmaAtWMin, &want.state.SigmaAtWMin, sizeof(Real32)) &&
                    SameBits(&got.SigmaAtWMax, &want.state.SigmaAtWMax, sizeof(Real32)))
            << round << ": " << got.SigmaAtWMin << " " << want.state.SigmaAtWMin;
    }
    EXPECT_GT(unkept, 3);
    BUF_SHUTDOWN();
    BUF_START();
    std::filesystem::remove_all(folder);
}

// Every kind turned by random angles, mirrored or not, near the origin and so far out that the
// turned points go beyond the 32-bit range: the outline is the unturned one mirrored and turned point
// by point through BUF_GET and BUF_PUT, held values counted alike. (At angle 0 the turn gives back
// every point of coordinates so close to the reference point, up to the sign of a zero, which the
// turn's first sum makes the same.)
TEST_F(AnalysisTest, TurnedOutlinesAreThoseTurnedPointByPoint)
{
    Lcg r{99};
    for (int round = 0; round < 420; round++) {
        PROF_START();
        const int16_t kind = static_cast<int16_t>(1 + round % 7);
        const Real32 place = round % 6 == 5 ? 3.3e38f : r.Uniform(-2000, 2000);
        const Real32 size = round % 6 == 5 ? 3e37f : r.Uniform(10, 150);
        const Real32 x = place, y = round % 2 ? -place : r.Uniform(-2000, 2000);
        const int16_t slot = kind == KIND_PIPE ? PutProfile(kind, x, y, 0, size, size * 0.8f, size * 0.1f)
                                               : PutProfile(kind, x, y, 0, size, size * 1.3f, size * 0.1f,
                                                            size * 0.12f, size * 0.05f);
        const uint32_t recorded = HeldValueCount;
        PROF_OUTLINE(slot);
        const uint32_t heldInRecording = HeldValueCount - recorded; // the turn by 0 holds nothing
        const std::vector<RecordedPoint> flat = RecordedPoints();

        const Real32 angle = round % 9 == 0 ? 0.0f : r.Uniform(-720, 720);
        const int16_t mirror = static_cast<int16_t>(r.Next() % 2);
        ProfileTable.Angle[slot] = angle;
        ProfileTable.Mirror[slot] = mirror;
        const uint32_t before = HeldValueCount;
        PROF_OUTLINE(slot);
        const uint32_t held = HeldValueCount - before - heldInRecording;
        const std::vector<RecordedPoint> got = RecordedPoints();

        const RealX a = angle / 57.295779L;
        const RealX c = std::cos(a), s = std::sin(a);
        const auto put = [](RecordedPoint *p) {
            if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) {
                p->x = SaturatedReal32(p->x);
                p->y = SaturatedReal32(p->y);
                p->z = SaturatedReal32(p->z);
            }
        };
        const uint32_t wantBefore = HeldValueCount;
        ASSERT_EQ(got.size(), flat.size()) << round;
        for (size_t k = 0; k < flat.size(); k++) {
            RecordedPoint p = flat[k];
            if (mirror > 0) {
                p.y = static_cast<Real32>(2 * static_cast<RealX>(y) - p.y);
                put(&p);
            }
            const RealX dx = static_cast<RealX>(p.x) - x, dy = static_cast<RealX>(p.y) - y;
            p.x = static_cast<Real32>(x + dx * c - dy * s);
            p.y = static_cast<Real32>(y + dx * s + dy * c);
            put(&p);
            ASSERT_TRUE(SameBits(&p, &got[k], sizeof p)) << round << " point " << k << ": " << got[k].x << " " << p.x;
        }
        EXPECT_EQ(held, HeldValueCount - wantBefore) << round;
        HeldValueCount = wantBefore;
    }
}

} // namespace
