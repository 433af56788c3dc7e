// Contact reports: who hears them, what the points say, and when they stop.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

// Drops bodies onto floors or shoots them at a wall, steps the world and reads the contacts that
// PhysicsLog behaviours recorded. A touch reaches the behaviours on both sides, each with the
// normal and the colliders seen from its own side, and its first flag is set only on the step it
// begins. The stop tests switch the shot off from inside such a callback and check who still hears
// the hit. The layer tests judge by height instead: a body that ends below the floor's top at y =
// 0 has passed through.
class ContactsTest : public PhysicsFixture {};

TEST_F(ContactsTest, CapsuleStandingOnABoxTouchesBelowItsCentreWithUpwardNormals) {
  SceneObject& floor = staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
  SceneObject& player = object("player", Vec3(0.0f, 1.3f, 0.0f));
  auto& capsule = player.addComponent<CapsuleCollider>();
  capsule.radius = 0.4f;
  capsule.height = 2.0f;
  // Keeps the capsule upright, so that its lowest point stays exactly half its height, 1 m, below
  // the centre.
  player.addComponent<RigidBody>().freezeRotation = true;
  PhysicsLog& playerLog = log(player);
  PhysicsLog& floorLog = log(floor);

  // The foot starts 0.3 m above the floor, so 50 steps of 0.02 s leave ample time to land and
  // settle.
  step(50);
  ASSERT_FALSE(playerLog.contacts.empty());
  EXPECT_EQ(playerLog.firstContacts(), 1) << "first only on the step the touch began";
  EXPECT_TRUE(playerLog.contacts.front().first);
  const float centre = player.transform().position().y;
  EXPECT_NEAR(centre, 1.0f, 0.03f) << "resting on the floor";

  // With the landing cleared away, the next step must add exactly one contact for each side. The
  // references c and f point into the logs' lists, so another step or clear before their last use
  // could leave them dangling.
  playerLog.clear();
  floorLog.clear();
  step();
  ASSERT_EQ(playerLog.contacts.size(), 1u) << "every step while touching";
  const Contact& c = playerLog.contacts.front();
  EXPECT_FALSE(c.first);
  EXPECT_EQ(c.other, &floor);
  EXPECT_EQ(c.thisCollider, &capsule);
  EXPECT_EQ(c.otherCollider, floor.getComponent<BoxCollider>());
  ASSERT_GT(c.pointCount, 0);
  for (int i = 0; i < c.pointCount; ++i) {
    const ContactPoint& p = c.points[static_cast<std::size_t>(i)];
    // The foot lies 1 m below the centre, so the check leaves 0.1 m of room.
    EXPECT_LT(p.point.y, centre - 0.9f) << "at the capsule's foot";
    EXPECT_GT(p.normal.y, 0.99f) << "from the floor toward the capsule";
    EXPECT_LT(p.separation, 0.01f);
  }

  // The same touch from the other side: the colliders swap roles, the number of points stays and
  // the normal flips.
  ASSERT_EQ(floorLog.contacts.size(), 1u);
  const Contact& f = floorLog.contacts.front();
  EXPECT_EQ(f.other, &player);
  EXPECT_EQ(f.thisCollider, floor.getComponent<BoxCollider>());
  ASSERT_EQ(f.pointCount, c.pointCount);
  EXPECT_LT(f.points[0].normal.y, -0.99f) << "seen from the floor the normal points down";
}

TEST_F(ContactsTest, FirstContactCarriesTheImpactVelocity) {
  staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
  SceneObject& ball = sphereBody("ball", Vec3(0.0f, 0.3f, 0.0f), 0.25f);
  // The gap to the floor is 0.05 m and one step at 4 m/s covers 0.08 m, so the ball arrives almost
  // at once, with gravity adding little to its speed.
  bodyOf(ball).velocity = Vec3(0.0f, -4.0f, 0.0f);
  PhysicsLog& l = log(ball);
  step(5);
  ASSERT_FALSE(l.contacts.empty());
  // The velocity must be the one from before the floor stopped the ball; taken afterwards, it
  // would be far from -4.
  EXPECT_LT(l.contacts.front().relativeVelocity.y, -3.5f) << "this side's velocity minus the other's";
}

