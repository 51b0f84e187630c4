// Writing parsed key-script events back as text: the named keys, the prefixed navigation and function
// keys and letters, typed characters and the named events with their arguments.
#include "tests/fuzz/script_text.h"

#include <cstdio>

#include "platform/platform.h"
#include "base/text866.h"

namespace {

struct KeyName {
    const char *name;
    uint16_t vk;
    uint8_t character; // 0: a navigation key, which takes the C- and S- prefixes
};

// The keys a script names in brackets, as the parser knows them.
const KeyName KEY_NAMES[] = {
    {"Enter", PLAT_VK_RETURN, 13}, {"Esc", PLAT_VK_ESCAPE, 27}, {"Tab", PLAT_VK_TAB, 9},
    {"Bksp", PLAT_VK_BACK, 8},     {"Space", PLAT_VK_SPACE, 32}, {"Lt", PLAT_VK_OTHER, '<'},
    {"Hash", PLAT_VK_OTHER, '#'},  {"Left", PLAT_VK_LEFT, 0},    {"Right", PLAT_VK_RIGHT, 0},
    {"Up", PLAT_VK_UP, 0},         {"Down", PLAT_VK_DOWN, 0},    {"PgUp", PLAT_VK_PRIOR, 0},
    {"PgDn", PLAT_VK_NEXT, 0},     {"Home", PLAT_VK_HOME, 0},    {"End", PLAT_VK_END, 0},
    {"F1", PLAT_VK_F1, 0},         {"F2", PLAT_VK_F2, 0},        {"F3", PLAT_VK_F3, 0},
    {"F4", PLAT_VK_F4, 0},         {"F5", PLAT_VK_F5, 0},        {"F6", PLAT_VK_F6, 0},
    {"F7", PLAT_VK_F7, 0},         {"F8", PLAT_VK_F8, 0},        {"F9", PLAT_VK_F9, 0},
    {"F10", PLAT_VK_F10, 0},       {"F11", PLAT_VK_F11, 0},      {"F12", PLAT_VK_F12, 0},
};

// Control comes before shift whatever the event, so Left with both held is written "<C-S-Left>".
std::string Prefixes(const KeyScriptEvent &e)
{
    return std::string(e.ctrl ? "C-" : "") + (e.shift ? "S-" : "");
}

// The virtual key a typed character arrives on.
uint16_t TypedVk(uint8_t c)
{
    // A small letter arrives on its capital's key: 'a' (97) gives 65, 'A'.
    if (c >= 'a' && c <= 'z')
        return static_cast<uint16_t>(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return c;
    return PLAT_VK_OTHER;
}

// Tries the named keys, then a prefixed letter, then the character itself; an event that fits none
// of them gives an empty string.
std::string KeyText(const KeyScriptEvent &e)
{
    // The table goes first so that '<' and '#' come out as <Lt> and <Hash>, not as bare
    // characters. An entry with a character matches only without control or shift; navigation keys
    // take both prefixes.
    for (const KeyName &k : KEY_NAMES)
        if (e.vk == k.vk && e.character == k.character && (k.character == 0 || (!e.ctrl && !e.shift)))
            return "<" + Prefixes(e) + k.name + ">";
    const bool prefixed = e.ctrl || e.shift;
    if (prefixed && e.vk >= 'A' && e.vk <= 'Z') {
        // Control turns the letter into its control code, with or without shift: C is 67 - 65 + 1
        // = 3. Shift alone leaves the capital, 67.
        const uint8_t typed = e.ctrl ? static_cast<uint8_t>(e.vk - 'A' + 1) : static_cast<uint8_t>(e.vk);
        if (e.character == typed)
            return "<" + Prefixes(e) + static_cast<char>(e.vk) + ">";
    }
    // a character typed as itself: anything but a blank or a control character
    const uint8_t c = e.character;
    // The key must agree with the character: 'a' on the key of 'B' gives nothing, since the bare
    // text "a" could not show that key.
    if (prefixed || c <= ' ' || c == 127 || e.vk != TypedVk(c))
        return std::string();
    return Utf8(std::string_view(reinterpret_cast<const char *>(&c), 1));
}

std::string Pair(const char *name, int32_t x, int32_t y)
{
    // The longest result is "Resize" with two 11-character numbers and four marks, 32 characters
    // and the terminator, so 48 is enough.
    char buf[48];
    std::snprintf(buf, sizeof buf, "<%s %d,%d>", name, static_cast<int>(x), static_cast<int>(y));
    return buf;
}

} // namespace

std::string KeyScriptEventText(const KeyScriptEvent &e)
{
    switch (e.kind) {
    case KS_KEY:
        return KeyText(e);
    case KS_MOVE:
        return Pair("Move", e.x, e.y);
    case KS_LCLICK:
        return Pair("LClick", e.x, e.y);
    case KS_RCLICK:
        return Pair("RClick", e.x, e.y);
    case KS_CLOSE:
        return "<Close>";
    case KS_YES:
        return "<Yes>";
    case KS_NO:
        return "<No>";
    case KS_REPAINT:
        return "<Repaint>";
    case KS_RESIZE:
        return Pair("Resize", e.x, e.y);
    case KS_SHOT:
        return "<Shot " + e.path + ">";
    case KS_SHOT_DELAY:
        // The delay is taken as text from path, not as a number from x.
        return "<ShotDelay " + e.path + ">";
    case KS_AHEAD:
        return "<Ahead " + std::to_string(e.x) + ">";
    }
    // Reached only by a kind without a case above.
    return std::string();
}

std::string KeyScriptText(const std::vector<KeyScriptEvent> &events)
{
    std::string text;
    int onLine = 0;
    for (const KeyScriptEvent &e : events) {
        text += KeyScriptEventText(e);
        // The count runs over the whole text, so line ends follow events 16, 32 and so on. An
        // event with empty text still counts and leaves its separator.
        text += ++onLine % 16 == 0 ? "\n" : " ";
    }
    return text;
}

bool SameKeyScriptEvent(const KeyScriptEvent &a, const KeyScriptEvent &b)
{
    // Coordinates and path count for every kind, so two <Yes> events with different x are not the
    // same, though their texts are.
    return a.kind == b.kind && a.vk == b.vk && a.character == b.character && a.ctrl == b.ctrl &&
           a.shift == b.shift && a.x == b.x && a.y == b.y && a.path == b.path;
}
