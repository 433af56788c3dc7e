// How bodies move: gravity, force modes, drag, frozen rotation, kinematic following.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace dl::test {
namespace {

// Sets up one or two bodies, advances the world in fixed steps of 0.02 s and compares positions
// and velocities with values worked out by hand. Forces and kinematic moves are queued on the body
// and take effect at the next step, while a change to the transform or velocity is picked up from
// where game code left it. Later tests cover what happens when bodies are switched off, added or
// removed, and how colliders on children, meshes and scaled objects behave.
class DynamicsTest : public PhysicsFixture {};

struct FallCase {
  const char* name;
  // When false, the gravity field is ignored and the world keeps its default, so that case tests
  // the default itself.
  bool setGravity;
  Vec3 gravity;
};

class FreeFallTest : public DynamicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FreeFallTest, FollowsTheAnalyticCurve) {
  const FallCase& c = GetParam();
  if (c.setGravity) physics.setGravity(c.gravity);
  const Vec3 g = physics.gravity();
  // High enough that the start is well clear of the origin; the scene has nothing to land on, so
  // the fall is free throughout.
  const Vec3 start(1.0f, 100.0f, -2.0f);
  SceneObject& ball = sphereBody("ball", start, 0.25f);
  for (int n = 1; n <= 50; ++n) {
    step();
    const float t = n * static_cast<float>(kStep);
    const Vec3 exact = start + 0.5f * g * t * t;
    // Each step adds g*dt to the velocity, then moves by the new velocity: the position runs
    // ahead of the exact curve by g*dt*t/2.
    const float slack = 0.5f * glm::length(g) * static_cast<float>(kStep) * t + 1e-3f;
    ASSERT_LE(glm::length(ball.transform().position() - exact), slack) << "step " << n;
    ASSERT_LE(glm::length(bodyOf(ball).velocity - g * t), 1e-3f) << "step " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Gravity, FreeFallTest,
                         ::testing::Values(FallCase{"Default", false, {}},
                                           FallCase{"Weak", true, Vec3(0.0f, -1.62f, 0.0f)},
                                           FallCase{"Sideways", true, Vec3(3.0f, 0.0f, 0.0f)}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DynamicsTest, DefaultGravityIsEarthDown) {
  EXPECT_EQ(physics.gravity(), Vec3(0.0f, -9.81f, 0.0f));
}

TEST_F(DynamicsTest, BodyWithoutGravityStaysPut) {
  SceneObject& ball = sphereBody("ball", Vec3(0.0f, 5.0f, 0.0f), 0.25f);
  bodyOf(ball).useGravity = false;
  step(20);
  // Compared exactly: with no gravity and no force, not even rounding may move the body.
  EXPECT_EQ(ball.transform().position(), Vec3(0.0f, 5.0f, 0.0f));
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  Vec3 input;
  float mass;
  // The change in velocity after one step of 0.02 s. Force gives 6000 * 0.02 / 2 = 60 and Impulse
  // 12 / 4 = 3, while Acceleration gives 50 * 0.02 = 1 and VelocityChange its input, both whatever
  // the mass.
  Vec3 expectedDv;
};

class ForceModeTest : public DynamicsTest, public ::testing::WithParamInterface<ForceCase> {};

// The body starts at rest without gravity, so its velocity after the step is the change itself.
TEST_P(ForceModeTest, ChangesVelocityOnceByTheModeRule) {
  const ForceCase& c = GetParam();
  SceneObject& o = sphereBody("body", Vec3(0.0f), 0.5f, c.mass);
  RigidBody& rb = bodyOf(o);
  rb.useGravity = false;
  rb.addForce(c.input, c.mode);
  EXPECT_EQ(rb.velocity, Vec3(0.0f)) << "forces wait for the step";
  step();
  EXPECT_NEAR(glm::length(rb.velocity - c.expectedDv), 0.0f, 1e-3f);
  // A force that was not cleared after its step would add up here and miss the expected value.
  step(3);
  EXPECT_NEAR(glm::length(rb.velocity - c.expectedDv), 0.0f, 1e-3f) << "applied for one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, Vec3(6000.0f, 0.0f, 0.0f),
                                                     2.0f, Vec3(60.0f, 0.0f, 0.0f)},
                                           ForceCase{"Acceleration", ForceMode::Acceleration,
                                                     Vec3(0.0f, 0.0f, 50.0f), 3.0f, Vec3(0.0f, 0.0f, 1.0f)},
                                           ForceCase{"Impulse", ForceMode::Impulse, Vec3(0.0f, 12.0f, 0.0f),
                                                     4.0f, Vec3(0.0f, 3.0f, 0.0f)},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange,
                                                     Vec3(1.0f, 2.0f, 3.0f), 10.0f, Vec3(1.0f, 2.0f, 3.0f)}),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct TorqueCase {
  const char* name;
  ForceMode mode;
  Vec3 torque;
  // Angular velocity after the torque, with an inertia of 0.1: Force gives 1 * 0.02 / 0.1 = 0.2
  // and Impulse 0.05 / 0.1 = 0.5. Acceleration gives 2 * 0.02 = 0.04 and VelocityChange its input,
  // with no inertia involved.
  Vec3 expectedSpin;
};

