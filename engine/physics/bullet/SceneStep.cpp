// BulletScene: keeping Bullet at the transforms, and the fixed step itself.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/BulletScene.h"

namespace dl::phys {

namespace {

// The origin limit is squared, so it stands for 1e-6 units. The dot product is taken as an
// absolute value because q and -q are the same rotation.
bool samePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < btScalar(1e-12) &&
         std::abs(a.getRotation().dot(b.getRotation())) > btScalar(1.0 - 1e-9);
}

}  // namespace

// A btTransform holds no scale. The scale moves the centre here through transformPoint, and
// reaches the shape itself through its ShapeParams.
btTransform BulletScene::colliderPose(const ColliderRecord& r) const {
  const Transform& t = *r.transform;
  return btTransform(toBt(t.rotation()), toBt(t.transformPoint(r.collider->center)));
}

// Expresses the part in the body's frame: with an unrotated body at x = 10 and a part at x = 12,
// the result is x = 2.
btTransform BulletScene::partPose(const BodyRecord& b, const ColliderRecord& part) const {
  const Transform& t = *b.transform;
  return btTransform(toBt(t.rotation()), toBt(t.position())).inverseTimes(colliderPose(part));
}

void BulletScene::sync() {
  flush();
  // Queries made one after another with nothing moved in between skip the scan.
  if (!posesStale_ && scannedEpoch_ == Transform::poseEpoch()) return;
  syncPoses();
  // A moved collider may turn out rescaled or re-parented; settle it and place it again.
  if (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    flush();
    syncPoses();
  }
}

void BulletScene::syncPoses() {
  // Every pose change bumps the epoch once and one transform's version once. Once the counted
  // watches have shown as many changes as the epoch made, nothing further down the lists moved,
  // parts of bodies included (their changes are never counted). Changes Bullet already has (the
  // step's write-back) are never seen, so the first scan after a step runs to the end.
  const std::uint64_t epoch = Transform::poseEpoch();
  const std::uint64_t changes = posesStale_ ? ~std::uint64_t{0} : epoch - scannedEpoch_;
  posesStale_ = false;
  scannedEpoch_ = epoch;
  std::uint64_t seen = 0;
  // Dense scans: only a moved object's record is touched.
  for (std::size_t i = 0; i < activeBodies_.size() && seen < changes; ++i) {
    const PoseWatch& w = activeBodies_.pose(i);
    const unsigned moved = w.transform->poseVersion() - w.version;
    if (w.counted) seen += moved;
    if (moved != 0 || w.childParts) syncPose(activeBodies_[i]);
  }
  for (std::size_t i = 0; i < activeStandalone_.size() && seen < changes; ++i) {
    const PoseWatch& w = activeStandalone_.pose(i);
    const unsigned moved = w.transform->poseVersion() - w.version;
    if (w.counted) seen += moved;
    if (moved != 0) syncPose(activeStandalone_[i]);
  }
}

void BulletScene::syncPose(BodyRecord& b) {
  const Transform& t = *b.transform;
  const unsigned version = t.poseVersion();
  // A reference into the watch list: writing it marks this pose as handled for the next scan.
  unsigned& synced = activeBodies_.watch(b).version;
  if (version != synced) {
    synced = version;
    const btTransform x = toBt(t.position(), t.rotation());
    btRigidBody& bt = *b.bt;
    bt.setWorldTransform(x);
    // A kinematic body keeps the pose of the last step as its start, so the step gives it the
    // velocity of the motion; a dynamic body is teleported.
    if (!b.kinematic) {
      bt.setInterpolationWorldTransform(x);
      // The world inertia tensor depends on the rotation, and integrate reads it later in the same
      // step.
      bt.updateInertiaTensor();
    }
    // Within a step Bullet refreshes the bounds of every simulated body itself.
    if (!stepping_) dynamics_->updateSingleAabb(&bt);
    // Only parts on the body's own object are checked for a new scale here; syncChildParts checks
    // those on descendants.
    for (ColliderRecord* p : b.shapeParts)
      if (p->onBodyObject && shapeParamsOf(*p->collider, p->transform->lossyScale()) != p->built) queue(*p);
  }
  if (b.childParts) syncChildParts(b);
}

