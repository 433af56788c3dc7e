#pragma once
// The grenade ("Grenade"): each press winds up, throws a pooled "Pumpkin" in an arc from the
// weapon's position and takes one off Static::numGrenade.
#include <string>

#include "engine/core/Component.h"

namespace dl {
class Animation;
}

namespace game {

class Grenade : public dl::Behaviour {
  DL_COMPONENT(Grenade)
 public:
  dl::Animation* weaponAnim = nullptr;
  bool inAttack = false;
  std::string Throw = "throw";
  std::string soundDraw;
  std::string soundAxeSlash;  // the throw
  float drawTime = 0.8f;      // the "deploy" clip's wait
  float pullTime = 1.4f;      // wind-up, from the press to the throwing clip
  float releaseTime = 0.1f;   // from the throwing clip to the object leaving
  float recoverTime = 0.5f;   // from the object leaving to "idle" and the count going down
  float throwForce = 220.0f;  // push along the grenade's forward direction, for one physics step
  float throwLift = 150.0f;   // upward push added to it

  void DrawWeapon();
  // One press of the attack button; a press during a throw starts another alongside it.
  void ThrowGrenadeStart();
  // A pickup's grenades, while this weapon is drawn.
  void updateBullet(int value);

  // "Grenade x " + count (Chinese: "手雷 x " + count) on the shared ammunition label.
  static void showCount();

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  dl::Routine DrawWeapon1();
  dl::Routine throwRoutine();
  dl::Routine launch();
  void play(const std::string& clip);
};

}  // namespace game
