// The results sheet: extreme fibres, section moduli, the kern, first moments at cuts and stresses at
// points, all measured on the outlines the designer integrates and with its stress field.
#include "calc/results.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "calc/regions.h"
#include "calc/units.h"
#include "geometry/buffer.h"
#include "section/outline.h"
#include "section/profiles.h"
#include "section/stress.h"
#include "base/number_text.h"

ResultsRequestRecord ResultsRequest;

const char *const RESULTS_HELP =
    "The results sheet follows each file's table (and adds its keys to the JSON): for the centroidal\n"
    "x, y and principal 1, 2 axes the outline points farthest on either side (extreme fibres, of the\n"
    "profiles with area) with their distance and the section modulus W = J / distance, and the kern:\n"
    "the polygon of points where a normal force keeps the whole section under one sign of stress.\n"
    "--cut-y Y adds the area and first moment S about the centroidal x axis above and below a\n"
    "horizontal cut, and the cut's width just above and just below it. --at X,Y and --fibres add the\n"
    "stress of the file's load case at those points and at the extreme fibres.\n"
    "--loads CASES.csv runs every row name,N,Mx,My,Xf,Yf of a CSV file (a header line; commas, or\n"
    "semicolons with decimal commas allowed) on each FILE: the least and greatest stress over the\n"
    "outline points of the profiles with area and where, the designer's SigmaAtWMin and SigmaAtWMax\n"
    "and the neutral-line direction, then the envelope: the cases of the greatest tension (the\n"
    "greatest stress above 0) and compression (the least below 0). --limit R adds the utilisation\n"
    "max |sigma| / R, flags cases above 1 and names the governing one. A malformed row is reported\n"
    "on stderr with its line, the other rows still run, and the exit code is 1.\n"
    "X, Y, the cut's Y, a row's N, Mx, My, Xf, Yf and R are read in the units of --units and --forces\n"
    "(mm and N unless they say otherwise), as the results are written.\n";

namespace {

using Json = nlohmann::ordered_json;

// Degrees per radian, the section model's factor.
constexpr RealX DEGREES_PER_RADIAN = 57.295779L;

constexpr const char *AXIS_NAMES[AXIS_COUNT] = {"x", "y", "1", "2"};
constexpr const char *SIDE_NAMES[2] = {"+", "-"};

// A point relative to the centroid, in the wide type.
struct Point {
    RealX x, y;
};

bool HasArea(int16_t n)
{
    int16_t kind, mirror;
    Real32 x0, y0, angle;
    PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
    return PROF_HAS_AREA(kind);
}

// The closed contours of the outline now in the buffer, relative to (xt, yt); hatching pairs and
// empty elements enclose nothing and are left out.
void Contours(RealX xt, RealX yt, std::vector<std::vector<Point>> *contours)
{
    contours->clear();
    std::vector<std::vector<RegionPoint>> rings;
    REGIONS_BUFFER_RINGS(&rings);
    for (const std::vector<RegionPoint> &ring : rings) {
        std::vector<Point> c;
        for (const RegionPoint &p : ring)
            c.push_back({static_cast<RealX>(p.X) - xt, static_cast<RealX>(p.Y) - yt});
        contours->push_back(c);
    }
}

// Twice the signed area (counter-clockwise positive) and six times the first moment about y = 0 of a
// closed polygon.
void Moments(const std::vector<Point> &p, RealX *area2, RealX *moment6)
{
    *area2 = 0;
    *moment6 = 0;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Point &a = p[i], &b = p[(i + 1) % n];
        const RealX c = a.x * b.y - b.x * a.y;
        *area2 += c;
        *moment6 += (a.y + b.y) * c;
    }
}

// The part of a closed polygon on one side of the line y = cut, with stretches along the line where
// the polygon leaves and enters it; its signed moments are those of the polygon's area on that side.
void ClipAt(const std::vector<Point> &p, RealX cut, bool above, std::vector<Point> *out)
{
    out->clear();
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Point &prev = p[(i + n - 1) % n], &cur = p[i];
        const bool inPrev = above ? prev.y >= cut : prev.y <= cut;
        const bool inCur = above ? cur.y >= cut : cur.y <= cut;
        if (inPrev != inCur) {
            const RealX t = (cut - prev.y) / (cur.y - prev.y);
            out->push_back({prev.x + t * (cur.x - prev.x), cut});
        }
        if (inCur)
            out->push_back(cur);
    }
}

// The signed length of the line y = cut inside a closed polygon: edges crossing it upwards count
// their x, downwards minus their x. An edge ending on the line counts as crossing it just above or
// just below, as asked, so a vertex on the line is counted once.
RealX Chord(const std::vector<Point> &p, RealX cut, bool above)
{
    RealX width = 0;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Point &a = p[(i + n - 1) % n], &b = p[i];
        const bool up = above ? (a.y <= cut && cut < b.y) : (a.y < cut && cut <= b.y);
        const bool down = above ? (b.y <= cut && cut < a.y) : (b.y < cut && cut <= a.y);
        if (!up && !down)
            continue;
        const RealX x = a.x + (cut - a.y) / (b.y - a.y) * (b.x - a.x);
        width += up ? x : -x;
    }
    return width;
}

