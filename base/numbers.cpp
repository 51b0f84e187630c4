// The rounding and fixed-point writing that every screen and every file of the program shares.
#include "base/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

int32_t RoundHalfAway(RealX v)
{
    return static_cast<int32_t>(std::round(v));
}

bool FitsReal32(RealX v)
{
    if (!std::isfinite(v))
        return false;
    return std::fabs(v) <= static_cast<RealX>(std::numeric_limits<float>::max());
}

std::string FormatFixed(Real32 v, int width, int decimals)
{
    // A double holds every float exactly, and the C library prints the exact binary value correctly
    // rounded (ties to even), so the digits are those of the stored number itself.
    double d = static_cast<double>(v);
    if (d == 0.0)
        d = 0.0; // a negative zero is written without its sign
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, d);
    return std::string(buf);
}
