#pragma once
// The endless mode's melee zombie, a kind of terrorist: it sees, engages, freezes and clears
// itself away as the terrorist does, but shambles between waypoints, charges the player on its
// own feet, strikes with its arms at close range, never hides and has no upper-body aim. Its
// death scores for the player, with a floating text.
#include <array>
#include <string>

#include "game/enemies/AITerroist.h"

namespace game {

class AIZombie : public AITerroist {
  DL_COMPONENT(AIZombie)
 public:
  int strikeDamage = 20;  // taken from the player by a strike whose ray meets something
  // The strike ray: from this high above the feet, straight ahead, this long.
  float strikeHeight = 3.0f;
  float strikeReach = 5.0f;
  // The agent's speeds: roaming, after losing sight while charging, after losing it in a strike.
  float walkSpeed = 3.5f;
  float lostChargeSpeed = 7.0f;
  float lostStrikeSpeed = 5.0f;

  void damage(int dam) override;
  // Steps towards `position`; true when it gave up, stuck, and took the agent to the player.
  bool MoveTowards(const dl::Vec3& position) override;
  void RotateTowards(const dl::Vec3& position) override;
  dl::Routine Shoot();
  dl::Routine ShootWhenRun();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;
  void onAfterFrame() override {}

 private:
  void roamFrame();
  void chaseFrame();
  void chargeFrame();
  void strikeFrame();
  void agentTo(float agentSpeed);
  dl::Vec3 nearestWaypoint() const;
  // One of the two attack gestures at random, blended in; its length.
  float gesture();
  void floatScore();

  std::string walk_ = "walk", run_ = "run", idle_ = "idle";
  std::array<std::string, 2> attacks_{"attack1", "attack2"};
  std::array<std::string, 3> deaths_{"death1", "death2", "death3"};
};

}  // namespace game
