// A running fight allocates nothing once warmed up: shots fly, hit, are pooled and re-fired,
// soldiers walk, rays are cast.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "PhysicsFixture.h"
#include "tests/support/CountingNew.h"

namespace {
// Runs a busy scene frame by frame and counts heap allocations through the counters from
// CountingNew.h, which these references alias. SetUp creates every object once; frame() then moves
// the soldiers, steps, re-fires spent shots and issues queries. The test warms up first and counts
// only over a second run of the same frames.
auto& g_counting = dl::test::countingAllocations;
auto& g_allocations = dl::test::allocationCount;
}  // namespace

namespace dl::test {
namespace {

class Shot : public Behaviour {
 public:
  int hits = 0;

 protected:
  void onContact(const Contact&) override {
    ++hits;
    // Being inactive is what marks a shot as spent: frame() looks for it after the step and fires
    // the same object again.
    object().setActive(false);
  }
};

class SteadyStateTest : public PhysicsFixture {
 protected:
  static constexpr int kShots = 40;
  static constexpr int kSoldiers = 20;

  void SetUp() override {
    staticBox("floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(100.0f, 1.0f, 100.0f));
    staticBox("wall", Vec3(0.0f, 1.0f, 20.0f), Vec3(100.0f, 4.0f, 0.2f));
    for (int i = 0; i < kSoldiers; ++i) {
      SceneObject& s = object("soldier", Vec3(-20.0f + 2.0f * i, 1.0f, 10.0f));
      auto& c = s.addComponent<CapsuleCollider>();
      c.radius = 0.4f;
      c.height = 1.8f;
      s.addComponent<RigidBody>().isKinematic = true;
      soldiers.push_back(&s);
    }
    for (int i = 0; i < kShots; ++i) {
      SceneObject& s = sphereBody("shot", start(i), 0.05f);
      bodyOf(s).useGravity = false;
      shots.push_back(&s.addComponent<Shot>());
      fire(i);
    }
  }
  Vec3 start(int i) const { return Vec3(-20.0f + static_cast<float>(i), 1.0f, 0.0f); }
  void fire(int i) {
    SceneObject& s = shots[static_cast<std::size_t>(i)]->object();
    // Moved while still inactive, so the shot does not come back to life at the place where it
    // hit.
    s.transform().setPosition(start(i));
    s.setActive(true);
    bodyOf(s).addForce(Vec3(0.0f, 0.0f, 6000.0f));
  }
  void frame(int n) {
    for (int i = 0; i < kSoldiers; ++i) {
      SceneObject& s = *soldiers[static_cast<std::size_t>(i)];
      // Each soldier sways up to 1 m around its place, with its own phase.
      s.transform().setPosition(Vec3(-20.0f + 2.0f * i + std::sin(n * 0.1f + i), 1.0f, 10.0f));
    }
    step();
    for (int i = 0; i < kShots; ++i)
      if (!shots[static_cast<std::size_t>(i)]->object().activeSelf()) fire(i);
    for (int i = 0; i < kSoldiers; ++i) {
      const Vec3 eye =
          soldiers[static_cast<std::size_t>(i)]->transform().position() + Vec3(0.0f, 0.0f, -1.0f);
      if (physics.linecast(eye, Vec3(0.0f, 1.0f, 0.0f))) ++blocked;
    }
    physics.overlapSphere(Vec3(0.0f, 1.0f, 10.0f), 3.0f, found);
  }

  std::vector<SceneObject*> soldiers;
  std::vector<Shot*> shots;
  // Kept as a member so its capacity carries over from frame to frame.
  std::vector<Collider*> found;
  int blocked = 0;
};

TEST_F(SteadyStateTest, NoAllocationsOnceWarm) {
  for (int n = 0; n < 300; ++n) frame(n);
  int hitsBefore = 0;
  for (Shot* s : shots) hitsBefore += s->hits;
  // More hits than shots means at least one shot has hit twice, and so was re-fired.
  ASSERT_GT(hitsBefore, kShots) << "shots are hitting and being re-fired";

  g_allocations = 0;
  // Only frame() runs while counting is on; the checks, which may allocate themselves, stay
  // outside.
  g_counting = true;
  for (int n = 300; n < 600; ++n) frame(n);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);

  int hitsAfter = 0;
  for (Shot* s : shots) hitsAfter += s->hits;
  EXPECT_GT(hitsAfter, hitsBefore + kShots);
}

}  // namespace
}  // namespace dl::test
