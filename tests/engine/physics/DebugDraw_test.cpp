// Debug lines for the renderer: recorded only when switched on, dropped every frame.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Places a ball on a floor and checks which debug lines the physics world records under each flag.
// Lines for colliders and contacts appear when the world steps, lines for rays as soon as a query
// runs, and each step first drops what was there before.
class DebugDrawTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
    // The ball starts 0.05 m deep in the floor, so there is a contact from the start.
    sphereBody("ball", Vec3(0.0f, 0.2f, 0.0f), 0.25f);
  }
};

TEST_F(DebugDrawTest, NothingUnlessSwitchedOn) {
  step(3);
  physics.raycast(Vec3(0.0f, 5.0f, 0.0f), -kUp);
  EXPECT_TRUE(physics.debugLines().empty());
}

TEST_F(DebugDrawTest, CollidersContactsAndRaysEachByTheirFlag) {
  physics.setDebugDraw(kDebugDrawColliders);
  step();
  const std::size_t colliderLines = physics.debugLines().size();
  // Twelve edges for the box and at least three lines for the ball.
  EXPECT_GE(colliderLines, 12u + 3u) << "a box's edges and a sphere's circles";

  physics.setDebugDraw(kDebugDrawContacts);
  step(3);
  ASSERT_FALSE(physics.debugLines().empty()) << "the ball rests on the floor";
  const DebugLine& mark = physics.debugLines().front();
  EXPECT_NEAR(mark.from.y, 0.0f, 0.05f) << "at the contact point";

  physics.setDebugDraw(kDebugDrawRays);
  step();
  EXPECT_TRUE(physics.debugLines().empty()) << "each frame starts clean";
  physics.raycast(Vec3(2.0f, 5.0f, 0.0f), -kUp, 10.0f);
  // This ray passes beside the floor, which ends at x = 2, so it runs 10 m down from y = 5 to -5.
  physics.raycast(Vec3(9.0f, 5.0f, 0.0f), -kUp, 10.0f);
  ASSERT_EQ(physics.debugLines().size(), 2u);
  EXPECT_NEAR(physics.debugLines()[0].to.y, 0.0f, 1e-3f) << "drawn up to the hit";
  EXPECT_NEAR(physics.debugLines()[1].to.y, -5.0f, 1e-3f) << "a miss runs its full length";
  EXPECT_NE(physics.debugLines()[0].color, physics.debugLines()[1].color);
  physics.clearDebugLines();
  EXPECT_TRUE(physics.debugLines().empty());
}

}  // namespace
}  // namespace dl::test
