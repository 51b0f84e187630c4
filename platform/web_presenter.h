// The browser presenter: the memory surface shown on the page's canvas, the page's keyboard and
// pointer as the program's input (through the window's live hand-over), the real clock, the Yes/No
// and error boxes as page dialogs. Built only for the browser.
#pragma once

#include "platform/presenter.h"

// Forgets the presenter's state and the hand-over's, and fills the base library's hook so that every
// completed save reaches the browser's storage before the program goes on.
void WebConfigure(void);
extern const PresenterOps WebPresenter;
