/*
 * Fires two guns in turn from one shared magazine. Each shot reads leftRightGun once, and that
 * reading picks the muzzle, the clip and the kick. The draw and the flash call the Firearm version
 * first and then add their own part, while reloading is left to Firearm altogether.
 */
#include "game/weapons/TwoGun.h"

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/PoolKeys.h"
#include "game/match/CNMouseLook.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(TwoGun, Firearm) {
  t.field("muzzleFlash2", &TwoGun::muzzleFlash2);
  t.field("muzzleLight2", &TwoGun::muzzleLight2);
  t.field("leftRightGun", &TwoGun::leftRightGun);
  t.field("leftShockValue", &TwoGun::leftShockValue);
}

TwoGun::TwoGun() {
  shockValue = 3.0f;
}

dl::Routine TwoGun::fireOneBullet() {
  if (draw) {
    if (bulletsLeft <= 0) startRoutine(OutOfAmmo());
    co_return;
  }
  const bool left = leftRightGun;
  // Flipped before the launch, so a shot that finds no free bullet still passes the turn on.
  // Starting from false, the order is right, left, right.
  leftRightGun = !leftRightGun;
  const float rx = spreadOffset();
  const float ry = spreadOffset();
  const dl::Vec3 d = spreadDirection(rx, ry, mainCameraTransform(world()));
  const dl::Vec3 o = muzzlePosition(left ? muzzleFlash2 : muzzleFlash);
  playOnHolder(*this, soundFire);
  m_LastFrameShot = static_cast<int>(time().frameCount);
  const char* clip = left ? "shoot_left" : "shoot_right";
  if (weaponAnim) weaponAnim->rewind(clip);
  playClip(clip, false);
  const dl::Vec3 p = aimDirection(o, d);
  if (!launchFromPool(pool::kBullet, o, shotForce * p)) co_return;
  spendBullet();
  // With the defaults a right and a left shot add 3.0 + 1.2 = 4.2 between them, before any decay.
  CNMouseLook::fireRateValue += left ? leftShockValue : shockValue;
  if (bulletsLeft == 0 && numBullet > 0)
    startRoutine(Reload());
  else
    crossFade("idle1");
  co_await dl::nextFrame();
}

dl::Routine TwoGun::OutOfAmmo() {
  if (reloading || playing) co_return;
  playing = true;
  playOnHolder(*this, soundEmpty);
  // Both guns click, whichever is next, and the turn stays as it was.
  if (weaponAnim) {
    weaponAnim->rewind("shoot_left");
    playClip("shoot_left", false);
    weaponAnim->rewind("shoot_right");
    crossFade("shoot_right");
  }
  co_await dl::waitSeconds(emptyClickTime);
  playing = false;
  crossFade("idle1");
}

dl::Routine TwoGun::DrawWeapon1() {
  // Awaited rather than started, so the idle below waits for the whole base draw instead of
  // cutting into it.
  co_await Firearm::DrawWeapon1();
  crossFade("idle1");  // the two guns settle into their idle after the draw
}

void TwoGun::showFlash(bool on, bool roll) {
  Firearm::showFlash(on, roll);
  // The left flash and light switch with the base's, whichever gun fired; roll goes to the base
  // alone.
  if (muzzleFlash2) muzzleFlash2->setEnabled(on);
  if (muzzleLight2) muzzleLight2->setEnabled(on);
}

}  // namespace game
