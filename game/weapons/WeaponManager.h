#pragma once
// The eight weapon slots on "WeaponAnim": which one is drawn, and the change-weapon cycle.
#include <vector>

#include "engine/core/Component.h"
#include "game/base/DrawnWeapon.h"

namespace dl {
class SceneObject;
}

namespace game {

class WeaponManager : public dl::Behaviour {
  DL_COMPONENT(WeaponManager)
 public:
  // The current slot lives for the whole process: a new match draws what the last one ended on.
  static inline int& currentIndexWeapon = DrawnWeapon::slot;
  static inline dl::Ref<dl::SceneObject>& currentWeapon = DrawnWeapon::object;

  std::vector<dl::SceneObject*> weaponArr;  // "Knife", "Pistol", ... "Grenade" in slot order

  // The next slot the player can use (owned gun, grenades left, or the knife), drawn anew.
  void changeWeapon();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  // Puts every weapon away, draws the current slot and stores its name under "WeaponIndex".
  void drawCurrent();
};

}  // namespace game
