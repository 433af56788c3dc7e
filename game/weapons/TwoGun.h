#pragma once
// Two guns fired in turn ("2Gun"): the rifle model, with the left and right guns alternating
// muzzles, clips and kick.
#include "game/weapons/Firearm.h"

namespace game {

class TwoGun : public Firearm {
  DL_COMPONENT(TwoGun)
 public:
  TwoGun();

  dl::MeshRenderer* muzzleFlash2 = nullptr;  // the left gun
  dl::Light* muzzleLight2 = nullptr;
  bool leftRightGun = false;    // true: the left gun fires next
  float leftShockValue = 1.2f;  // the left gun's kick; the right gun kicks by shockValue

 protected:
  dl::Routine fireOneBullet() override;
  dl::Routine OutOfAmmo() override;
  dl::Routine DrawWeapon1() override;
  void showFlash(bool on, bool roll) override;
};

}  // namespace game
