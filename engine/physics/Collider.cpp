/*
 * Registers the fields shared by the collider shapes and passes enable, disable and destroy events
 * on to the BulletScene. While scene_ is null these events do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletScene.h"

namespace dl {

DL_REGISTER_COMPONENT(Collider, Behaviour) {
  t.field("center", &Collider::center);
  t.field("isTrigger", &Collider::isTrigger);
  t.field("friction", &Collider::friction);
  t.field("bounciness", &Collider::bounciness);
}

Collider::~Collider() {
  // Freed without its destroy callback (teardown paths): still let go of the Bullet side.
  if (scene_) scene_->colliderDestroyed(*this);
}

// Searched anew on each call, so the answer follows reparenting.
RigidBody* Collider::attachedRigidBody() const {
  return object().getComponentInParent<RigidBody>();
}

void Collider::onEnable() {
  // Without a PhysicsWorld the collider stays unattached; that world's constructor picks up
  // colliders already enabled.
  if (!scene_)
    if (auto* physics = world().service<PhysicsWorld>()) scene_ = &physics->scene();
  if (scene_) scene_->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (scene_) scene_->colliderDisabled(*this);
}

void Collider::onDestroy() {
  if (scene_) scene_->colliderDestroyed(*this);
}

}  // namespace dl
