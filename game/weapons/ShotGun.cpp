/*
 * Drives the rocket launcher: fireSemi turns a press into a shot, an empty click or a reload,
 * depending on the magazine and the reserve. Each of these is a routine paced by waits, and
 * reloading, playing and draw are the flags that keep them apart. A shot that empties the magazine
 * starts the reload itself once its tail is over.
 */
#include "game/weapons/ShotGun.h"

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/base/PoolKeys.h"
#include "game/match/CNMouseLook.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(ShotGun, Firearm) {
  t.field("spreadScale", &ShotGun::spreadScale);
  t.field("shotKick", &ShotGun::shotKick);
  t.field("settleTime", &ShotGun::settleTime);
  t.field("reloadSoundDelay", &ShotGun::reloadSoundDelay);
  t.field("reloadAfterSound", &ShotGun::reloadAfterSound);
}

ShotGun::ShotGun() {
  bulletsPerMag = 5;
  drawTime = 1.5f;
  spread = 0.01f;
  shotForce = 600.0f;
}

void ShotGun::fireSemi() {
  if (reloading || draw) return;
  if (bulletsLeft > 0)
    startRoutine(fireOneBullet());
  else if (numBullet <= 0)
    startRoutine(OutOfAmmo());
  else
    startRoutine(Reload());
}

dl::Routine ShotGun::fireOneBullet() {
  if (draw) {
    if (bulletsLeft <= 0) startRoutine(OutOfAmmo());
    co_return;
  }
  const float rx = spreadOffset(spreadScale);
  const float ry = spreadOffset(spreadScale);
  // The spread is built around the launcher's own transform, not the camera's, and the rocket is
  // pushed straight along the result.
  const dl::Vec3 d = spreadDirection(rx, ry, &transform());
  const dl::Vec3 o = muzzlePosition(muzzleFlash);
  playOnHolder(*this, soundFire);
  m_LastFrameShot = static_cast<int>(time().frameCount);
  if (weaponAnim) weaponAnim->rewind("shoot2");
  playClip("shoot2", false);
  // Without a free rocket nothing is spent, but the launcher still goes through its tail.
  if (launchFromPool(pool::kBulletRocket, o, shotForce * d)) {
    spendBullet();
    // Kicks add up, so a second rocket puts its 1.8 on top of whatever is left of the first.
    CNMouseLook::fireRateValue += shotKick;
  }
  showAmmo();
  co_await dl::waitSeconds(settleTime);
  crossFade("idle");
  // Tails of quick shots can overlap; while one reload runs, the others return at its first check.
  if (bulletsLeft == 0 && numBullet > 0) startRoutine(Reload());
}

dl::Routine ShotGun::Reload() {
  if (reloading) co_return;
  reloading = true;
  playClip("reload", true);
  // With the defaults the refill comes 0.2 + 0.8 = 1 second after the reload begins.
  co_await dl::waitSeconds(reloadSoundDelay);
  playOnHolder(*this, soundReload);
  co_await dl::waitSeconds(reloadAfterSound);
  crossFade("idle");
  refill();
  showAmmo();
  reloading = false;
}

dl::Routine ShotGun::OutOfAmmo() {
  if (reloading || playing) co_return;
  playing = true;
  playOnHolder(*this, soundEmpty);
  playClip("shoot_empty", false);
  co_await dl::waitSeconds(emptyClickTime);
  playing = false;
  crossFade("idle");
}

dl::Routine ShotGun::DrawWeapon1() {
  draw = true;
  playOnHolder(*this, soundDraw);
  showDraw("draw1", drawTime);
  co_await dl::waitSeconds(drawTime);
  crossFade("idle1");
  // Clears what an interrupted reload may have left set; otherwise fireSemi would go on refusing
  // presses.
  reloading = false;
  draw = false;
}

}  // namespace game
