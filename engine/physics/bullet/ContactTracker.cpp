/*
 * Reads Bullet's contact manifolds after a step and turns them into sorted lists of collider
 * pairs, then calls the behaviours on both sides. Gathering must come before delivery, since
 * delivery consumes the lists it fills. Solid pairs are compared with the previous step's keys to
 * mark first contacts, while trigger pairs are merged with the previous step's list to find enters
 * and exits. The lists hold raw record pointers, so a record has to be forgotten here before it is
 * freed.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/DebugRecorder.h"

namespace dl::phys {

namespace {

// Callers pass the lower serial first, so a pair has one key whichever way Bullet orders it:
// serials 3 and 7 give 0x0000000300000007. Widening before the shift matters, as shifting a 32-bit
// value by 32 is undefined.
std::uint64_t pairKey(const ColliderRecord& a, const ColliderRecord& b) {
  return (std::uint64_t{a.serial} << 32) | b.serial;
}

// Still in the simulation: enabled, active, and its body too.
bool simulated(const ColliderRecord& r) {
  if (!r.collider || !r.collider->isActiveAndEnabled()) return false;
  return !r.body || r.body->rb->isActiveAndEnabled();
}

Vec3 velocityOf(const ColliderRecord& r) {
  return r.body ? toVec3(r.body->stepVelocity) : Vec3(0.0f);
}

// Every live behaviour on the collider's object and, for a collider on a descendant of its body,
// on the body's object. Index loops: a callback may add components.
template <typename Guard, typename Fn>
void forEachReceiver(const ColliderRecord& side, Guard&& keepGoing, Fn&& fn) {
  SceneObject* objects[2] = {&side.collider->object(), side.body ? &side.body->rb->object() : nullptr};
  if (objects[1] == objects[0]) objects[1] = nullptr;
  for (SceneObject* o : objects) {
    if (!o) continue;
    for (std::size_t i = 0; i < o->components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
      if (!b || !b->isActiveAndEnabled()) continue;
      if (!keepGoing()) return;
      fn(*b);
    }
  }
}

}  // namespace

void ContactTracker::gather(btCollisionDispatcher& dispatcher, const LayerMatrix& matrix,
                            DebugRecorder& debug) {
  points_.clear();
  overlaps_.clear();
  const bool drawContacts = debug.wants(kDebugDrawContacts);
  std::uint32_t order = 0;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const Proxy* p0 = proxyOf(m->getBody0());
    const Proxy* p1 = proxyOf(m->getBody1());
    if (!p0 || !p1 || !p0->enabled || !p1->enabled) continue;
    const bool trigger = p0->trigger || p1->trigger;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Distance is negative when the shapes penetrate, so 0.004 and -0.02 both count as touching,
      // while 0.02 does not.
      if (pt.getDistance() >= kContactOffset) continue;
      // Colliders are resolved per point, not per manifold: a body with several colliders can have
      // points from different collider pairs in one manifold.
      ColliderRecord* c0 = colliderAt(*p0, pt.m_index0);
      ColliderRecord* c1 = colliderAt(*p1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (!matrix.collide(layerBit(c0->layer), layerBit(c1->layer))) continue;
      // With serials 9 and 4 for c0 and c1, a becomes c1. Bullet's normal points toward c0, now b,
      // so it is negated below to keep pointing toward a.
      const bool swapped = c0->serial > c1->serial;
      ColliderRecord* a = swapped ? c1 : c0;
      ColliderRecord* b = swapped ? c0 : c1;
      if (trigger) {
        overlaps_.push_back({pairKey(*a, *b), a, b});
        continue;
      }
      // Bullet's normal points from body1 toward body0.
      const Vec3 n = toVec3(pt.m_normalWorldOnB);
      ContactPoint cp;
      cp.point = toVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      cp.normal = swapped ? -n : n;
      cp.separation = pt.getDistance();
      points_.push_back({pairKey(*a, *b), order++, a, b, cp});
      if (drawContacts) debug.line(cp.point, cp.point + n * 0.25f, Color(1.0f, 0.2f, 0.2f, 1.0f));
    }
  }
  // std::sort is not stable, so the order field keeps a pair's points in the sequence they were
  // gathered.
  std::sort(points_.begin(), points_.end(), [](const PointEntry& x, const PointEntry& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  std::sort(overlaps_.begin(), overlaps_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  // A trigger pair was pushed once per point; sorting made the copies adjacent, which std::unique
  // needs.
  overlaps_.erase(std::unique(overlaps_.begin(), overlaps_.end(),
                              [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  overlaps_.end());
}

void ContactTracker::deliver() {
  delivering_ = true;
  touchingNext_.clear();
  // Each pass handles one run of equal keys: keys 5, 5, 5, 8 give the ranges [0, 3) and [3, 4).
  // Runs come in ascending order, so touchingNext_ ends up sorted, as the binary search of the
  // next step requires.
  for (std::size_t i = 0; i < points_.size();) {
    std::size_t end = i + 1;
    while (end < points_.size() && points_[end].key == points_[i].key) ++end;
    const std::uint64_t key = points_[i].key;
    touchingNext_.push_back(key);
    deliverContact(i, end, !std::binary_search(touching_.begin(), touching_.end(), key));
    i = end;
  }
  // Swapped only after the loop, so lookups above see the previous step's pairs alone.
  touching_.swap(touchingNext_);
  deliverTriggers();
  delivering_ = false;
}

void ContactTracker::deliverContact(std::size_t begin, std::size_t end, bool first) {
  ColliderRecord& a = *points_[begin].a;
  ColliderRecord& b = *points_[begin].b;
  auto valid = [&] { return simulated(a) && simulated(b); };
  if (!valid()) return;

  Contact c;
  c.first = first;
  // Points beyond the fixed capacity of the contact are dropped, the last gathered first.
  c.pointCount = static_cast<int>(std::min<std::size_t>(end - begin, c.points.size()));
  const Vec3 va = velocityOf(a);
  const Vec3 vb = velocityOf(b);

  // a's side: normals as gathered.
  c.other = &b.collider->object();
  c.otherCollider = b.collider;
  c.thisCollider = a.collider;
  c.relativeVelocity = va - vb;
  for (std::size_t k = 0; k < static_cast<std::size_t>(c.pointCount); ++k)
    c.points[k] = points_[begin + k].point;
  forEachReceiver(a, valid, [&](Behaviour& r) { PhysicsCallbacks::contact(r, c); });

  // b's side: the same points seen from the other object.
  c.other = &a.collider->object();
  c.otherCollider = a.collider;
  c.thisCollider = b.collider;
  c.relativeVelocity = vb - va;
  // Flips the normals in place, so a's receivers must have been served already.
  for (std::size_t k = 0; k < static_cast<std::size_t>(c.pointCount); ++k) c.points[k].normal *= -1.0f;
  forEachReceiver(b, valid, [&](Behaviour& r) { PhysicsCallbacks::contact(r, c); });
}

void ContactTracker::deliverTriggers() {
  // Walk this step's and the last step's sorted pairs together. Kept pairs are compacted into
  // overlaps_ as we go; a new pair whose side already left is dropped so it can enter later.
  exits_.clear();
  // With previous keys 2, 5 and current keys 5, 9, pair 2 exits, 5 is kept silently and 9 enters.
  // Since keep never passes i, compaction overwrites only entries already read.
  std::size_t keep = 0;
  std::size_t p = 0;
  for (std::size_t i = 0; i < overlaps_.size(); ++i) {
    const Pair cur = overlaps_[i];
    while (p < overlapsPrev_.size() && overlapsPrev_[p].key < cur.key) exits_.push_back(overlapsPrev_[p++]);
    const bool continuing = p < overlapsPrev_.size() && overlapsPrev_[p].key == cur.key;
    if (continuing) {
      ++p;
      overlaps_[keep++] = cur;
      continue;
    }
    auto valid = [&] { return simulated(*cur.a) && simulated(*cur.b); };
    if (!valid()) continue;
    // Stored before the callbacks: if one of them disables a side and cuts the enters short, the
    // pair still gets its exit later.
    overlaps_[keep++] = cur;
    forEachReceiver(*cur.a, valid,
                    [&](Behaviour& r) { PhysicsCallbacks::triggerEnter(r, *cur.b->collider); });
    forEachReceiver(*cur.b, valid,
                    [&](Behaviour& r) { PhysicsCallbacks::triggerEnter(r, *cur.a->collider); });
  }
  while (p < overlapsPrev_.size()) exits_.push_back(overlapsPrev_[p++]);
  overlaps_.resize(keep);
  overlapsPrev_.swap(overlaps_);

  // Exits skip the simulated test, since a side having left is often the very reason for them.
  // Receivers must still be active themselves.
  auto always = [] { return true; };
  for (const Pair& e : exits_) {
    forEachReceiver(*e.a, always, [&](Behaviour& r) { PhysicsCallbacks::triggerExit(r, *e.b->collider); });
    forEachReceiver(*e.b, always, [&](Behaviour& r) { PhysicsCallbacks::triggerExit(r, *e.a->collider); });
  }
}

void ContactTracker::forget(const ColliderRecord& record) {
  assert(!delivering_ && "colliders are destroyed at the end of the frame, never during callbacks");
  exits_.clear();
  auto involved = [&](const Pair& pr) { return pr.a == &record || pr.b == &record; };
  for (const Pair& pr : overlapsPrev_)
    if (involved(pr)) exits_.push_back(pr);
  // Removed before the callbacks run, so the next delivery cannot report the same exit again.
  overlapsPrev_.erase(std::remove_if(overlapsPrev_.begin(), overlapsPrev_.end(), involved),
                      overlapsPrev_.end());
  // Points of the last step are spent; drop them so nothing can reach the dying record.
  points_.clear();
  overlaps_.clear();
  auto always = [] { return true; };
  for (const Pair& e : exits_) {
    forEachReceiver(*e.a, always, [&](Behaviour& r) { PhysicsCallbacks::triggerExit(r, *e.b->collider); });
    forEachReceiver(*e.b, always, [&](Behaviour& r) { PhysicsCallbacks::triggerExit(r, *e.a->collider); });
  }
  exits_.clear();
}

// With the previous-step lists emptied too, a pair that still touches afterwards would count as
// new.
void ContactTracker::clear() {
  points_.clear();
  touching_.clear();
  touchingNext_.clear();
  overlaps_.clear();
  overlapsPrev_.clear();
  exits_.clear();
}

}  // namespace dl::phys