RealX Cross(const Point &o, const Point &a, const Point &b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The hull's own vertices: a ring's last point repeats its first within float precision, and such a
// near twin would add an edge of no length whose direction is noise, so vertices closer than a
// millionth of the size of the points (from the first to the last in x, from low to high in y) are
// taken once.
std::vector<Point> WithoutTwins(const std::vector<Point> &h, const Point &first, const Point &last, RealX low,
                                RealX high)
{
    const RealX near = 1e-6L * std::hypot(last.x - first.x, high - low);
    std::vector<Point> kept;
    kept.reserve(h.size());
    for (const Point &q : h) {
        if (!kept.empty() && std::hypot(q.x - kept.back().x, q.y - kept.back().y) <= near)
            continue;
        kept.push_back(q);
    }
    while (kept.size() > 1 && std::hypot(kept.back().x - kept.front().x, kept.back().y - kept.front().y) <= near)
        kept.pop_back();
    return kept;
}

// The monotone chain over p (at least three points, sorted by x, then y, each once): the hull's
// vertices counter-clockwise from the first, none in the middle of an edge. The chain holds the
// places of the points, so no point is copied until it is a vertex.
std::vector<Point> Chain(const std::vector<Point> &p)
{
    const std::unique_ptr<const Point *[]> h(new const Point *[2 * p.size()]);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(*h[k - 2], *h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = &p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(*h[k - 2], *h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = &p[i - 1];
    }
    std::vector<Point> chain(k - 1);
    for (size_t i = 0; i + 1 < k; ++i)
        chain[i] = *h[i];
    return chain;
}

// The convex hull, counter-clockwise, without points in the middle of its edges: the monotone chain
// over the points sorted by x, then y.
std::vector<Point> Hull(std::vector<Point> p)
{
    std::sort(p.begin(), p.end(), [](const Point &a, const Point &b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end(), [](const Point &a, const Point &b) { return a.x == b.x && a.y == b.y; }),
            p.end());
    if (p.size() < 3)
        return p;
    const std::vector<Point> h = Chain(p);
    RealX low = p.front().y, high = p.front().y;
    for (const Point &q : p) {
        low = std::fmin(low, q.y);
        high = std::fmax(high, q.y);
    }
    return WithoutTwins(h, p.front(), p.back(), low, high);
}

// The bits of a float as an unsigned integer in the order of the reals (-0 before +0), and back.
uint32_t Ordered(uint32_t bits)
{
    return bits ^ (static_cast<uint32_t>(static_cast<int32_t>(bits) >> 31) | 0x80000000u);
}

Real32 FromOrdered(uint32_t k)
{
    const uint32_t bits = k ^ (((k >> 31) - 1) | 0x80000000u);
    Real32 v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Sorts keys[0, n), whose upper halves are the Ordered x of the points xs, and returns where they
// stand sorted, in keys or in spare: into as many buckets as keys by x, spread linearly from low to
// high (the least and greatest x), then by insertion, which moves each key only within its bucket.
// The bucket is a non-decreasing function of x (a difference, a product with a positive factor and a
// truncation, each rounded monotonically; -0 and +0 share one), so the buckets in turn hold the keys
// in order. Buckets crowded enough to make the insertion slow are left to std::sort.
uint64_t *SortKeys(const Real32 *xs, Real32 low, Real32 high, uint64_t *keys, uint64_t *spare, size_t n)
{
    const double span = static_cast<double>(high) - low;
    if (n > 1 && span > 0) {
        const double scale = static_cast<double>(n - 1) / span, last = static_cast<double>(n - 1);
        const std::unique_ptr<uint32_t[]> bucket(new uint32_t[n]), next(new uint32_t[n + 1]());
        for (size_t i = 0; i < n; ++i) {
            bucket[i] = static_cast<uint32_t>(std::min((static_cast<double>(xs[i]) - low) * scale, last));
            ++next[bucket[i] + 1];
        }
        for (size_t b = 1; b < n; ++b)
            next[b] += next[b - 1];
        for (size_t i = 0; i < n; ++i)
            spare[next[bucket[i]]++] = keys[i];
        keys = spare;
    }
    size_t moves = 0;
    for (size_t i = 1; i < n; ++i) {
        const uint64_t v = keys[i];
        if (keys[i - 1] <= v)
            continue;
        size_t j = i;
        do {
            keys[j] = keys[j - 1];
            --j;
        } while (j > 0 && keys[j - 1] > v);
        keys[j] = v;
        moves += i - j;
        if (moves > 8 * n) {
            std::sort(keys, keys + n);
            break;
        }
    }
    return keys;
}

// A point of floats, the outline's own.
struct FloatPoint {
    Real32 x, y;
};

// Whether every difference of two of the values and t (their smallest nonzero magnitude's bits
// leastAbs, their greatest's mostAbs, as uint32 of the magnitude) is a double exactly, and so the
// same value in the wide type wherever it is computed, in a 53-bit unit as well: the values are
// multiples of 2^(max(b, 1) - 150), b the least biased exponent, and below 2^(max(B, 1) - 126), B the
// greatest, so a difference takes at most max(B, 1) - max(b, 1) + 25 bits.
bool DifferencesExact(uint32_t leastAbs, uint32_t mostAbs, Real32 t)
{
    uint32_t bt;
    std::memcpy(&bt, &t, sizeof bt);
    bt &= 0x7fffffffu;
    if (bt != 0) {
        leastAbs = std::min(leastAbs, bt);
        mostAbs = std::max(mostAbs, bt);
    }
    if (mostAbs == 0)
        return true;
    const int most = std::max(static_cast<int>(mostAbs >> 23), 1), least = std::max(static_cast<int>(leastAbs >> 23), 1);
    return most - least <= 28;
}

// The points (xs[i] - xt, ys[i] - yt) of the wide type sorted as Hull sorts them and taken once,
// found by sorting the floats' order as integers, and the least and greatest y of them. Two sequences
// sorted by one strict weak order are equal when elements equivalent under it are equal values; so
// the floats' order is taken when it is shown to be the wide points' strict order from one to the
// next (the differences of equal floats are equal points). False where that is not shown: for a
// coordinate not finite, for two floats whose differences round to one value, and for -0 where the
// centroid's coordinate is 0 (+0 and -0 then give points of the two zeros that the sort cannot tell
// apart). The difference with yt rounds monotonically, so the least y is that of the least float.
// Where every difference of the coordinates is exact (DifferencesExact of the xs with xt and of the ys
// with yt), the distinct floats give distinct points in their order, and the points are given as the
// floats themselves in *exact, with *isExact true, p left empty.
bool SortPoints(const std::vector<Real32> &xs, const std::vector<Real32> &ys, Real32 xt, Real32 yt,
                std::vector<Point> *p, std::vector<FloatPoint> *exact, bool *isExact, RealX *low, RealX *high)
{
    const size_t n = std::min(xs.size(), ys.size());
    if (n == 0 || !std::isfinite(xt) || !std::isfinite(yt))
        return false;
    const std::unique_ptr<uint64_t[]> buffer(new uint64_t[2 * n]);
    uint64_t *keys = buffer.get();
    uint32_t leastX = 0xffffffffu, mostX = 0, leastY = 0xffffffffu, mostY = 0;
    // the least magnitude other than 0, less 1 (a zero wraps to the greatest)
    uint32_t leastAbsX = 0xffffffffu, leastAbsY = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        uint32_t bx, by;
        std::memcpy(&bx, &xs[i], sizeof bx);
        std::memcpy(&by, &ys[i], sizeof by);
        const uint32_t ax = bx & 0x7fffffffu, ay = by & 0x7fffffffu;
        leastAbsX = std::min(leastAbsX, ax - 1);
        leastAbsY = std::min(leastAbsY, ay - 1);
        // the two zeros give one key, and with a centroid off 0 one point
        const uint32_t kx = Ordered(ax == 0 ? 0 : bx), ky = Ordered(ay == 0 ? 0 : by);
        leastX = std::min(leastX, kx);
        mostX = std::max(mostX, kx);
        leastY = std::min(leastY, ky);
        mostY = std::max(mostY, ky);
        keys[i] = static_cast<uint64_t>(kx) << 32 | ky;
    }
    // the infinities and NaNs are Ordered beyond every finite float
    const uint32_t belowFinite = Ordered(0xff800000u), aboveFinite = Ordered(0x7f800000u);
    if (leastX <= belowFinite || leastY <= belowFinite || mostX >= aboveFinite || mostY >= aboveFinite)
        return false;
    for (const std::vector<Real32> *coordinate : {xt == 0 ? &xs : nullptr, yt == 0 ? &ys : nullptr})
        if (coordinate != nullptr)
            for (size_t i = 0; i < n; ++i)
                if ((*coordinate)[i] == 0 && std::signbit((*coordinate)[i]))
                    return false;
    keys = SortKeys(xs.data(), FromOrdered(leastX), FromOrdered(mostX), keys, buffer.get() + n, n);
    const auto magnitude = [](uint32_t key) {
        const Real32 v = FromOrdered(key);
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits & 0x7fffffffu;
    };
    *isExact = DifferencesExact(leastAbsX + 1, std::max(magnitude(leastX), magnitude(mostX)), xt) &&
               DifferencesExact(leastAbsY + 1, std::max(magnitude(leastY), magnitude(mostY)), yt);
    if (*isExact) {
        p->clear();
        exact->resize(n);
        FloatPoint *out = exact->data();
        *out = {FromOrdered(static_cast<uint32_t>(keys[0] >> 32)), FromOrdered(static_cast<uint32_t>(keys[0]))};
        for (size_t i = 1; i < n; ++i)
            if (keys[i] != keys[i - 1])
                *++out = {FromOrdered(static_cast<uint32_t>(keys[i] >> 32)), FromOrdered(static_cast<uint32_t>(keys[i]))};
        exact->resize(static_cast<size_t>(out - exact->data()) + 1);
    } else {
        p->resize(n);
        Point *out = p->data();
        *out = {static_cast<RealX>(FromOrdered(static_cast<uint32_t>(keys[0] >> 32))) - xt,
                static_cast<RealX>(FromOrdered(static_cast<uint32_t>(keys[0]))) - yt};
        for (size_t i = 1; i < n; ++i) {
            if (keys[i] == keys[i - 1])
                continue;
            const Point q = {static_cast<RealX>(FromOrdered(static_cast<uint32_t>(keys[i] >> 32))) - xt,
                             static_cast<RealX>(FromOrdered(static_cast<uint32_t>(keys[i]))) - yt};
            if (!(out->x < q.x || (out->x == q.x && out->y < q.y)))
                return false;
            *++out = q;
        }
        p->resize(static_cast<size_t>(out - p->data()) + 1);
    }
    *low = static_cast<RealX>(FromOrdered(leastY)) - yt;
    *high = static_cast<RealX>(FromOrdered(mostY)) - yt;
    return true;
}

// Chain over the points (q.x - xt, q.y - yt) of the floats q whose differences are all exact, making
// the very same decisions. Each difference of two such points is the difference of their floats, so
// the test takes that. Cross(o, a, b) is the rounded difference of the two rounded products P = (a.x -
// o.x)(b.y - o.y) and Q = (a.y - o.y)(b.x - o.x); of two finite values (the products of differences
// of floats stay far inside the wide range) that difference is at most 0 exactly when P <= Q, so the
// products are compared as they are. Only the chain's vertices are made points of the wide type.
// Kept out of line: inside its caller the compiler holds the chain's state less well.
[[gnu::noinline]] std::vector<Point> ExactChain(const std::vector<FloatPoint> &p, Real32 xt, Real32 yt)
{
    // the chain holds the points themselves, so that the test reads them without a further step
    const std::unique_ptr<FloatPoint[]> h(new FloatPoint[2 * p.size()]);
    size_t k = 0;
    const auto keep = [](const FloatPoint &o, const FloatPoint &a, const FloatPoint &b) {
        return (static_cast<RealX>(a.x) - o.x) * (static_cast<RealX>(b.y) - o.y) >
               (static_cast<RealX>(a.y) - o.y) * (static_cast<RealX>(b.x) - o.x);
    };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && !keep(h[k - 2], h[k - 1], p[i]))
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && !keep(h[k - 2], h[k - 1], p[i - 1]))
            --k;
        h[k++] = p[i - 1];
    }
    std::vector<Point> chain(k - 1);
    for (size_t i = 0; i + 1 < k; ++i)
        chain[i] = {static_cast<RealX>(h[i].x) - xt, static_cast<RealX>(h[i].y) - yt};
    return chain;
}

