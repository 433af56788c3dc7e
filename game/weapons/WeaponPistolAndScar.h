#pragma once
// The rifles ("Ak47", "M4a1", "M4a12"): one shot per press at most every fireRate seconds,
// none while drawing, an aiming ray from the muzzle, a three-second reload.
#include "game/weapons/Firearm.h"

namespace game {

class WeaponPistolAndScar : public Firearm {
  DL_COMPONENT(WeaponPistolAndScar)
 public:
 protected:
  dl::Routine fireOneBullet() override;
  dl::Routine OutOfAmmo() override;
};

}  // namespace game
