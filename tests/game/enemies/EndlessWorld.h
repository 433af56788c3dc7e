#pragma once
// The soldier tests' stepped corner set up for the endless mode: roaming waypoints under the
// object named "WaypointPathfinder", the endless counts, and a stand-in for the spawner (named
// "SpawEnemy") that notes when it is told to raise the level. Terrorists and zombies come from
// their templates, made active as the pool makes them (which counts as their first enabling).
#include <string>
#include <vector>

#include "game/base/EndlessTally.h"
#include "game/enemies/AITerroist.h"
#include "tests/game/enemies/SoldierWorld.h"

namespace game {

class AIZombie;

// Stands in for the endless spawner: the times at which it was told "levelUp".
class LevelUpProbe : public dl::Behaviour {
  DL_COMPONENT(LevelUpProbe)
 public:
  std::vector<double> levelUps;
  void levelUp() { levelUps.push_back(world().time().time); }
};

class EndlessWorld : public SoldierWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The waypoints, each a child of "WaypointPathfinder" at the given feet position.
  void waypoints(const std::vector<dl::Vec3>& nodes);
  LevelUpProbe& spawner();
  // A terrorist or zombie from its template at `feet`, facing +Z.
  AITerroist& enemy(const std::string& templ, const dl::Vec3& feet);
  AITerroist& terrorist(const dl::Vec3& feet) { return enemy("Enemies/Terrorist", feet); }
  AIZombie& zombie(const dl::Vec3& feet);
  // What the pool and the spawner do between two lives: put away, then brought back.
  static void reuse(AITerroist& e);
  // The player, made hard to kill so long fights do not end on his death.
  CNController& sturdyPlayer(const dl::Vec3& feet);
  int playerLost() const;
  double lastShot() const;
};

}  // namespace game
