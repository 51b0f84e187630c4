// The device table itself and the do-nothing defaults the toolkit start-up puts in it.
#include "device/graphics_device.h"

// Holds the program's two global tables and a set of stubs, one per function signature, which
// FillDeviceDefaults shares out among the slots of the table it is given. Both globals are zero at
// load, so their slots are null until filled.
GraphicsDeviceTable GraphicsDevice;
DeviceHostTable DeviceHost;

namespace {

// Answers at once instead of waiting, though KeyPressed, served by DefaultFalse, never announces a
// key.
KeyCode DefaultReadKey(void) { return ' '; }
bool DefaultFalse(void) { return false; }
int16_t DefaultZero(void) { return 0; }
void DefaultNothing(void) {}
void DefaultNothing1(int16_t) {}
void DefaultNothing2(int16_t, int16_t) {}
void DefaultNothing3(int16_t, int16_t, int16_t) {}
void DefaultNothing4(int16_t, int16_t, int16_t, int16_t) {}
// Writes none of its results: the caller's variables keep the values they had before the call.
void DefaultMouse(int16_t *, int16_t *, int16_t *) {}
void DefaultFillPoly(int16_t, const ScreenPoint *) {}
void DefaultVisibleBox(int16_t *left, int16_t *top, int16_t *right, int16_t *bottom)
{
    *left = INT16_MIN;
    *top = INT16_MIN;
    *right = INT16_MAX;
    *bottom = INT16_MAX;
}

} // namespace

void FillDeviceDefaults(GraphicsDeviceTable *g)
{
    *g = GraphicsDeviceTable{};
    // Must come first: it clears pointers left by an earlier fill, so slots not assigned below end
    // up null.
    g->ReadKey = DefaultReadKey;
    g->KeyPressed = DefaultFalse;
    g->MousePresent = DefaultFalse;
    g->GetColor = DefaultZero;
    g->GetMaxX = DefaultZero;
    g->GetMaxY = DefaultZero;
    g->ShowMouse = DefaultNothing;
    g->HideMouse = DefaultNothing;
    g->ClearViewPort = DefaultNothing;
    g->InitGraph = DefaultNothing;
    g->MouseRelease = DefaultNothing;
    g->SetBkColor = DefaultNothing1;
    g->Delay = DefaultNothing1;
    g->SetColor = DefaultNothing1;
    g->SetWriteMode = DefaultNothing1;
    g->MouseCapture = DefaultNothing1;
    g->MoveTo = DefaultNothing2;
    g->LineTo = DefaultNothing2;
    g->SetMousePos = DefaultNothing2;
    g->SetLineStyle = DefaultNothing3;
    g->Line = DefaultNothing4;
    g->SetViewPort = DefaultNothing4;
    g->GetMouseState = DefaultMouse;
    g->GetMousePos = DefaultMouse;
    g->FillPoly = DefaultFillPoly;
    g->VisibleBox = DefaultVisibleBox;
}