// Hull of the points (xs[i] - xt, ys[i] - yt), the very vertices, the points sorted by SortPoints;
// false where SortPoints cannot show its order to be Hull's.
bool SortedHull(const std::vector<Real32> &xs, const std::vector<Real32> &ys, Real32 xt, Real32 yt,
                std::vector<Point> *hull)
{
    std::vector<Point> p;
    std::vector<FloatPoint> exact;
    bool isExact = false;
    RealX low = 0, high = 0;
    if (!SortPoints(xs, ys, xt, yt, &p, &exact, &isExact, &low, &high))
        return false;
    if (isExact) {
        const auto wide = [&](const FloatPoint &q) {
            return Point{static_cast<RealX>(q.x) - xt, static_cast<RealX>(q.y) - yt};
        };
        if (exact.size() < 3) {
            hull->clear();
            for (const FloatPoint &q : exact)
                hull->push_back(wide(q));
            return true;
        }
        *hull = WithoutTwins(ExactChain(exact, xt, yt), wide(exact.front()), wide(exact.back()), low, high);
        return true;
    }
    if (p.size() < 3) {
        *hull = p;
        return true;
    }
    const std::vector<Point> chain = Chain(p);
    // Every coordinate is finite here, where the least and greatest y are what fmin and fmax find;
    // of two zeros either gives the same size.
    *hull = WithoutTwins(chain, p.front(), p.back(), low, high);
    return true;
}

