// Trigger volumes: enter once, exit when the overlap ends or a side leaves the simulation.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Moves a ball with a kinematic body in and out of a trigger box and compares the enters and exits
// logged on both sides. SetUp leaves the ball outside at x = -5, so each test starts with nothing
// heard. Changes to position or to the enabled and active state are followed by a step before the
// logs are read; destruction is checked after a world tick instead.
class TriggersTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    zone = &object("zone", Vec3(0.0f));
    zoneBox = &box(*zone, Vec3(2.0f));
    zoneBox->isTrigger = true;
    zoneLog = &log(*zone);
    visitor = &object("visitor", Vec3(-5.0f, 0.0f, 0.0f));
    ball = &visitor->addComponent<SphereCollider>();
    ball->radius = 0.25f;
    // The body makes the pair count: two colliders without one never trigger, as the static test
    // below shows.
    visitor->addComponent<RigidBody>().isKinematic = true;
    visitorLog = &log(*visitor);
  }
  void moveVisitor(float x) {
    visitor->transform().setPosition(Vec3(x, 0.0f, 0.0f));
    step();
  }
  // Enters and exits both sides heard so far.
  void expectCounts(std::size_t enters, std::size_t exits) {
    EXPECT_EQ(zoneLog->enters.size(), enters);
    EXPECT_EQ(visitorLog->enters.size(), enters);
    EXPECT_EQ(zoneLog->exits.size(), exits);
    EXPECT_EQ(visitorLog->exits.size(), exits);
  }

  SceneObject* zone = nullptr;
  BoxCollider* zoneBox = nullptr;
  PhysicsLog* zoneLog = nullptr;
  SceneObject* visitor = nullptr;
  SphereCollider* ball = nullptr;
  PhysicsLog* visitorLog = nullptr;
};

TEST_F(TriggersTest, EnterOnceWhileInsideAndExitOnLeaving) {
  step();
  expectCounts(0, 0);
  // The zone reaches from -1 to 1 and the ball has radius 0.25, so it overlaps at all three stops.
  // Three steps inside must yield a single enter.
  for (float x : {-0.5f, 0.0f, 0.5f}) moveVisitor(x);
  expectCounts(1, 0);
  ASSERT_EQ(zoneLog->enters.size(), 1u);
  EXPECT_EQ(zoneLog->enters[0], ball);
  EXPECT_EQ(visitorLog->enters[0], zoneBox);
  moveVisitor(5.0f);
  expectCounts(1, 1);
  EXPECT_EQ(zoneLog->exits[0], ball);
  EXPECT_EQ(visitorLog->exits[0], zoneBox);
  moveVisitor(0.0f);
  expectCounts(2, 1);
  EXPECT_TRUE(zoneLog->contacts.empty()) << "triggers never make contacts";
}

TEST_F(TriggersTest, ExitWhenTheVisitorIsDisabledOrDeactivated) {
  moveVisitor(0.0f);
  expectCounts(1, 0);
  ball->setEnabled(false);
  step();
  EXPECT_EQ(zoneLog->exits.size(), 1u);
  ball->setEnabled(true);
  step();
  EXPECT_EQ(zoneLog->enters.size(), 2u) << "back in: a new enter";
  visitor->setActive(false);
  step();
  EXPECT_EQ(zoneLog->exits.size(), 2u);
  // The one exit is from the earlier disabling of the collider, when the visitor's object was
  // still active. Deactivating the object adds none.
  EXPECT_EQ(visitorLog->exits.size(), 1u) << "an inactive object's behaviours hear nothing";
}

TEST_F(TriggersTest, ExitWhenTheZoneIsDisabled) {
  moveVisitor(0.0f);
  zoneBox->setEnabled(false);
  step();
  EXPECT_EQ(visitorLog->exits.size(), 1u);
  EXPECT_EQ(zoneLog->exits.size(), 1u) << "the zone's object is still active";
}

TEST_F(TriggersTest, ExitWhenTheVisitorIsDestroyed) {
  moveVisitor(0.0f);
  world.destroy(*visitor);
  // No time passes in this tick, yet the exit must already be logged. From here on `visitor` and
  // `ball` refer to destroyed things, so only the zone's log is read.
  world.tick(0.0);
  EXPECT_EQ(zoneLog->exits.size(), 1u) << "heard before the collider is freed";
  // Further steps must not report the same exit again.
  step(3);
  EXPECT_EQ(zoneLog->exits.size(), 1u);
  EXPECT_EQ(zoneLog->enters.size(), 1u);
}

TEST_F(TriggersTest, StaticThingsNeverTrigger) {
  // The wall covers x from 0 to 1, inside the zone, so the silence is not for want of an overlap.
  SceneObject& wall = staticBox("wall", Vec3(0.5f, 0.0f, 0.0f), Vec3(1.0f));
  PhysicsLog& wallLog = log(wall);
  step(3);
  EXPECT_TRUE(wallLog.enters.empty());
  EXPECT_TRUE(zoneLog->enters.empty());
}

TEST_F(TriggersTest, FallingBodyPassesThroughAndIsHeardBothWays) {
  SceneObject& rock = sphereBody("rock", Vec3(0.0f, 3.0f, 0.0f), 0.2f);
  PhysicsLog& rockLog = log(rock);
  step(60);
  // At this height the 0.2 ball is wholly below the zone's floor at -1, so the exit is due as well
  // as the enter.
  EXPECT_LT(rock.transform().position().y, -2.0f) << "a trigger does not hold it up";
  EXPECT_EQ(rockLog.enters.size(), 1u);
  EXPECT_EQ(rockLog.exits.size(), 1u);
}

TEST_F(TriggersTest, TriggerRidingABodyMovesWithIt) {
  SceneObject& carrier = object("carrier", Vec3(-5.0f, 0.0f, 0.0f));
  carrier.addComponent<RigidBody>().isKinematic = true;
  SceneObject& sensor = object("sensor", Vec3(-5.0f, 0.0f, 0.0f), &carrier.transform());
  sensor.addComponent<SphereCollider>().isTrigger = true;
  PhysicsLog& carrierLog = log(carrier);
  PhysicsLog& sensorLog = log(sensor);
  SceneObject& post = staticBox("post", Vec3(0.0f, 0.0f, 5.6f), Vec3(1.0f));
  PhysicsLog& postLog = log(post);
  // Only the parent is moved. The sensor follows to z = 5 and, with its radius of 0.5, reaches
  // 5.5, past the post's near face at 5.1.
  carrier.transform().setPosition(Vec3(0.0f, 0.0f, 5.0f));
  step();
  EXPECT_EQ(sensorLog.enters.size(), 1u) << "a riding trigger meets static colliders";
  EXPECT_EQ(carrierLog.enters.size(), 1u) << "and its body hears it";
  EXPECT_EQ(postLog.enters.size(), 1u);
  // Starts in front of the sensor and, with the final true, is expected to report the trigger
  // itself: its surface is at 4.5, hence 2.5 from z = 2, nearer than the post.
  auto hit = physics.raycast(Vec3(0.0f, 0.0f, 2.0f), kForward, 10.0f, kDefaultRaycastLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &sensor);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace dl::test
