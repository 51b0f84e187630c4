// The shortest text of a real and the strict parse, through the C++ library where it has them and
// through the C library's correctly rounded conversions otherwise.
#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [p, end) spells the word, without regard to case.
bool Spells(const char *p, const char *end, const char *word)
{
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(end - p) != n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (Lower(p[i]) != word[i])
            return false;
    return true;
}

// Whether the whole text is one number of from_chars' general format; *nonZero tells whether a
// digit other than 0 stands in its mantissa, *special whether it is an infinity or a NaN.
bool WellFormed(const char *p, const char *end, bool *nonZero, bool *special)
{
    *nonZero = false;
    *special = false;
    if (p < end && *p == '-')
        ++p;
    if (Spells(p, end, "inf") || Spells(p, end, "infinity") || Spells(p, end, "nan")) {
        *special = true;
        return true;
    }
    if (end - p >= 5 && Spells(p, p + 4, "nan(") && end[-1] == ')') {
        for (const char *q = p + 4; q < end - 1; q++)
            if (!IsDigit(*q) && !(Lower(*q) >= 'a' && Lower(*q) <= 'z') && *q != '_')
                return false;
        *special = true;
        return true;
    }
    int digits = 0;
    for (; p < end && IsDigit(*p); p++, digits++)
        *nonZero = *nonZero || *p != '0';
    if (p < end && *p == '.')
        for (++p; p < end && IsDigit(*p); p++, digits++)
            *nonZero = *nonZero || *p != '0';
    if (digits == 0)
        return false;
    if (p < end && Lower(*p) == 'e') {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !IsDigit(*p))
            return false;
        while (p < end && IsDigit(*p))
            ++p;
    }
    return p == end;
}

template <typename T> NumberParse PortableParse(const char *begin, const char *end, T *v)
{
    bool nonZero = false, special = false;
    if (!WellFormed(begin, end, &nonZero, &special))
        return NUMBER_INVALID;
    // strtod and strtof stop at the end of the number, which is the end of the copy
    const std::string text(begin, end);
    T r;
    if constexpr (sizeof(T) == sizeof(float))
        r = std::strtof(text.c_str(), nullptr);
    else
        r = std::strtod(text.c_str(), nullptr);
    if (!special && std::isinf(r))
        return NUMBER_TOO_LARGE;
    if (nonZero && r == 0)
        return NUMBER_TOO_SMALL;
    *v = r;
    return NUMBER_OK;
}

// The plain decimals the files are written in ("-150.000", "12.5", "7"): an optional "-", at most
// seven digits, and at most ten of them after a ".", read as PlainDecimalValue. False for any other
// text.
bool PlainDecimal(const char *begin, const char *end, float *v)
{
    const char *p = begin;
    const bool negative = p < end && *p == '-';
    if (negative)
        p++;
    uint32_t m = 0;
    int digits = 0, decimals = 0;
    bool point = false, before = false, after = false;
    for (; p < end; p++) {
        if (*p >= '0' && *p <= '9') {
            if (++digits > 7)
                return false;
            m = m * 10 + static_cast<uint32_t>(*p - '0');
            (point ? after : before) = true;
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!before || (point && !after) || decimals > 10)
        return false;
    *v = PlainDecimalValue(m, decimals, negative);
    return true;
}

#if defined(__cpp_lib_to_chars)
template <typename T> NumberParse StandardParse(const char *begin, const char *end, T *v)
{
    T r = 0;
    const std::from_chars_result res = std::from_chars(begin, end, r);
    if (res.ec == std::errc::invalid_argument || res.ptr != end)
        return NUMBER_INVALID;
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars says no more; the C library's reading of the same text tells which end it is
        T wide = 0;
        return PortableParse(begin, end, &wide);
    }
    *v = r;
    return NUMBER_OK;
}
#endif

int32_t Put(const std::string &s, char *buf, int32_t size)
{
    const int32_t n = static_cast<int32_t>(s.size()) < size ? static_cast<int32_t>(s.size()) : size - 1;
    std::memcpy(buf, s.data(), static_cast<size_t>(n));
    buf[n] = '\0';
    return n;
}

// The p-digit mantissa m (10^(p-1) <= m < 10^p) and exponent e of a decimal m * 10^(e - p + 1),
// read back as a float.
float ReadBack(uint64_t m, int p, int e)
{
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(m), e - p + 1);
    return std::strtof(text, nullptr);
}

#if defined(__SIZEOF_INT128__)
using Wide = unsigned __int128;

