/*
 * Stores what game code asks of a body between physics steps and reports the body's coming and
 * going to the Bullet scene. Forces, torques and move targets wait here until the scene uses them
 * at the next step. The scene is looked up on enabling; without a physics service nothing is
 * reported.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BulletScene.h"

namespace dl {

DL_REGISTER_COMPONENT(RigidBody, Behaviour) {
  t.field("mass", &RigidBody::mass);
  t.field("drag", &RigidBody::drag);
  t.field("angularDrag", &RigidBody::angularDrag);
  t.field("useGravity", &RigidBody::useGravity);
  t.field("isKinematic", &RigidBody::isKinematic);
  t.field("freezeRotation", &RigidBody::freezeRotation);
  t.field("continuousCollision", &RigidBody::continuousCollision);
  t.field("velocity", &RigidBody::velocity);
  t.field("angularVelocity", &RigidBody::angularVelocity);
}

// dying_ goes first so that colliders looking for an owner pass this body by. After onDestroy the
// scene has already cleared scene_, so nothing is torn down twice.
RigidBody::~RigidBody() {
  dying_ = true;
  if (scene_) scene_->bodyDestroyed(*this);
}

float RigidBody::stepSeconds() const {
  return static_cast<float>(time().fixedDeltaTime);
}

// Each mode becomes a velocity change at once, using the mass of this moment: a Force of 10 on
// mass 2 over a 0.02 s step adds 0.1, an Impulse of 10 adds 5.
void RigidBody::addForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      pendingDeltaV_ += force * (stepSeconds() / effectiveMass());
      break;
    case ForceMode::Acceleration:
      pendingDeltaV_ += force * stepSeconds();
      break;
    case ForceMode::Impulse:
      pendingDeltaV_ += force / effectiveMass();
      break;
    case ForceMode::VelocityChange:
      pendingDeltaV_ += force;
      break;
  }
}

// Force and Impulse depend on the inertia, which is not at hand here, so they are summed apart
// from the direct changes in spin.
void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      pendingAngularImpulse_ += torque * stepSeconds();
      break;
    case ForceMode::Impulse:
      pendingAngularImpulse_ += torque;
      break;
    case ForceMode::Acceleration:
      pendingAngularDeltaV_ += torque * stepSeconds();
      break;
    case ForceMode::VelocityChange:
      pendingAngularDeltaV_ += torque;
      break;
  }
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  addForce(force, mode);
  // A force pointing straight through the object's position has no lever arm and adds no torque.
  addTorque(glm::cross(worldPoint - transform().position(), force), mode);
}

void RigidBody::clearForces() {
  pendingDeltaV_ = Vec3(0.0f);
  pendingAngularImpulse_ = Vec3(0.0f);
  pendingAngularDeltaV_ = Vec3(0.0f);
}

void RigidBody::movePosition(const Vec3& position) {
  moveTarget_ = position;
  hasMoveTarget_ = true;
}

void RigidBody::moveRotation(const Quat& rotation) {
  moveRotationTarget_ = rotation;
  hasMoveRotationTarget_ = true;
}

void RigidBody::onEnable() {
  if (!scene_)
    if (auto* physics = world().service<PhysicsWorld>()) scene_ = &physics->scene();
  if (scene_) scene_->bodyEnabled(*this);
}

void RigidBody::onDisable() {
  // Back from inactivity at rest, unless someone sets a velocity meanwhile.
  velocity = Vec3(0.0f);
  angularVelocity = Vec3(0.0f);
  // Forces and move targets left over would otherwise act on the first step after enabling again.
  clearForces();
  hasMoveTarget_ = hasMoveRotationTarget_ = false;
  if (scene_) scene_->bodyDisabled(*this);
}

void RigidBody::onDestroy() {
  dying_ = true;
  if (scene_) scene_->bodyDestroyed(*this);
}

}  // namespace dl