Json JsonPoint(Real32 x, Real32 y)
{
    return Json{{"X", LOADS_JSON_REAL(x)}, {"Y", LOADS_JSON_REAL(y)}};
}

// A number of the command line, spaces allowed around it, within the 32-bit range.
bool ParseNumber(const std::string &text, Real32 *v)
{
    size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ')
        ++a;
    while (b > a && text[b - 1] == ' ')
        --b;
    const char *begin = text.data() + a, *end = text.data() + b;
    if (begin < end && *begin == '+')
        ++begin;
    double d = 0;
    if (a == b || ::ParseNumber(begin, end, &d) != NUMBER_OK || !FitsReal32(d))
        return false;
    *v = static_cast<Real32>(d);
    return true;
}

void Fibres(const CalcResultRecord &calc, const std::vector<Real32> &xs, const std::vector<Real32> &ys,
            ResultsRecord *r)
{
    const SectionPropertiesRecord &p = calc.Props;
    StressFieldRecord field;
    SECT_FIELD(calc.Load.N, calc.Load.Mx, calc.Load.My, calc.Load.Xf, calc.Load.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
               p.Jxy, &field);
    const RealX theta = static_cast<RealX>(calc.AngleJ1) / DEGREES_PER_RADIAN;
    const RealX c = std::cos(theta), s = std::sin(theta);
    const Real32 moments[AXIS_COUNT] = {p.Jx, p.Jy, calc.J1, calc.J2};
    // The farthest point on the + side is the first with the greatest distance at or above 0 (-0
    // included), on the - side the first with the least at or below 0. No value of the wide type
    // lies between -TINY and -0, nor between +0 and TINY, so starting from -TINY (TINY) and taking
    // each strictly greater (less) distance finds it; a NaN is never greater or less.
    constexpr RealX TINY = std::numeric_limits<RealX>::denorm_min();
    RealX best[AXIS_COUNT][2];
    size_t at[AXIS_COUNT][2];
    for (int a = 0; a < AXIS_COUNT; ++a) {
        best[a][0] = -TINY;
        best[a][1] = TINY;
        at[a][0] = at[a][1] = SIZE_MAX;
    }
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i) {
        const RealX dx = static_cast<RealX>(xs[i]) - p.Xt, dy = static_cast<RealX>(ys[i]) - p.Yt;
        const RealX d[AXIS_COUNT] = {dy, dx, -dx * s + dy * c, dx * c + dy * s};
        for (int a = 0; a < AXIS_COUNT; ++a) {
            if (d[a] > best[a][0]) {
                best[a][0] = d[a];
                at[a][0] = i;
            }
            if (d[a] < best[a][1]) {
                best[a][1] = d[a];
                at[a][1] = i;
            }
        }
    }
    for (int a = 0; a < AXIS_COUNT; ++a) {
        for (int side = 0; side < 2; ++side) {
            if (at[a][side] == SIZE_MAX)
                continue;
            ResultsFibreRecord &f = r->Fibre[a][side];
            f.Found = true;
            f.X = xs[at[a][side]];
            f.Y = ys[at[a][side]];
            const RealX distance = std::fabs(best[a][side]);
            f.Distance = SaturatedReal32(distance);
            f.HasW = distance > 0 && moments[a] > 0;
            f.W = f.HasW ? SaturatedReal32(moments[a] / distance) : 0.0f;
            f.Sigma = SECT_SIGMA(field, f.X, f.Y);
        }
    }
}

} // namespace

