// The one conversion between CP866 texts and UTF-8.
#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "base/text866.h"

TEST(Text866, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; b++) {
        const std::string one(1, static_cast<char>(b));
        int bad = -1;
        EXPECT_EQ(Cp866(Utf8(one), &bad), one) << b;
        EXPECT_EQ(bad, -1) << b;
    }
}

TEST(Text866, CyrillicCodes)
{
    // The codes the key fold and the menus rely on.
    EXPECT_EQ(Cp866("Ф"), "\x94");
    EXPECT_EQ(Cp866("ф"), "\xE4");
    EXPECT_EQ(Cp866("Я"), "\x9F");
    EXPECT_EQ(Cp866("я"), "\xEF");
    EXPECT_EQ(Cp866("Ёё№"), "\xF0\xF1\xFC");
    EXPECT_EQ(Utf8(Cp866("САПР \"Кремика\"")), "САПР \"Кремика\"");
}

TEST(Text866, CharactersOutsideTheCodePage)
{
    int bad = -1;
    EXPECT_EQ(Cp866("ab€c", &bad), "ab?c");
    EXPECT_EQ(bad, 2);
    bad = -1;
    EXPECT_EQ(Cp866("x\xFFy", &bad), "x?y"); // a malformed UTF-8 byte
    EXPECT_EQ(bad, 1);
}

TEST(Text866, SequencesThatAreNoCharacterAreMalformed)
{
    const struct {
        const char *utf8, *cp866;
        int bad; // the byte of the first one that does not convert
    } cases[] = {
        {"a\xC0\xAF" "b", "a??b", 1},                 // "/" written in two bytes
        {"\xE0\x80\x8A", "???", 0},                  // a line end in three
        {"\xF0\x82\x82\xAC", "????", 0},             // the euro sign in four
        {"\xED\xA0\x80", "???", 0},                  // a surrogate
        {"\xF4\x90\x80\x80", "????", 0},             // beyond U+10FFFF
        {"\xC2\xA0\xF0\x9F\x98\x80", "\xFF?", 2}, // shortest forms decode, U+1F600 is not in CP866
    };
    for (const auto &c : cases) {
        int bad = -1;
        EXPECT_EQ(Cp866(c.utf8, &bad), c.cp866) << c.utf8;
        EXPECT_EQ(bad, c.bad) << c.utf8;
    }
}

TEST(Text866, CapitalsAndCuts)
{
    EXPECT_EQ(Cp866Upper('a'), 'A');
    EXPECT_EQ(Cp866Upper(static_cast<uint8_t>(Cp866("п")[0])), static_cast<uint8_t>(Cp866("П")[0]));
    EXPECT_EQ(Cp866Upper(static_cast<uint8_t>(Cp866("р")[0])), static_cast<uint8_t>(Cp866("Р")[0]));
    EXPECT_EQ(Cp866Upper(static_cast<uint8_t>(Cp866("ё")[0])), static_cast<uint8_t>(Cp866("Ё")[0]));
    EXPECT_EQ(Cp866Upper('1'), '1');
    Text t(250, 'x');
    TextAppend(&t, "0123456789");
    EXPECT_EQ(t.size(), 255u);
    EXPECT_EQ(t.substr(250), "01234");
}

TEST(RunTimeError, ReportsAndEndsWithItsNumber)
{
    EXPECT_EXIT(RunTimeError(101, 0x0001002Au), ::testing::ExitedWithCode(101),
                "Runtime error 101 at 0001:002A\\.");
}
