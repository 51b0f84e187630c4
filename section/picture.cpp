// The section picture, the drawing of one profile and the hatching of a recorded group.
#include "section/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "device/graphics_device.h"
#include "geometry/replay.h"
#include "section/outline.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "section/stress.h"
#include "toolkit/screen.h"
#include "view/hooks.h"
#include "view/views.h"

namespace {
void PromptAndWait(const Text &text);
} // namespace

PictureStateRecord PictureState;
void (*PictureMessage)(const Text &text) = PromptAndWait;

namespace {

// Degrees per radian, as every angle of the section model is converted.
constexpr RealX DEGREES_PER_RADIAN = 57.295779L;

// Palette indices of the picture.
constexpr int16_t COLOUR_OUTLINE = 15;
constexpr int16_t COLOUR_HATCHING = 11;
constexpr int16_t COLOUR_AXIS = 10; // also the diagram's hatching
constexpr int16_t COLOUR_FORCE = 12;
constexpr int16_t COLOUR_FIBRES = 14; // also the diagram

// Sizes of the overlay, in section length units.
constexpr RealX AXIS_HALF_LENGTH = 50;
constexpr RealX FORCE_MARK_SIZE = 5;
constexpr RealX LABEL_OFFSET = 15;
constexpr Real32 LABEL_HEIGHT = 10;
constexpr Real32 LABEL_ADVANCE = 7;
constexpr Real32 DIAGRAM_HATCH_STEP = 2;

// The largest outline: four fillets of at most 299 inner points each (an arc is cut into at most 300
// chords) and the I-beam's 17 corners.
static_assert(4 * 299 + 17 <= HATCH_MAX_POINTS, "every outline of the program fits the hatching's work arrays");

// Scratch of HATCH, rewritten by every call: the plane coordinates and the position across the hatch
// direction of each point (index = point number), the point ranges of the elements, and the crossings
// of the current line with their positions along it.
struct HatchWorkRecord {
    RealX a[HATCH_MAX_POINTS + 1], b[HATCH_MAX_POINTS + 1], d[HATCH_MAX_POINTS + 1];
    int16_t first[HATCH_MAX_ELEMENTS + 1], last[HATCH_MAX_ELEMENTS + 1];
    RealX cx[HATCH_MAX_POINTS], cy[HATCH_MAX_POINTS], along[HATCH_MAX_POINTS];
};
HatchWorkRecord HatchWork;

// Row 0 of the band, then one key, which is dropped; an extended key is dropped with its scan code.
void PromptAndWait(const Text &text)
{
    ShowPrompt(0, text);
    if (GraphicsDevice.ReadKey() == 0)
        GraphicsDevice.ReadKey();
}

// A hatching with nothing in it takes the group's place.
void EmptyHatching(void)
{
    BUF_CLEAR();
    BUF_BEGINPAIRS();
    BUF_END();
}

// A hatch step too fine for one group: told once per step value, so that a redraw does not ask for a
// key again and again.
void ReportStep(Real32 step)
{
    PictureStateRecord &ps = PictureState;
    for (int16_t k = 0; k < ps.ReportedSteps; k++)
        if (ps.ReportedStep[k] == step)
            return;
    if (ps.ReportedSteps >= PICTURE_REPORTS)
        return;
    ps.ReportedStep[ps.ReportedSteps++] = step;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(step));
    Text text = Cp866("Штриховка не выполнена: слишком мелкий шаг ");
    TextAppend(&text, buf);
    PictureMessage(text);
}

void ReportGroup(int32_t points)
{
    if (PictureState.GroupReported)
        return;
    PictureState.GroupReported = true;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(points));
    Text text = Cp866("Штриховка не выполнена: слишком много точек контура (");
    TextAppend(&text, buf);
    TextAppend(&text, ")");
    PictureMessage(text);
}

// The point of the neutral-line frame: the centroid + u along the neutral line + w across it.
void FramePoint(RealX u, RealX w)
{
    const SectionPropertiesRecord &sp = SectionProperties;
    const StressStateRecord &st = StressState;
    BUF_POINT(SaturatedReal32(sp.Xt + u * st.DirX - w * st.DirY), SaturatedReal32(sp.Yt + u * st.DirY + w * st.DirX),
              0);
}