// 10^i for i = 0..38, all that 128 bits hold.
struct PowersOfTen {
    Wide p[39];
    constexpr PowersOfTen() : p()
    {
        p[0] = 1;
        for (int i = 1; i < 39; i++)
            p[i] = p[i - 1] * 10;
    }
};
constexpr PowersOfTen TEN;

// The precision-digit integer nearest to |v| / 10^(exp10 - precision + 1), ties to the even one, for
// a finite v other than 0, and exp10 with 10^(precision-1) <= that integer < 10^precision; false
// where the numbers of the exact quotient do not fit 128 bits. |v| = m 2^e exactly, m below 2^24.
bool DecimalDigits(float v, int precision, uint64_t *digits, int *exp10)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 23 & 0xff);
    const uint64_t m = biased == 0 ? bits & 0x7fffffu : (bits & 0x7fffffu) | 0x800000u;
    const int e = (biased == 0 ? 1 : biased) - 127 - 23;
    const uint64_t low = static_cast<uint64_t>(TEN.p[precision - 1]), high = low * 10;
    // floor(binary log10(2)), binary the exponent of |v|'s leading bit, is at most one below the
    // decimal exponent; 78913 / 2^18 is log10(2) closely enough for every float
    const int binary = 63 - __builtin_clzll(m) + e;
    int k = (binary * 78913) >> 18;
    for (int attempt = 0; attempt < 3; attempt++) {
        // |v| 10^s = num / den, s = precision - 1 - k, both whole
        const int s = precision - 1 - k;
        if (s > 38 || -s > 38)
            return false;
        Wide num = m, den = 1;
        if (s >= 0) {
            if (s > 31)
                return false;
            num *= TEN.p[s];
        } else {
            den = TEN.p[-s];
        }
        if (e >= 0) {
            if (e > 126 || (num >> (126 - e)) != 0)
                return false;
            num <<= e;
        } else {
            if (-e > 126 || (den >> (126 + e)) != 0)
                return false;
            den <<= -e;
        }
        Wide q, rest;
        if ((num >> 64) == 0 && (den >> 64) == 0) {
            const uint64_t n64 = static_cast<uint64_t>(num), d64 = static_cast<uint64_t>(den);
            q = n64 / d64;
            rest = n64 % d64;
        } else {
            q = num / den;
            rest = num - q * den;
        }
        if (q >= high) {
            ++k;
            continue;
        }
        if (q < low) {
            --k;
            continue;
        }
        uint64_t n = static_cast<uint64_t>(q);
        // rest against half of den, which is below 2^127
        const Wide twice = rest << 1;
        if (twice > den || (twice == den && (n & 1) != 0))
            ++n;
        if (n == high) {
            n = low;
            ++k;
        }
        *digits = n;
        *exp10 = k;
        return true;
    }
    return false;
}
#else
bool DecimalDigits(float, int, uint64_t *, int *)
{
    return false;
}
#endif

} // namespace

int32_t ShortestTextPortable(float v, char *buf, int32_t size)
{
    if (std::isnan(v))
        return Put(std::signbit(v) ? "-nan" : "nan", buf, size);
    if (std::isinf(v))
        return Put(v < 0 ? "-inf" : "inf", buf, size);
    const std::string sign = std::signbit(v) ? "-" : "";
    const float a = std::fabs(v);
    if (a == 0)
        return Put(sign + "0", buf, size);
    // The shortest mantissa that reads back: at each length the correctly rounded one, or, where the
    // float's neighbours lie at unequal distances (a power of two), one step to either side of it.
    std::string digits;
    int exp10 = 0;
    for (int p = 1; p <= 9 && digits.empty(); p++) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(a));
        uint64_t m = 0;
        const char *c = text;
        for (; *c != 'e'; c++)
            if (IsDigit(*c))
                m = m * 10 + static_cast<uint64_t>(*c - '0');
        const int e = std::atoi(c + 1);
        uint64_t low = 1;
        for (int i = 1; i < p; i++)
            low *= 10;
        const uint64_t tries[3] = {m, m + 1, m - 1};
        for (uint64_t t : tries) {
            if (t < low || t >= low * 10 || ReadBack(t, p, e) != a)
                continue;
            digits = std::to_string(t);
            exp10 = e;
            break;
        }
    }
    const int n = static_cast<int>(digits.size());
    std::string sci = digits.substr(0, 1);
    if (n > 1)
        sci += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
    sci += tail;
    std::string fixed;
    if (exp10 >= n - 1) {
        // a whole number is written with all its digits, as the float holds it
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(a));
        fixed = whole;
    } else if (exp10 >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exp10 + 1)) + "." + digits.substr(static_cast<size_t>(exp10 + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
    }
    return Put(sign + (fixed.size() <= sci.size() ? fixed : sci), buf, size);
}

