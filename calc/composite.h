// A section of several materials: the transformed-section properties (EA, EI about the elastic
// centroid, GJ) and the stresses of each material, sigma = E epsilon, under the load cases.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/load_cases.h"
#include "calc/materials.h"
#include "calc/regions.h"
#include "base/numbers.h"

// The least and greatest stress of one material over its profiles' outline points.
struct CompositeStressRecord {
    bool Found;
    Real64 Min, MinX, MinY;
    Real64 Max, MaxX, MaxY;
};

// One load case on the composite section: a stress range per material.
struct CompositeCaseRecord {
    std::string Name;                          // "file" for the file's own case
    std::vector<CompositeStressRecord> Stress; // per material of CompositeRecord
};

struct CompositeRecord {
    bool HasArea;
    std::vector<MaterialRecord> Materials;  // the materials in use, the reference first
    std::vector<int> RegionMaterial;        // each region's material, index into Materials
    Real64 EA;
    Real64 Xc, Yc;                          // the elastic centroid
    Real64 EIx, EIy, EIxy;                  // about it: integrals of E y^2, E x^2, E x y
    bool HasGJ;                             // the torsion was computed
    Real64 GJ;
    std::vector<CompositeCaseRecord> Cases; // the file's case, then those of --loads
};

// The transformed section of the regions with the materials of the file (the designer's sign rules
// for the moments), and the stresses of the file's load case and of the cases given (none: null).
void COMPOSITE_SECTION(const RegionsRecord &regions, const MaterialsRecord &materials, const LoadCaseRecord &load,
                       const LoadCasesRecord *cases, CompositeRecord *composite);

// The material of each region, as MATERIALS_OF finds them.
std::vector<MaterialRecord> COMPOSITE_REGION_MATERIALS(const RegionsRecord &regions, const MaterialsRecord &materials);

std::string COMPOSITE_TABLE(const CompositeRecord &composite);
nlohmann::ordered_json COMPOSITE_JSON(const CompositeRecord &composite);
