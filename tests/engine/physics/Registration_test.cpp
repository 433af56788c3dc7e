// Bullet follows the components: enabling, disabling, activating and destroying objects.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace dl::test {
namespace {

class RegistrationTest : public PhysicsFixture {
 protected:
  // Starts 5 m before the target on Z and runs 10 m, so it passes through the target's position.
  // It returns true only if the nearest hit is the target itself; a collider standing in front
  // makes it false.
  bool rayHits(const SceneObject& target) {
    auto hit = physics.raycast(target.transform().position() - Vec3(0.0f, 0.0f, 5.0f), kForward, 10.0f);
    return hit && hit->object == &target;
  }
};

// One way to switch an object off and on again. Plain function pointers suffice because the
// lambdas in kToggles capture nothing.
struct Toggle {
  const char* name;
  void (*off)(SceneObject&);
  void (*on)(SceneObject&);
  bool bodyStays;  // a body whose only collider is switched off stays, shapeless
};

class ToggleTest : public RegistrationTest, public ::testing::WithParamInterface<std::tuple<Toggle, bool>> {};

// Runs each toggle on a static box and on one with a body. Rays must miss straight after switching
// off and still miss after a step, and hit again straight after switching on.
TEST_P(ToggleTest, RaysStopAndResumeHittingIt) {
  const auto& [toggle, withBody] = GetParam();
  SceneObject& o = staticBox("thing", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  if (withBody) o.addComponent<RigidBody>().useGravity = false;
  ASSERT_TRUE(rayHits(o));
  const int simulated = physics.simulatedObjectCount();
  toggle.off(o);
  EXPECT_FALSE(rayHits(o)) << "between steps";
  step();
  EXPECT_FALSE(rayHits(o)) << "after a step";
  // Three of the four cases lose one simulated object. Only a body whose collider is disabled
  // keeps the count, as the body itself is still enabled.
  EXPECT_EQ(physics.simulatedObjectCount(), simulated - (withBody && toggle.bodyStays ? 0 : 1));
  toggle.on(o);
  EXPECT_TRUE(rayHits(o));
  EXPECT_EQ(physics.simulatedObjectCount(), simulated);
}

const Toggle kToggles[] = {
    {"ObjectActive", [](SceneObject& o) { o.setActive(false); }, [](SceneObject& o) { o.setActive(true); },
     false},
    {"Collider", [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); },
     [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(true); }, true},
};

// Combine pairs the two toggles with false and true, giving four tests with names such as
// ColliderOfBody.
INSTANTIATE_TEST_SUITE_P(Ways, ToggleTest,
                         ::testing::Combine(::testing::ValuesIn(kToggles), ::testing::Bool()),
                         [](const auto& tp) {
                           return std::string(std::get<0>(tp.param).name) +
                                  (std::get<1>(tp.param) ? "OfBody" : "OfStatic");
                         });

// The box collider stays enabled throughout, yet rays must miss it: under a disabled body it does
// not turn into a static collider. Destroying the body is different, as
// DestroyingABodyWithPartsKeepsTheWorldSound shows.
TEST_F(RegistrationTest, DisabledBodyTakesItsCollidersAlong) {
  SceneObject& o = staticBox("crate", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  RigidBody& rb = o.addComponent<RigidBody>();
  rb.useGravity = false;
  ASSERT_TRUE(rayHits(o));
  rb.setEnabled(false);
  EXPECT_FALSE(rayHits(o));
  rb.setEnabled(true);
  EXPECT_TRUE(rayHits(o));
}

// Only the parent is switched, and the child's own active state is left alone, so the change has
// to reach the collider through the hierarchy.
TEST_F(RegistrationTest, InactiveParentHidesChildColliders) {
  SceneObject& parent = object("parent", Vec3(0.0f, 0.0f, 5.0f));
  SceneObject& child = staticBox("child", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  child.transform().setParent(&parent.transform());
  ASSERT_TRUE(rayHits(child));
  parent.setActive(false);
  EXPECT_FALSE(rayHits(child));
  parent.setActive(true);
  EXPECT_TRUE(rayHits(child));
}

// Compares destroying a whole object with destroying just a collider. Both wait for the tick: the
// wall then leaves the count, while the crate loses its shape but its body is still counted until
// the crate goes too.
TEST_F(RegistrationTest, DestroyedObjectsLeaveBullet) {
  SceneObject& wall = staticBox("wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  SceneObject& crate = staticBox("crate", Vec3(3.0f, 0.0f, 5.0f), Vec3(1.0f));
  crate.addComponent<RigidBody>().useGravity = false;
  step();
  const int before = physics.simulatedObjectCount();
  world.destroy(wall);
  world.destroy(*crate.getComponent<BoxCollider>());
  EXPECT_TRUE(physics.raycast(Vec3(0.0f), kForward)) << "destruction waits for the end of the frame";
  step();
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward));
  EXPECT_FALSE(physics.raycast(Vec3(3.0f, 0.0f, 0.0f), kForward)) << "the body has no collider left";
  EXPECT_EQ(physics.simulatedObjectCount(), before - 1) << "the shapeless body stays";
  world.destroy(crate);
  step();
  EXPECT_EQ(physics.simulatedObjectCount(), before - 2);
}

// The collider sits on a child, so it outlives the destroyed RigidBody and has to be registered
// anew without one. Destroying the parent object then takes the child along, which brings the
// count to 0.
TEST_F(RegistrationTest, DestroyingABodyWithPartsKeepsTheWorldSound) {
  SceneObject& body = object("body", Vec3(0.0f, 0.0f, 5.0f));
  body.addComponent<RigidBody>().useGravity = false;
  SceneObject& part = object("part", Vec3(0.0f, 0.0f, 5.0f), &body.transform());
  box(part, Vec3(1.0f));
  ASSERT_TRUE(rayHits(part));
  world.destroy(*body.getComponent<RigidBody>());
  step();
  auto hit = physics.raycast(Vec3(0.0f), kForward);
  ASSERT_TRUE(hit) << "the part stays as a static collider";
  EXPECT_EQ(hit->rigidBody, nullptr);
  world.destroy(body);
  step();
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward));
  EXPECT_EQ(physics.simulatedObjectCount(), 0);
}

