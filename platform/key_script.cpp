// The key-script parser: characters and named events into the list the headless presenter plays.
#include "platform/key_script.h"

#include <cstdio>
#include <string_view>

#include "platform/platform.h"
#include "base/text866.h"

namespace {

// Turns script text into a list of events and later posts those events to the host layer.
// ParseKeyScript first decodes the whole text into code points with their positions, then walks
// them: plain characters go through TypedKey, bracketed names through ParseNamed, and both append
// to the caller's list. The first fault ends the parse through Fail. At play time KeyScriptPost
// sends one event, and for a click it only moves the pointer and fills a ScriptPressRecord, which
// a later KeyScriptPress must turn into the button message.
struct ScriptChar {
    uint32_t cp;
    int32_t line, column;
};

// One row of the key table. ParseNamed takes the first row whose name matches, so names must
// differ by more than letter case.
struct NamedKey {
    const char *name;
    uint16_t vk;
    uint8_t character; // 0: a navigation key, which takes the C- and S- prefixes
};

// The keys named in brackets, with the virtual key and the character their key-down carries.
const NamedKey NAMED_KEYS[] = {
    {"Enter", PLAT_VK_RETURN, 13},
    {"Esc", PLAT_VK_ESCAPE, 27},
    {"Tab", PLAT_VK_TAB, 9},
    {"Bksp", PLAT_VK_BACK, 8},
    {"Space", PLAT_VK_SPACE, 32},
    {"Lt", PLAT_VK_OTHER, '<'},
    {"Hash", PLAT_VK_OTHER, '#'},
    {"Left", PLAT_VK_LEFT, 0},
    {"Right", PLAT_VK_RIGHT, 0},
    {"Up", PLAT_VK_UP, 0},
    {"Down", PLAT_VK_DOWN, 0},
    {"PgUp", PLAT_VK_PRIOR, 0},
    {"PgDn", PLAT_VK_NEXT, 0},
    {"Home", PLAT_VK_HOME, 0},
    {"End", PLAT_VK_END, 0},
    {"F1", PLAT_VK_F1, 0},
    {"F2", PLAT_VK_F2, 0},
    {"F3", PLAT_VK_F3, 0},
    {"F4", PLAT_VK_F4, 0},
    {"F5", PLAT_VK_F5, 0},
    {"F6", PLAT_VK_F6, 0},
    {"F7", PLAT_VK_F7, 0},
    {"F8", PLAT_VK_F8, 0},
    {"F9", PLAT_VK_F9, 0},
    {"F10", PLAT_VK_F10, 0},
    {"F11", PLAT_VK_F11, 0},
    {"F12", PLAT_VK_F12, 0},
};

// Selects which syntax ParseNamed accepts after an event's name, and so which fields of the event
// it fills: x and y, path, x alone, or none.
enum ArgumentKind : uint8_t { ARG_NONE, ARG_POINT, ARG_SIZE, ARG_PATH, ARG_COUNT };

struct NamedEvent {
    const char *name;
    KeyScriptKind kind;
    ArgumentKind argument;
};

// The named events that are not keys, with what follows their name.
const NamedEvent NAMED_EVENTS[] = {
    {"Move", KS_MOVE, ARG_POINT},       {"LClick", KS_LCLICK, ARG_POINT},
    {"RClick", KS_RCLICK, ARG_POINT},   {"Close", KS_CLOSE, ARG_NONE},
    {"Yes", KS_YES, ARG_NONE},          {"No", KS_NO, ARG_NONE},
    {"Repaint", KS_REPAINT, ARG_NONE},  {"Resize", KS_RESIZE, ARG_SIZE},
    {"Shot", KS_SHOT, ARG_PATH},        {"ShotDelay", KS_SHOT_DELAY, ARG_PATH},
    {"Ahead", KS_AHEAD, ARG_COUNT},
};

// The error texts in ParseNamed spell out these three limits as plain digits, so a change here
// needs the same change there.
constexpr int32_t POINT_MAX = 32767;
constexpr int32_t SIZE_MAX_SIDE = 8192;
constexpr int32_t AHEAD_MAX = 1000000;

bool IsBlank(uint32_t cp)
{
    return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n';
}

uint32_t AsciiUpper(uint32_t cp)
{
    // Only a to z change ('z' 122 becomes 90); a Cyrillic letter passes through as it is, so case
    // folding of names is Latin only.
    return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
}

// Compares s[from..to) with a whole name, ignoring Latin case; a prefix such as "Pg" does not
// match "PgUp".
bool NameIs(const std::vector<ScriptChar> &s, size_t from, size_t to, const char *name)
{
    size_t n = 0;
    while (name[n] != '\0')
        n++;
    // Equal lengths are settled first, so the loop below cannot read past to.
    if (to - from != n)
        return false;
    for (size_t i = 0; i < n; i++) {
        if (AsciiUpper(s[from + i].cp) != AsciiUpper(static_cast<uint8_t>(name[i])))
            return false;
    }
    return true;
}

// Encodes s[from..to) back to UTF-8, for paths and for quoting script text in messages. U+0416
// takes the two-byte branch: 0xC0 | 0x10 gives 0xD0, then 0x80 | 0x16 gives 0x96.
std::string Utf8Of(const std::vector<ScriptChar> &s, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to; i++) {
        const uint32_t cp = s[i].cp;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// What one parse shares between its steps. The list and the error string belong to the caller.
// chars must not grow once parsing of names begins, since references into it are held from then
// on.
struct Parser {
    std::vector<ScriptChar> chars;
    std::vector<KeyScriptEvent> *events;
    std::string *error;
};

// Writes the message with its position and returns false, so that a caller can report and leave in
// one return statement.
bool Fail(Parser *p, int32_t line, int32_t column, const std::string &what)
{
    char where[32];
    std::snprintf(where, sizeof where, "%d:%d: ", static_cast<int>(line), static_cast<int>(column));
    *p->error = where + what;
    return false;
}

KeyScriptEvent NewEvent(KeyScriptKind kind, const ScriptChar &at)
{
    // Value-initialised, so fields that a kind does not use stay zero, false or empty.
    KeyScriptEvent e{};
    e.kind = kind;
    e.line = at.line;
    e.column = at.column;
    return e;
}

// A character typed as itself: letters and digits on their own keys, anything else on a key the
// device knows only by its character. A typed character carries no modifier: the device reads Ctrl
// and Shift only for the navigation keys.
KeyScriptEvent TypedKey(uint8_t byte, const ScriptChar &at)
{
    KeyScriptEvent e = NewEvent(KS_KEY, at);
    if (byte >= 'a' && byte <= 'z')
        e.vk = static_cast<uint16_t>(byte - 32);
    else if ((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9'))
        e.vk = byte;
    else
        e.vk = PLAT_VK_OTHER;
    // The character keeps its case while the virtual key does not: 'a' gives vk 65 with character
    // 97, 'A' gives vk 65 with character 65.
    e.character = byte;
    return e;
}

// Reads a decimal number of s[*at..to) into *value, at most max; false when there is none or it
// is too large.
bool ReadNumber(const std::vector<ScriptChar> &s, size_t *at, size_t to, int32_t max, int32_t *value)
{
    size_t i = *at;
    int64_t v = 0;
    while (i < to && s[i].cp >= '0' && s[i].cp <= '9') {
        v = v * 10 + (s[i].cp - '0');
        // Checked after each digit, so v is at most max before the next multiplication and a long
        // run of digits cannot overflow 64 bits.
        if (v > max)
            return false;
        i++;
    }
    // No digit was read. A sign is not a digit, so "-5" ends here too. On either failure *at and
    // *value keep their old values.
    if (i == *at)
        return false;
    *at = i;
    *value = static_cast<int32_t>(v);
    return true;
}

void SkipBlanks(const std::vector<ScriptChar> &s, size_t *at, size_t to)
{
    while (*at < to && IsBlank(s[*at].cp))
        (*at)++;
}

// "x,y" with blanks allowed around the comma, each within min..max.
bool ReadPair(const std::vector<ScriptChar> &s, size_t from, size_t to, int32_t min, int32_t max,
              int32_t *x, int32_t *y)
{
    size_t at = from;
    if (!ReadNumber(s, &at, to, max, x))
        return false;
    SkipBlanks(s, &at, to);
    if (at >= to || s[at].cp != ',')
        return false;
    at++;
    SkipBlanks(s, &at, to);
    if (!ReadNumber(s, &at, to, max, y))
        return false;
    SkipBlanks(s, &at, to);
    // Anything left after the second number refuses the pair, as in "3,4,5". The lower bound is
    // tested only here, so after a false return *x and *y may already hold numbers.
    return at == to && *x >= min && *y >= min;
}

// The text between "<" (at open) and ">" (at close).
bool ParseNamed(Parser *p, size_t open, size_t close)
{
    const std::vector<ScriptChar> &s = p->chars;
    const ScriptChar &at = s[open];
    size_t nameEnd = open + 1;
    while (nameEnd < close && !IsBlank(s[nameEnd].cp))
        nameEnd++;
    size_t argFrom = nameEnd;
    SkipBlanks(s, &argFrom, close);
    // Trims blanks before the ">" while keeping inner ones, so a file name may contain spaces but
    // not end in one.
    size_t argTo = close;
    while (argTo > argFrom && IsBlank(s[argTo - 1].cp))
        argTo--;
    const bool hasArgument = argFrom < argTo;
    const std::string whole = "<" + Utf8Of(s, open + 1, close) + ">";

    bool ctrl = false, shift = false;
    size_t name = open + 1;
    // Takes C- and S- in either order, each once, and only while something follows the dash.
    // <C-S-Left> leaves "Left" with both flags set; in <C-C-x> the second C- stays in the name,
    // which then matches nothing.
    while (nameEnd - name > 2 && s[name + 1].cp == '-') {
        const uint32_t c = AsciiUpper(s[name].cp);
        if (c == 'C' && !ctrl)
            ctrl = true;
        else if (c == 'S' && !shift)
            shift = true;
        else
            break;
        name += 2;
    }
    const bool prefixed = ctrl || shift;

    for (const NamedKey &k : NAMED_KEYS) {
        if (!NameIs(s, name, nameEnd, k.name))
            continue;
        if (hasArgument)
            return Fail(p, s[argFrom].line, s[argFrom].column, whole + " takes no argument");
        // A nonzero character marks a key that types something, and those take no prefix: <C-Left>
        // passes, <C-Enter> is refused.
        if (prefixed && k.character != 0)
            return Fail(p, at.line, at.column, whole + ": no such key combination");
        KeyScriptEvent e = NewEvent(KS_KEY, at);
        e.vk = k.vk;
        e.character = k.character;
        e.ctrl = ctrl;
        e.shift = shift;
        p->events->push_back(e);
        return true;
    }
    // A single letter is a key name only with a prefix; <a> falls through to the unknown-name
    // error, since a plain letter is written without brackets.
    if (prefixed && nameEnd - name == 1 && AsciiUpper(s[name].cp) >= 'A' && AsciiUpper(s[name].cp) <= 'Z') {
        if (hasArgument)
            return Fail(p, s[argFrom].line, s[argFrom].column, whole + " takes no argument");
        const uint8_t capital = static_cast<uint8_t>(AsciiUpper(s[name].cp));
        KeyScriptEvent e = NewEvent(KS_KEY, at);
        // With both prefixes Ctrl decides the character: <C-S-a> carries vk 65 and character 1.
        e.vk = capital;
        // Ctrl with a letter types its control character (Ctrl+A 1 ... Ctrl+Z 26), Shift the capital
        e.character = ctrl ? static_cast<uint8_t>(capital - 'A' + 1) : capital;
        e.ctrl = ctrl;
        e.shift = shift;
        p->events->push_back(e);
        return true;
    }
    for (const NamedEvent &n : NAMED_EVENTS) {
        if (!NameIs(s, name, nameEnd, n.name))
            continue;
        if (prefixed)
            return Fail(p, at.line, at.column, whole + ": no such key combination");
        KeyScriptEvent e = NewEvent(n.kind, at);
        // With no argument argFrom has reached close, so the fault is reported at the ">", where
        // the argument would have stood.
        const ScriptChar &argAt = s[argFrom < close ? argFrom : close];
        switch (n.argument) {
        case ARG_NONE:
            if (hasArgument)
                return Fail(p, argAt.line, argAt.column, whole + " takes no argument");
            break;
        case ARG_POINT:
            if (!ReadPair(s, argFrom, argTo, 0, POINT_MAX, &e.x, &e.y))
                return Fail(p, argAt.line, argAt.column,
                            "malformed coordinate in " + whole + " (x,y with 0 <= x, y <= 32767)");
            break;
        case ARG_SIZE:
            if (!ReadPair(s, argFrom, argTo, 1, SIZE_MAX_SIDE, &e.x, &e.y))
                return Fail(p, argAt.line, argAt.column,
                            "malformed size in " + whole + " (W,H with 1 <= W, H <= 8192)");
            break;
        case ARG_PATH:
            if (!hasArgument)
                return Fail(p, argAt.line, argAt.column, whole + " needs a file name");
            e.path = Utf8Of(s, argFrom, argTo);
            break;
        case ARG_COUNT: {
            // The count when none is given. With one, ReadNumber must consume it up to argTo, so
            // "5x" and "5 6" are refused, as is 0.
            e.x = 1;
            size_t i = argFrom;
            if (hasArgument && (!ReadNumber(s, &i, argTo, AHEAD_MAX, &e.x) || i != argTo || e.x < 1))
                return Fail(p, argAt.line, argAt.column,
                            "malformed count in " + whole + " (1 to 1000000)");
            break;
        }
        }
        p->events->push_back(e);
        return true;
    }
    return Fail(p, at.line, at.column, "unknown name " + whole);
}

} // namespace

bool ParseKeyScript(const std::string &text, std::vector<KeyScriptEvent> *events, std::string *error)
{
    Parser p{{}, events, error};
    // Cleared first, so nothing from an earlier parse remains whether this one succeeds or fails.
    events->clear();
    error->clear();
    int32_t line = 1, column = 1;
    // Skipped bytes do not count as a column: the first character after the mark is still 1:1.
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; // an editor's byte-order mark
    for (size_t pos = start; pos < text.size();) {
        uint32_t cp = 0;
        if (!DecodeUtf8(text, &pos, &cp))
            return Fail(&p, line, column, "malformed UTF-8");
        p.chars.push_back(ScriptChar{cp, line, column});
        if (cp == '\n') {
            line++;
            column = 1;
        } else {
            column++;
        }
    }

    const std::vector<ScriptChar> &s = p.chars;
    int32_t lastLineWithText = 0;
    for (size_t i = 0; i < s.size(); i++) {
        const ScriptChar &c = s[i];
        if (IsBlank(c.cp))
            continue;
        const bool firstOnLine = c.line != lastLineWithText;
        lastLineWithText = c.line;
        // A "#" after other text on the line is typed as itself: "a#" gives two key events.
        if (c.cp == '#' && firstOnLine) {
            // Stops before the line end, which the outer loop then skips as a blank.
            while (i + 1 < s.size() && s[i + 1].cp != '\n')
                i++;
            continue;
        }
        if (c.cp == '<') {
            size_t close = i + 1;
            // The search ends at the line end, so an unclosed "<" is reported at its own position
            // instead of swallowing the lines below.
            while (close < s.size() && s[close].cp != '\n' && s[close].cp != '>')
                close++;
            if (close >= s.size() || s[close].cp != '>')
                return Fail(&p, c.line, c.column, "\"<\" without \">\" on its line (the \"<\" key is <Lt>)");
            if (!ParseNamed(&p, i, close))
                return false;
            // The loop's own increment then steps past the ">".
            i = close;
            continue;
        }
        // Tab, carriage return and line feed never reach this test, being blanks skipped above.
        if (c.cp < 32 || c.cp == 127) {
            char what[64];
            std::snprintf(what, sizeof what, "control character U+%04X cannot be typed", static_cast<unsigned>(c.cp));
            return Fail(&p, c.line, c.column, what);
        }
        uint8_t byte = 0;
        if (!UnicodeToCp866(c.cp, &byte)) {
            char what[64];
            std::snprintf(what, sizeof what, "character U+%04X is outside CP866", static_cast<unsigned>(c.cp));
            return Fail(&p, c.line, c.column, what);
        }
        events->push_back(TypedKey(byte, c));
    }
    return true;
}

// *press is written only for a click, and a press still waiting there would be overwritten, so the
// waiting one has to be sent first.
void KeyScriptPost(const KeyScriptEvent &e, bool ahead, ScriptPressRecord *press)
{
    switch (e.kind) {
    case KS_KEY:
        // The key-down carries the character along; PlatTranslateMessage later puts a character
        // message for it at the front of the queue, unless it is 0.
        PlatPostMessage(PLAT_MSG_KEYDOWN, e.vk, 0, e.character, e.ctrl, e.shift);
        break;
    case KS_MOVE:
        PlatPointerMoved(e.x, e.y);
        break;
    case KS_LCLICK:
    case KS_RCLICK:
        PlatPointerMoved(e.x, e.y);
        press->button = e.kind == KS_LCLICK ? 1 : 2;
        press->ahead = ahead;
        // Read back instead of copied from the event, because the move is limited to the surface
        // and to any active confinement: on a surface 640 wide, a click at x 700 records 639.
        PlatGetCursorPos(&press->x, &press->y);
        break;
    case KS_CLOSE:
        PlatPostMessage(PLAT_MSG_CLOSE, 0, 0, 0, false, false);
        break;
    case KS_REPAINT:
        PlatPostMessage(PLAT_MSG_PAINT, 0, 0, 0, false, false);
        break;
    case KS_RESIZE:
        PlatResizeSurface(e.x, e.y); // the window class asks for the repaint that follows
        break;
    case KS_YES:
    case KS_NO:
    case KS_SHOT:
    case KS_SHOT_DELAY:
    case KS_AHEAD:
        break;
    }
}

// Call only while press->button is nonzero: PlatPointerPressed treats every value other than 2 as
// the left button.
void KeyScriptPress(ScriptPressRecord *press)
{
    int32_t x = 0, y = 0;
    PlatGetCursorPos(&x, &y);
    // The press is posted at the pointer's current place, so the pointer must be put back first.
    // When it has not moved, no extra move message is queued.
    if (x != press->x || y != press->y)
        PlatPointerMoved(press->x, press->y);
    PlatPointerPressed(press->button);
    // Marks the press as sent, so the record reads as empty until the next click.
    press->button = 0;
}
