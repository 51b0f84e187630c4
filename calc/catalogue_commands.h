// The calculator's catalogue commands: the list of rows, one row analysed beside its table, and a
// section built from catalogue profiles and written to a profile-set file.
#pragma once
#include <string>
#include <vector>

#include "section/catalogue.h"

// A row's values computed from its shape in the table's units: A, Ix, Iy, Wx, Wy, ix, iy (cm², cm⁴,
// cm³, cm), W from the outline's extreme fibres.
struct CatalogueValues {
    double v[7];
};

// The row alone in slot 1 at the origin (the section is replaced), analysed as the designer does
// (the chorded outline) and with its arcs as true circles.
void CATCMD_ANALYSE(const CatalogueRow &r, CatalogueValues *chorded, CatalogueValues *arcs);

// Prints the rows whose designation or standard holds the pattern (folded as designations are;
// every row for an empty pattern): designation, standard, dimensions in mm, tabulated A, Ix, Iy.
// Returns the exit code: 0, or 1 when no row matches.
int CATCMD_LIST(const std::string &pattern);

// Analyses each "[STANDARD:]DESIGNATION" alone and prints the computed A, Ix, Iy, Wx, Wy, ix, iy
// beside the tabulated ones with the difference in %, in the table's units; one JSON object per
// profile and line with json. An unknown or ambiguous designation: a message on stderr, exit 2.
int CATCMD_PROFILES(const std::vector<std::string> &queries, bool json);

// Builds a section: the profile-set file given (or an empty section), then each
// "[STANDARD:]DESIGNATION@X,Y[,ANGLE[,m]]" placed as the designer places it, written to out through
// the safe replace. An unknown or ambiguous designation, a malformed placement, more profiles than
// the table holds, or a file that cannot be read: a message, exit 2, nothing written; a failed
// write: exit 1.
int CATCMD_BUILD(const std::string &from, const std::vector<std::string> &adds, const std::string &out);

// One catalogue designation found, or the message that says why not ("unknown designation",
// the candidates of an ambiguous one).
bool CATCMD_FIND(const std::string &query, int *row, std::string *error);
