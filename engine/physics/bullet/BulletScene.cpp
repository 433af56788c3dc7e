/*
 * Keeps a Bullet world matching the registered Collider and RigidBody components. Component
 * reports put records on dirty lists, and flush() settles those: a collider gets a shape and a
 * role, either its own Bullet object (static or trigger) or a part of the body above it, and then
 * bodies are rebuilt from their live parts. Disabled objects stay in the Bullet world, parked with
 * a zero filter group and mask, and setSimulated switches them on and off. Records, components and
 * Bullet objects refer to each other by raw pointer, so links are cut before their targets are
 * freed, and replaced shapes wait in retired_ until no body uses them.
 */
#include "engine/physics/bullet/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"

namespace dl::phys {

namespace {

// Simulated objects match every group; parked ones none, so no Bullet query or sweep sees them.
constexpr int kAllGroups = -1;

// Materials mix by average, so a bouncy ball still bounces on a plain floor.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  // Bounciness 0.8 against 0 gives 0.4; Bullet's default product would give 0.
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Removes every occurrence and does nothing if there is none. The order of the rest is kept, which
// matters for body parts: the first one supplies the material.
template <typename T>
void eraseValue(std::vector<T*>& list, const T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <typename T>
bool containsValue(const std::vector<T*>& list, const T* value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Frees a record in constant time by moving the last one into its slot. Freeing index 1 of four
// moves record 3 to slot 1 and sets its index to 1. `item` is destroyed here, so the caller must
// have dropped every other pointer to it.
template <typename T>
void freeRecord(std::vector<std::unique_ptr<T>>& list, T& item) {
  const auto i = static_cast<std::size_t>(item.index);
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = static_cast<int>(i);
  }
  list.pop_back();
}

}  // namespace

BulletScene::BulletScene(World& world) : world_(world) {
  // Sphere pairs in closed form instead of the general convex search.
  sphereSecond_.m_swapped = true;
  // Bullet looks algorithms up by ordered shape pair, so both orders are registered; the second
  // uses the swapped variant because its sphere comes second.
  for (const int other : {BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
    dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, other, &sphereFirst_);
    dispatcher_.registerCollisionCreateFunc(other, SPHERE_SHAPE_PROXYTYPE, &sphereSecond_);
  }
  // The world keeps pointers to these members, so it is created after them and reset first in the
  // destructor.
  dynamics_ = std::make_unique<DynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
  // Gravity and damping are ours (see integrate); Bullet only solves contacts and moves.
  dynamics_->setGravity(btVector3(0, 0, 0));
  // We refresh the bounds of what moved; sleeping statics stay untouched each step.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
  // Find new pairs once per step, tree against tree, rather than at every moved object.
  broadphase_.m_deferedcollide = true;
  dynamics_->setDebugDrawer(&debug_);
  // These two callbacks are Bullet globals shared by every scene in the process; each scene
  // installs the same functions.
  gCalculateCombinedFrictionCallback = &averageFriction;
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  PairFilter::installChildFilter();
}

// Components may outlive the scene, so their back pointers are cleared. Every Bullet object leaves
// the world before its record, which owns it, is freed. Parts have no object of their own and are
// skipped.
BulletScene::~BulletScene() {
  contacts_.clear();
  for (auto& b : bodies_) {
    b->rb->record_ = nullptr;
    b->rb->scene_ = nullptr;
    dynamics_->removeRigidBody(b->bt.get());
  }
  for (auto& c : colliders_) {
    c->collider->record_ = nullptr;
    c->collider->scene_ = nullptr;
    if (c->object) dynamics_->removeCollisionObject(c->object.get());
  }
  bodies_.clear();
  colliders_.clear();
  retired_.clear();
  dynamics_.reset();
}

// ---- what components report -------------------------------------------------------------

void BulletScene::colliderEnabled(Collider& collider) {
  queue(recordFor(collider));
}

// Nothing is parked here: the record is queued, and resolve reads the component's state when the
// flush comes. Disabling and enabling again before that costs one settle at most.
void BulletScene::colliderDisabled(Collider& collider) {
  if (collider.record_) queue(*collider.record_);
}

void BulletScene::colliderDestroyed(Collider& collider) {
  if (collider.record_) destroyRecord(*collider.record_);
}

void BulletScene::bodyEnabled(RigidBody& body) {
  queue(recordFor(body));
}

void BulletScene::bodyDisabled(RigidBody& body) {
  if (body.record_) queue(*body.record_);
}

void BulletScene::bodyDestroyed(RigidBody& body) {
  if (body.record_) destroyRecord(*body.record_);
}

// ---- records ----------------------------------------------------------------------------

ColliderRecord& BulletScene::recordFor(Collider& collider) {
  // Finds or creates the record. A new one has no role and no shape until it is resolved, so
  // callers must queue it.
  if (collider.record_) return *collider.record_;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = &collider;
  r->transform = &collider.transform();
  r->serial = nextSerial_++;
  r->index = static_cast<int>(colliders_.size());
  r->proxy.collider = r.get();
  r->proxy.matrix = &matrix_;
  collider.record_ = r.get();
  collider.scene_ = this;
  colliders_.push_back(std::move(r));
  return *colliders_.back();
}

// Finds or creates the record of a body. A new body enters the Bullet world at once but parked,
// with an empty shape, so that the later remove and add calls and setSimulated find it there with
// a broadphase handle.
BodyRecord& BulletScene::recordFor(RigidBody& body) {
  if (body.record_) return *body.record_;
  auto b = std::make_unique<BodyRecord>();
  b->rb = &body;
  b->transform = &body.transform();
  b->serial = nextSerial_++;
  b->index = static_cast<int>(bodies_.size());
  b->proxy.body = b.get();
  b->proxy.matrix = &matrix_;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b->empty);
  b->bt = std::make_unique<btRigidBody>(info);
  b->bt->setUserPointer(&b->proxy);
  b->bt->setDamping(0, 0);
  b->bt->setFlags(0);  // no gyroscopic terms: bodies turn as their angular velocity says
  b->bt->forceActivationState(DISABLE_SIMULATION);
  dynamics_->addRigidBody(b->bt.get(), 0, 0);
  body.record_ = b.get();
  body.scene_ = this;
  bodies_.push_back(std::move(b));
  BodyRecord& ref = *bodies_.back();
  // Colliders placed before this body existed may be its parts now.
  scratchColliders_.clear();
  // Only colliders that already have a record are queued; others look up their body when they
  // first register. The owner is checked because a nearer body lower in the hierarchy keeps its
  // own colliders.
  body.object().getComponentsInChildren<Collider>(scratchColliders_, true);
  for (Collider* c : scratchColliders_)
    if (c->record_ && owningBody(*c) == &body) queue(*c->record_);
  queue(ref);
  return ref;
}

// The flag keeps a record on the list at most once. Whoever takes a record off the list must clear
// the flag or free the record, or later changes would be ignored.
void BulletScene::queue(ColliderRecord& r) {
  if (r.queued) return;
  r.queued = true;
  dirtyColliders_.push_back(&r);
}

void BulletScene::queue(BodyRecord& b) {
  if (b.queued) return;
  b.queued = true;
  dirtyBodies_.push_back(&b);
}

// Finds the nearest body, starting at the collider's own object and going up. A disabled body
// still owns its colliders, while one being destroyed is passed over so they can move to the next
// one up.
RigidBody* BulletScene::owningBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    for (const auto& c : t->object().components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && !rb->dying_) return rb;
  return nullptr;
}

