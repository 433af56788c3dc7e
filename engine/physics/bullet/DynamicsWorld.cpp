/*
 * Moves the non-static bodies at the end of a Bullet step and halts fast ones at their first
 * impact. gatherPartners first turns the pair cache into one partner range per sweepable body.
 * integrateTransforms then predicts each pose, and where the motion exceeds the body's threshold
 * it sweeps a sphere along the path, with ClampSweep choosing which hits count. A hit shortens the
 * motion to the fraction reached; otherwise the body takes its full predicted pose.
 */
#include "engine/physics/bullet/DynamicsWorld.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

#include "engine/physics/bullet/Broadphase.h"
#include "engine/physics/bullet/WorldCasts.h"

namespace dl::phys {

namespace {

// The body's sweep: what it pairs with and responds to, nearest hit moving into it.
struct ClampSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClampSweep(btCollisionObject* self, const btVector3& from, const btVector3& to,
             btOverlappingPairCache* pairs, btDispatcher* dispatcher, btScalar allowed)
      : ClosestConvexResultCallback(from, to),
        me(self),
        pairCache(pairs),
        dispatch(dispatcher),
        allowedPenetration(allowed) {}

  // Returning 1 for a rejected hit leaves m_closestHitFraction alone, so a surface that does not
  // count cannot hide a real one behind it.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitCollisionObject == me || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    // Moving away from the surface (or only a little into it) is no impact.
    if (r.m_hitNormalLocal.dot(m_convexToWorld - m_convexFromWorld) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == me || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    // The base class compares only group and mask bits. When the pair cache has its own filter,
    // the sweep must obey it too, or a body would stop at things it never pairs with.
    if (pairCache->getOverlapFilterCallback() &&
        !pairCache->needsBroadphaseCollision(proxy, me->getBroadphaseHandle()))
      return false;
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return dispatch->needsCollision(me, other) && dispatch->needsResponse(me, other);
  }