int32_t GeneralTextFloat(float v, int precision, char *buf, int32_t size)
{
    uint64_t n = 0;
    int k = 0;
    if (!std::isfinite(v) || v == 0 || precision < 1 || precision > 9 || size < 32 || !DecimalDigits(v, precision, &n, &k))
        return GeneralText(static_cast<double>(v), precision, buf, size);
    // printf's %g: scientific below 10^-4 and from 10^precision on, fixed otherwise, without the
    // trailing zeros of the fraction and without a point that ends it
    char digits[16];
    int count = precision;
    for (int i = precision - 1; i >= 0; i--, n /= 10)
        digits[i] = static_cast<char>('0' + n % 10);
    char *p = buf;
    if (std::signbit(v))
        *p++ = '-';
    if (k < -4 || k >= precision) {
        while (count > 1 && digits[count - 1] == '0')
            --count;
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            for (int i = 1; i < count; i++)
                *p++ = digits[i];
        }
        *p++ = 'e';
        *p++ = k < 0 ? '-' : '+';
        const int a = k < 0 ? -k : k;
        if (a >= 100)
            *p++ = static_cast<char>('0' + a / 100);
        *p++ = static_cast<char>('0' + a / 10 % 10);
        *p++ = static_cast<char>('0' + a % 10);
    } else {
        // precision - 1 - k digits after the point
        const int whole = k + 1;
        while (count > (whole > 0 ? whole : 0) && digits[count - 1] == '0')
            --count;
        if (whole <= 0) {
            *p++ = '0';
            if (count > 0) {
                *p++ = '.';
                for (int i = whole; i < 0; i++)
                    *p++ = '0';
                for (int i = 0; i < count; i++)
                    *p++ = digits[i];
            }
        } else {
            for (int i = 0; i < whole; i++)
                *p++ = digits[i];
            if (count > whole) {
                *p++ = '.';
                for (int i = whole; i < count; i++)
                    *p++ = digits[i];
            }
        }
    }
    *p = '\0';
    return static_cast<int32_t>(p - buf);
}

double ShortestDecimal(float v)
{
    char buf[32];
    const int32_t n = ShortestText(v, buf, sizeof buf);
    double d = 0;
    ParseNumber(buf, buf + n, &d);
    return d;
}

int32_t GeneralTextPortable(double v, int precision, char *buf, int32_t size)
{
    const int n = std::snprintf(buf, static_cast<size_t>(size), "%.*g", precision, v);
    return n < 0 ? 0 : n < size ? n : size - 1;
}

NumberParse ParseNumberPortable(const char *begin, const char *end, float *v)
{
    return PortableParse(begin, end, v);
}

NumberParse ParseNumberPortable(const char *begin, const char *end, double *v)
{
    return PortableParse(begin, end, v);
}

#if defined(__cpp_lib_to_chars)

int32_t ShortestText(float v, char *buf, int32_t size)
{
    const std::to_chars_result r = std::to_chars(buf, buf + size - 1, v);
    *r.ptr = '\0';
    return static_cast<int32_t>(r.ptr - buf);
}

int32_t GeneralText(double v, int precision, char *buf, int32_t size)
{
    const std::to_chars_result r = std::to_chars(buf, buf + size - 1, v, std::chars_format::general, precision);
    if (r.ec != std::errc())
        return GeneralTextPortable(v, precision, buf, size);
    *r.ptr = '\0';
    return static_cast<int32_t>(r.ptr - buf);
}

NumberParse ParseNumber(const char *begin, const char *end, float *v)
{
    if (PlainDecimal(begin, end, v))
        return NUMBER_OK;
    return StandardParse(begin, end, v);
}

NumberParse ParseNumber(const char *begin, const char *end, double *v)
{
    return StandardParse(begin, end, v);
}

#else

int32_t ShortestText(float v, char *buf, int32_t size)
{
    return ShortestTextPortable(v, buf, size);
}

int32_t GeneralText(double v, int precision, char *buf, int32_t size)
{
    return GeneralTextPortable(v, precision, buf, size);
}

NumberParse ParseNumber(const char *begin, const char *end, float *v)
{
    if (PlainDecimal(begin, end, v))
        return NUMBER_OK;
    return PortableParse(begin, end, v);
}

NumberParse ParseNumber(const char *begin, const char *end, double *v)
{
    return PortableParse(begin, end, v);
}

#endif
