// Plot strokes: elements, point markers and labels of the recorded group as pen moves, the parallel
// passes of thick lines with their mitred offset paths, the screen copy of every move and the
// thickness dialogue.
#include "geometry/plot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "geometry/label_frame.h"
#include "geometry/output.h"
#include "geometry/replay.h"
#include "toolkit/colour_choice.h"
#include "toolkit/screen.h"
#include "toolkit/stroke_font.h"
#include "base/text866.h"
#include "toolkit/vectors.h"
#include "view/pen.h"
#include "view/projection.h"
#include "toolkit/view_state.h"

int16_t Thickness[PLOT_PENS];
Real32 StrokeSpacing;
Real32 MarkerSize;
PlotWorkRecord PlotWork = {{nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};

namespace {

// The device's pixel coordinates lie within ±kRange.
constexpr int32_t kRange = 32767;
// Two closed-path ends nearer than this in both coordinates are the same point.
constexpr RealX kClosedGap = 0.0001L;
// Two unit directions whose cross product is below this are taken as parallel: their mitre would be
// the vertex moved along the normal within a millionth of the pass's distance, while the intersection
// of two nearly equal lines, rounded as they are, can land anywhere along them.
constexpr RealX kParallel = 1e-5L;

// Where the screen copy of the plot left the pen, in unrounded viewport pixels, and whether the
// device's pen stands there (a point beyond the 16-bit range is kept so the next line can be cut).
struct PlotScreenPenRecord {
    RealX x, y;
    bool onDevice;
};
PlotScreenPenRecord PlotScreenPen = {0, 0, true};

// The line writer while no plot file is being written: the pen moves only show on the screen.
void NoLine(Real32, Real32, int16_t) {}

// The storage of the three working paths, x and y each: kept for the whole run, so that a start
// after a start (a test's, a fuzzer's next input) clears them instead of taking 768 KB of memory
// afresh.
Real32 PathStore[6][PLOT_PATH_POINTS + 1];
// The highest index of a working path that the plot's procedures have written since the last start:
// a start clears that far, since most runs plot few points or none.
int32_t PathsUsed = PLOT_PATH_POINTS;

// Index n of a working path is being written.
void MarkUsed(int32_t n)
{
    if (n > PathsUsed)
        PathsUsed = n;
}

PlotPathRecord StoredPath(int k)
{
    const int32_t used = PathsUsed < PLOT_PATH_POINTS ? PathsUsed : PLOT_PATH_POINTS;
    std::fill(PathStore[2 * k], PathStore[2 * k] + used + 1, 0.0f);
    std::fill(PathStore[2 * k + 1], PathStore[2 * k + 1] + used + 1, 0.0f);
    return PlotPathRecord{PathStore[2 * k], PathStore[2 * k + 1]};
}

void ReleasePath(PlotPathRecord *path)
{
    path->x = nullptr;
    path->y = nullptr;
}

// The extra passes of a pen: none for a thickness below 1 or a pen outside the table.
int16_t PassesOf(int16_t pen)
{
    if (pen < 0 || pen >= PLOT_PENS)
        return 0;
    return Thickness[pen] > 0 ? Thickness[pen] : int16_t{0};
}

Real32 PassDistance(int k)
{
    return static_cast<Real32>(static_cast<RealX>(k) * StrokeSpacing);
}


int16_t CutPixel(RealX v)
{
    return static_cast<int16_t>(RoundHalfAway(v < -kRange ? -kRange : v > kRange ? kRange : v));
}

// The screen copy of one pen move to the view-plane point (u, v): the pixel of ViewPlaneToScreen. A
// line with an end beyond the 16-bit range is cut where it leaves the range rather than drawn to a
// pixel held at its edge, which would slant it across the view.
void ScreenPen(Real32 u, Real32 v, bool move)
{
    const ViewStateRecord &vs = ViewState;
    const RealX ox = (static_cast<RealX>(u) - vs.ShiftX) / vs.ScaleX;
    const RealX oy = (static_cast<RealX>(v) - vs.ShiftY) / vs.ScaleY;
    RealX px = vs.CentreX + ox, py = vs.CentreY - oy;
    const bool exact = std::isfinite(px) && std::isfinite(py) && std::fabs(ox) < kRange &&
                       std::fabs(oy) < kRange && std::fabs(px) < kRange && std::fabs(py) < kRange;
    int16_t sx = 0, sy = 0;
    if (exact) {
        ViewPlaneToScreen(u, v, &sx, &sy);
        px = sx;
        py = sy;
    }
    bool onDevice = exact;
    if (move) {
        if (exact)
            GraphicsDevice.MoveTo(sx, sy);
    } else if (PlotScreenPen.onDevice && exact) {
        GraphicsDevice.LineTo(sx, sy);
    } else {
        RealX ax = PlotScreenPen.x, ay = PlotScreenPen.y, bx = px, by = py;
        const bool drawn = CutToPixelRange(&ax, &ay, &bx, &by);
        if (drawn) {
            if (!PlotScreenPen.onDevice)
                GraphicsDevice.MoveTo(CutPixel(ax), CutPixel(ay));
            GraphicsDevice.LineTo(CutPixel(bx), CutPixel(by));
        }
        onDevice = exact && drawn;
    }
    PlotScreenPen = PlotScreenPenRecord{px, py, onDevice};
}

// The unit direction of the segment from point a to point b of a path, through the normal form of
// its line; a segment of zero length has none.
struct DirectionRecord {
    RealX cx, cy; // (cos θ, sin θ), (0, 0) for a segment of zero length
    bool has;
};

DirectionRecord Direction(const PlotPathRecord *path, int a, int b)
{
    Real32 nx = 0, ny = 0, c = 0, len = 0;
    LineThroughPointsSingle(path->x[a], path->y[a], path->x[b], path->y[b], &nx, &ny, &c, &len);
    if (!(len > 0))
        return DirectionRecord{0, 0, false};
    return DirectionRecord{ny, nx, true}; // the normal form holds (sin θ, cos θ)
}

// The next point of an offset path; one offset point per path point at most, so the guard only
// keeps the working path's bound in view.
void Put(PlotPathRecord *out, int16_t *count, RealX x, RealX y)
{
    if (*count >= PLOT_PATH_POINTS)
        return;
    *count = static_cast<int16_t>(*count + 1);
    MarkUsed(*count);
    out->x[*count] = static_cast<Real32>(x);
    out->y[*count] = static_cast<Real32>(y);
}

// The vertex (x, y) where the previous segment meets the next one, offset by d: the meeting point of
// the two offset lines, which lies at w·d from the vertex with w·n1 = w·n2 = 1 for the left normals
// n1, n2. Parallel directions give the vertex moved along the previous normal, or nothing when the
// previous segment has no direction.
void Corner(RealX x, RealX y, const DirectionRecord &prev, const DirectionRecord &next, RealX d,
            PlotPathRecord *out, int16_t *count)
{
    const RealX n1x = -prev.cy, n1y = prev.cx, n2x = -next.cy, n2y = next.cx;
    const RealX det = n1x * n2y - n2x * n1y;
    if (std::fabs(det) < kParallel) {
        if (prev.has)
            Put(out, count, x + d * n1x, y + d * n1y);
        return;
    }
    const RealX wx = (n2y - n1y) / det, wy = (n1x - n2x) / det;
    Put(out, count, x + d * wx, y + d * wy);
}

// The direction of the first segment from point j on that has one, around the ring when closed:
// the segment a vertex is offset with when the points after it repeat it.
DirectionRecord NextDirection(const PlotPathRecord *path, int n, int j, bool closed)
{
    for (int k = j; k <= n - 1; k++) {
        const DirectionRecord next = Direction(path, k, k + 1);
        if (next.has)
            return next;
    }
    for (int k = 1; closed && k < j; k++) {
        const DirectionRecord next = Direction(path, k, k + 1);
        if (next.has)
            return next;
    }
    return DirectionRecord{0, 0, false};
}

// Zero-length segments are passed over: a vertex reached by one is the point before it again and
// gives nothing, and every other vertex is mitred between the segments with a direction on either
// side of it, so a repeated point neither cuts a corner nor leaves a pass unshifted at an end.
void OffsetOpen(const PlotPathRecord *path, int n, RealX d, PlotPathRecord *out, int16_t *count)
{
    const DirectionRecord first = NextDirection(path, n, 1, false);
    DirectionRecord last = {0, 0, false};
    for (int j = n - 1; j >= 1 && !last.has; j--)
        last = Direction(path, j, j + 1);
    Put(out, count, path->x[1] - d * first.cy, path->y[1] + d * first.cx);
    DirectionRecord prev = first;
    for (int j = 2; j <= n - 1; j++) {
        if (!Direction(path, j - 1, j).has)
            continue;
        const DirectionRecord next = NextDirection(path, n, j, false);
        if (!next.has)
            continue; // only repeats of this point follow: the end stands for it
        Corner(path->x[j], path->y[j], prev, next, d, out, count);
        prev = next;
    }
    Put(out, count, path->x[n] - d * last.cy, path->y[n] + d * last.cx);
}

void OffsetClosed(const PlotPathRecord *path, int n, RealX d, PlotPathRecord *out, int16_t *count)
{
    // The segment before P1: the last one of nonzero length that ends there.
    DirectionRecord prev = {0, 0, false};
    for (int k = n - 1; k >= 1 && !prev.has; k--)
        prev = Direction(path, k, 1);
    if (!prev.has) {
        // Every point is the same: nothing to move it by, so the path is handed on as it stands.
        for (int j = 1; j <= n; j++)
            Put(out, count, path->x[j], path->y[j]);
        return;
    }
    for (int j = 1; j <= n - 1; j++) {
        const DirectionRecord in = j == 1 ? Direction(path, n - 1, 1) : Direction(path, j - 1, j);
        const DirectionRecord next = NextDirection(path, n, j, true);
        if (in.has)
            Corner(path->x[j], path->y[j], prev, next, d, out, count);
        prev = next;
    }
    Put(out, count, out->x[1], out->y[1]); // the ring closes on its first point
}

// A stroke path of n points (segment pairs of -n points when n < 0) with the passes of pen's
// thickness: +d, -d, +2d, -2d, ... for polylines; segment pairs get none.
void Stroke(int16_t pen, int16_t n)
{
    PlotWorkRecord &w = PlotWork;
    PLOT_PATH(pen, n, &w.stroke);
    if (n < 0)
        return;
    const int16_t passes = PassesOf(pen);
    for (int k = 1; k <= passes; k++) {
        for (int side = 1; side >= -1; side -= 2) {
            int16_t count = 0;
            OFFSET_PATH(&w.stroke, n, static_cast<Real32>(side * PassDistance(k)), &w.offset, &count);
            PLOT_PATH(pen, count, &w.offset);
        }
    }
}

// The five-line diamond of a one-point element, straight into the plot file: the screen shows the
// point by the replay's own marker.
void Diamond(Real32 u, Real32 v, int16_t pen)
{
    const RealX d = MarkerSize;
    const auto at = [](RealX a) { return static_cast<Real32>(a); };
    PlotLineWriter(at(u - d), v, pen);
    PlotLineWriter(u, at(v - d), 0);
    PlotLineWriter(at(u + d), v, 0);
    PlotLineWriter(u, at(v + d), 0);
    PlotLineWriter(at(u - d), v, 0);
}

int16_t LabelCount(void)
{
    const int16_t n = GeometryBuffer.TextCount;
    return n < 0 ? 0 : n > BUF_MAX_LABELS ? int16_t{BUF_MAX_LABELS} : n;
}

void PenAt(RealX x, RealX y, int16_t pen)
{
    PLOT_PEN(static_cast<Real32>(x), static_cast<Real32>(y), pen);
}

// One line of a glyph for a thick pen: the line itself, then for each pass the line shifted to
// either side across its direction.
void ThickGlyphLine(RealX ax, RealX ay, RealX bx, RealX by, int16_t pen, int16_t passes)
{
    PenAt(ax, ay, pen);
    PenAt(bx, by, 0);
    const RealX len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    if (!(len > 0))
        return;
    const RealX dx = (bx - ax) / len, dy = (by - ay) / len;
    for (int k = 1; k <= passes; k++) {
        const RealX s = PassDistance(k);
        const RealX ox = -s * dy, oy = s * dx;
        PenAt(ax + ox, ay + oy, pen);
        PenAt(bx + ox, by + oy, 0);
        PenAt(ax - ox, ay - oy, pen);
        PenAt(bx - ox, by - oy, 0);
    }
}

} // namespace

void (*PlotLineWriter)(Real32 x, Real32 y, int16_t pen) = NoLine;

void PLOT_START(void)
{
    PlotWorkRecord &w = PlotWork;
    w.group = StoredPath(0);
    w.stroke = StoredPath(1);
    w.offset = StoredPath(2);
    PathsUsed = 0;
    for (int p = 0; p < PLOT_PENS; p++)
        Thickness[p] = 0;
    Thickness[15] = 1;
    StrokeSpacing = 0.25f;
    MarkerSize = 1.0f;
    PlotLineWriter = NoLine;
    PlotScreenPen = PlotScreenPenRecord{0, 0, true};
}

void PLOT_SHUTDOWN(void)
{
    ReleasePath(&PlotWork.group);
    ReleasePath(&PlotWork.stroke);
    ReleasePath(&PlotWork.offset);
}

void PLOT_PEN_STANDARD(Real32 x, Real32 y, int16_t pen)
{
    PlotLineWriter(x, y, pen);
    ScreenPen(x, y, pen > 0);
}

void PLOT_PATH(int16_t pen, int16_t n, const PlotPathRecord *path)
{
    const int32_t points = n < 0 ? -int32_t{n} : int32_t{n};
    const int32_t m = points > PLOT_PATH_POINTS ? PLOT_PATH_POINTS : points;
    if (n > 0) {
        PLOT_PEN(path->x[1], path->y[1], pen);
        for (int32_t j = 2; j <= m; j++)
            PLOT_PEN(path->x[j], path->y[j], 0);
    } else {
        // Complete pairs only: an odd last point has no partner, as on the screen.
        for (int32_t j = 1; j + 1 <= m; j += 2) {
            PLOT_PEN(path->x[j], path->y[j], pen);
            PLOT_PEN(path->x[j + 1], path->y[j + 1], 0);
        }
    }
}

void OFFSET_PATH(const PlotPathRecord *path, int16_t n, Real32 d, PlotPathRecord *offset, int16_t *count)
{
    *count = 0;
    if (n < 1)
        return;
    const int m = n > PLOT_PATH_POINTS ? PLOT_PATH_POINTS : n;
    const bool closed = std::fabs(static_cast<RealX>(path->x[1]) - path->x[m]) < kClosedGap &&
                        std::fabs(static_cast<RealX>(path->y[1]) - path->y[m]) < kClosedGap;
    if (closed)
        OffsetClosed(path, m, d, offset, count);
    else
        OffsetOpen(path, m, d, offset, count);
}

void PLOT_GROUP(void)
{
    PlotWorkRecord &w = PlotWork;
    const int16_t elements = GeometryBuffer.ElementCount;
    // Kept from point to point: a point that cannot be read repeats the one before it.
    Real32 x = 0, y = 0, z = 0, u = 0, v = 0;
    for (int32_t i = 1; i <= elements; i++) {
        int16_t start = 0, last = 0, kind = 0, colour = 0;
        BUF_ELEMENT(static_cast<int16_t>(i), &start, &last, &kind, &colour);
        const int32_t first = start < 0 ? -int32_t{start} : int32_t{start};
        int16_t m = 0;
        for (int32_t j = first; j >= 1 && j <= last && m < PLOT_PATH_POINTS; j++) {
            BUF_VIEWPOINT(static_cast<int16_t>(j), &x, &y, &z, &u, &v);
            m = static_cast<int16_t>(m + 1);
            MarkUsed(m);
            w.group.x[m] = u;
            w.group.y[m] = v;
        }
        if (m == 0)
            continue; // an empty element has nothing to plot
        if (m == 1) {
            Diamond(w.group.x[1], w.group.y[1], PlotPen);
            continue;
        }
        GraphicsDevice.SetColor(PlotPen);
        for (int16_t j = 1; j <= m; j++) {
            w.stroke.x[j] = w.group.x[j];
            w.stroke.y[j] = w.group.y[j];
        }
        const bool pairs = start < 0 || kind == ELEMENT_SEGMENT_PAIRS;
        Stroke(PlotPen, pairs ? static_cast<int16_t>(-m) : m);
    }
    const int16_t labels = LabelCount();
    for (int16_t k = 1; k <= labels; k++)
        PLOT_TEXT(k, PlotPen);
}

void PLOT_TEXT(int16_t k, int16_t pen)
{
    if (k < 1 || k > LabelCount())
        return; // a label the group does not hold
    LabelFrameRecord f;
    LabelFrame(k, &f);
    LabelCellRecord c;
    if (!LabelCellsStart(f, &c))
        return;
    const int16_t passes = PassesOf(pen);
    while (NextLabelCell(f, &c)) {
        RealX prevX = c.x, prevY = c.y;
        GlyphPointRecord q;
        for (int j = 0; GlyphPoint(c.glyph, j, &q); j++) {
            RealX x = 0, y = 0;
            LabelGlyphPoint(f, c, q, &x, &y);
            if (passes == 0)
                PenAt(x, y, q.move ? pen : int16_t{0});
            else if (!q.move)
                ThickGlyphLine(prevX, prevY, x, y, pen, passes);
            prevX = x;
            prevY = y;
        }
    }
}

void PLOT_SETUP(void)
{
    int16_t choice = 15;
    ColourChoice(Cp866("Толщина"), true, &choice, Thickness);
    Real32 spacing = StrokeSpacing;
    int16_t result = 0;
    NumberEntry(Cp866("Смещение на один проход для толстых линий"), &spacing, &result);
    if (result == 1)
        StrokeSpacing = spacing;
    MarkerSize = 1.0f;
    PlotPen = 15;
}
