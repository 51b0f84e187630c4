// The shortest text of a real and the strict parse: the C library's way, which the browser build
// takes, gives the standard library's texts and values, so no file written there differs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "base/number_text.h"

namespace {

// Floats of every kind: a spread over all bit patterns, both sides of every power of two (where the
// neighbours lie at unequal distances), the subnormals' ends, the largest, zeros.
std::vector<float> Sample()
{
    std::vector<float> out;
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 40009)
        out.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits)));
    for (int e = -149; e <= 127; e++) {
        const float p = std::ldexp(1.0f, e);
        out.push_back(p);
        out.push_back(std::nextafter(p, 0.0f));
        out.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    const float more[] = {0.0f, -0.0f, 0.1f, 1e7f, 123456789.0f, 1e-5f, 16777216.0f, 3.4028235e38f, -1.5f,
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
    out.insert(out.end(), std::begin(more), std::end(more));
    return out;
}

std::string Shortest(float v, bool portable)
{
    char buf[64];
    portable ? ShortestTextPortable(v, buf, sizeof buf) : ShortestText(v, buf, sizeof buf);
    return buf;
}

template <typename T> void ExpectSameParse(const std::string &t)
{
    T a = 1, b = 2;
    const NumberParse ra = ParseNumber(t.data(), t.data() + t.size(), &a);
    const NumberParse rb = ParseNumberPortable(t.data(), t.data() + t.size(), &b);
    ASSERT_EQ(ra, rb) << '"' << t << '"';
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    if (ra == NUMBER_OK && !std::isnan(a)) {
        ASSERT_EQ(std::bit_cast<Bits>(a), std::bit_cast<Bits>(b)) << '"' << t << '"';
    }
}

} // namespace

TEST(NumberText, PortableShortestTextIsTheStandardOne)
{
    for (float v : Sample()) {
        if (std::isnan(v))
            continue; // the sign of a NaN is the hardware's business
        const std::string text = Shortest(v, true);
        ASSERT_EQ(text, Shortest(v, false)) << std::bit_cast<uint32_t>(v);
        if (std::isfinite(v)) {
            float back = 0;
            ASSERT_EQ(ParseNumber(text.data(), text.data() + text.size(), &back), NUMBER_OK);
            ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
        }
    }
}

TEST(NumberText, GeneralTextIsPrintfs)
{
    // The 32-bit values the reports write, as doubles, and doubles whose digits end in a 5 just at
    // the last place kept (ties, and the neighbours either side of them), at every precision.
    std::vector<double> values;
    for (float v : Sample())
        values.push_back(v);
    std::mt19937_64 random(17);
    for (int i = 0; i < 20000; i++) {
        const double v = std::bit_cast<double>(random());
        values.push_back(v);
        values.push_back(std::nextafter(v, 0.0));
    }
    const double more[] = {0.5,      1.5,     2.5,      0.125,   1234567.5, 9999999.5, 99999995, 0.00012345675,
                           -0.0,     1e300,   1e-320,   -2.5e-7, 1e16,      1e17,      123456.75, 5e-324,
                           INFINITY, -INFINITY, 1.7976931348623157e308};
    values.insert(values.end(), std::begin(more), std::end(more));
    for (double v : values) {
        if (std::isnan(v))
            continue;
        for (int precision : {1, 3, 6, 7, 9, 17}) {
            char fast[64], printed[64];
            const int32_t n = GeneralText(v, precision, fast, sizeof fast);
            std::snprintf(printed, sizeof printed, "%.*g", precision, v);
            ASSERT_STREQ(fast, printed) << std::bit_cast<uint64_t>(v) << " at " << precision;
            ASSERT_EQ(n, static_cast<int32_t>(std::strlen(printed)));
            GeneralTextPortable(v, precision, fast, sizeof fast);
            ASSERT_STREQ(fast, printed);
        }
    }
}

TEST(NumberText, GeneralTextOfAFloatIsPrintfs)
{
    // Every float of a spread of bit patterns, the neighbours of decimal ties and of powers of ten,
    // and the ends of the range worked out exactly.
    std::vector<float> values = Sample();
    std::mt19937 random(23);
    for (int i = 0; i < 200000; i++)
        values.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
    for (float v : {1234567.5f, 1234568.5f, 9999999.5f, 0.5f, 2.5f, 99999.95f, 1e-25f, 1e-26f, 3.4028235e38f,
                    1.17549435e-38f, 1e-45f, 123456.75f, 0.00012345675f, 1e7f, 1e-4f, 1e-5f}) {
        for (float w = v, steps = 0; steps < 3; steps++, w = std::nextafter(w, 0.0f)) {
            values.push_back(w);
            values.push_back(-w);
        }
    }
    for (float p = 1e-30f; p < 1e38f; p *= 10) {
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, INFINITY));
    }
    for (float v : values) {
        if (std::isnan(v))
            continue;
        for (int precision : {1, 6, 7, 9}) {
            char fast[64], printed[64];
            const int32_t n = GeneralTextFloat(v, precision, fast, sizeof fast);
            std::snprintf(printed, sizeof printed, "%.*g", precision, static_cast<double>(v));
            ASSERT_STREQ(fast, printed) << std::bit_cast<uint32_t>(v) << " at " << precision;
            ASSERT_EQ(n, static_cast<int32_t>(std::strlen(printed)));
        }
    }
}

