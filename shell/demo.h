// The demonstration run of the font and the prompt band.
#pragma once

// Shows the font sheet, then a number entry; ends when the input ends.
[[noreturn]] void DemoRun();
