#include "game/enemies/BulletEnemy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/PoolKeys.h"
#include "game/base/Tags.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"

namespace game {

DL_REGISTER_COMPONENT(BulletEnemy, MyBullet) {}

namespace {

const dl::MessageId& damageMessage() {
  static const dl::MessageId id("damage");
  return id;
}

// A free effect from the pool at the shot's place and turn; nothing when the pool has none.
void effectAt(std::string_view key, const dl::Transform& shot) {
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  dl::SceneObject* effect = pool ? pool->GetPooledObject(key) : nullptr;
  if (!effect) return;
  // Placed before it wakes, so an effect that starts on activation starts here.
  effect->transform().setPositionAndRotation(shot.position(), shot.rotation());
  effect->setActive(true);
}

}  // namespace

void BulletEnemy::setOrigin(const dl::Vec3& at) {
  origin_ = at;
  hasOrigin_ = true;
}

void BulletEnemy::onEnable() {
  hasOrigin_ = false;  // a pooled shot forgets its last shooter
  MyBullet::onEnable();
}

void BulletEnemy::tellOrigin(dl::SceneObject& player) const {
  if (!hasOrigin_) return;
  if (auto* body = player.getComponent<CNController>()) body->damageFrom(origin_);
}

void BulletEnemy::onHit(dl::SceneObject& other) {
  if (bulletType == BulletType::Rocket)
    explode();
  else
    hitNormal(other);
  deactivate();
}

void BulletEnemy::hitNormal(dl::SceneObject& other) {
  const bool player = other.compareTag(tags::kPlayer);
  effectAt(player ? pool::kBlood : pool::kSmoke, transform());
  if (player) tellOrigin(other);
  world().sendMessage(other, damageMessage(), damage, dl::SendOptions::DontRequireReceiver);
}

void BulletEnemy::explode() {
  effectAt(pool::kExplosion, transform());
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  if (!physics) return;
  physics->overlapSphere(transform().position(), kBlastRadius, inBlast_);
  for (dl::Collider* c : inBlast_) {
    dl::SceneObject& hit = c->object();
    if (!hit.compareTag(tags::kPlayer)) continue;
    tellOrigin(hit);
    world().sendMessage(hit, damageMessage(), damage, dl::SendOptions::DontRequireReceiver);
    return;  // the player once, however many of its colliders are in the blast
  }
}

}  // namespace game
