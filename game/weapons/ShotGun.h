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

  float spreadScale = 5.0f;       // factor on the spread
  float shotKick = 1.8f;          // camera kick added per rocket
  float settleTime = 2.0f;        // each rocket's tail before the launcher settles or reloads
  float reloadSoundDelay = 0.2f;  // the reload sound plays this far into the reload
  float reloadAfterSound = 0.8f;  // and the refill comes this long after it (reloadTime is unused)

  void fireSemi() override;

 protected:
  dl::Routine fireOneBullet() override;
  dl::Routine Reload() override;
  dl::Routine OutOfAmmo() override;
  dl::Routine DrawWeapon1() override;
};

}  // namespace game
