// Key scripts: the small text format that stands for a person at the keyboard and the pointer in
// headless runs, its parser, and the posting of its input events as a window sends them.
//
// Every character other than a blank or a line end is typed as itself (UTF-8 in the file; a
// Cyrillic letter arrives as its CP866 code, as a Russian keyboard layout types it). Blanks and line
// ends only separate. A line whose first non-blank character is "#" is a comment. Named events stand
// in angle brackets, their names in any letter case:
//   <Enter> <Esc> <Tab> <Bksp> <Space> <Lt> ("<") <Hash> ("#")
//   <Left> <Right> <Up> <Down> <PgUp> <PgDn> <Home> <End>, the function keys <F1> ... <F12>
//   prefixes C- (Ctrl) and S- (Shift), alone or together, on the navigation and function keys and
//   on a Latin letter: <C-Left>, <S-Up>, <C-S-Left>, <C-z> (= <C-Z>, character 26), <S-a> (typed "A")
//   <Move x,y> <LClick x,y> <RClick x,y>   drawing-area pixels, 0..32767
//   <Close> <Yes> <No> <Repaint> <Resize W,H> (1..8192 each)
//   <Shot NAME.png> <ShotDelay NAME.png>   a path, up to the ">"
//   <Ahead n> (1..1000000; <Ahead> is <Ahead 1>)
// Prefixes on the keys that type a character of their own (Enter, Esc, Tab, Bksp, Space, Lt, Hash)
// and on digits have no agreed character and are refused, as are control characters in the text.
// A byte-order mark at the very start of the text is skipped.
//
// How the headless presenter plays a script: at each idle point of the program it takes shots,
// arms delayed shots and notes answers until it meets an input event, which it posts, and stops.
// A click posts its move at once and its press at the next idle point. Each armed <ShotDelay>
// waits for a Delay of its own: the first is taken at the start of the next Delay, the second at
// the one after, and so on. <Ahead n> holds the event after it for the n-th input point counted
// from the moment the event before it was handed over (or from the start), idle or not, or for the
// moment the program waits for a key, should that come first. A message
// box takes the answer given before it, else a <Yes> or <No> that comes next; with neither it is
// answered No and stderr says so. When the script is used up at an idle point, a close request
// follows and is answered Yes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum KeyScriptKind : uint8_t {
    KS_KEY,        // a key-down: vk, character (0 for none), ctrl, shift
    KS_MOVE,       // x, y
    KS_LCLICK,     // x, y
    KS_RCLICK,     // x, y
    KS_CLOSE,      // a window-close request
    KS_YES,        // the answer to the next message box
    KS_NO,
    KS_REPAINT,    // a repaint request
    KS_RESIZE,     // x = width, y = height
    KS_SHOT,       // path
    KS_SHOT_DELAY, // path
    KS_AHEAD,      // x = the count of input points
};

struct KeyScriptEvent {
    KeyScriptKind kind;
    uint16_t vk;
    uint8_t character;
    bool ctrl, shift;
    int32_t x, y;
    std::string path; // UTF-8
    int32_t line, column; // where the event stands in the text, from 1
};

// Parses a whole script. On a fault returns false with "LINE:COL: what" in *error (columns count
// characters from 1); *events then holds what came before the fault.
bool ParseKeyScript(const std::string &text, std::vector<KeyScriptEvent> *events, std::string *error);

// A click's press still to come: a click posts its move at once and its press at a later call of
// the program (the next idle point, or the next input point when the click was typed ahead), as a
// hand moves the pointer and then presses.
struct ScriptPressRecord {
    int16_t button;  // 1 left, 2 right; 0: no press waits
    bool ahead;      // the click was typed ahead
    int32_t x, y;    // where the click's move put the pointer
};

// Posts one input event as the messages a real window would send; a click leaves its press in
// *press. Shots, answers and <Ahead> are the presenter's own and post nothing.
void KeyScriptPost(const KeyScriptEvent &e, bool ahead, ScriptPressRecord *press);

// The press that waits, where its move put the pointer: should the program have moved the pointer
// meanwhile, the hand brings it back first, as a person clicking there would.
void KeyScriptPress(ScriptPressRecord *press);
