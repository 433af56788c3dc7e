/*
 * Provides the common ammunition, timing, aiming and draw logic that concrete guns build on.
 * DrawWeapon splits the gun's total in Static::bullet into magazine and reserve, and fireSemi then
 * turns each press into a shot, an empty click or a reload. Timed steps run as routines, with the
 * reloading and draw flags telling the rest of the class what is in progress. The ammunition label
 * and the camera kick are static and shared between guns, so only the members here belong to one
 * weapon.
 */
#include "game/weapons/Firearm.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

namespace {

constexpr float kFullTurn = 360.0f;  // the flash's roll is any angle of a turn

}  // namespace

DL_REGISTER_COMPONENT(Firearm, dl::Behaviour) {
  t.field("weaponAnim", &Firearm::weaponAnim);
  t.field("soundDraw", &Firearm::soundDraw);
  t.field("soundEmpty", &Firearm::soundEmpty);
  t.field("soundFire", &Firearm::soundFire);
  t.field("soundReload", &Firearm::soundReload);
  t.field("layerMask", &Firearm::layerMask);
  t.field("muzzleFlash", &Firearm::muzzleFlash);
  t.field("muzzleLight", &Firearm::muzzleLight);
  t.field("bulletsPerMag", &Firearm::bulletsPerMag);
  t.field("indexBullet", &Firearm::indexBullet);
  t.field("fireRate", &Firearm::fireRate);
  t.field("shockValue", &Firearm::shockValue);
  t.field("reloadTime", &Firearm::reloadTime);
  t.field("reloadAnimSpeed", &Firearm::reloadAnimSpeed);
  t.field("drawTime", &Firearm::drawTime);
  t.field("spread", &Firearm::spread);
  t.field("aimRange", &Firearm::aimRange);
  t.field("shotForce", &Firearm::shotForce);
  t.field("emptyClickTime", &Firearm::emptyClickTime);
  t.field("kickDecay", &Firearm::kickDecay);
  t.field("drawDrop", &Firearm::drawDrop);
  t.field("bulletsLeft", &Firearm::bulletsLeft);
  t.field("numBullet", &Firearm::numBullet);
  t.message("DrawWeapon", &Firearm::DrawWeapon);
  t.message("fireSemi", &Firearm::fireSemi);
  t.message("updateBullet", &Firearm::updateBullet);
}

void Firearm::DrawWeapon() {
  // Only an empty magazine is filled. A gun put away with bullets loaded keeps its split between
  // magazine and reserve when it is drawn again.
  if (bulletsLeft == 0) {
    // A gun index outside the table owns nothing rather than reading past the totals.
    const int total = hasGunIndex() ? std::max(0, Static::bullet[static_cast<std::size_t>(indexBullet)]) : 0;
    // With 50 per magazine, a total of 120 gives 50 loaded and 70 in reserve; a total of 30 gives
    // 30 and 0.
    bulletsLeft = std::min(total, bulletsPerMag);
    numBullet = total >= bulletsPerMag ? total - bulletsPerMag : 0;
  }
  showAmmo();
  startRoutine(DrawWeapon1());
}

// Changes the reserve alone. The total in Static::bullet must already include the pickup, or the
// two counts drift apart.
void Firearm::updateBullet(int value) {
  numBullet += value;
  showAmmo();
}

void Firearm::showAmmo() const {
  if (CNController::textAmmo)
    CNController::textAmmo->text = std::to_string(bulletsLeft) + " | " + std::to_string(numBullet);
}

void Firearm::onCreate() {
  // Taken before any draw can lower the weapon, because raise and showDraw both bring it back to
  // this position.
  restPosition_ = transform().localPosition();
}

void Firearm::onStart() {
  showFlash(false, false);
}

void Firearm::onFrame() {
  // The decay stops at the first value that is not above zero, so the last step may end slightly
  // below it.
  if (CNMouseLook::fireRateValue > 0.0f) CNMouseLook::fireRateValue -= kickDecay * time().dt();
}

