#pragma once
#include "engine/physics/Collider.h"

namespace dl {

class BoxCollider : public Collider {
  DL_COMPONENT(BoxCollider)
 public:
  Vec3 size{1.0f};  // full edge lengths along the local axes
  ColliderShape shape() const override { return ColliderShape::Box; }
};

}  // namespace dl
