#pragma once
// The Bullet side of one PhysicsWorld: the dynamics world, a record per registered collider and
// body, and the work of keeping Bullet in step with components and transforms.
//
// Components only report (enabled, disabled, destroyed); the records are settled lazily, before
// a step or a query, so activating a pooled object costs nothing until physics needs it.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/bullet/ActiveList.h"
#include "engine/physics/bullet/Broadphase.h"
#include "engine/physics/bullet/BulletAllocator.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/DebugRecorder.h"
#include "engine/physics/bullet/DynamicsWorld.h"
#include "engine/physics/bullet/PairFilter.h"
#include "engine/physics/bullet/Records.h"
#include "engine/physics/bullet/SphereContactAlgorithm.h"

namespace dl {
class World;
class Collider;
class RigidBody;
}  // namespace dl

namespace dl::phys {

class BulletScene {
 public:
  explicit BulletScene(World& world);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  World& world() const { return world_; }

  // What components report.
  void colliderEnabled(Collider& collider);
  void colliderDisabled(Collider& collider);
  void colliderDestroyed(Collider& collider);
  void bodyEnabled(RigidBody& body);
  void bodyDisabled(RigidBody& body);
  void bodyDestroyed(RigidBody& body);

  // Settles records and moves Bullet objects to their transforms.
  void sync();
  void syncForQuery() {
    if (autoSync_) sync();
  }
  // One fixed step: forces, simulation, transforms, callbacks.
  void step(float dt);

  const Vec3& gravity() const { return gravity_; }
  void setGravity(const Vec3& g) { gravity_ = g; }
  void setAutoSync(bool on) { autoSync_ = on; }
  bool autoSync() const { return autoSync_; }
  const LayerMatrix& layers() const { return matrix_; }
  void setLayerCollision(int a, int b, bool collide);

  DynamicsWorld& dynamics() { return *dynamics_; }
  Broadphase& broadphase() { return broadphase_; }
  DebugRecorder& debug() { return debug_; }
  int simulatedCount() const { return static_cast<int>(activeBodies_.size() + activeStandalone_.size()); }
  void drawColliders();
  // Reused by overlap queries.
  std::vector<ColliderRecord*>& queryScratch() { return queryScratch_; }

 private:
  // Structure.
  ColliderRecord& recordFor(Collider& collider);
  BodyRecord& recordFor(RigidBody& body);
  void queue(ColliderRecord& r);
  void queue(BodyRecord& b);
  void flush();
  void resolve(ColliderRecord& r);
  void resolve(BodyRecord& b);
  void place(ColliderRecord& r, Role role, BodyRecord* body);
  void unplace(ColliderRecord& r);
  bool rebuildShape(ColliderRecord& r, const ShapeParams& params);
  void applyMaterial(ColliderRecord& r);
  void rebuildBodyShape(BodyRecord& b);
  void applyBodySettings(BodyRecord& b);
  void setSimulated(ColliderRecord& r, bool on);
  void setSimulated(BodyRecord& b, bool on);
  void refilter(btCollisionObject& object);
  void destroyRecord(ColliderRecord& r);
  void destroyRecord(BodyRecord& b);
  RigidBody* owningBody(const Collider& collider) const;

  // Poses and the step.
  void syncPoses();
  bool watched(const Transform& t) const { return activeBodies_.watches(t) || activeStandalone_.watches(t); }
  void syncPose(BodyRecord& b);
  void syncPose(ColliderRecord& r);
  void syncChildParts(BodyRecord& b);
  void pollChanges();
  void pollChanges(ColliderRecord& r);
  void applyMoveTargets();
  void integrate(float dt);
  void writeBack();
  btTransform colliderPose(const ColliderRecord& r) const;
  btTransform partPose(const BodyRecord& b, const ColliderRecord& part) const;

  World& world_;
  // Before every Bullet member: Bullet's allocations are recycled from the first one on.
  struct AllocatorFirst {
    AllocatorFirst() { useRecyclingBulletAllocator(); }
  } allocatorFirst_;
  btDefaultCollisionConfiguration config_;
  SphereContactAlgorithm::CreateFunc sphereFirst_;
  SphereContactAlgorithm::CreateFunc sphereSecond_;
  btCollisionDispatcher dispatcher_{&config_};
  Broadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  LayerMatrix matrix_;
  PairFilter filter_{matrix_};
  std::unique_ptr<DynamicsWorld> dynamics_;
  DebugRecorder debug_;
  ContactTracker contacts_;

  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool autoSync_ = true;
  bool stepping_ = false;  // syncing right before a Bullet step
  // The pose epoch of the last pose scan; stale after anything that needs a scan though no
  // transform moved (a record placed, a watched version reset).
  std::uint64_t scannedEpoch_ = 0;
  bool posesStale_ = true;
  std::uint32_t nextSerial_ = 1;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  ActiveList<ColliderRecord> activeStandalone_;
  ActiveList<BodyRecord> activeBodies_;
  std::vector<ColliderRecord*> dirtyColliders_;
  std::vector<BodyRecord*> dirtyBodies_;
  std::vector<ShapeHolder> retired_;  // shapes Bullet may still point at until the flush ends
  std::vector<ColliderRecord*> scratchParts_;
  std::vector<Collider*> scratchColliders_;
  std::vector<ColliderRecord*> queryScratch_;
};

}  // namespace dl::phys
