#pragma once
// Ray, sweep and overlap queries against a scene's Bullet world.
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace dl::phys {

class BulletScene;

struct QueryFilter {
  LayerMask mask = kDefaultRaycastLayers;
  bool triggers = false;
  const Collider* ignore = nullptr;  // a mover's own collider, left out of its sweeps and rays
};

// Rays longer than this are cut here, which keeps hit distances precise in single floats.
inline constexpr float kMaxQueryDistance = 10000.0f;

bool raycast(BulletScene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
             const QueryFilter& filter, RaycastHit& hit);
void raycastAll(BulletScene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                const QueryFilter& filter, std::vector<RaycastHit>& hits);
void overlapSphere(BulletScene& scene, const Vec3& center, float radius, const QueryFilter& filter,
                   std::vector<Collider*>& colliders);
bool sweep(BulletScene& scene, const btConvexShape& shape, const btQuaternion& rotation, const Vec3& origin,
           const Vec3& direction, float maxDistance, const QueryFilter& filter, RaycastHit& hit);

}  // namespace dl::phys
