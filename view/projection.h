// The parallel projection of world points to viewport pixels and back onto the work plane, and the
// small geometric routines the view, the replay and the outlines share.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// Nearest integer, ties to even, of a pixel offset, held in the 16-bit range: NaN gives +32767 and a
// value beyond ±32767 gives ±32767 (far points of a view zoomed out reach such values).
int16_t PixelFromWide(RealX v);

// View coordinates of a world point: u = r1·p, v = r2·p (and w = r3·p).
void WID_VIEW_UV(Real32 x, Real32 y, Real32 z, Real32 *u, Real32 *v);
void WID_VIEW_UVW(Real32 x, Real32 y, Real32 z, Real32 *u, Real32 *v, Real32 *w);
// World point of view coordinates: u·r1 + v·r2 + w·r3.
void WID_FROM_VIEW(Real32 u, Real32 v, Real32 w, Real32 *x, Real32 *y, Real32 *z);
// World point to viewport pixel (and depth, larger nearer the viewer).
void WID_PROJECT(Real32 x, Real32 y, Real32 z, int16_t *sx, int16_t *sy);
void WID_PROJECT3(Real32 x, Real32 y, Real32 z, int16_t *sx, int16_t *sy, int16_t *sz);
// World point to the unrounded viewport pixel position, for pen moves that cut a line at the 16-bit
// range themselves.
void WID_PROJECT_WIDE(Real32 x, Real32 y, Real32 z, RealX *px, RealX *py);
// Work-plane coordinates to world and back.
void WID_PLANE_TO_WORLD(Real32 a, Real32 b, Real32 c, Real32 *x, Real32 *y, Real32 *z);
void WID_WORLD_TO_PLANE(Real32 x, Real32 y, Real32 z, Real32 *a, Real32 *b, Real32 *c);
void WID_PLANE_TO_SCREEN(Real32 a, Real32 b, Real32 c, int16_t *sx, int16_t *sy);
// Foot of a world point on the work plane, along its normal.
void WID_ONTO_PLANE(Real32 x, Real32 y, Real32 z, Real32 *xp, Real32 *yp, Real32 *zp);
// Work-plane coordinates of the point under a pixel; *c on entry is the height above the plane wanted.
void WID_SCREEN_TO_PLANE(int16_t sx, int16_t sy, Real32 *a, Real32 *b, Real32 *c);
// The viewport's width in world units.
Real32 WID_VIEW_WIDTH(void);
// A view-plane bounding box started at a point and widened to further points.
void WID_EXTENT_START(Real32 x, Real32 y, Real32 z, Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax);
void WID_EXTENT_ADD(Real32 x, Real32 y, Real32 z, Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax);
// Squared distance of P from the segment AB, in the plane.
void WID_SEG_DIST2(Real32 px, Real32 py, Real32 ax, Real32 ay, Real32 bx, Real32 by, Real32 *d2);
// Rotates (x, y, z) in place about the axis through A and D by angle radians; a positive angle turns
// clockwise seen from D looking back toward A.
void WID_ROTATE_ABOUT_AXIS(Real32 ax, Real32 ay, Real32 az, Real32 dx, Real32 dy, Real32 dz, Real32 angle,
                           Real32 *x, Real32 *y, Real32 *z);
