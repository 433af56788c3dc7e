#pragma once
// The rocket launcher ("ShotGun"): every press fires while loaded and not drawing or
// reloading; the rocket leaves along the launcher's own aim with a wide spread, and each shot
// has a two-second tail before the launcher settles.
#include "game/weapons/Firearm.h"

namespace game {

class ShotGun : public Firearm {
  DL_COMPONENT(ShotGun)
 public:
  ShotGun();

  void fireSemi() override;

 protected:
  dl::Routine fireOneBullet() override;
  dl::Routine Reload() override;
  dl::Routine OutOfAmmo() override;
  dl::Routine DrawWeapon1() override;
};

}  // namespace game
