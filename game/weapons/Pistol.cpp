/*
 * Runs the pistol's shot, reload, empty click and draw as routines that hold each other off
 * through the shared flags reloading and playing. A press reaches fireOneBullet through fireSemi,
 * and a shot that leaves the magazine empty leads on to Reload while there is reserve.
 */
#include "game/weapons/Pistol.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/base/PoolKeys.h"
#include "game/match/CNMouseLook.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(Pistol, Firearm) {
  t.field("soundReload2", &Pistol::soundReload2);
  t.field("triggerTime", &Pistol::triggerTime);
  t.field("shotKick", &Pistol::shotKick);
  t.field("settleTime", &Pistol::settleTime);
  t.field("reloadSound2Lead", &Pistol::reloadSound2Lead);
  t.field("readyTime", &Pistol::readyTime);
}

Pistol::Pistol() {
  bulletsPerMag = 20;
  reloadTime = 3.0f;
  reloadAnimSpeed = 1.2f;
  spread = 0.01f;
  kickDecay = 10.1f;
}

void Pistol::fireSemi() {
  // draw is not tested, so a press during the draw still fires.
  if (reloading || bulletsLeft <= 0) {
    emptyPress();
    return;
  }
  startRoutine(fireOneBullet());
}

dl::Routine Pistol::fireOneBullet() {
  const float rx = spreadOffset(triggerTime);
  const float ry = spreadOffset(triggerTime);
  const dl::Vec3 d = spreadDirection(rx, ry, mainCameraTransform(world()));
  const dl::Vec3 o = muzzlePosition(muzzleFlash);
  playOnHolder(*this, soundFire);
  m_LastFrameShot = static_cast<int>(time().frameCount);
  playClip("shoot", true);
  const dl::Vec3 p = aimDirection(o, d);
  // With no free bullet the shot ends here: no round is spent and no kick is set, though the sound
  // and clip have already started.
  if (!launchFromPool(pool::kBullet, o, shotForce * p)) co_return;
  spendBullet();
  CNMouseLook::fireRateValue = shotKick;  // the pistol sets its kick rather than adding to it
  co_await dl::waitSeconds(settleTime);
  crossFade("idle1");
  // The counts are read after the wait; if another reload has begun meanwhile, Reload returns at
  // once.
  if (bulletsLeft == 0 && numBullet > 0) startRoutine(Reload());
}

dl::Routine Pistol::Reload() {
  if (reloading) co_return;
  reloading = true;
  if (bulletsLeft >= bulletsPerMag) {
    reloading = false;
    co_return;
  }
  if (weaponAnim) {
    // This speeds up the clip alone; the waits below are in seconds and do not follow it.
    if (dl::AnimationState* s = weaponAnim->state("reload")) s->setSpeed(reloadAnimSpeed);
  }
  crossFade("reload");
  playOnHolder(*this, soundReload);
  // With the defaults the second sound plays after 3.0 - 1.0 = 2 seconds and the refill comes at
  // 3. Keep reloadSound2Lead no larger than reloadTime, or this wait turns negative.
  co_await dl::waitSeconds(reloadTime - reloadSound2Lead);
  playOnHolder(*this, soundReload2);
  co_await dl::waitSeconds(reloadSound2Lead);
  crossFade("idle1");
  refill();
  showAmmo();
  reloading = false;
}

dl::Routine Pistol::OutOfAmmo() {
  // Presses during a click are dropped until emptyClickTime has passed.
  if (reloading || playing) co_return;
  playing = true;
  // The click comes from where the gun is, not from the holder's source.
  if (!soundEmpty.empty())
    if (dl::AudioSystem* audio = world().service<dl::AudioSystem>())
      audio->playClipAtPoint(soundEmpty, transform().position());
  if (weaponAnim) weaponAnim->rewind("shoot1");
  playClip("shoot1", false);
  co_await dl::waitSeconds(emptyClickTime);
  playing = false;
  crossFade("idle1");
}

dl::Routine Pistol::DrawWeapon1() {
  draw = true;
  playOnHolder(*this, soundDraw);
  co_await dl::waitSeconds(readyTime);
  crossFade("idle1");
  draw = false;
  // A reload cut short by putting the pistol away never reaches its own reset, so the draw clears
  // the flag.
  reloading = false;
}

}  // namespace game
