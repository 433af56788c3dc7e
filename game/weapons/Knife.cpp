/*
 * Performs a melee attack as a chain of routines: MeleeAttackStart limits the rate, attack plays a
 * swing and waits, and hit looks for a target and deals the damage. The target is found with a ray
 * from the main camera, so what counts is the centre of the view and not where the blade is. Clip
 * names for draw and idle are matched loosely through AnimaStr, because models may name them
 * differently. The weapon uses no ammunition and sets the shared label to "00".
 */
#include "game/weapons/Knife.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "game/base/PoolKeys.h"
#include "game/base/Tags.h"
#include "game/match/CNController.h"
#include "game/match/HitMarker.h"
#include "game/weapons/WeaponSupport.h"

namespace game {

DL_REGISTER_COMPONENT(Knife, dl::Behaviour) {
  t.field("weaponAnim", &Knife::weaponAnim);
  t.field("idleAnim", &Knife::idleAnim);
  t.field("meleeAttackRange", &Knife::meleeAttackRange);
  t.field("meleeDamage", &Knife::meleeDamage);
  t.field("axeHit", &Knife::axeHit);
  t.field("DrawAnimation", &Knife::DrawAnimation);
  t.field("soundDraw", &Knife::soundDraw);
  t.field("soundAxeSlash", &Knife::soundAxeSlash);
  t.field("layerMask", &Knife::layerMask);
  t.field("fireRate", &Knife::fireRate);
  t.field("rayRange", &Knife::rayRange);
  t.field("drawTime", &Knife::drawTime);
  t.field("hitDelay", &Knife::hitDelay);
  t.field("recoverTime", &Knife::recoverTime);
  t.message("DrawWeapon", &Knife::DrawWeapon);
  t.message("MeleeAttackStart", &Knife::MeleeAttackStart);
}

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void showNoAmmo() {
  if (CNController::textAmmo) CNController::textAmmo->text = "00";
}

}  // namespace

Knife::Knife() : axeHit{"slash1", "stab", "slash2"} {}

void Knife::onStart() {
  inAttack = false;
  showNoAmmo();
}

void Knife::DrawWeapon() {
  showNoAmmo();
  startRoutine(DrawWeapon1());
}

// Finds a clip whose name contains the wanted word, ignoring case: "idle" finds "Knife_Idle". If
// several match, the last one wins; if none does, the name comes back unchanged.
std::string Knife::AnimaStr(const dl::Animation* obj, const std::string& name) {
  std::string found = name;
  if (!obj) return found;
  const std::string want = lower(name);
  for (const dl::AnimationState* s : obj->states())
    if (lower(s->name()).find(want) != std::string::npos) found = s->name();
  return found;
}

dl::Routine Knife::DrawWeapon1() {
  playOnHolder(*this, soundDraw);
  if (weaponAnim) weaponAnim->play(AnimaStr(weaponAnim, DrawAnimation), dl::PlayMode::StopAll);
  co_await dl::waitSeconds(drawTime);
  if (weaponAnim) weaponAnim->crossFade(AnimaStr(weaponAnim, "idle"));
}

void Knife::MeleeAttackStart() {
  if (!pressAllowed(nextFireTime, fireRate, time())) return;
  startRoutine(attack());
  inAttack = true;
  // Counted from the press, not from the end of the swing, so a fireRate shorter than the swing
  // lets attacks overlap.
  nextFireTime = static_cast<float>(time().time) + fireRate;
}

dl::Routine Knife::attack() {
  if (weaponAnim && !axeHit.empty()) {
    const int last = static_cast<int>(axeHit.size()) - 1;
    weaponAnim->crossFade(axeHit[static_cast<std::size_t>(dl::Random::range(0, last))]);
  }
  // The ray is cast after this delay, so the blow lands on what the player faces in mid-swing, not
  // at the press.
  co_await dl::waitSeconds(hitDelay);
  playOnHolder(*this, soundAxeSlash);
  startRoutine(hit());
}

dl::Routine Knife::hit() {
  dl::PhysicsWorld* physics = world().service<dl::PhysicsWorld>();
  const dl::Transform* cam = mainCameraTransform(world());
  if (physics && cam) {
    const auto found =
        physics->raycast(cam->position(), cam->forward(), rayRange, static_cast<dl::LayerMask>(layerMask));
    // Both ranges limit the blow. The ray ends at rayRange, and a hit must also be nearer than
    // meleeAttackRange, so raising one alone may change nothing.
    if (found && found->distance < meleeAttackRange && found->object) {
      dl::SceneObject& target = *found->object;
      if (target.compareTag(tags::kTerrain))
        placeFromPool(pool::kSmoke, found->point);
      else if (target.compareTag(tags::kEnemy))
        placeFromPool(pool::kBlood, found->point);
      // The fraction is cut off, not rounded: 49.9 deals 49.
      const int amount = static_cast<int>(meleeDamage);
      // Sent whatever the tag, since the tags above choose only the effect. The option lets the
      // message reach objects without a damage handler, such as scenery, quietly.
      world().sendMessageUpwards(target, dl::MessageId("damage"), amount,
                                 dl::SendOptions::DontRequireReceiver);
      HitMarker::confirmHit(target);
    }
  }
  // Runs after a miss too, so the swing returns to idle either way, and inAttack stays set for
  // recoverTime longer.
  if (weaponAnim) weaponAnim->crossFade(idleAnim);
  co_await dl::waitSeconds(recoverTime);
  inAttack = false;
}

}  // namespace game
