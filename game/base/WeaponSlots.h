#pragma once
// The eight weapon slots: object names (also what "WeaponIndex" stores), the attack operation
// each slot's script answers, and the gun index into Static::bullet / Static::hasGun.
#include <array>
#include <string_view>

#include "game/base/Layers.h"

namespace game {

struct WeaponSlot {
  std::string_view name;    // the weapon object's name
  std::string_view attack;  // the attack operation of its script
  int gunIndex;             // -1 for the knife and the grenade
};

inline constexpr std::array<WeaponSlot, 8> kWeaponSlots{{
    {"Knife", "MeleeAttackStart", -1},
    {"Pistol", "fireSemi", 0},
    {"Ak47", "fireSemi", 1},
    {"M4a1", "fireSemi", 2},
    {"M4a12", "fireSemi", 3},
    {"2Gun", "fireSemi", 4},
    {"ShotGun", "fireSemi", 5},
    {"Grenade", "ThrowGrenadeStart", -1},
}};

// The layer the player's projectile templates are on; aiming rays leave it out.
inline constexpr int kPlayerShotLayer = layers::kPlayerShot;

inline constexpr int kKnifeSlot = 0;
inline constexpr int kGrenadeSlot = 7;

// The slot whose weapon object has exactly this name, or -1.
constexpr int weaponSlotOf(std::string_view name) {
  for (int i = 0; i < static_cast<int>(kWeaponSlots.size()); ++i)
    if (kWeaponSlots[i].name == name) return i;
  return -1;
}

// The slot of the gun with this index into Static::bullet / Static::hasGun, or -1.
constexpr int slotOfGun(int gunIndex) {
  if (gunIndex < 0) return -1;
  for (int i = 0; i < static_cast<int>(kWeaponSlots.size()); ++i)
    if (kWeaponSlots[i].gunIndex == gunIndex) return i;
  return -1;
}

// The gun index of a slot, or -1 for the knife, the grenade and slots past the table.
constexpr int gunOfSlot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(kWeaponSlots.size())) return -1;
  return kWeaponSlots[static_cast<std::size_t>(slot)].gunIndex;
}

}  // namespace game
