// The flush hook and its dispatch, the screen replay of a recorded group, its extents and the search
// for its nearest object.
#include "geometry/replay.h"

#include "device/graphics_device.h"
#include "geometry/buffer.h"
#include "geometry/plot.h"
#include "geometry/plot_file.h"
#include "geometry/svg_out.h"
#include "toolkit/stroke_font.h"
#include "base/text866.h"
#include "view/hooks.h"
#include "view/pen.h"
#include "view/projection.h"
#include "toolkit/view_state.h"

int16_t OutputMode = 0;
ExtentsRecord Extents = {0, 0, 0, 0};
int16_t ExtentsFirst = 0;
int16_t PlotPen = 15;
int16_t ExportColour = 15;
void (*BUF_FLUSH)(void) = BUF_DISPATCH;

namespace {

// How far from the viewport's centre, in pixels, a label's corners may lie for it to be drawn. The
// stroke font works in 16-bit pixels: a box reaching farther is a label far off the view or magnified
// beyond any use, and its strokes would leave the 16-bit range and wrap round across the view.
constexpr int32_t kLabelReach = 4096;

int32_t Magnitude(int16_t s)
{
    return s < 0 ? -int32_t{s} : int32_t{s};
}

void NoRepaint(void) {}

void SolidLines(void)
{
    GraphicsDevice.SetLineStyle(0, 0, 1);
}

// The number of labels of the group, within what the label store holds.
int16_t LabelCount(void)
{
    const int16_t n = GeometryBuffer.TextCount;
    return n < 0 ? 0 : n > BUF_MAX_LABELS ? int16_t{BUF_MAX_LABELS} : n;
}

// The fourth corner of a label's box, opposite P1: P2 + P3 - P1.
void FourthCorner(const Real32 p1[3], const Real32 p2[3], const Real32 p3[3], Real32 c4[3])
{
    for (int k = 0; k < 3; k++)
        c4[k] = static_cast<Real32>(static_cast<RealX>(p2[k]) + p3[k] - p1[k]);
}

bool NearCentre(int16_t sx, int16_t sy)
{
    const int32_t dx = int32_t{sx} - ViewState.CentreX, dy = int32_t{sy} - ViewState.CentreY;
    return dx >= -kLabelReach && dx <= kLabelReach && dy >= -kLabelReach && dy <= kLabelReach;
}

// Element i through the pen moves: a lone point as its marker, a polyline joined point to point,
// segment pairs two by two. Only the element's own points are read: an empty element draws nothing
// and an odd last point of segment pairs has no partner, so it is left out.
void DrawElement(int16_t i, Real32 *x, Real32 *y, Real32 *z)
{
    int16_t start = 0, last = 0, kind = 0, colour = 0;
    BUF_ELEMENT(i, &start, &last, &kind, &colour);
    const int32_t first = Magnitude(start);
    if (first < 1 || first > last)
        return;
    if (first == last) {
        BUF_GET(static_cast<int16_t>(first), x, y, z);
        WID_MARK_POINT(*x, *y, *z);
    } else if (start > 0 && kind == ELEMENT_POLYLINE) {
        BUF_GET(static_cast<int16_t>(first), x, y, z);
        WID_MOVETO(*x, *y, *z);
        for (int32_t j = first + 1; j <= last; j++) {
            BUF_GET(static_cast<int16_t>(j), x, y, z);
            WID_LINETO(*x, *y, *z);
        }
    } else if (start < 0 || kind == ELEMENT_SEGMENT_PAIRS) {
        for (int32_t j = first; j + 1 <= last; j += 2) {
            BUF_GET(static_cast<int16_t>(j), x, y, z);
            WID_MOVETO(*x, *y, *z);
            BUF_GET(static_cast<int16_t>(j + 1), x, y, z);
            WID_LINETO(*x, *y, *z);
        }
    }
}

// Label k in the stroke font: origin P1, baseline end P2, top P3, in its glyph set.
void DrawLabel(int16_t k)
{
    Text s;
    Real32 p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0}, p3[3] = {0, 0, 0};
    int16_t set = 0;
    BUF_GETTEXT(k, &s, p1, p2, p3, &set);
    int16_t x1, y1, x2, y2, x3, y3;
    WID_PROJECT(p1[0], p1[1], p1[2], &x1, &y1);
    WID_PROJECT(p2[0], p2[1], p2[2], &x2, &y2);
    WID_PROJECT(p3[0], p3[1], p3[2], &x3, &y3);
    if (NearCentre(x1, y1) && NearCentre(x2, y2) && NearCentre(x3, y3))
        DrawStrokeText(s, x1, y1, x2, y2, x3, y3, set);
}

// The squared view-plane distance of (u, v) from point i of the group.
Real32 PointDistance2(Real32 u, Real32 v, int16_t i, Real32 *x, Real32 *y, Real32 *z)
{
    Real32 pu = 0, pv = 0, d = 0;
    BUF_VIEWPOINT(i, x, y, z, &pu, &pv);
    WID_SEG_DIST2(u, v, pu, pv, pu, pv, &d); // a segment of zero length: the distance to its point
    return d;
}

