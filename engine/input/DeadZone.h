#pragma once
// A stick's dead zone with the rest of the travel stretched over the whole range: a push just
// past the zone is a small movement, not a jump to the zone's edge. Radial, so the direction of
// the push is kept: out = (|in| - dz) / (1 - dz) along in, 0 inside the zone or exactly on it.
#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace dl {

inline Vec2 deadZoneRescaled(Vec2 in, float deadZone) {
  const float len = glm::length(in);
  if (len <= deadZone || len <= 0.0f || deadZone >= 1.0f) return Vec2(0.0f);
  const float dz = deadZone > 0.0f ? deadZone : 0.0f;
  const float out = (len > 1.0f ? 1.0f : len) - dz;
  return in / len * (out / (1.0f - dz));
}

}  // namespace dl
