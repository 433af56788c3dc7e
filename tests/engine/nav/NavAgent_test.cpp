// Agents walking a World stepped at 0.02 s with a NavSystem in it.
#include "engine/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "tests/engine/nav/NavTestLevels.h"

namespace dl {
namespace {

// Walks agents over small baked levels and checks where they end up, how they move and when they
// belong to the mesh. The fixture owns a world and its NavSystem: bake() gives the system a mesh,
// spawn() adds an agent, and run() or runUntil() ticks the world in fixed steps. An agent plans
// its path inside setDestination(), moves during ticks, and shows that it has arrived by dropping
// its path. Positions are compared in the ground plane, with height checked apart, since the
// surface decides how high an agent stands.
float horizontal(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Horizontal distance from p to the wall's footprint.
float distanceToWall(const Vec3& p) {
  // Taking off half the wall's size leaves a negative number alongside a face, and the max turns
  // that into 0, so only the other axis counts there. Anywhere inside the footprint the distance
  // is 0.
  const float dx = std::max(std::abs(p.x - test::kWallBase.x) - test::kWallSize.x * 0.5f, 0.0f);
  const float dz = std::max(std::abs(p.z - test::kWallBase.z) - test::kWallSize.z * 0.5f, 0.0f);
  return std::hypot(dx, dz);
}

// Angle about the vertical axis in degrees, with x as the first argument of atan2: facing +Z gives
// 0 and facing +X gives 90.
float yawOf(const Transform& t) {
  const Vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class NavAgentTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it.
  void bake(const test::Level& level) {
    const NavBuildReport r = nav.bakeFromTriangles(level.verts(), level.tris());
    ASSERT_TRUE(r.ok) << r.error;
  }
  NavAgent& spawn(const std::string& name, const Vec3& at) {
    SceneObject& o = world.createObject(name);
    // The position is set before the component is added, because the agent joins the mesh from
    // wherever its object stands at that moment.
    o.transform().setPosition(at);
    return o.addComponent<NavAgent>();
  }
  void run(double seconds, const std::function<void()>& eachFrame = {}) {
    // Rounded rather than cut off, as a quotient a hair below a whole number would otherwise lose
    // a frame. For example, 0.4 s becomes 20 frames.
    const int frames = static_cast<int>(std::lround(seconds / 0.02));
    for (int i = 0; i < frames; ++i) {
      world.tick(0.02);
      // The callback runs after the tick, so it sees the positions this frame produced.
      if (eachFrame) eachFrame();
    }
  }
  // Steps until `done` holds (true) or `maxSeconds` pass (false).
  bool runUntil(const std::function<bool()>& done, double maxSeconds) {
    // The condition is looked at only after a tick, so at least one frame runs even if it already
    // holds.
    for (double t = 0; t < maxSeconds; t += 0.02) {
      world.tick(0.02);
      if (done()) return true;
    }
    return false;
  }
  static Vec3 at(const NavAgent& a) { return a.transform().position(); }

  World world;
  // Declared after the world it refers to, so it is built after it and destroyed before it.
  NavSystem nav{world};
};

TEST_F(NavAgentTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
  bake(test::groundWithWall());
  const Vec3 goal{6.0f, 0.0f, 0.0f};
  // The range covers stopping on the goal, slightly short of it, and well short of it.
  for (float stopping : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(stopping);
    NavAgent& a = spawn("walker", {-6.0f, 0.0f, 0.0f});
    a.stoppingDistance = stopping;
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination(goal));
    // The path is there without a tick, so callers can read its status and length right after
    // setting a destination.
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    // The straight line is 12 units long. The upper bound of 16 catches a path that wanders.
    EXPECT_GT(a.remainingDistance(), 12.5f) << "the way round is longer than the straight line";
    EXPECT_LT(a.remainingDistance(), 16.0f);

    float closest = 1e9f, lastRemaining = a.remainingDistance();
    bool remainingFell = true;
    const bool arrived = runUntil(
        [&] {
          closest = std::min(closest, distanceToWall(at(a)));
          EXPECT_NEAR(at(a).y, 0.0f, 0.05f) << "feet on the floor";
          // The slack of 0.05 lets the distance wobble a little between frames without failing the
          // test.
          remainingFell &= a.remainingDistance() <= lastRemaining + 0.05f;
          lastRemaining = a.remainingDistance();
          // Losing the path is the sign of arrival; the status stays Complete.
          return !a.hasPath();
        },
        15.0);
    ASSERT_TRUE(arrived);
    // The distance is measured from the agent's centre, so it should stay near its radius, with
    // 0.15 allowed for cutting corners.
    EXPECT_GT(closest, a.radius - 0.15f) << "kept its radius off the wall";
    EXPECT_TRUE(remainingFell) << "remaining distance only shrinks on the way";
    const float end = horizontal(at(a), goal);
    // With a stopping distance of 2 the agent must end between 1.75 and 2.05 from the goal. With 0
    // the upper limit is 0.15 and the lower one has no effect.
    EXPECT_LE(end, std::max(stopping, 0.1f) + 0.05f);
    EXPECT_GT(end, stopping - 0.25f) << "stopped at the stopping distance, not on the goal";
    EXPECT_EQ(a.velocity(), Vec3(0.0f));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);

    const Vec3 stoppedAt = at(a);
    run(1.0);
    EXPECT_LT(glm::length(at(a) - stoppedAt), 1e-4f) << "stays put after arriving";
    world.destroy(a.object());
    // Destruction is carried out by a tick. A tick of no time clears the old agent away, so that
    // the next round doesn't start with two of them in one spot.
    world.tick(0.0);
  }
}

TEST_F(NavAgentTest, WalksAcrossTileSeams) {
  bake(test::longCorridor());
  NavAgent& a = spawn("runner", {-55.0f, 0.0f, 0.0f});
  // At 10 units a second the 110 units take about 11 seconds, well within the 20 allowed.
  a.speed = 10.0f;
  a.acceleration = 40.0f;
  ASSERT_TRUE(a.setDestination({55.0f, 0.0f, 2.0f}));
  // The 2 units of sideways shift hardly count: the straight line is about 110.02 long.
  EXPECT_NEAR(a.remainingDistance(), 110.0f, 0.5f) << "straight down the corridor";
  EXPECT_TRUE(runUntil([&] { return !a.hasPath(); }, 20.0));
  EXPECT_LT(horizontal(at(a), {55.0f, 0.0f, 2.0f}), 0.15f);
}

TEST_F(NavAgentTest, DestinationsOffTheMeshOrOutOfReach) {
  bake(test::twoIslands());
  const NavMesh& mesh = *nav.navMesh();
  const Vec3 start{-7.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    Vec3 destination;
    bool accepted;
    NavPathStatus status;
    std::optional<Vec3> endsAt;  // none: stands where it started
  };
  // The expected end points are asked from the mesh instead of being written as numbers, so they
  // follow wherever the baked edge lies.
  const Case cases[] = {
      {"off the mesh beside it: the nearest mesh point",
       {-7.0f, 0.0f, 12.0f},
       true,
       NavPathStatus::Complete,
       mesh.nearestPoint({-7.0f, 0.0f, 12.0f}, {10.0f, 10.0f, 10.0f})},
      {"on the other island: the closest point it can reach",
       {7.0f, 0.0f, 0.0f},
       true,
       NavPathStatus::Partial,
       mesh.nearestPoint({-2.0f, 0.0f, 0.0f})},
      {"nowhere near any mesh", {-7.0f, 0.0f, 60.0f}, false, NavPathStatus::Invalid, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavAgent& a = spawn("agent", start);
    EXPECT_EQ(a.setDestination(c.destination), c.accepted);
    EXPECT_EQ(a.pathStatus(), c.status);
    // A partial route is walked, yet hasPath() is false for it from the start. Code that waits for
    // the path to vanish would therefore think the agent had arrived at once.
    EXPECT_EQ(a.hasPath(), c.status == NavPathStatus::Complete);
    // A fixed time is used for the same reason: hasPath() can't tell when a partial walk is over.
    run(6.0);
    const Vec3 expected = c.endsAt.value_or(start);
    EXPECT_LT(horizontal(at(a), expected), 0.15f) << at(a).x << ", " << at(a).z;
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), Vec3(0.0f));
    EXPECT_EQ(a.destination(), c.destination) << "the asked-for destination is kept";
    world.destroy(a.object());
    world.tick(0.0);
  }
}

