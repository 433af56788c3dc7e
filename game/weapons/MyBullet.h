#pragma once
// The player's projectiles ("Bullet", "BulletRocket", and the thrown "Pumpkin"): pooled bodies
// that deal their damage on the first contact and then return to the pool, or return unspent
// after LifeTime seconds. A rocket hurts everything around the point of impact.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace dl {
class Collider;
class TrailRenderer;
class Transform;
}  // namespace dl

namespace game {

class MyBullet : public dl::Behaviour {
  DL_COMPONENT(MyBullet)
 public:
  enum class BulletType { Normal = 0, Rocket = 1 };

  int damage = 0;
  float LifeTime = 3.0f;
  float radius = 1.0f;  // blast radius of a rocket
  // `type` in data; the component base already has a type() of its own.
  BulletType bulletType = BulletType::Normal;
  dl::Transform* mTransform = nullptr;
  dl::TrailRenderer* trailRender = nullptr;

 protected:
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onContact(const dl::Contact& contact) override;

  // What the first contact does; projectiles of other kinds replace it. `other` is the object
  // of the collider that was touched.
  virtual void onHit(dl::SceneObject& other);

  // Back to the pool.
  void deactivate();

 private:
  void hitNormal(dl::SceneObject& other);
  void explode();

  // An unspent shot returns to the pool LifeTime seconds after its activation.
  dl::Routine expire();

  std::vector<dl::Collider*> inBlast_;  // reused by every explosion
};

}  // namespace game
