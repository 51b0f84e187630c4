// The undo history of the section: the steps with their copies of the section, the mark a change
// starts from, and the restore that undo and redo share.
#include "section/undo.h"

#include <cstdio>
#include <cstring>

UndoRecord Undo;

namespace {

SectionStateRecord Current(void)
{
    return SectionStateRecord{ProfileTable, LoadCase, PsetTitle};
}

template <typename T, size_t N>
bool SameSlots(const T (&a)[N], const T (&b)[N], int16_t count)
{
    return std::memcmp(a, b, sizeof(T) * static_cast<size_t>(count + 1)) == 0;
}

// The section is the same: its profiles 1..Count, the table's settings, the load case and the title,
// every number bit for bit. The slot being placed and the slots above Count are no part of it.
// The loaded file's title and name: what a re-save offers and what the report names.
bool SameTitle(const PsetTitleRecord &a, const PsetTitleRecord &b)
{
    return a.Known == b.Known && a.Title == b.Title && a.File == b.File;
}

bool SameSection(const SectionStateRecord &a, const SectionStateRecord &b)
{
    const ProfileTableRecord &s = a.Table, &t = b.Table;
    if (s.Count != t.Count || s.HatchingOn != t.HatchingOn)
        return false;
    if (std::memcmp(&s.DefaultHatchStep, &t.DefaultHatchStep, sizeof s.DefaultHatchStep) != 0 ||
        std::memcmp(&s.DefaultHatchAngle, &t.DefaultHatchAngle, sizeof s.DefaultHatchAngle) != 0)
        return false;
    const int16_t n = s.Count < 0 ? 0 : s.Count > MAX_PROFILES ? static_cast<int16_t>(MAX_PROFILES) : s.Count;
    if (!SameSlots(s.HatchStep, t.HatchStep, n) || !SameSlots(s.HatchAngle, t.HatchAngle, n) ||
        !SameSlots(s.D1, t.D1, n) || !SameSlots(s.D2, t.D2, n) || !SameSlots(s.D3, t.D3, n) ||
        !SameSlots(s.D4, t.D4, n) || !SameSlots(s.D5, t.D5, n) || !SameSlots(s.D6, t.D6, n) ||
        !SameSlots(s.X, t.X, n) || !SameSlots(s.Y, t.Y, n) || !SameSlots(s.Angle, t.Angle, n) ||
        !SameSlots(s.Kind, t.Kind, n) || !SameSlots(s.Mirror, t.Mirror, n))
        return false;
    const LoadCaseRecord &p = a.Load, &q = b.Load;
    const Real32 pv[] = {p.Mx, p.My, p.N, p.Xf, p.Yf}, qv[] = {q.Mx, q.My, q.N, q.Xf, q.Yf};
    if (std::memcmp(pv, qv, sizeof pv) != 0)
        return false;
    return SameTitle(a.Title, b.Title);
}

// The section of a step put back. The title and the file it names go with it only when the step
// changed them (a load), so a save since the step keeps the title and name it wrote.
void Restore(const SectionStateRecord &to, const SectionStateRecord &other)
{
    ProfileTable = to.Table;
    LoadCase = to.Load;
    if (!SameTitle(to.Title, other.Title))
        PsetTitle = to.Title;
    SectionChanges++;
}

} // namespace

void UNDO_START(void)
{
    Undo.Steps.clear();
    Undo.Done = 0;
    Undo.Marked = SectionStateRecord{};
    Undo.MarkSet = false;
}

void UNDO_MARK(void)
{
    Undo.Marked = Current();
    Undo.MarkSet = true;
}

void UNDO_COMMIT(const Text &label)
{
    if (!Undo.MarkSet)
        return;
    Undo.MarkSet = false;
    SectionStateRecord now = Current();
    if (SameSection(Undo.Marked, now))
        return;
    SectionChanges++;
    // a new change after an undo: the undone steps cannot be redone any more
    Undo.Steps.resize(Undo.Done);
    if (Undo.Steps.size() >= UNDO_LIMIT) {
        const size_t drop = Undo.Steps.size() - UNDO_LIMIT + 1;
        Undo.Steps.erase(Undo.Steps.begin(), Undo.Steps.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    Undo.Steps.push_back(UndoStep{label, Undo.Marked, now});
    Undo.Done = Undo.Steps.size();
}

bool UNDO_BACK(Text *label)
{
    if (Undo.Done == 0)
        return false;
    const UndoStep &step = Undo.Steps[--Undo.Done];
    Restore(step.Before, step.After);
    *label = step.Label;
    return true;
}

bool UNDO_FORWARD(Text *label)
{
    if (Undo.Done >= Undo.Steps.size())
        return false;
    const UndoStep &step = Undo.Steps[Undo.Done++];
    Restore(step.After, step.Before);
    *label = step.Label;
    return true;
}

Text UNDO_LABEL(const char *whatUtf8, int16_t slot)
{
    char number[16];
    std::snprintf(number, sizeof number, " %d", static_cast<int>(slot));
    Text t = Cp866(whatUtf8);
    TextAppend(&t, number);
    return t;
}