void BulletScene::syncChildParts(BodyRecord& b) {
  const Transform& bodyTransform = *b.transform;
  bool changed = false;
  for (std::size_t i = 0; i < b.shapeParts.size(); ++i) {
    ColliderRecord& p = *b.shapeParts[i];
    if (p.onBodyObject) continue;
    const Transform& t = *p.transform;
    const unsigned version = t.poseVersion();
    if (version == p.partVersion) continue;
    // Stored before the checks, so a part that gets queued is not examined again until it next
    // moves.
    p.partVersion = version;
    if (!t.isChildOf(bodyTransform) || shapeParamsOf(*p.collider, t.lossyScale()) != p.built) {
      queue(p);
      continue;
    }
    const btTransform local = partPose(b, p);
    const int child = static_cast<int>(i);
    if (!samePose(local, b.compound->getChildTransform(child))) {
      // The false puts off recomputing the compound's bounds, so that moving several children
      // costs one recalculation after the loop.
      b.compound->updateChildTransform(child, local, false);
      changed = true;
    }
  }
  if (changed) {
    // The compound's local bounds must be renewed first, since the world bounds are derived from
    // them.
    b.compound->recalculateLocalAabb();
    dynamics_->updateSingleAabb(b.bt.get());
  }
}

void BulletScene::syncPose(ColliderRecord& r) {
  const Transform& t = *r.transform;
  const unsigned version = t.poseVersion();
  unsigned& synced = activeStandalone_.watch(r).version;
  if (version == synced) return;
  synced = version;
  const btTransform x = colliderPose(r);
  r.object->setWorldTransform(x);
  r.object->setInterpolationWorldTransform(x);
  dynamics_->updateSingleAabb(r.object.get());
  if (shapeParamsOf(*r.collider, t.lossyScale()) != r.built) queue(r);
  // Re-parenting can carry a collider into or out of a body.
  const bool stillPlaced = r.body ? t.isChildOf(*r.body->transform) : owningBody(*r.collider) == nullptr;
  if (!stillPlaced) queue(r);
}

void BulletScene::pollChanges(ColliderRecord& r) {
  const Collider& c = *r.collider;
  if (c.isTrigger != (r.role == Role::Trigger) || shapeParamsOf(c, r.built.scale) != r.built) {
    queue(r);
    return;
  }
  if (c.center != r.builtCenter) {
    r.builtCenter = c.center;
    if (r.role == Role::Part) {
      r.body->shapeDirty = true;
      queue(*r.body);
    } else if (r.activeIndex >= 0) {
      activeStandalone_.watch(r).version = ~0u;
      posesStale_ = true;
    }
  }
  applyMaterial(r);
  const int layer = c.object().layer();
  if (layer == r.layer) return;
  r.layer = layer;
  if (r.object) {
    r.proxy.layers = layerBit(layer);
    refilter(*r.object);
  } else if (r.body) {
    BodyRecord& b = *r.body;
    b.proxy.layers = 0;
    for (ColliderRecord* p : b.shapeParts) b.proxy.layers |= layerBit(p->layer);
    refilter(*b.bt);
  }
}

void BulletScene::pollChanges() {
  for (ColliderRecord* r : activeStandalone_) pollChanges(*r);
  for (BodyRecord* b : activeBodies_) {
    for (ColliderRecord* p : b->shapeParts) pollChanges(*p);
    const RigidBody& rb = *b->rb;
    if (rb.isKinematic != b->kinematic || rb.freezeRotation != b->frozen || rb.mass != b->builtMass ||
        rb.continuousCollision != b->ccd)
      queue(*b);
  }
}