void BulletScene::flush() {
  if (!dirtyColliders_.empty() || !dirtyBodies_.empty()) posesStale_ = true;
  // Colliders go first because resolving one updates its body's part list and queues the body, so
  // a body with several changed parts is rebuilt once. The flag is cleared before resolve so that
  // a record can be queued again while it is being settled.
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    // Index loops: settling one record may queue others.
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
      ColliderRecord* r = dirtyColliders_[i];
      r->queued = false;
      resolve(*r);
    }
    dirtyColliders_.clear();
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
      BodyRecord* b = dirtyBodies_[i];
      b->queued = false;
      resolve(*b);
    }
    dirtyBodies_.clear();
  }
  // By now every body that held a replaced shape has been rebuilt, so nothing in the records uses
  // these any more.
  retired_.clear();
}

// ---- colliders --------------------------------------------------------------------------

void BulletScene::resolve(ColliderRecord& r) {
  Collider& c = *r.collider;
  RigidBody* rb = owningBody(c);
  BodyRecord* body = rb ? &recordFor(*rb) : nullptr;
  // A trigger stays a separate object even under a body; it rides along and does not add to the
  // body's shape.
  Role want = c.isTrigger ? Role::Trigger : (body ? Role::Part : Role::Static);
  if (want == Role::Part && c.shape() == ColliderShape::Mesh) {
    if (!r.warned)
      log::warn("MeshCollider on '{}' is under a RigidBody; mesh colliders are static only",
                c.object().path());
    r.warned = true;
    want = Role::Unsupported;
  }

  bool shapeChanged = false;
  if (want != Role::Unsupported) {
    const ShapeParams params = shapeParamsOf(c, c.transform().lossyScale());
    // A shape that failed to build leaves the pointer null, so it is tried again each time the
    // record is resolved.
    if (!r.shape.shape || params != r.built) {
      shapeChanged = true;
      if (!rebuildShape(r, params)) want = Role::Unsupported;
    }
  }
  // The shape is settled before this because place hands it to a new Bullet object. A failed build
  // arrives here as Unsupported, which takes the old object out of the world.
  if (want != r.role || body != r.body) {
    unplace(r);
    place(r, want, body);
  }
  const bool centerChanged = c.center != r.builtCenter;
  r.builtCenter = c.center;
  const bool layerChanged = c.object().layer() != r.layer;
  r.layer = c.object().layer();
  applyMaterial(r);

  const bool live = c.isActiveAndEnabled();
  switch (r.role) {
    case Role::Static:
    case Role::Trigger: {
      // Set before setSimulated, whose refilter looks for pairs under the new layers.
      r.proxy.layers = layerBit(r.layer);
      const bool wasOn = r.proxy.enabled;
      // A trigger under a disabled body is parked with it, even if the trigger itself is enabled.
      setSimulated(r, live && (!body || body->rb->isActiveAndEnabled()));
      // An object that has just been switched on was refiltered by setSimulated; only one that
      // stayed on still needs it after a layer change.
      if (wasOn && r.proxy.enabled && layerChanged) refilter(*r.object);
      // A new center shifts the pose though the transform has not moved, so the watched version is
      // spoiled to make the next pose scan treat it as moved.
      if (centerChanged && r.activeIndex >= 0) activeStandalone_.watch(r).version = ~0u;
      break;
    }
    case Role::Part:
      r.onBodyObject = &c.object() == &body->rb->object();
      if (shapeChanged || centerChanged || layerChanged) body->shapeDirty = true;
      // The body's Bullet shape still points at the replaced shape. Unlike shapeDirty, which can
      // wait while the body is parked, this forces a rebuild even then.
      if (shapeChanged && containsValue(body->shapeParts, &r)) body->shapeStale = true;
      // Queued even when nothing above changed, because the part may just have been enabled or
      // disabled, which changes the body's list of live parts.
      queue(*body);
      break;
    case Role::None:
    case Role::Unsupported:
      break;
  }
}

