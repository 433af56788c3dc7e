/*
 * Spends a pooled shot: activation starts its lifetime, and the first contact or the end of that
 * lifetime deactivates the object, whichever comes sooner. A contact passes through onContact to
 * onHit, where bulletType picks the single-target or the blast path. Damage travels as a message
 * that the receiver is free to ignore, and the effect comes from the pool at the shot's own
 * position.
 */
#include "game/weapons/MyBullet.h"

#include "engine/core/Contact.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TrailRenderer.h"
#include "game/base/PoolKeys.h"
#include "game/base/Tags.h"
#include "game/match/HitMarker.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(MyBullet, dl::Behaviour) {
  t.field("damage", &MyBullet::damage);
  t.field("LifeTime", &MyBullet::LifeTime);
  t.field("radius", &MyBullet::radius);
  t.field("type", &MyBullet::bulletType);
}

void MyBullet::onCreate() {
  mTransform = &transform();
  trailRender = object().getComponentInChildren<dl::TrailRenderer>(true);
}

void MyBullet::onEnable() {
  // A reused shot has been moved since its last flight; an uncleared trail would stretch from
  // there to the muzzle.
  if (trailRender) trailRender->clear();
  startRoutine(expire());
}

void MyBullet::onStart() {
  // The first frame starts the lifetime again too, but the one started on activation ends
  // first, and putting the shot away stops both.
  if (trailRender) trailRender->clear();
  startRoutine(expire());
}

dl::Routine MyBullet::expire() {
  co_await dl::waitSeconds(LifeTime);
  deactivate();
}

void MyBullet::deactivate() {
  object().setActive(false);
}

void MyBullet::onContact(const dl::Contact& contact) {
  // Once deactivate() has run, a further contact is ignored, so one shot cannot spend itself
  // twice.
  if (!contact.first || !contact.other || !object().activeInHierarchy()) return;
  onHit(*contact.other);
}

void MyBullet::onHit(dl::SceneObject& other) {
  if (bulletType == BulletType::Rocket)
    explode();
  else
    hitNormal(other);
  deactivate();
}

void MyBullet::hitNormal(dl::SceneObject& other) {
  placeFromPool(other.compareTag(tags::kTerrain) ? pool::kSmoke : pool::kBlood, transform().position());
  world().sendMessage(other, "damage", damage, dl::SendOptions::DontRequireReceiver);
  HitMarker::confirmHit(other);
}

void MyBullet::explode() {
  const dl::Vec3 at = transform().position();
  placeFromPool(pool::kExplosion, at);
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  // Without physics the explosion is still shown, but nothing is hurt.
  if (!physics) return;
  physics->overlapSphere(at, radius, inBlast_);
  const dl::SceneObject* enemyHit = nullptr;  // one mark per blast, however many it catches
  for (dl::Collider* c : inBlast_) {
    dl::SceneObject& hit = c->object();
    if (hit.compareTag(tags::kTerrain)) continue;
    // Everything caught takes the full damage; distance from the centre does not reduce it.
    world().sendMessage(hit, "damage", damage, dl::SendOptions::DontRequireReceiver);
    if (!enemyHit && HitMarker::isEnemy(hit)) enemyHit = &hit;
  }
  if (enemyHit) HitMarker::confirmHit(*enemyHit);
}

}  // namespace game
