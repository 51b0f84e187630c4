// The engineer's results sheet of the batch calculator: the extreme fibres and section moduli about
// the centroidal and principal axes, the kern, the first moment at horizontal cuts and the stress at
// chosen points, with their text and JSON forms.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/calc_report.h"
#include "calc/load_cases.h"
#include "base/numbers.h"

// The four centroidal axes of the sheet, in the order it lists them.
enum ResultsAxis : int16_t {
    AXIS_X = 0, // parallel to x; distances are y - Yt, the + side is +y, W = Jx / distance
    AXIS_Y = 1, // parallel to y; distances are x - Xt, the + side is +x, W = Jy / distance
    AXIS_1 = 2, // the J1 axis at AngleJ1; distances are taken along the J2 axis, W = J1 / distance
    AXIS_2 = 3, // the J2 axis; distances are taken along the J1 axis, W = J2 / distance
    AXIS_COUNT = 4,
};

// The outline point farthest from one axis on one side of it.
struct ResultsFibreRecord {
    bool Found;       // some outline point lies on this side (or on the axis)
    Real32 X, Y;      // the point, section coordinates; the first found among equally far ones
    Real32 Distance;  // its distance from the axis, not below 0
    bool HasW;        // the distance is above 0 and the moment about the axis above 0
    Real32 W;         // elastic section modulus J / Distance
    Real32 Sigma;     // the stress of the file's load case there (the field of SECT_FIELD)
};

// The first moment of the area on either side of a horizontal cut, about the centroidal x axis.
struct ResultsCutRecord {
    Real32 Y;                    // height of the cut, section coordinates
    Real32 AreaAbove, AreaBelow; // area on each side; overlapping profiles count twice
    Real32 SAbove, SBelow;       // integral of (y - Yt) dA on each side; SBelow = -SAbove in theory
    Real32 WidthAbove;           // length of the cut inside the section, just above it
    Real32 WidthBelow;           // the same just below it; they differ only along a horizontal edge
};

// A point asked for with --at and the stress of the file's load case there.
struct ResultsPointRecord {
    Real32 X, Y;
    Real32 Sigma;
};

// A kern vertex, section coordinates.
struct ResultsKernPoint {
    Real32 X, Y;
};

// What the command line asks beyond the sheet, which is always given.
struct ResultsOptionsRecord {
    std::vector<ResultsPointRecord> At; // --at X,Y, Sigma unused
    bool Fibres = false;                // --fibres: the stress at every extreme fibre
    std::vector<Real32> Cuts;           // --cut-y Y
    const LoadCasesRecord *Loads = nullptr; // --loads CASES.csv, read beforehand; none without it
    bool HasLimit = false;              // --limit R
    Real32 Limit = 0;
};

// Everything the sheet reports for one file, beside the calculator's own results.
struct ResultsRecord {
    ResultsFibreRecord Fibre[AXIS_COUNT][2]; // [axis][0: the + side, 1: the - side]
    bool ShowSigma;                          // --fibres was given
    bool HasKern;                            // the section has area, bending stiffness and a kern
    std::vector<ResultsKernPoint> Kern;      // the vertices, counter-clockwise
    std::vector<ResultsCutRecord> Cuts;
    std::vector<ResultsPointRecord> At;
    bool HasLoads;
    LoadResultsRecord Loads;
};

// Computes the sheet for the section now in the profile table, whose calculator results are calc
// (CALC_SECTION of the same table). The fibres and the kern are those of the outline points of the
// profiles with area (kinds 1-6); bolts are drawing symbols and take no part. The profile table, the
// load case, SectionProperties and StressState are as they were afterwards.
void RESULTS_SECTION(const CalcResultRecord &calc, const ResultsOptionsRecord &options, ResultsRecord *results);

// The outline points of the profiles with area (kinds 1-6) now in the table, slot by slot, every
// element of each outline in order.
void RESULTS_POINTS(std::vector<Real32> *x, std::vector<Real32> *y);

// The kern of the section with these properties whose outline points (kinds 1-6) are (x[i], y[i]):
// the convex polygon of the points where a normal force leaves the whole section under stress of
// one sign, each vertex the force point whose neutral line runs along an edge of the points' convex
// hull. False, with no vertices, for a section without area or bending stiffness.
bool RESULTS_KERN(const SectionPropertiesRecord &props, const std::vector<Real32> &x, const std::vector<Real32> &y,
                  std::vector<ResultsKernPoint> *kern);

// RESULTS_KERN with the hull's points sorted as the wide type compares them, the way RESULTS_KERN
// takes where the floats' order cannot be shown to be theirs; here for the test that holds the two
// to one result.
bool RESULTS_KERN_WIDE_SORT(const SectionPropertiesRecord &props, const std::vector<Real32> &x,
                            const std::vector<Real32> &y, std::vector<ResultsKernPoint> *kern);

// The first moment and widths at a horizontal cut at height y through the profiles now in the table,
// about the centroid of props.
void RESULTS_CUT(const SectionPropertiesRecord &props, Real32 y, ResultsCutRecord *cut);

// The UTF-8 text block of the sheet, in the calculator table's layout, to follow CALC_TABLE.
std::string RESULTS_TABLE(const ResultsRecord &results);

// Adds the sheet's keys to the calculator's JSON object of the same file: Fibres and Kern always,
// Cuts, At and Loads when they were asked for.
void RESULTS_JSON(const ResultsRecord &results, nlohmann::ordered_json *object);


// "X,Y" as --at takes it (spaces allowed around the numbers); false for anything else.
bool RESULTS_PARSE_POINT(const std::string &text, Real32 *x, Real32 *y);

// The sheet's part of the calculator's command line, as typed.
struct ResultsCommandRecord {
    std::vector<std::string> At;   // --at X,Y, repeatable
    bool Fibres = false;           // --fibres
    std::vector<std::string> CutY; // --cut-y Y, repeatable
    std::string Loads;             // --loads CASES.csv; empty without it
    std::string Limit;             // --limit R; empty without it
};

// What the command line asks of the sheet, read and checked, for every file of the run.
struct ResultsRequestRecord {
    ResultsOptionsRecord Options; // its Loads is set where it is used
    bool HasLoads;                // --loads was given and its file read
    LoadCasesRecord Cases;        // the well-formed rows of that file
    bool Malformed;               // some row of it was malformed (and reported)
};
extern ResultsRequestRecord ResultsRequest;

// The help text of the sheet's options, to follow the calculator's own.
extern const char *const RESULTS_HELP;

// The request to none: no points, no cuts, no load cases.
void RESULTS_START(void);

// Checks the sheet's options and reads the load-case file into ResultsRequest. A malformed row is
// reported on stderr ("FILE: line N: what") and sets Malformed; the other rows are kept. False, after
// a line on stderr, when an option is not of its form or belongs to another (*exitCode 2, as for any
// usage error) or when the load-case file cannot be read (*exitCode 1).
bool RESULTS_COMMAND(const ResultsCommandRecord &command, int *exitCode);

// The sheet of the section now in the table for the request, as text to follow CALC_TABLE, or as its
// keys added to the calculator's JSON object of the file (CALC_JSON_OBJECT).
std::string RESULTS_TEXT(const CalcResultRecord &calc);
void RESULTS_JSON_ADD(const CalcResultRecord &calc, nlohmann::ordered_json *object);
