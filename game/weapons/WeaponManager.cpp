/*
 * Keeps one weapon object active at a time. The start of a scene and a change-weapon message both
 * end in drawCurrent, which switches everything off, wakes the chosen slot, tells it to draw and
 * saves its name. The slot and the current weapon are static and outlast this component.
 */
#include "game/weapons/WeaponManager.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/Static.h"
#include "game/base/WeaponSlots.h"
#include "game/economy/PrefKeys.h"

namespace game {

DL_REGISTER_COMPONENT(WeaponManager, dl::Behaviour) {
  t.field("weaponArr", &WeaponManager::weaponArr);
  t.message("changeWeapon", &WeaponManager::changeWeapon);
}

void WeaponManager::onStart() {
  drawCurrent();
}

void WeaponManager::onDestroy() {
  // Other parts message the current weapon; it must not outlive its scene.
  for (dl::SceneObject* w : weaponArr)
    if (w && w == currentWeapon) currentWeapon = nullptr;
}

void WeaponManager::changeWeapon() {
  for (;;) {
    ++currentIndexWeapon;
    const int slot = currentIndexWeapon;
    if (const int gun = gunOfSlot(slot); gun >= 0) {
      if (Static::hasGun[static_cast<std::size_t>(gun)]) break;
    } else if (slot == kGrenadeSlot) {
      if (Static::numGrenade > 0) break;
    } else {
      break;
    }
  }
  // With eight weapons the last index is 7, so 8 wraps round to the knife.
  if (currentIndexWeapon > static_cast<int>(weaponArr.size()) - 1) currentIndexWeapon = kKnifeSlot;
  drawCurrent();
}

void WeaponManager::drawCurrent() {
  // The current weapon is switched off too, so drawing the same slot again wakes it afresh.
  for (dl::SceneObject* w : weaponArr)
    if (w) w->setActive(false);
  if (weaponArr.empty()) {
    currentWeapon = nullptr;
    return;
  }
  // The slot outlives the scene; one this scene's list cannot hold falls back to the knife.
  if (currentIndexWeapon < 0 || currentIndexWeapon >= static_cast<int>(weaponArr.size()))
    currentIndexWeapon = kKnifeSlot;
  dl::SceneObject* weapon = weaponArr[static_cast<std::size_t>(currentIndexWeapon)];
  // Set before the null test, so an empty entry clears the pointer rather than leaving the
  // previous weapon in it.
  currentWeapon = weapon;
  if (!weapon) return;
  weapon->setActive(true);
  world().sendMessage(*weapon, "DrawWeapon", {}, dl::SendOptions::DontRequireReceiver);
  if (dl::PrefStore* prefs = world().service<dl::PrefStore>()) {
    prefs->setString(std::string(PrefKeys::kWeaponIndex), weapon->name());
    prefs->save();
  }
}

}  // namespace game
