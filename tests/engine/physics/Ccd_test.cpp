// Fast small bodies never pass through thin walls or soldiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

constexpr float kShotForce = 6000.0f;
constexpr float kShotRadius = 0.05f;
constexpr float kWallZ = 10.0f;
constexpr float kWallThickness = 0.2f;

class CcdTest : public PhysicsFixture {
 protected:
  SceneObject& shoot(float mass, const Vec3& from, const Vec3& direction, bool continuous = true) {
    SceneObject& shot = sphereBody("shot", from, kShotRadius, mass);
    RigidBody& rb = bodyOf(shot);
    rb.continuousCollision = continuous;
    rb.addForce(glm::normalize(direction) * kShotForce);
    return shot;
  }
  // Steps until the shot has had time to cross; the furthest it ever got along +Z.
  float flyAndTrackZ(SceneObject& shot, int steps = 60) {
    float furthest = shot.transform().position().z;
    for (int i = 0; i < steps; ++i) {
      step();
      furthest = std::max(furthest, shot.transform().position().z);
    }
    return furthest;
  }
};

class WallTest : public CcdTest, public ::testing::WithParamInterface<std::tuple<float, float>> {};

TEST_P(WallTest, ShotDoesNotTunnelThroughAThinWall) {
  const auto [mass, yawDegrees] = GetParam();
  SceneObject& wall = staticBox("wall", Vec3(0.0f, 0.0f, kWallZ), Vec3(80.0f, 40.0f, kWallThickness));
  PhysicsLog& wallLog = log(wall);
  const Vec3 direction = fromEulerDegrees(Vec3(0.0f, yawDegrees, 0.0f)) * kForward;
  SceneObject& shot = shoot(mass, Vec3(0.0f), direction);
  PhysicsLog& shotLog = log(shot);
  const float furthest = flyAndTrackZ(shot);
  EXPECT_LT(furthest, kWallZ) << "speed " << kShotForce * 0.02f / mass << " m/s";
  EXPECT_FALSE(shotLog.contacts.empty()) << "the hit is reported";
  EXPECT_FALSE(wallLog.contacts.empty());
}

INSTANTIATE_TEST_SUITE_P(MassesAndAngles, WallTest,
                         ::testing::Combine(::testing::Values(0.25f, 1.0f, 4.0f),
                                            ::testing::Values(0.0f, 30.0f, 60.0f)),
                         [](const auto& tp) {
                           return "Mass" + std::to_string(static_cast<int>(std::get<0>(tp.param) * 100)) +
                                  "Yaw" + std::to_string(static_cast<int>(std::get<1>(tp.param)));
                         });

TEST_F(CcdTest, WithoutSweepingTheSameShotGoesThrough) {
  // Shows the wall test can fail: 120 m/s covers 2.4 m a step and skips the wall.
  staticBox("wall", Vec3(0.0f, 0.0f, kWallZ), Vec3(80.0f, 4.0f, kWallThickness));
  SceneObject& shot = shoot(1.0f, Vec3(0.0f), kForward, false);
  EXPECT_GT(flyAndTrackZ(shot), kWallZ + 1.0f);
}

TEST_F(CcdTest, DefaultShotIsFastButVisible) {
  SceneObject& shot = shoot(1.0f, Vec3(0.0f), kForward);
  bodyOf(shot).useGravity = false;
  step();
  EXPECT_NEAR(bodyOf(shot).velocity.z, 120.0f, 1e-2f);
}

class BounceTest : public CcdTest, public ::testing::WithParamInterface<float> {};

// The floor turns the shot up in the middle of a step, off the path it was headed along when the
// step began; the sweep must follow the new path into the low ceiling just past the bounce.
TEST_P(BounceTest, ShotTurnedByTheFloorDoesNotTunnelThroughALowCeiling) {
  const float mass = GetParam();
  constexpr float kCeilingStart = 3.6f;  // the shot meets the floor at z = 3.17
  constexpr float kCeilingBottom = 0.3f;
  SceneObject& floor = staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(80.0f, 1.0f, 80.0f));
  floor.getComponent<BoxCollider>()->bounciness = 1.0f;
  staticBox("ceiling", Vec3(0.0f, kCeilingBottom + 0.1f, kCeilingStart + 20.0f), Vec3(80.0f, 0.2f, 40.0f));
  SceneObject& shot = shoot(mass, Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -0.3f, 1.0f));
  shot.getComponent<SphereCollider>()->bounciness = 1.0f;
  bodyOf(shot).useGravity = false;
  for (int i = 0; i < 60; ++i) {
    step();
    const Vec3 p = shot.transform().position();
    ASSERT_GT(p.y, 0.0f) << "above the floor, step " << i;
    if (p.z > kCeilingStart) {
      ASSERT_LT(p.y, kCeilingBottom) << "under the ceiling, step " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Masses, BounceTest, ::testing::Values(0.25f, 1.0f, 4.0f));

class SoldierTest : public CcdTest, public ::testing::WithParamInterface<float> {};

// Off centre the shot glances off the round body; what must never happen is the shot's centre
// getting inside the soldier, or the hit going unheard.
TEST_P(SoldierTest, ShotDoesNotPassThroughACapsule) {
  const float offset = GetParam();
  constexpr float kRadius = 0.4f;
  constexpr float kHalfSegment = 0.5f;  // 1.8 m tall: the axis between the end spheres
  SceneObject& soldier = object("soldier", Vec3(0.0f, 0.0f, kWallZ));
  auto& capsule = soldier.addComponent<CapsuleCollider>();
  capsule.radius = kRadius;
  capsule.height = 2.0f * (kHalfSegment + kRadius);
  soldier.addComponent<RigidBody>().isKinematic = true;
  PhysicsLog& soldierLog = log(soldier);
  SceneObject& shot = shoot(1.0f, Vec3(offset, 0.3f, 0.0f), kForward);
  bodyOf(shot).useGravity = false;
  float closest = 1e9f;
  float furthest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    step();
    const Vec3 p = shot.transform().position();
    const Vec3 onAxis(0.0f, glm::clamp(p.y, -kHalfSegment, kHalfSegment), kWallZ);
    closest = std::min(closest, glm::length(p - onAxis));
    furthest = std::max(furthest, p.z);
  }
  EXPECT_GT(closest, kRadius) << "the shot's centre never gets inside";
  ASSERT_FALSE(soldierLog.contacts.empty()) << "the soldier hears the hit";
  EXPECT_EQ(soldierLog.contacts.front().other, &shot);
  EXPECT_EQ(soldier.transform().position(), Vec3(0.0f, 0.0f, kWallZ)) << "kinematic: not pushed";
  if (offset == 0.0f) {
    EXPECT_LT(furthest, kWallZ) << "a square hit stops in front";
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, SoldierTest, ::testing::Values(0.0f, 0.2f, 0.35f));

}  // namespace
}  // namespace dl::test