class TorqueModeTest : public DynamicsTest, public ::testing::WithParamInterface<TorqueCase> {};

// A 1 kg ball of radius 0.5 has the inertia 2/5 m r^2 = 0.1 about every axis.
TEST_P(TorqueModeTest, SpinsByTheModeRuleThroughTheInertia) {
  const TorqueCase& c = GetParam();
  SceneObject& o = sphereBody("ball", Vec3(0.0f), 0.5f, 1.0f);
  RigidBody& rb = bodyOf(o);
  rb.useGravity = false;
  // Any angular drag would shrink the spin in both steps and spoil the comparison.
  rb.angularDrag = 0.0f;
  rb.addTorque(c.torque, c.mode);
  // Two steps rather than one, so a torque applied again in the second would show.
  step(2);
  EXPECT_NEAR(glm::length(rb.angularVelocity - c.expectedSpin), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, TorqueModeTest,
                         ::testing::Values(TorqueCase{"Force", ForceMode::Force, Vec3(0.0f, 1.0f, 0.0f),
                                                      Vec3(0.0f, 0.2f, 0.0f)},
                                           TorqueCase{"Impulse", ForceMode::Impulse, Vec3(0.0f, 0.0f, 0.05f),
                                                      Vec3(0.0f, 0.0f, 0.5f)},
                                           TorqueCase{"Acceleration", ForceMode::Acceleration,
                                                      Vec3(2.0f, 0.0f, 0.0f), Vec3(0.04f, 0.0f, 0.0f)},
                                           TorqueCase{"VelocityChange", ForceMode::VelocityChange,
                                                      Vec3(0.0f, 3.0f, 0.0f), Vec3(0.0f, 3.0f, 0.0f)}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DynamicsTest, ForceAtAPointPushesAndTurns) {
  SceneObject& o = sphereBody("ball", Vec3(1.0f, 2.0f, 3.0f), 0.5f, 1.0f);
  RigidBody& rb = bodyOf(o);
  rb.useGravity = false;
  rb.angularDrag = 0.0f;
  // The push acts 0.5 m along +X from the centre, so an impulse of 10 also gives an angular
  // impulse of -5 about Y. Divided by 0.1 that is -50, while the linear change stays 10 / 1 kg.
  rb.addForceAtPosition(Vec3(0.0f, 0.0f, 10.0f), Vec3(1.5f, 2.0f, 3.0f), ForceMode::Impulse);
  step();
  EXPECT_NEAR(glm::length(rb.velocity - Vec3(0.0f, 0.0f, 10.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(rb.angularVelocity - Vec3(0.0f, -50.0f, 0.0f)), 0.0f, 1e-2f)
      << "(0.5, 0, 0) x (0, 0, 10) through an inertia of 0.1";
}

TEST_F(DynamicsTest, ForcesOfOneStepAddUp) {
  SceneObject& o = sphereBody("body", Vec3(0.0f), 0.5f, 1.0f);
  RigidBody& rb = bodyOf(o);
  rb.useGravity = false;
  rb.addForce(Vec3(100.0f, 0.0f, 0.0f));
  rb.addForce(Vec3(2.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
  step();
  // The force gives 100 * 0.02 / 1 = 2 and the velocity change adds 2, so the result is 4: modes
  // mix within a step and neither replaces the other.
  EXPECT_NEAR(rb.velocity.x, 100.0f * 0.02f + 2.0f, 1e-4f);
}

// Gravity is left on, so this shows that neither gravity nor an impulse moves a kinematic body.
TEST_F(DynamicsTest, KinematicBodyIgnoresForces) {
  SceneObject& o = sphereBody("body", Vec3(0.0f), 0.5f);
  RigidBody& rb = bodyOf(o);
  rb.isKinematic = true;
  rb.addForce(Vec3(0.0f, 1000.0f, 0.0f), ForceMode::Impulse);
  step(5);
  EXPECT_EQ(o.transform().position(), Vec3(0.0f));
}

class DragTest : public DynamicsTest, public ::testing::WithParamInterface<float> {};

// Linear and angular drag follow the same rule, so one factor checks both.
TEST_P(DragTest, ScalesVelocityEachStepByOneOverOnePlusDragDt) {
  const float drag = GetParam();
  SceneObject& o = sphereBody("body", Vec3(0.0f), 0.5f);
  RigidBody& rb = bodyOf(o);
  rb.useGravity = false;
  rb.drag = drag;
  rb.angularDrag = drag;
  rb.velocity = Vec3(10.0f, 0.0f, 0.0f);
  rb.angularVelocity = Vec3(0.0f, 4.0f, 0.0f);
  // With a drag of 10 the factor is 1 / 1.2, about 0.833, and after 25 steps roughly 1% of the
  // speed is left. With 0 it is exactly 1 and nothing is lost.
  const float factor = 1.0f / (1.0f + drag * static_cast<float>(kStep));
  for (int n = 1; n <= 25; ++n) {
    step();
    const float k = std::pow(factor, static_cast<float>(n));
    ASSERT_NEAR(rb.velocity.x, 10.0f * k, 1e-3f) << "step " << n;
    ASSERT_NEAR(rb.angularVelocity.y, 4.0f * k, 1e-3f) << "step " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, DragTest, ::testing::Values(0.0f, 0.5f, 2.0f, 10.0f));

class FrozenRotationTest : public DynamicsTest, public ::testing::WithParamInterface<bool> {};

// The same hit is run with rotation frozen and free; the free run proves that the blow really can
// turn the box.
TEST_P(FrozenRotationTest, OffCentreHitTurnsOnlyAFreeBody) {
  const bool frozen = GetParam();
  // Without gravity neither body drops before they meet.
  physics.setGravity(Vec3(0.0f));
  SceneObject& target = object("target", Vec3(0.0f));
  box(target, Vec3(1.0f));
  RigidBody& rb = target.addComponent<RigidBody>();
  rb.freezeRotation = frozen;
  rb.angularDrag = 0.0f;
  // The ball strikes near the edge of the face, 0.45 m from the middle of a box that reaches to
  // 0.5. It has 2.3 m to go at 0.4 m a step, so it lands within the first few steps.
  SceneObject& ball = sphereBody("ball", Vec3(0.45f, 0.0f, -3.0f), 0.2f, 5.0f);
  bodyOf(ball).velocity = Vec3(0.0f, 0.0f, 20.0f);
  step(30);
  const float angle = glm::angle(target.transform().rotation());
  // Without this check the frozen case would also pass if the ball simply missed.
  EXPECT_GT(glm::length(rb.velocity), 0.1f) << "the hit must land";
  if (frozen) {
    EXPECT_LT(angle, 1e-4f);
    EXPECT_EQ(rb.angularVelocity, Vec3(0.0f));
  } else {
    EXPECT_GT(angle, 0.05f) << "a free body would turn; the hit is off centre";
  }
}

INSTANTIATE_TEST_SUITE_P(Frozen, FrozenRotationTest, ::testing::Bool());

// Freezing stops physics from turning the body, not game code.
TEST_F(DynamicsTest, FrozenBodyStillTakesTheRotationGameCodeGivesIt) {
  SceneObject& o = sphereBody("player", Vec3(0.0f), 0.5f);
  bodyOf(o).freezeRotation = true;
  bodyOf(o).useGravity = false;
  step();
  o.transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  // Several steps give physics the chance to write back the old rotation, which must not happen.
  step(3);
  EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
}

// The pusher is moved through its transform by 0.1 m before each step, 4 m in all, from x = -2 to
// 2. Its front face meets the resting ball on the way and must shove it along.
TEST_F(DynamicsTest, KinematicBodyFollowsItsTransformAndPushes) {
  physics.setGravity(Vec3(0.0f));
  SceneObject& pusher = object("pusher", Vec3(-2.0f, 0.0f, 0.0f));
  box(pusher, Vec3(1.0f));
  pusher.addComponent<RigidBody>().isKinematic = true;
  SceneObject& ball = sphereBody("ball", Vec3(0.0f), 0.25f);
  for (int i = 0; i < 40; ++i) {
    pusher.transform().translate(Vec3(0.1f, 0.0f, 0.0f), true);
    step();
  }
  // Has a tolerance only because 40 additions of 0.1 collect rounding error.
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-4f) << "physics never moves a kinematic body";
  EXPECT_GT(ball.transform().position().x, 2.2f) << "the ball was pushed ahead of the box";
  // The ray shows that the collision shape followed the transform. The ball is ahead of the box by
  // now and out of the ray's way.
  auto hit = physics.raycast(Vec3(2.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &pusher);
}

// Both calls only store a target: the transform must be unchanged before the step and exactly on
// the target after it.
TEST_F(DynamicsTest, MovePositionTakesEffectAtTheNextStep) {
  SceneObject& o = object("mover", Vec3(0.0f));
  box(o, Vec3(1.0f));
  RigidBody& rb = o.addComponent<RigidBody>();
  rb.isKinematic = true;
  rb.movePosition(Vec3(0.0f, 0.0f, 3.0f));
  rb.moveRotation(fromEulerDegrees(Vec3(0.0f, 45.0f, 0.0f)));
  EXPECT_EQ(o.transform().position(), Vec3(0.0f));
  step();
  EXPECT_EQ(o.transform().position(), Vec3(0.0f, 0.0f, 3.0f));
  EXPECT_NEAR(o.transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(DynamicsTest, TeleportKeepsVelocity) {
  SceneObject& o = sphereBody("ball", Vec3(0.0f), 0.25f);
  RigidBody& rb = bodyOf(o);
  rb.useGravity = false;
  rb.velocity = Vec3(5.0f, 0.0f, 0.0f);
  step();
  // Overwrites x as well, so the 0.1 m travelled in the first step is gone. The one step that
  // follows moves 5 * 0.02 = 0.1 m from the new place.
  o.transform().setPosition(Vec3(0.0f, 50.0f, 0.0f));
  step();
  EXPECT_NEAR(o.transform().position().x, 0.1f, 1e-4f);
  EXPECT_NEAR(o.transform().position().y, 50.0f, 1e-4f);
  EXPECT_NEAR(rb.velocity.x, 5.0f, 1e-4f);
}

// Deactivating clears the velocity, but one set while the object is inactive survives until it is
// activated. A pool can therefore prepare a shot before it switches it on.
TEST_F(DynamicsTest, ReactivatedBodyComesBackAtRestUnlessGivenAVelocity) {
  SceneObject& o = sphereBody("shot", Vec3(0.0f), 0.05f);
  RigidBody& rb = bodyOf(o);
  rb.useGravity = false;
  rb.velocity = Vec3(0.0f, 0.0f, 30.0f);
  step(2);
  o.setActive(false);
  EXPECT_EQ(rb.velocity, Vec3(0.0f));
  o.transform().setPosition(Vec3(0.0f));
  // Steps while inactive must not move the body either.
  step(2);
  o.setActive(true);
  step(2);
  EXPECT_EQ(o.transform().position(), Vec3(0.0f)) << "at rest after re-activation";

  o.setActive(false);
  // The order matters: set before the deactivation, this velocity would be cleared by it.
  rb.velocity = Vec3(1.0f, 0.0f, 0.0f);  // set while inactive: kept
  o.setActive(true);
  step();
  // One step at 1 m/s covers 0.02 m.
  EXPECT_NEAR(o.transform().position().x, 0.02f, 1e-5f);
}

// Whether a collider is static or moves follows from the presence of a body and is re-evaluated
// when one is added or destroyed later.
TEST_F(DynamicsTest, BodyAddedAfterItsColliderMakesItDynamicAndRemovingItMakesItStatic) {
  SceneObject& o = object("crate", Vec3(0.0f, 10.0f, 0.0f));
  box(o, Vec3(1.0f));
  step(5);
  EXPECT_EQ(o.transform().position().y, 10.0f) << "a lone collider is static";
  RigidBody& rb = o.addComponent<RigidBody>();
  step(5);
  EXPECT_LT(o.transform().position().y, 10.0f);
  world.destroy(rb);
  step();  // the body goes at the end of this frame
  // Read only after the step that removes the body, since the crate may still fall during it; from
  // here on the height must not change at all.
  const float fallen = o.transform().position().y;
  step(5);
  EXPECT_EQ(o.transform().position().y, fallen);
  auto hit = physics.raycast(Vec3(0.0f, fallen, -5.0f), kForward);
  ASSERT_TRUE(hit) << "the collider stays as a static one";
  EXPECT_EQ(hit->object, &o);
  // No body may be reported once it is destroyed, though the collider is the same one as before.
  EXPECT_EQ(hit->rigidBody, nullptr);
}

// The body's object has no collider of its own; the child's collider stands 2 m to the side and
// must fall with it.
TEST_F(DynamicsTest, ChildCollidersMoveWithTheirBody) {
  SceneObject& body = object("body", Vec3(0.0f, 10.0f, 0.0f));
  body.addComponent<RigidBody>();
  SceneObject& arm = object("arm", Vec3(2.0f, 10.0f, 0.0f), &body.transform());
  box(arm, Vec3(0.5f));
  step(10);
  // The arm was placed level with the body and nothing turns them, so the body's height also aims
  // the ray at the arm.
  const float y = body.transform().position().y;
  ASSERT_LT(y, 10.0f);
  auto hit = physics.raycast(Vec3(2.0f, y, -5.0f), kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &arm);
  EXPECT_EQ(hit->transform, &body.transform()) << "hits report the body as a whole";
  EXPECT_EQ(hit->rigidBody, &bodyOf(body));
  EXPECT_FALSE(physics.raycast(Vec3(0.0f, y, -5.0f), kForward)) << "the body object itself has no collider";
}

TEST_F(DynamicsTest, RestsOnAStaticMesh) {
  SceneObject& floor = object("floor", Vec3(0.0f));
  auto& mesh = floor.addComponent<MeshCollider>();
  mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // The triangles are wound so that their normals point up, toward the ball.
  mesh.indices = {0, 2, 1, 0, 3, 2};
  SceneObject& ball = sphereBody("ball", Vec3(0.0f, 2.0f, 0.0f), 0.5f);
  // Two seconds, while the drop of 1.5 m takes just over half of one; the rest lets the ball
  // settle at its radius.
  step(100);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// The mesh comes first and the body after it, so the check must also act when a body is added to
// an existing mesh collider.
TEST_F(DynamicsTest, MeshUnderABodyIsIgnored) {
  SceneObject& o = object("odd", Vec3(0.0f, 5.0f, 0.0f));
  auto& mesh = o.addComponent<MeshCollider>();
  mesh.vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
  mesh.indices = {0, 2, 1};
  o.addComponent<RigidBody>();
  step();
  // Looks for the exact text, object name included, so rewording the warning breaks this test.
  EXPECT_TRUE(
      dl::log::contains("MeshCollider on 'odd' is under a RigidBody; mesh colliders are static only"));
  // The ray runs straight through the triangle and would hit if the mesh were in the world.
  EXPECT_FALSE(physics.raycast(Vec3(0.0f, 10.0f, 0.0f), -kUp));
}

TEST_F(DynamicsTest, ScaleAppliesToColliderSizes) {
  SceneObject& big = staticBox("big", Vec3(0.0f), Vec3(1.0f));
  big.transform().setLocalScale(Vec3(4.0f));
  SceneObject& ball = object("ball", Vec3(10.0f, 0.0f, 0.0f));
  ball.addComponent<SphereCollider>().radius = 0.5f;
  // The scale is uneven on purpose: a sphere cannot stretch, so the largest factor sets its
  // radius, 0.5 * 3 = 1.5, even along Z where the scale is 1.
  ball.transform().setLocalScale(Vec3(1.0f, 3.0f, 1.0f));
  auto hitBox = physics.raycast(Vec3(0.0f, 0.0f, -10.0f), kForward);
  ASSERT_TRUE(hitBox);
  // Scaled by 4 the box reaches 2 m from its centre, so the ray from 10 m away travels 8.
  EXPECT_NEAR(hitBox->distance, 8.0f, 1e-3f);
  auto hitBall = physics.raycast(Vec3(10.0f, 0.0f, -10.0f), kForward);
  ASSERT_TRUE(hitBall);
  EXPECT_NEAR(hitBall->distance, 8.5f, 1e-2f) << "a sphere takes its largest scale";
  // Scaling later is picked up too.
  big.transform().setLocalScale(Vec3(2.0f));
  // No step comes between the scaling and this query, so queries must pick up the change
  // themselves; the box now reaches 1 m and the distance is 9.
  auto again = physics.raycast(Vec3(0.0f, 0.0f, -10.0f), kForward);
  ASSERT_TRUE(again);
  EXPECT_NEAR(again->distance, 9.0f, 1e-3f);
}

}  // namespace
}  // namespace dl::test
