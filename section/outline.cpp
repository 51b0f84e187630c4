// Outline generation of the seven plain profile kinds (the rolled ones in rolled.cpp): contours in the profile's own frame, then the
// mirror and the turn about the reference point, all in place in the geometry buffer.
#include "section/outline.h"

#include <cmath>
#include <cstring>

#include "geometry/buffer.h"
#include "section/profiles.h"
#include "section/rolled.h"

namespace {

// A quarter and a whole turn as the arc recorder is given them.
constexpr Real32 QUARTER_TURN = 1.5707964f;
constexpr Real32 FULL_TURN = 6.2831855f;
// Degrees per radian, as every angle of the section model is converted.
constexpr RealX DEGREES_PER_RADIAN = 57.295779L;

// The profile's reference point while its outline is recorded.
struct OutlineFrame {
    Real32 x, y;
};

// Appends the section point standing for (u, v) of the profile's own frame.
void Corner(const OutlineFrame &f, RealX u, RealX v)
{
    BUF_POINT(static_cast<Real32>(f.x + u), static_cast<Real32>(f.y + v), 0.0f);
}

// The inner points of a quarter fillet of radius r with centre (p, q) from direction phi1 to phi2; the
// points before and after it in the contour are the arc's ends.
void Fillet(const OutlineFrame &f, RealX p, RealX q, Real32 r, int phi1, int phi2)
{
    Real32 uc, us, vc, vs;
    PROF_QUARTER_DIRECTION(phi1, &uc, &us);
    PROF_QUARTER_DIRECTION(phi2, &vc, &vs);
    BUF_ARC(static_cast<Real32>(f.x + p), static_cast<Real32>(f.y + q), 0.0f, uc, us, 0.0f, vc, vs, 0.0f, r,
            0.0f, QUARTER_TURN, OUTLINE_ARC_STEP, 1);
}

void Rectangle(const OutlineFrame &f, RealX d1, RealX d2)
{
    BUF_BEGIN();
    Corner(f, 0, 0);
    Corner(f, d1, 0);
    Corner(f, d1, d2);
    Corner(f, 0, d2);
    Corner(f, 0, 0);
}

void LegAngle(const OutlineFrame &f, RealX d1, RealX d2, RealX d3, RealX d4, Real32 r)
{
    BUF_BEGIN();
    Corner(f, 0, 0);
    Corner(f, d1, 0);
    Corner(f, d1, d3);
    Corner(f, d4 + r, d3);
    Fillet(f, d4 + r, d3 + r, r, 270, 180);
    Corner(f, d4, d3 + r);
    Corner(f, d4, d2);
    Corner(f, 0, d2);
    Corner(f, 0, 0);
}

void Tee(const OutlineFrame &f, RealX d1, RealX d2, RealX d3, RealX d4, Real32 r)
{
    const RealX h = d1 / 2, w = d4 / 2;
    BUF_BEGIN();
    Corner(f, h, 0);
    Corner(f, h, d3);
    Corner(f, w + r, d3);
    Fillet(f, w + r, d3 + r, r, 270, 180);
    Corner(f, w, d3 + r);
    Corner(f, w, d2);
    Corner(f, -w, d2);
    Corner(f, -w, d3 + r);
    Fillet(f, -w - r, d3 + r, r, 0, -90);
    Corner(f, -w - r, d3);
    Corner(f, -h, d3);
    Corner(f, -h, 0);
    Corner(f, h, 0);
}

void Channel(const OutlineFrame &f, RealX d1, RealX d2, RealX d3, RealX d4, Real32 r)
{
    BUF_BEGIN();
    Corner(f, 0, 0);
    Corner(f, d1, 0);
    Corner(f, d1, d3);
    Corner(f, d4 + r, d3);
    Fillet(f, d4 + r, d3 + r, r, 270, 180);
    Corner(f, d4, d3 + r);
    Corner(f, d4, d2 - d3 - r);
    Fillet(f, d4 + r, d2 - d3 - r, r, 180, 90);
    Corner(f, d4 + r, d2 - d3);
    Corner(f, d1, d2 - d3);
    Corner(f, d1, d2);
    Corner(f, 0, d2);
    Corner(f, 0, 0);
}

void IBeam(const OutlineFrame &f, RealX d1, RealX d2, RealX d3, RealX d4, Real32 r)
{
    const RealX h = d1 / 2, w = d4 / 2, t = d3, H = d2;
    BUF_BEGIN();
    Corner(f, h, 0);
    Corner(f, h, t);
    Corner(f, w + r, t);
    Fillet(f, w + r, t + r, r, 270, 180);
    Corner(f, w, t + r);
    Corner(f, w, H - t - r);
    Fillet(f, w + r, H - t - r, r, 180, 90);
    Corner(f, w + r, H - t);
    Corner(f, h, H - t);
    Corner(f, h, H);
    Corner(f, -h, H);
    Corner(f, -h, H - t);
    Corner(f, -w - r, H - t);
    Fillet(f, -w - r, H - t - r, r, 90, 0);
    Corner(f, -w, H - t - r);
    Corner(f, -w, t + r);
    Fillet(f, -w - r, t + r, r, 0, -90);
    Corner(f, -w - r, t);
    Corner(f, -h, t);
    Corner(f, -h, 0);
    Corner(f, h, 0);
}

// The outer wall counter-clockwise, the bore clockwise, so the bore is subtracted as a hole.
void Pipe(const OutlineFrame &f, RealX d1, RealX d2)
{
    BUF_CIRCLE(f.x, f.y, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, static_cast<Real32>(d1 / 2), 0.0f, FULL_TURN,
               OUTLINE_ARC_STEP, 1);
    BUF_CIRCLE(f.x, f.y, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, static_cast<Real32>(d2 / 2), 0.0f, -FULL_TURN,
               OUTLINE_ARC_STEP, 1);
}

// One open polyline of the bolt symbol.
void Stroke(const OutlineFrame &f, const RealX (*points)[2], int count)
{
    BUF_BEGIN();
    for (int k = 0; k < count; ++k)
        Corner(f, points[k][0], points[k][1]);
}

// The bolt in side view: head, washer, nut and bolt end; the clamped plates between 0 and -p are not
// drawn.
void Bolt(const OutlineFrame &f, RealX d, RealX p)
{
    const RealX head[4][2] = {{-d, 0}, {-d, d}, {d, d}, {d, 0}};
    const RealX headRight[2][2] = {{d / 2, 0}, {d / 2, d}};
    const RealX headLeft[2][2] = {{-d / 2, 0}, {-d / 2, d}};
    const RealX washer[4][2] = {
        {-1.2L * d, -p}, {-1.2L * d, -p - 0.2L * d}, {1.2L * d, -p - 0.2L * d}, {1.2L * d, -p}};
    const RealX nut[4][2] = {{-d, -p - 0.2L * d}, {-d, -p - 1.2L * d}, {d, -p - 1.2L * d}, {d, -p - 0.2L * d}};
    const RealX end[4][2] = {
        {-d / 2, -p - 1.2L * d}, {-d / 2, -p - 1.4L * d}, {d / 2, -p - 1.4L * d}, {d / 2, -p - 1.2L * d}};
    const RealX nutLeft[2][2] = {{-d / 2, -p - 0.2L * d}, {-d / 2, -p - 1.2L * d}};
    const RealX nutRight[2][2] = {{d / 2, -p - 0.2L * d}, {d / 2, -p - 1.2L * d}};
    Stroke(f, head, 4);
    Stroke(f, headRight, 2);
    Stroke(f, headLeft, 2);
    Stroke(f, washer, 4);
    Stroke(f, nut, 4);
    Stroke(f, end, 4);
    Stroke(f, nutLeft, 2);
    Stroke(f, nutRight, 2);
}

// Holds the coordinates of points 1..count in memory that went beyond the 32-bit range, as BUF_PUT
// holds them: a point with one such coordinate has all three passed through SaturatedReal32, which
// changes and counts only those beyond the range. The group was just recorded through BUF_POINT and
// the arcs, which leave every z finite, and the passes change x and y alone, so x and y are looked at.
void HoldPoints(int count)
{
    GeometryBufferRecord &g = GeometryBuffer;
    if (BUF_ALL_FINITE(g.X + 1, g.Y + 1, count))
        return;
    for (int i = 1; i <= count; ++i) {
        if (!std::isfinite(g.X[i]) || !std::isfinite(g.Y[i]) || !std::isfinite(g.Z[i])) {
            g.X[i] = SaturatedReal32(g.X[i]);
            g.Y[i] = SaturatedReal32(g.Y[i]);
            g.Z[i] = SaturatedReal32(g.Z[i]);
        }
    }
}

// The mirror and the turn of a group wholly in memory: the arithmetic of BUF_GET and BUF_PUT point by
// point, in one loop over the buffer's arrays per pass, with the values beyond the 32-bit range held
// after each pass as BUF_PUT would have held them before the next one reads them.
void MirrorAndTurn(int count, bool mirror, Real32 x, Real32 y, RealX c, RealX s)
{
    GeometryBufferRecord &g = GeometryBuffer;
    Real32 *const X = g.X, *const Y = g.Y;
    if (mirror) {
        const RealX twoY = 2 * static_cast<RealX>(y);
        for (int i = 1; i <= count; ++i)
            Y[i] = static_cast<Real32>(twoY - Y[i]);
        HoldPoints(count);
    }
    for (int i = 1; i <= count; ++i) {
        const RealX dx = static_cast<RealX>(X[i]) - x, dy = static_cast<RealX>(Y[i]) - y;
        X[i] = static_cast<Real32>(x + dx * c - dy * s);
        Y[i] = static_cast<Real32>(y + dx * s + dy * c);
    }
    HoldPoints(count);
}

// Generates the outline of slot n at (x, y) into the buffer.
void Generate(int16_t n, Real32 x, Real32 y)
{
    if (n < 1 || n > MAX_PROFILES) {
        BUF_CLEAR(); // no slot, no outline: an empty group rather than a read beyond the table
        BUF_END();
        return;
    }
    int16_t kind, mirror;
    Real32 ownX, ownY, angle, d1, d2, d3, d4, d5, d6;
    PROF_GET(n, &kind, &mirror, &ownX, &ownY, &angle);
    PROF_GETDIM(n, &d1, &d2, &d3, &d4, &d5, &d6);
    const OutlineFrame f = {x, y};

    BUF_CLEAR();
    switch (kind) {
    case KIND_RECTANGLE:
        Rectangle(f, d1, d2);
        break;
    case KIND_ANGLE:
        LegAngle(f, d1, d2, d3, d4, d5);
        break;
    case KIND_TEE:
        Tee(f, d1, d2, d3, d4, d5);
        break;
    case KIND_CHANNEL:
        Channel(f, d1, d2, d3, d4, d5);
        break;
    case KIND_IBEAM:
        IBeam(f, d1, d2, d3, d4, d5);
        break;
    case KIND_PIPE:
        Pipe(f, d1, d2);
        break;
    case KIND_BOLT:
        Bolt(f, d1, d3);
        break;
    default: {
        // a rolled kind has its own generator; an unknown kind has no outline
        const Real32 d[6] = {d1, d2, d3, d4, d5, d6};
        ROLLED_OUTLINE(kind, x, y, d);
        break;
    }
    }
    BUF_END();

    // The turn runs for every profile, also at angle 0, so every outline passes the same arithmetic.
    const RealX a = angle / DEGREES_PER_RADIAN;
    RealX c, s;
    CosSinX(a, &c, &s);
    const int count = GeometryBuffer.PointCount;
    if (count >= 0 && count <= BUF_MEMORY_POINTS) {
        MirrorAndTurn(count, mirror > 0, x, y, c, s);
        return;
    }
    Real32 px, py, pz;
    if (mirror > 0) {
        for (int i = 1; i <= count; ++i) {
            BUF_GET(static_cast<int16_t>(i), &px, &py, &pz);
            BUF_PUT(static_cast<int16_t>(i), px, static_cast<Real32>(2 * static_cast<RealX>(y) - py), pz);
        }
    }
    for (int i = 1; i <= count; ++i) {
        BUF_GET(static_cast<int16_t>(i), &px, &py, &pz);
        const RealX dx = static_cast<RealX>(px) - x, dy = static_cast<RealX>(py) - y;
        BUF_PUT(static_cast<int16_t>(i), static_cast<Real32>(x + dx * c - dy * s),
                static_cast<Real32>(y + dx * s + dy * c), pz);
    }
}

// The most elements a kept outline holds; the bolt has eight.
constexpr int KEPT_MAX_ELEMENTS = 32;

struct KeptOutlineRecord {
    bool kept;                                 // the points below are those of key
    OutlineKey key;
    uint64_t stamp;                            // this generation's number, never given twice
    int16_t pointCount, elementCount;
    int16_t start[KEPT_MAX_ELEMENTS + 2];      // the buffer's entries 0..elementCount + 1
    Real32 x[BUF_MEMORY_POINTS + 1];           // index = point number, 0 unused
    Real32 y[BUF_MEMORY_POINTS + 1];
    Real32 z[BUF_MEMORY_POINTS + 1];
};

// The kept outlines of every slot: at its reference point, and at (0, 0) for the properties.
struct OutlineStoreRecord {
    KeptOutlineRecord placed[MAX_PROFILES + 1];
    KeptOutlineRecord origin[MAX_PROFILES + 1];
};
OutlineStoreRecord OutlineStore;
// The number of the last outline kept; it only grows, so a stamp outlives every forgetting.
uint64_t LastStamp = 0;

static_assert(sizeof(OutlineKey) == 2 * sizeof(int16_t) + 9 * sizeof(Real32), "the key has no padding to compare");


// Keeps the group just generated, unless part of it lies beyond the buffer's memory or was lost.
void Keep(KeptOutlineRecord *k, const OutlineKey &key)
{
    const GeometryBufferRecord &g = GeometryBuffer;
    k->kept = false;
    if (g.Incomplete || g.TextCount != 0 || g.PointCount > BUF_MEMORY_POINTS || g.ElementCount > KEPT_MAX_ELEMENTS)
        return;
    k->key = key;
    k->pointCount = g.PointCount;
    k->elementCount = g.ElementCount;
    for (int e = 0; e <= g.ElementCount + 1; e++)
        k->start[e] = g.Start[e];
    const size_t bytes = (static_cast<size_t>(g.PointCount) + 1) * sizeof(Real32);
    std::memcpy(k->x, g.X, bytes);
    std::memcpy(k->y, g.Y, bytes);
    std::memcpy(k->z, g.Z, bytes);
    k->stamp = ++LastStamp;
    k->kept = true;
}

// Puts a kept outline into the buffer through the buffer's own element calls, so that the group's
// entries and colours are those a generation now would record.
void Restore(const KeptOutlineRecord &k)
{
    GeometryBufferRecord &g = GeometryBuffer;
    BUF_CLEAR();
    for (int e = 1; e <= k.elementCount; e++) {
        const int16_t s = k.start[e];
        g.PointCount = static_cast<int16_t>((s < 0 ? -s : s) - 1);
        if (s < 0)
            BUF_BEGINPAIRS();
        else
            BUF_BEGIN();
    }
    const size_t bytes = static_cast<size_t>(k.pointCount) * sizeof(Real32);
    std::memcpy(g.X + 1, k.x + 1, bytes);
    std::memcpy(g.Y + 1, k.y + 1, bytes);
    std::memcpy(g.Z + 1, k.z + 1, bytes);
    g.PointCount = k.pointCount;
    BUF_END();
}

// The kept outline of slot n at (x, y), generated now when it is missing or stale; *inBuffer tells
// whether it was, and so stands in the buffer too. Null when it is not kept: it is then in the buffer.
const KeptOutlineRecord *Kept(int16_t n, Real32 x, Real32 y, bool *inBuffer)
{
    *inBuffer = true;
    if (n < 1 || n > MAX_PROFILES) {
        Generate(n, x, y);
        return nullptr;
    }
    KeptOutlineRecord *k = x == 0 && y == 0 ? &OutlineStore.origin[n] : &OutlineStore.placed[n];
    const OutlineKey key = PROF_OUTLINE_KEY(n, x, y);
    if (k->kept && std::memcmp(&k->key, &key, sizeof key) == 0) {
        *inBuffer = false;
        return k;
    }
    Generate(n, x, y);
    Keep(k, key);
    return k->kept ? k : nullptr;
}

} // namespace

