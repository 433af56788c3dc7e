#pragma once
// The knife ("Knife"), always at hand: one swing per fireRate seconds; half a second into the
// swing a short ray from the camera finds what is within reach and cuts it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace dl {
class Animation;
}

namespace game {

class Knife : public dl::Behaviour {
  DL_COMPONENT(Knife)
 public:
  Knife();

  dl::Animation* weaponAnim = nullptr;
  std::string idleAnim = "idle_2";
  float meleeAttackRange = 3.0f;
  float meleeDamage = 300.0f;  // sent as a whole number
  bool inAttack = false;
  std::vector<std::string> axeHit;  // "slash1", "stab", "slash2"
  std::string DrawAnimation = "draw";
  std::string soundDraw;
  std::string soundAxeSlash;
  int layerMask = static_cast<int>(dl::kDefaultRaycastLayers);
  float fireRate = 1.5f;
  float rayRange = 1000.0f;  // the hit ray's length; only hits within meleeAttackRange cut
  float drawTime = 1.0f;     // the draw clip before the idle
  float hitDelay = 0.5f;     // from the swing to the hit test
  float recoverTime = 0.5f;  // from the hit test to the end of the attack
  float nextFireTime = 0.0f;

  void DrawWeapon();
  // One press of the attack button.
  void MeleeAttackStart();
  // The name of the last clip of `obj` whose name contains `name` (any letter case), else `name`.
  static std::string AnimaStr(const dl::Animation* obj, const std::string& name);

 protected:
  void onStart() override;

 private:
  dl::Routine DrawWeapon1();
  dl::Routine attack();
  dl::Routine hit();
};

}  // namespace game