// The crate has the body but no collider, and its child has the collider but no body. Both must
// hear the touch, while the floor is told of the child, whose collider was hit.
TEST_F(ContactsTest, ReachBehavioursOnBothObjectsAndTheBodyOfAChildPart) {
  SceneObject& floor = staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
  SceneObject& crate = object("crate", Vec3(0.0f, 1.0f, 0.0f));
  crate.addComponent<RigidBody>();
  // The position is in world space: the part's underside starts at 0.35 and falls onto the floor.
  SceneObject& part = object("part", Vec3(0.0f, 0.6f, 0.0f), &crate.transform());
  BoxCollider& partBox = box(part, Vec3(0.5f));
  PhysicsLog& crateLog = log(crate);
  PhysicsLog& partLog = log(part);
  PhysicsLog& floorLog = log(floor);
  // A second log on the same object shows that a contact goes to each behaviour there, not just
  // the first.
  PhysicsLog& secondFloorLog = floor.addComponent<PhysicsLog>();

  step(40);
  for (PhysicsLog* l : {&crateLog, &partLog, &floorLog, &secondFloorLog}) ASSERT_FALSE(l->contacts.empty());
  EXPECT_EQ(crateLog.contacts.size(), partLog.contacts.size());
  EXPECT_EQ(secondFloorLog.contacts.size(), floorLog.contacts.size()) << "every behaviour of the object";
  for (const Contact& c : crateLog.contacts) {
    EXPECT_EQ(c.thisCollider, &partBox);
    EXPECT_EQ(c.other, &floor);
  }
  for (const Contact& c : floorLog.contacts) {
    EXPECT_EQ(c.other, &part) << "the other collider's object";
    EXPECT_EQ(c.otherCollider, &partBox);
  }
}

TEST_F(ContactsTest, DisabledBehaviourHearsNothing) {
  staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
  SceneObject& ball = sphereBody("ball", Vec3(0.0f, 0.3f, 0.0f), 0.25f);
  PhysicsLog& l = log(ball);
  l.setEnabled(false);
  step(20);
  EXPECT_TRUE(l.contacts.empty());
}

TEST_F(ContactsTest, KinematicAndStaticThingsDoNotTouch) {
  SceneObject& wall = staticBox("wall", Vec3(0.0f), Vec3(2.0f));
  SceneObject& mover = object("mover", Vec3(0.5f, 0.0f, 0.0f));
  box(mover, Vec3(1.0f));
  mover.addComponent<RigidBody>().isKinematic = true;
  SceneObject& other = object("other", Vec3(-0.5f, 0.0f, 0.0f));
  box(other, Vec3(1.0f));
  other.addComponent<RigidBody>().isKinematic = true;
  step(5);
  EXPECT_TRUE(log(wall).contacts.empty());
  EXPECT_TRUE(log(mover).contacts.empty());
}

// How a shot takes itself out of play on a hit, and how the pool brings it back.
struct StopWay {
  const char* name;
  // These are plain function pointers, so the lambdas in the table must not capture anything.
  void (*stop)(SceneObject&);
  void (*restart)(SceneObject&);
};

// The first way takes the whole object out of play. The second switches off only the collider, so
// the object and its body stay active and keep their velocity.
const StopWay kStopWays[] = {
    {"Deactivate", [](SceneObject& o) { o.setActive(false); }, [](SceneObject& o) { o.setActive(true); }},
    {"DisableCollider", [](SceneObject& o) { o.getComponent<SphereCollider>()->setEnabled(false); },
     [](SceneObject& o) { o.getComponent<SphereCollider>()->setEnabled(true); }},
};

struct StopOrder {
  const char* name;
  bool projectileFirst;  // registered before the wall, so it hears the contact first
  // Contacts the wall hears per hit: 0 when the shot stops itself before the wall's turn, 1 when
  // the wall is told first.
  std::size_t wallHears;
};

const StopOrder kStopOrders[] = {{"ProjectileFirst", true, 0}, {"WallFirst", false, 1}};

// Two ways to stop times two orders gives four cases.
class StopInCallbackTest : public ContactsTest,
                           public ::testing::WithParamInterface<std::tuple<StopWay, StopOrder>> {};