void FrameSegment(RealX u1, RealX w1, RealX u2, RealX w2)
{
    BUF_BEGIN();
    FramePoint(u1, w1);
    FramePoint(u2, w2);
    BUF_END();
}

void PlainPoint(RealX x, RealX y) { BUF_POINT(SaturatedReal32(x), SaturatedReal32(y), 0); }

// Direction of the neutral line in degrees, 0 <= theta < 360.
Real32 NeutralLineDegrees(void)
{
    const RealX dx = StressState.DirX, dy = StressState.DirY;
    if (dx == 0)
        return dy < 0 ? 270.0f : 90.0f;
    RealX theta = std::atan(dy / dx) * DEGREES_PER_RADIAN;
    if (dx < 0)
        theta += 180;
    else if (theta < 0)
        theta += 360;
    const Real32 t = SaturatedReal32(theta);
    return t >= 360.0f ? 0.0f : t;
}

void PlaneHatch(Real32 step, Real32 angle)
{
    const Real32 o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    HATCH(o, u, v, step, angle);
}

// Steps 3 to 7 of the picture: the principal axis, the force mark, the fibre lines and the diagram.
void Overlay(void)
{
    const SectionPropertiesRecord &sp = SectionProperties;
    const StressStateRecord &st = StressState;
    const LoadCaseRecord &lc = LoadCase;

    GraphicsDevice.SetColor(COLOUR_AXIS);
    BUF_CLEAR();
    BUF_BEGIN();
    PlainPoint(sp.Xt, sp.Yt);
    BUF_END();
    BUF_BEGIN();
    PlainPoint(sp.Xt - AXIS_HALF_LENGTH * sp.CosAlpha, sp.Yt - AXIS_HALF_LENGTH * sp.SinAlpha);
    PlainPoint(sp.Xt + AXIS_HALF_LENGTH * sp.CosAlpha, sp.Yt + AXIS_HALF_LENGTH * sp.SinAlpha);
    BUF_END();
    BUF_FLUSH();

    if (lc.N != 0) {
        const RealX xf = lc.Xf, yf = lc.Yf, m = FORCE_MARK_SIZE;
        GraphicsDevice.SetColor(COLOUR_FORCE);
        BUF_CLEAR();
        BUF_BEGIN();
        PlainPoint(xf + m, yf);
        PlainPoint(xf, yf + m);
        PlainPoint(xf - m, yf);
        PlainPoint(xf, yf - m);
        PlainPoint(xf + m, yf);
        BUF_END();
        BUF_BEGIN();
        PlainPoint(xf + m, yf);
        PlainPoint(xf - m, yf);
        BUF_END();
        BUF_BEGIN();
        PlainPoint(xf, yf + m);
        PlainPoint(xf, yf - m);
        BUF_END();
        BUF_FLUSH();
    }

    // The diagram's zero line stands DiagramSize beyond the section, and farther by the length of a
    // compressive stress drawn back towards the section.
    const RealX sMin = static_cast<RealX>(st.SigmaAtWMin) * st.DiagramScale;
    const RealX sMax = static_cast<RealX>(st.SigmaAtWMax) * st.DiagramScale;
    const RealX a = std::fmin(0.0L, std::fmin(sMin, sMax));
    const RealX zero = static_cast<RealX>(st.UMax) + (st.DiagramSize - a);

    GraphicsDevice.SetColor(COLOUR_FIBRES);
    BUF_CLEAR();
    FrameSegment(st.UMin, 0, zero, 0);
    FrameSegment(st.UMin, st.WMin, zero, st.WMin);
    FrameSegment(st.UMin, st.WMax, zero, st.WMax);
    BUF_FLUSH();

    BUF_CLEAR();
    BUF_BEGIN();
    FramePoint(zero, st.WMin);
    FramePoint(zero + sMin, st.WMin);
    FramePoint(zero + sMax, st.WMax);
    FramePoint(zero, st.WMax);
    FramePoint(zero, st.WMin);
    BUF_END();
    const Real32 values[2] = {st.SigmaAtWMin, st.SigmaAtWMax};
    const RealX across[2] = {st.WMin - LABEL_OFFSET, st.WMax + LABEL_OFFSET};
    for (int k = 0; k < 2; k++) {
        const Text label = FormatFixed(values[k], 6, 3);
        const RealX u = zero + LABEL_ADVANCE * static_cast<RealX>(label.size()) / 2, w = across[k];
        BUF_LABEL(label, SaturatedReal32(sp.Xt + u * st.DirX - w * st.DirY),
                  SaturatedReal32(sp.Yt + u * st.DirY + w * st.DirX), 0, st.DirY, st.DirX, LABEL_HEIGHT, LABEL_ADVANCE,
                  0);
    }
    BUF_FLUSH();

    GraphicsDevice.SetColor(COLOUR_AXIS);
    PlaneHatch(DIAGRAM_HATCH_STEP, NeutralLineDegrees());
    BUF_FLUSH();
}

