// The section meshed for the finite-element analyses: the union of the profiles as one conforming
// region of six-node triangles, outlines that touch split at each other's vertices, closed cells left
// as holes, every element knowing the profile it lies in.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/regions.h"
#include "base/numbers.h"

struct MeshRecord {
    std::vector<Real64> X, Y;                 // the nodes: corners first, then the middles of the edges
    int32_t Corners;                          // how many of the nodes are corners
    std::vector<std::array<int32_t, 6>> Elements; // corners counter-clockwise, then the middles of
                                              // edges 0-1, 1-2 and 2-0
    std::vector<int32_t> Region;              // each element's region (index into RegionsRecord), the
                                              // first region in slot order where profiles overlap
    std::vector<int32_t> Part;                // each element's connected part, 0..Parts-1
    int32_t Parts;
};

// Outlines closer than this part of the section's size (plus the overlap check's own tolerance)
// are taken to touch, and share their points.
constexpr Real64 MESH_TOUCH_PART = 1e-6;

// The default largest element area: this part of the section's area.
constexpr Real64 MESH_DEFAULT_PART = 1.0 / 1000;

// A mesh of more corners than this is given up.
constexpr int32_t MESH_MOST_CORNERS = 100000;

// Meshes the regions with elements no larger than maxArea (0 or less: the default) and of angles
// no smaller than about 20 degrees. False, with *error, when the regions have no area, the mesh
// would need more than MESH_MOST_CORNERS corners, or outlines cross so near each other's corners
// that the mesher cannot place its points between them in doubles.
bool MESH_SECTION(const RegionsRecord &regions, Real64 maxArea, MeshRecord *mesh, std::string *error);
