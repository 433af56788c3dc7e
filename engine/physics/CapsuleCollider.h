#pragma once
#include "engine/physics/Collider.h"

namespace dl {

// Upright along local Y: a cylinder with a half sphere at each end.
class CapsuleCollider : public Collider {
  DL_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;  // scaled by the larger of the X and Z scales
  float height = 2.0f;  // total, end to end; never less than two radii
  ColliderShape shape() const override { return ColliderShape::Capsule; }
};

}  // namespace dl