// The smallest squared distance of (u, v) from the segments of element i read as a polyline, or from
// its point when it has one; limit2 when it has none or nothing nearer.
Real32 ElementDistance2(Real32 u, Real32 v, int16_t i, Real32 limit2)
{
    int16_t start = 0, last = 0;
    BUF_RANGE(i, &start, &last);
    const int32_t first = Magnitude(start);
    Real32 x = 0, y = 0, z = 0;
    if (first < 1 || first > last)
        return limit2;
    if (first == last)
        return PointDistance2(u, v, static_cast<int16_t>(first), &x, &y, &z);
    Real32 d = limit2, au = 0, av = 0;
    BUF_VIEWPOINT(static_cast<int16_t>(first), &x, &y, &z, &au, &av);
    for (int32_t k = first + 1; k <= last; k++) {
        Real32 bu = au, bv = av, s = 0;
        BUF_VIEWPOINT(static_cast<int16_t>(k), &x, &y, &z, &bu, &bv);
        WID_SEG_DIST2(u, v, au, av, bu, bv, &s);
        if (s <= d)
            d = s;
        au = bu;
        av = bv;
    }
    return d;
}

// The smallest squared distance of (u, v) from the bottom and the top edge of label k's box.
Real32 LabelDistance2(Real32 u, Real32 v, int16_t k, Real32 limit2)
{
    Text s;
    Real32 p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0}, p3[3] = {0, 0, 0}, c4[3];
    int16_t set = 0;
    BUF_GETTEXT(k, &s, p1, p2, p3, &set);
    FourthCorner(p1, p2, p3, c4);
    Real32 u1, v1, u2, v2, u3, v3, u4, v4;
    WID_VIEW_UV(p1[0], p1[1], p1[2], &u1, &v1);
    WID_VIEW_UV(p2[0], p2[1], p2[2], &u2, &v2);
    WID_VIEW_UV(p3[0], p3[1], p3[2], &u3, &v3);
    WID_VIEW_UV(c4[0], c4[1], c4[2], &u4, &v4);
    Real32 d = limit2, e = 0;
    WID_SEG_DIST2(u, v, u1, v1, u2, v2, &e);
    if (e <= d)
        d = e;
    WID_SEG_DIST2(u, v, u4, v4, u3, v3, &e);
    if (e <= d)
        d = e;
    return d;
}

} // namespace

void BUF_OUTPUT_START(void)
{
    OutputMode = 0;
    Extents = ExtentsRecord{0, 0, 0, 0};
    ExtentsFirst = 0;
    PlotPen = 15;
    ExportColour = 15;
    BUF_FLUSH = BUF_DISPATCH;
}

void BUF_DISPATCH(void)
{
    switch (OutputMode) {
    case 0:
        BUF_DRAW();
        break;
    case 1:
        BUF_EXTENTS(&Extents.xmin, &Extents.ymin, &Extents.xmax, &Extents.ymax);
        break;
    case 2:
        // The ".UGF" writer's mode: the group drawn, then plotted with the pen of its colour.
        BUF_DRAW();
        PlotPen = GraphicsDevice.GetColor();
        PLOT_GROUP();
        break;
    case 3:
        // The ".GEO" writer's mode: the group drawn, then written with the number of its colour.
        BUF_DRAW();
        ExportColour = GraphicsDevice.GetColor();
        GEO_GROUP();
        break;
    case OUTPUT_MODE_SVG:
        // The SVG writer's mode: the group written in the colour of the flush; nothing is drawn.
        SVG_GROUP();
        break;
    default:
        break;
    }
}

void BUF_PICTURE(int16_t mode)
{
    BUF_PICTURE(mode, BUF_FLUSH);
}

void BUF_PICTURE(int16_t mode, void (*flush)(void))
{
    void (**const repaint)(void) = DeviceHost.RepaintHook;
    void (*const heldRepaint)(void) = repaint != nullptr ? *repaint : nullptr;
    void (*const heldFlush)(void) = BUF_FLUSH;
    const int16_t heldMode = OutputMode;
    if (repaint != nullptr)
        *repaint = NoRepaint;
    BUF_FLUSH = flush;
    OutputMode = mode;
    WID_RIS();
    OutputMode = heldMode;
    BUF_FLUSH = heldFlush;
    if (repaint != nullptr)
        *repaint = heldRepaint;
}

void BUF_DRAW(void)
{
    int16_t n = 0, kind = 0, colour = 0;
    BUF_GETNA(0, &n, &kind, &colour); // entry 0's start: the number of elements
    // Kept from point to point: a point that cannot be read repeats the one before it.
    Real32 x = 0, y = 0, z = 0;
    for (int32_t i = 1; i <= n; i++) {
        if (GraphicsDevice.KeyPressed()) {
            SolidLines();
            return; // the key stays queued for the caller
        }
        DrawElement(static_cast<int16_t>(i), &x, &y, &z);
    }
    SolidLines();
    const int16_t labels = LabelCount();
    for (int16_t k = 1; k <= labels; k++) {
        if (GraphicsDevice.KeyPressed()) {
            SolidLines();
            return;
        }
        DrawLabel(k);
    }
    SolidLines();
}

