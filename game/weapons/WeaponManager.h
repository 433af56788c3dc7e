#pragma once
// The eight weapon slots on "WeaponAnim": which one is drawn, and the change-weapon cycle.
#include <vector>

#include "engine/core/Component.h"

namespace dl {
class SceneObject;
}

namespace game {

class WeaponManager : public dl::Behaviour {
  DL_COMPONENT(WeaponManager)
 public:
  // The current slot lives for the whole process: a new match draws what the last one ended on.
  static inline int currentIndexWeapon = 0;
  static inline dl::SceneObject* currentWeapon = nullptr;

  std::vector<dl::SceneObject*> weaponArr;  // "Knife", "Pistol", ... "Grenade" in slot order

  void changeWeapon();
};

}  // namespace game
