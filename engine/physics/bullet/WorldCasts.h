#pragma once
// Rays and convex sweeps through the broadphase: what btCollisionWorld::rayTest and
// convexSweepTest do, with rays and sphere sweeps meeting boxes, spheres and capsules in closed
// form, other sweeps skipping what they surely miss before Bullet's convex cast, trees without
// the wanted layers skipped, and (for nearest-hit callbacks) the walk cut at the nearest hit.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/LayerMask.h"

namespace dl::phys {

class Broadphase;

// `nearestOnly`: the callback keeps only its nearest hit, so farther objects need no test.
void castRay(Broadphase& broadphase, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback, LayerMask layers, bool nearestOnly);

// The shape keeps its rotation; `to` only moves it. The callback keeps the nearest hit (as every
// Bullet sweep callback does), so the walk stops looking past it.
void castConvex(Broadphase& broadphase, const btConvexShape& shape, const btTransform& from,
                const btTransform& to, btCollisionWorld::ConvexResultCallback& callback,
                btScalar allowedPenetration, LayerMask layers);

// The same sweep against only these objects: for a caller that knows nothing else can be met.
void castConvexAmong(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     btCollisionWorld::ConvexResultCallback& callback, btScalar allowedPenetration,
                     btBroadphaseProxy* const* candidates, int count);

}  // namespace dl::phys
