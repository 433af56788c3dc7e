#pragma once
// A body the physics step moves (dynamic) or that follows its transform and pushes others
// (kinematic). Its colliders are the ones on its object and on descendants that have no nearer
// body of their own; the body's pose is its object's world position and rotation, which is also
// the centre of mass.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"

namespace dl {

namespace phys {
struct BodyRecord;
class BulletScene;
}  // namespace phys

class RigidBody : public Behaviour {
  DL_COMPONENT(RigidBody)
 public:
  ~RigidBody() override;

  float mass = 1.0f;
  // Per step: v *= 1 / (1 + drag * dt), and the same for angular velocity with angularDrag.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  // Sweeps fast motion against solid colliders so small bodies never pass through walls. Only a
  // body with a single collider on its own object can sweep.
  bool continuousCollision = true;
  // World-space velocities; read and written freely between steps.
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};  // radians per second

  // Applied at the next physics step (see ForceMode). Kinematic bodies ignore forces.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  // Forces and torques added since the last step are dropped.
  void clearForces();

  // Moves the body there at the next step. A kinematic body gets the velocity of that motion, so
  // it pushes what it meets; a dynamic body is placed there.
  void movePosition(const Vec3& position);
  void moveRotation(const Quat& rotation);

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class phys::BulletScene;

  float effectiveMass() const { return mass > 1e-6f ? mass : 1e-6f; }
  float stepSeconds() const;

  Vec3 pendingDeltaV_{0.0f};          // linear velocity change waiting for the next step
  Vec3 pendingAngularImpulse_{0.0f};  // torque impulse; needs the inertia at the step
  Vec3 pendingAngularDeltaV_{0.0f};
  Vec3 moveTarget_{0.0f};
  Quat moveRotationTarget_{kIdentityRotation};
  bool hasMoveTarget_ = false;
  bool hasMoveRotationTarget_ = false;
  bool dying_ = false;  // onDestroy ran; colliders must look past this body
  phys::BodyRecord* record_ = nullptr;
  phys::BulletScene* scene_ = nullptr;
};

}  // namespace dl
