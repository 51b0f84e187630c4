// The rounding and fixed-point writing every screen and file shares.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/numbers.h"

TEST(Numbers, RoundingRules)
{
    struct Case {
        RealX v;
        int32_t even, away;
    };
    const Case cases[] = {
        {0.5L, 0, 1},   {-0.5L, 0, -1},  {1.5L, 2, 2},   {2.5L, 2, 3},
        {-2.5L, -2, -3}, {2.4999L, 2, 2}, {-7.6L, -8, -8}, {0.0L, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RoundTiesEven(c.v), c.even) << static_cast<double>(c.v);
        EXPECT_EQ(RoundHalfAway(c.v), c.away) << static_cast<double>(c.v);
    }
}

TEST(Numbers, FixedPointWritesTheStoredFloat)
{
    struct Case {
        Real32 v;
        int width, decimals;
        const char *text;
    };
    const Case cases[] = {
        {100.0f, 8, 3, " 100.000"},
        {-1e-7f, 6, 3, "-0.000"},     // below zero, rounds to zero: the sign stays
        {-0.0f, 6, 3, " 0.000"},      // a negative zero is written without a sign
        {12345.678f, 8, 3, "12345.678"}, // the field grows
        {1234.56f, 12, 1, "      1234.6"},
        {123.456f, 5, 2, "123.46"},
        {0.125f, 5, 2, " 0.12"},      // an exact tie goes to the even digit
        {0.375f, 5, 2, " 0.38"},
        {2.675f, 5, 2, " 2.67"},      // 2.675 is stored as 2.67499995...: the stored value decides
        {-2.5f, 4, 0, "  -2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFixed(c.v, c.width, c.decimals), c.text) << c.v;
}

TEST(Numbers, FitsReal32)
{
    EXPECT_TRUE(FitsReal32(3.0e38L));
    EXPECT_FALSE(FitsReal32(4.0e38L));
    EXPECT_FALSE(FitsReal32(std::numeric_limits<RealX>::infinity()));
    EXPECT_FALSE(FitsReal32(std::nanl("")));
    EXPECT_TRUE(FitsReal32(-1e-45L));
}
