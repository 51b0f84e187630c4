// The picture's extents fixed by a test: the extents hook answers with the box it was last given.
#pragma once
#include "base/numbers.h"
#include "view/hooks.h"

struct FixedExtentsRecord {
    Real32 umin, vmin, umax, vmax;
};
inline FixedExtentsRecord FixedExtentsBox;

inline void FixedExtents(Real32 *umin, Real32 *vmin, Real32 *umax, Real32 *vmax)
{
    *umin = FixedExtentsBox.umin;
    *vmin = FixedExtentsBox.vmin;
    *umax = FixedExtentsBox.umax;
    *vmax = FixedExtentsBox.vmax;
}

// From now on the extents hook gives this box.
inline void UseFixedExtents(Real32 umin, Real32 vmin, Real32 umax, Real32 vmax)
{
    FixedExtentsBox = FixedExtentsRecord{umin, vmin, umax, vmax};
    WID_GRAN = FixedExtents;
}
