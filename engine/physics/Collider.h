#pragma once
// Base of every collider. A collider belongs to the nearest RigidBody among its object and
// ancestors (a part of that body, placed relative to it); with none it is static. Sizes scale
// with the object's world scale. Shape, material, trigger and layer edits of a live collider take
// effect at the next physics step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class RigidBody;

namespace phys {
struct ColliderRecord;
class BulletScene;
}  // namespace phys

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
  DL_COMPONENT(Collider)
 public:
  ~Collider() override;

  Vec3 center{0.0f};  // in the object's local space
  // Triggers report overlaps (enter, exit) and never push anything.
  bool isTrigger = false;
  // Physics material; a touching pair uses the average of both sides.
  float friction = 0.6f;
  float bounciness = 0.0f;

  virtual ColliderShape shape() const = 0;
  // The body this collider is part of, or nullptr when static.
  RigidBody* attachedRigidBody() const;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class phys::BulletScene;
  phys::ColliderRecord* record_ = nullptr;
  phys::BulletScene* scene_ = nullptr;
};

}  // namespace dl
