// The calculator's analyses beyond the elastic sums, as the command line asks for them: plastic
// moduli, torsion, warping and shear by finite elements, composite materials and plate classes, with
// their text block and JSON keys. Nothing of it runs unless asked.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/calc_report.h"
#include "calc/classes.h"
#include "calc/composite.h"
#include "calc/materials.h"
#include "calc/plastic.h"
#include "calc/report.h"
#include "calc/regions.h"
#include "calc/warping.h"

// The options as typed.
struct CapacityCommandRecord {
    bool Plastic = false;                  // --plastic
    bool Torsion = false;                  // --torsion
    bool Classes = false;                  // --classes
    bool All = false;                      // --all: the three
    std::vector<std::string> PlasticAngle; // --plastic-angle DEG, repeatable
    std::string Materials;                 // --materials FILE.csv
    std::string MeshSize;                  // --mesh-size AREA
};

// What the command line asks, read and checked.
struct CapacityRequestRecord {
    bool Any;               // some analysis of this family runs
    bool Plastic, Torsion, Classes;
    std::vector<Real64> Angles;
    bool HasMaterials;
    MaterialsRecord Materials; // the reference material alone without --materials
    Real64 MeshSize;           // 0: the default
    bool Malformed;            // some row of the materials file was malformed (and reported)
};
extern CapacityRequestRecord CapacityRequest;

extern const char *const CAPACITY_HELP;

// Nothing asked.
void CAPACITY_START(void);

// Checks the options and reads the materials file. A malformed row is reported on stderr and sets
// Malformed; false, after a line on stderr, for an option not of its form (*exitCode 2) or a file
// that cannot be read (*exitCode 1).
bool CAPACITY_COMMAND(const CapacityCommandRecord &command, int *exitCode);

// The stresses of one load case over the mesh.
struct CapacityCaseRecord {
    std::string Name;
    LoadCaseRecord Load;
    Real64 Vx, Vy, T;
    Real64 TauMax, TauX, TauY;        // the greatest shear stress and where
    Real64 VonMises, VonMisesX, VonMisesY; // the greatest sqrt(sigma^2 + 3 tau^2) and where
    std::vector<Real64> CutTau;       // Vy S / (Jx b) at each cut of the sheet
};

// Everything computed for one file.
struct CapacityRecord {
    RegionsRecord Regions;
    bool HasPlastic;
    PlasticRecord Plastic;
    int OverlapPairs;     // with the plastic moduli: overlapping pairs, whose shared area they count twice
    bool HasWarping;
    WarpingRecord Warping;
    std::string WarpingError;
    bool HasComposite;
    CompositeRecord Composite;
    bool HasClasses;
    ClassesRecord Classes;
    std::vector<CapacityCaseRecord> Cases; // with the torsion: the file's case, then the sheet's
};

// Runs what the request asks on the section now in the table, whose calculator results are calc;
// the load cases, cuts and limit are those of the results sheet's request.
void CAPACITY_SECTION(const CalcResultRecord &calc, CapacityRecord *capacity);

// The text block to follow the sheet, and the keys added to the file's JSON object (Plastic,
// Torsion, Shear, Composite, Classes, and per case of Loads its Class and TauMax).
std::string CAPACITY_TABLE(const CapacityRecord &capacity);
void CAPACITY_JSON(const CapacityRecord &capacity, nlohmann::ordered_json *object);

// The von Mises stress of case k of capacity.Cases at the six nodes of every element, element by
// element; empty without the torsion.
void CAPACITY_VON_MISES(const CapacityRecord &capacity, const CalcResultRecord &calc, size_t k,
                        std::vector<Real64> *field);

// The case of the greatest von Mises stress, the first among equal ones; -1 without the torsion.
int CAPACITY_GOVERNING(const CapacityRecord &capacity);

// The report's page of the finite-element analysis: the mesh over the colour map of the von Mises
// stress of the governing case with its scale bar, and the torsion figures, in Russian or English.
// False, with no page, without the torsion.
bool CAPACITY_REPORT_PAGE(const CapacityRecord &capacity, const CalcResultRecord &calc, bool english,
                          ReportPageRecord *page);

// The report's pages of the text block (CAPACITY_TABLE's lines, as many pages as they fill) under a
// heading in Russian or English, added to *pages; none when nothing was asked.
void CAPACITY_REPORT_TEXT_PAGES(const CapacityRecord &capacity, bool english, std::vector<ReportPageRecord> *pages);

// The report's pages after the first, as the calculator's report has them: the finite-element page
// when the torsion was computed, then the text block's pages when anything of this family was asked.
void CAPACITY_REPORT_MORE(const CapacityRecord &capacity, const CalcResultRecord &calc, bool english,
                          std::vector<ReportPageRecord> *more);

// The calculator's JSON line with the keys added, written as the sheet writes it.
std::string CAPACITY_JSON_LINE(const CapacityRecord &capacity, const std::string &json);
