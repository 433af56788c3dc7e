/*
 * Names the body, the collider base and the four shapes in one function, so a single call brings
 * their registrations into the program.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace dl {

void registerPhysicsTypes() {
  RigidBody::staticType();
  Collider::staticType();
  BoxCollider::staticType();
  SphereCollider::staticType();
  CapsuleCollider::staticType();
  MeshCollider::staticType();
}

}  // namespace dl
