/*
 * Registers CapsuleCollider under Collider, exposing its "radius" and "height".
 */
#include "engine/physics/CapsuleCollider.h"

namespace dl {

DL_REGISTER_COMPONENT(CapsuleCollider, Collider) {
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
}

}  // namespace dl
