/*
 * Draws and throws grenades, with the stock kept in the global Static::numGrenade and not in the
 * weapon. A press starts throwRoutine, which times the clips and starts launch as a separate
 * routine when the object should leave the hand. The count goes down only at the end of the throw,
 * and showCount then rewrites the shared label.
 */
#include "game/weapons/Grenade.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/PoolKeys.h"
#include "game/base/Static.h"
#include "game/match/CNController.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(Grenade, dl::Behaviour) {
  t.field("weaponAnim", &Grenade::weaponAnim);
  t.field("Throw", &Grenade::Throw);
  t.field("soundDraw", &Grenade::soundDraw);
  t.field("soundAxeSlash", &Grenade::soundAxeSlash);
  t.field("drawTime", &Grenade::drawTime);
  t.field("pullTime", &Grenade::pullTime);
  t.field("releaseTime", &Grenade::releaseTime);
  t.field("recoverTime", &Grenade::recoverTime);
  t.field("throwForce", &Grenade::throwForce);
  t.field("throwLift", &Grenade::throwLift);
  t.message("DrawWeapon", &Grenade::DrawWeapon);
  t.message("ThrowGrenadeStart", &Grenade::ThrowGrenadeStart);
  t.message("updateBullet", &Grenade::updateBullet);
}

void Grenade::showCount() {
  if (!CNController::textAmmo) return;
  const std::string count = std::to_string(Static::numGrenade);
  CNController::textAmmo->text =
      LanguageManager::mLanguage == Language::Chinese ? "手雷 x " + count : "Grenade x " + count;
}

void Grenade::onStart() {
  inAttack = false;
}

void Grenade::onFrame() {
  // Brings a count that other code has pushed below zero back to zero on the next frame.
  if (Static::numGrenade < 0) Static::numGrenade = 0;
}

void Grenade::DrawWeapon() {
  showCount();
  startRoutine(DrawWeapon1());
}

void Grenade::ThrowGrenadeStart() {
  startRoutine(throwRoutine());
  inAttack = true;
}

void Grenade::updateBullet(int value) {
  Static::numGrenade += value;
  showCount();
}

void Grenade::play(const std::string& clip) {
  // StopAll cuts off the previous clip, so the wind-up does not blend into the throw.
  if (weaponAnim) weaponAnim->play(clip, dl::PlayMode::StopAll);
}

dl::Routine Grenade::DrawWeapon1() {
  if (dl::AudioSource* source = holderSource(*this)) {
    source->clip = soundDraw;
    if (!soundDraw.empty()) source->play();
  }
  play("deploy");
  co_await dl::waitSeconds(drawTime);
}

// With the default times the object leaves 1.5 seconds after the press (1.4 + 0.1), and the idle
// clip and the new count follow at 2.0 seconds.
dl::Routine Grenade::throwRoutine() {
  play("pullin");
  co_await dl::waitSeconds(pullTime);
  play(Throw);
  playOnHolder(*this, soundAxeSlash);
  co_await dl::waitSeconds(releaseTime);
  startRoutine(launch());
  co_await dl::waitSeconds(recoverTime);
  play("idle");
  inAttack = false;
  // Throws can overlap, so another one may have used the last grenade during the waits; the test
  // keeps the count from going negative.
  if (Static::numGrenade > 0) --Static::numGrenade;
  showCount();
}

dl::Routine Grenade::launch() {
  // The lift is along the world's up axis and does not tilt with the aim. Facing level, 220
  // forward and 150 up send the object off at about 34 degrees.
  const dl::Vec3 force = transform().forward() * throwForce + dl::Vec3(0.0f, throwLift, 0.0f);
  launchFromPool(pool::kPumpkin, transform().position(), force);
  co_await dl::waitSeconds(recoverTime);  // the launch's own wait, alongside the throw's
}

}  // namespace game
