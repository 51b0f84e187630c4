// A view record for the projection tests: identity view and work plane, one world unit per pixel,
// the centre of a 640 x 424 window with margin 1.
#pragma once
#include <cmath>
#include <limits>

#include "toolkit/view_state.h"

inline void SetIdentity(Real64 m[3][3])
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            m[r][c] = r == c ? 1.0 : 0.0;
}

// Rows of a rotation by angle about the world x axis: screen right, screen up, towards the viewer.
inline void SetTiltAboutX(Real64 m[3][3], double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    Real64 rows[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++)
            m[r][k] = rows[r][k];
}

inline void ResetTestView()
{
    ViewState = ViewStateRecord{};
    SetIdentity(ViewState.ViewMatrix);
    SetIdentity(ViewState.PlaneMatrix);
    ViewState.ScaleX = ViewState.ScaleY = ViewState.ScaleZ = 1;
    ViewState.CentreX = 319;
    ViewState.CentreY = 211;
    ViewState.Viewport = {0, 0, 640, 424};
    ViewState.ViewportMargin = 1;
}

constexpr Real32 kNaN = std::numeric_limits<Real32>::quiet_NaN();
constexpr Real32 kInf = std::numeric_limits<Real32>::infinity();