void RESULTS_POINTS(std::vector<Real32> *x, std::vector<Real32> *y)
{
    x->clear();
    y->clear();
    const int slots = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= slots; ++i) {
        const int16_t n = static_cast<int16_t>(i);
        int16_t kind, mirror;
        Real32 x0, y0, angle;
        PROF_GET(n, &kind, &mirror, &x0, &y0, &angle);
        if (!PROF_HAS_AREA(kind))
            continue;
        OutlineView view;
        const OutlinePoints points = PROF_OUTLINE_POINTS(n, x0, y0, &view);
        const int count = points.PointCount();
        if (points.kept != nullptr) {
            x->insert(x->end(), view.X + 1, view.X + 1 + count);
            y->insert(y->end(), view.Y + 1, view.Y + 1 + count);
            continue;
        }
        Real32 px = 0, py = 0;
        for (int j = 1; j <= count; ++j) {
            points.Get(j, &px, &py);
            x->push_back(px);
            y->push_back(py);
        }
    }
}

namespace {

// The points' hull by the wide type's own sort.
std::vector<Point> WideSortHull(const SectionPropertiesRecord &p, const std::vector<Real32> &x,
                                const std::vector<Real32> &y)
{
    std::vector<Point> points;
    points.reserve(std::min(x.size(), y.size()));
    for (size_t i = 0; i < x.size() && i < y.size(); ++i)
        points.push_back({static_cast<RealX>(x[i]) - p.Xt, static_cast<RealX>(y[i]) - p.Yt});
    return Hull(std::move(points));
}

// The kern of the section with these properties whose points have this hull.
bool Kern(const SectionPropertiesRecord &p, const std::vector<Point> &hull, std::vector<ResultsKernPoint> *kern)
{
    kern->clear();
    const RealX jx = p.Jx, jy = p.Jy, jxy = p.Jxy, area = p.Area;
    const RealX det = jx * jy - jxy * jxy;
    if (hull.size() < 3)
        return false;
    // A normal force N at e (from the centroid) gives sigma(q) = N / A (1 + a(q) ex + b(q) ey) with
    // a(q) = A (Jx qx - Jxy qy) / det and b(q) = A (Jy qy - Jxy qx) / det. The force point whose
    // neutral line passes through two hull vertices makes both brackets 0.
    const RealX k = area / det;
    std::vector<ResultsKernPoint> vertices;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Point &q1 = hull[i], &q2 = hull[(i + 1) % hull.size()];
        const RealX a1 = k * (jx * q1.x - jxy * q1.y), b1 = k * (jy * q1.y - jxy * q1.x);
        const RealX a2 = k * (jx * q2.x - jxy * q2.y), b2 = k * (jy * q2.y - jxy * q2.x);
        const RealX d = a1 * b2 - a2 * b1;
        // An edge through the centroid: the section lies on one side of a line through it.
        if (d == 0 || !std::isfinite(d))
            return false;
        const RealX ex = (b1 - b2) / d, ey = (a2 - a1) / d;
        const ResultsKernPoint v = {SaturatedReal32(p.Xt + ex), SaturatedReal32(p.Yt + ey)};
        // Hull edges that are nearly in line give one vertex twice as stored: it is listed once.
        if (vertices.empty() || v.X != vertices.back().X || v.Y != vertices.back().Y)
            vertices.push_back(v);
    }
    while (vertices.size() > 1 && vertices.back().X == vertices.front().X && vertices.back().Y == vertices.front().Y)
        vertices.pop_back();
    *kern = vertices;
    return true;
}

