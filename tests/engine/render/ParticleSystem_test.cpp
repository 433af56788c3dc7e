// Particle simulation: how many are emitted when, how long they live, how they change over
// their life, and what stop and clear do.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace dl {
namespace {

// Makes particle systems with quiet defaults, so a test switches on only what it measures and then
// moves time itself with simulate, step or a world tick.
class ParticleTest : public ::testing::Test {
 protected:
  // Built inactive so the fields are set before the system comes to life.
  ParticleSystem& make(void (*setup)(ParticleSystem&)) {
    SceneObject& o = world.createObject("Fx");
    o.setActive(false);
    ParticleSystem& ps = o.addComponent<ParticleSystem>();
    // Keeps the activation below from starting playback, so time zero is where the test puts it.
    ps.playOnEnable = false;
    ps.seed = 1234;
    // Far longer than the tests that keep it run, so no particle expires and the count equals the
    // number emitted.
    ps.lifetime = Vec2(100.0f);
    ps.rateOverTime = 0.0f;
    // Runs after the defaults, so a test can override any of them.
    setup(ps);
    o.setActive(true);
    return ps;
  }
  World world;
};

// burstTimes and burstCounts are parallel lists, and the times count from the start of each cycle,
// not of the whole run.
struct EmissionCase {
  const char* what;
  float rate;
  float duration;
  bool loop;
  std::vector<float> burstTimes;
  std::vector<int> burstCounts;
  float seconds;
  int expected;
};

// Traces the emitter's clock across cycles. A rate of 5 over 0.3 s gives 1.5 a cycle; ten cycles
// make 15, where rounding down each cycle would give 10. In the looping burst case, 2.2 s covers
// bursts at 0, 0.5, 1, 1.5 and 2, hence 17.
TEST_F(ParticleTest, EmissionCountOverTime) {
  const EmissionCase cases[] = {
      {"rate over one second", 10.0f, 5.0f, false, {}, {}, 1.0f, 10},
      {"rate over a fraction", 10.0f, 5.0f, false, {}, {}, 0.35f, 3},
      {"one-shot stops at its duration", 10.0f, 0.5f, false, {}, {}, 2.0f, 5},
      {"looping keeps going", 10.0f, 0.5f, true, {}, {}, 2.0f, 20},
      {"fractional rate per cycle carries over", 5.0f, 0.3f, true, {}, {}, 3.0f, 15},
      {"burst at the start", 0.0f, 1.0f, false, {0.0f}, {25}, 0.5f, 25},
      {"burst later only once it is due", 0.0f, 1.0f, false, {0.6f}, {8}, 0.5f, 0},
      {"bursts each cycle of a loop", 0.0f, 1.0f, true, {0.0f, 0.5f}, {3, 4}, 2.2f, 3 + 4 + 3 + 4 + 3},
      {"rate and burst add up", 4.0f, 1.0f, false, {0.25f}, {6}, 1.0f, 10},
  };
  for (const EmissionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // make() takes a plain function pointer, so the lambda cannot capture the case. The fields are
    // set afterwards instead, before simulate starts the system.
    ParticleSystem& ps = make([](ParticleSystem&) {});
    ps.rateOverTime = c.rate;
    ps.duration = c.duration;
    ps.loop = c.loop;
    ps.burstTimes = c.burstTimes;
    ps.burstCounts = c.burstCounts;
    // Well above every expected count, so the cap never decides the result.
    ps.maxParticles = 1000;
    ps.simulate(c.seconds);
    EXPECT_EQ(ps.particleCount(), c.expected);
  }
}

TEST_F(ParticleTest, StepSizeDoesNotChangeTheCount) {
  ParticleSystem& coarse = make([](ParticleSystem& p) {
    p.rateOverTime = 30.0f;
    p.duration = 10.0f;
  });
  ParticleSystem& fine = make([](ParticleSystem& p) {
    p.rateOverTime = 30.0f;
    p.duration = 10.0f;
  });
  // Started by hand, because playOnEnable is off and this test uses step instead of simulate.
  coarse.play();
  fine.play();
  // Both loops cover one second, 4 * 0.25 and 60 / 60, so 30 a second must give 30 either way. The
  // fine one also shows that rounding over many small steps does not lose the last particle.
  for (int i = 0; i < 4; ++i) coarse.step(0.25f);
  for (int i = 0; i < 60; ++i) fine.step(1.0f / 60.0f);
  EXPECT_EQ(coarse.particleCount(), 30);
  EXPECT_EQ(fine.particleCount(), 30);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& ps = make([](ParticleSystem& p) {
    p.lifetime = Vec2(0.5f, 0.5f);
    p.burstTimes = {0.0f};
    p.burstCounts = {10};
    p.loop = false;
    p.duration = 0.1f;
  });
  ps.simulate(0.45f);
  EXPECT_EQ(ps.particleCount(), 10);
  // Emission ended at 0.1 s, but the system counts as playing while its particles live.
  EXPECT_TRUE(ps.isPlaying());
  // The false continues from the present state: 0.45 + 0.1 passes the 0.5 s lifetime. Starting
  // over would leave ten fresh particles.
  ps.simulate(0.1f, false);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying()) << "a finished one-shot stops once its particles are gone";
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, SizeAndColourFollowTheLife) {
  ParticleSystem& ps = make([](ParticleSystem& p) {
    p.lifetime = Vec2(2.0f);
    p.startSize = Vec2(0.5f);
    p.endSize = 3.0f;
    p.startColor = Color(1, 0, 0, 1);
    p.endColor = Color(0, 0, 1, 0);
  });
  ps.emit(1);
  ASSERT_EQ(ps.particleCount(), 1);
  EXPECT_FLOAT_EQ(ps.sizeOf(ps.particles()[0]), 0.5f);
  ps.step(1.0f);
  const Particle& p = ps.particles()[0];
  // endSize is a factor on the start size, not a size. Halfway through life it has gone from 1 to
  // 2 on its way to 3, so 0.5 becomes 1.0.
  EXPECT_NEAR(ps.sizeOf(p), 0.5f * 2.0f, 1e-5f);
  const Color c = ps.colorOf(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(ParticleTest, StopEndsEmissionButLetsParticlesLiveOut) {
  ParticleSystem& ps = make([](ParticleSystem& p) {
    p.rateOverTime = 20.0f;
    p.lifetime = Vec2(1.0f);
  });
  // 20 a second for half a second gives ten particles, with ages spread between 0 and 0.5 s.
  ps.simulate(0.5f);
  ASSERT_EQ(ps.particleCount(), 10);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isAlive());
  // The oldest is now about 0.8 s old, still inside its 1 s life. The next 0.3 s takes it past the
  // end while younger ones remain, and the last full second outlasts them all.
  ps.step(0.3f);
  EXPECT_EQ(ps.particleCount(), 10) << "no new ones after stop";
  ps.step(0.3f);
  EXPECT_LT(ps.particleCount(), 10) << "the old ones expire";
  ps.step(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, ClearRemovesParticlesAndKeepsPlaying) {
  ParticleSystem& ps = make([](ParticleSystem& p) { p.rateOverTime = 10.0f; });
  ps.simulate(1.0f);
  ASSERT_GT(ps.particleCount(), 0);
  ps.clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
  // Nothing restarts the system here, so new particles show that clear left emission running.
  ps.step(0.5f);
  EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticleTest, MaxParticlesCapsTheCount) {
  ParticleSystem& ps = make([](ParticleSystem& p) {
    p.maxParticles = 7;
    p.burstTimes = {0.0f};
    // The burst asks for 50 at once, so the cap has to hold within a single burst.
    p.burstCounts = {50};
  });
  ps.simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndDrag) {
  ParticleSystem& ps = make([](ParticleSystem& p) {
    p.startSpeed = Vec2(4.0f);
    p.spreadAngle = 0.0f;
    // A multiple of 9.81, not an acceleration: after one second at 1.0 the fall speed is 9.81.
    p.gravity = 1.0f;
  });
  ps.transform().setPosition(Vec3(0, 10, 0));
  ps.emit(1);
  ASSERT_EQ(ps.particleCount(), 1);
  EXPECT_NEAR(ps.particles()[0].velocity.z, 4.0f, 1e-5f) << "straight along +Z with no spread";
  for (int i = 0; i < 10; ++i) ps.step(0.1f);
  const Particle& falling = ps.particles()[0];
  EXPECT_NEAR(falling.velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling.position.z, 4.0f, 1e-4f);
  // Kept loose on purpose: the exact fall is 4.9 m, but ten steps of 0.1 s give about 4.4 or 5.4
  // depending on whether position or velocity is updated first.
  EXPECT_LT(falling.position.y, 10.0f - 4.0f);

  ParticleSystem& damped = make([](ParticleSystem& p) {
    p.startSpeed = Vec2(4.0f);
    p.spreadAngle = 0.0f;
    p.drag = 1.0f;
  });
  damped.emit(1);
  damped.step(0.5f);
  // Drag divides the speed by 1 + drag * dt, so 4 / 1.5 is 2.67. An exponential decay would give
  // 2.43 and fail.
  EXPECT_NEAR(damped.particles()[0].velocity.z, 4.0f / 1.5f, 1e-4f);
}

TEST_F(ParticleTest, DirectionsStayInsideTheCone) {
  ParticleSystem& ps = make([](ParticleSystem& p) {
    p.spreadAngle = 30.0f;
    p.maxParticles = 500;
  });
  ps.transform().setEulerAngles(Vec3(0, 90, 0));  // emit along +X
  ps.emit(500);
  // For a unit direction, x is the cosine of its angle to the +X axis, so staying within 30
  // degrees means x is at least 0.866.
  const float cos30 = std::cos(glm::radians(30.0f));
  float maxX = 0.0f;
  for (const Particle& p : ps.particles()) {
    const Vec3 d = glm::normalize(p.velocity);
    EXPECT_GE(d.x, cos30 - 1e-4f);
    maxX = std::max(maxX, d.x);
  }
  // At least one direction lies within about 8 degrees of the axis, so the cone is filled and not
  // just its rim.
  EXPECT_GT(maxX, 0.99f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  // Captures nothing, so it converts to the function pointer make() wants and both systems get
  // identical settings.
  auto setup = [](ParticleSystem& p) {
    p.rateOverTime = 50.0f;
    p.startSpeed = Vec2(1.0f, 5.0f);
    p.spreadAngle = 90.0f;
    p.seed = 99;
  };
  ParticleSystem& a = make(setup);
  ParticleSystem& b = make(setup);
  a.simulate(0.7f);
  b.simulate(0.7f);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  for (int i = 0; i < a.particleCount(); ++i)
    EXPECT_EQ(a.particles()[static_cast<std::size_t>(i)].position,
              b.particles()[static_cast<std::size_t>(i)].position);
}

TEST_F(ParticleTest, PlayOnEnableStartsWithTheObjectAndFramesAdvanceIt) {
  SceneObject& o = world.createObject("Smoke");
  ParticleSystem& ps = o.addComponent<ParticleSystem>();
  // Set after playback has begun, which is early enough because no time passes before the first
  // tick.
  ps.rateOverTime = 10.0f;
  ps.lifetime = Vec2(10.0f);
  EXPECT_TRUE(ps.isPlaying());
  // Ten ticks of 0.1 s make one second, so the world's own frames must produce the ten particles
  // without any call to step.
  for (int i = 0; i < 10; ++i) world.tick(0.1);
  EXPECT_EQ(ps.particleCount(), 10);
}

}  // namespace
}  // namespace dl
