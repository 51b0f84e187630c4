// The class of each plate of the section to the European steel code's table of width-to-thickness
// limits: the flanges and webs of the profile kinds and the rectangles as plates held by the
// profiles they touch, each classed under the stress field of a load case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/materials.h"
#include "calc/regions.h"
#include "section/profiles.h"
#include "section/properties.h"
#include "base/numbers.h"

enum PlateSupport : int16_t {
    PLATE_INTERNAL = 0, // held along both ends of its width c
    PLATE_OUTSTAND = 1, // held along one end, the other free
    PLATE_TUBE = 2,     // the wall of a pipe
};

// One plate: the width c runs from (X0, Y0) to (X1, Y1) along the plate's middle line; an outstand
// is held at (X0, Y0) and free at (X1, Y1).
struct PlateRecord {
    int16_t Slot;
    const char *What;   // "flange", "web", "leg", "stem", "plate" or "wall"
    int16_t Support;    // a PlateSupport
    Real64 C, T;        // width and thickness (for the tube its diameter and wall)
    Real64 X0, Y0, X1, Y1;
    Real64 Fy;          // the yield strength of its material
    std::vector<RegionPoint> Points; // the tube's points where the stress is taken
};

// A plate under one load case.
struct PlateClassRecord {
    bool Compressed;   // some part of it is in compression (a stress below 0)
    Real64 Psi;        // the stress ratio: the other end's compression over the greatest
    Real64 Alpha;      // the compressed part of c
    Real64 Epsilon;    // sqrt(235 / fy)
    Real64 Ratio;      // c / t, for the tube d / t
    Real64 Limit[3];   // the limits of classes 1, 2 and 3
    int Class;         // 1..4; 1 for a plate without compression
};

struct ClassesCaseRecord {
    std::string Name;                    // "file" for the file's own case
    std::vector<PlateClassRecord> Plates; // per plate of ClassesRecord
    int Class;                           // the greatest class of its plates
    int Governing;                       // the plate of that class, -1 without plates
    bool HasUtilisation;                 // a limit was given
    Real64 Utilisation;                  // plastic moduli for class 1-2, the elastic stress for 3 and 4
    bool Plastic;                        // the plastic moduli were used
};

struct ClassesRecord {
    std::vector<PlateRecord> Plates;
    std::vector<ClassesCaseRecord> Cases;
};

// The plates of the regions' profiles, with each plate's yield strength from the materials. The
// rolled kinds have the plates of the plain kinds they round (the flange thickness of a sloped
// flange being its mean), the hollow section four internal walls of c = side - 3 t.
void CLASSES_PLATES(const RegionsRecord &regions, const MaterialsRecord &materials, std::vector<PlateRecord> *plates);

// The class of one plate whose stresses at the ends of c are s0 and s1 (compression below 0); for
// the tube the least stress over its points is s0.
void CLASSES_PLATE(const PlateRecord &plate, Real64 s0, Real64 s1, PlateClassRecord *out);

// What one load case gives: the section's stress field with the properties p (the designer's), the
// plates' classes, and with a limit the utilisation, with the plastic moduli wplX, wplY for a
// section of class 1 or 2: (|N| / A + |Mx| / WplX + |My| / WplY) / R with the moments about the
// centroid; otherwise the greatest |sigma| of elastic over R.
void CLASSES_CASE(const std::vector<PlateRecord> &plates, const SectionPropertiesRecord &p, const std::string &name,
                  const LoadCaseRecord &load, bool hasLimit, Real64 limit, Real64 wplX, Real64 wplY, Real64 elastic,
                  ClassesCaseRecord *out);

std::string CLASSES_TABLE(const ClassesRecord &classes);
nlohmann::ordered_json CLASSES_JSON(const ClassesRecord &classes);