// The stress field's own condition for bending stiffness (SECT_FIELD).
bool Stiff(const SectionPropertiesRecord &p)
{
    const RealX jx = p.Jx, jy = p.Jy, jxy = p.Jxy, area = p.Area;
    return area > 0 && jx > 0 && jy > 0 && 1 - jxy * jxy / jx / jy > 0;
}

} // namespace

bool RESULTS_KERN(const SectionPropertiesRecord &p, const std::vector<Real32> &x, const std::vector<Real32> &y,
                  std::vector<ResultsKernPoint> *kern)
{
    kern->clear();
    if (!Stiff(p))
        return false;
    std::vector<Point> hull;
    if (!SortedHull(x, y, p.Xt, p.Yt, &hull))
        hull = WideSortHull(p, x, y);
    return Kern(p, hull, kern);
}

bool RESULTS_KERN_WIDE_SORT(const SectionPropertiesRecord &p, const std::vector<Real32> &x,
                            const std::vector<Real32> &y, std::vector<ResultsKernPoint> *kern)
{
    kern->clear();
    return Stiff(p) && Kern(p, WideSortHull(p, x, y), kern);
}

void RESULTS_CUT(const SectionPropertiesRecord &p, Real32 y, ResultsCutRecord *cut)
{
    *cut = ResultsCutRecord{};
    cut->Y = y;
    const RealX level = static_cast<RealX>(y) - p.Yt;
    RealX areaAbove = 0, areaBelow = 0, sAbove = 0, sBelow = 0, widthAbove = 0, widthBelow = 0;
    std::vector<std::vector<Point>> contours;
    std::vector<Point> part;
    const int slots = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= slots; ++i) {
        const int16_t n = static_cast<int16_t>(i);
        if (!HasArea(n))
            continue;
        PROF_OUTLINE(n);
        Contours(p.Xt, p.Yt, &contours);
        // A profile drawn clockwise (a rectangle entered from the opposite corner) counts with its
        // area positive, as in the properties.
        RealX whole = 0, a2, m6;
        for (const std::vector<Point> &c : contours) {
            Moments(c, &a2, &m6);
            whole += a2;
        }
        const RealX sign = whole < 0 ? -1 : 1;
        for (const std::vector<Point> &c : contours) {
            ClipAt(c, level, true, &part);
            Moments(part, &a2, &m6);
            areaAbove += sign * a2 / 2;
            sAbove += sign * m6 / 6;
            ClipAt(c, level, false, &part);
            Moments(part, &a2, &m6);
            areaBelow += sign * a2 / 2;
            sBelow += sign * m6 / 6;
            widthAbove += sign * Chord(c, level, true);
            widthBelow += sign * Chord(c, level, false);
        }
    }
    cut->AreaAbove = SaturatedReal32(areaAbove);
    cut->AreaBelow = SaturatedReal32(areaBelow);
    cut->SAbove = SaturatedReal32(sAbove);
    cut->SBelow = SaturatedReal32(sBelow);
    cut->WidthAbove = SaturatedReal32(widthAbove);
    cut->WidthBelow = SaturatedReal32(widthBelow);
}

void RESULTS_SECTION(const CalcResultRecord &calc, const ResultsOptionsRecord &options, ResultsRecord *r)
{
    *r = ResultsRecord{};
    r->ShowSigma = options.Fibres;
    // room for the points of a section of many profiles at once, rather than grown in steps
    std::vector<Real32> xs, ys;
    xs.reserve(8192);
    ys.reserve(8192);
    RESULTS_POINTS(&xs, &ys);
    Fibres(calc, xs, ys, r);
    r->HasKern = RESULTS_KERN(calc.Props, xs, ys, &r->Kern);
    for (const Real32 y : options.Cuts) {
        ResultsCutRecord cut;
        RESULTS_CUT(calc.Props, y, &cut);
        r->Cuts.push_back(cut);
    }
    const SectionPropertiesRecord &p = calc.Props;
    StressFieldRecord field;
    SECT_FIELD(calc.Load.N, calc.Load.Mx, calc.Load.My, calc.Load.Xf, calc.Load.Yf, p.Area, p.Xt, p.Yt, p.Jx, p.Jy,
               p.Jxy, &field);
    for (const ResultsPointRecord &at : options.At)
        r->At.push_back({at.X, at.Y, SECT_SIGMA(field, at.X, at.Y)});
    r->HasLoads = options.Loads != nullptr;
    if (r->HasLoads)
        LOADS_RUN(p, xs, ys, *options.Loads, options.HasLimit, options.Limit, &r->Loads);
}

