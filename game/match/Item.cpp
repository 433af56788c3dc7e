#include "game/match/Item.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/match/AudioEffect.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"
#include "game/match/TextEffect.h"
#include "game/base/LanguageManager.h"
#include "game/base/Tags.h"
#include "game/base/PoolKeys.h"

namespace game {

namespace {

struct Pickup {
  void (CNController::*take)();
  const char* chinese;
  const char* english;
};

// By ItemType.
constexpr Pickup kPickups[] = {
    {&CNController::addPistol, "+80子弹 手枪", "+80 bullet PISTOL"},
    {&CNController::addAK47, "+50子弹 AK47帕拉丁", "+50 Bullet M4A1 Paradin"},
    {&CNController::addM4A1RedDragon, "+50子弹 汤姆逊红龙", "+50 Bullet M4A1 Red Dragon"},
    {&CNController::addM4A1DK, "+ 50子弹 M4A1黑暗骑士", "+50 Bullet M4A1 DarkKnight"},
    {&CNController::add2Gun, "+80子弹 双枪MP5", "+80 Bullet Two Gun"},
    {&CNController::addShotGun, "+5 火箭", "+5 rocket"},
    {&CNController::addPumpkin, "+5 手雷", "+5 grenade"},
    {&CNController::incHP, "+500 生命值", "+500 HP"},
};

AudioEffect* sceneAudioEffect(dl::World& world) {
  dl::SceneObject* o = world.find("AudioEffect");
  return o ? o->getComponent<AudioEffect>() : nullptr;
}

}  // namespace

DL_REGISTER_COMPONENT(Item, dl::Behaviour) {
  t.field("itemType", &Item::itemType);
  t.field("audioEffect", &Item::audioEffect);
}

void Item::onCreate() {
  if (!audioEffect) audioEffect = sceneAudioEffect(world());
  mTransform = &transform();
}

void Item::onFrame() {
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
  taken_ = true;
  if (!audioEffect) audioEffect = sceneAudioEffect(world());  // it may come later in the scene
  if (audioEffect) audioEffect->playItemSound();
  const int type = static_cast<int>(itemType);
  if (type >= 0 && type < static_cast<int>(std::size(kPickups))) {
    const Pickup& p = kPickups[type];
    (player->*p.take)();
    showText(otherCollider, LanguageManager::mLanguage == Language::Chinese ? p.chinese : p.english);
  }
  world().destroy(object());
}

void Item::showText(const dl::Component& playerCollider, const std::string& str) {
  ObjectPooler* pool = ObjectPooler::SharedInstance;
  dl::SceneObject* o = pool ? pool->GetPooledObject(pool::kTextEffect) : nullptr;
  if (!o) return;  // the pickup counts without its floating text
  const dl::Transform& t = playerCollider.transform();
  if (auto* effect = o->getComponent<TextEffect>()) {
    effect->pos3D = t.position() + t.forward() * 10.0f + dl::Vec3(0.0f, -2.0f, 0.0f);
    effect->timeShowText = kTextSeconds;
    dl::Text* label = effect->text ? effect->text : o->getComponent<dl::Text>();
    if (label) label->text = str;
  }
  o->setActive(true);
}

}  // namespace game
