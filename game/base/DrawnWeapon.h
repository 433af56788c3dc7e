#pragma once
// The weapon the player holds, for the whole process: a new match draws what the last one ended
// on. It lives below the weapons library because the pickups feed the drawn gun; the weapon
// manager publishes it under its own names (`WeaponManager::currentIndexWeapon`, `currentWeapon`).
#include "engine/core/Ref.h"

namespace dl {
class SceneObject;
}

namespace game {

struct DrawnWeapon {
  static inline int slot = 0;
  static inline dl::Ref<dl::SceneObject> object;  // reads null once its scene is gone
};

}  // namespace game