std::string RESULTS_TABLE(const ResultsRecord &r)
{
    std::string out;
    out.reserve(4096);
    out += "Extreme fibres  outline points of the profiles with area farthest from each centroidal axis\n";
    out += "  Axis  Side";
    for (const char *head : {"X", "Y", "Distance", "W"})
        CALC_PAD(&out, head, 14);
    out += r.ShowSigma ? "         Sigma\n" : "\n";
    // the units of the columns, in the units asked for
    out.append(12, ' ');
    for (const CalcDimension d : {DIM_LENGTH, DIM_LENGTH, DIM_LENGTH, DIM_MODULUS})
        CALC_PAD(&out, CALC_UNIT(d), 14);
    if (r.ShowSigma) {
        out.append(9, ' ');
        CALC_PAD(&out, CALC_UNIT(DIM_STRESS), 5);
    }
    out += '\n';
    for (int a = 0; a < AXIS_COUNT; ++a) {
        for (int side = 0; side < 2; ++side) {
            const ResultsFibreRecord &f = r.Fibre[a][side];
            out += "  ";
            CALC_PAD(&out, AXIS_NAMES[a], -6);
            CALC_PAD(&out, SIDE_NAMES[side], -4);
            if (!f.Found) {
                CALC_PAD(&out, "-", 14);
                out += '\n';
                continue;
            }
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(f.X, DIM_LENGTH)), 14);
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(f.Y, DIM_LENGTH)), 14);
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(f.Distance, DIM_LENGTH)), 14);
            CALC_PAD(&out, f.HasW ? CALC_NUMBER(CALC_IN_UNITS(f.W, DIM_MODULUS)) : std::string("-"), 14);
            if (r.ShowSigma)
                CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(f.Sigma, DIM_STRESS)), 14);
            out += '\n';
        }
    }

    if (!r.HasKern) {
        out += "Kern  none: the section has no area or no bending stiffness\n";
    } else {
        out += "Kern  " + std::to_string(r.Kern.size()) + " vertices, counter-clockwise\n";
        out += "  Vertex             X             Y\n";
        out.append(8, ' ');
        CALC_PAD(&out, CALC_UNIT(DIM_LENGTH), 14);
        CALC_PAD(&out, CALC_UNIT(DIM_LENGTH), 14);
        out += '\n';
        int i = 0;
        for (const ResultsKernPoint &k : r.Kern) {
            out += "  ";
            CALC_PAD(&out, std::to_string(++i), 6);
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(k.X, DIM_LENGTH)), 14);
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(k.Y, DIM_LENGTH)), 14);
            out += '\n';
        }
    }

    for (const ResultsCutRecord &c : r.Cuts) {
        out += "Cut at y = " + CALC_WITH_UNIT(c.Y, DIM_LENGTH) + "  first moments about the centroidal x axis\n";
        CALC_UNIT_ROW(&out, "AreaAbove", c.AreaAbove, DIM_AREA);
        CALC_UNIT_ROW(&out, "SAbove", c.SAbove, DIM_MODULUS);
        CALC_UNIT_ROW(&out, "AreaBelow", c.AreaBelow, DIM_AREA);
        CALC_UNIT_ROW(&out, "SBelow", c.SBelow, DIM_MODULUS);
        CALC_UNIT_ROW(&out, "WidthAbove", c.WidthAbove, DIM_LENGTH, "length of the cut in the section, just above it");
        CALC_UNIT_ROW(&out, "WidthBelow", c.WidthBelow, DIM_LENGTH, "just below it");
    }

    if (!r.At.empty()) {
        out += "Stress at points  load case of the file\n";
        out += "               X             Y         Sigma\n";
        out += "  ";
        for (const CalcDimension d : {DIM_LENGTH, DIM_LENGTH, DIM_STRESS})
            CALC_PAD(&out, CALC_UNIT(d), 14);
        out += '\n';
        for (const ResultsPointRecord &at : r.At) {
            out += "  ";
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(at.X, DIM_LENGTH)), 14);
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(at.Y, DIM_LENGTH)), 14);
            CALC_PAD(&out, CALC_NUMBER(CALC_IN_UNITS(at.Sigma, DIM_STRESS)), 14);
            out += '\n';
        }
    }

    if (r.HasLoads)
        out += LOADS_TABLE(r.Loads);
    return out;
}

void RESULTS_JSON(const ResultsRecord &r, Json *object)
{
    Json fibres;
    for (int a = 0; a < AXIS_COUNT; ++a) {
        for (int side = 0; side < 2; ++side) {
            const ResultsFibreRecord &f = r.Fibre[a][side];
            const std::string key = std::string(AXIS_NAMES[a]) + SIDE_NAMES[side];
            if (!f.Found) {
                fibres[key] = nullptr;
                continue;
            }
            Json o = JsonPoint(CALC_IN_UNITS(f.X, DIM_LENGTH), CALC_IN_UNITS(f.Y, DIM_LENGTH));
            o["Distance"] = LOADS_JSON_IN(f.Distance, DIM_LENGTH);
            o["W"] = f.HasW ? LOADS_JSON_IN(f.W, DIM_MODULUS) : Json(nullptr);
            if (r.ShowSigma)
                o["Sigma"] = LOADS_JSON_IN(f.Sigma, DIM_STRESS);
            fibres[key] = o;
        }
    }
    (*object)["Fibres"] = fibres;
    if (r.HasKern) {
        Json kern = Json::array();
        for (const ResultsKernPoint &k : r.Kern)
            kern.push_back(JsonPoint(CALC_IN_UNITS(k.X, DIM_LENGTH), CALC_IN_UNITS(k.Y, DIM_LENGTH)));
        (*object)["Kern"] = kern;
    } else {
        (*object)["Kern"] = nullptr;
    }
    if (!r.Cuts.empty()) {
        Json cuts = Json::array();
        for (const ResultsCutRecord &c : r.Cuts)
            cuts.push_back(Json{{"Y", LOADS_JSON_IN(c.Y, DIM_LENGTH)},
                                {"AreaAbove", LOADS_JSON_IN(c.AreaAbove, DIM_AREA)},
                                {"SAbove", LOADS_JSON_IN(c.SAbove, DIM_MODULUS)},
                                {"AreaBelow", LOADS_JSON_IN(c.AreaBelow, DIM_AREA)},
                                {"SBelow", LOADS_JSON_IN(c.SBelow, DIM_MODULUS)},
                                {"WidthAbove", LOADS_JSON_IN(c.WidthAbove, DIM_LENGTH)},
                                {"WidthBelow", LOADS_JSON_IN(c.WidthBelow, DIM_LENGTH)}});
        (*object)["Cuts"] = cuts;
    }
    if (!r.At.empty()) {
        Json at = Json::array();
        for (const ResultsPointRecord &p : r.At) {
            Json o = JsonPoint(CALC_IN_UNITS(p.X, DIM_LENGTH), CALC_IN_UNITS(p.Y, DIM_LENGTH));
            o["Sigma"] = LOADS_JSON_IN(p.Sigma, DIM_STRESS);
            at.push_back(o);
        }
        (*object)["At"] = at;
    }
    if (r.HasLoads)
        (*object)["Loads"] = LOADS_JSON(r.Loads);
}

