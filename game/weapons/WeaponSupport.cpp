/*
 * Shared helpers for the weapons: sound through the parent's audio source, the main camera, the
 * limit on presses, and spawning from the pool. A missing parent, source, camera, pool or free
 * object gives null or silence.
 */
#include "game/weapons/WeaponSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/base/Tags.h"
#include "game/match/ObjectPooler.h"

namespace game {

dl::AudioSource* holderSource(const dl::Component& weapon) {
  const dl::Transform* parent = weapon.transform().parent();
  return parent ? parent->object().getComponent<dl::AudioSource>() : nullptr;
}

void playOnHolder(const dl::Component& weapon, const std::string& clip) {
  if (clip.empty()) return;
  if (dl::AudioSource* source = holderSource(weapon)) source->playOneShot(clip);
}

dl::Transform* mainCameraTransform(const dl::World& world) {
  dl::SceneObject* cam = world.findWithTag(tags::kMainCamera);
  return cam ? &cam->transform() : nullptr;
}

// After a long rest nextFireTime is pulled up to one frame ago: at time 10 with a rate of 1.5, a
// frame of 0.02 and nextFireTime 0, it becomes 9.98 and the press passes. The caller must then
// move it forward, or the next frame passes too.
bool pressAllowed(float& nextFireTime, float fireRate, const dl::Time& time) {
  const float now = static_cast<float>(time.time);
  if (now - fireRate > nextFireTime) nextFireTime = now - static_cast<float>(time.deltaTime);
  return now > nextFireTime;
}

dl::SceneObject* placeFromPool(std::string_view tag, const dl::Vec3& position) {
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  dl::SceneObject* o = pool ? pool->GetPooledObject(tag) : nullptr;
  if (!o) return nullptr;
  // Placed before it wakes, so effects that start on activation start at the right spot.
  o->transform().setPositionAndRotation(position, dl::kIdentityRotation);
  o->setActive(true);
  return o;
}

dl::SceneObject* launchFromPool(std::string_view tag, const dl::Vec3& position, const dl::Vec3& force) {
  dl::SceneObject* o = placeFromPool(tag, position);
  if (!o) return nullptr;
  if (auto* body = o->getComponent<dl::RigidBody>()) {
    // A reused body may still carry its last flight's motion, which would add to the new push.
    body->velocity = dl::Vec3(0.0f);
    body->angularVelocity = dl::Vec3(0.0f);
    body->clearForces();
    body->addForce(force);
  }
  return o;
}

}  // namespace game