// The edited box is centred at 5 - 1 = 4 and is 3 deep, so its near face is at 4 - 1.5 = 2.5. The
// later isTrigger edit follows the same rule: step first, then query.
TEST_F(RegistrationTest, ShapeEditsTakeEffectAtTheNextStep) {
  SceneObject& o = staticBox("wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f));
  BoxCollider& b = *o.getComponent<BoxCollider>();
  b.size = Vec3(1.0f, 1.0f, 3.0f);
  b.center = Vec3(0.0f, 0.0f, -1.0f);
  step();
  auto hit = physics.raycast(Vec3(0.0f), kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  b.isTrigger = true;
  step();
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), kForward));
  EXPECT_TRUE(physics.raycast(Vec3(0.0f), kForward, kInfiniteDistance, kAllLayers, true));
}

TEST_F(RegistrationTest, ReparentingCarriesAColliderIntoAndOutOfABody) {
  SceneObject& cart = staticBox("cart", Vec3(0.0f), Vec3(1.0f));
  RigidBody& rb = cart.addComponent<RigidBody>();
  rb.useGravity = false;
  rb.velocity = Vec3(1.0f, 0.0f, 0.0f);
  SceneObject& crate = staticBox("crate", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f));
  step();
  crate.transform().setParent(&cart.transform());
  // Measured instead of assumed to be 0, because the cart has already moved during the step before
  // the crate was attached.
  const float offset = crate.transform().position().x - cart.transform().position().x;
  // 50 steps of 0.02 s are one second, so at 1 m/s the cart covers about 1 m; the check for 0.9
  // leaves some slack.
  step(50);
  EXPECT_GT(cart.transform().position().x, 0.9f);
  EXPECT_NEAR(crate.transform().position().x - cart.transform().position().x, offset, 1e-4f) << "rides along";
  auto riding = physics.raycast(Vec3(crate.transform().position().x, 3.0f, -5.0f), kForward);
  ASSERT_TRUE(riding);
  EXPECT_EQ(riding->object, &crate);
  EXPECT_EQ(riding->rigidBody, &rb) << "a part of the cart now";

  crate.transform().setParent(nullptr);
  const Vec3 dropped = crate.transform().position();
  step(20);
  // Exact equality is intended: once detached, the crate must not be moved at all while the cart
  // drives on.
  EXPECT_EQ(crate.transform().position(), dropped) << "static again";
  auto left = physics.raycast(Vec3(dropped.x, 3.0f, -5.0f), kForward);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->rigidBody, nullptr);
}

// Switches kinematic to dynamic and back on a live body. While kinematic, the height must stay
// exactly equal over 10 steps; while dynamic, it must drop by more than 0.1 m in 0.2 s.
TEST_F(RegistrationTest, KinematicSwitchTakesEffectAtTheNextStep) {
  SceneObject& o = staticBox("lift", Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f));
  RigidBody& rb = o.addComponent<RigidBody>();
  rb.isKinematic = true;
  step(10);
  EXPECT_EQ(o.transform().position().y, 5.0f);
  rb.isKinematic = false;
  step(10);
  EXPECT_LT(o.transform().position().y, 4.9f) << "dynamic now: gravity pulls";
  rb.isKinematic = true;
  const float y = o.transform().position().y;
  step(10);
  EXPECT_EQ(o.transform().position().y, y);
}

// Uses a bare World instead of the fixture, which would create physics before the test could add a
// collider. The constructor must find the existing collider and also make itself available as a
// service of the world.
TEST(PhysicsWorldLifetime, PicksUpCollidersThatWentLiveBeforeIt) {
  World world;
  SceneObject& o = world.createObject("early");
  o.transform().setPosition(Vec3(0.0f, 0.0f, 5.0f));
  o.addComponent<BoxCollider>();
  PhysicsWorld physics(world);
  EXPECT_EQ(world.service<PhysicsWorld>(), &physics);
  EXPECT_TRUE(physics.raycast(Vec3(0.0f), kForward));
}

// The inner block ends physics before the world, the reverse of the fixture's order. The object
// belongs to the world, so the pointer stays usable afterwards, and toggling and destroying its
// components must work with no physics service present.
TEST(PhysicsWorldLifetime, ComponentsOutliveTheirPhysicsSafely) {
  World world;
  SceneObject* o = nullptr;
  {
    PhysicsWorld physics(world);
    o = &world.createObject("crate");
    o->addComponent<BoxCollider>();
    o->addComponent<RigidBody>();
    world.tick(kStep);
  }
  EXPECT_EQ(world.service<PhysicsWorld>(), nullptr);
  o->setActive(false);
  o->setActive(true);
  world.destroy(*o);
  world.tick(kStep);
}

// The ray starts at z -5 because the box sits at the origin, and a ray that begins inside a
// collider does not report it.
TEST(PhysicsWorldLifetime, TwoWorldsDoNotShareBodies) {
  World a;
  World b;
  PhysicsWorld pa(a);
  PhysicsWorld pb(b);
  a.createObject("box").addComponent<BoxCollider>();
  EXPECT_TRUE(pa.raycast(Vec3(0.0f, 0.0f, -5.0f), kForward));
  EXPECT_FALSE(pb.raycast(Vec3(0.0f, 0.0f, -5.0f), kForward));
}

}  // namespace
}  // namespace dl::test
