// Reals as text and back: the shortest text that reads back as the same value, and the strict
// parse of a whole text, independent of the locale. The standard library's floating-point to_chars
// and from_chars do the work where the C++ library has them; elsewhere (the browser build) the C
// library's correctly rounded printf and strtod do, giving the very same texts and values.
#pragma once
#include <cstdint>

// The result of a strict parse.
enum NumberParse : int8_t {
    NUMBER_OK,        // the whole text is one number (a NaN or an infinity spelled out included)
    NUMBER_INVALID,   // empty, a stray character, a sign or a blank that does not belong to it
    NUMBER_TOO_LARGE, // a finite number beyond the type's range
    NUMBER_TOO_SMALL, // a number other than zero that rounds to zero in the type
};

// Writes the shortest text that reads back as v into buf (the standard's plain to_chars: fixed or
// scientific, whichever is shorter, fixed on a tie; "inf", "-inf", "nan", "-nan") and ends it with a
// 0; size must be at least 32. Returns its length.
int32_t ShortestText(float v, char *buf, int32_t size);

// Writes v as printf's "%.*g" with that precision (1 to 17 digits) writes it in the "C" locale into
// buf and ends it with a 0; size must be at least 32. Returns its length. The standard library's
// to_chars is specified to give the very same text, and is several times quicker.
int32_t GeneralText(double v, int precision, char *buf, int32_t size);

// GeneralText of a float's value (precision 1 to 9), the very same text: the decimal digits worked
// out exactly in integers where the value lies between about 1e-25 and the float's largest, and by
// GeneralText elsewhere.
int32_t GeneralTextFloat(float v, int precision, char *buf, int32_t size);

// The double nearest to v's shortest text, which a JSON writer then writes as that very text.
double ShortestDecimal(float v);

// The value of a plain decimal whose digits make the whole number m (at most seven digits), k of them
// after the point (k at most 10): m and 10^k are both floats exactly (m < 2^24, 5^10 < 2^24), so the
// one rounding of the float division m / 10^k is the correctly rounded value, which is what every
// complete reading of the text gives.
inline constexpr float PLAIN_DECIMAL_POWERS[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
inline float PlainDecimalValue(uint32_t m, int k, bool negative)
{
    const float q = static_cast<float>(m) / PLAIN_DECIMAL_POWERS[k];
    return negative ? -q : q;
}

// Parses the whole of [begin, end) as from_chars does in its general format: an optional "-", digits
// with an optional "." and exponent, or "inf", "infinity", "nan", "nan(...)" in any case; no "+", no
// blanks, no hexadecimal. *v is set only with NUMBER_OK.
NumberParse ParseNumber(const char *begin, const char *end, float *v);
NumberParse ParseNumber(const char *begin, const char *end, double *v);

// The C library's way, which the browser build uses; here for the test that holds it to the
// standard library's.
int32_t ShortestTextPortable(float v, char *buf, int32_t size);
int32_t GeneralTextPortable(double v, int precision, char *buf, int32_t size);
NumberParse ParseNumberPortable(const char *begin, const char *end, float *v);
NumberParse ParseNumberPortable(const char *begin, const char *end, double *v);
