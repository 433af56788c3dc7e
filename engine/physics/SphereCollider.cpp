/*
 * Registers the sphere collider and its own field, the radius.
 */
#include "engine/physics/SphereCollider.h"

namespace dl {

DL_REGISTER_COMPONENT(SphereCollider, Collider) {
  t.field("radius", &SphereCollider::radius);
}

}  // namespace dl
