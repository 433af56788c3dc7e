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
  float triggerTime = 0.86f;      // factor on the spread
  float shotKick = 1.2f;          // the camera kick a shot sets (not adds)
  float settleTime = 0.3f;        // after a shot, before the pistol settles or reloads
  float reloadSound2Lead = 1.0f;  // soundReload2 plays this long before the refill
  float readyTime = 1.0f;         // the draw's length; drawTime is not the pistol's

  void fireSemi() override;
  bool drawBlocksFire() const override { return false; }

 protected:
  dl::Routine fireOneBullet() override;
  dl::Routine Reload() override;
  dl::Routine OutOfAmmo() override;
  dl::Routine DrawWeapon1() override;
};

}  // namespace game
