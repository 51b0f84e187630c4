// Stress analysis: the linear normal-stress field of the section under the load case, the neutral
// line, the extents of the outline along and across it, and the size of the stress diagram.
#pragma once
#include <cstdint>

#include "section/properties.h"
#include "base/numbers.h"

// The results of the last stress computation, fields in this order; zero at start-up. The local
// coordinates of a section point, relative to the centroid, are u = (x - Xt) DirX + (y - Yt) DirY
// along the neutral line and w = -(x - Xt) DirY + (y - Yt) DirX across it; the stress grows with w.
struct StressStateRecord {
    Real32 DirY;         // y component of the unit vector along the neutral line
    Real32 DirX;         // x component of that vector
    Real32 SigmaAtWMin;  // stress at the outline point with the least w (the first such point)
    Real32 SigmaAtWMax;  // stress at the outline point with the greatest w
    Real32 DiagramScale; // length per unit of stress in the stress diagram
    Real32 DiagramSize;  // reference size of the diagram, section length units, at least 10
    Real32 UMin, UMax;   // extent of the outline points along the neutral line, 0 always inside
    Real32 WMin, WMax;   // extent across it, 0 always inside
};
extern StressStateRecord StressState;

// The linear field sigma(x, y) = (x - Xt) Gx + Sigma0 + (y - Yt) Gy, always finite.
struct StressFieldRecord {
    Real32 Sigma0; // N / Area; 0 for a section without area
    Real32 Gx, Gy; // the stress gradient; 0 for a section that cannot carry bending
    Real32 Xt, Yt; // the centroid the field is measured from
};

// The field of the load case (moments about the centroidal axes, N acting at (xf, yf)) on a section
// with the given properties. A section without area has Sigma0 0; one with Jx or Jy not above 0 or
// with Jxy^2 >= Jx Jy (all area on one line) has no gradient. Values beyond the 32-bit range are
// held at its largest value.
void SECT_FIELD(Real32 n, Real32 mx, Real32 my, Real32 xf, Real32 yf, Real32 area, Real32 xt, Real32 yt,
                Real32 jx, Real32 jy, Real32 jxy, StressFieldRecord *field);

// The stress of the field at a section point; inline, as it stands in the loops over outline points.
inline Real32 SECT_SIGMA(const StressFieldRecord &field, Real32 x, Real32 y)
{
    return SaturatedReal32((static_cast<RealX>(x) - field.Xt) * field.Gx + field.Sigma0 +
                           (static_cast<RealX>(y) - field.Yt) * field.Gy);
}

// Fills StressState from the load case and the properties just computed; every outline point of
// slots 1..Count counts for the extents and extreme fibres, bolts included. Leaves the last
// profile's outline in the geometry buffer.
void SECT_STRESS(Real32 n, Real32 mx, Real32 my, Real32 xf, Real32 yf, Real32 area, Real32 xt, Real32 yt,
                 Real32 jx, Real32 jy, Real32 jxy);

// The analysis start-up: SectionProperties and StressState to zero.
void SECT_START(void);
