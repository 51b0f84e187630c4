// The conversion of the calculator's figures and the names of their units.
#include "calc/units.h"

#include <cmath>

CalcUnitsRecord CalcUnits;

namespace {

// The powers of length and force of each dimension, in the order of CalcDimension.
struct Powers {
    int length, force;
};
constexpr Powers POWERS[] = {{0, 0}, {0, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0},
                             {0, 1}, {1, 1}, {-2, 1}, {3, -1}};

// The names, millimetre-newton first, then centimetre-newton, millimetre-kilonewton and
// centimetre-kilonewton.
const char *const NAMES[][4] = {
    {"", "", "", ""},
    {"rad", "rad", "rad", "rad"},
    {"deg", "deg", "deg", "deg"},
    {"mm", "cm", "mm", "cm"},
    {"mm2", "cm2", "mm2", "cm2"},
    {"mm3", "cm3", "mm3", "cm3"},
    {"mm4", "cm4", "mm4", "cm4"},
    {"N", "N", "kN", "kN"},
    {"N*mm", "N*cm", "kN*mm", "kN*cm"},
    {"N/mm2", "N/cm2", "kN/mm2", "kN/cm2"},
    {"mm3/N", "cm3/N", "mm3/kN", "cm3/kN"},
};

} // namespace

void CALC_UNITS_START(void)
{
    CalcUnits = CalcUnitsRecord{false, false};
}

namespace {

// The factor from the section's own units to those asked for.
RealX Factor(CalcDimension d)
{
    const Powers p = POWERS[d];
    const RealX length = CalcUnits.Centimetres ? 0.1L : 1, force = CalcUnits.Kilonewtons ? 0.001L : 1;
    return std::pow(length, p.length) * std::pow(force, p.force);
}

} // namespace

Real32 CALC_IN_UNITS(Real32 value, CalcDimension d)
{
    if (!CalcUnits.Centimetres && !CalcUnits.Kilonewtons)
        return value; // the section's own units: every bit as computed
    return SaturatedReal32(static_cast<RealX>(value) * Factor(d));
}

Real32 CALC_FROM_UNITS(Real32 value, CalcDimension d)
{
    if (!CalcUnits.Centimetres && !CalcUnits.Kilonewtons)
        return value;
    return SaturatedReal32(static_cast<RealX>(value) / Factor(d));
}

const char *CALC_UNIT(CalcDimension d)
{
    return NAMES[d][(CalcUnits.Centimetres ? 1 : 0) + (CalcUnits.Kilonewtons ? 2 : 0)];
}
