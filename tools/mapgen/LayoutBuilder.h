#pragma once
// Turns a description into the scene's objects: every solid as a mesh with a matching static
// box collider, the markers the match code looks up by name or tag, and the template instances.
#include "MapDescription.h"
#include "SceneTree.h"

namespace mapgen {

// Sizes of the catalogue meshes the layout scales (the engine's mesh parameters).
struct MeshSizes {
  static double houseWidth();
  static double houseDepth();
  static double houseEaves();  // plinth plus walls
  static double wallLength();
  static double wallHeight();
  static double wallThickness();
  static double barrelRadius();
  static double barrelHeight();
  static double treeHeight();
  static double treeTrunk();  // side of the trunk's collider
};

Layout buildLayout(const MapDescription& map);

}  // namespace mapgen
