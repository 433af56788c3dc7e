#pragma once
// The shot soldiers and terrorists fire at the player: the player's projectile with its fields
// and lifetime, and its own first contact. A bullet hurts whatever it touched; a shell hurts the
// player alone, and only within a metre of the burst.
#include <vector>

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

 protected:
  void onHit(dl::SceneObject& other) override;

 private:
  void hitNormal(dl::SceneObject& other);
  void explode();

  std::vector<dl::Collider*> inBlast_;  // reused by every burst
};

}  // namespace game
