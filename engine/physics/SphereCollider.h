#pragma once
#include "engine/physics/Collider.h"

namespace dl {

class SphereCollider : public Collider {
  DL_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // scaled by the largest axis of the object's scale
  ColliderShape shape() const override { return ColliderShape::Sphere; }
};

}  // namespace dl
