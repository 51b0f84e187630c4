// The materials of a composite section: a CSV file that names profiles (by slot number or
// designation) with a material's name, modulus of elasticity, Poisson's ratio and yield strength.
// A profile not named keeps the reference material.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "section/profiles.h"
#include "base/numbers.h"

struct MaterialRecord {
    std::string Name;
    Real64 E;  // modulus of elasticity, above 0
    Real64 Nu; // Poisson's ratio, in [0, 0.5)
    Real64 Fy; // yield strength, above 0
};

// The reference material: what a profile not named in the file has, and the one every section has
// without a materials file (Poisson's ratio 0, the finite-element analysis' plain material).
constexpr Real64 MATERIAL_REFERENCE_E = 210000;
constexpr Real64 MATERIAL_REFERENCE_FY = 235;

struct MaterialsRecord {
    std::string File;                        // the name as given, UTF-8; empty without a file
    MaterialRecord Reference;                // the row "*", or the reference material
    struct Row {
        int Line;
        std::string Profile;                 // a slot number or a designation, as written
        MaterialRecord Material;
    };
    std::vector<Row> Rows;                   // the well-formed rows in file order
};

// The reference material alone: "steel", E 210000, Poisson's ratio 0, yield strength 235.
void MATERIALS_DEFAULT(MaterialsRecord *materials);

// Reads rows "profile,name,E,nu,fy" of the text of a CSV file named file, as the load-case files are
// read: a header line unless it reads as a row, commas or semicolons (then decimal commas), quoted
// fields. profile is a slot number 1..50, a designation, or "*" for the reference material. Every
// malformed row adds one line "FILE: line N: what" to *rowErrors; the other rows are kept.
void MATERIALS_PARSE(const std::string &file, const std::string &text, MaterialsRecord *materials,
                     std::vector<std::string> *rowErrors);

// Reads the file at a UTF-8 path with MATERIALS_PARSE. False, with *error "FILE: what", when the
// file cannot be read.
bool MATERIALS_READ(const std::string &file, MaterialsRecord *materials, std::vector<std::string> *rowErrors,
                    std::string *error);

// The material of slot n: the last row that names it by number or by designation (a catalogue row
// of that designation, with or without "STANDARD:", has the profile's kind and dimensions; the
// catalogue must have been started), else the reference.
const MaterialRecord &MATERIALS_OF(const MaterialsRecord &materials, int16_t n);
