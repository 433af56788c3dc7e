// A mover sweeps and looks from inside its own collider: queries can leave that one out.
#include "tests/engine/physics/PhysicsFixture.h"

namespace dl {
namespace {

class IgnoreTest : public test::PhysicsFixture {};

TEST_F(IgnoreTest, SweepFromInsideItsOwnCapsuleSeesTheWallNotItself) {
  staticBox("Wall", {0, 1, 5}, {4, 2, 0.2f});
  SceneObject& mover = object("Mover", {0, 1, 0});
  auto& body = mover.addComponent<RigidBody>();
  body.isKinematic = true;
  auto& capsule = mover.addComponent<CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 1.8f;
  step();
  const Vec3 p1{0, 0.5f, 0}, p2{0, 1.5f, 0};
  auto own = physics.capsuleCast(p1, p2, 0.4f, kForward, 10.0f, kAllLayers, false, &capsule);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->object->name(), "Wall");
  EXPECT_NEAR(own->distance, 5.0f - 0.1f - 0.4f, 0.05f);
  auto ray = physics.linecast({0, 1, 0}, {0, 1, -3}, kAllLayers, false, &capsule);
  EXPECT_FALSE(ray) << "nothing behind, and itself left out";
}

}  // namespace
}  // namespace dl
