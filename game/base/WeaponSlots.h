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

}  // namespace game
