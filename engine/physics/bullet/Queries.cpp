/*
 * Answers ray, sweep and sphere overlap queries in terms of colliders. Ray and sweep queries
 * reject degenerate input, sync the scene, then cast through the broadphase with a callback that
 * filters twice: whole objects by Proxy before the narrow phase, then the exact collider behind
 * each hit. Overlaps use Bullet's contact test with the same two filters, followed by sorting and
 * removal of duplicates. Results go to the caller's storage, and debug lines are recorded on
 * request.
 */
#include "engine/physics/bullet/Queries.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/BulletScene.h"
#include "engine/physics/bullet/WorldCasts.h"

namespace dl::phys {

namespace {

// Hits this close to the start are the ray beginning inside a collider, which rays ignore.
constexpr float kStartInside = 1e-5f;

const Color kRayMissColor{0.3f, 1.0f, 0.3f, 1.0f};
const Color kRayHitColor{1.0f, 0.3f, 0.3f, 1.0f};

// Whether an object is only the ignored collider: then it is skipped before the narrow phase,
// which for a sweep starting inside it would be a costly depth search thrown away afterwards.
bool onlyIgnored(const Proxy& p, const Collider* ignore) {
  if (!ignore) return false;
  if (p.collider) return p.collider->collider == ignore;
  // A body with several parts cannot be skipped whole, since its other parts may still be hit; the
  // ignored one is dropped later by the ColliderRecord overload of passes.
  return p.body && p.body->shapeParts.size() == 1 && p.body->shapeParts[0]->collider == ignore;
}

// The coarse test: a body's layers are the union of its parts' layers, so passing here does not
// yet mean that the part hit is wanted.
bool passes(const Proxy* p, const QueryFilter& filter) {
  return p && p->enabled && (filter.triggers || !p->trigger) && (p->layers & filter.mask) != 0 &&
         !onlyIgnored(*p, filter.ignore);
}

bool passes(const ColliderRecord* r, const QueryFilter& filter) {
  return r && (layerBit(r->layer) & filter.mask) != 0 && (!filter.ignore || r->collider != filter.ignore);
}

// The collider behind a ray or sweep result: compound children come as a child index.
ColliderRecord* hitCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
  const Proxy* p = proxyOf(object);
  if (!p) return nullptr;
  // The index names a child only for a compound; on a mesh it would be a triangle number. A
  // compound hit without shape info gets -1, for which colliderAt returns null, and the hit is
  // dropped.
  const int child = p->body && p->body->usesCompound && info ? info->m_triangleIndex : -1;
  return colliderAt(*p, child);
}

// For a part or a riding trigger, the hit reports the body's transform, not the collider's; a
// collider without a body reports its own.
void fill(RaycastHit& hit, const ColliderRecord& r, const Vec3& point, const Vec3& normal, float distance) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = r.collider;
  hit.object = &r.collider->object();
  hit.rigidBody = r.body ? r.body->rb : nullptr;
  hit.transform = r.body ? &r.body->rb->transform() : &r.collider->transform();
}

// Works in two modes: with a hits list it collects one hit per collider, without one it keeps only
// the nearest in best, bestNormal and m_closestHitFraction.
struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const QueryFilter& f, float len, std::vector<RaycastHit>* all)
      : filter(f), length(len), hits(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return passes(proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), filter);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderRecord* c = hitCollider(r.m_collisionObject, r.m_localShapeInfo);
    // The limit is a distance, not a fraction: on a ray of length 10000, a fraction of 1e-10 is
    // 1e-6 and is ignored. Returning the unchanged closest fraction lets the ray go on to what
    // lies behind.
    if (!passes(c, filter) || r.m_hitFraction * length <= kStartInside) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    const Vec3 normal = glm::normalize(toVec3(n));
    const float distance = r.m_hitFraction * length;
    // In this mode m_closestHitFraction is never lowered, so a near hit does not cut off farther
    // ones. The point is left at zero until raycastAll knows the final distances.
    if (hits) {
      // One hit per collider, the nearest (a mesh reports every triangle it crosses).
      for (RaycastHit& h : *hits) {
        if (h.collider != c->collider) continue;
        if (distance < h.distance) fill(h, *c, Vec3(0.0f), normal, distance);
        return m_closestHitFraction;
      }
      hits->emplace_back();
      fill(hits->back(), *c, Vec3(0.0f), normal, distance);
      return m_closestHitFraction;
    }
    // There is no comparison here: this relies on being offered only hits nearer than
    // m_closestHitFraction. Returning the new fraction shortens the rest of the search.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = c;
    bestNormal = normal;
    return r.m_hitFraction;
  }

  QueryFilter filter;
  float length;
  std::vector<RaycastHit>* hits;
  ColliderRecord* best = nullptr;
  Vec3 bestNormal{0.0f};
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& q, const QueryFilter& f, std::vector<ColliderRecord*>& out)
      : self(q), filter(f), found(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != &self && passes(proxyOf(o), filter);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points of shapes that are close but still apart; a positive distance is
    // such a gap, not an overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe may arrive on either side of the pair.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == &self ? w1 : w0;
    // Compound children and single shapes name their collider; mesh triangles fall back to the
    // object's own.
    auto* r = static_cast<ColliderRecord*>(other->getCollisionShape()->getUserPointer());
    if (!r) r = colliderAt(*proxyOf(other->getCollisionObject()), -1);
    // A collider is added once per contact point, so repeats are normal; overlapSphere removes
    // them.
    if (passes(r, filter)) found.push_back(r);
    return 0;
  }

  const btCollisionObject& self;
  QueryFilter filter;
  std::vector<ColliderRecord*>& found;
};

