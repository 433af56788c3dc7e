#pragma once
// The pistol: fires on every press, also while it is being drawn; a tighter spread, a fixed
// camera kick and a two-sound reload.
#include <string>

#include "game/weapons/Firearm.h"

namespace game {

class Pistol : public Firearm {
  DL_COMPONENT(Pistol)
 public:
  Pistol();

  std::string soundReload2;
  float triggerTime = 0.86f;  // factor on the spread

  void fireSemi() override;

 protected:
  dl::Routine fireOneBullet() override;
  dl::Routine Reload() override;
  dl::Routine OutOfAmmo() override;
  dl::Routine DrawWeapon1() override;
  float kickDecay() const override { return 10.1f; }
};

}  // namespace game