// What PROF_GET and PROF_GETDIM give, read in place.
OutlineKey PROF_OUTLINE_KEY(int16_t n, Real32 x, Real32 y)
{
    const ProfileTableRecord &t = ProfileTable;
    return OutlineKey{t.Kind[n], t.Mirror[n], x, y, t.Angle[n], {t.D1[n], t.D2[n], t.D3[n], t.D4[n], t.D5[n], t.D6[n]}};
}

void PROF_OUTLINE_START(void)
{
    for (int n = 0; n <= MAX_PROFILES; n++) {
        for (KeptOutlineRecord *k : {&OutlineStore.placed[n], &OutlineStore.origin[n]}) {
            k->kept = false;
            k->key = OutlineKey{};
            k->stamp = 0;
            k->pointCount = 0;
            k->elementCount = 0;
            std::memset(k->start, 0, sizeof k->start);
        }
    }
}

void PROF_OUTLINE_AT(int16_t n, Real32 x, Real32 y)
{
    bool inBuffer = false;
    const KeptOutlineRecord *k = Kept(n, x, y, &inBuffer);
    if (!inBuffer)
        Restore(*k);
}

bool PROF_KEPT_OUTLINE(int16_t n, Real32 x, Real32 y, OutlineView *view)
{
    bool inBuffer = false;
    const KeptOutlineRecord *k = Kept(n, x, y, &inBuffer);
    if (!k)
        return false;
    *view = OutlineView{k->x, k->y, k->z, k->start, k->pointCount, k->elementCount, k->stamp};
    return true;
}

void PROF_QUARTER_DIRECTION(int degrees, Real32 *c, Real32 *s)
{
    switch (degrees) {
    case 0:
        *c = 1.0f;
        *s = 0.0f;
        return;
    case 90:
        *c = 0.0f;
        *s = 1.0f;
        return;
    case 180:
        *c = -1.0f;
        *s = 0.0f;
        return;
    default: // 270 or -90
        *c = 0.0f;
        *s = -1.0f;
        return;
    }
}

void PROF_OUTLINE(int16_t n)
{
    if (n < 1 || n > MAX_PROFILES) {
        PROF_OUTLINE_AT(n, 0.0f, 0.0f);
        return;
    }
    int16_t kind, mirror;
    Real32 x, y, angle;
    PROF_GET(n, &kind, &mirror, &x, &y, &angle);
    PROF_OUTLINE_AT(n, x, y);
}

int PROF_SLOTS_IN_USE(void)
{
    const int count = ProfileTable.Count;
    return count < 0 ? 0 : (count > MAX_PROFILES ? MAX_PROFILES : count);
}