void Firearm::onAfterFrame() {
  // The flash lasts for the single frame whose number equals m_LastFrameShot. Its starting value
  // of -10 matches no frame counted from zero, so nothing lights up before the first shot.
  const bool shotThisFrame = m_LastFrameShot == time().frameCount;
  showFlash(shotThisFrame, shotThisFrame);
}

void Firearm::showFlash(bool on, bool roll) {
  if (muzzleFlash) {
    // A new random roll about the flash's own z axis keeps successive shots from looking alike.
    if (roll) muzzleFlash->transform().rotate(dl::Vec3(0.0f, 0.0f, dl::Random::range(0.0f, kFullTurn)));
    muzzleFlash->setEnabled(on);
  }
  if (muzzleLight) muzzleLight->setEnabled(on);
}

void Firearm::emptyPress() {
  if (bulletsLeft != 0) return;  // a reload with bullets left is running
  if (numBullet <= 0)
    startRoutine(OutOfAmmo());
  else
    startRoutine(Reload());
}

// Overwrites the magazine instead of topping it up, which loses nothing because emptyPress starts
// a reload only at zero bullets. With 50 per magazine, a reserve of 70 becomes 50 loaded and 20
// left; the next reload loads 20 and leaves 0.
void Firearm::refill() {
  bulletsLeft = std::min(numBullet, bulletsPerMag);
  numBullet = numBullet >= bulletsPerMag ? numBullet - bulletsPerMag : 0;
}

// Lowers magazine and total together, so the total stays equal to magazine plus reserve. The
// reserve is not touched by a shot. Callers must have checked that a bullet is left, as nothing
// here stops the count at zero.
void Firearm::spendBullet() {
  --bulletsLeft;
  if (hasGunIndex()) --Static::bullet[static_cast<std::size_t>(indexBullet)];
  showAmmo();
}

dl::Vec3 Firearm::spreadDirection(float rx, float ry, const dl::Transform* basis) const {
  const dl::Transform& t = basis ? *basis : transform();
  // The offsets are measured against a forward length of 1, so rx = 0.02 turns the shot about 1.1
  // degrees sideways. The vector is therefore slightly longer than 1 and is not normalised here.
  return t.transformDirection(dl::Vec3(rx, ry, 1.0f));
}

float Firearm::spreadOffset(float factor) const {
  return dl::Random::range(-spread, spread) * factor;
}

bool Firearm::hasGunIndex() const {
  return indexBullet >= 0 && indexBullet < static_cast<int>(Static::bullet.size());
}

dl::Vec3 Firearm::aimDirection(const dl::Vec3& origin, const dl::Vec3& d) const {
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  if (!physics) return d;
  const auto hit = physics->raycast(origin, d, aimRange, static_cast<dl::LayerMask>(layerMask));
  if (!hit) return d;
  const float len = dl::distance(origin, hit->point);
  // A hit practically at the origin has no usable direction, and dividing by its length would blow
  // up, so d is kept. A direction towards a hit has unit length, while d comes back with whatever
  // length it had.
  return len > 1e-6f ? (hit->point - origin) / len : d;
}

dl::Vec3 Firearm::muzzlePosition(const dl::MeshRenderer* flash) const {
  if (!flash) return transform().position();
  // The rig's own place in front of the eye, not where the screen's shape has moved the arms
  // (ViewModelPlacement): those sit well to the side, and a shot from there along the view
  // would pass beside what the crosshair covers.
  const dl::Transform* rig = &flash->transform();
  while (rig->parent() && rig->parent() != &transform()) rig = rig->parent();
  if (rig->parent() != &transform()) return flash->transform().position();
  // Reads the flash in the rig's own space, then places that point as if the rig sat unmoved at
  // the weapon's origin. This drops the rig's local offset, rotation and scale.
  const dl::Vec3 atRest =
      transform().transformPoint(rig->inverseTransformPoint(flash->transform().position()));
  // Nor stretched as the holder is for a wide view (ViewModelPlacement): out of the holder's frame
  // without its scale, so shots leave from the same place under every field of view.
  const dl::Transform* holder = transform().parent();
  if (!holder || holder->localScale() == dl::Vec3(1.0f)) return atRest;  // nothing to undo
  // Takes the point into the holder's space, which divides by the scale, then rebuilds it from
  // rotation and position only. With a holder scale of 1.5 on x, a point drawn 0.3 to the side
  // reads as 0.2 and stays 0.2.
  const dl::Vec3 inParent =
      holder->localPosition() + holder->localRotation() * holder->inverseTransformPoint(atRest);
  return holder->parent() ? holder->parent()->transformPoint(inParent) : inParent;
}

