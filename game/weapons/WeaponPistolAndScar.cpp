/*
 * Supplies the rifles' shot and empty click; reload and draw are Firearm's. A shot is spread
 * around the camera, leaves the muzzle as a pooled bullet and goes straight on to a reload or the
 * idle.
 */
#include "game/weapons/WeaponPistolAndScar.h"

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/base/PoolKeys.h"
#include "game/match/CNMouseLook.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(WeaponPistolAndScar, Firearm) {}

dl::Routine WeaponPistolAndScar::fireOneBullet() {
  if (draw) {
    // A press during the draw fires nothing, but an empty rifle still clicks.
    if (bulletsLeft <= 0) startRoutine(OutOfAmmo());
    co_return;
  }
  const float rx = spreadOffset();
  const float ry = spreadOffset();
  const dl::Vec3 d = spreadDirection(rx, ry, mainCameraTransform(world()));
  const dl::Vec3 o = muzzlePosition(muzzleFlash);
  playOnHolder(*this, soundFire);
  m_LastFrameShot = static_cast<int>(time().frameCount);
  // Rewound so that a quick second shot shows the clip from its start.
  if (weaponAnim) weaponAnim->rewind("shoot1_2");
  playClip("shoot1_2", false);
  const dl::Vec3 p = aimDirection(o, d);
  if (!launchFromPool(pool::kBullet, o, shotForce * p)) co_return;  // nothing free: no shot, nothing spent
  spendBullet();
  CNMouseLook::fireRateValue += shockValue;
  // The last round with no reserve left takes the idle branch, not the reload.
  if (bulletsLeft == 0 && numBullet > 0)
    startRoutine(Reload());
  else
    crossFade("idle1");
  co_await dl::nextFrame();
}

dl::Routine WeaponPistolAndScar::OutOfAmmo() {
  if (reloading || playing) co_return;
  playing = true;
  playOnHolder(*this, soundEmpty);
  if (weaponAnim) weaponAnim->rewind("shoot1");
  playClip("shoot1", false);
  co_await dl::waitSeconds(emptyClickTime);
  playing = false;
  crossFade("idle1");
}

}  // namespace game
