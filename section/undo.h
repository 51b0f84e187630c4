// Undo and redo of the section's changes: whole copies of the profile table, the load case and the
// title of the section's file, taken before and after each change, the last 100 changes kept.
//
// A command marks the section before it changes anything (UNDO_MARK) and, once it is done, names
// the change (UNDO_COMMIT); a change that left the section as it was makes no step. Undo puts back
// the section as it stood before the step, redo as it stood after it; a new step drops the steps
// that were undone. Files are never touched: undo works in memory only. The title of the file comes
// back only with a step that changed it (a load), so a save made since is not forgotten by undoing
// an edit.
#pragma once
#include <cstddef>
#include <vector>

#include "section/profile_file.h"
#include "section/profiles.h"
#include "base/text866.h"

// The steps kept; the oldest is forgotten when a new one would make more.
constexpr size_t UNDO_LIMIT = 100;

// Everything a change of the section can alter.
struct SectionStateRecord {
    ProfileTableRecord Table;
    LoadCaseRecord Load;
    PsetTitleRecord Title;
};

// One change: what it is called ("удаление профиля 3", CP866) and the section before and after it.
struct UndoStep {
    Text Label;
    SectionStateRecord Before, After;
};

struct UndoRecord {
    std::vector<UndoStep> Steps; // oldest first
    size_t Done;                 // Steps[0..Done) can be undone, Steps[Done..] redone
    SectionStateRecord Marked;   // the section when the change under way began
    bool MarkSet;                // a mark waits for its commit
};
extern UndoRecord Undo;

// The start: no steps, no mark.
void UNDO_START(void);

// The section as it stands, before a change.
void UNDO_MARK(void);
// The change begun at the mark is over: a step under the label when the section differs from the
// mark (and the change counter bumped), nothing otherwise. Without a mark it does nothing.
void UNDO_COMMIT(const Text &label);

// Puts back the section before the last step done; false, with nothing changed, when there is none.
// *label is the step's label.
bool UNDO_BACK(Text *label);
// Does the next undone step again; false when there is none.
bool UNDO_FORWARD(Text *label);

// The labels of the changes, CP866: "добавление профиля 3" and so on.
Text UNDO_LABEL(const char *whatUtf8, int16_t slot);
