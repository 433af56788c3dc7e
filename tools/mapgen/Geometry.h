#pragma once
// Upright boxes turned about the vertical axis: the shape of every solid a map holds, and the
// tests the layout checks run on them.
#include <string>

#include "MapDescription.h"

namespace mapgen {

// Turns a ground-plane offset by a yaw in degrees the way the engine does: a positive yaw
// turns +z toward +x.
V2 rotateYaw(const V2& v, double yawDegrees);

struct Box {
  V3 center;  // world space
  V3 half;    // half extents along the box's own axes
  double yaw = 0.0;
  std::string name;    // scene path of the object that carries it
  std::string source;  // description entry it came from

  double bottom() const { return center.y - half.y; }
  double top() const { return center.y + half.y; }
};

// True when the boxes share more than `slack` metres of depth along every separating axis, so
// faces that only touch (a crate on a crate, a wall against a pillar) do not count.
bool overlaps(const Box& a, const Box& b, double slack = 0.005);
// Ground-plane distance from `p` to the box's footprint; 0 inside it.
double footprintDistance(const Box& box, const V2& p);
// Footprint bounds: x and z extents of the turned box.
void footprintBounds(const Box& box, V2& min, V2& max);
// True when the segment from `a` to `b` passes through the box deeper than `slack`.
bool segmentHitsBox(const Box& box, const V3& a, const V3& b, double slack = 0.005);

}  // namespace mapgen
