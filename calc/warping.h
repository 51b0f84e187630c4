// Torsion, warping and shear by finite elements: the warping function and the two shear functions
// of the section solved on its mesh of six-node triangles, and from them the torsion constant, the
// shear centre, the warping constant, the shear areas and the shear stresses.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/materials.h"
#include "calc/mesh.h"
#include "calc/regions.h"
#include "base/numbers.h"

struct WarpingRecord {
    MeshRecord Mesh;
    // Each element's moduli as parts of the reference material's: E / Eref and G / Gref, and its
    // Poisson's ratio.
    std::vector<Real64> ElementE, ElementG, ElementNu;
    Real64 NuRef;                 // the reference material's Poisson's ratio
    Real64 Area;                  // of the mesh, E-weighted (the union: overlaps count once)
    bool Overlapped;              // the mesh's area is less than the profiles' areas summed: profiles
                                  // overlap, and the mesh counts their shared area once
    Real64 Xc, Yc;                // the elastic centroid of the mesh
    Real64 Ixx, Iyy, Ixy;         // about it, E-weighted: integrals of y^2, x^2 and x y
    Real64 J;                     // St Venant torsion constant, G-weighted
    bool HasCentre;               // the section is in one part: shear centre, Iw and shear areas exist
    Real64 Xs, Ys;                // shear centre, section coordinates (from the shear functions)
    Real64 XsT, YsT;              // the centre of the warping function's sectorial products (Trefftz)
    Real64 Iw;                    // warping constant about the shear centre
    Real64 AsX, AsY;              // shear areas for a force along x and along y
    Real64 Delta;                 // 2 (1 + nu) (Ixx Iyy - Ixy^2), the shear functions' scale
    std::vector<Real64> Omega, Psi, Phi; // the nodal warping function (about the centroid, mean 0)
                                  // and shear functions for Vx and Vy
};

// Solves the section's regions, each with its material (materials[i] for region i, the reference
// material ref giving the moduli the results are weighted by), on a mesh of elements no larger than
// maxArea (0: the default). False, with *error, for a section without area.
bool WARPING_SECTION(const RegionsRecord &regions, const std::vector<MaterialRecord> &materials,
                     const MaterialRecord &ref, Real64 maxArea, WarpingRecord *warping, std::string *error);

// The shear stress at node k (0..5) of element e under the shear forces vx, vy through the shear
// centre and the torque t, in the reference material's units (times the element's G / Gref).
void WARPING_TAU(const WarpingRecord &warping, size_t e, int k, Real64 vx, Real64 vy, Real64 t, Real64 *tx,
                 Real64 *ty);

// The text block of the table and the JSON keys Torsion and Shear added to *object.
std::string WARPING_TABLE(const WarpingRecord &warping);
void WARPING_JSON(const WarpingRecord &warping, nlohmann::ordered_json *object);
