// Key-script text written back from parsed events, so that a fuzz target can play, shorten or filter
// what it parsed and hand it to the headless presenter as the same events.
#pragma once
#include <string>
#include <vector>

#include "platform/key_script.h"

// One event as key-script text that parses back to the same event (its place in the text aside);
// empty for a key no script can type.
std::string KeyScriptEventText(const KeyScriptEvent &e);

// The events, blank-separated, a line end after every sixteenth.
std::string KeyScriptText(const std::vector<KeyScriptEvent> &events);

// Whether two events stand for the same input, wherever they stood in their texts.
bool SameKeyScriptEvent(const KeyScriptEvent &a, const KeyScriptEvent &b);
