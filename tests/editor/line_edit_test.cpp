// The line editor: what keys do to the text in both layouts, the layout table, the limits of the
// cursor and the text, what the editor leaves behind, and its band against reference images.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/editor/key_feed.h"
#include "tests/support/golden.h"
#include "toolkit/line_edit.h"
#include "toolkit/screen.h"
#include "toolkit/toolkit_start.h"

namespace {

using EditorScreen = DesignerScreen;

// Edits text with the keys (Enter is added) and gives the result.
Text Edit(const Text &start, const std::string &keys, const Text &prompt = "Name")
{
    Text text = start;
    FeedKeys(keys + "\r", 13);
    LineEdit(prompt, &text);
    return text;
}

TEST_F(EditorScreen, KeysInBothLayouts)
{
    struct Case {
        const char *what;
        Text start;
        int16_t layout;
        std::string keys;
        Text expected;
        int16_t layoutAfter;
    };
    const std::string full = std::string(254, 'a') + "z";
    const Case cases[] = {
        {"Latin q w e", "", 0, "qwe", "qwe", 0},
        {"Ctrl-A, then q w e", "", 0, "\x01qwe", Cp866("йцу"), 1},
        {"Ctrl-A twice", "", 0, "\x01\x01q", "q", 0},
        {"Shift+3 in the Cyrillic layout", "", 1, "#", "N", 1},
        {"the signs and brackets of the Cyrillic layout", "", 1, "\"'`~{}[]|/?@$^&,.<>;:",
         Cp866("ЭэеЕХЪхъ/.,\";:?бюБЮжЖ"), 1},
        {"codes the Cyrillic layout passes", "", 1, " !%()*+-09=\\_\x1b\t\xA0\xFC",
         " !%()*+-09=\\_\x1b\t\xA0\xFC", 1},
        {"Esc and Tab are inserted", "", 0, "\x1b\t", "\x1b\t", 0},
        {"Backspace at the first place", "ab", 0, KEY_LEFT + KEY_LEFT + "\b", "ab", 0},
        {"Left at the first place", "ab", 0, KEY_LEFT + KEY_LEFT + KEY_LEFT + "x", "xab", 0},
        {"Right and Delete after the last character", "ab", 0, KEY_RIGHT + KEY_DELETE + "c", "abc", 0},
        {"insertion inside the text", "ad", 0, KEY_LEFT + "bc", "abcd", 0},
        {"Backspace inside the text", "abc", 0, KEY_LEFT + "\b", "ac", 0},
        {"Delete inside the text", "abc", 0, KEY_LEFT + KEY_LEFT + KEY_DELETE, "ac", 0},
        {"Right back to the end", "abc", 0, KEY_LEFT + KEY_LEFT + KEY_RIGHT + KEY_RIGHT + "d", "abcd", 0},
        {"other extended keys do nothing", "ab", 0, KEY_UP + Extended(27) + Extended(13) + "c", "abc", 0},
        // a full text takes nothing, and the cursor stays before the "z"
        {"a full text", full, 0, KEY_LEFT + "b\b", std::string(253, 'a') + "z", 0},
        {"a longer text is cut first", std::string(300, 'a'), 0, "\b", std::string(254, 'a'), 0},
    };
    for (const Case &c : cases) {
        KeyboardLayout = c.layout;
        EXPECT_EQ(Edit(c.start, c.keys), c.expected) << c.what;
        EXPECT_EQ(KeyboardLayout, c.layoutAfter) << c.what;
        EXPECT_FALSE(KeyFeed.ranOut) << c.what;
    }
}

TEST_F(EditorScreen, LayoutTableAgreesWithTheKeyboard)
{
    KeyboardLayout = 1;
    const Text small = Cp866("фисвуапршолдьтщзйкыегмцчня");
    const Text capitals = Cp866("ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ");
    for (int i = 0; i < 26; i++) {
        EXPECT_EQ(LayoutCharacter(static_cast<KeyCode>('a' + i)), static_cast<uint8_t>(small[i]));
        EXPECT_EQ(LayoutCharacter(static_cast<KeyCode>('A' + i)), static_cast<uint8_t>(capitals[i]));
    }
    for (int code : {0, 1, 8, 13, 27, 31, 127, 128, 200, 255})
        EXPECT_EQ(LayoutCharacter(static_cast<KeyCode>(code)), code);
    KeyboardLayout = 0;
    for (int code = 0; code < 256; code++)
        EXPECT_EQ(LayoutCharacter(static_cast<KeyCode>(code)), code);
}

TEST_F(EditorScreen, LayoutStaysForTheNextCall)
{
    EXPECT_EQ(KeyboardLayout, 0);
    EXPECT_EQ(Edit("", "\x01"), "");
    EXPECT_EQ(Edit("", "q"), Cp866("й"));
    EXPECT_EQ(KeyboardLayout, 1);
}

TEST_F(EditorScreen, LeavesColourEscapeModeAndClipAsTheyWere)
{
    GraphicsDevice.SetColor(5);
    RedrawPresenter.delays.clear();
    EXPECT_EQ(Edit("x", "\\y|"), "x\\y|");
    for (int16_t mode : KeyFeed.escapeModes)
        EXPECT_EQ(mode, 1);
    EXPECT_EQ(TextEscapeMode, 0);
    EXPECT_EQ(GraphicsDevice.GetColor(), 5);
    EXPECT_EQ(RedrawPresenter.delays, std::vector<int32_t>{100});
    // the clip is the picture's again: a line across the screen lands as it does under that clip
    std::vector<uint32_t> before = Snapshot();
    GraphicsDevice.Line(-10, 300, 700, 300);
    const PixelBox left = BoxOf(ChangedSince(before));
    ClipToInsetViewport();
    GraphicsDevice.SetColor(6);
    before = Snapshot();
    GraphicsDevice.Line(-10, 300, 700, 300);
    EXPECT_EQ(left, BoxOf(ChangedSince(before)));
    EXPECT_NE(left, PixelBox{});
}

TEST_F(EditorScreen, ErasingLeavesNothingBehind)
{
    // Typing, moving, deleting and switching the layout there and back, to end with the text and
    // the cursor as they started: the band is then as first drawn.
    Text text = "a";
    const std::string keys = "yz" + KEY_LEFT + KEY_DELETE + "\b" + KEY_LEFT + KEY_RIGHT + "\x01\x01";
    FeedKeys(keys + "\r", 13, {0, keys.size()});
    LineEdit("Name", &text);
    EXPECT_EQ(text, "a");
    ASSERT_EQ(KeyFeed.shots.size(), 2u);
    EXPECT_EQ(KeyFeed.shots[1], KeyFeed.shots[0]);
}

TEST_F(EditorScreen, RepaintWhileAKeyIsAwaitedLeavesTheBandAsItWouldBe)
{
    // The same editing with and without a repaint at every key: the band ends the same and the
    // picture is not touched.
    const std::string keys = "ab" + KEY_LEFT + "\x01c\b" + KEY_RIGHT + KEY_LEFT + KEY_DELETE + "\r";
    Text text;
    FeedKeys(keys, 13);
    LineEdit("Name", &text);
    const std::vector<uint32_t> plain = BandPixels();
    KeyboardLayout = 0;
    ClearMessageArea();
    const std::vector<uint32_t> before = Snapshot();
    Text repainted;
    FeedKeys(keys, 13);
    KeyFeed.duringWait = RepaintLeftovers;
    LineEdit("Name", &repainted);
    EXPECT_EQ(repainted, text);
    EXPECT_EQ(BandPixels(), plain);
    for (const auto &[x, y] : ChangedSince(before))
        EXPECT_GE(y, ViewState.DrawHeight) << x << ", " << y;
}

TEST_F(EditorScreen, BandInBothLayouts)
{
    struct Case {
        int16_t layout;
        Text prompt, start;
        std::string keys;
        const char *reference;
    };
    // The Latin line holds the escape characters, which the editor shows; the Cyrillic one is typed
    // on the Latin keys. Each shot shows the cursor moved back into the text.
    const Case cases[] = {
        {0, Cp866("Имя файла"), "", "PLATE|2|" + KEY_LEFT + KEY_LEFT, "editor/golden/latin.png"},
        {1, Cp866("Заголовок"), Cp866("Сечение"), " <fkrb" + KEY_LEFT + KEY_LEFT + KEY_LEFT,
         "editor/golden/cyrillic.png"},
    };
    for (const Case &c : cases) {
        KeyboardLayout = c.layout;
        Text text = c.start;
        const size_t shot = c.keys.size();
        FeedKeys(c.keys + "\r", 13, {shot});
        LineEdit(c.prompt, &text);
        ASSERT_EQ(KeyFeed.shots.size(), 1u);
        EXPECT_TRUE(MatchesGolden(c.reference, KeyFeed.shots[0].data(), 640, 480 - ViewState.DrawHeight));
    }
}

} // namespace