// The crossings of line h with the edges of the saved group, recorded in HatchWork; returns their
// number. An edge crosses where its ends lie on opposite sides; an end on the line counts only when
// the other end lies above it, so a lowest vertex counts twice, a highest not at all, and a vertex
// the outline passes through once. Deciding by the same positions that place the lines keeps a vertex
// on a line exact, and an edge along the line (or of no length) meets nothing.
int32_t Crossings(int16_t elements, RealX h)
{
    HatchWorkRecord &w = HatchWork;
    int32_t n = 0;
    for (int16_t e = 1; e <= elements; e++) {
        for (int32_t j = w.first[e]; j < w.last[e]; j++) {
            const RealX d1 = w.d[j] - h, d2 = w.d[j + 1] - h;
            if (w.a[j] == w.a[j + 1] && w.b[j] == w.b[j + 1])
                continue;
            RealX x, y;
            if ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) {
                const RealX f = d1 / (d1 - d2);
                x = w.a[j] + (w.a[j + 1] - w.a[j]) * f;
                y = w.b[j] + (w.b[j + 1] - w.b[j]) * f;
            } else if (d1 == 0 && d2 > 0) {
                x = w.a[j];
                y = w.b[j];
            } else if (d2 == 0 && d1 > 0) {
                x = w.a[j + 1];
                y = w.b[j + 1];
            } else {
                continue;
            }
            if (n >= HATCH_MAX_POINTS)
                return n; // cannot happen: a line meets each edge at most once
            w.cx[n] = x;
            w.cy[n] = y;
            n++;
        }
    }
    return n;
}

// A hatching kept with the group and the plane it was made of. Redraws hatch the same outlines again
// and again; a group equal bit for bit to a kept one gets the kept hatching.
struct KeptHatchRecord {
    bool kept;
    Real32 plane[11];              // o, u, v, step and angle
    int16_t pointCount, elementCount;
    std::vector<int16_t> start;    // the group's entries 0..elementCount + 1
    std::vector<Real32> x, y, z;   // the group's points 1..pointCount
    int32_t lines;                 // PictureState.HatchLines
    std::vector<Real32> hx, hy, hz; // the hatching's points 1..n
};

constexpr int KEPT_HATCHINGS = 256; // well above the 50 profiles and the diagram, so that few share a slot
KeptHatchRecord KeptHatchings[KEPT_HATCHINGS];

void PlaneOf(const Real32 o[3], const Real32 u[3], const Real32 v[3], Real32 step, Real32 angle, Real32 plane[11])
{
    for (int k = 0; k < 3; k++) {
        plane[k] = o[k];
        plane[3 + k] = u[k];
        plane[6 + k] = v[k];
    }
    plane[9] = step;
    plane[10] = angle;
}

