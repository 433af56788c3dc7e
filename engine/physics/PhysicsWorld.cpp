/*
 * Passes simulation, query and debug calls to one owned BulletScene and turns its flag-and-hit
 * results into optionals. The frame hooks share its line buffer: input empties it, physicsStep
 * advances the simulation, and lateFrame adds collider wireframes when asked. Queries pack mask,
 * trigger flag and ignored collider into a filter; line casts and shapes without extent are
 * reduced to simpler queries first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/BulletScene.h"
#include "engine/physics/bullet/Queries.h"

namespace dl {

namespace {

// A miss discards `h`, so callers cannot mistake its default contents for a result.
std::optional<RaycastHit> found(bool hit, const RaycastHit& h) {
  return hit ? std::optional<RaycastHit>(h) : std::nullopt;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), scene_(std::make_unique<phys::BulletScene>(world)) {
  world_.addSystem(*this);
  world_.provide<PhysicsWorld>(this);
  // Components that went live before physics existed join now.
  world_.forEachObject([this](SceneObject& o) {
    // These components had their enable callback earlier, so the scene is told directly. Disabled
    // colliders are passed over and join through Collider::onEnable later.
    for (const auto& c : o.components()) {
      if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->isActiveAndEnabled())
        scene_->colliderEnabled(*collider);
      else if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->isActiveAndEnabled())
        scene_->bodyEnabled(*body);
    }
  });
}

PhysicsWorld::~PhysicsWorld() {
  world_.removeSystem(*this);
  // Another PhysicsWorld may have taken over the service since; its entry must stay.
  if (world_.service<PhysicsWorld>() == this) world_.provide<PhysicsWorld>(nullptr);
  // Released last, once frame hooks and service lookups can no longer lead to this object.
  scene_.reset();
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
  scene_->setGravity(gravity);
}

Vec3 PhysicsWorld::gravity() const {
  return scene_->gravity();
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  scene_->setLayerCollision(layerA, layerB, collide);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  return scene_->layers().get(layerA, layerB);
}

void PhysicsWorld::setAutoSyncTransforms(bool on) {
  scene_->setAutoSync(on);
}

bool PhysicsWorld::autoSyncTransforms() const {
  return scene_->autoSync();
}

void PhysicsWorld::syncTransforms() {
  scene_->sync();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask layerMask, bool queryTriggers,
                                                const Collider* ignore) {
  RaycastHit hit;
  // found() takes `hit` by reference and reads it in its body, after the cast has filled it,
  // whatever the argument order.
  return found(
      phys::raycast(*scene_, origin, direction, maxDistance, {layerMask, queryTriggers, ignore}, hit), hit);
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& from, const Vec3& to, LayerMask layerMask,
                                                 bool queryTriggers, const Collider* ignore) {
  // The offset gives the direction and its length the limit: (0,0,0) to (3,0,4) casts along
  // (3,0,4) for 5 units.
  return raycast(from, to - from, glm::length(to - from), layerMask, queryTriggers, ignore);
}

void PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              std::vector<RaycastHit>& hits, LayerMask layerMask, bool queryTriggers) {
  phys::raycastAll(*scene_, origin, direction, maxDistance, {layerMask, queryTriggers}, hits);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask layerMask, bool queryTriggers) {
  std::vector<RaycastHit> hits;
  // Code that queries often can call this overload itself and reuse one vector's storage.
  raycastAll(origin, direction, maxDistance, hits, layerMask, queryTriggers);
  return hits;
}

void PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& colliders,
                                 LayerMask layerMask, bool queryTriggers) {
  phys::overlapSphere(*scene_, center, radius, {layerMask, queryTriggers}, colliders);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask layerMask,
                                                   bool queryTriggers) {
  std::vector<Collider*> colliders;
  overlapSphere(center, radius, colliders, layerMask, queryTriggers);
  return colliders;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask layerMask, bool queryTriggers,
                                                   const Collider* ignore) {
  // Written as a negation so that a NaN radius falls back to a ray too, like zero and negative
  // ones.
  if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, layerMask, queryTriggers, ignore);
  const btSphereShape sphere(radius);
  RaycastHit hit;
  // A sphere looks the same under any rotation, so identity will do.
  const bool ok = phys::sweep(*scene_, sphere, btQuaternion::getIdentity(), origin, direction, maxDistance,
                              {layerMask, queryTriggers, ignore}, hit);
  return found(ok, hit);
}

std::optional<RaycastHit> PhysicsWorld::capsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                                                    const Vec3& direction, float maxDistance,
                                                    LayerMask layerMask, bool queryTriggers,
                                                    const Collider* ignore) {
  const Vec3 axis = point2 - point1;
  // Distance between the end centres, which is the height btCapsuleShape expects. Centres 1 apart
  // with radius 0.5 make a capsule 2 long in all.
  const float length = glm::length(axis);
  // Coinciding points have no axis, and dividing by their length would give NaN; the capsule is
  // then just a sphere.
  if (length < 1e-6f)
    return sphereCast(point1, radius, direction, maxDistance, layerMask, queryTriggers, ignore);
  // Bullet's capsule stands on local Y.
  const btCapsuleShape capsule(radius, length);
  // Turns local Y onto the segment. The axis is divided by its length because shortestArcQuat
  // needs unit vectors; a segment along +Y gives identity.
  const btQuaternion rotation = shortestArcQuat(btVector3(0, 1, 0), phys::toBt(axis / length));
  RaycastHit hit;
  // The capsule shape is centred on its origin, so the sweep starts at the midpoint: ends at
  // height 0 and 1 start it at 0.5.
  const bool ok = phys::sweep(*scene_, capsule, rotation, (point1 + point2) * 0.5f, direction, maxDistance,
                              {layerMask, queryTriggers, ignore}, hit);
  return found(ok, hit);
}

// Replaces the whole set; to add one flag, combine it with debugDraw() first.
void PhysicsWorld::setDebugDraw(std::uint32_t flags) {
  scene_->debug().flags = flags;
}

std::uint32_t PhysicsWorld::debugDraw() const {
  return scene_->debug().flags;
}

// Refers to the live buffer, which input() empties; copy the lines to keep them past the frame.
const std::vector<DebugLine>& PhysicsWorld::debugLines() const {
  return scene_->debug().lines;
}

void PhysicsWorld::clearDebugLines() {
  scene_->debug().lines.clear();
}

int PhysicsWorld::simulatedObjectCount() const {
  return scene_->simulatedCount();
}

void PhysicsWorld::input(World&) {
  scene_->debug().lines.clear();
}

void PhysicsWorld::physicsStep(World&, double stepSeconds) {
  scene_->step(static_cast<float>(stepSeconds));
}

void PhysicsWorld::lateFrame(World&) {
  // Returns before the sync, so frames without collider wireframes do not pay for it.
  if (!scene_->debug().wants(kDebugDrawColliders)) return;
  scene_->syncForQuery();
  scene_->drawColliders();
}

}  // namespace dl