  btCollisionObject* me;
  btOverlappingPairCache* pairCache;
  btDispatcher* dispatch;
  btScalar allowedPenetration;
};

// Bullet's convex casts stop within a millimetre of a surface.
constexpr btScalar kCastTolerance = 0.01f;

// Whether a sphere of radius r moving from a to b stays inside the box [lo, hi].
bool sweepInside(const btVector3& a, const btVector3& b, btScalar r, const btVector3& lo,
                 const btVector3& hi) {
  // A straight path has its extremes at its two ends, so testing those is enough. With a.x = 0,
  // b.x = 2 and r = 0.5, the box must reach from -0.5 to 2.5 on x; exactly touching still counts
  // as inside.
  for (int i = 0; i < 3; ++i)
    if (std::min(a[i], b[i]) - r < lo[i] || std::max(a[i], b[i]) + r > hi[i]) return false;
  return true;
}

// Must accept at least every body that integrateTransforms may sweep among its partners. One
// refused here gets an empty range, and its sweep would then meet nothing.
bool needsSweep(const btRigidBody& body) {
  return body.getCcdSquareMotionThreshold() != 0 && body.isActive() && !body.isStaticOrKinematicObject();
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, Broadphase* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

// One pass over the pair cache, counted then filled: no lookups per body, no allocation once the
// lists have grown to size.
void DynamicsWorld::gatherPartners() {
  const int objects = getNumCollisionObjects();
  // The extra entry holds the total, so the last object's range has an end as well.
  partnerStart_.assign(static_cast<std::size_t>(objects) + 1, 0);
  btOverlappingPairCache* cache = m_broadphasePairCache->getOverlappingPairCache();
  const int pairs = cache->getNumOverlappingPairs();
  const btBroadphasePair* pair = pairs > 0 ? cache->getOverlappingPairArrayPtr() : nullptr;
  // Gives the counter of a proxy's body, or null for an object that needs no sweep. Both passes
  // below rely on it answering the same way, so body state and world indices must not change
  // between them.
  auto slot = [&](const btBroadphaseProxy* proxy) -> int* {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body || !needsSweep(*body)) return nullptr;
    const int index = object->getWorldArrayIndex();
    return index >= 0 && index < objects ? &partnerStart_[static_cast<std::size_t>(index)] : nullptr;
  };
  for (int i = 0; i < pairs; ++i) {
    // Both sides are counted, so two fast bodies each list the other.
    if (int* n = slot(pair[i].m_pProxy0)) ++*n;
    if (int* n = slot(pair[i].m_pProxy1)) ++*n;
  }
  // Running totals make each entry the end of its range; filling backwards from there leaves it
  // at the start, and the next entry (or the total) is the end.
  for (int i = 1; i < objects; ++i) partnerStart_[i] += partnerStart_[i - 1];
  partnerStart_[objects] = objects > 0 ? partnerStart_[objects - 1] : 0;
  partners_.resize(static_cast<std::size_t>(partnerStart_[objects]));
  // Counts of 2, 0 and 3 became the ends 2, 2, 5 and the total 5. Each write steps its end down
  // first, leaving 0, 2, 2, 5: ranges [0,2), [2,2) and [2,5).
  for (int i = 0; i < pairs; ++i) {
    if (int* n = slot(pair[i].m_pProxy0)) partners_[static_cast<std::size_t>(--*n)] = pair[i].m_pProxy1;
    if (int* n = slot(pair[i].m_pProxy1)) partners_[static_cast<std::size_t>(--*n)] = pair[i].m_pProxy0;
  }
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  // Has to run before the loop, which reads the ranges by world array index.
  gatherPartners();
  btTransform predicted;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    body->predictIntegratedTransform(timeStep, predicted);
    // Both sides stay squared to avoid a root: a threshold of 0.5 is held as 0.25, so a motion of
    // 0.4 (0.16) is not swept and one of 0.6 (0.36) is.
    const btScalar motion2 = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
    const btScalar threshold2 = body->getCcdSquareMotionThreshold();
    if (getDispatchInfo().m_useContinuous && threshold2 != 0 && threshold2 < motion2 &&
        body->getCollisionShape()->isConvex()) {
      ClampSweep sweep(body, body->getWorldTransform().getOrigin(), predicted.getOrigin(),
                       m_broadphasePairCache->getOverlappingPairCache(), m_dispatcher1,
                       getDispatchInfo().m_allowedCcdPenetration);
      // The callback starts with Bullet's default group and mask, so the body's own must be copied
      // in before the cast.
      sweep.m_collisionFilterGroup = body->getBroadphaseProxy()->m_collisionFilterGroup;
      sweep.m_collisionFilterMask = body->getBroadphaseProxy()->m_collisionFilterMask;
      btSphereShape sphere(body->getCcdSweptSphereRadius());
      btTransform to = predicted;
      // Keeping the starting rotation makes the sweep a pure translation.
      to.setBasis(body->getWorldTransform().getBasis());
      const btBroadphaseProxy* own = body->getBroadphaseHandle();
      const btScalar allowed = getDispatchInfo().m_allowedCcdPenetration;
      const int index = body->getWorldArrayIndex();
      if (sweepInside(body->getWorldTransform().getOrigin(), to.getOrigin(),
                      body->getCcdSweptSphereRadius() + kCastTolerance, own->m_aabbMin, own->m_aabbMax)) {
        const int begin = partnerStart_[static_cast<std::size_t>(index)];
        const int end = partnerStart_[static_cast<std::size_t>(index) + 1];
        castConvexAmong(sphere, body->getWorldTransform(), to, sweep, allowed, partners_.data() + begin,
                        end - begin);
      } else {
        // No layers are culled in this walk; ClampSweep::needsCollision does the filtering.
        castConvex(broadphase_, sphere, body->getWorldTransform(), to, sweep, allowed, kAllLayers);
      }
      // On a hit the pose is integrated again for the shorter time: a fraction of 0.25 in a step
      // of 0.02 moves the body for 0.005. The rest of the motion is dropped, but the velocity is
      // not changed here, so the next step's contact still has it to work with.
      if (sweep.hasHit() && sweep.m_closestHitFraction < 1) {
        body->setHitFraction(sweep.m_closestHitFraction);
        body->predictIntegratedTransform(timeStep * body->getHitFraction(), predicted);
        body->setHitFraction(0);
        body->proceedToTransform(predicted);
        continue;
      }
    }
    body->proceedToTransform(predicted);
  }
}

}  // namespace dl::phys
