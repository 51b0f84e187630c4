// The screen toolkit's start-up, the opening of the screen, the fit of a world window into the
// current viewport, the command line and two small helpers.
#pragma once
#include <cstdint>

#include "base/numbers.h"
#include "base/text866.h"

// The line editor's layout: 0 Latin, 1 Cyrillic.
extern int16_t KeyboardLayout;
// Milliseconds added to the 200 that follow a click of the cursor input; 1 after ScreenStart.
extern int16_t ClickDelay;

// The first module start of the run: the view record cleared with margin 1, the stroke font loaded,
// the text metrics and indicator at their start, Latin layout, the device table at its do-nothing
// defaults and the dark colour scheme.
void ToolkitStart(void);
// Opens the drawing surface and lays out the screen: metrics, the whole-area viewport, Aspect, the
// empty framed screen, scale 1 and shift 0.
void ScreenStart(void);
// Makes the view-plane rectangle (x1, y1)-(x2, y2) fill the current Viewport less 7 pixels, keeping
// Aspect: the wider of the two fits wins; a rectangle of no height or size never leaves a scale 0.
void FitWorldWindow(Real32 x1, Real32 y1, Real32 x2, Real32 y2);
// The command line as the program's entry hands it over (argc arguments, CP866): *count = argc; with
// an argument, *name its name part and *ext its extension, which is left alone when the argument
// has none. With no argument *name and *ext are left alone.
void ReadCommandLine(int argc, const Text *args, int16_t *count, Text *name, Text *ext);
// Splits a path: *ext the last "." of the file name and at most 3 characters after it ("." alone when
// there is none), *name the file name before it, at most 8 characters. "\", ":" and "/" end the
// directory part.
void SplitPath(const Text &path, Text *name, Text *ext);
// *i + 1, or low once that is beyond high.
void CycleNext(int16_t *i, int16_t low, int16_t high);
void SwapInt(int16_t *a, int16_t *b);