bool BulletScene::rebuildShape(ColliderRecord& r, const ShapeParams& params) {
  ShapeHolder fresh;
  r.built = params;
  const bool ok = buildShape(*r.collider, params, fresh);
  if (ok) fresh.shape->setUserPointer(&r);
  // The old shape may still sit in a body's shape or a Bullet algorithm until the flush ends.
  if (r.shape.shape) retired_.push_back(std::move(r.shape));
  r.shape = std::move(fresh);
  // Removing and adding the object drops the pairs and algorithms made for the old shape, and the
  // filter it had is restored. After a failed build the object keeps the old shape, held in
  // retired_, until resolve unplaces it.
  if (ok && r.object) {
    const bool on = r.proxy.enabled;
    dynamics_->removeCollisionObject(r.object.get());
    r.object->setCollisionShape(r.shape.shape.get());
    dynamics_->addCollisionObject(r.object.get(), on ? kAllGroups : 0, on ? kAllGroups : 0);
  }
  return ok;
}

// Expects a record without a role, as unplace leaves it. Everything is placed parked; resolve
// switches it on later through setSimulated.
void BulletScene::place(ColliderRecord& r, Role role, BodyRecord* body) {
  r.role = role;
  r.body = body;
  r.proxy.body = body;
  r.proxy.trigger = role == Role::Trigger;
  r.proxy.dynamic = body && !body->kinematic;
  r.proxy.enabled = false;
  switch (role) {
    case Role::Static:
    case Role::Trigger: {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(r.shape.shape.get());
      object->setUserPointer(&r.proxy);
      // A trigger under a body moves with it, hence kinematic; without a body it is static.
      int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      if (role == Role::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      object->setCollisionFlags(flags);
      object->setWorldTransform(colliderPose(r));
      object->forceActivationState(DISABLE_SIMULATION);
      dynamics_->addCollisionObject(object.get(), 0, 0);
      r.object = std::move(object);
      // A new Bullet object has default material values. With -1 here, the applyMaterial call
      // later in resolve sees a difference from any non-negative material and copies it over.
      r.builtFriction = r.builtBounciness = -1.0f;
      if (body) body->triggers.push_back(&r);
      break;
    }
    case Role::Part:
      body->parts.push_back(&r);
      body->shapeDirty = true;
      queue(*body);
      break;
    case Role::None:
    case Role::Unsupported:
      break;
  }
}

// Undoes place, and does nothing harmful on a record that has no role yet. It queues the old body,
// so a caller about to free that body must take it off the dirty list again.
void BulletScene::unplace(ColliderRecord& r) {
  if (r.object) {
    setSimulated(r, false);
    dynamics_->removeCollisionObject(r.object.get());
    r.object.reset();
  }
  if (BodyRecord* b = r.body) {
    eraseValue(b->parts, &r);
    eraseValue(b->triggers, &r);
    // shapeParts lists what the body's Bullet shape was built from and may still name this record
    // until the rebuild.
    if (containsValue(b->shapeParts, &r)) b->shapeDirty = true;
    queue(*b);
  }
  r.role = Role::None;
  r.body = nullptr;
  r.proxy.body = nullptr;
  r.proxy.trigger = false;
  r.proxy.dynamic = false;
  r.proxy.enabled = false;
  r.onBodyObject = false;
}

void BulletScene::applyMaterial(ColliderRecord& r) {
  const Collider& c = *r.collider;
  if (c.friction == r.builtFriction && c.bounciness == r.builtBounciness) return;
  r.builtFriction = c.friction;
  r.builtBounciness = c.bounciness;
  if (r.object) {
    r.object->setFriction(c.friction);
    r.object->setRestitution(c.bounciness);
  }
  // A body takes the material of its first part.
  if (r.body && !r.body->shapeParts.empty() && r.body->shapeParts.front() == &r) {
    r.body->bt->setFriction(c.friction);
    r.body->bt->setRestitution(c.bounciness);
  }
}

void BulletScene::setSimulated(ColliderRecord& r, bool on) {
  if (!r.object || r.proxy.enabled == on) return;
  btCollisionObject& o = *r.object;
  btBroadphaseProxy* handle = o.getBroadphaseHandle();
  // Must change before refilter, which reads it to decide whether to look for new pairs.
  r.proxy.enabled = on;
  if (on) {
    // The pose is refreshed because the transform may have moved while the object was parked. The
    // interpolation pose is set too, so the jump does not look like motion.
    const btTransform x = colliderPose(r);
    o.setWorldTransform(x);
    o.setInterpolationWorldTransform(x);
    // Riding triggers move every step; statics sleep so Bullet leaves their bounds alone.
    o.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    handle->m_collisionFilterGroup = kAllGroups;
    handle->m_collisionFilterMask = kAllGroups;
    refilter(o);
    // The watch counts moves only if no listed record already follows this transform.
    activeStandalone_.add(r, *r.transform, false, !watched(*r.transform));
  } else {
    handle->m_collisionFilterGroup = 0;
    handle->m_collisionFilterMask = 0;
    refilter(o);
    o.forceActivationState(DISABLE_SIMULATION);
    activeStandalone_.remove(r);
  }
}

void BulletScene::refilter(btCollisionObject& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  if (!handle) return;
  // Existing pairs were accepted under the old filter or layers, so they go, along with their
  // contacts. A parked object stops here and gets no new ones.
  dynamics_->getPairCache()->removeOverlappingPairsContainingProxy(handle, &dispatcher_);
  const Proxy* p = proxyOf(&object);
  if (!p || !p->enabled) return;
  // A forced bounds update makes the broadphase look for partners again even if nothing moved.
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // Bullet widens bounds by the same threshold when it updates them itself, so pairs about to
  // touch are found early.
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  broadphase_.setAabbForceUpdate(handle, lo - margin, hi + margin, &dispatcher_);
}

void BulletScene::destroyRecord(ColliderRecord& r) {
  contacts_.forget(r);
  if (r.queued) eraseValue(dirtyColliders_, &r);
  BodyRecord* body = r.body;
  const bool inBodyShape = body && containsValue(body->shapeParts, &r);
  unplace(r);
  // The body's Bullet shape must let go of this collider's shape before it is freed.
  if (inBodyShape) {
    // unplace has just queued the body. It is settled now rather than at the next flush, because
    // this record's shape is freed below; resolve sees a listed part that is gone and rebuilds
    // even a parked body.
    if (body->queued) eraseValue(dirtyBodies_, body);
    body->queued = false;
    resolve(*body);
  }
  r.collider->record_ = nullptr;
  r.collider->scene_ = nullptr;
  retired_.clear();
  freeRecord(colliders_, r);
}

// ---- bodies -----------------------------------------------------------------------------

void BulletScene::resolve(BodyRecord& b) {
  // Settings are compared with the values last built, so a change made while the body is parked is
  // noticed once it is live again.
  const bool live = b.rb->isActiveAndEnabled();
  scratchParts_.clear();
  for (ColliderRecord* p : b.parts)
    if (p->collider->isActiveAndEnabled()) scratchParts_.push_back(p);
  bool stale = b.shapeStale;
  for (ColliderRecord* p : b.shapeParts) stale |= !containsValue(b.parts, p);
  // A parked body keeps its shape (pooled objects cycle for free) unless a part is gone.
  if (stale || (live && (b.shapeDirty || scratchParts_ != b.shapeParts))) {
    rebuildBodyShape(b);
  } else if (live && (b.rb->isKinematic != b.kinematic || b.rb->freezeRotation != b.frozen ||
                      b.rb->mass != b.builtMass || b.rb->continuousCollision != b.ccd)) {
    // Re-adding with the filter it had keeps a parked body parked; setSimulated below makes any
    // switch.
    const bool on = b.proxy.enabled;
    dynamics_->removeRigidBody(b.bt.get());
    applyBodySettings(b);
    dynamics_->addRigidBody(b.bt.get(), on ? kAllGroups : 0, on ? kAllGroups : 0);
  }
  setSimulated(b, live);
  // Triggers have no place in the body's shape, so they are switched here to follow its state.
  for (ColliderRecord* t : b.triggers) setSimulated(*t, live && t->collider->isActiveAndEnabled());
}

// Relies on resolve having just filled scratchParts_ with the live parts. With no live part the
// body keeps its empty shape.
void BulletScene::rebuildBodyShape(BodyRecord& b) {
  const bool on = b.proxy.enabled;
  dynamics_->removeRigidBody(b.bt.get());
  b.shapeParts = scratchParts_;
  b.childParts = false;
  b.usesCompound = false;
  btCollisionShape* shape = &b.empty;
  const std::size_t n = b.shapeParts.size();
  // A single centered part on the body's own object needs no offset, so its shape is used
  // directly. This spares the compound and is also the one case in which applyBodySettings can
  // turn on sweeping.
  if (n == 1 && b.shapeParts[0]->onBodyObject && b.shapeParts[0]->collider->center == Vec3(0.0f)) {
    shape = b.shapeParts[0]->shape.shape.get();
  } else if (n > 0) {
    if (!b.compound) b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
    // Taking children from the back avoids Bullet's swap of the last child into the freed slot.
    while (b.compound->getNumChildShapes() > 0)
      b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (ColliderRecord* p : b.shapeParts) {
      b.compound->addChildShape(partPose(b, *p), p->shape.shape.get());
      p->partVersion = p->transform->poseVersion();
      b.childParts |= !p->onBodyObject;
    }
    shape = b.compound.get();
    b.usesCompound = true;
  }
  b.bt->setCollisionShape(shape);
  // The body carries the union of its parts' layers, so a pair is not ruled out while one of its
  // parts could still collide.
  b.proxy.layers = 0;
  for (ColliderRecord* p : b.shapeParts) b.proxy.layers |= layerBit(p->layer);
  if (n > 0) {
    b.bt->setFriction(b.shapeParts[0]->collider->friction);
    b.bt->setRestitution(b.shapeParts[0]->collider->bounciness);
  }
  // Comes after setCollisionShape, since the inertia is computed from the shape.
  applyBodySettings(b);
  dynamics_->addRigidBody(b.bt.get(), on ? kAllGroups : 0, on ? kAllGroups : 0);
  b.shapeDirty = false;
  b.shapeStale = false;
  if (b.activeIndex >= 0) activeBodies_.watch(b).childParts = b.childParts;
}

// The body is out of the Bullet world while its flags and mass change.
void BulletScene::applyBodySettings(BodyRecord& b) {
  RigidBody& rb = *b.rb;
  btRigidBody& bt = *b.bt;
  // These copies are what resolve compares against to notice a changed setting.
  b.kinematic = rb.isKinematic;
  b.frozen = rb.freezeRotation;
  b.builtMass = rb.mass;
  b.ccd = rb.continuousCollision;
  if (b.kinematic) {
    bt.setMassProps(0, btVector3(0, 0, 0));
  } else {
    const btScalar mass = rb.effectiveMass();
    btVector3 inertia(mass, mass, mass);  // a shapeless body still needs some
    if (bt.getCollisionShape() != &b.empty) bt.getCollisionShape()->calculateLocalInertia(mass, inertia);
    bt.setMassProps(mass, inertia);
  }
  // setMassProps marks a massless body static; kinematic is the flag we want instead.
  int flags = bt.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  bt.setCollisionFlags(flags);
  bt.updateInertiaTensor();
  bt.setAngularFactor(b.frozen || b.kinematic ? 0.0f : 1.0f);
  bt.setDamping(0, 0);
  // Zero for a compound or shapeless body, which leaves it without sweeping.
  const float inner = !b.usesCompound && !b.shapeParts.empty() ? b.shapeParts[0]->shape.innerRadius : 0.0f;
  if (!b.kinematic && b.ccd && inner > 0.0f) {
    // Sweep whenever a step moves the body more than its inner radius, with a sphere just
    // inside it so the sweep stops before the shape itself sinks in.
    bt.setCcdMotionThreshold(inner);
    // With an inner radius of 0.5, a step longer than 0.5 is swept with a sphere of radius 0.45.
    bt.setCcdSweptSphereRadius(inner * 0.9f);
  } else {
    // A zero threshold turns Bullet's sweep off; the sphere radius then has no effect.
    bt.setCcdMotionThreshold(0);
  }
  b.proxy.dynamic = !b.kinematic;
  // Riding triggers copy this flag when placed, so a switch between kinematic and dynamic must
  // reach them too.
  for (ColliderRecord* t : b.triggers) t->proxy.dynamic = !b.kinematic;
  if (b.proxy.enabled) bt.forceActivationState(DISABLE_DEACTIVATION);
}

void BulletScene::setSimulated(BodyRecord& b, bool on) {
  if (b.proxy.enabled == on) return;
  btRigidBody& bt = *b.bt;
  btBroadphaseProxy* handle = bt.getBroadphaseHandle();
  b.proxy.enabled = on;
  if (on) {
    const Transform& t = *b.transform;
    const btTransform x = toBt(t.position(), t.rotation());
    bt.setWorldTransform(x);
    bt.setInterpolationWorldTransform(x);
    // Velocity comes from the component because parking zeroes Bullet's copy. A kinematic body
    // starts at rest.
    bt.setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(b.rb->velocity));
    bt.setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(b.rb->angularVelocity));
    bt.setInterpolationLinearVelocity(bt.getLinearVelocity());
    bt.setInterpolationAngularVelocity(bt.getAngularVelocity());
    bt.clearForces();
    // The world-space inertia depends on the rotation set above.
    bt.updateInertiaTensor();
    // Never sleeping: every dynamic body answers forces and teleports at once.
    bt.forceActivationState(DISABLE_DEACTIVATION);
    // Parts may have moved relative to the body while it was parked, so their recorded versions
    // are spoiled to have them posed again.
    for (ColliderRecord* p : b.shapeParts) p->partVersion = ~0u;
    handle->m_collisionFilterGroup = kAllGroups;
    handle->m_collisionFilterMask = kAllGroups;
    refilter(bt);
    activeBodies_.add(b, t, b.childParts, !watched(t));
  } else {
    handle->m_collisionFilterGroup = 0;
    handle->m_collisionFilterMask = 0;
    refilter(bt);
    bt.forceActivationState(DISABLE_SIMULATION);
    // Only Bullet's copy is cleared; the component keeps its velocity for the next time the body
    // is switched on.
    bt.setLinearVelocity(btVector3(0, 0, 0));
    bt.setAngularVelocity(btVector3(0, 0, 0));
    b.stepVelocity.setZero();
    activeBodies_.remove(b);
  }
}