// The slot of the table a group may be kept in, from its sizes, its first point and the plane.
KeptHatchRecord *SlotFor(const Real32 plane[11])
{
    const GeometryBufferRecord &g = GeometryBuffer;
    uint32_t bits[4] = {0, 0, 0, 0};
    if (g.PointCount >= 1) {
        std::memcpy(&bits[0], &g.X[1], sizeof bits[0]);
        std::memcpy(&bits[1], &g.Y[1], sizeof bits[1]);
    }
    std::memcpy(&bits[2], &plane[9], sizeof bits[2]);
    std::memcpy(&bits[3], &plane[10], sizeof bits[3]);
    uint32_t h = static_cast<uint32_t>(g.PointCount) * 31u + static_cast<uint32_t>(g.ElementCount);
    for (uint32_t b : bits)
        h = (h ^ b) * 16777619u;
    return &KeptHatchings[(h ^ h >> 16) % KEPT_HATCHINGS];
}

// Whether the group in the buffer can be kept: wholly in memory, complete and within the work arrays.
bool Keepable(void)
{
    const GeometryBufferRecord &g = GeometryBuffer;
    return !g.Incomplete && g.PointCount >= 1 && g.PointCount <= BUF_MEMORY_POINTS && g.ElementCount >= 1 &&
           g.ElementCount + 1 <= BUF_MEMORY_ENTRIES && g.PointCount <= HATCH_MAX_POINTS &&
           g.ElementCount <= HATCH_MAX_ELEMENTS;
}

bool SameGroup(const KeptHatchRecord &k, const Real32 plane[11])
{
    const GeometryBufferRecord &g = GeometryBuffer;
    const size_t bytes = static_cast<size_t>(g.PointCount) * sizeof(Real32);
    return k.kept && k.pointCount == g.PointCount && k.elementCount == g.ElementCount &&
           std::memcmp(k.plane, plane, sizeof k.plane) == 0 &&
           std::memcmp(k.start.data(), g.Start, (g.ElementCount + 2) * sizeof(int16_t)) == 0 &&
           std::memcmp(k.x.data(), g.X + 1, bytes) == 0 && std::memcmp(k.y.data(), g.Y + 1, bytes) == 0 &&
           std::memcmp(k.z.data(), g.Z + 1, bytes) == 0;
}

void KeepGroup(KeptHatchRecord *k, const Real32 plane[11])
{
    const GeometryBufferRecord &g = GeometryBuffer;
    std::memcpy(k->plane, plane, sizeof k->plane);
    k->pointCount = g.PointCount;
    k->elementCount = g.ElementCount;
    k->start.assign(g.Start, g.Start + g.ElementCount + 2);
    k->x.assign(g.X + 1, g.X + 1 + g.PointCount);
    k->y.assign(g.Y + 1, g.Y + 1 + g.PointCount);
    k->z.assign(g.Z + 1, g.Z + 1 + g.PointCount);
}

// Keeps the hatching just made, when it is one element of pairs wholly in memory and nothing was
// refused.
void KeepHatching(KeptHatchRecord *k)
{
    const GeometryBufferRecord &g = GeometryBuffer;
    const PictureStateRecord &ps = PictureState;
    if (ps.HatchRefused || g.Incomplete || g.ElementCount != 1 || g.PointCount > BUF_MEMORY_POINTS ||
        g.Start[1] != -1) {
        k->kept = false;
        return;
    }
    k->lines = ps.HatchLines;
    k->hx.assign(g.X + 1, g.X + 1 + g.PointCount);
    k->hy.assign(g.Y + 1, g.Y + 1 + g.PointCount);
    k->hz.assign(g.Z + 1, g.Z + 1 + g.PointCount);
    k->kept = true;
}

// Puts a kept hatching into the buffer through the buffer's own calls, as the hatching recorded it.
void RestoreHatching(const KeptHatchRecord &k)
{
    GeometryBufferRecord &g = GeometryBuffer;
    PictureState.HatchLines = k.lines;
    PictureState.HatchRefused = false;
    BUF_CLEAR();
    BUF_BEGINPAIRS();
    std::copy(k.hx.begin(), k.hx.end(), g.X + 1);
    std::copy(k.hy.begin(), k.hy.end(), g.Y + 1);
    std::copy(k.hz.begin(), k.hz.end(), g.Z + 1);
    g.PointCount = static_cast<int16_t>(k.hx.size());
    BUF_END();
}

} // namespace

