#pragma once
// The shot soldiers and terrorists fire at the player: the player's projectile with its fields
// and lifetime, and its own first contact. A bullet hurts whatever it touched; a shell hurts the
// player alone, and only within a metre of the burst.
#include <vector>

#include "engine/core/Math.h"
#include "game/weapons/MyBullet.h"

namespace dl {
class Collider;
class SceneObject;
}  // namespace dl

namespace game {

class BulletEnemy : public MyBullet {
  DL_COMPONENT(BulletEnemy)
 public:
  // The shell's blast radius: fixed, whatever `radius` says.
  static constexpr float kBlastRadius = 1.0f;

  // Where the shot was fired from; the shooter sets it after the launch and the player's hurt
  // feedback points there. A shot launched without one points nowhere.
  void setOrigin(const dl::Vec3& at);

 protected:
  void onEnable() override;

  void onHit(dl::SceneObject& other) override;

 private:
  void hitNormal(dl::SceneObject& other);
  void explode();

  // Tells the player where this shot came from, just before it hurts it.
  void tellOrigin(dl::SceneObject& player) const;

  std::vector<dl::Collider*> inBlast_;  // reused by every burst
  dl::Vec3 origin_{0.0f};
  bool hasOrigin_ = false;
};

}  // namespace game
