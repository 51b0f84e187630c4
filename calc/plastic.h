// Plastic section moduli: the plastic neutral axis that halves the area for bending about a
// direction, the plastic modulus about it, the shape factor, and with yield strengths per profile the
// plastic moment, all on the chorded polygons the designer integrates.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/calc_report.h"
#include "calc/regions.h"
#include "base/numbers.h"

// Bending about one axis direction.
struct PlasticAxisRecord {
    Real64 Angle;          // direction of the bending axis, degrees counter-clockwise from +x
    bool Found;            // the section has area
    Real64 PointX, PointY; // the point of the plastic neutral axis nearest the centroid
    Real64 Wpl;            // plastic modulus: the first moments of both halves about the axis
    bool HasWel;           // the elastic modulus is above 0
    Real64 Wel;            // elastic modulus: the moment of inertia about the parallel centroidal axis
                           // over the distance of the farthest outline point from it
    Real64 Shape;          // Wpl / Wel
    bool HasMoment;        // yield strengths were given
    Real64 Mpl;            // plastic moment: the yield strength times the first moment, over both sides
                           // of the axis that balances the forces at yield
    Real64 MplX, MplY;     // a point of that axis
};

// The four axes always reported, then those asked for.
enum PlasticAxis : int {
    PLASTIC_X = 0,
    PLASTIC_Y = 1,
    PLASTIC_1 = 2,
    PLASTIC_2 = 3,
    PLASTIC_FIXED = 4,
};

struct PlasticRecord {
    bool HasArea;
    std::vector<PlasticAxisRecord> Axes; // x, y, 1, 2, then every angle asked for
};

// The plastic properties of the regions, with calc the calculator's results of the same section
// (centroid, moments, the J1 axis). fy gives each region's yield strength (empty: no plastic
// moments). Overlapping regions count twice, as in the elastic sums. The axis is found between the
// outline points' levels, where the area on one side is a quadratic of the axis' position, to well
// within 1e-9 of the section's size.
void PLASTIC_SECTION(const RegionsRecord &regions, const CalcResultRecord &calc, const std::vector<Real64> &fy,
                     const std::vector<Real64> &angles, PlasticRecord *plastic);

// The text block of the table and the JSON object (WplX, WplY, PnaX, PnaY, then every axis).
std::string PLASTIC_TABLE(const PlasticRecord &plastic);
nlohmann::ordered_json PLASTIC_JSON(const PlasticRecord &plastic);
