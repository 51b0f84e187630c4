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
