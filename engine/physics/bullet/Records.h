#pragma once
// What the physics module keeps for each collider and body component while it is registered.
// Bullet objects live as long as their component; disabling only parks them (filtered out of
// every pair and query, not simulated), so pooled objects cycle without rebuilding anything.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/bullet/ShapeFactory.h"

namespace dl {
class Collider;
class RigidBody;
class Transform;
}  // namespace dl

namespace dl::phys {

struct BodyRecord;
struct ColliderRecord;
class LayerMatrix;

// The user data of every Bullet collision object: what the pair filter and queries read.
struct Proxy {
  BodyRecord* body = nullptr;          // the body this object moves with (null: static)
  ColliderRecord* collider = nullptr;  // the one collider of a standalone object (null: a body)
  LayerMask layers = 0;                // layer bits of the colliders it carries
  bool trigger = false;
  bool dynamic = false;                 // carried by a dynamic (not kinematic) body
  bool enabled = false;                 // taking part in the simulation
  const LayerMatrix* matrix = nullptr;  // the collision matrix of the owning scene
};

enum class Role : std::uint8_t {
  None,         // not placed yet
  Static,       // its own fixed collision object
  Trigger,      // its own collision object with no contact response; rides its body if any
  Part,         // a piece of its body's shape
  Unsupported,  // cannot take part (a mesh under a body, a broken mesh)
};

struct ColliderRecord {
  Proxy proxy;
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's; cached for the per-query pose scan
  std::uint32_t serial = 0;              // registration order; sorts results and pairs deterministically
  Role role = Role::None;
  BodyRecord* body = nullptr;  // for parts and riding triggers
  ShapeHolder shape;
  ShapeParams built;
  Vec3 builtCenter{0.0f};
  float builtFriction = -1.0f;
  float builtBounciness = -1.0f;
  int layer = 0;
  std::unique_ptr<btCollisionObject> object;  // statics and triggers
  unsigned partVersion = ~0u;                 // a part on a descendant: pose version its child has
  bool onBodyObject = false;                  // a part sitting on the body's own object
  bool queued = false;
  bool warned = false;
  int index = -1;        // slot in the scene's record list
  int activeIndex = -1;  // slot in the scene's list of simulated standalone objects
};

struct BodyRecord {
  Proxy proxy;
  RigidBody* rb = nullptr;
  Transform* transform = nullptr;  // the body's
  std::uint32_t serial = 0;
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;                       // the shape of a body with no solid part
  std::vector<ColliderRecord*> parts;       // solid parts, enabled or not
  std::vector<ColliderRecord*> triggers;    // triggers riding the body
  std::vector<ColliderRecord*> shapeParts;  // parts in the current shape; index = compound child
  bool usesCompound = false;
  bool childParts = false;  // some part sits on a descendant and may move relative to the body
  bool shapeDirty = true;
  bool shapeStale = false;  // a shape in the current Bullet shape was replaced: rebuild even if parked
  bool kinematic = false;
  bool frozen = false;
  bool ccd = false;
  float builtMass = -1.0f;
  btVector3 stepVelocity{0, 0, 0};  // linear velocity of the last step, for contact reports
  bool queued = false;
  int index = -1;
  int activeIndex = -1;
};

inline Proxy* proxyOf(const btCollisionObject* object) {
  return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}

// The collider of a collision object for a given compound child index (-1 when not a compound).
inline ColliderRecord* colliderAt(const Proxy& proxy, int childIndex) {
  if (proxy.collider) return proxy.collider;
  const BodyRecord* b = proxy.body;
  if (!b || b->shapeParts.empty()) return nullptr;
  if (!b->usesCompound) return b->shapeParts.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(b->shapeParts.size())) return nullptr;
  return b->shapeParts[static_cast<std::size_t>(childIndex)];
}

}  // namespace dl::phys
