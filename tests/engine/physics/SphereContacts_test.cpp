// A ball touching a box or a capsule: reported to both every step with the normal facing each
// receiver and the point between the surfaces, neither sinking into the other.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

enum class Target { Capsule, Box };

struct PairCase {
  const char* name;
  Target target;   // at the origin: a capsule of radius 0.4 and height 1.8, or a 0.8 x 1.8 x 0.8 box
  bool ballMoves;  // else the target is the dynamic body and the ball is static
  Vec3 approach;   // unit direction the moving one travels in
  Vec3 contact;    // where the surfaces meet
};

class SphereContactsTest : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(SphereContactsTest, TouchIsReportedToBothSidesEveryStep) {
  const PairCase& c = GetParam();
  physics.setGravity(Vec3(0.0f));
  constexpr float kBall = 0.3f;
  SceneObject& target = object("target", Vec3(0.0f));
  if (c.target == Target::Capsule) {
    auto& shape = target.addComponent<CapsuleCollider>();
    shape.radius = 0.4f;
    shape.height = 1.8f;
  } else {
    box(target, Vec3(0.8f, 1.8f, 0.8f));
  }
  // The ball just outside the contact, on the side the normal faces.
  const Vec3 outward = c.ballMoves ? -c.approach : c.approach;
  SceneObject& ball = object("ball", c.contact + outward * kBall);
  ball.addComponent<SphereCollider>().radius = kBall;
  RigidBody& targetBody = target.addComponent<RigidBody>();
  if (c.ballMoves) {
    targetBody.isKinematic = true;
    ball.addComponent<RigidBody>();
  } else {
    targetBody.freezeRotation = true;  // the ball is a static collider
  }
  // The mover starts 2 m back and presses on at 2 m/s, slow enough to need no sweep.
  SceneObject& mover = c.ballMoves ? ball : target;
  SceneObject& still = c.ballMoves ? target : ball;
  const Vec3 meeting = mover.transform().position();
  mover.transform().setPosition(meeting - c.approach * 2.0f);
  PhysicsLog& moverLog = log(mover);
  PhysicsLog& stillLog = log(still);

  int touchingSteps = 0;
  for (int i = 0; i < 100; ++i) {
    moverLog.clear();
    stillLog.clear();
    bodyOf(mover).velocity = c.approach * 2.0f;
    step();
    ASSERT_EQ(moverLog.contacts.size(), stillLog.contacts.size()) << "both sides, step " << i;
    if (moverLog.contacts.empty()) continue;
    ++touchingSteps;
    const Contact& m = moverLog.contacts.front();
    const Contact& s = stillLog.contacts.front();
    EXPECT_EQ(m.other, &still);
    EXPECT_EQ(s.other, &mover);
    ASSERT_GE(m.pointCount, 1);
    ASSERT_GE(s.pointCount, 1);
    const ContactPoint& p = m.points[0];
    EXPECT_NEAR(glm::dot(p.normal, -c.approach), 1.0f, 0.02f) << "from the still one toward the mover";
    EXPECT_NEAR(glm::dot(s.points[0].normal, c.approach), 1.0f, 0.02f) << "and the other way round";
    EXPECT_NEAR(glm::length(p.point - c.contact), 0.0f, 0.05f)
        << p.point.x << " " << p.point.y << " " << p.point.z;
    EXPECT_GT(p.separation, -0.05f) << "no sinking in";
  }
  EXPECT_GE(touchingSteps, 45) << "from the meeting (after a second) on, they stay in touch";
  EXPECT_NEAR(glm::length(mover.transform().position() - meeting), 0.0f, 0.05f) << "stopped where they meet";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SphereContactsTest,
    ::testing::Values(
        PairCase{"BallIntoACapsuleSide", Target::Capsule, true, Vec3(-1.0f, 0.0f, 0.0f),
                 Vec3(0.4f, 0.2f, 0.0f)},
        PairCase{"BallOntoACapsuleTop", Target::Capsule, true, Vec3(0.0f, -1.0f, 0.0f),
                 Vec3(0.0f, 0.9f, 0.0f)},
        PairCase{"CapsuleIntoABall", Target::Capsule, false, Vec3(1.0f, 0.0f, 0.0f), Vec3(0.4f, -0.3f, 0.0f)},
        PairCase{"BallIntoABoxFace", Target::Box, true, Vec3(0.0f, 0.0f, -1.0f), Vec3(0.1f, 0.5f, 0.4f)},
        PairCase{"BallOntoABoxTop", Target::Box, true, Vec3(0.0f, -1.0f, 0.0f), Vec3(0.2f, 0.9f, -0.1f)},
        PairCase{"BoxIntoABall", Target::Box, false, Vec3(1.0f, 0.0f, 0.0f), Vec3(0.4f, -0.6f, 0.2f)}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(SphereContactsTest, BallDroppedOnAFloorComesToRestOnIt) {
  staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
  SceneObject& ball = sphereBody("ball", Vec3(0.3f, 2.0f, -0.2f), 0.25f);
  PhysicsLog& ballLog = log(ball);
  step(150);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f) << "resting on the floor, not in it";
  EXPECT_NEAR(glm::length(bodyOf(ball).velocity), 0.0f, 0.05f);
  ASSERT_FALSE(ballLog.contacts.empty());
  EXPECT_GT(ballLog.contacts.back().points[0].normal.y, 0.99f);
}

}  // namespace
}  // namespace dl::test