void BUF_EXTENTS(Real32 *xmin, Real32 *ymin, Real32 *xmax, Real32 *ymax)
{
    const GeometryBufferRecord &g = GeometryBuffer;
    const int16_t labels = LabelCount();
    Text s;
    Real32 x = 0, y = 0, z = 0;
    Real32 p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0}, p3[3] = {0, 0, 0}, c4[3];
    int16_t set = 0;
    if (ExtentsFirst != 0) {
        // The box starts at the group's first point; a group of elements without a single point
        // starts it at its first label instead, for point 1 then belongs to an earlier group.
        if (g.ElementCount > 0 && g.PointCount > 0) {
            BUF_GET(1, &x, &y, &z);
            WID_EXTENT_START(x, y, z, xmin, ymin, xmax, ymax);
            ExtentsFirst = 0;
        } else if (labels > 0) {
            BUF_GETTEXT(1, &s, p1, p2, p3, &set);
            WID_EXTENT_START(p1[0], p1[1], p1[2], xmin, ymin, xmax, ymax);
            ExtentsFirst = 0;
        }
    }
    if (g.ElementCount > 0) {
        for (int32_t i = 1; i <= g.PointCount; i++) {
            BUF_GET(static_cast<int16_t>(i), &x, &y, &z);
            WID_EXTENT_ADD(x, y, z, xmin, ymin, xmax, ymax);
        }
    }
    for (int16_t k = 1; k <= labels; k++) {
        BUF_GETTEXT(k, &s, p1, p2, p3, &set);
        FourthCorner(p1, p2, p3, c4);
        WID_EXTENT_ADD(p1[0], p1[1], p1[2], xmin, ymin, xmax, ymax);
        WID_EXTENT_ADD(p2[0], p2[1], p2[2], xmin, ymin, xmax, ymax);
        WID_EXTENT_ADD(p3[0], p3[1], p3[2], xmin, ymin, xmax, ymax);
        WID_EXTENT_ADD(c4[0], c4[1], c4[2], xmin, ymin, xmax, ymax);
    }
}

void BUF_GRAN(Real32 *xmin, Real32 *ymin, Real32 *xmax, Real32 *ymax)
{
    ExtentsFirst = 1;
    BUF_PICTURE(1); // every flush of the picture widens Extents and draws nothing
    *xmin = Extents.xmin;
    *ymin = Extents.ymin;
    *xmax = Extents.xmax;
    *ymax = Extents.ymax;
}

void BUF_PICK(Real32 u, Real32 v, int32_t tag, int32_t *bestTag, int16_t *bestElement, Real32 *bestDist)
{
    const Real32 limit = WID_VIEW_WIDTH();
    const Real32 limit2 = static_cast<Real32>(static_cast<RealX>(limit) * limit);
    const int16_t elements = GeometryBuffer.ElementCount;
    // Every comparison takes "not farther": among equal distances the later element, label or group.
    for (int32_t i = 1; i <= elements; i++) {
        const Real32 d = ElementDistance2(u, v, static_cast<int16_t>(i), limit2);
        if (d <= *bestDist) {
            *bestDist = d;
            *bestTag = tag;
            *bestElement = static_cast<int16_t>(i);
        }
    }
    const int16_t labels = LabelCount();
    for (int16_t k = 1; k <= labels; k++) {
        const Real32 d = LabelDistance2(u, v, k, limit2);
        if (d <= *bestDist) {
            *bestDist = d;
            *bestTag = tag;
            *bestElement = 0;
        }
    }
}

void BUF_PICKEND(Real32 u, Real32 v, int16_t element, Real32 *x, Real32 *y, Real32 *z, int16_t *which)
{
    // Element 0 stands for a label, which has no ends; an empty element has no points of its own.
    if (element < 1 || element > GeometryBuffer.ElementCount)
        return;
    int16_t start = 0, last = 0;
    BUF_RANGE(element, &start, &last);
    const int32_t first = Magnitude(start);
    if (first < 1 || first > last)
        return;
    Real32 fx = 0, fy = 0, fz = 0, lx = 0, ly = 0, lz = 0;
    const Real32 dFirst = PointDistance2(u, v, static_cast<int16_t>(first), &fx, &fy, &fz);
    const Real32 dLast = PointDistance2(u, v, last, &lx, &ly, &lz);
    if (dLast < dFirst) {
        *x = lx;
        *y = ly;
        *z = lz;
        *which = 2;
    } else {
        *x = fx;
        *y = fy;
        *z = fz;
        *which = 1;
    }
}

void BUF_PICKEND(Real32 u, Real32 v, int16_t element, Real32 *x, Real32 *y, Real32 *z)
{
    int16_t which = 0;
    BUF_PICKEND(u, v, element, x, y, z, &which);
}
