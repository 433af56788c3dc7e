// Player projectiles in flight: what a bullet leaves and hurts where it lands, its return to
// the pool, and the rocket's blast.
#include "game/weapons/MyBullet.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/Static.h"
#include "game/weapons/Firearm.h"
#include "tests/game/weapons/WeaponScene.h"

namespace game {
namespace {

class ProjectileTest : public WeaponScene {
 protected:
  // The rifle, drawn and ready, aimed down +Z.
  Firearm& rifle() {
    drawSlot(3);
    run(1.6);
    return script<Firearm>("M4a1");
  }
  int bulletDamage() { return res.loadTemplate("Weapons/Bullet")->getComponent<MyBullet>()->damage; }
};

TEST_F(ProjectileTest, ABulletLeavesBloodOrSmokeByWhatItHitsAndAlwaysSendsItsDamage) {
  struct Case {
    const char* tag;
    const char* effect;
    const char* notEffect;
  };
  const Case cases[] = {{"Enemy", "Blood", "Smoke"},
                        {"Enemy2", "Blood", "Smoke"},
                        {"Untagged", "Blood", "Smoke"},
                        {"Terrain", "Smoke", "Blood"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Firearm& gun = rifle();
    dl::SceneObject& target = box("Target", c.tag, {0.0f, 1.6f, 12.0f}, {3.0f, 3.0f, 1.0f});
    gun.fireSemi();
    run(0.2);
    EXPECT_EQ(probeOf(target).hits, std::vector<int>{bulletDamage()});
    EXPECT_EQ(activeWithTag("Bullet"), 0) << "the bullet went back to the pool";
    ASSERT_EQ(activeWithTag(c.effect), 1);
    EXPECT_EQ(activeWithTag(c.notEffect), 0);
    // The effect sits where the bullet was when it touched the face at z = 11.5.
    const dl::Vec3 at = world.findWithTag(c.effect)->transform().position();
    EXPECT_NEAR(at.z, 11.5f, 0.3f);
    world.destroy(target);
    run(1.5);  // the effect runs out
  }
}

TEST_F(ProjectileTest, AHitWithNoFreeEffectStillHurts) {
  makePool({{"Weapons/Bullet", 2, false}});
  Firearm& gun = rifle();
  dl::SceneObject& target = box("Target", "Enemy", {0.0f, 1.6f, 8.0f}, {3.0f, 3.0f, 1.0f});
  gun.fireSemi();
  run(0.2);
  EXPECT_EQ(probeOf(target).total(), bulletDamage());
  EXPECT_EQ(activeWithTag("Bullet"), 0);
}

TEST_F(ProjectileTest, ABulletThatHitsNothingComesBackAfterItsLifetime) {
  Firearm& gun = rifle();
  gun.fireSemi();
  dl::SceneObject* bullet = world.findWithTag("Bullet");
  ASSERT_NE(bullet, nullptr);
  run(2.9);
  EXPECT_TRUE(bullet->activeSelf());
  run(0.15);
  EXPECT_FALSE(bullet->activeSelf());
  // Back in the pool it is the first free one, and flies again with a fresh lifetime.
  gun.fireSemi();
  EXPECT_TRUE(bullet->activeSelf());
  run(2.9);
  EXPECT_TRUE(bullet->activeSelf());
}

TEST_F(ProjectileTest, ARocketHurtsEverythingInItsBlastOncePerCollider) {
  drawSlot(6);
  run(1.6);
  Firearm& launcher = script<Firearm>("ShotGun");
  const float radius = res.loadTemplate("Weapons/BulletRocket")->getComponent<MyBullet>()->radius;
  const int damage = res.loadTemplate("Weapons/BulletRocket")->getComponent<MyBullet>()->damage;
  dl::SceneObject& wall = box("Wall", "Terrain", {0.0f, 1.6f, 10.0f}, {6.0f, 6.0f, 1.0f});
  // Beside the rocket's path, within the blast of its impact at about (0, 1.6, 9.5).
  dl::SceneObject& left = box("Left", "Enemy", {-1.3f, 1.6f, 9.0f}, {0.4f, 0.4f, 0.4f});
  dl::SceneObject& right = box("Right", "Enemy1", {1.3f, 1.6f, 9.0f}, {0.4f, 0.4f, 0.4f});
  dl::SceneObject& twice = box("Twice", "Enemy", {0.0f, 2.6f, 9.0f}, {0.4f, 0.4f, 0.4f});
  twice.addComponent<dl::BoxCollider>().center = {0.0f, 0.3f, 0.0f};
  dl::SceneObject& player = box("Player", "Player", {0.0f, 0.2f, 8.8f}, {0.4f, 0.4f, 0.4f});
  dl::SceneObject& far = box("Far", "Enemy", {radius + 2.0f, 1.6f, 9.0f}, {0.4f, 0.4f, 0.4f});
  launcher.fireSemi();
  run(0.4);
  EXPECT_EQ(activeWithTag("BulletRocket"), 0);
  EXPECT_EQ(activeWithTag("Explosion"), 1);
  EXPECT_EQ(probeOf(left).hits, std::vector<int>{damage});
  EXPECT_EQ(probeOf(right).hits, std::vector<int>{damage});
  EXPECT_EQ(probeOf(twice).hits, (std::vector<int>{damage, damage})) << "one message per collider in range";
  EXPECT_EQ(probeOf(player).hits, std::vector<int>{damage}) << "the blast spares nobody";
  EXPECT_TRUE(probeOf(far).hits.empty());
  EXPECT_TRUE(probeOf(wall).hits.empty()) << "terrain is not sent the blast";
}

}  // namespace
}  // namespace game
