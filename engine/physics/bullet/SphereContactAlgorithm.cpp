/*
 * Finds the nearest contact between a sphere and a capsule or box in closed form and reports it to
 * Bullet. The dispatcher creates the algorithm through CreateFunc, and the object holds one
 * manifold from construction to destruction. Each processCollision call measures the gap from the
 * shape's surface to the sphere's centre, subtracts the radius, and adds at most one point. The
 * swapped flag says that the sphere is body1, which decides how the normal and point are
 * expressed.
 */
#include "engine/physics/bullet/SphereContactAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace dl::phys {

SphereContactAlgorithm::SphereContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
  manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
}

SphereContactAlgorithm::~SphereContactAlgorithm() {
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

// The manifold is only lent to the list; this object still releases it.
void SphereContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_) manifolds.push_back(manifold_);
}

namespace {

// The point of the shape nearest to `centre`, and the unit direction from it toward the centre
// (out of the shape). False for shapes not answered here.
bool nearestOnShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                    btVector3& nearest, btVector3& out, btScalar& gap) {
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis());
    const btScalar half = capsule.getHalfHeight();
    // The half height spans the core without its caps, so clamping picks the nearest core point,
    // which is a cap centre for positions past either end.
    const btScalar along = std::clamp((centre - pose.getOrigin()).dot(axis), -half, half);
    const btVector3 core = pose.getOrigin() + axis * along;
    const btVector3 diff = centre - core;
    const btScalar length = diff.length();
    // Any direction will do when the centre is on the core.
    out = length > SIMD_EPSILON ? diff / length : btVector3(1, 0, 0);
    nearest = core + out * capsule.getRadius();
    gap = length - capsule.getRadius();
    return true;
  }
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    const btVector3 local = pose.invXform(centre);
    btVector3 clamped = local;
    clamped.setMax(-half);
    clamped.setMin(half);
    const btVector3 diff = local - clamped;
    const btScalar length = diff.length();
    btVector3 localOut;
    // Clamping leaves a centre inside the box unchanged, so there is no difference vector to
    // normalise.
    if (length > SIMD_EPSILON) {
      localOut = diff / length;
      gap = length;
    } else {
      // Inside: out through the nearest face.
      int axis = 0;
      // The face with the least depth wins, the lower axis on a tie. Half extents (1, 2, 3) with
      // the centre at (0.5, 0, -2.8) give depths 0.5, 2 and 0.2, so the way out is -z with gap
      // -0.2.
      for (int i = 1; i < 3; ++i)
        if (half[i] - std::abs(local[i]) < half[axis] - std::abs(local[axis])) axis = i;
      localOut = btVector3(0, 0, 0);
      localOut[axis] = local[axis] < 0 ? -1 : 1;
      clamped[axis] = localOut[axis] * half[axis];
      gap = -(half[axis] - std::abs(local[axis]));
    }
    nearest = pose(clamped);
    out = pose.getBasis() * localOut;
    return true;
  }
  return false;
}

}  // namespace

void SphereContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* result) {
  if (!manifold_) return;
  // Must precede addContactPoint, which stores into the manifold set here.
  result->setPersistentManifold(manifold_);
  const btCollisionObjectWrapper* sphereSide = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* otherSide = swapped_ ? body0 : body1;
  // The cast is unchecked: the swapped flag must match the side that holds the sphere.
  const auto* sphere = static_cast<const btSphereShape*>(sphereSide->getCollisionShape());
  const btVector3 centre = sphereSide->getWorldTransform().getOrigin();
  btVector3 nearest, out;
  btScalar gap;
  if (!nearestOnShape(*otherSide->getCollisionShape(), otherSide->getWorldTransform(), centre, nearest, out,
                      gap))
    return;
  // With radius 0.5, a gap of 0.6 leaves 0.1 of clearance, and a gap of 0.4 gives -0.1, an
  // overlap.
  const btScalar distance = gap - sphere->getRadius();
  // Points a little apart are kept too, as Bullet's general routine keeps them: the solver
  // needs them just before the touch.
  const btScalar keep =
      std::max(manifold_->getContactBreakingThreshold(), result->m_closestPointDistanceThreshold);
  if (distance > keep) {
    // No new point is added, but older ones are still updated to the bodies' current poses and
    // dropped once they have drifted too far.
    result->refreshContactPoints();
    return;
  }
  // Bullet wants the normal on body1 (pointing toward body0) and the point on body1.
  if (swapped_)
    result->addContactPoint(-out, centre - out * sphere->getRadius(), distance);
  else
    result->addContactPoint(out, nearest, distance);
  result->refreshContactPoints();
}

btCollisionAlgorithm* SphereContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  // The memory comes from the dispatcher, so the object is built in place and must be returned
  // through the dispatcher, not deleted.
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereContactAlgorithm));
  return new (memory) SphereContactAlgorithm(ci, body0, body1, m_swapped);
}

}  // namespace dl::phys
