// The profile table and the load case: their start-up values, slot access and the add, copy and
// delete commands.
#include "section/profiles.h"

#include "section/outline.h"
#include "section/profile_file.h"
#include "section/undo.h"

ProfileTableRecord ProfileTable;
LoadCaseRecord LoadCase;
uint32_t SectionChanges;

namespace {

// Slots 1..50 hold profiles; everything else is refused rather than written past the arrays.
bool IsSlot(int16_t n)
{
    return n >= 1 && n <= MAX_PROFILES;
}

// Moves every field of slot from into slot to.
void MoveSlot(int16_t from, int16_t to)
{
    ProfileTableRecord *t = &ProfileTable;
    t->HatchStep[to] = t->HatchStep[from];
    t->HatchAngle[to] = t->HatchAngle[from];
    t->D1[to] = t->D1[from];
    t->D2[to] = t->D2[from];
    t->D3[to] = t->D3[from];
    t->D4[to] = t->D4[from];
    t->D5[to] = t->D5[from];
    t->D6[to] = t->D6[from];
    t->X[to] = t->X[from];
    t->Y[to] = t->Y[from];
    t->Angle[to] = t->Angle[from];
    t->Kind[to] = t->Kind[from];
    t->Mirror[to] = t->Mirror[from];
}

} // namespace

void PROF_START(void)
{
    ProfileTable = ProfileTableRecord{};
    ProfileTable.HatchingOn = 1;
    ProfileTable.DefaultHatchStep = 2.0f;
    ProfileTable.DefaultHatchAngle = 45.0f;
    LoadCase = LoadCaseRecord{};
    PSET_START();
    PROF_OUTLINE_START();
    UNDO_START();
    // a result kept from before the start is not of this section
    SectionChanges++;
}

void PROF_PUT(int16_t n, int16_t kind, int16_t mirror, Real32 x, Real32 y, Real32 angle)
{
    if (!IsSlot(n))
        return;
    ProfileTable.Kind[n] = kind;
    ProfileTable.Mirror[n] = mirror;
    ProfileTable.X[n] = x;
    ProfileTable.Y[n] = y;
    ProfileTable.Angle[n] = angle;
}

void PROF_GET(int16_t n, int16_t *kind, int16_t *mirror, Real32 *x, Real32 *y, Real32 *angle)
{
    if (!IsSlot(n)) {
        // no profile: a kind that draws nothing and a zero placement
        *kind = 0;
        *mirror = 0;
        *x = *y = *angle = 0.0f;
        return;
    }
    *kind = ProfileTable.Kind[n];
    *mirror = ProfileTable.Mirror[n];
    *x = ProfileTable.X[n];
    *y = ProfileTable.Y[n];
    *angle = ProfileTable.Angle[n];
}

void PROF_PUTDIM(int16_t n, Real32 d1, Real32 d2, Real32 d3, Real32 d4, Real32 d5, Real32 d6)
{
    if (!IsSlot(n))
        return;
    ProfileTable.D1[n] = d1;
    ProfileTable.D2[n] = d2;
    ProfileTable.D3[n] = d3;
    ProfileTable.D4[n] = d4;
    ProfileTable.D5[n] = d5;
    ProfileTable.D6[n] = d6;
}

void PROF_GETDIM(int16_t n, Real32 *d1, Real32 *d2, Real32 *d3, Real32 *d4, Real32 *d5, Real32 *d6)
{
    if (!IsSlot(n)) {
        *d1 = *d2 = *d3 = *d4 = *d5 = *d6 = 0.0f;
        return;
    }
    *d1 = ProfileTable.D1[n];
    *d2 = ProfileTable.D2[n];
    *d3 = ProfileTable.D3[n];
    *d4 = ProfileTable.D4[n];
    *d5 = ProfileTable.D5[n];
    *d6 = ProfileTable.D6[n];
}

bool PROF_ADD(int16_t kind, Real32 x, Real32 y, Real32 angle, Real32 d1, Real32 d2, Real32 d3, Real32 d4,
              Real32 d5, Real32 d6, bool makeCurrent)
{
    if (ProfileTable.Count < 0 || ProfileTable.Count >= MAX_PROFILES)
        return false;
    ProfileTable.Count++;
    int16_t n = ProfileTable.Count;
    PROF_PUT(n, kind, 0, x, y, angle);
    PROF_PUTDIM(n, d1, d2, d3, d4, d5, d6);
    // a bolt is a drawing symbol and is never hatched
    bool sectional = PROF_HAS_AREA(kind);
    ProfileTable.HatchStep[n] = sectional ? ProfileTable.DefaultHatchStep : 0.0f;
    ProfileTable.HatchAngle[n] = sectional ? ProfileTable.DefaultHatchAngle : 0.0f;
    if (makeCurrent)
        ProfileTable.Current = n;
    SectionChanges++;
    return true;
}

bool PROF_COPY(int16_t s)
{
    if (s < 1 || s > ProfileTable.Count || ProfileTable.Count >= MAX_PROFILES)
        return false;
    ProfileTable.Count++;
    int16_t n = ProfileTable.Count;
    MoveSlot(s, n);
    // the copy starts unmirrored whatever the original is
    ProfileTable.Mirror[n] = 0;
    ProfileTable.Current = n;
    SectionChanges++;
    return true;
}

bool PROF_DELETE(int16_t k)
{
    if (k < 1 || k > ProfileTable.Count || ProfileTable.Count > MAX_PROFILES)
        return false;
    for (int16_t i = k + 1; i <= ProfileTable.Count; i++)
        MoveSlot(i, i - 1);
    ProfileTable.Count--;
    SectionChanges++;
    return true;
}
