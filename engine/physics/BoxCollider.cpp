/*
 * Registers BoxCollider under Collider, exposing its edge lengths as "size".
 */
#include "engine/physics/BoxCollider.h"

namespace dl {

DL_REGISTER_COMPONENT(BoxCollider, Collider) {
  t.field("size", &BoxCollider::size);
}

}  // namespace dl
