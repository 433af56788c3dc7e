#pragma once
// The ground and the pits cut into it: with no pit the ground is one slab; each pit cuts an
// axis-aligned hole, the ground becomes tiles around the holes, and the pit gets a lining, a
// floor, water if it has some, and a trigger volume in its bottom.
#include <vector>

#include "MapDescription.h"
#include "SceneTree.h"

namespace mapgen {

// The walls lining a pit stand inside its hole, this thick.
inline constexpr double kPitLining = 0.3;
inline constexpr double kPitFloor = 0.4;

struct Rect {
  V2 min, max;
  double area() const { return (max.x - min.x) * (max.z - min.z); }
};

Rect groundRect(const MapDescription& map);
Rect pitHole(const Pit& pit);
// The ground minus every pit's hole as few plain rectangles, west to east, then south to north.
std::vector<Rect> groundTiles(const MapDescription& map);

SceneNode buildGround(const MapDescription& map);
SceneNode buildPits(const MapDescription& map);

}  // namespace mapgen