void Firearm::showDraw(const char* clip, float seconds) {
  dl::AnimationState* state = nullptr;
  if (weaponAnim)
    for (dl::AnimationState* s : weaponAnim->states())
      if (s->name() == clip) state = s;
  if (state) {
    // A clip of 0.75 seconds over a draw of 1.5 seconds plays at speed 0.5, so both end together.
    // The weapon itself goes back to rest, as the clip now provides the movement.
    transform().setLocalPosition(restPosition_);
    // A clip shorter than the draw would leave the gun in aim, yet not firing, for the rest of it.
    if (seconds > 0.0f && state->length() > 0.0f) state->setSpeed(state->length() / seconds);
    playClip(clip, true);
    return;
  }
  startRoutine(raise(seconds));
}

dl::Routine Firearm::raise(float seconds) {
  // Each rise takes a new number and gives up when raiseId_ moves on, so two quick draws never
  // pull the weapon between two positions.
  const int id = ++raiseId_;
  const dl::Vec3 low = restPosition_ - dl::Vec3(0.0f, drawDrop, 0.0f);
  transform().setLocalPosition(low);
  // With seconds at zero the loop is skipped, which also avoids the division below, and the weapon
  // goes straight to rest.
  for (float t = 0.0f; t < seconds && id == raiseId_;) {
    co_await dl::nextFrame();
    t += time().dt();
    const float k = std::min(t / seconds, 1.0f);
    const float eased = 1.0f - (1.0f - k) * (1.0f - k);  // quick at first, settling into aim
    // Checked again because a newer draw may have begun during the wait. Halfway through, k = 0.5
    // gives eased = 0.75, so a drop of 0.25 leaves the weapon 0.0625 below rest.
    if (id == raiseId_) transform().setLocalPosition(low + (restPosition_ - low) * eased);
  }
  if (id == raiseId_) transform().setLocalPosition(restPosition_);
}

void Firearm::crossFade(const char* clip) {
  if (weaponAnim) weaponAnim->crossFade(clip);
}

void Firearm::playClip(const char* clip, bool stopAll) {
  if (weaponAnim) weaponAnim->play(clip, stopAll ? dl::PlayMode::StopAll : dl::PlayMode::StopSameLayer);
}

dl::Routine Firearm::Reload() {
  // Repeated presses during a reload reach this point through emptyPress while the magazine is
  // empty. Without the flag each would start its own wait and refill the magazine again.
  if (reloading) co_return;
  reloading = true;
  if (weaponAnim) {
    if (dl::AnimationState* s = weaponAnim->state("reload")) s->setSpeed(reloadAnimSpeed);
  }
  crossFade("reload");
  playOnHolder(*this, soundReload);
  co_await dl::waitSeconds(reloadTime);
  // Bullets arrive only after the full wait, and reloading is cleared after them, so fireSemi
  // cannot see a finished reload with an empty magazine.
  refill();
  showAmmo();
  reloading = false;
  crossFade("idle1");
}

void Firearm::fireSemi() {
  if (reloading || bulletsLeft <= 0) {
    emptyPress();
    return;
  }
  if (!pressAllowed(nextFireTime, fireRate, time())) return;
  startRoutine(fireOneBullet());
  // A shot at 12.0 seconds with a fireRate of 0.1 sets the next time to 12.1.
  nextFireTime = static_cast<float>(time().time) + fireRate;
}

dl::Routine Firearm::DrawWeapon1() {
  draw = true;
  playOnHolder(*this, soundDraw);
  if (weaponAnim) weaponAnim->stop();
  showDraw("draw", drawTime);
  co_await dl::waitSeconds(drawTime);
  // A reload cut short by putting the gun away would leave this flag set, and fireSemi would then
  // refuse each press.
  reloading = false;
  draw = false;
}

}  // namespace game
