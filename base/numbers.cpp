// The rounding and fixed-point writing that every screen and every file of the program shares.
#include "base/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

int32_t RoundHalfAway(RealX v)
{
    return static_cast<int32_t>(std::round(v));
}

namespace {

// A long double's value as two words: on x86 the 80-bit format's ten bytes (the rest of its storage
// is undefined padding), elsewhere its whole storage.
struct AngleKey {
    uint64_t low, high;
    bool operator==(const AngleKey &o) const { return low == o.low && high == o.high; }
};

AngleKey KeyOf(RealX a)
{
    constexpr size_t bytes = std::numeric_limits<RealX>::digits == 64 ? 10 : sizeof(RealX);
    unsigned char raw[16] = {};
    std::memcpy(raw, &a, bytes < sizeof raw ? bytes : sizeof raw);
    AngleKey k;
    std::memcpy(&k.low, raw, 8);
    std::memcpy(&k.high, raw + 8, 8);
    return k;
}

struct CosSinEntry {
    AngleKey key;
    bool used;
    RealX c, s;
};

// Enough angles for a section's every profile and arc, each thread its own.
constexpr unsigned COS_SIN_ENTRIES = 256;
thread_local CosSinEntry CosSinMemo[COS_SIN_ENTRIES];

} // namespace

void CosSinX(RealX a, RealX *c, RealX *s)
{
    const AngleKey key = KeyOf(a);
    const uint64_t mixed = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
    CosSinEntry &e = CosSinMemo[mixed >> 56];
    if (e.used && e.key == key) {
        *c = e.c;
        *s = e.s;
        return;
    }
    e.c = std::cos(a);
    e.s = std::sin(a);
    e.key = key;
    e.used = true;
    *c = e.c;
    *s = e.s;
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
