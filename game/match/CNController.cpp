/*
 * Moves the player's body and keeps its hit points, ammunition pickups and HUD labels. Each
 * physics step walks it on the ground or steers it in the air; a jump clears `grounded` and a
 * contact below the feet sets it again. Damage, healing and pickups come in as messages and end in
 * the shared static labels. onCreate sets up camera, hit points and labels before any of this
 * runs, and onStart retries labels still missing. At zero hit points the death sequence disables
 * scripts and renderers, stops the enemies and ends the match as lost.
 */
#include "game/match/CNController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Contact.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/DrawnWeapon.h"
#include "game/base/LanguageManager.h"
#include "game/base/MatchOutcome.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/base/WeaponSlots.h"
#include "game/match/Hud.h"
#include "game/match/HurtFeedback.h"
#include "game/match/Pickups.h"

namespace game {

namespace {

// 1/√2, so two full axes give a direction of length 1: 0.7071² + 0.7071² is about 1.
constexpr float kDiagonal = 0.7071f;
constexpr float kGroundBelow = 1.2f;   // contacts this far below the body's origin are the ground
constexpr float kLeavingSpeed = 1.0f;  // m/s upwards, away from what the body touches
constexpr float kAimRange = 200.0f;
constexpr float kJumpSpeed = 6.0f;
constexpr float kRunFactor = 10.0f * 1.5f;
constexpr float kAirAcceleration = 8.0f;
// The input layer's actions the body answers.
constexpr dl::InputAction kJumpAction = dl::InputAction::Jump;
constexpr dl::InputAction kRunAction = dl::InputAction::Run;

bool isRenderer(dl::Behaviour* b) {
  return dynamic_cast<dl::MeshRenderer*>(b) || dynamic_cast<dl::ParticleSystem*>(b) ||
         dynamic_cast<dl::TrailRenderer*>(b);
}

// Engine parts that keep working on a dead player: the body, its sounds and the view. Every
// other behaviour on the player is one of the game's scripts.
bool isEnginePart(dl::Behaviour* b) {
  // A new engine component that should keep working after the player's death has to be listed
  // here, or deathSequence disables it as if it were a script.
  return dynamic_cast<dl::RigidBody*>(b) || dynamic_cast<dl::Collider*>(b) ||
         dynamic_cast<dl::AudioSource*>(b) || dynamic_cast<dl::AudioListener*>(b) ||
         dynamic_cast<dl::Camera*>(b) || dynamic_cast<dl::Light*>(b) || dynamic_cast<dl::Animation*>(b) ||
         dynamic_cast<dl::Graphic*>(b) || isRenderer(b);
}

}  // namespace

DL_REGISTER_COMPONENT(CNController, dl::Behaviour) {
  t.field("movementSpeed", &CNController::movementSpeed);
  t.field("inAirControl", &CNController::inAirControl);
  t.field("maxVelocityChange", &CNController::maxVelocityChange);
  t.field("grounded", &CNController::grounded);
  t.field("limitDiagonalSpeed", &CNController::limitDiagonalSpeed);
  t.field("playerWeapons", &CNController::playerWeapons);
  t.field("concrete", &CNController::concrete);
  t.field("textToast", &CNController::textToast);
  t.field("painSound", &CNController::painSound);
  t.field("die", &CNController::die);
  t.field("audioSource", &CNController::audioSource);
  t.field("HP", &CNController::HP);
  t.field("hp", &CNController::hp);
  t.field("rigidBody", &CNController::rigidBody);
  t.field("imgTarget", &CNController::imgTarget);
  t.field("isMoving", &CNController::isMoving);
  t.field("step", &CNController::step);
  t.field("audioStepLengthWalk", &CNController::audioStepLengthWalk);
  t.field("joystick", &CNController::joystick);
  // Messages are sent by string, so a method can be renamed freely, while changing the quoted name
  // cuts off whoever sends it.
  t.message("damage", &CNController::damage);
  t.message("PlayerDamage", &CNController::PlayerDamage);
  t.message("JumpAction", &CNController::JumpAction);
  t.message("RunAction", &CNController::RunAction);
  t.message("resetHP", &CNController::resetHP);
  t.message("incHP", &CNController::incHP);
  t.message("showToast", &CNController::showToast);
  t.message("addPistol", &CNController::addPistol);
  t.message("addAK47", &CNController::addAK47);
  t.message("addM4A1RedDragon", &CNController::addM4A1RedDragon);
  t.message("addM4A1DK", &CNController::addM4A1DK);
  t.message("add2Gun", &CNController::add2Gun);
  t.message("addShotGun", &CNController::addShotGun);
  t.message("addPumpkin", &CNController::addPumpkin);
}

void CNController::onCreate() {
  dl::World& w = world();
  dl::SceneObject* cam = w.findWithTag(tags::kMainCamera);
  if (!cam) {
    // The player's own camera is a child, not yet active while the body is being created.
    std::vector<dl::Transform*> open{&transform()};
    // Depth first with an explicit stack, ending at the first tagged object; if there is none,
    // transformCam stays null, which its users check for.
    while (!open.empty() && !cam) {
      dl::Transform* t = open.back();
      open.pop_back();
      if (t->object().compareTag(tags::kMainCamera)) cam = &t->object();
      for (dl::Transform* c : t->children()) open.push_back(c);
    }
  }
  transformCam = cam ? &cam->transform() : nullptr;
  myTransform = &transform();
  if (!rigidBody) rigidBody = getComponent<dl::RigidBody>();
  if (rigidBody) rigidBody->freezeRotation = true;
  ins = this;
  // Has to come before findHud, which writes hp into the label and would otherwise show the value
  // stored in the scene.
  hp = HP;
  findHud();
  if (!audioSource) audioSource = getComponent<dl::AudioSource>();
  grounded = true;
}

void CNController::onStart() {
  // A HUD listed after the player in the scene is there by the first frame.
  if (!textHP || !textLevel || !textScore || !imgTarget)
    if (!findHud()) dl::log::warn("player: the HUD canvas 'Canvas' lacks some of its labels");
  joystick = stickOnTag(world(), tags::kMoveStick);
}

void CNController::onDestroy() {
  // If a newer player has already taken `ins`, the labels are its own, and clearing them here
  // would leave it without a HUD.
  if (ins != this) return;
  // The labels belong to this match's HUD; nothing may write to them after it.
  ins = nullptr;
  textScore = textHP = textAmmo = textLevel = textEnemy = nullptr;
  rectHP = nullptr;
}

bool CNController::findHud() {
  dl::World& w = world();
  const bool zh = LanguageManager::mLanguage == Language::Chinese;
  auto text = [&](std::string_view path) -> dl::Ref<dl::Text> {
    dl::Transform* t = hudChild(w, path);
    return t ? t->object().getComponent<dl::Text>() : nullptr;
  };
  if ((textLevel = text("TextLevel")))
    textLevel->text = zh ? fmt::format("关卡 {}", Static::level) : fmt::format("Level {}", Static::level);
  textEnemy = text("TextEnemy");
  if ((textScore = text("TextScore")))
    textScore->text = zh ? fmt::format("分数：{}", Static::score) : fmt::format("Score : {}", Static::score);
  if (dl::Transform* toast = hudChild(w, "TextToast")) textToast = &toast->object();
  dl::Transform* bar = hudChild(w, "ImageHP");
  // The bar's children are taken by position: child 0 is the fill that scaleBar stretches, child 1
  // holds the text, so reordering them in the scene mixes them up.
  textHP = bar && bar->childCount() > 1 ? bar->child(1)->object().getComponent<dl::Text>() : nullptr;
  writeHp(fmt::format("{}/{}", hp, HP));
  rectHP = bar && bar->childCount() > 0 ? bar->child(0)->object().getComponent<dl::RectTransform>() : nullptr;
  textAmmo = text("TextAmmo");
  if (dl::Transform* cross = hudChild(w, "CrossHair")) imgTarget = cross->object().getComponent<dl::Image>();
  const bool all =
      textLevel && textEnemy && textScore && textToast && textHP && rectHP && textAmmo && imgTarget;
  return all;
}

void CNController::onPhysicsStep() {
  if (Static::autoFire) aimIndicator();
  // The branch is chosen once, so on the step a jump starts, the ground branch still finishes its
  // walk; steering in the air begins with the next step.
  if (grounded)
    groundStep();
  else
    airStep();
}

void CNController::aimIndicator() {
  auto* physics = world().service<dl::PhysicsWorld>();
  if (!physics || !transformCam || !imgTarget) return;
  auto hit = physics->raycast(myTransform->position(), transformCam->forward(), kAimRange);
  if (!hit) return;  // open sky: the colour stays
  const dl::SceneObject* target = hit->transform ? &hit->transform->object() : hit->object;
  const std::string& tag = target->tag();
  // A substring match, so a tag that merely contains the enemy or boss tag counts as well as the
  // exact one.
  const bool enemy =
      tag.find(tags::kEnemy) != std::string::npos || tag.find(tags::kBoss) != std::string::npos;
  imgTarget->color = enemy ? dl::Color(1, 0, 0, 1) : dl::Color(0, 1, 0, 1);
}

dl::Vec3 CNController::walkVelocity(float h, float v) const {
  // Scaled only when both axes are in use: h = v = 1 becomes 0.7071 each and gives 5 m/s at the
  // default speed, where unscaled it would be about 7.07.
  const float a = h != 0.0f && v != 0.0f && limitDiagonalSpeed ? kDiagonal : 1.0f;
  dl::Vec3 dir(h * a, 0.0f, v * a);
  if (transformCam) dir = transformCam->transformDirection(dir);
  dir *= movementSpeed;
  // The camera's pitch has moved part of the direction into y; dropping it leaves half the speed
  // straight ahead for a view pitched 60 degrees down, 2.5 of 5 m/s.
  dir.y = 0.0f;
  return dir;
}

void CNController::groundStep() {
  const float h = joystick ? joystick->horizontal() : 0.0f;
  const float v = joystick ? joystick->vertical() : 0.0f;
  isMoving = h != 0.0f || v != 0.0f;
  if (isMoving) crossFadeWeapons("Walk_1");
  const dl::Vec3 walk = walkVelocity(h, v);
  auto* devices = world().service<dl::InputDevices>();
  if (devices && devices->action(kJumpAction)) JumpAction();
  // Running replaces this step's walk instead of adding to it, and goes where the camera looks
  // whatever the stick says.
  if (devices && devices->action(kRunAction))
    RunAction();
  else
    myTransform->setPosition(myTransform->position() + walk * static_cast<float>(time().fixedDeltaTime));
  // `step` is a latch: footstep() clears it until its wait is over, which spaces the sounds by
  // audioStepLengthWalk seconds.
  if (step && isMoving) startRoutine(footstep());
}

void CNController::airStep() {
  if (!rigidBody) return;
  auto* devices = world().service<dl::InputDevices>();
  const dl::Vec2 d = devices ? devices->direction() : dl::Vec2(0.0f);
  // Steering aims at a fraction of the walking velocity the same input would give.
  const dl::Vec3 target = walkVelocity(d.x, d.y) * inAirControl;
  // With the defaults a full stick aims at 0.5 m/s, and no input aims at 0, so the sideways speed
  // of a jump dies away in the air.
  const dl::Vec3 change = target - rigidBody->velocity;
  const float cx = std::clamp(change.x, -maxVelocityChange, maxVelocityChange);
  const float cz = std::clamp(change.z, -maxVelocityChange, maxVelocityChange);
  // Each step closes a share of 8 × dt of the gap, 16 percent at 0.02 s. y is left alone, so
  // steering never changes the height of a jump.
  rigidBody->velocity += dl::Vec3(cx, 0.0f, cz) * time().dt() * kAirAcceleration;
}

void CNController::JumpAction() {
  if (!grounded || !rigidBody) return;
  grounded = false;
  const float vy = rigidBody->velocity.y;
  // Aims at 6 m/s upwards but changes the speed by at most 6: from 2 it adds 4, while a body
  // falling at 3 would need 9, gets 6 and leaves at 3.
  rigidBody->velocity.y += std::clamp(kJumpSpeed - vy, -kJumpSpeed, kJumpSpeed);
}

void CNController::RunAction() {
  isMoving = true;
  crossFadeWeapons("run");
  if (!transformCam) return;
  myTransform->setPosition(myTransform->position() +
                           transformCam->forward() * kRunFactor * static_cast<float>(time().fixedDeltaTime));
}

void CNController::crossFadeWeapons(const char* clip) {
  if (!playerWeapons) return;
  if (auto* anim = playerWeapons->getComponent<dl::Animation>()) anim->crossFade(clip);
}

void CNController::onContact(const dl::Contact& contact) {
  // The ground a jump leaves is still reported on the jump's own step, as the pair entered it;
  // it must not land the body again at once.
  if (contact.relativeVelocity.y > kLeavingSpeed) return;
  const float ground = myTransform->position().y - kGroundBelow;
  // One point low enough is sufficient: with the body at y = 2.0 the limit is 0.8, so a contact at
  // 0.7 lands it and one at 0.9 does not.
  for (int i = 0; i < contact.pointCount; ++i) {
    if (contact.points[static_cast<std::size_t>(i)].point.y < ground) {
      grounded = true;
      return;
    }
  }
}

dl::Routine CNController::footstep() {
  step = false;
  // Index 1 is the step sound; a shorter list walks silently instead of reading past its end.
  if (audioSource && concrete.size() > 1) {
    if (audioSource->clip != concrete[1]) audioSource->clip = concrete[1];
    audioSource->play();
  }
  co_await dl::waitSeconds(audioStepLengthWalk);
  step = true;
}

void CNController::writeHp(const std::string& text) {
  if (textHP) textHP->text = text;
}

void CNController::scaleBar() {
  if (!rectHP) return;
  const float fill = HP != 0 ? static_cast<float>(hp) / static_cast<float>(HP) : 0.0f;
  rectHP->transform().setLocalScale({fill, 1.0f, 1.0f});
}

void CNController::damage(int dam) {
  PlayerDamage(dam);
}

void CNController::damageFrom(const dl::Vec3& source) {
  damageSource_ = source;
  hasDamageSource_ = true;
}

void CNController::showHurt() {
  HurtFeedback* feedback = HurtFeedback::ins.get();
  if (!feedback || !feedback->object().activeInHierarchy()) return;
  if (hasDamageSource_ && transformCam)
    feedback->hurtFrom(damageSource_, myTransform->position(), *transformCam);
  else
    feedback->hurt();
}

void CNController::PlayerDamage(int dam) {
  if (audioSource) audioSource->playOneShot(painSound, 1.0f);
  if (hp <= 0) {
    // A hit on a dead player is heard but changes nothing; its source is dropped all the same, or
    // it would be taken for that of a later hit.
    hasDamageSource_ = false;
    return;
  }
  showHurt();
  hasDamageSource_ = false;
  hp -= dam;
  // A lethal hit can write a negative number here, such as -20/800 for 50 damage at 30 hp;
  // deathSequence replaces it with 0/800 in the same call.
  writeHp(fmt::format("{}/{}", hp, HP));
  scaleBar();
  if (hp > 0) return;
  deathSequence();
}

void CNController::deathSequence() {
  hp = 0;
  writeHp(fmt::format("0/{}", HP));
  if (rectHP) rectHP->transform().setLocalScale({0.0f, 1.0f, 1.0f});
  if (audioSource) audioSource->playOneShot(die, 1.0f);
  // Collected once before anything is switched off, so both passes work on the same set: first the
  // game's scripts, then whatever draws. The audio source is in neither group and stays enabled
  // for the die clip.
  std::vector<dl::Behaviour*> parts;
  object().getComponentsInChildren<dl::Behaviour>(parts);
  for (dl::Behaviour* b : parts)
    if (!isEnginePart(b)) b->setEnabled(false);
  for (dl::Behaviour* b : parts)
    if (isRenderer(b)) b->setEnabled(false);
  dl::World& w = world();
  for (std::string_view tag : tags::kFreezableEnemies)
    for (dl::SceneObject* enemy : w.findAllWithTag(tag)) w.sendMessage(*enemy, "stopAttack");
  showLostPanel();
}

void CNController::showLostPanel() {
  MatchOutcome::finish(world(), MatchResult::Lost, "LostPanel");
}

void CNController::resetHP() {
  hp = HP;
  writeHp(fmt::format("HP : {}/{}", hp, HP));
  scaleBar();
}

void CNController::incHP() {
  // The result of pickupOf is used unchecked, here and in the ammunition methods, so every item
  // type they name needs an entry.
  hp += pickupOf(ItemType::FIRSTAIDKIT)->amount;
  // At 790 of 800, a kit worth 50 would make both hp and HP 840: the bar is full, and resetHP
  // later refills to 840.
  if (hp > HP) HP = hp;  // the overflow raises the maximum
  scaleBar();
  writeHp(fmt::format("HP : {}/{}", hp, HP));
}

void CNController::showToast(const std::string& str) {
  startRoutine(toastRoutine(str));
}

dl::Routine CNController::toastRoutine(std::string str) {
  // Toasts neither queue nor cancel: a later one only replaces the text, and the first timer
  // still hides the label.
  if (textToast) {
    textToast->setActive(true);
    if (auto* label = textToast->getComponentInChildren<dl::Text>()) label->text = str;
  }
  co_await dl::waitSeconds(3.0f);
  if (textToast) textToast->setActive(false);
}

void CNController::addAmmo(ItemType type) {
  const PickupKind& kind = *pickupOf(type);
  // gunIndex becomes an unsigned index without a range check, so only items whose entry names a
  // gun may come through here; grenades have their own count and go through addPumpkin.
  Static::bullet[static_cast<std::size_t>(kind.gunIndex)] += kind.amount;
  // The drawn gun keeps its own reserve, which grows with the total.
  if (DrawnWeapon::slot == slotOfGun(kind.gunIndex)) sendUpdateBullet(kind.amount);
}

void CNController::sendUpdateBullet(int amount) {
  if (dl::SceneObject* weapon = DrawnWeapon::object.get())
    world().sendMessage(*weapon, "updateBullet", amount, dl::SendOptions::DontRequireReceiver);
}

void CNController::addPistol() {
  addAmmo(ItemType::PISTOL);
}
void CNController::addAK47() {
  addAmmo(ItemType::AK47);
}
void CNController::addM4A1RedDragon() {
  addAmmo(ItemType::M4A1);
}
void CNController::addM4A1DK() {
  addAmmo(ItemType::MA412);
}
void CNController::add2Gun() {
  addAmmo(ItemType::TWOGUN);
}
void CNController::addShotGun() {
  addAmmo(ItemType::SHOTGUN);
}

void CNController::addPumpkin() {
  // With the grenade drawn, its handler adds to the count; otherwise it is added here.
  const int grenades = pickupOf(ItemType::PUMPKIN)->amount;
  // Only one side may add, since doing both would count the same grenades twice.
  if (DrawnWeapon::slot == kGrenadeSlot)
    sendUpdateBullet(grenades);
  else
    Static::numGrenade += grenades;
}

}  // namespace game