// Targets are written to the Transform, not to Bullet, so the sync that follows in step carries
// them over like any other motion. Clearing the flags makes each target count for one step.
void BulletScene::applyMoveTargets() {
  for (BodyRecord* b : activeBodies_) {
    RigidBody& rb = *b->rb;
    if (!rb.hasMoveTarget_ && !rb.hasMoveRotationTarget_) continue;
    Transform& t = *b->transform;
    if (rb.hasMoveTarget_ && rb.hasMoveRotationTarget_)
      t.setPositionAndRotation(rb.moveTarget_, rb.moveRotationTarget_);
    else if (rb.hasMoveTarget_)
      t.setPosition(rb.moveTarget_);
    else
      t.setRotation(rb.moveRotationTarget_);
    rb.hasMoveTarget_ = rb.hasMoveRotationTarget_ = false;
  }
}

void BulletScene::integrate(float dt) {
  for (BodyRecord* b : activeBodies_) {
    RigidBody& rb = *b->rb;
    if (b->kinematic) {
      rb.clearForces();
      continue;
    }
    Vec3 v = rb.velocity + rb.pendingDeltaV_;
    if (rb.useGravity) v += gravity_ * dt;
    // Dividing by 1 + drag * dt can slow a body but never reverse it, however large the drag: 10
    // with drag 0.5 and dt 0.02 becomes about 9.90. Negative drag counts as zero.
    v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
    btVector3 w(0, 0, 0);
    if (!b->frozen) {
      // Velocity changes add directly, while an angular impulse must first pass through the
      // inverse inertia. A frozen body skips both and keeps zero spin.
      w = toBt(rb.angularVelocity + rb.pendingAngularDeltaV_) +
          b->bt->getInvInertiaTensorWorld() * toBt(rb.pendingAngularImpulse_);
      w *= btScalar(1) / (btScalar(1) + std::max(rb.angularDrag, 0.0f) * dt);
    }
    b->bt->setLinearVelocity(toBt(v));
    b->bt->setAngularVelocity(w);
    // Taken before the solver runs, so it holds the speed going into a collision and not the one
    // after it.
    b->stepVelocity = toBt(v);
    // Clears what was gathered for this step, so that it is not applied again in the next.
    rb.clearForces();
  }
}

void BulletScene::writeBack() {
  for (BodyRecord* b : activeBodies_) {
    btRigidBody& bt = *b->bt;
    if (b->kinematic) {
      // The Transform drives a kinematic body, so nothing is written back to it; only the velocity
      // Bullet holds for it is kept.
      b->stepVelocity = bt.getLinearVelocity();
      continue;
    }
    RigidBody& rb = *b->rb;
    Transform& t = *b->transform;
    const btTransform& x = bt.getWorldTransform();
    if (b->frozen)
      t.setPosition(toVec3(x.getOrigin()));
    else
      t.setPositionAndRotation(toVec3(x.getOrigin()), toQuat(x.getRotation()));
    rb.velocity = toVec3(bt.getLinearVelocity());
    rb.angularVelocity = b->frozen ? Vec3(0.0f) : toVec3(bt.getAngularVelocity());
    // Records the version that this write just produced. Without it the next syncPoses would take
    // the body's own simulated motion for a teleport.
    activeBodies_.watch(*b).version = t.poseVersion();
    if (b->childParts)
      for (ColliderRecord* p : b->shapeParts)
        if (!p->onBodyObject) p->partVersion = p->transform->poseVersion();
  }
}

// The order matters: polling queues changed components and the move targets alter transforms, so
// both come before sync, which settles and places them. integrate needs the synced inertia and
// kinematic flags, and must set the velocities before Bullet steps.
void BulletScene::step(float dt) {
  flush();
  pollChanges();
  applyMoveTargets();
  // Tells syncPose to leave out the bounds update for bodies during this sync only.
  stepping_ = true;
  sync();
  stepping_ = false;
  integrate(dt);
  // Exactly one step of dt: no sub-stepping, no interpolation.
  dynamics_->stepSimulation(dt, 0, dt);
  writeBack();
  contacts_.gather(dispatcher_, matrix_, debug_);
  // Comes last, so whatever it calls finds the transforms and velocities of the finished step.
  contacts_.deliver();
}

}  // namespace dl::phys