TEST(NumberText, PortableParseIsTheStandardOne)
{
    std::mt19937 random(19);
    std::vector<std::string> texts;
    for (float v : Sample()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        texts.push_back(buf);
        std::snprintf(buf, sizeof buf, "%.17e", static_cast<double>(v) * 1.0000001);
        texts.push_back(buf);
    }
    for (int i = 0; i < 20000; i++) {
        // decimals of up to 25 digits with exponents far beyond either type's range
        std::string t = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 25);
        for (int d = 0; d < digits; d++)
            t += static_cast<char>('0' + random() % 10);
        if (random() % 2)
            t.insert(t.size() - random() % t.size(), ".");
        t += "e" + std::to_string(static_cast<int>(random() % 800) - 400);
        texts.push_back(t);
    }
    for (const std::string &t : texts) {
        ExpectSameParse<float>(t);
        ExpectSameParse<double>(t);
    }
}

// Short plain decimals, as the files hold them, are read by a division of their own: every one of
// them, and the texts beside them that it must leave to the complete reading, as the C library reads
// them.
TEST(NumberText, PlainDecimalsAreReadCorrectlyRounded)
{
    std::mt19937 random(23);
    std::vector<std::string> texts = {"0", "-0", "-0.000", "0.0000000", "9999999", "-9999.999", "0.0000001",
                                      "1.0000000", "16777217", "5.", ".5", "-.5", "+1", "1..2", "1.2.3", "-",
                                      "", ".", "12345678", "0.00000000001", "3.4028235", "00000007"};
    for (int i = 0; i < 200000; i++) {
        std::string t = random() % 3 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 9);
        for (int d = 0; d < digits; d++)
            t += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0)
            t.insert(t.size() - random() % (static_cast<size_t>(digits) + 1), ".");
        texts.push_back(t);
    }
    for (const std::string &t : texts)
        ExpectSameParse<float>(t);
}

TEST(NumberText, StrictParseRanges)
{
    struct Case {
        const char *text;
        NumberParse asFloat, asDouble;
    };
    const Case cases[] = {
        {"1.5", NUMBER_OK, NUMBER_OK},
        {"-.5e-2", NUMBER_OK, NUMBER_OK},
        {"5.", NUMBER_OK, NUMBER_OK},
        {"-0", NUMBER_OK, NUMBER_OK},
        {"INF", NUMBER_OK, NUMBER_OK},
        {"nan(x1)", NUMBER_OK, NUMBER_OK},
        {"1e-45", NUMBER_OK, NUMBER_OK},          // rounds up to the smallest subnormal
        {"1e-50", NUMBER_TOO_SMALL, NUMBER_OK},
        {"0e-999", NUMBER_OK, NUMBER_OK},         // a zero is no underflow
        {"1e50", NUMBER_TOO_LARGE, NUMBER_OK},
        {"1e400", NUMBER_TOO_LARGE, NUMBER_TOO_LARGE},
        {"1e-400", NUMBER_TOO_SMALL, NUMBER_TOO_SMALL},
        {"", NUMBER_INVALID, NUMBER_INVALID},
        {"+1", NUMBER_INVALID, NUMBER_INVALID},
        {" 1", NUMBER_INVALID, NUMBER_INVALID},
        {"1 ", NUMBER_INVALID, NUMBER_INVALID},
        {"0x10", NUMBER_INVALID, NUMBER_INVALID},
        {"1e", NUMBER_INVALID, NUMBER_INVALID},
        {"1e+", NUMBER_INVALID, NUMBER_INVALID},
        {".", NUMBER_INVALID, NUMBER_INVALID},
        {"-", NUMBER_INVALID, NUMBER_INVALID},
        {"1,5", NUMBER_INVALID, NUMBER_INVALID},
        {"infin", NUMBER_INVALID, NUMBER_INVALID},
        {"nan(", NUMBER_INVALID, NUMBER_INVALID},
    };
    for (const Case &c : cases) {
        const char *end = c.text + std::strlen(c.text);
        float f = 0;
        double d = 0;
        EXPECT_EQ(ParseNumber(c.text, end, &f), c.asFloat) << c.text;
        EXPECT_EQ(ParseNumber(c.text, end, &d), c.asDouble) << c.text;
        ExpectSameParse<float>(c.text);
        ExpectSameParse<double>(c.text);
    }
}
