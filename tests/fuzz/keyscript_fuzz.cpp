// Fuzz target of the key-script parser: any bytes give either events within their documented ranges,
// or a fault named by a line and column inside the text; what parsed, written back as text, parses to
// the same events again.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/script_text.h"

namespace {

// Parses the input once and holds the result to the parser's contract. A refusal must carry a
// message starting with line:column: whose place fits the extent TextExtent measures. Events,
// including those a refused parse leaves behind, then pass CheckRanges and an order check, and go
// through KeyScriptText and a second parse. The first broken rule aborts in Fault, so each step
// relies on the earlier ones having held.
[[noreturn]] void Fault(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "key script: %s: %s\n", what, detail.c_str());
    std::abort();
}

// The lines of the text and the characters on its longest line: no place a fault names lies beyond.
void TextExtent(const std::string &text, int32_t *lines, int32_t *columns)
{
    *lines = 1;
    *columns = 0;
    int32_t column = 0;
    for (unsigned char c : text) {
        // Columns count characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so
        // the two bytes C3 A9 add one column.
        if (c == '\n') {
            ++*lines;
            column = 0;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
            *columns = column > *columns ? column : *columns;
        }
    }
}

void CheckRanges(const KeyScriptEvent &e)
{
    const std::string at = std::to_string(e.line) + ":" + std::to_string(e.column);
    switch (e.kind) {
    case KS_KEY:
        if (e.vk == 0 || e.x != 0 || e.y != 0 || !e.path.empty())
            Fault("a key with a stray field", at);
        // Navigation keys carry character 0 and may take prefixes; among keys with a character
        // only letters may, as Ctrl with A gives vk 'A' and character 1.
        if ((e.ctrl || e.shift) && e.character != 0 && !(e.vk >= 'A' && e.vk <= 'Z'))
            Fault("a prefix on a key that types a character of its own", at);
        break;
    case KS_MOVE:
    case KS_LCLICK:
    case KS_RCLICK:
        if (e.x < 0 || e.y < 0 || e.x > 32767 || e.y > 32767)
            Fault("a point out of range", at);
        break;
    case KS_RESIZE:
        if (e.x < 1 || e.y < 1 || e.x > 8192 || e.y > 8192)
            Fault("a size out of range", at);
        break;
    case KS_AHEAD:
        if (e.x < 1 || e.x > 1000000)
            Fault("a count out of range", at);
        break;
    case KS_SHOT:
    case KS_SHOT_DELAY:
        // The path is written back inside <Shot ...>, where a '>' of its own would end the bracket
        // early.
        if (e.path.empty() || e.path.find('>') != std::string::npos || e.path.find('\n') != std::string::npos)
            Fault("a shot path that is empty or runs past its bracket", at);
        break;
    case KS_CLOSE:
    case KS_YES:
    case KS_NO:
    case KS_REPAINT:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<KeyScriptEvent> events;
    std::string error;
    const bool parsed = ParseKeyScript(text, &events, &error);

    int32_t lines = 0, columns = 0;
    TextExtent(text, &lines, &columns);
    if (!parsed) {
        int line = 0, column = 0, used = 0;
        // %n is not counted in sscanf's result, so 2 means both numbers were read, and used stays
        // 0 if the second colon is missing. "3:7: " alone gives used 5 and size 5, which fails for
        // want of a message.
        if (std::sscanf(error.c_str(), "%d:%d: %n", &line, &column, &used) != 2 || used == 0 ||
            error.size() <= static_cast<size_t>(used))
            Fault("a fault without its place and what it is", error);
        // One column past the longest line is allowed, for a fault at the end of the text.
        if (line < 1 || line > lines || column < 1 || column > columns + 1)
            Fault("a fault placed outside the text", error);
    } else if (!error.empty()) {
        Fault("a parsed script with an error", error);
    }

    // Column 0 lets a first event at 1:1 pass; two events at one place do not.
    int32_t lastLine = 1, lastColumn = 0;
    for (const KeyScriptEvent &e : events) {
        CheckRanges(e);
        if (e.line < lastLine || (e.line == lastLine && e.column <= lastColumn) || e.line > lines)
            Fault("events out of the order of the text", std::to_string(e.line) + ":" + std::to_string(e.column));
        lastLine = e.line;
        lastColumn = e.column;
    }

    const std::string again = KeyScriptText(events);
    std::vector<KeyScriptEvent> reparsed;
    if (!ParseKeyScript(again, &reparsed, &error))
        Fault("the events written back do not parse", error + " in: " + again);
    // Must come before the loop below, which indexes reparsed by the positions of events.
    if (reparsed.size() != events.size())
        Fault("the events written back parse to another count", again);
    for (size_t i = 0; i < events.size(); i++)
        if (!SameKeyScriptEvent(events[i], reparsed[i]))
            Fault("an event written back parses to another", KeyScriptEventText(events[i]));
    return 0;
}
