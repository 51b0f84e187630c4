// The point entry of the section commands: the cursor input, the typed coordinates and the pick of
// the nearest profile outline with its blink.
#include "section/pick.h"

#include "geometry/replay.h"
#include "section/outline.h"
#include "toolkit/screen.h"
#include "base/text866.h"
#include "view/cursor.h"
#include "view/projection.h"
#include "toolkit/view_state.h"

namespace {

// The blink: the outline is drawn in black, then in white again.
constexpr int16_t BLINK_OFF_COLOUR = 0;
constexpr int16_t BLINK_ON_COLOUR = 15;

bool IsPickKey(KeyCode key)
{
    return key == 'Q' || key == 'q' || key == 'H' || key == 'h';
}

bool IsTypedKey(KeyCode key)
{
    return key == 'G' || key == 'g' || key == 'K' || key == 'k';
}

// The slot whose outline comes nearest to the view-plane point (u, v), the later slot on equal
// distances, and the element of its outline that did; 0 when the table holds no profile.
int16_t NearestProfile(Real32 u, Real32 v, int16_t *element)
{
    const RealX width = WID_VIEW_WIDTH();
    Real32 best = static_cast<Real32>(width * width);
    int32_t bestSlot = 0;
    *element = 0;
    const int slots = PROF_SLOTS_IN_USE();
    for (int i = 1; i <= slots; i++) {
        PROF_OUTLINE(static_cast<int16_t>(i));
        BUF_PICK(u, v, i, &bestSlot, element, &best);
    }
    return static_cast<int16_t>(bestSlot);
}

// The outline recorded in the buffer, on the screen in the given colour.
void DrawRecorded(int16_t colour)
{
    GraphicsDevice.SetColor(colour);
    BUF_DRAW();
}

} // namespace

void PICK_POINT(int16_t mode, int16_t *index, Real32 *x, Real32 *y, Real32 *z, KeyCode *key)
{
    WID_CURSOR(x, y, z, key);
    *index = -1;
    Real32 u = 0, v = 0;
    WID_VIEW_UV(*x, *y, *z, &u, &v);
    if (*key == ' ' && mode != 0)
        *key = mode == 1 ? 'Q' : 'H';

    if (IsPickKey(*key)) {
        int16_t element = 0;
        const int16_t best = NearestProfile(u, v, &element);
        *index = best;
        // With no profile found there is nothing to blink and no end to take: the point stays the
        // cursor's.
        if (best < 1)
            return;
        PROF_OUTLINE(best);
        DrawRecorded(BLINK_OFF_COLOUR);
        GraphicsDevice.Delay(PICK_BLINK_MS);
        DrawRecorded(BLINK_ON_COLOUR);
        BUF_PICKEND(u, v, element, x, y, z);
        ViewState.LastPoint = WorldPointRecord{*x, *y, *z};
        WID_VIEW_UV(*x, *y, *z, &ViewState.LastUV[0], &ViewState.LastUV[1]);
    } else if (*key == ' ') {
        *index = 0;
    } else if (IsTypedKey(*key)) {
        *index = 0;
        int16_t result = 0;
        NumberEntry(Cp866("X = "), x, &result);
        NumberEntry(Cp866("Y = "), y, &result);
        NumberEntry(Cp866("Z = "), z, &result);
    }
}
