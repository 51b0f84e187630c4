// The choice of a catalogue profile in the band: the standard first, then its designations, a list
// that narrows as the engineer types, with the highlighted row's dimensions and tabulated values.
#pragma once

// Runs the choice. *row: the chosen catalogue row, or -1 when Esc left the choice of the standard.
// Esc in the list of designations goes back to the standards; Enter takes the highlighted entry. A
// left click takes the entry under the pointer, a right click is Enter.
void CATALOGUE_CHOICE(int *row);
