#pragma once
// The pieces every part of a map is made of: solids (a mesh with a static box collider that
// fits it, tagged as terrain), plain groups, and drawn-only details that stop nothing.
#include <string>

#include "MapDescription.h"
#include "SceneTree.h"

namespace mapgen::parts {

inline constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

MeshPart meshOf(std::string mesh, std::string paint);
SceneNode group(const std::string& name);

// `mesh` drawn at `scale`, a static box collider of `size` local units around `center`, on
// the terrain layer and tagged so shots hitting it make smoke.
SceneNode solid(int layer, const std::string& name, const std::string& source, MeshPart mesh, V3 position,
                double yaw, V3 scale, V3 size = {1, 1, 1}, V3 center = {});

// A unit box scaled to `size` metres with its base at `base`, solid.
SceneNode block(int layer, const std::string& name, const std::string& source, const std::string& paint,
                V3 base, V3 size);

// A unit-sized mesh drawn around `center` at `scale`, with no collider: windows, wheels,
// awnings and water, which a walker or a shot never meets.
SceneNode decor(const std::string& name, const std::string& source, MeshPart mesh, V3 center, V3 scale,
                V3 rotation = {});

}  // namespace mapgen::parts
