/*
 * Answers ray and convex sweep queries by walking the broadphase and testing the objects it
 * reports. castRay and castConvex each build a walk object whose process() is handed one proxy at
 * a time; castConvexAmong skips the tree and runs the same per-object sweep over a given list.
 * Each object goes to a closed-form test where one exists, otherwise to Bullet's own narrow phase.
 * The result callback's m_closestHitFraction is the shared state: it filters later hits and,
 * through m_lambda_max, shortens the rest of the walk.
 */
#include "engine/physics/bullet/WorldCasts.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet/Broadphase.h"
#include "engine/physics/bullet/ShapeRay.h"

namespace dl::phys {

namespace {

// Bullet's convex casts stop within about this of the surface; a shape farther away than this
// is surely missed.
constexpr btScalar kSweepSlack = 0.05f;

// Fills the fields Bullet's tree walk reads. From (0,0,0) to (3,0,4) the direction is (0.6,0,0.8),
// the inverses are 1.67, BT_LARGE_FLOAT and 1.25, and m_lambda_max is the path length 5. A
// zero-length path gets a zero direction and length 0, with no division by zero.
void aimAt(btBroadphaseRayCallback& walk, const btVector3& from, const btVector3& to) {
  btVector3 dir = to - from;
  const btScalar length = dir.length();
  dir = length > 0 ? dir / length : btVector3(0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    walk.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0;
  }
  walk.m_lambda_max = dir.dot(to - from);
}

struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& cb, bool nearest)
      : from(f), to(t), result(cb), nearestOnly(nearest) {
    aimAt(*this, from, to);
    length = m_lambda_max;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than fraction 0, so once the ray has hit at its very start the other
    // objects are not tested.
    if (result.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    btScalar fraction;
    btVector3 normal;
    // fraction and normal are read only in the Hit case.
    switch (rayAgainstShape(*shape, object->getWorldTransform(), from, to, fraction, normal)) {
      case ShapeRayResult::Miss:
        break;
      case ShapeRayResult::Hit:
        if (fraction < result.m_closestHitFraction) {
          // The flag true tells the callback the normal is already in world space, so it must not
          // be rotated by the object's transform.
          btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
          result.addSingleResult(hit, true);
        }
        break;
      case ShapeRayResult::Other:
        // Bullet's test reports into result itself and compares with the closest fraction there,
        // so nothing is left to do here.
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, object->getWorldTransform(), result);
        break;
    }
    // m_lambda_max is a distance along the unit direction, so the fraction is scaled by the full
    // length: a hit at 0.25 of a 20-unit ray cuts the walk at 5.001. The small surplus keeps
    // rounding from dropping an object that starts right at the hit. Callbacks that want every hit
    // must leave nearestOnly off, or farther objects are lost.
    if (nearestOnly) m_lambda_max = result.m_closestHitFraction * length + btScalar(1e-3);
    return true;
  }

  btVector3 from, to;
  btTransform fromPose, toPose;
  btCollisionWorld::RayResultCallback& result;
  bool nearestOnly;
  btScalar length = 0;
};

// Tests one object and adds at most its nearer hit. Spheres try the closed form first; an answer
// of Other leaves the switch and joins the route the remaining shapes take. allowedPenetration
// reaches only Bullet's general cast.
void sweepOne(const btConvexShape& shape, const btTransform& from, const btTransform& to,
              btCollisionObject* object, btCollisionWorld::ConvexResultCallback& result,
              btScalar allowedPenetration) {
  if (!result.needsCollision(object->getBroadphaseHandle())) return;
  const btCollisionShape* target = object->getCollisionShape();
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
    btScalar fraction;
    btVector3 normal, point;
    switch (sphereSweepAgainstShape(radius, from.getOrigin(), to.getOrigin(), *target,
                                    object->getWorldTransform(), fraction, normal, point)) {
      case ShapeRayResult::Miss:
        return;
      case ShapeRayResult::Hit:
        if (fraction < result.m_closestHitFraction) {
          btCollisionWorld::LocalConvexResult hit(object, nullptr, normal, point, fraction);
          result.addSingleResult(hit, true);
        }
        return;
      case ShapeRayResult::Other:
        break;
    }
  }
  if (!sweepMayTouch(shape, from, to.getOrigin(), *target, object->getWorldTransform(), kSweepSlack)) return;
  btCollisionWorld::objectQuerySingle(&shape, from, to, object, target, object->getWorldTransform(), result,
                                      allowedPenetration);
}

// Unlike RayWalk this one narrows after each tested object, with no flag to turn it off. It holds
// the shape and the callback by reference, so both must outlive the walk.
struct SweepWalk : btBroadphaseRayCallback {
  SweepWalk(const btConvexShape& s, const btTransform& f, const btTransform& t,
            btCollisionWorld::ConvexResultCallback& cb, btScalar allowed)
      : shape(s), from(f), to(t), result(cb), allowedPenetration(allowed) {
    aimAt(*this, from.getOrigin(), to.getOrigin());
    length = m_lambda_max;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;
    sweepOne(shape, from, to, static_cast<btCollisionObject*>(proxy->m_clientObject), result,
             allowedPenetration);
    // Sweep results are nearest-first by contract; nothing past the nearest hit can win.
    m_lambda_max = result.m_closestHitFraction * length + btScalar(1e-3);
    return true;
  }

  const btConvexShape& shape;
  btTransform from, to;
  btCollisionWorld::ConvexResultCallback& result;
  btScalar allowedPenetration;
  btScalar length = 0;
};

}  // namespace

void castRay(Broadphase& broadphase, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback, LayerMask layers, bool nearestOnly) {
  RayWalk walk(from, to, callback, nearestOnly);
  broadphase.rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0), layers);
}

void castConvex(Broadphase& broadphase, const btConvexShape& shape, const btTransform& from,
                const btTransform& to, btCollisionWorld::ConvexResultCallback& callback,
                btScalar allowedPenetration, LayerMask layers) {
  // The shape's bounds at its rotation grow every tree node the centre's path is tested against.
  btVector3 lo, hi;
  // With the origin at zero the bounds come out relative to the shape's centre: a sphere of radius
  // 0.5 gives -0.5 to 0.5 on each axis. Only the rotation in `from` is used.
  shape.getAabb(btTransform(from.getBasis(), btVector3(0, 0, 0)), lo, hi);
  SweepWalk walk(shape, from, to, callback, allowedPenetration);
  broadphase.rayTest(from.getOrigin(), to.getOrigin(), walk, lo, hi, layers);
}

void castConvexAmong(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     btCollisionWorld::ConvexResultCallback& callback, btScalar allowedPenetration,
                     btBroadphaseProxy* const* candidates, int count) {
  // A closest fraction of 0 ends the loop, as no later candidate can beat it. The candidates may
  // come in any order, and a count of 0 leaves the callback untouched.
  for (int i = 0; i < count && callback.m_closestHitFraction > btScalar(0); ++i)
    sweepOne(shape, from, to, static_cast<btCollisionObject*>(candidates[i]->m_clientObject), callback,
             allowedPenetration);
}

}  // namespace dl::phys