void PICTURE_START(void)
{
    PictureStateRecord &ps = PictureState;
    ps.HatchLines = 0;
    ps.HatchRefused = false;
    ps.ReportedSteps = 0;
    for (int k = 0; k < PICTURE_REPORTS; k++)
        ps.ReportedStep[k] = 0;
    ps.GroupReported = false;
    PictureMessage = PromptAndWait;
    for (KeptHatchRecord &k : KeptHatchings)
        k.kept = false;
}

namespace {

// The hatching of the group in the buffer, computed.
void Hatch(const Real32 o[3], const Real32 u[3], const Real32 v[3], Real32 step, Real32 angle)
{
    HatchWorkRecord &w = HatchWork;
    const GeometryBufferRecord &g = GeometryBuffer;
    PictureState.HatchLines = 0;
    PictureState.HatchRefused = false;

    const int32_t points = g.PointCount, elements = g.ElementCount;
    if (points > HATCH_MAX_POINTS || elements > HATCH_MAX_ELEMENTS) {
        PictureState.HatchRefused = true;
        ReportGroup(points);
        EmptyHatching();
        return;
    }
    // A group that lost part of itself, or one with nothing in it, has no hatching.
    if (g.Incomplete || points < 1 || elements < 1 || !std::isfinite(step) || !std::isfinite(angle)) {
        EmptyHatching();
        return;
    }

    // The plane's normal and each point's plane coordinates.
    const RealX n[3] = {static_cast<RealX>(u[1]) * v[2] - static_cast<RealX>(u[2]) * v[1],
                        static_cast<RealX>(u[2]) * v[0] - static_cast<RealX>(u[0]) * v[2],
                        static_cast<RealX>(u[0]) * v[1] - static_cast<RealX>(u[1]) * v[0]};
    const RealX A = angle / DEGREES_PER_RADIAN, s = std::sin(A), c = std::cos(A);
    RealX D = 0, E = 0;
    for (int32_t i = 1; i <= points; i++) {
        Real32 x = 0, y = 0, z = 0;
        BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
        const RealX r[3] = {static_cast<RealX>(x) - o[0], static_cast<RealX>(y) - o[1], static_cast<RealX>(z) - o[2]};
        const RealX off = r[0] * n[0] + r[1] * n[1] + r[2] * n[2];
        const RealX p[3] = {r[0] - off * n[0], r[1] - off * n[1], r[2] - off * n[2]};
        w.a[i] = p[0] * u[0] + p[1] * u[1] + p[2] * u[2];
        w.b[i] = p[0] * v[0] + p[1] * v[1] + p[2] * v[2];
        w.d[i] = -w.a[i] * s + w.b[i] * c;
        if (i == 1 || w.d[i] < D)
            D = w.d[i];
        if (i == 1 || w.d[i] > E)
            E = w.d[i];
    }
    if (!std::isfinite(D) || !std::isfinite(E)) {
        EmptyHatching();
        return;
    }

    // The element ranges, before the group is cleared; each within the group's points.
    for (int16_t e = 1; e <= elements; e++) {
        int16_t start = 0, last = 0;
        BUF_RANGE(e, &start, &last);
        const int32_t first = start < 0 ? -static_cast<int32_t>(start) : start;
        w.first[e] = static_cast<int16_t>(first < 1 ? 1 : first);
        w.last[e] = static_cast<int16_t>(last > points ? points : last);
    }

    RealX st = step;
    if (st == 0)
        st = E - D;
    if (st == 0) {
        EmptyHatching(); // every point on one line: no width to divide
        return;
    }
    const RealX q = (E - D) / st;
    // The crossings the lines could make: an edge meets at most the lines within its own width.
    RealX bound = 0;
    if (q < HATCH_MAX_CROSSINGS) {
        const RealX lines = q < 0 ? 1 : std::trunc(q) + 1;
        for (int16_t e = 1; e <= elements; e++)
            for (int32_t j = w.first[e]; j < w.last[e]; j++)
                bound += std::fmin(lines, std::fabs(w.d[j + 1] - w.d[j]) / std::fabs(st) + 2);
    }
    if (!(q < HATCH_MAX_CROSSINGS) || bound > HATCH_MAX_CROSSINGS) {
        PictureState.HatchRefused = true;
        ReportStep(step);
        EmptyHatching();
        return;
    }
    const int32_t K = q < 0 ? 1 : static_cast<int32_t>(std::trunc(q)) + 1;
    const RealX h1 = D + ((E - D) - K * st) / 2;
    PictureState.HatchLines = K;

    BUF_CLEAR();
    BUF_BEGINPAIRS();
    for (int32_t k = 0; k < K; k++) {
        int32_t count = Crossings(static_cast<int16_t>(elements), h1 + k * st);
        if (count < 2)
            continue;
        for (int32_t i = 0; i < count; i++)
            w.along[i] = w.cx[i] * c + w.cy[i] * s;
        // Exchange sort along the line: a later crossing not beyond the one at i takes its place.
        for (int32_t i = 0; i + 1 < count; i++)
            for (int32_t j = i + 1; j < count; j++)
                if (w.along[j] <= w.along[i]) {
                    std::swap(w.along[i], w.along[j]);
                    std::swap(w.cx[i], w.cx[j]);
                    std::swap(w.cy[i], w.cy[j]);
                }
        // The points pair up within the line: an odd last crossing (an open polyline) is left out
        // rather than joined to the next line's first.
        count -= count % 2;
        for (int32_t i = 0; i < count; i++)
            BUF_POINT(SaturatedReal32(o[0] + w.cx[i] * u[0] + w.cy[i] * v[0]),
                      SaturatedReal32(o[1] + w.cx[i] * u[1] + w.cy[i] * v[1]),
                      SaturatedReal32(o[2] + w.cx[i] * u[2] + w.cy[i] * v[2]));
    }
    BUF_END();
}

} // namespace

