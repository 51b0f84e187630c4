// The key-script format: named keys with their prefixes, the other named events, typed text with
// blanks and comments, and the faults refused with their line and column.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/key_script.h"
#include "platform/platform.h"

namespace {

// Parses a script that has to be valid. A gtest ASSERT needs a void function, so a failed parse is
// only recorded here and the caller still gets whatever events there are. Callers therefore check
// the size before they index the result.
std::vector<KeyScriptEvent> Parse(const std::string &text)
{
    std::vector<KeyScriptEvent> events;
    std::string error;
    EXPECT_TRUE(ParseKeyScript(text, &events, &error)) << text << ": " << error;
    return events;
}

// One script and the single key event it must give. A character of 0 stands for a key that types
// nothing, such as an arrow.
struct KeyCase {
    const char *text;
    uint16_t vk;
    uint8_t character;
    bool ctrl, shift;
};

TEST(KeyScript, NamedKeysAndPrefixes)
{
    // Letters carry the upper-case code as vk whatever case the script uses. With C- the character
    // is the letter's place in the alphabet, so z gives 26 and a gives 1; with S- it is the
    // capital itself. Prefixes may come in either order, and names and prefixes in either case.
    const KeyCase cases[] = {
        {"<Enter>", PLAT_VK_RETURN, 13, false, false},
        {"<Esc>", PLAT_VK_ESCAPE, 27, false, false},
        {"<Tab>", PLAT_VK_TAB, 9, false, false},
        {"<Bksp>", PLAT_VK_BACK, 8, false, false},
        {"<Space>", PLAT_VK_SPACE, 32, false, false},
        {"<Lt>", PLAT_VK_OTHER, '<', false, false},
        {"<Hash>", PLAT_VK_OTHER, '#', false, false},
        {"<Left>", PLAT_VK_LEFT, 0, false, false},
        {"<Right>", PLAT_VK_RIGHT, 0, false, false},
        {"<Up>", PLAT_VK_UP, 0, false, false},
        {"<Down>", PLAT_VK_DOWN, 0, false, false},
        {"<PgUp>", PLAT_VK_PRIOR, 0, false, false},
        {"<PgDn>", PLAT_VK_NEXT, 0, false, false},
        {"<Home>", PLAT_VK_HOME, 0, false, false},
        {"<End>", PLAT_VK_END, 0, false, false},
        {"<C-Left>", PLAT_VK_LEFT, 0, true, false},
        {"<S-Up>", PLAT_VK_UP, 0, false, true},
        {"<C-S-Down>", PLAT_VK_DOWN, 0, true, true},
        {"<s-c-Home>", PLAT_VK_HOME, 0, true, true},
        {"<C-z>", 'Z', 26, true, false},
        {"<C-Z>", 'Z', 26, true, false},
        {"<C-a>", 'A', 1, true, false},
        {"<S-q>", 'Q', 'Q', false, true},
        {"<enter>", PLAT_VK_RETURN, 13, false, false},
        {"<PGDN>", PLAT_VK_NEXT, 0, false, false},
        {"<F1>", PLAT_VK_F1, 0, false, false},
        {"<f2>", PLAT_VK_F2, 0, false, false},
        {"<C-F10>", PLAT_VK_F10, 0, true, false},
        {"<S-F12>", PLAT_VK_F12, 0, false, true},
    };
    for (const KeyCase &c : cases) {
        const std::vector<KeyScriptEvent> e = Parse(c.text);
        // e[0] is read below, so a wrong count has to end the test here.
        ASSERT_EQ(e.size(), 1u) << c.text;
        EXPECT_EQ(e[0].kind, KS_KEY) << c.text;
        EXPECT_EQ(e[0].vk, c.vk) << c.text;
        EXPECT_EQ(e[0].character, c.character) << c.text;
        EXPECT_EQ(e[0].ctrl, c.ctrl) << c.text;
        EXPECT_EQ(e[0].shift, c.shift) << c.text;
    }
}

// x and y hold a point or a size; for an Ahead event x is the count and y stays 0. Events without
// a file expect an empty path.
struct EventCase {
    const char *text;
    KeyScriptKind kind;
    int32_t x, y;
    const char *path;
};

TEST(KeyScript, OtherNamedEvents)
{
    // Blanks around the comma are dropped, as are those around a file name, while blanks inside
    // the name stay. A bare <Ahead> means a count of 1.
    const EventCase cases[] = {
        {"<Move 10,20>", KS_MOVE, 10, 20, ""},
        {"<LClick 0 , 5>", KS_LCLICK, 0, 5, ""},
        {"<RClick 32767,0>", KS_RCLICK, 32767, 0, ""},
        {"<Close>", KS_CLOSE, 0, 0, ""},
        {"<Yes>", KS_YES, 0, 0, ""},
        {"<No>", KS_NO, 0, 0, ""},
        {"<Repaint>", KS_REPAINT, 0, 0, ""},
        {"<Resize 800,600>", KS_RESIZE, 800, 600, ""},
        {"<Shot menu/main.png>", KS_SHOT, 0, 0, "menu/main.png"},
        {"<ShotDelay  blink one.png >", KS_SHOT_DELAY, 0, 0, "blink one.png"},
        {"<Ahead>", KS_AHEAD, 1, 0, ""},
        {"<Ahead 3>", KS_AHEAD, 3, 0, ""},
    };
    for (const EventCase &c : cases) {
        const std::vector<KeyScriptEvent> e = Parse(c.text);
        ASSERT_EQ(e.size(), 1u) << c.text;
        EXPECT_EQ(e[0].kind, c.kind) << c.text;
        EXPECT_EQ(e[0].x, c.x) << c.text;
        EXPECT_EQ(e[0].y, c.y) << c.text;
        EXPECT_EQ(e[0].path, c.path) << c.text;
    }
}

TEST(KeyScript, TypedTextBlanksAndComments)
{
    // The byte order mark must not hide the comment behind it. A # opens a comment only as the
    // first non-blank of its line, so the one after x is typed, as is a > that closes nothing.
    // Blanks, tabs and line ends give no events.
    const std::string text = "\xEF\xBB\xBF# a comment with <Nonsense> in it\n"
                             "aZ9 ф,\tЁ\r\n"
                             "   # another comment\n"
                             "x#> <Space><Enter>\n";
    const std::vector<KeyScriptEvent> e = Parse(text);
    struct Expected {
        uint16_t vk;
        uint8_t character;
        int32_t line, column;
    };
    // Columns count characters, not bytes: ф takes two bytes in UTF-8, yet the comma after it is
    // at column 6, and the tab counts as one, putting Ё at 8. Cyrillic arrives as its CP866 code,
    // 228 for ф and 240 for Ё.
    const Expected expected[] = {
        {'A', 'a', 2, 1},           {'Z', 'Z', 2, 2},         {'9', '9', 2, 3},
        {PLAT_VK_OTHER, 228, 2, 5}, {PLAT_VK_OTHER, ',', 2, 6}, {PLAT_VK_OTHER, 240, 2, 8},
        {'X', 'x', 4, 1},           {PLAT_VK_OTHER, '#', 4, 2}, {PLAT_VK_OTHER, '>', 4, 3},
        {PLAT_VK_SPACE, 32, 4, 5},  {PLAT_VK_RETURN, 13, 4, 12},
    };
    ASSERT_EQ(e.size(), std::size(expected));
    for (size_t i = 0; i < e.size(); i++) {
        EXPECT_EQ(e[i].kind, KS_KEY) << i;
        EXPECT_EQ(e[i].vk, expected[i].vk) << i;
        EXPECT_EQ(e[i].character, expected[i].character) << i;
        // A typed capital Z sets no shift flag, unlike a key named with S-.
        EXPECT_FALSE(e[i].ctrl || e[i].shift) << i;
        EXPECT_EQ(e[i].line, expected[i].line) << i;
        EXPECT_EQ(e[i].column, expected[i].column) << i;
    }
}

TEST(KeyScript, FaultsNameLineAndColumn)
{
    // A bad argument is reported where the argument starts: in the second case < is at column 3
    // and "<Move " takes six, giving 9. A missing one is reported at the closing >, and a bad name
    // or combination at its <.
    const struct {
        const char *text;
        const char *error; // the start of the message
    } cases[] = {
        {"<Bogus>", "1:1: unknown name <Bogus>"},
        {"ab\n  <Move 1;2>", "2:9: malformed coordinate"},
        {"<Move 1,-2>", "1:7: malformed coordinate"},
        {"<Move 40000,1>", "1:7: malformed coordinate"},
        {"<LClick 5>", "1:9: malformed coordinate"},
        {"<Move>", "1:6: malformed coordinate"},
        {"<Resize 0,5>", "1:9: malformed size"},
        {"<Ahead 0>", "1:8: malformed count"},
        {"<Ahead two>", "1:8: malformed count"},
        {"<Shot>", "1:6: <Shot> needs a file name"},
        {"<Enter 5>", "1:8: <Enter 5> takes no argument"},
        {"<C-Enter>", "1:1: <C-Enter>: no such key combination"},
        {"<C-Move 1,1>", "1:1: <C-Move 1,1>: no such key combination"},
        {"<C-5>", "1:1: unknown name <C-5>"},
        {"<X-Left>", "1:1: unknown name <X-Left>"},
        {"x <Left\n>", "1:3: \"<\" without \">\""},
        {"ok\n  中", "2:3: character U+4E2D is outside CP866"},
        {"a\x01", "1:2: control character U+0001"},
        {"ab\xff", "1:3: malformed UTF-8"},
    };
    for (const auto &c : cases) {
        // Fresh for each case, so no message from an earlier fault can satisfy a later check.
        std::vector<KeyScriptEvent> events;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(c.text, &events, &error)) << c.text;
        // rfind from position 0 can match only at the very start, so this is a prefix test and the
        // message may go on after the listed text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

} // namespace
