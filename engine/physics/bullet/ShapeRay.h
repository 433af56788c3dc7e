#pragma once
// Exact ray and sphere-sweep tests against boxes, spheres and capsules, and a quick test that a
// swept shape misses one. Bullet answers all of these with an iterative convex cast, which costs a
// microsecond or more even for a clear miss.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

namespace dl::phys {

enum class ShapeRayResult {
  Miss,   // no hit, or the ray starts inside (rays ignore what they start in)
  Hit,    // fraction and normal are set
  Other,  // not a shape answered here
};

// The segment from `from` to `to`; `fraction` along it, `normal` in world space.
ShapeRayResult rayAgainstShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                               const btVector3& to, btScalar& fraction, btVector3& normal);

// A sphere of `radius` moving from `from` to `to`: where it first touches the shape (as a
// fraction of the way), the shape's normal there and the touching point, all in world space.
// Other when the shape is not one answered here or the sphere starts touching it.
ShapeRayResult sphereSweepAgainstShape(btScalar radius, const btVector3& from, const btVector3& to,
                                       const btCollisionShape& shape, const btTransform& pose,
                                       btScalar& fraction, btVector3& normal, btVector3& point);

// False only when `cast`, moving without turning from `from` to `to`, surely stays clear of
// `shape` by more than `slack`; true whenever it may touch (or the shape is not one answered).
bool sweepMayTouch(const btConvexShape& cast, const btTransform& from, const btVector3& to,
                   const btCollisionShape& shape, const btTransform& pose, btScalar slack);

}  // namespace dl::phys
