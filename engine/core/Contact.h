#pragma once
// What a physics step reports to behaviours: one touching pair seen from one side.
#include <array>

#include "engine/core/Math.h"

namespace dl {

class SceneObject;
class Component;

struct ContactPoint {
  Vec3 point{0.0f};   // world position
  Vec3 normal{0.0f};  // world normal, pointing from the other object toward this one
  float separation = 0.0f;
};

struct Contact {
  SceneObject* other = nullptr;
  Component* otherCollider = nullptr;
  Component* thisCollider = nullptr;
  bool first = false;  // the pair did not touch on the previous step
  Vec3 relativeVelocity{0.0f};
  std::array<ContactPoint, 4> points{};
  int pointCount = 0;
};

}  // namespace dl