void HATCH(const Real32 o[3], const Real32 u[3], const Real32 v[3], Real32 step, Real32 angle)
{
    if (!Keepable()) {
        Hatch(o, u, v, step, angle);
        return;
    }
    Real32 plane[11];
    PlaneOf(o, u, v, step, angle, plane);
    KeptHatchRecord *k = SlotFor(plane);
    if (SameGroup(*k, plane)) {
        RestoreHatching(*k);
        return;
    }
    KeepGroup(k, plane);
    Hatch(o, u, v, step, angle);
    KeepHatching(k);
}

void PROF_DRAW(int16_t n, int16_t b)
{
    const bool slot = n >= 1 && n <= MAX_PROFILES;
    GraphicsDevice.SetColor(static_cast<int16_t>(COLOUR_OUTLINE * b));
    PROF_OUTLINE(n);
    BUF_FLUSH();
    GraphicsDevice.SetColor(static_cast<int16_t>(COLOUR_HATCHING * b));
    PlaneHatch(slot ? ProfileTable.HatchStep[n] : 0.0f, slot ? ProfileTable.HatchAngle[n] : 0.0f);
    BUF_FLUSH();
}

void SECTION_PICTURE(void)
{
    const ProfileTableRecord &pt = ProfileTable;
    WID_SCREEN_RESET();
    const int count = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= count; i++) {
        GraphicsDevice.SetColor(COLOUR_OUTLINE);
        PROF_OUTLINE(static_cast<int16_t>(i));
        BUF_FLUSH();
        if (pt.HatchingOn > 0 && pt.HatchStep[i] > 0 && PROF_HAS_AREA(pt.Kind[i])) {
            GraphicsDevice.SetColor(COLOUR_HATCHING);
            PlaneHatch(pt.HatchStep[i], pt.HatchAngle[i]);
            BUF_FLUSH();
        }
        if (GraphicsDevice.KeyPressed()) {
            GraphicsDevice.SetColor(COLOUR_OUTLINE);
            return;
        }
    }
    Overlay();
    GraphicsDevice.SetColor(COLOUR_OUTLINE);
}

void SECTION_START_VIEW(void)
{
    WID_RIS = SECTION_PICTURE;
    WID_GRAN = BUF_GRAN;
    WID_START_VIEW();
}
