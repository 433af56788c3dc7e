#pragma once
// The soldier tests' stepped corner (real physics, navigation, clips, silent sound, HUD, player)
// set up for the boss: a baked floor with patrol points, a pool that also holds the boss's
// pumpkins, the coin holder on a test store, and a stand-in for the endless spawner that keeps
// the kill reports it is sent.
#include <string>
#include <vector>

#include "engine/platform/DeviceClock.h"
#include "game/enemies/AIBigBoss.h"
#include "tests/game/enemies/SoldierWorld.h"

namespace game {

// Named "SpawEnemy" in the scene: records each "checkTotalKilledEnemy" delay.
class BossKillReceiver : public dl::Behaviour {
  DL_COMPONENT(BossKillReceiver)
 public:
  std::vector<float> delays;
  void checkTotalKilledEnemy(float delay) { delays.push_back(delay); }
};

class BossWorld : public SoldierWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The floor, baked, with four patrol points 20 m out on the diagonals.
  void field();
  // The match pool with the boss's pumpkins added, the HUD and the player.
  CNController& bossPlayer(const dl::Vec3& feet);
  // The boss from its template at `feet`, facing +Z turned by `yawDegrees`, walking between
  // the field's patrol points.
  AIBigBoss& boss(const dl::Vec3& feet, float yawDegrees = 0.0f);
  BossKillReceiver& spawner();

  // A ground point `metres` ahead of the boss along its horizontal facing.
  dl::Vec3 ahead(const AIBigBoss& b, float metres) const;
  // The boss held at the origin (its height kept) and the player's feet `metres` along +X, so
  // the boss's next horizontal measure is exactly `metres` as a float.
  void holdBesideBoss(AIBigBoss& b, float metres);
  // Frames until the boss charges; whether it did within `limit` seconds.
  bool untilCharging(AIBigBoss& b, double limit = 1.0);

  std::vector<dl::SceneObject*> pooled(std::string_view tag, bool activeOnly = true) const;
  CNController& controller() const;

  dl::DeviceClock clock =
      dl::DeviceClock::virtualAt(dl::toLocalSeconds(dl::LocalDateTime{2026, 12, 22, 10, 0, 0}));
  std::vector<dl::SceneObject*> patrol;
};

}  // namespace game