TEST_F(NavAgentTest, StopHaltsAtOnceAndResumeCarriesOn) {
  bake(test::openGround());
  NavAgent& a = spawn("agent", {-8.0f, 0.0f, 0.0f});
  const Vec3 goal{8.0f, 0.0f, 0.0f};
  ASSERT_TRUE(a.setDestination(goal));
  // A second of walking builds up speed, so that the stop has something to cancel.
  run(1.0);
  ASSERT_GT(glm::length(a.velocity()), 1.0f);

  a.stop();
  EXPECT_TRUE(a.isStopped());
  // The velocity is zero before another tick runs; there is no slowing down.
  EXPECT_EQ(a.velocity(), Vec3(0.0f));
  const Vec3 stoppedAt = at(a);
  run(1.0);
  EXPECT_LT(glm::length(at(a) - stoppedAt), 1e-4f);
  EXPECT_TRUE(a.hasPath()) << "stopping keeps the path";
  EXPECT_EQ(a.destination(), goal);

  // No new destination is given, so the agent must carry on with the path it kept.
  a.resume();
  EXPECT_FALSE(a.isStopped());
  EXPECT_TRUE(runUntil([&] { return !a.hasPath(); }, 10.0));
  EXPECT_LT(horizontal(at(a), goal), 0.15f);
}