// Once a callback has stopped the shot, the rest of that step's deliveries for the pair must be
// dropped as well, and a restart must make the shot able to hit again.
TEST_P(StopInCallbackTest, ProjectileIsNeverReportedAgain) {
  const auto& [way, order] = GetParam();
  SceneObject* wall = nullptr;
  // The order of creation decides who is told first, so the wall is made either here or after the
  // shot.
  if (!order.projectileFirst) wall = &staticBox("wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 0.2f));
  SceneObject& shot = sphereBody("shot", Vec3(0.0f), 0.05f);
  if (order.projectileFirst) wall = &staticBox("wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 0.2f));
  RigidBody& rb = bodyOf(shot);
  rb.useGravity = false;
  PhysicsLog& stopper = log(shot);
  auto stop = way.stop;
  stopper.onContactHook = [stop](PhysicsLog& self, const Contact&) { stop(self.object()); };
  // Added after the stopper, so its turn comes once the shot is already off; it must stay empty in
  // all cases.
  PhysicsLog& later = shot.addComponent<PhysicsLog>();
  PhysicsLog& wallLog = log(*wall);

  rb.addForce(Vec3(0.0f, 0.0f, 6000.0f));
  step(10);
  EXPECT_EQ(stopper.contacts.size(), 1u);
  EXPECT_TRUE(later.contacts.empty()) << "later receivers on the same step";
  EXPECT_EQ(wallLog.contacts.size(), order.wallHears);

  // Back from the pool, it hits again exactly once more.
  shot.transform().setPosition(Vec3(0.0f));
  // The shot is moved back before it is switched on, so it cannot touch the wall where it stopped.
  // The velocity is cleared next because a body that only lost its collider has kept moving, and
  // the second shot must start like the first.
  way.restart(shot);
  rb.velocity = Vec3(0.0f);
  rb.addForce(Vec3(0.0f, 0.0f, 6000.0f));
  step(10);
  EXPECT_EQ(stopper.contacts.size(), 2u);
  // Being switched off ended the old touch, so the new hit counts as a beginning again.
  EXPECT_TRUE(stopper.contacts.back().first);
  EXPECT_TRUE(later.contacts.empty());
  EXPECT_EQ(wallLog.contacts.size(), 2 * order.wallHears);
}

INSTANTIATE_TEST_SUITE_P(Ways, StopInCallbackTest,
                         ::testing::Combine(::testing::ValuesIn(kStopWays), ::testing::ValuesIn(kStopOrders)),
                         [](const auto& tp) {
                           // Joins both names into one such as DeactivateWallFirst; they hold
                           // letters only, as test names must.
                           return std::string(std::get<0>(tp.param).name) + std::get<1>(tp.param).name;
                         });

// Each case gets a world of its own, so no layer setting or body carries over. The pair is set in
// one order and read in both, since the matrix must be symmetric.
TEST_F(ContactsTest, LayersThatDoNotCollidePassThrough) {
  struct Case {
    bool collide;
    bool rests;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    World w;
    PhysicsWorld p(w);
    p.setLayerCollision(0, 9, c.collide);
    SceneObject& floor = w.createObject("floor");
    floor.setLayer(9);
    floor.transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor.addComponent<BoxCollider>().size = Vec3(10.0f, 1.0f, 10.0f);
    SceneObject& ball = w.createObject("ball");
    ball.transform().setPosition(Vec3(0.0f, 1.0f, 0.0f));
    ball.addComponent<SphereCollider>().radius = 0.25f;
    ball.addComponent<RigidBody>();
    for (int i = 0; i < 50; ++i) w.tick(kStep);
    EXPECT_EQ(p.layersCollide(0, 9), c.collide);
    EXPECT_EQ(p.layersCollide(9, 0), c.collide);
    // In 50 steps the ball either comes to rest at 0.25 or falls several metres past the floor.
    EXPECT_EQ(ball.transform().position().y > 0.0f, c.rests) << "collide " << c.collide;
  }
}

// The ball must be resting before each change, because the point is that a pair already touching
// is dropped, not just that new pairs are refused.
TEST_F(ContactsTest, LayerChangesAndMatrixChangesApplyToTouchingPairs) {
  staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f), 9);
  SceneObject& ball = sphereBody("ball", Vec3(0.0f, 0.3f, 0.0f), 0.25f);
  // This has no effect yet, as the ball is still on layer 0; it matters once the ball moves to
  // layer 5.
  physics.setLayerCollision(5, 9, false);
  step(30);
  ASSERT_GT(ball.transform().position().y, 0.2f);
  ball.setLayer(5);
  step(30);
  EXPECT_LT(ball.transform().position().y, 0.0f) << "its new layer passes through the floor";

  // Lifts the ball back above the floor before its old layer returns, so that it lands normally
  // instead of starting inside.
  ball.transform().setPosition(Vec3(0.0f, 0.3f, 0.0f));
  ball.setLayer(0);
  step(30);
  ASSERT_GT(ball.transform().position().y, 0.2f);
  physics.setLayerCollision(0, 9, false);
  step(30);
  EXPECT_LT(ball.transform().position().y, 0.0f) << "a matrix change drops existing pairs";
}

// One body carries two boxes on different layers, and each box must follow its own layer rather
// than the body's.
TEST_F(ContactsTest, ChildPartKeepsItsOwnLayer) {
  physics.setLayerCollision(6, 9, false);
  staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f), 9);
  SceneObject& body = object("body", Vec3(0.0f, 1.0f, 0.0f));
  // Without this the body would tip over its off-centre foot, and the heights below would no
  // longer follow from the offsets.
  body.addComponent<RigidBody>().freezeRotation = true;
  SceneObject& ghost = object("ghost", Vec3(0.0f, 0.5f, 0.0f), &body.transform());
  ghost.setLayer(6);
  box(ghost, Vec3(0.4f));
  SceneObject& foot = object("foot", Vec3(2.0f, 1.0f, 0.0f), &body.transform());
  box(foot, Vec3(0.4f));
  step(60);
  // The foot is 0.4 m high, so it rests with its centre at 0.2. The ghost hangs 0.5 m lower and
  // ends near -0.3, inside the floor.
  EXPECT_NEAR(foot.transform().position().y, 0.2f, 0.05f) << "the foot part stands on the floor";
  EXPECT_LT(ghost.transform().position().y, 0.0f) << "the layer-6 part sinks into it";
}

}  // namespace
}  // namespace dl::test
