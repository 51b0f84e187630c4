// The single view record: where the drawing windows lie on the screen, how world coordinates map to
// pixels, where the work plane lies, the cursor and grid steps and the stored views; and the colour
// scheme of the band.
#pragma once
#include <cstdint>

#include "base/numbers.h"

struct ViewportRecord {
    int16_t left, top, width, height;
};

struct WorldPointRecord {
    Real32 x, y, z;
};

// A stored view: scales, shifts and the rotation, the matrix kept in 32 bits.
struct StoredViewRecord {
    Real32 scaleX, scaleY, shiftX, shiftY;
    Real32 matrix[3][3];
};

struct ViewStateRecord {
    // Screen layout.
    int16_t ScreenWidth, ScreenHeight; // the drawing surface (GetMaxX, GetMaxY)
    int16_t DrawHeight;                // ScreenHeight - PanelHeight: the top row of the band
    ViewportRecord Viewport;           // the current drawing window inside the drawing area
    int16_t ViewportMargin;            // inset of the clip rectangle inside the viewport
    int16_t Layout;                    // current window layout, 1-7

    // World window.
    Real32 ScaleX, ScaleY, ScaleZ;     // world units per pixel (per depth unit for z)
    Real32 ShiftX, ShiftY, ShiftZ;     // view coordinates shown at the centre
    int16_t CentreX, CentreY, CentreZ; // the viewport pixel of (ShiftX, ShiftY); depth offset
    Real32 Aspect;                     // ScaleX / ScaleY kept by the world-window fit

    // Orientation.
    Real64 ViewMatrix[3][3];           // rows: screen right, screen up, towards the viewer
    Real64 RotSin, RotCos;             // the rotation step
    int16_t ArrowMode;                 // 1: arrows rotate, Ctrl+arrows shift; 0 the other way
    int16_t PanStepX, PanStepY;        // shift step in pixels

    // Work plane.
    Real64 PlaneMatrix[3][3];          // rows: local X, local Y, normal
    Real32 PlaneOrigin[3];             // always PlaneDepth times the normal
    Real32 PlaneDepth;

    // Steps and display flags.
    Real32 GridStep, GridStepX, GridStepY;
    Real32 CursorStep, CursorStepX, CursorStepY, CursorStepZ;
    int16_t GridOn, AxesOn, PlaneFrameOn;

    // Cursor result.
    WorldPointRecord LastPoint;
    Real32 LastUV[2];

    // Stored views.
    StoredViewRecord UserViews[10];    // 1..9, stored with Ctrl-V
    StoredViewRecord WindowViews[8];   // 1..7, one per window layout slot
};

// The program's one view record.
extern ViewStateRecord ViewState;

// Palette indexes of the band and its frames.
struct ColourSchemeRecord {
    int16_t text, panel, lightEdge, darkEdge, frame;
};
extern ColourSchemeRecord ColourScheme;
