// What a fuzz target needs to play the program inside its own process: the program's thread kept to
// a folder of its own, and let out again on the way to a crash report.
#pragma once
#include <string>

// Gives the calling thread a current folder of its own (the process's other threads keep theirs),
// makes it the folder, and keeps the thread from changing anything outside the folder and, with
// Landlock, outside writable as well (the fuzzer's folder of findings; empty for none): Landlock
// where the kernel has it, else (as root) the folder made the thread's root. False with *why when
// neither can be done. *how says which was used.
bool ConfineThreadToFolder(const std::string &folder, const std::string &writable, std::string *how,
                           std::string *why);

// On the confined thread's way to a crash: the thread's root and current folder made those of the
// process at ConfinementStart again, so that the fuzzer's report of the input lands where it looks for
// it. Async-signal-safe.
void LeaveConfinement(void);
// Called once on the main thread before any thread is confined: notes the root and the current folder.
void ConfinementStart(void);
