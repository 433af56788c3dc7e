#pragma once
// The level's solid static geometry as plain triangles, for building a navigation mesh.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace dl {

class World;

// World-space triangles of every active, enabled, non-trigger collider with no RigidBody among
// its object and ancestors, on a layer in `layerMask`. Boxes give 12 triangles, spheres and
// capsules a coarse tessellation, meshes their own triangles. Each triangle (a, b, c) winds so
// that cross(b - a, c - a) points out of the solid (up for a floor). Both lists are cleared
// first; indices are three per triangle into `vertices`.
void collectStaticTriangles(World& world, std::vector<Vec3>& vertices, std::vector<int>& indices,
                            LayerMask layerMask = kAllLayers);

// FNV-1a (64 bit) over the float bits and indices: equal geometry gives an equal key, any moved
// vertex a different one.
std::uint64_t staticGeometryHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices);

}  // namespace dl