TEST_F(NavAgentTest, ResetPathStandsTheAgentDown) {
  bake(test::openGround());
  NavAgent& a = spawn("agent", {-8.0f, 0.0f, 0.0f});
  a.setDestination({8.0f, 0.0f, 0.0f});
  run(0.5);
  // Unlike stop(), this drops the path itself and puts the status back to None.
  a.resetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.pathStatus(), NavPathStatus::None);
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  EXPECT_EQ(a.velocity(), Vec3(0.0f));
  const Vec3 leftAt = at(a);
  // The pair of calls must not bring back the destination that was just dropped.
  a.stop();
  a.resume();  // nothing to resume
  run(1.0);
  EXPECT_LT(glm::length(at(a) - leftAt), 1e-3f);
}

TEST_F(NavAgentTest, BaseOffsetKeepsTheOriginAboveTheFeet) {
  bake(test::groundWithWall());
  SceneObject& o = world.createObject("tall");
  // The object is kept inactive while it is set up, so the agent first joins the mesh with its
  // offset already in place.
  o.setActive(false);
  o.transform().setPosition({-6.0f, 1.0f, 0.0f});
  NavAgent& a = o.addComponent<NavAgent>();
  a.baseOffset = 1.0f;
  o.setActive(true);
  EXPECT_NEAR(at(a).y, 1.0f, 0.05f);
  // The goal is given at floor height although the origin stays at 1, so callers don't add the
  // offset themselves.
  ASSERT_TRUE(a.setDestination({6.0f, 0.0f, 0.0f}));
  const bool arrived = runUntil(
      [&] {
        EXPECT_NEAR(at(a).y, 1.0f, 0.05f);
        return !a.hasPath();
      },
      15.0);
  EXPECT_TRUE(arrived) << "its own pose writes are not mistaken for outside moves";
  EXPECT_LT(horizontal(at(a), {6.0f, 0.0f, 0.0f}), 0.15f);
}