// Keeps the nearest accepted hit. Unlike RayCallback it has no minimum distance, so a hit at the
// very start of the sweep counts.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  explicit SweepCallback(const QueryFilter& f) : filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return passes(proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), filter);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    ColliderRecord* c = hitCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!passes(c, filter)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = c;
    point = toVec3(r.m_hitPointLocal);  // Bullet gives the world point in this field
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    normal = glm::normalize(toVec3(n));
    return r.m_hitFraction;
  }

  QueryFilter filter;
  ColliderRecord* best = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
};

// Unit direction and usable length, or false for a degenerate query.
bool prepareRay(const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  // Neither output is written in that case.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f)) return false;
  // A direction of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8); an infinite maxDistance
  // becomes kMaxQueryDistance.
  dir = direction / len;
  length = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

}  // namespace

bool raycast(BulletScene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
             const QueryFilter& filter, RaycastHit& hit) {
  Vec3 dir;
  float length;
  if (!prepareRay(direction, maxDistance, dir, length)) return false;
  scene.syncForQuery();
  const Vec3 end = origin + dir * length;
  RayCallback cb(filter, length, nullptr);
  castRay(scene.broadphase(), toBt(origin), toBt(end), cb, filter.mask, true);
  DebugRecorder& debug = scene.debug();
  if (!cb.best) {
    if (debug.wants(kDebugDrawRays)) debug.line(origin, end, kRayMissColor);
    return false;
  }
  // The fraction is relative to the cut length, not to maxDistance: 0.2 of a length of 50 is 10.
  // On a miss, hit keeps its old contents.
  const float distance = cb.m_closestHitFraction * length;
  fill(hit, *cb.best, origin + dir * distance, cb.bestNormal, distance);
  if (debug.wants(kDebugDrawRays)) debug.line(origin, hit.point, kRayHitColor);
  return true;
}

void raycastAll(BulletScene& scene, const Vec3& origin, const Vec3& direction, float maxDistance,
                const QueryFilter& filter, std::vector<RaycastHit>& hits) {
  // Cleared before the validity check, so a degenerate query gives an empty list instead of the
  // last results.
  hits.clear();
  Vec3 dir;
  float length;
  if (!prepareRay(direction, maxDistance, dir, length)) return;
  scene.syncForQuery();
  const Vec3 end = origin + dir * length;
  RayCallback cb(filter, length, &hits);
  castRay(scene.broadphase(), toBt(origin), toBt(end), cb, filter.mask, false);
  // Done after the cast because a collider's distance can still shrink while its triangles are
  // being reported.
  for (RaycastHit& h : hits) h.point = origin + dir * h.distance;
  // Insertion sort: stable (ties keep Bullet's deterministic order) and allocation-free.
  for (std::size_t i = 1; i < hits.size(); ++i)
    for (std::size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
      std::swap(hits[j], hits[j - 1]);
  DebugRecorder& debug = scene.debug();
  if (debug.wants(kDebugDrawRays)) debug.line(origin, end, hits.empty() ? kRayMissColor : kRayHitColor);
}

void overlapSphere(BulletScene& scene, const Vec3& center, float radius, const QueryFilter& filter,
                   std::vector<Collider*>& colliders) {
  colliders.clear();
  if (!(radius > 0.0f)) return;
  scene.syncForQuery();
  btSphereShape sphere(radius);
  // The probe is never added to the world; it and its sphere only need to live through this call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  // This buffer belongs to the scene and is shared between queries, so the records are copied out
  // as colliders before returning.
  std::vector<ColliderRecord*>& found = scene.queryScratch();
  found.clear();
  OverlapCallback cb(probe, filter, found);
  scene.dynamics().contactTest(&probe, cb);
  // Sorting by serial gives a repeatable order and also puts duplicates side by side, which
  // std::unique needs: serials 7, 3, 7 become 3, 7, 7 and then 3, 7.
  std::sort(found.begin(), found.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (ColliderRecord* r : found) colliders.push_back(r->collider);
  DebugRecorder& debug = scene.debug();
  if (debug.wants(kDebugDrawRays))
    scene.dynamics().debugDrawObject(probe.getWorldTransform(), &sphere, btVector3(0.3f, 1.0f, 1.0f));
}

bool sweep(BulletScene& scene, const btConvexShape& shape, const btQuaternion& rotation, const Vec3& origin,
           const Vec3& direction, float maxDistance, const QueryFilter& filter, RaycastHit& hit) {
  Vec3 dir;
  float length;
  if (!prepareRay(direction, maxDistance, dir, length)) return false;
  scene.syncForQuery();
  const btTransform from(rotation, toBt(origin));
  // Both ends share one rotation, so the shape slides without turning.
  const btTransform to(rotation, toBt(origin + dir * length));
  SweepCallback cb(filter);
  castConvex(scene.broadphase(), shape, from, to, cb, 0.0f, filter.mask);
  DebugRecorder& debug = scene.debug();
  if (debug.wants(kDebugDrawRays)) {
    const float shown = cb.best ? cb.m_closestHitFraction * length : length;
    debug.line(origin, origin + dir * shown, cb.best ? kRayHitColor : kRayMissColor);
  }
  if (!cb.best) return false;
  // The point comes from the callback because a wide shape touches away from the path of its
  // origin. The distance is how far the shape travelled, not the gap from origin to point.
  fill(hit, *cb.best, cb.point, cb.normal, cb.m_closestHitFraction * length);
  return true;
}

}  // namespace dl::phys
