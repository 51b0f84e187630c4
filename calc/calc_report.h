// The batch calculator's work for one profile-set file: load it, compute what the designer computes,
// and write the results as an aligned text block or as one JSON object.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "calc/units.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "section/stress.h"
#include "base/numbers.h"

// The stress at one outline point.
struct CalcFibreRecord {
    Real32 Sigma;
    Real32 X, Y;
};

// One profile of the section as the file gives it, with its own area and centroid.
struct CalcProfileRecord {
    int16_t Kind, Mirror;
    Real32 X, Y, Angle;                // reference point and turn, degrees
    Real32 D[6];                       // the six dimensions D1..D6
    Real32 Area, Xc, Yc;               // 0 for a bolt
    bool UnknownKind;                  // a kind the program does not know: kept, adds nothing
    const char *Unusable;              // why a profile of kinds 2-6 cannot be the shape it names, or null
};

// Everything reported for one file.
struct CalcResultRecord {
    std::string File;                  // the name as given, UTF-8
    int16_t Count;                     // profiles of the section
    LoadCaseRecord Load;               // the file's load case
    SectionPropertiesRecord Props;     // as SECT_PROPS leaves them
    Real32 J1, J2;                     // principal moments, J1 >= J2
    Real32 AngleJ1;                    // direction of the J1 axis, degrees from +x, in (-90, 90]
    Real32 Ix, Iy;                     // radii of gyration about the centroidal x and y axes
    Real32 I1, I2;                     // radii of gyration about the principal axes
    StressStateRecord Stress;          // as SECT_STRESS leaves it
    bool HasFibres;                    // some profile of kinds 1-6 has outline points
    CalcFibreRecord SigmaMin, SigmaMax; // least and greatest stress over those points, first found
    bool HasBox;                       // some profile has outline points
    Real32 BoxXMin, BoxYMin, BoxXMax, BoxYMax; // the box of every profile's outline, bolts included
    int16_t Profiles;                  // profiles listed, slots 1..Profiles at 0..Profiles-1
    CalcProfileRecord Profile[MAX_PROFILES];
    bool HasUnusable;                  // some profile is unusable: the section's impossible figures are not shown
    uint32_t Held;                     // computed values held at the largest finite value (HeldValueCount)
};

// Why the profile of slot n, of a kind with an area, cannot be the shape its kind names: a negative
// dimension, a bore not below the outer diameter, or an outline without area or bending stiffness of
// its own (thicker than its legs and the like). Null for a usable profile, a rectangle (whose
// negative width or height only says from which corner it was drawn), a bolt or an unknown kind.
const char *CALC_UNUSABLE(int16_t n);

// A figure of the section as written: "-" in the table and null in JSON where a section with an
// unusable profile makes it impossible (an area, a moment or a radius of gyration that is not
// positive).
bool CALC_SHOWN(const CalcResultRecord &r, Real32 figure);

// The direction of the axis of the greatest moment, in degrees from +x, half of atan2(across, along)
// with across = -2 Jxy and along = Jx - Jy: as stored in 32 bits it lies in (-90, 90].
Real32 CALC_AXIS_ANGLE(RealX across, RealX along);

// Computes the results for the section now in the profile table and load case: SECT_PROPS, then
// SECT_STRESS with the load case, then the quantities derived from them.
void CALC_SECTION(const std::string &file, CalcResultRecord *result);

// Loads the profile-set file named by a UTF-8 path and computes its results. On failure returns
// false, leaves the section as it was and sets *error to one UTF-8 line "FILE: line N: what".
bool CALC_FILE(const std::string &file, CalcResultRecord *result, std::string *error);

// A number as the text table writes it: seven significant digits ("%.7g"), no negative zero.
std::string CALC_NUMBER(Real32 v);

// Appends text as printf's "%*s" writes it for a width above 0 (blanks before it up to the width)
// and "%-*s" for a width below 0 (blanks after it).
void CALC_PAD(std::string *out, std::string_view text, int width);

// One line of a text block appended to *out: two blanks, the name in a column of 14, the value
// right-aligned in 14, then the note (if any) after two blanks.
void CALC_ROW(std::string *out, const char *name, std::string_view value, std::string_view note = "");

// A figure of the section's own units in the units asked for, with its unit after a blank ("12.5 cm").
std::string CALC_WITH_UNIT(Real32 value, CalcDimension d);

// A line of CALC_ROW's layout for a figure of the section's own units: the figure in the units asked
// for, its unit in a column of 6, then the note.
void CALC_UNIT_ROW(std::string *out, const char *name, Real32 value, CalcDimension d, std::string_view note = "");

// The aligned UTF-8 text block of one file: its name on a line of its own, then one line per
// quantity, names left-aligned in one column and values right-aligned in the next.
std::string CALC_TABLE(const CalcResultRecord &result);

// The English name of a profile kind for the reports ("rectangle" ... "bolt"); "unknown" for any
// other code.
const char *CALC_KIND_NAME(int16_t kind);

// One JSON object on one line (no newline at its end). Reals are written as the shortest decimal
// that reads back as the same 32-bit value. After the quantities of the table come the section's
// box (BBox, null when no profile has outline points) and the list of profiles (Profiles).
std::string CALC_JSON(const CalcResultRecord &result);
// That object before it is written, for the keys the calculator adds to it.
nlohmann::ordered_json CALC_JSON_OBJECT(const CalcResultRecord &result);
