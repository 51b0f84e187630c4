// The calculator's units: the section's lengths are millimetres and its forces newtons; the table,
// the JSON and the report may give them in centimetres and kilonewtons, each figure with its unit.
#pragma once

#include "base/numbers.h"

// The units asked for; millimetres and newtons after the start.
struct CalcUnitsRecord {
    bool Centimetres; // --units cm
    bool Kilonewtons; // --forces kN
};
extern CalcUnitsRecord CalcUnits;

// What a figure measures, by the powers of length and force it carries.
enum CalcDimension {
    DIM_NONE,          // a count, a direction cosine
    DIM_RADIANS,       // an angle in radians
    DIM_DEGREES,       // an angle in degrees
    DIM_LENGTH,        // coordinates, extents, radii of gyration
    DIM_AREA,          // areas
    DIM_MODULUS,       // first moments and section moduli (length cubed)
    DIM_INERTIA,       // second moments
    DIM_FORCE,         // the normal force
    DIM_MOMENT,        // bending moments, force times length
    DIM_STRESS,        // force per area
    DIM_DIAGRAM_SCALE, // the stress diagram's length per stress
};

// Millimetres and newtons, as after the start.
void CALC_UNITS_START(void);

// A figure of the section's own units (mm, N) in the units asked for.
Real32 CALC_IN_UNITS(Real32 value, CalcDimension d);

// A figure given in the units asked for (a point, a cut, a load case, a limit) in the section's own
// units; every bit as given in millimetres and newtons.
Real32 CALC_FROM_UNITS(Real32 value, CalcDimension d);

// The unit's name as written beside a figure ("mm", "cm4", "kN*cm", "N/mm2"); empty for DIM_NONE.
const char *CALC_UNIT(CalcDimension d);
