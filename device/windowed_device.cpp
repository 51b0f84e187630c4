// The windowed device's table, filled slot by slot in one place, and the reset of its records.
#include "device/windowed_device.h"
#include "device/windowed_state.h"

void FillWindowedDevice(GraphicsDeviceTable *g)
{
    g->ReadKeyRaw = WinReadKeyRaw;       // pumps messages, sleeping in the presenter, until a code waits
    g->ReadKey = WinReadKey;             // ReadKeyRaw, then FoldToLatin
    g->KeyPressed = WinKeyPressed;       // pumps what waits; a poll of the idle rule
    g->MousePresent = WinMousePresent;   // true; not a call that makes the program busy
    g->GetColor = WinGetColor;           // the index as given, even one outside the palette
    g->GetMaxX = WinGetMaxX;             // the drawing area read afresh, at least 1
    g->GetMaxY = WinGetMaxY;
    g->ClearDepth = WinClearDepth;       // no depth is kept
    g->ShowMouse = WinShowMouse;         // the layer counts the nesting
    g->HideMouse = WinHideMouse;
    g->ClearViewPort = WinClearViewPort; // stock brush by the background flag, black outline
    g->InitGraph = WinInitGraph;         // the device context; viewport = the whole drawing area
    g->CloseGraph = WinCloseGraph;       // releases the context and ends through ExitProgram
    g->MouseRelease = WinMouseRelease;   // shows, releases the capture, frees the whole screen
    g->SetBkColor = WinSetBkColor;
    g->Delay = WinDelay;                 // reads the time of day; processes no messages
    g->SetColor = WinSetColor;           // an index outside the palette keeps the colour value
    g->SetWriteMode = WinSetWriteMode;
    g->MouseCapture = WinMouseCapture;   // confines to rows above bottom, hides, captures
    g->MoveTo = WinMoveTo;               // plots the pen's pixel, unclipped by the device
    g->LineTo = WinLineTo;               // inner pixels clipped, then the end pixel plotted
    g->SetMousePos = WinSetMousePos;     // drawing-area to screen coordinates
    g->PutPixel = WinPutPixel;           // only inside the closed viewport rectangle
    g->SetLineStyle = WinSetLineStyle;   // style kept; pattern and thickness ignored
    g->PutPixel3 = WinPutPixel3;         // the depths are ignored by all four 3-D operations
    g->MoveTo3 = WinMoveTo3;
    g->LineTo3 = WinLineTo3;
    g->Line3 = WinLine3;
    g->Line = WinLine;                   // inner pixels only; the pen stays
    g->SetViewPort = WinSetViewPort;     // a fresh context clipped to the new viewport
    g->GetMouseState = WinGetMouseState; // the last pointer event
    g->GetMousePos = WinGetMousePos;     // a poll of the idle rule; the pointer now, the last button
    g->FillPoly = WinFillPoly;           // shade brush by the colour index; always copied
    g->DirFirst = WinDirFirst;           // any search error ends the listing
    g->DirNext = WinDirNext;
    g->VisibleBox = WinVisibleBox;       // the context's visible part; not a call that makes the program busy
}

void DeviceReset(void)
{
    for (uint32_t &p : Palette)
        p = 0;
    RasterStart();
    HostWindow = HostWindowRecord{};
    HostWindowStart();
}

void LinkWindowedDevice(void)
{
    DeviceHost.RegisterHostClass = RegisterHostClass;
    DeviceHost.DeviceStart = DeviceStart;
    DeviceHost.FillDevice = FillWindowedDevice;
    DeviceHost.CreateHostWindow = CreateHostWindow;
    DeviceHost.RepaintHook = &RepaintHook;
    DeviceHost.ShutdownHook = &ShutdownHook;
}
