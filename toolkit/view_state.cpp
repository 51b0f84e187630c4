// The view record and the colour scheme: the single instances of the run.
#include "toolkit/view_state.h"

ViewStateRecord ViewState;
ColourSchemeRecord ColourScheme = {15, 0, 9, 9, 9};
