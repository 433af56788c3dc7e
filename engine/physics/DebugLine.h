#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace dl {

// What PhysicsWorld::setDebugDraw records.
enum DebugDrawFlags : std::uint32_t {
  kDebugDrawNone = 0,
  kDebugDrawColliders = 1u << 0,  // wireframes of every simulated collider, once a frame
  kDebugDrawRays = 1u << 1,       // every query: the swept segment, red up to a hit
  kDebugDrawContacts = 1u << 2,   // contact points with their normals, every step
  kDebugDrawAll = kDebugDrawColliders | kDebugDrawRays | kDebugDrawContacts,
};

struct DebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color{1.0f};
};

}  // namespace dl