void BulletScene::destroyRecord(BodyRecord& b) {
  if (b.queued) eraseValue(dirtyBodies_, &b);
  // Takes the body off the active list, which would otherwise keep a pointer to the freed record.
  setSimulated(b, false);
  dynamics_->removeRigidBody(b.bt.get());
  // Its colliders fall to the next body up, or become static.
  scratchParts_.assign(b.parts.begin(), b.parts.end());
  scratchParts_.insert(scratchParts_.end(), b.triggers.begin(), b.triggers.end());
  for (ColliderRecord* p : scratchParts_) {
    unplace(*p);
    queue(*p);
  }
  if (b.queued) eraseValue(dirtyBodies_, &b);  // unplace queued it again
  b.rb->record_ = nullptr;
  b.rb->scene_ = nullptr;
  freeRecord(bodies_, b);
}

// ---- settings and debug -----------------------------------------------------------------

void BulletScene::setLayerCollision(int a, int b, bool collide) {
  if (matrix_.get(a, b) == collide) return;
  matrix_.set(a, b, collide);
  // Only simulated objects need new pairs; parked ones are refiltered when they are switched on.
  for (BodyRecord* body : activeBodies_) refilter(*body->bt);
  for (ColliderRecord* r : activeStandalone_) refilter(*r->object);
}

void BulletScene::drawColliders() {
  const btVector3 dynamicColor(0.3f, 1.0f, 0.3f);
  const btVector3 kinematicColor(0.3f, 0.6f, 1.0f);
  const btVector3 staticColor(0.7f, 0.7f, 0.7f);
  const btVector3 triggerColor(1.0f, 0.9f, 0.2f);
  // A body is drawn once with its whole shape, while its triggers are standalone and drawn by the
  // second loop. Parked objects are in neither list.
  for (BodyRecord* b : activeBodies_)
    dynamics_->debugDrawObject(b->bt->getWorldTransform(), b->bt->getCollisionShape(),
                               b->kinematic ? kinematicColor : dynamicColor);
  for (ColliderRecord* r : activeStandalone_)
    dynamics_->debugDrawObject(r->object->getWorldTransform(), r->object->getCollisionShape(),
                               r->role == Role::Trigger ? triggerColor : staticColor);
}

}  // namespace dl::phys
