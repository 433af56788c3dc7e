#pragma once
// A player bot for scenario scripts: it plays only through the controls, as a player
// would. Aiming holds the look stick toward the nearest living enemy (a soldier, a terrorist, a
// zombie or the boss), in proportion to the
// angle still to turn; walking holds the movement stick toward it while it is far; firing
// presses the fire action for a frame (the attack button's tap, as the desktop controls make
// it) while an enemy in sight is under the crosshair. Supplying (for long matches) walks to the
// nearest pickup while no enemy is in sight and presses the switch-weapon action when the drawn
// weapon is empty, as a player runs for ammunition and changes guns.
// Nothing here moves the player, the camera or a soldier directly.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace dl {
class Console;
class Joystick;
class SceneObject;
}  // namespace dl

namespace game {

class PlayerBot : public dl::FrameSystem {
 public:
  // Stick deflection per degree of angle error (full deflection from 1 / gain degrees).
  float aimGain = 0.05f;
  // Walk toward the target while it is farther than this (metres, horizontally).
  float walkDistance = 15.0f;
  // Supplying, back away from an enemy closer than this (a zombie's arms, the boss's slam).
  float backOffDistance = 6.0f;
  // Rockets and grenades burst on the thrower too: none at an enemy closer than this (metres).
  float blastDistance = 7.0f;
  // A walk that covered less than stuckDistance in stuckSeconds side-steps for sidestepSeconds.
  float stuckDistance = 0.5f;
  float stuckSeconds = 1.0f;
  float sidestepSeconds = 1.2f;
  // Tap the attack button while the aim is off by less than this (degrees, both axes).
  float fireCone = 2.5f;
  // Walk to pickups no farther than this while no enemy is in sight (metres).
  float pickupReach = 45.0f;
  // Seconds between two weapon switches while the drawn weapon stays empty.
  float switchSeconds = 0.5f;
  // Toward what it cannot see it walks the navmesh path, planned again this often (seconds).
  float replanSeconds = 0.5f;

  explicit PlayerBot(dl::World& world);
  ~PlayerBot() override;

  void setAim(bool on);
  void setWalk(bool on);
  void setFire(bool on);
  void setSupply(bool on);
  bool aiming() const { return aim_; }
  bool walking() const { return walk_; }
  bool firing() const { return fire_; }
  bool supplying() const { return supply_; }

  // The enemy aimed at this frame, if any.
  dl::SceneObject* target() const { return target_; }

  // Look-stick axes that turn `camera` toward `point`: yaw about the camera's up, pitch about its
  // left, each gain x degrees, clamped to -1..1.
  static dl::Vec2 aimAxes(const dl::Transform& camera, const dl::Vec3& point, float gain);

  void frame(dl::World& world) override;

 private:
  // A living enemy and the point of it to aim at.
  struct Enemy {
    dl::SceneObject* object;
    dl::Vec3 aimPoint;
  };

  void gatherEnemies(dl::World& world);
  const Enemy* pickTarget(dl::World& world, const dl::Vec3& eye);
  void join();
  void pressFire(dl::World& world, bool press);
  // The nearest active pickup within reach of `at`, if any.
  std::optional<dl::Vec3> nearestPickup(dl::World& world, const dl::Vec3& at) const;
  // Whether a gun the player owns still has rounds.
  static bool ownsRounds();
  void switchIfEmpty(dl::World& world);
  // The next corner of the navmesh path from `from` to `goal` (the goal itself without a path).
  dl::Vec3 nextCorner(dl::World& world, const dl::Vec3& from, const dl::Vec3& goal);
  dl::Vec2 unstuck(dl::World& world, const dl::Vec3& at, dl::Vec2 move);
  void feed(dl::Joystick* stick, dl::Vec2 value, bool& holding);
  void releaseAll();

  dl::World& world_;
  bool aim_ = false;
  bool walk_ = false;
  bool holdingLook_ = false;
  bool holdingMove_ = false;
  bool fire_ = false;
  bool supply_ = false;
  bool fireHeld_ = false;    // the fire action is held
  bool switchHeld_ = false;  // the switch-weapon action is held
  double switchedAt_ = -1.0;
  int switchedFrom_ = -1;  // the slot of the last switch, until it is known to have moved
  int roundsAtSwitch_ = 0;
  bool targetSeen_ = false;
  bool joined_ = false;
  dl::SceneObject* target_ = nullptr;
  dl::Vec3 aimPoint_{0.0f};
  std::vector<Enemy> enemies_;  // this frame's, kept for its capacity
  std::vector<dl::Vec3> path_;
  double plannedAt_ = -1.0;
  double checkedAt_ = 0.0;
  dl::Vec3 checkedFrom_{0.0f};
  double sidestepUntil_ = -1.0;
  float sidestepSign_ = 1.0f;
};

// `bot_aim on|off`, `bot_walk on|off` and `bot_fire on|off` (no argument: print the switch).
void registerBotCommands(dl::Console& console, dl::World& world);

}  // namespace game
