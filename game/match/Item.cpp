/*
 * Carries a pickup from its first frame to its end: it settles on the ground below, turns in
 * place, and goes when the player's collider enters its trigger. The kPickups row for itemType
 * supplies both the CNController method to call and the wording of the floating text, which is
 * borrowed from the ObjectPooler. A missing sound, pool or label costs only that effect, and the
 * pickup still counts.
 */
#include "game/match/Item.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/Layers.h"
#include "game/base/PoolKeys.h"
#include "game/base/Tags.h"
#include "game/match/AudioEffect.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"
#include "game/match/Pickups.h"
#include "game/match/TextEffect.h"

namespace game {

namespace {

AudioEffect* sceneAudioEffect(dl::World& world) {
  dl::SceneObject* o = world.find("AudioEffect");
  return o ? o->getComponent<AudioEffect>() : nullptr;
}

}  // namespace

DL_REGISTER_COMPONENT(Item, dl::Behaviour) {
  t.field("itemType", &Item::itemType);
  t.field("audioEffect", &Item::audioEffect);
  t.field("settleDistance", &Item::settleDistance);
}

void Item::onCreate() {
  if (!audioEffect) audioEffect = sceneAudioEffect(world());
  mTransform = &transform();
}

void Item::onStart() {
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  if (!physics || settleDistance <= 0.0f) return;
  // Shots in flight are no floor.
  constexpr dl::LayerMask kFloors = dl::kDefaultRaycastLayers & ~((dl::LayerMask{1} << layers::kPlayerShot) |
                                                                  (dl::LayerMask{1} << layers::kEnemyShot) |
                                                                  (dl::LayerMask{1} << layers::kBossShot));
  constexpr float kLift = 0.1f;  // starts a little up, so a pickup lying on the floor finds it
  const dl::Vec3 at = mTransform->position();
  // With settleDistance 5 the ray starts 0.1 up and runs 5.1, so it ends exactly 5 below the
  // pickup. On a miss the pickup keeps its height.
  const auto hit = physics->raycast(at + dl::Vec3(0.0f, kLift, 0.0f), dl::Vec3(0.0f, -1.0f, 0.0f),
                                    settleDistance + kLift, kFloors);
  if (hit) mTransform->setPosition({at.x, hit->point.y, at.z});
}

void Item::onFrame() {
  // At 30 degrees a second a full turn takes 12 seconds.
  mTransform->rotate({0.0f, kSpinDegreesPerSecond * time().dt(), 0.0f});
}

void Item::onTriggerEnter(dl::Component& otherCollider) {
  if (taken_ || !otherCollider.object().compareTag(tags::kPlayer)) return;
  auto* player = otherCollider.object().getComponentInParent<CNController>();
  if (!player) {
    dl::log::warn("pickup '{}': the player has no controller", object().name());
    return;
  }
  // A first-aid kit would bring a dead player back to positive hit points, and the next hit
  // would run the death sequence a second time.
  if (player->hp <= 0) return;
  // Set only after the checks above, so a touch that is turned away leaves the pickup to be taken
  // later.
  taken_ = true;
  if (!audioEffect) audioEffect = sceneAudioEffect(world());  // it may come later in the scene
  if (audioEffect) audioEffect->playItemSound();
  // An itemType outside 0 to 7 has no row: nothing is given, yet the pickup is still used up.
  if (const PickupKind* kind = pickupOf(itemType)) {
    (player->*kind->take)();
    showText(otherCollider, pickupText(*kind, LanguageManager::mLanguage));
  }
  world().destroy(object());
}

void Item::showText(const dl::Component& playerCollider, const std::string& str) {
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  dl::SceneObject* o = pool ? pool->GetPooledObject(pool::kTextEffect) : nullptr;
  if (!o) return;  // the pickup counts without its floating text
  const dl::Transform& t = playerCollider.transform();
  if (auto* effect = o->getComponent<TextEffect>()) {
    // For a player at the origin facing level along +z this is (0, -2, 10).
    effect->pos3D = t.position() + t.forward() * kTextAhead + dl::Vec3(0.0f, -kTextBelow, 0.0f);
    effect->timeShowText = kTextSeconds;
    dl::Text* label = effect->text ? effect->text : o->getComponent<dl::Text>();
    if (label) label->text = str;
  }
  // Activated last, because TextEffect::onEnable works out its rise speed from timeShowText.
  o->setActive(true);
}

}  // namespace game
