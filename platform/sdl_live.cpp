// The live input of the window presenter: tokens of the window system's input, the queue of events
// not yet seen by the program, the hand-over that mirrors the headless presenter's, and the recording.
#include "platform/sdl_live.h"

#include <cstdio>
#include <deque>
#include <string_view>

#include "platform/key_script.h"
#include "platform/platform.h"
#include "base/text866.h"

namespace {

constexpr size_t QUEUE_MAX = 4096;   // events waiting for the program; more are dropped
constexpr int32_t AHEAD_MAX = 1000000; // the largest count a key script's <Ahead n> takes
constexpr int32_t POINT_MAX = 32767;
constexpr int32_t SIDE_MAX = 8192;
constexpr size_t LINE_WIDTH = 72;    // the recording breaks its lines about here

struct LiveEvent {
    KeyScriptEvent event;
    std::string token;
    std::string after; // comment lines of the recording that follow the token: input lost meanwhile
};

// Where the replay reads an <Ahead n> written before the next event, and so where its count starts.
enum AheadOrigin : uint8_t {
    ORIGIN_POST,     // right after the event handed over last (or at the start): it counts from there
    ORIGIN_CONSULT,  // where the replay next looks for an event (an answer stands between): not yet come
    ORIGIN_COUNTING, // the replay has looked (at an idle point, or at the end of a full count): from there
};

// The hand-over keeps the headless presenter's own state, so that every event reaches the program
// at the call where a replay of the recording hands it over.
struct LiveRecord {
    std::deque<LiveEvent> queue;
    ScriptPressRecord press; // a click's press still to come
    AheadOrigin origin;
    int32_t count;        // input points counted from the origin
    bool idleSeen;        // ORIGIN_POST: an idle point came, where the replay looks for a plain event
    bool plainValid;      // ORIGIN_POST: the program is still within that idle point's call
    std::FILE *record;    // the recording, or null
    size_t lineLength;    // characters on the recording's current line
    bool lossSaid;        // stderr has said that input was lost (once a run)
};

LiveRecord Live = {{}, {0, false, 0, 0}, ORIGIN_POST, 0, false, true, nullptr, 0, false};

// What became of a token offered to the queue.
enum QueueResult : uint8_t {
    QUEUED,    // waits for the program (or took the place of a move or resize that did)
    NOT_EVENT, // the token is not exactly one input event; *why says what the parser found
    FULL,      // the queue is full: the event is dropped
};

void Write(const std::string &token)
{
    if (Live.record == nullptr)
        return;
    if (Live.lineLength > 0 && Live.lineLength + 1 + token.size() > LINE_WIDTH) {
        std::fputc('\n', Live.record);
        Live.lineLength = 0;
    } else if (Live.lineLength > 0) {
        std::fputc(' ', Live.record);
        Live.lineLength++;
    }
    std::fputs(token.c_str(), Live.record);
    Live.lineLength += token.size();
    if (token == "<Enter>" || token == "<Yes>" || token == "<No>") {
        std::fputc('\n', Live.record); // a line of the recording per entry typed or box answered
        Live.lineLength = 0;
    }
    std::fflush(Live.record);
}

// A comment line of the recording; a "#" starts a comment only at the beginning of a line.
void WriteComment(const std::string &line)
{
    if (Live.record == nullptr)
        return;
    if (Live.lineLength > 0)
        std::fputc('\n', Live.record);
    std::fputs(line.c_str(), Live.record);
    Live.lineLength = 0;
    std::fflush(Live.record);
}

void WriteAhead(int32_t n)
{
    char text[24];
    std::snprintf(text, sizeof text, "<Ahead %d>", static_cast<int>(n));
    Write(text);
}

// Counting starts afresh from an event handed over, or from the start.
void CountFromPost(void)
{
    Live.origin = ORIGIN_POST;
    Live.count = 0;
    Live.idleSeen = false;
    Live.plainValid = true;
}

// The front event goes to the program now, after an <Ahead n> when n > 0.
void HandOver(int32_t ahead)
{
    const LiveEvent e = Live.queue.front();
    Live.queue.pop_front();
    if (ahead > 0)
        WriteAhead(ahead);
    Write(e.token);
    if (!e.after.empty())
        WriteComment(e.after);
    KeyScriptPost(e.event, ahead > 0, &Live.press);
    CountFromPost();
}

std::string PointText(const char *name, int32_t x, int32_t y, int32_t low, int32_t high)
{
    x = x < low ? low : x > high ? high : x;
    y = y < low ? low : y > high ? high : y;
    char text[40];
    std::snprintf(text, sizeof text, "<%s %d,%d>", name, static_cast<int>(x), static_cast<int>(y));
    return text;
}

// Queues the event a token stands for, as LivePush tells.
QueueResult Queue(const std::string &token, std::string *why)
{
    std::vector<KeyScriptEvent> events;
    if (!ParseKeyScript(token, &events, why)) {
        const size_t cut = why->find(": "); // the place in a one-token text says nothing
        if (cut != std::string::npos)
            why->erase(0, cut + 2);
        return NOT_EVENT;
    }
    if (events.size() != 1) {
        *why = "\"" + token + "\" is not one input event";
        return NOT_EVENT;
    }
    const KeyScriptKind kind = events[0].kind;
    switch (kind) {
    case KS_KEY:
    case KS_MOVE:
    case KS_LCLICK:
    case KS_RCLICK:
    case KS_CLOSE:
    case KS_REPAINT:
    case KS_RESIZE:
        break;
    case KS_YES:
    case KS_NO:
    case KS_SHOT:
    case KS_SHOT_DELAY:
    case KS_AHEAD:
        *why = token + " is the script's own, no input event";
        return NOT_EVENT;
    }
    if ((kind == KS_MOVE || kind == KS_RESIZE) && !Live.queue.empty() && Live.queue.back().event.kind == kind &&
        Live.queue.back().after.empty()) {
        Live.queue.back() = LiveEvent{events[0], token, ""};
        return QUEUED;
    }
    if (Live.queue.size() >= QUEUE_MAX) {
        *why = token + " came while " + std::to_string(QUEUE_MAX) + " events waited for the program";
        return FULL;
    }
    Live.queue.push_back(LiveEvent{events[0], token, ""});
    return QUEUED;
}

// Input the program will never see: stderr says so once a run, and the recording marks the place
// (after the events still waiting, which came before it), so a replay's reader knows what is missing.
void Lose(const std::string &why)
{
    std::string line = "# lost here, not handed to the program: " + why;
    for (char &c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    line += '\n';
    if (Live.queue.empty())
        WriteComment(line);
    else
        Live.queue.back().after += line;
    if (!Live.lossSaid) {
        std::fprintf(stderr, "kremika: input in the window was not handed to the program: %s (said once; "
                             "a --record script marks each place)\n", why.c_str());
        Live.lossSaid = true;
    }
}

} // namespace

std::string KeyDownToken(uint16_t vk, bool ctrl, bool shift, bool alt)
{
    // Keys held with Alt are the window system's own (menus, switching windows): none is queued.
    if (alt)
        return "";
    switch (vk) {
    case PLAT_VK_RETURN: return "<Enter>";
    case PLAT_VK_ESCAPE: return "<Esc>";
    case PLAT_VK_BACK: return "<Bksp>";
    case PLAT_VK_TAB: return "<Tab>";
    default: break;
    }
    const char *name = nullptr;
    switch (vk) {
    case PLAT_VK_LEFT: name = "Left"; break;
    case PLAT_VK_RIGHT: name = "Right"; break;
    case PLAT_VK_UP: name = "Up"; break;
    case PLAT_VK_DOWN: name = "Down"; break;
    case PLAT_VK_PRIOR: name = "PgUp"; break;
    case PLAT_VK_NEXT: name = "PgDn"; break;
    case PLAT_VK_HOME: name = "Home"; break;
    case PLAT_VK_END: name = "End"; break;
    default: break;
    }
    std::string function;
    if (vk >= PLAT_VK_F1 && vk <= PLAT_VK_F12) {
        function = "F" + std::to_string(vk - PLAT_VK_F1 + 1);
        name = function.c_str();
    }
    std::string prefix = std::string(ctrl ? "C-" : "") + (shift ? "S-" : "");
    if (name != nullptr)
        return "<" + prefix + name + ">"; // the device's table decides which combinations queue codes
    if (ctrl && vk >= 'A' && vk <= 'Z') {
        // the letter of the key's position, so a Russian layout's Ctrl+Я is still Ctrl+Z (26)
        const char letter = static_cast<char>(vk - 'A' + 'a');
        return "<" + prefix + letter + ">";
    }
    return ""; // letters, digits and the rest come as typed text
}

void TypedTokens(const char *utf8, bool ctrl, bool alt, std::vector<std::string> *tokens)
{
    tokens->clear();
    if (utf8 == nullptr || ctrl || alt)
        return;
    const std::string_view text(utf8);
    for (size_t pos = 0; pos < text.size();) {
        const size_t from = pos;
        uint32_t cp = 0;
        if (!DecodeUtf8(text, &pos, &cp))
            cp = 0xFFFD; // a malformed byte is a token of its own as well
        if (cp < 32 || cp == 127)
            continue; // control characters come as key-downs
        // A character outside CP866 keeps its token, which the key-script parser refuses: the live
        // input then says that it cannot be handed over, rather than dropping it unseen.
        if (cp == ' ')
            tokens->push_back("<Space>");
        else if (cp == '<')
            tokens->push_back("<Lt>");
        else if (cp == '#')
            tokens->push_back("<Hash>");
        else
            tokens->push_back(std::string(text.substr(from, pos - from)));
    }
}

std::string PointerToken(int16_t button, int32_t x, int32_t y)
{
    switch (button) {
    case 0: return PointText("Move", x, y, 0, POINT_MAX);
    case 1: return PointText("LClick", x, y, 0, POINT_MAX);
    case 2: return PointText("RClick", x, y, 0, POINT_MAX);
    default: return "";
    }
}

std::string ResizeToken(int32_t width, int32_t height)
{
    return PointText("Resize", width, height, 1, SIDE_MAX);
}

bool LiveStart(const std::string &recordPath, std::string *error)
{
    LiveStop();
    Live.queue.clear();
    Live.press = ScriptPressRecord{0, false, 0, 0};
    CountFromPost();
    Live.lineLength = 0;
    Live.lossSaid = false;
    if (recordPath.empty())
        return true;
    Live.record = std::fopen(recordPath.c_str(), "wb");
    if (Live.record == nullptr) {
        *error = "cannot write the recording " + recordPath;
        return false;
    }
    return true;
}

void LiveWindowSize(int32_t width, int32_t height)
{
    if (Live.record == nullptr)
        return;
    std::fprintf(Live.record,
                 "# kremika in its window, recorded as a key script. Replay it on the same files with\n"
                 "#   kremika --headless --size %dx%d --keys THIS_FILE [FILE]\n",
                 static_cast<int>(width), static_cast<int>(height));
    std::fflush(Live.record);
}

void LiveStop(void)
{
    if (Live.record == nullptr)
        return;
    if (Live.lineLength > 0)
        std::fputc('\n', Live.record);
    std::fclose(Live.record);
    Live.record = nullptr;
    Live.lineLength = 0;
}

bool LivePush(const std::string &token)
{
    std::string why;
    return Queue(token, &why) != NOT_EVENT;
}

void LiveOffer(const std::string &token)
{
    std::string why;
    if (Queue(token, &why) != QUEUED)
        Lose(why);
}

bool LiveHasEvent(void)
{
    return !Live.queue.empty();
}

bool LiveWantsEvent(bool idle)
{
    if (Live.press.button != 0 && (idle || Live.press.ahead))
        return false;
    return idle || Live.origin != ORIGIN_CONSULT;
}

bool LiveWantsEventOnWait(void)
{
    return Live.press.button == 0;
}

void LiveInputPoint(bool idle)
{
    // The headless presenter's order: a click's press first, then a counted <Ahead>, then the script
    // at an idle point. A call that presses counts for no <Ahead>, as there.
    if (Live.press.button != 0 && (idle || Live.press.ahead)) {
        KeyScriptPress(&Live.press);
        return;
    }
    switch (Live.origin) {
    case ORIGIN_POST:
        Live.count++;
        if (Live.idleSeen)
            Live.plainValid = false; // past the call where the replay would take a plain event
        if (idle && !Live.idleSeen) {
            Live.idleSeen = true;
            if (!Live.queue.empty()) {
                HandOver(0); // where the replay looks for the next event by itself
                return;
            }
        }
        if (!Live.queue.empty()) {
            HandOver(Live.count);
        } else if (Live.count == AHEAD_MAX) {
            // the longest count a script takes: the replay reads the next <Ahead> from here on
            WriteAhead(AHEAD_MAX);
            Live.origin = ORIGIN_COUNTING;
            Live.count = 0;
        }
        return;
    case ORIGIN_COUNTING:
        Live.count++;
        if (!Live.queue.empty()) {
            HandOver(Live.count);
        } else if (Live.count == AHEAD_MAX) {
            WriteAhead(AHEAD_MAX);
            Live.count = 0;
        }
        return;
    case ORIGIN_CONSULT:
        if (!idle)
            return;
        if (!Live.queue.empty()) {
            HandOver(0);
        } else {
            Live.origin = ORIGIN_COUNTING; // the replay has looked here and will find the <Ahead>
            Live.count = 0;
        }
        return;
    }
}

bool LiveWaitInput(void)
{
    if (Live.press.button != 0) {
        KeyScriptPress(&Live.press);
        return true;
    }
    if (Live.queue.empty())
        return false;
    // The replay hands an event held by an <Ahead> over once the program waits for a key: a count one
    // past this call's input point makes sure it is this wait. Where the replay takes the event by
    // itself at that input point, nothing of the program comes between, and it goes plain.
    const bool plain = Live.origin == ORIGIN_POST ? Live.plainValid
                                                  : Live.origin == ORIGIN_CONSULT || Live.count == 0;
    HandOver(plain ? 0 : Live.count + 1);
    return true;
}

void LiveAnswer(int16_t answer)
{
    Write(answer == PLAT_ANSWER_YES ? "<Yes>" : "<No>");
    // an <Ahead> after the answer is read where the replay next looks for an event
    Live.origin = ORIGIN_CONSULT;
    Live.count = 0;
}
