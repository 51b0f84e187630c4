// What a fuzz target needs to run each input in a child process: the child kept to its own folder,
// and the child's coverage handed back to the fuzzer in the parent.
#pragma once
#include <string>

// Keeps the calling process from changing anything outside the folder and from listing any other
// folder: Landlock where the kernel has it, else (as root) the folder made the root. False with *why
// when neither can be done. *how says which was used.
bool ConfineToFolder(const std::string &folder, std::string *how, std::string *why);

// Set up once in the parent before the first child: a buffer shared with the children for the
// fuzzer's coverage counters (nothing in a build without them).
void ChildCoverageStart(void);
// In the parent before each fork: the shared counters cleared.
void ChildCoverageClear(void);
// In the child before it ends: its counters into the shared buffer.
void ChildCoverageHand(void);
// In the parent after the child ended: the child's counters merged into the parent's own, so the
// fuzzer sees what the child's run reached.
void ChildCoverageTake(void);
