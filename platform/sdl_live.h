// The live input of the window presenter: the window system's events as key-script events, handed
// over to the program at its input points exactly as the headless presenter hands over a script, and
// written to the recording so that a headless replay sees every event at the same call. No window
// system is named here, so all of it is tested without a display.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// --- key-script text of the window system's input ---

// The token of a key-down that does not type text (virtual-key codes of platform.h; letters by their
// key's position, 'A'..'Z'): Enter, Esc, Backspace and Tab, Ctrl with a letter (<C-z> whatever layout
// is active), the navigation keys with their Ctrl and Shift state. Empty for every other key and for
// anything held with Alt.
std::string KeyDownToken(uint16_t vk, bool ctrl, bool shift, bool alt);
// The tokens of typed text (UTF-8): one per character, blanks, "<" and "#" by name; a character
// that CP866 lacks is its own token too, which is no key-script event (LiveOffer says so). Control
// characters give none (they come as key-downs), nor does text typed with Ctrl or Alt held (Ctrl's
// letters come as key-downs).
void TypedTokens(const char *utf8, bool ctrl, bool alt, std::vector<std::string> *tokens);
// <Move x,y>, <LClick x,y> (button 1), <RClick x,y> (button 2), coordinates cut to 0..32767; empty
// for another button.
std::string PointerToken(int16_t button, int32_t x, int32_t y);
// <Resize W,H>, each cut to 1..8192.
std::string ResizeToken(int32_t width, int32_t height);

// --- the hand-over ---

// Forgets every waiting event and the hand-over's state; opens the recording when a path is given
// (UTF-8; an existing file is replaced). False with a message when it cannot be written.
bool LiveStart(const std::string &recordPath, std::string *error);
// The recording's first lines, once the drawing area's starting size is known: how to replay it.
void LiveWindowSize(int32_t width, int32_t height);
// Closes the recording (everything written is already flushed).
void LiveStop(void);

// Queues one event given as its key-script token; false for a token that is not exactly one input
// event. A move or a resize replaces one still waiting at the end of the queue, since the program
// never saw it.
bool LivePush(const std::string &token);
// The window's own push: a token that cannot be queued (no input event, such as a character outside
// CP866, or the queue full) is input lost, and never silently: stderr says so once a run, and the
// recording gets a comment line where it came, after the events that were waiting.
void LiveOffer(const std::string &token);
bool LiveHasEvent(void);
// Whether the hand-over takes the next event at this input point (idle or not) or at the coming
// wait: then the program is idle and an event would be handed over, as a script's next event is.
bool LiveWantsEvent(bool idle);
bool LiveWantsEventOnWait(void);
// The input point of the program: at most one event handed over (posted to the layer), written to
// the recording with an <Ahead n> when the headless presenter would not have taken it here by itself.
void LiveInputPoint(bool idle);
// The further idle point inside ReadKeyRaw, with nothing queued; true when something was posted.
bool LiveWaitInput(void);
// The answer given to a Yes/No box (PLAT_ANSWER_YES or PLAT_ANSWER_NO), for the recording.
void LiveAnswer(int16_t answer);