bool RESULTS_PARSE_POINT(const std::string &text, Real32 *x, Real32 *y)
{
    const size_t comma = text.find(',');
    return comma != std::string::npos && ParseNumber(text.substr(0, comma), x) &&
           ParseNumber(text.substr(comma + 1), y);
}

void RESULTS_START(void)
{
    ResultsRequest.Options = ResultsOptionsRecord{};
    ResultsRequest.HasLoads = false;
    ResultsRequest.Cases = LoadCasesRecord{};
    ResultsRequest.Malformed = false;
}

namespace {

bool Usage(const std::string &what, int *exitCode)
{
    std::fflush(stdout);
    std::fprintf(stderr, "kremika-calc: %s (see --help)\n", what.c_str());
    *exitCode = 2;
    return false;
}

ResultsOptionsRecord RequestOptions()
{
    ResultsOptionsRecord options = ResultsRequest.Options;
    options.Loads = ResultsRequest.HasLoads ? &ResultsRequest.Cases : nullptr;
    return options;
}

} // namespace

bool RESULTS_COMMAND(const ResultsCommandRecord &command, int *exitCode)
{
    RESULTS_START();
    ResultsOptionsRecord &o = ResultsRequest.Options;
    for (const std::string &at : command.At) {
        ResultsPointRecord p{};
        if (!RESULTS_PARSE_POINT(at, &p.X, &p.Y))
            return Usage("--at wants X,Y, two numbers, not \"" + at + "\"", exitCode);
        p.X = CALC_FROM_UNITS(p.X, DIM_LENGTH);
        p.Y = CALC_FROM_UNITS(p.Y, DIM_LENGTH);
        o.At.push_back(p);
    }
    o.Fibres = command.Fibres;
    for (const std::string &cut : command.CutY) {
        Real32 y = 0;
        if (!ParseNumber(cut, &y))
            return Usage("--cut-y wants a number, not \"" + cut + "\"", exitCode);
        o.Cuts.push_back(CALC_FROM_UNITS(y, DIM_LENGTH));
    }
    if (!command.Limit.empty()) {
        if (command.Loads.empty())
            return Usage("--limit belongs to --loads", exitCode);
        if (!ParseNumber(command.Limit, &o.Limit) || !(o.Limit > 0))
            return Usage("--limit wants a number above 0, not \"" + command.Limit + "\"", exitCode);
        o.Limit = CALC_FROM_UNITS(o.Limit, DIM_STRESS);
        o.HasLimit = true;
    }
    if (command.Loads.empty())
        return true;
    std::vector<std::string> rowErrors;
    std::string error;
    if (!LOADS_READ(command.Loads, &ResultsRequest.Cases, &rowErrors, &error)) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", error.c_str());
        *exitCode = 1;
        return false;
    }
    // The cases are given in the units asked for, and run in the section's own.
    for (LoadCaseRowRecord &row : ResultsRequest.Cases.Cases) {
        LoadCaseRecord &load = row.Load;
        load.N = CALC_FROM_UNITS(load.N, DIM_FORCE);
        load.Mx = CALC_FROM_UNITS(load.Mx, DIM_MOMENT);
        load.My = CALC_FROM_UNITS(load.My, DIM_MOMENT);
        load.Xf = CALC_FROM_UNITS(load.Xf, DIM_LENGTH);
        load.Yf = CALC_FROM_UNITS(load.Yf, DIM_LENGTH);
    }
    ResultsRequest.HasLoads = true;
    ResultsRequest.Malformed = !rowErrors.empty();
    std::fflush(stdout);
    for (const std::string &e : rowErrors)
        std::fprintf(stderr, "%s\n", e.c_str());
    return true;
}

std::string RESULTS_TEXT(const CalcResultRecord &calc)
{
    ResultsRecord results;
    RESULTS_SECTION(calc, RequestOptions(), &results);
    return RESULTS_TABLE(results);
}

void RESULTS_JSON_ADD(const CalcResultRecord &calc, Json *object)
{
    ResultsRecord results;
    RESULTS_SECTION(calc, RequestOptions(), &results);
    RESULTS_JSON(results, object);
}
