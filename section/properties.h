// Section properties: area, centroid, second and product moments and the principal direction of
// the composite section, integrated from the profile outlines.
#pragma once
#include <cstdint>

#include "base/numbers.h"

// The composite section's properties; zero at start-up, kept between computations.
struct SectionPropertiesRecord {
    Real32 Area;     // total area, "Площадь сечения"
    Real32 Xt, Yt;   // centroid, section coordinates
    Real32 Jx;       // second moment about the centroidal axis parallel to x: integral of (y - Yt)^2
    Real32 Jy;       // second moment about the centroidal axis parallel to y: integral of (x - Xt)^2
    Real32 Jxy;      // product moment about the centroidal axes: integral of (x - Xt)(y - Yt)
    Real32 Alpha;    // direction of a principal axis, radians from +x, within -pi/4 .. pi/4
    Real32 SinAlpha; // sin Alpha
    Real32 CosAlpha; // cos Alpha
};
extern SectionPropertiesRecord SectionProperties;

// The 32-bit shoelace sums of an outline: twice the area and the first and second moments, each
// scaled as the polygon formulas leave them.
struct ShoelaceSums {
    Real32 A, Sx, Sy, Ixx, Iyy, Ixy;
};

// The six terms of the edge from (xp, yp) to (x, y), formed in double precision.
struct ShoelaceTerms {
    double a, sx, sy, ixx, iyy, ixy;
};

inline ShoelaceTerms SHOELACE_TERMS(double xp, double yp, double x, double y)
{
    const double c = x * yp - xp * y;
    return ShoelaceTerms{c,
                         (x + xp) * c,
                         (y + yp) * c,
                         (y * y + y * yp + yp * yp) * c,
                         (x * x + x * xp + xp * xp) * c,
                         (x * yp + 2 * x * y + 2 * xp * yp + xp * y) * c};
}

// Adds the edge from (xp, yp) to (x, y): the terms are formed in double precision and each is added
// to its 32-bit sum.
inline void SHOELACE_EDGE(double xp, double yp, double x, double y, ShoelaceSums *s)
{
    const ShoelaceTerms t = SHOELACE_TERMS(xp, yp, x, y);
    s->A = SaturatedReal32(s->A + t.a);
    s->Sx = SaturatedReal32(s->Sx + t.sx);
    s->Sy = SaturatedReal32(s->Sy + t.sy);
    s->Ixx = SaturatedReal32(s->Ixx + t.ixx);
    s->Iyy = SaturatedReal32(s->Iyy + t.iyy);
    s->Ixy = SaturatedReal32(s->Ixy + t.ixy);
}

struct OutlinePoints;
// The sums over the closed elements of an outline (hatching pairs and empty elements enclose nothing),
// each edge added by SHOELACE_EDGE, the closing edge of every element first.
ShoelaceSums SECT_SHOELACE(const OutlinePoints &points);

// Properties of slot n: its area, its centroid (section coordinates) and its moments about axes
// through its own centroid parallel to x and y; all zero for a bolt. The fillets and rings are the
// chorded polygons of the outline, so the properties are those of the figure drawn. Leaves the
// profile's outline in the geometry buffer.
void PROF_PROPS(int16_t n, Real32 *a, Real32 *xc, Real32 *yc, Real32 *jx, Real32 *jy, Real32 *jxy);

// Fills SectionProperties from slots 1..Count. Leaves the last integrated profile's outline in the
// geometry buffer.
void SECT_PROPS(void);

// Forgets the moments kept between computations (the analysis start-up, SECT_START).
void SECT_PROPS_START(void);