TEST_F(NavAgentTest, ADestinationSetWhileStoppedWaitsForResume) {
  bake(test::openGround());
  NavAgent& a = spawn("agent", {-8.0f, 0.0f, 0.0f});
  a.stop();
  // The path is planned while the agent is stopped; only the walking waits.
  EXPECT_TRUE(a.setDestination({8.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(a.hasPath());
  run(1.0);
  EXPECT_LT(horizontal(at(a), {-8.0f, 0.0f, 0.0f}), 1e-3f);
  a.resume();
  run(1.0);
  EXPECT_GT(at(a).x, -6.0f);
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesEveryone) {
  bake(test::openGround());
  NavAgent& a = spawn("a", {-6.0f, 0.0f, 0.0f});
  a.setDestination({6.0f, 0.0f, 0.0f});
  run(1.0);
  // Two standing agents overlapping: any crowd step at all would push them apart.
  NavAgent& c = spawn("c", {0.0f, 0.0f, 5.0f});
  NavAgent& d = spawn("d", {0.3f, 0.0f, 5.0f});
  const Vec3 pa = at(a), pc = at(c), pd = at(d);
  const Quat ra = a.transform().rotation();

  world.setTimeScale(0.0);
  // The world still ticks 100 times here, but with its time scaled to nothing.
  run(2.0);
  // Exact equality is meant: even a tiny crowd step or turn during the pause would fail.
  EXPECT_EQ(at(a), pa);
  EXPECT_EQ(a.transform().rotation(), ra);
  EXPECT_EQ(at(c), pc);
  EXPECT_EQ(at(d), pd);
  EXPECT_TRUE(a.hasPath()) << "pausing is not arriving";

  world.setTimeScale(1.0);
  run(0.5);
  EXPECT_GT(glm::length(at(a) - pa), 0.5f);
  // They stood 0.3 apart when the pause ended, so half a second must at least double the gap.
  EXPECT_GT(horizontal(at(c), at(d)), 0.6f) << "unpaused, the overlap resolves";
}

TEST_F(NavAgentTest, AgentsCrossingKeepTheirDistance) {
  bake(test::openGround());
  struct Case {
    const char* what;
    Vec3 aFrom, aTo, bFrom, bTo;
  };
  // In the last case b is sent to the spot where it already stands, so it acts as an obstacle that
  // a has to go around.
  const Case cases[] = {
      {"head-on", {-6, 0, 0}, {6, 0, 0}, {6, 0, 0}, {-6, 0, 0}},
      {"crossing at right angles", {-6, 0, 0}, {6, 0, 0}, {0, 0, -6}, {0, 0, 6}},
      {"one standing in the way", {-6, 0, 0}, {6, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavAgent& a = spawn("a", c.aFrom);
    NavAgent& b = spawn("b", c.bFrom);
    a.setDestination(c.aTo);
    b.setDestination(c.bTo);
    float closest = 1e9f;
    // The smallest gap is tracked over each frame, because agents may pass through each other and
    // still finish well apart.
    run(8.0, [&] { closest = std::min(closest, horizontal(at(a), at(b))); });
    EXPECT_GT(closest, a.radius + b.radius - 0.15f);
    // The limit is looser than the 0.15 used for a lone walker, and only a is checked.
    EXPECT_LT(horizontal(at(a), c.aTo), 0.5f) << "got there all the same";
    world.destroy(a.object());
    world.destroy(b.object());
    world.tick(0.0);
  }
}

TEST_F(NavAgentTest, AgentsMadeBeforeTheMeshJoinWhenItArrives) {
  NavAgent& a = spawn("early", {-8.0f, 0.5f, 0.0f});
  // The call reports failure but the agent remembers the destination, which is what lets it set
  // off later.
  EXPECT_FALSE(a.setDestination({8.0f, 0.0f, 0.0f})) << "no mesh yet";
  EXPECT_FALSE(a.isOnNavMesh());
  run(0.5);
  EXPECT_EQ(at(a), Vec3(-8.0f, 0.5f, 0.0f)) << "nothing moves it without a mesh";

  bake(test::openGround());
  // Waiting agents join inside the bake, with no tick needed.
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_NEAR(at(a).y, 0.0f, 0.05f) << "placed on the surface when it joins";
  EXPECT_TRUE(a.hasPath()) << "the waiting destination is planned on joining";
  EXPECT_TRUE(runUntil([&] { return !a.hasPath(); }, 10.0));
  EXPECT_LT(horizontal(at(a), {8.0f, 0.0f, 0.0f}), 0.15f);
}

TEST_F(NavAgentTest, ASystemMadeLaterFindsLiveAgents) {
  World other;
  SceneObject& o = other.createObject("agent");
  NavAgent& a = o.addComponent<NavAgent>();
  SceneObject& off = other.createObject("disabled");
  // A disabled agent must be left out when the new system gathers the agents already in the world,
  // hence the count of 1.
  off.addComponent<NavAgent>().setEnabled(false);
  // This world had no system when the agent was made, so the agent could not sign up by itself and
  // has to be found.
  NavSystem late(other);
  EXPECT_EQ(other.service<NavSystem>(), &late);
  EXPECT_EQ(late.agentCount(), 1);
  const test::Level level = test::openGround();
  ASSERT_TRUE(late.bakeFromTriangles(level.verts(), level.tris()).ok);
  EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavAgentTest, AFullCrowdTakesLatecomersWhenASlotFrees) {
  World small;
  NavSystemConfig config;
  config.maxAgents = 2;
  NavSystem limited(small, config);
  const test::Level level = test::openGround();
  ASSERT_TRUE(limited.bakeFromTriangles(level.verts(), level.tris()).ok);
  std::vector<NavAgent*> agents;
  // Earlier log lines are cleared so that only this test's own message can match.
  log::clearTail();
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = small.createObject("agent" + std::to_string(i));
    // The agents stand 4 units apart, at z = -4, 0 and 4, so they don't push one another.
    o.transform().setPosition({-8.0f, 0.0f, -4.0f + 4.0f * static_cast<float>(i)});
    agents.push_back(&o.addComponent<NavAgent>());
  }
  EXPECT_TRUE(agents[0]->isOnNavMesh());
  EXPECT_TRUE(agents[1]->isOnNavMesh());
  EXPECT_FALSE(agents[2]->isOnNavMesh());
  EXPECT_TRUE(log::contains("navigation: crowd full (2 agents); 'agent2' stays off the mesh"));
  // Refused for now but remembered, as it is for an agent that has no mesh yet.
  EXPECT_FALSE(agents[2]->setDestination({8.0f, 0.0f, 4.0f}));

  small.destroy(agents[0]->object());
  small.tick(0.02);  // the slot frees at the end of this frame
  // The second tick gives the waiting agent its turn, since the slot was freed only at the end of
  // the first.
  small.tick(0.02);
  EXPECT_TRUE(agents[2]->isOnNavMesh());
  EXPECT_TRUE(agents[2]->hasPath()) << "the destination it was given while waiting";
}

TEST_F(NavAgentTest, WarpAndOutsideMovesPlaceTheAgent) {
  bake(test::groundWithWall());
  NavAgent& a = spawn("agent", {-6.0f, 0.0f, 0.0f});
  const Vec3 goal{6.0f, 0.0f, 6.0f};
  a.setDestination(goal);
  run(0.5);

  // The target is 1 unit above the ground, and the agent is put down on the surface below it.
  EXPECT_TRUE(a.warp({5.0f, 1.0f, -6.0f}));
  EXPECT_LT(horizontal(at(a), {5.0f, 0.0f, -6.0f}), 1e-3f);
  EXPECT_NEAR(at(a).y, 0.0f, 0.05f) << "warped onto the surface";
  EXPECT_TRUE(a.hasPath()) << "still heading for its destination";
  EXPECT_TRUE(runUntil([&] { return !a.hasPath(); }, 10.0));
  EXPECT_LT(horizontal(at(a), goal), 0.15f);

  // Stopped agents may be moved by their own code; the agent follows instead of snapping back.
  a.stop();
  // Twenty moves of 0.05 add up to 1 unit, taking the agent from about x = 6 to x = 5. An agent
  // that snapped back each frame would still be near 6.
  for (int i = 0; i < 20; ++i) {
    a.transform().setPosition(at(a) + Vec3(-0.05f, 0.0f, 0.0f));
    world.tick(0.02);
  }
  EXPECT_NEAR(at(a).x, 5.0f, 0.05f);
  EXPECT_TRUE(a.isOnNavMesh());

  // The warp reports failure and takes the agent off the mesh, yet the object is still moved.
  EXPECT_FALSE(a.warp({50.0f, 0.0f, 50.0f}));
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(at(a), Vec3(50.0f, 0.0f, 50.0f)) << "the object goes there even off the mesh";
  EXPECT_FALSE(a.setDestination(goal));
  EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
  a.transform().setPosition({-6.0f, 0.0f, -6.0f});
  // The move was made through the transform alone, so the agent notices it only during the next
  // tick.
  world.tick(0.02);
  EXPECT_TRUE(a.isOnNavMesh()) << "moved back onto the mesh";
}

TEST_F(NavAgentTest, TurnsTowardWhereItWalksAtItsAngularSpeed) {
  bake(test::openGround());
  NavAgent& a = spawn("agent", {-8.0f, 0.0f, 0.0f});  // facing +Z, walking toward +X
  a.angularSpeed = 90.0f;
  a.setDestination({8.0f, 0.0f, 0.0f});
  float previous = yawOf(a.transform());
  // At 90 degrees a second one frame may turn at most 1.8 degrees. These 20 frames cover at most
  // 36 of the 90 degrees needed, so the agent is still turning throughout.
  run(0.4, [&] {
    const float yaw = yawOf(a.transform());
    EXPECT_LE(std::abs(yaw - previous), 90.0f * 0.02f + 1e-3f) << "never faster than the angular speed";
    previous = yaw;
  });
  // The whole turn takes at least a second, and 1.4 seconds have passed by the end of this run.
  run(1.0);
  EXPECT_NEAR(yawOf(a.transform()), 90.0f, 3.0f) << "facing +X after the turn";

  NavAgent& still = spawn("fixed", {-8.0f, 0.0f, 4.0f});
  still.angularSpeed = 0.0f;
  still.setDestination({8.0f, 0.0f, 4.0f});
  run(1.0);
  EXPECT_NEAR(yawOf(still.transform()), 0.0f, 1e-3f) << "no angular speed, no turning";
}

TEST_F(NavAgentTest, FieldChangesReachTheCrowd) {
  bake(test::openGround());
  NavAgent& a = spawn("agent", {-8.0f, 0.0f, 0.0f});
  a.setDestination({8.0f, 0.0f, 0.0f});
  run(1.0);
  // No speed was set, so 3.5 is the default.
  EXPECT_NEAR(glm::length(a.velocity()), 3.5f, 0.2f);
  // Only the field is written, with no call to tell the system, so later ticks have to pick the
  // new value up.
  a.speed = 1.0f;
  run(1.0);
  EXPECT_NEAR(glm::length(a.velocity()), 1.0f, 0.1f);
}

TEST_F(NavAgentTest, DisablingLeavesTheCrowdAndForgetsThePath) {
  bake(test::openGround());
  NavAgent& a = spawn("agent", {-8.0f, 0.0f, 0.0f});
  a.setDestination({8.0f, 0.0f, 0.0f});
  run(0.5);
  // The agent leaves straight away, and the count drops without a tick.
  a.setEnabled(false);
  EXPECT_EQ(nav.agentCount(), 0);
  EXPECT_FALSE(a.isOnNavMesh());
  const Vec3 left = at(a);
  run(0.5);
  EXPECT_EQ(at(a), left);
  a.setEnabled(true);
  EXPECT_EQ(nav.agentCount(), 1);
  EXPECT_TRUE(a.isOnNavMesh());
  // Disabling forgets the destination, so coming back doesn't restart the walk. An agent that is
  // merely waiting for a mesh or a slot does keep its destination.
  EXPECT_FALSE(a.hasPath());
  run(0.5);
  EXPECT_LT(glm::length(at(a) - left), 1e-3f);

  world.destroy(a.object());
  // The count is checked after a tick, because that is when the destroyed object really goes.
  world.tick(0.0);
  EXPECT_EQ(nav.agentCount(), 0);
}

TEST_F(NavAgentTest, NamedMessagesAndTheTypeRegistry) {
  // The types are registered by hand before the registry is asked for them.
  registerNavTypes();
  const TypeInfo* t = TypeRegistry::instance().find("NavAgent");
  ASSERT_NE(t, nullptr);
  // The loop names each missing field in its failure message.
  for (const char* f : {"speed", "acceleration", "angularSpeed", "stoppingDistance", "radius", "height"})
    EXPECT_NE(t->field(f), nullptr) << f;
  // The component is made from its type alone and belongs to no object; only its class is checked.
  std::unique_ptr<Component> made = t->create();
  EXPECT_NE(dynamic_cast<NavAgent*>(made.get()), nullptr);

  bake(test::openGround());
  NavAgent& a = spawn("agent", {-8.0f, 0.0f, 0.0f});
  a.setDestination({8.0f, 0.0f, 0.0f});
  run(0.5);
  // The methods are reached by name through the world, and true means that something on the object
  // took the message.
  EXPECT_TRUE(world.sendMessage(a.object(), "stop"));
  EXPECT_TRUE(a.isStopped());
  EXPECT_TRUE(world.sendMessage(a.object(), "resume"));
  EXPECT_FALSE(a.isStopped());
}

TEST_F(NavAgentTest, DebugLinesShowEdgesAndPaths) {
  bake(test::groundWithWall());
  NavAgent& a = spawn("agent", {-6.0f, 0.0f, 0.0f});
  a.setDestination({6.0f, 0.0f, 0.0f});
  world.tick(0.02);
  EXPECT_TRUE(nav.debugLines().empty()) << "off by default";

  // The first flag turns on mesh edges and the second agent paths. The lines are rebuilt by a
  // tick, so each change is followed by one.
  nav.setDebugDraw(true, false);
  world.tick(0.02);
  std::vector<NavDebugLine> edges;
  // The edges are gathered a second time straight from the mesh, to compare with what the system
  // drew.
  appendNavMeshEdges(*nav.navMesh(), edges);
  ASSERT_FALSE(edges.empty());
  EXPECT_EQ(nav.debugLines().size(), edges.size());
  int boundary = 0;
  // The comparison counts as 0 or 1, so the sum is the number of boundary edges.
  for (const NavDebugLine& l : edges) boundary += l.color == navcolors::kBoundaryEdge;
  EXPECT_GT(boundary, 4) << "the rim and the wall's outline at least";

  nav.setDebugDraw(false, true);
  world.tick(0.02);
  const auto& lines = nav.debugLines();
  // A single line would mean a straight path through the wall.
  ASSERT_GE(lines.size(), 2u) << "a path round the wall has corners";
  for (const NavDebugLine& l : lines) EXPECT_EQ(l.color, navcolors::kPath);
  EXPECT_LT(horizontal(lines.front().from, at(a)), 0.05f) << "starts at the agent";
  EXPECT_LT(horizontal(lines.back().to, {6.0f, 0.0f, 0.0f}), 0.05f) << "ends at the destination";
  // Each piece must start exactly where the one before it ended, so the path is drawn without
  // gaps.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i - 1].to, lines[i].from);

  nav.setDebugDraw(false, false);
  world.tick(0.02);
  EXPECT_TRUE(nav.debugLines().empty());
}

// ---- scene changes ----------------------------------------------------------------------------

class MeshMaker : public Behaviour {
  DL_COMPONENT(MeshMaker)
 protected:
  // Bakes as soon as the component is enabled, so a scene that contains it brings its own mesh
  // while it is being loaded.
  void onEnable() override {
    const test::Level level = test::openGround();
    world().service<NavSystem>()->bakeFromTriangles(level.verts(), level.tris());
  }
};
DL_REGISTER_COMPONENT(MeshMaker, Behaviour) {}

// A scene source that knows a single scene, "next". It is empty unless withMaker is set, so one
// source serves both the case where the old mesh must go and the case where a new one must stay.
struct TestScenes : SceneSource {
  bool withMaker = false;
  bool hasScene(const std::string& name) const override { return name == "next"; }
  bool buildScene(World& w, Scene& scene) override {
    if (withMaker) w.createUnderConstruction("maker", scene).addComponent<MeshMaker>();
    return true;
  }
};

TEST_F(NavAgentTest, LoadingAnotherSceneDropsTheMesh) {
  TestScenes scenes;
  world.setSceneSource(&scenes);
  bake(test::openGround());
  NavAgent& local = spawn("local", {-8.0f, 0.0f, 0.0f});
  NavAgent& kept = spawn("kept", {-8.0f, 0.0f, 3.0f});
  // This agent outlives the scene change, while the other one is removed with its scene.
  world.dontDestroyOnLoad(kept.object());
  kept.setDestination({8.0f, 0.0f, 3.0f});
  EXPECT_EQ(nav.agentCount(), 2);
  (void)local;

  ASSERT_TRUE(world.loadSceneNow("next"));
  // The mesh describes the old scene's ground, so it must not outlast it, even though an agent
  // that used it does.
  EXPECT_EQ(nav.navMesh(), nullptr);
  EXPECT_EQ(nav.agentCount(), 1) << "the old scene's agent went with it";
  EXPECT_FALSE(kept.isOnNavMesh());

  // The surviving agent joins during this bake and plans the destination it was given before the
  // load.
  bake(test::openGround());
  EXPECT_TRUE(kept.isOnNavMesh()) << "rejoins the next mesh";
  EXPECT_TRUE(kept.hasPath()) << "and plans its destination on it";
}

TEST_F(NavAgentTest, AMeshMadeByTheIncomingSceneStays) {
  TestScenes scenes;
  scenes.withMaker = true;
  world.setSceneSource(&scenes);
  bake(test::groundWithWall());
  // Kept only to compare addresses; it must not be read once the load has replaced the mesh.
  const NavMesh* old = nav.navMesh();
  // The new mesh is baked during the load itself, so dropping the old one must not take the new
  // one with it.
  ASSERT_TRUE(world.loadSceneNow("next"));
  ASSERT_NE(nav.navMesh(), nullptr);
  EXPECT_NE(nav.navMesh(), old);
  EXPECT_TRUE(nav.navMesh()->isOnMesh({0.0f, 0.0f, 0.0f})) << "the new scene's open ground";
}

}  // namespace
}  // namespace dl
