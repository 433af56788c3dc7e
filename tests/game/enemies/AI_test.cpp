// The mission soldier on a floor with the real player: what it sees, how it fires, walks, chases
// and goes home, how it dies, counts and reports, and how the player's death freezes it.
#include "game/enemies/AI.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/MissionTally.h"
#include "game/base/Static.h"
#include "game/enemies/BulletEnemy.h"
#include "game/match/CNController.h"
#include "game/match/HurtFeedback.h"
#include "tests/game/enemies/SoldierWorld.h"

namespace game {
namespace {

using State = AI::State;

// Distance on the ground plane. The player's transform sits 1.25 m above his feet while a
// soldier's is taken at its feet, so a full 3D distance would include that height.
float horizontal(const dl::Vec3& a, const dl::Vec3& b) {
  dl::Vec3 d = a - b;
  d.y = 0.0f;
  return glm::length(d);
}

// The vector needs a horizontal part: a purely vertical one has length zero after flattening and
// cannot be normalised.
dl::Vec3 flatDir(dl::Vec3 v) {
  v.y = 0.0f;
  return glm::normalize(v);
}

// Adds the common opening scene to the stepped world. Tests that need several soldiers, or a
// raised player, build the scene themselves in the same order.
class SoldierTest : public SoldierWorld {
 protected:
  // A floor, its navmesh and the player at `playerFeet`; a soldier at the origin, one frame run.
  AI& standoff(const dl::Vec3& playerFeet, const std::vector<std::pair<dl::Vec3, dl::Vec3>>& walls = {}) {
    // The order matters. Floor and walls must exist before bake() so the navmesh runs round them,
    // and the player is there before the soldier so that its first frame can already see him.
    floor();
    for (const auto& [center, size] : walls) box(center, size);
    bake();
    player(playerFeet);
    AI& ai = soldier({0.0f, 0.0f, 0.0f});
    frame();
    return ai;
  }
  dl::Vec3 feetOf(const AI& ai) const { return ai.transform().position(); }
  dl::Vec3 playerAt() const { return playerObject->transform().position(); }
  // Follows a fixed path below the aiming bone and dereferences it unchecked, so the soldier's rig
  // has to keep these names.
  dl::Transform& chest(AI& ai) { return *ai.bone->transform().find("Torso/Spine/Chest"); }
};

// ---- clip lookup ------------------------------------------------------------------------------

TEST(AnimaStr, FindsTheLastClipContainingTheNameInAnyCase) {
  dl::World world;
  dl::SceneObject& o = world.createObject("Rig");
  auto& anim = o.addComponent<dl::Animation>();
  // The order of adding is part of the test: "walk" is contained in both "walk" and "walk2", and
  // the later clip has to win.
  for (const char* name : {"Idle_Rifle", "walk", "walk2", "Shoot_AK47"}) {
    auto clip = std::make_shared<dl::AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    clip->prepare();
    anim.addClip(clip);
  }
  struct Case {
    const char* ask;
    const char* found;
  };
  // An ask that no clip contains, such as "dead1", comes back as it was given.
  for (const Case& c : {Case{"walk", "walk2"}, Case{"WALK2", "walk2"}, Case{"idle", "Idle_Rifle"},
                        Case{"shoot_ak47", "Shoot_AK47"}, Case{"dead1", "dead1"}, Case{"", "Shoot_AK47"}}) {
    SCOPED_TRACE(c.ask);
    EXPECT_EQ(AI::AnimaStr(&anim, c.ask), c.found);
  }
  // Without an Animation there is nothing to search, so the asked name is returned unchanged.
  EXPECT_EQ(AI::AnimaStr(nullptr, "run"), "run");
}

// ---- sight ----------------------------------------------------------------------------------

TEST_F(SoldierTest, SeesThePlayerWithinItsRangeAndOverLowCoverOnly) {
  struct Case {
    const char* what;
    float distance;    // horizontal, along +Z
    float height;      // of the player's feet above the floor
    float wallHeight;  // of a wall half way, 0 for none
    bool seen;
  };
  // The pair at 39.8 and 40.2 m closes in on the 40 m limit. With 15 m of height the straight line
  // is about 38.1 m for the 35 m row and 47.4 m for the 45 m row, so those stay on the same sides
  // of the limit.
  const Case cases[] = {
      {"35 m, open ground", 35.0f, 0.0f, 0.0f, true},
      {"45 m, open ground", 45.0f, 0.0f, 0.0f, false},
      {"35 m, 15 m higher", 35.0f, 15.0f, 0.0f, true},
      {"45 m, 15 m higher", 45.0f, 15.0f, 0.0f, false},
      {"39.8 m", 39.8f, 0.0f, 0.0f, true},
      {"40.2 m", 40.2f, 0.0f, 0.0f, false},
      {"over a 1.2 m wall", 20.0f, 0.0f, 1.2f, true},
      {"behind a 3 m wall", 20.0f, 0.0f, 3.0f, false},
  };
  floor();
  bake();
  player({0.0f, 0.0f, 35.0f});
  AI& ai = soldier({0.0f, 0.0f, 0.0f});
  frame();
  ASSERT_FLOAT_EQ(ai.rangeAttack, 40.0f) << "30 m and 10 m for level 1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The centre is put at half the wall's height so that it stands on the floor: the 1.2 m wall
    // at 20 m has its centre at (0, 0.6, 10).
    dl::SceneObject* wall =
        c.wallHeight > 0.0f ? &box({0.0f, c.wallHeight / 2.0f, c.distance / 2.0f}, {6.0f, c.wallHeight, 0.4f})
                            : nullptr;
    // The position set is that of the player's transform, 1.25 m above his feet. CanSeeTarget() is
    // asked right after it with no frame between, so the answer belongs to this row's placement.
    playerObject->transform().setPosition({0.0f, c.height + 1.25f, c.distance});
    EXPECT_EQ(ai.CanSeeTarget(), c.seen);
    // The wall has to go before the next row, or it would still block the view there.
    if (wall) world.destroy(*wall);
    frame();
  }
}

TEST_F(SoldierTest, EachLevelAddsTenMetresOfSight) {
  // The level is set before the soldier is made, because its range and hit points are worked out
  // from it at the start: 30 + 10 * 3 = 60 m and 100 + 20 * 3 = 160. At 55 m the player would be
  // out of sight on level 1.
  Static::level = 3;
  AI& ai = standoff({0.0f, 0.0f, 55.0f});
  EXPECT_FLOAT_EQ(ai.rangeAttack, 60.0f);
  EXPECT_EQ(ai.hhp, 160) << "the spawner's 20 a level, kept by the first frame";
  EXPECT_TRUE(ai.CanSeeTarget());
}

// ---- the attack ------------------------------------------------------------------------------

TEST_F(SoldierTest, ABurstIsFiveShotsThenItStandsFacingThePlayer) {
  // About 24.7 m away: inside the 40 m of sight and beyond the 11.1 m at which the soldier starts
  // to back off, so it can stand and finish the burst.
  AI& ai = standoff({6.0f, 0.0f, 24.0f});
  ASSERT_EQ(ai.state, State::ATTACK) << "seen on its first frame";
  ai.timeWait = 100.0f;  // no walk this time
  seconds(4.0);
  EXPECT_EQ(ai.state, State::ATTACK);
  // countShot holds the shots left in the burst. It starts at 5 and is used up here.
  EXPECT_EQ(ai.countShot, 0);
  const std::vector<double> shots = shotTimes();
  ASSERT_EQ(shots.size(), 5u);
  for (std::size_t i = 1; i < shots.size(); ++i)
    EXPECT_GE(shots[i] - shots[i - 1], 0.2 - 1e-6) << "a shot waits out the flash and the shot clip";
  // A dot product of unit vectors above 0.999 allows an error of about 2.6 degrees.
  EXPECT_GT(glm::dot(ai.transform().forward(), flatDir(playerAt() - feetOf(ai))), 0.999f);
  EXPECT_EQ(ai.hhp, 120) << "its own shots leave its muzzle clear of its body";
  // Every hit took one bullet's damage from the player.
  const int bullet = res.loadTemplate("Enemies/BulletEnemy")->getComponent<BulletEnemy>()->damage;
  const int lost = CNController::ins->HP - CNController::ins->hp;
  // Shots may miss, so the number of hits is left open. The loss must still be a whole number of
  // bullets, from one to five.
  EXPECT_EQ(lost % bullet, 0);
  EXPECT_GT(lost, 0);
  EXPECT_LE(lost, 5 * bullet);
}

TEST_F(SoldierTest, ItsHitsPointThePlayersHudAtIt) {
  // The player looks down +Z; the soldier stands 16 m off his left side.
  AI& ai = standoff({16.0f, 0.0f, 0.0f});
  ASSERT_EQ(ai.state, State::ATTACK);
  ai.timeWait = 100.0f;
  seconds(1.5);
  ASSERT_LT(CNController::ins->hp, CNController::ins->HP) << "a shot of the burst landed";
  ASSERT_NE(HurtFeedback::ins.get(), nullptr);
  // Directly left of the way the player looks is -90 degrees; the margin allows for the spread of
  // the shots and small movements.
  EXPECT_NEAR(HurtFeedback::ins->lastBearing(), -90.0f, 10.0f);
}

TEST_F(SoldierTest, CloseUpItBacksAwayFiringAtMostOnceASecond) {
  AI& ai = standoff({0.0f, 0.0f, 10.0f});
  ASSERT_EQ(ai.state, State::ATTACK);
  frame();
  ASSERT_EQ(ai.state, State::MOVING) << "closer than 11.1 m: the walk starts on the next frame";
  ai.timeWait = 100.0f;
  // Shots fired before the walk follow the burst's shorter spacing, so the check at the end skips
  // them.
  const std::size_t before = shotTimes().size();
  const dl::Vec3 start = feetOf(ai);
  const dl::Vec3 away = flatDir(start - playerAt());
  frame();
  EXPECT_GT(glm::dot(ai.direction, away), 0.999f) << "straight away from the player";
  seconds(3.5);
  EXPECT_EQ(ai.state, State::MOVING);
  const dl::Vec3 end = feetOf(ai);
  // The bound is 90 % of the way at 5 m/s: 10 + 3.5 * 5 * 0.9 = 25.75 m from the player.
  EXPECT_GT(horizontal(end, playerAt()), 10.0f + 3.5f * 5.0f * 0.9f) << "at its walking speed";
  // The cross product of two unit vectors has the sine of their angle as its length, so 0.05
  // allows just under 3 degrees.
  EXPECT_LT(glm::length(glm::cross(flatDir(end - start), away)), 0.05f) << "in a straight line";
  // Facing the player as it backs off: the walk clip runs backwards and the chest aims at him.
  EXPECT_LT(ai.anim->state("walk")->speed(), 0.0f);
  EXPECT_GT(glm::dot(flatDir(chest(ai).forward()), flatDir(playerAt() - end)), 0.9f);

  const std::vector<double> shots = shotTimes();
  // At least three shots must fall within the walk, which gives the loop below two or more gaps to
  // measure.
  ASSERT_GT(shots.size(), before + 2) << "the walk keeps firing";
  // Starts at before + 1 so that both shots of the first pair belong to the walk.
  for (std::size_t i = before + 1; i < shots.size(); ++i)
    EXPECT_GE(shots[i] - shots[i - 1], 1.0 - 1e-6) << "shot " << i;
}

// One walking direction and what it does to the legs and to the walk clip.
struct WalkCase {
  const char* what;
  float degrees;    // of the walk from the direction to the player
  float clipSpeed;  // of the walk clip afterwards (0.5: left as it was)
  bool turns;
};

class WalkAngleTest : public SoldierTest, public ::testing::WithParamInterface<WalkCase> {};

// The soldier's walk direction is overwritten by hand for one frame, then the clip speed and the
// turn of the body are read.
TEST_P(WalkAngleTest, TheLegsTurnOnlyWhenWalkingRoughlyWhereTheUpperBodyAims) {
  const WalkCase& c = GetParam();
  AI& ai = standoff({0.0f, 0.0f, 25.0f});
  // Pushes the attack timer far past its end, so the next frame leaves ATTACK for MOVING without a
  // wait.
  ai.time2 = 1000.0f;  // the attack phase is over
  frame();
  ASSERT_EQ(ai.state, State::MOVING);
  ai.timeWait = 100.0f;
  const dl::Quat facing = ai.transform().rotation();
  const float a = glm::radians(c.degrees);
  // The player stands along +Z, so 0 degrees gives (0, 0, 1), straight at him, and 90 degrees
  // gives (1, 0, 0), straight across.
  ai.direction = {std::sin(a), 0.0f, std::cos(a)};
  ai.anim->state("walk")->setSpeed(0.5f);  // a mark the walk overwrites or leaves
  frame();
  EXPECT_FLOAT_EQ(ai.anim->state("walk")->speed(), c.clipSpeed);
  // When the legs do not turn, the rotation is compared with the saved one. The absolute value is
  // needed because a quaternion and its negative are the same rotation.
  if (c.turns)
    EXPECT_GT(glm::dot(ai.transform().forward(), ai.direction), 0.999f);
  else
    EXPECT_GT(std::abs(glm::dot(ai.transform().rotation(), facing)), 0.9999f) << "the legs keep their facing";
}

// At 20 degrees the legs turn and the clip runs forwards at 1.8, at 175 they stay and it runs
// backwards at -1.8, and at 90 neither the facing nor the 0.5 mark is touched.
INSTANTIATE_TEST_SUITE_P(Directions, WalkAngleTest,
                         ::testing::Values(WalkCase{"toward the player", 20.0f, 1.8f, true},
                                           WalkCase{"across", 90.0f, 0.5f, false},
                                           WalkCase{"away", 175.0f, -1.8f, false}));

TEST_F(SoldierTest, TheUpperBodyAimsAtThePlayerWhicheverWayTheLegsFace) {
  // The player 20 m north and 6 m up; the soldier's legs turned by each yaw in turn.
  floor();
  // A block 6 m high with its centre at 3 m: its top is the 6 m level the player is placed on.
  box({0.0f, 3.0f, 20.0f}, {4.0f, 6.0f, 4.0f});
  bake();
  player({0.0f, 6.0f, 20.0f});
  AI& ai = soldier({0.0f, 0.0f, 0.0f});
  frame();
  ai.time2 = 1000.0f;
  frame();
  ASSERT_EQ(ai.state, State::MOVING);
  ai.timeWait = 100.0f;
  // The yaws cover both sides and nearly full turns, where an aim worked out relative to the legs
  // would go wrong first.
  for (float yaw : {0.0f, 90.0f, -90.0f, 150.0f, -170.0f}) {
    SCOPED_TRACE(yaw);
    ai.transform().setRotation(dl::angleAxisDegrees(yaw, dl::kUp));
    // Across the line to the player, so the legs keep their turn.
    ai.direction = dl::Vec3(1.0f, 0.0f, 0.0f);
    frames(5);
    // Runs from a point 2 m above the soldier's feet to the player's transform. With his feet at 6
    // m that transform is at 7.25 m, so the aim has to rise by about 5.25 m over 20 m.
    const dl::Vec3 v = playerAt() - feetOf(ai) - dl::Vec3(0.0f, 2.0f, 0.0f);
    // The bone aims along its own up axis, not its forward axis. The chest is held to a looser
    // bound of about 26 degrees.
    EXPECT_GT(glm::dot(ai.bone->transform().up(), glm::normalize(v)), 0.999f) << "the aim axis";
    EXPECT_GT(glm::dot(chest(ai).forward(), glm::normalize(v)), 0.9f) << "and the chest with it";
  }
}

// A loose object by height, and whether the walk has to turn back from it.
struct ObstacleCase {
  const char* what;
  float height;
  bool turns;
};

class ObstacleTest : public SoldierTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleTest, SomethingInTheWayTurnsTheWalkButTheFloorDoesNot) {
  const ObstacleCase& c = GetParam();
  AI& ai = standoff({-25.0f, 0.0f, 0.0f});
  // A loose crate or plank (not part of the navmesh) 2 m east.
  dl::SceneObject& thing = world.createObject("Thing");
  // The box is 0.8 m wide with its centre at x = 2.4, so its near face is 2 m from the soldier. It
  // is made after the bake, so the navmesh does not lead round it.
  thing.transform().setPosition({2.4f, c.height / 2.0f, 0.0f});
  thing.addComponent<dl::RigidBody>().mass = 40.0f;
  thing.addComponent<dl::BoxCollider>().size = {0.8f, c.height, 3.0f};
  ai.time2 = 1000.0f;
  frame();
  ASSERT_EQ(ai.state, State::MOVING);
  ai.timeWait = 100.0f;
  ai.direction = dl::Vec3(1.0f, 0.0f, 0.0f);
  // At the 5 m/s walk this is time for about 3 m, enough to meet the face at 2 m.
  seconds(0.6);
  // A turn reverses the walk, so x goes from 1 to -1. The plank must leave it exactly as it was
  // set.
  EXPECT_FLOAT_EQ(ai.direction.x, c.turns ? -1.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleTest,
                         ::testing::Values(ObstacleCase{"a crate", 1.2f, true},
                                           ObstacleCase{"a plank on the floor", 0.1f, false}));

// ---- chasing and going home --------------------------------------------------------------------

TEST_F(SoldierTest, HitWhileStandingUnseenItRunsWhereThePlayerStoodThenHome) {
  // The wall is 8 m wide and 3.5 m high at z = 6, on the line between the two, so the soldier
  // starts without having seen the player.
  AI& ai = standoff({0.0f, 0.0f, 16.0f}, {{{0.0f, 1.75f, 6.0f}, {8.0f, 3.5f, 0.4f}}});
  ASSERT_EQ(ai.state, State::IDLE) << "behind the wall";
  const dl::Vec3 home = feetOf(ai);
  const dl::Vec3 stood = playerAt();
  ai.damage(10);
  EXPECT_EQ(ai.state, State::GOTOLASTESTTARGET);
  // The hit itself stores the spot where the player stood; no frame runs between damage() and this
  // check.
  EXPECT_EQ(ai.lastPos, stood);
  EXPECT_FALSE(ai.agent->isStopped());
  EXPECT_FLOAT_EQ(ai.agent->speed, 6.0f);
  EXPECT_FALSE(ai.sphereCollider->enabled()) << "off while it runs";
  // The player slips away out of range before it gets there.
  movePlayer({45.0f, 0.0f, 30.0f});
  ASSERT_TRUE(runUntil([&] { return ai.state != State::GOTOLASTESTTARGET; }, 10.0));
  EXPECT_EQ(ai.state, State::GOBACK);
  // Height is left out of this distance because the stored spot is the player's transform, above
  // the floor.
  EXPECT_LT(horizontal(feetOf(ai), stood), 0.5f) << "it reached the spot";
  ASSERT_TRUE(runUntil([&] { return ai.state != State::GOBACK; }, 10.0));
  EXPECT_EQ(ai.state, State::IDLE);
  EXPECT_LT(horizontal(feetOf(ai), home), 1.1f);
  EXPECT_TRUE(ai.agent->isStopped());
  EXPECT_TRUE(ai.sphereCollider->enabled());
  EXPECT_TRUE(ai.anim->isPlaying("idleall"));
  seconds(2.0);
  EXPECT_EQ(ai.state, State::IDLE) << "and stays";
}

TEST_F(SoldierTest, LosingThePlayerMidAttackSendsItToWhereHeWent) {
  // A wall at x = 10 that reaches from z = 5 to z = 35. The line from the soldier to the player's
  // new place at (14, 20) crosses x = 10 at about z = 14.3, well inside it.
  AI& ai = standoff({0.0f, 0.0f, 20.0f}, {{{10.0f, 1.75f, 20.0f}, {0.4f, 3.5f, 30.0f}}});
  ASSERT_EQ(ai.state, State::ATTACK);
  ai.timeWait = 100.0f;
  movePlayer({14.0f, 0.0f, 20.0f});  // behind the wall
  frame();
  EXPECT_EQ(ai.state, State::GOTOLASTESTTARGET);
  EXPECT_EQ(ai.lastPos, playerAt());
  // It rounds the wall, sees him and attacks again with a fresh burst.
  ASSERT_TRUE(runUntil([&] { return ai.state == State::ATTACK; }, 10.0));
  // The count is back at 5, so nothing is carried over from the burst that was broken off.
  EXPECT_EQ(ai.countShot, 5);
  EXPECT_TRUE(ai.agent->isStopped());
}

// ---- the player's death ------------------------------------------------------------------------

TEST_F(SoldierTest, ThePlayersDeathFreezesTheLivingAndLeavesTheDeadLying) {
  floor();
  bake();
  CNController& p = player({0.0f, 0.0f, 25.0f});
  AI& fighter = soldier({0.0f, 0.0f, 0.0f});
  AI& runner = soldier({-20.0f, 0.0f, 0.0f});
  AI& dead = soldier({20.0f, 0.0f, 0.0f});
  // Has to be set before the first frame, which adds the level's 10 m: -10 + 10 leaves a range of
  // 0.
  runner.rangeAttack = -10.0f;  // blind: none left after the level's 10 m
  frame();
  ASSERT_EQ(fighter.state, State::ATTACK);
  fighter.timeWait = 100.0f;
  // A hit sends an idle soldier running even though it cannot see the player, which gives this
  // test one that is on the move.
  runner.damage(1);
  ASSERT_EQ(runner.state, State::GOTOLASTESTTARGET);
  dead.damage(1000);
  seconds(0.3);

  // Far more than the player's hit points, so this one call kills him.
  p.damage(100000);
  frame();
  EXPECT_EQ(fighter.state, State::NOACTION);
  EXPECT_EQ(runner.state, State::NOACTION);
  EXPECT_TRUE(runner.agent->isStopped()) << "frozen where it was";
  EXPECT_EQ(dead.state, State::DEAD);
  EXPECT_TRUE(dead.anim->isPlaying("dead1") || dead.anim->isPlaying("dead2") ||
              dead.anim->isPlaying("dead3"));
  EXPECT_TRUE(fighter.anim->isPlaying("idleall"));

  seconds(0.3);  // a shot under way runs out
  // Counted after the short wait, so a shot already started when the player died is not taken for
  // a new one.
  const std::size_t shots = shotTimes().size();
  const dl::Vec3 a = feetOf(fighter), b = feetOf(runner);
  seconds(3.0);
  EXPECT_EQ(shotTimes().size(), shots) << "no more shots";
  EXPECT_LT(glm::distance(feetOf(fighter), a), 0.01f);
  EXPECT_LT(glm::distance(feetOf(runner), b), 0.01f);
  EXPECT_EQ(fighter.state, State::NOACTION);
}

// ---- damage, death, the kill counter and the report ------------------------------------------

class KillingBlowTest : public SoldierTest, public ::testing::WithParamInterface<int> {};

// Tests both sides of the limit: 119 leaves one hit point and starts the chase, 120 kills, and 500
// shows that the hit points stop at 0 instead of going negative.
TEST_P(KillingBlowTest, DamageEqualToTheHitPointsLeftKillsAndOneLessDoesNot) {
  const int damage = GetParam();
  const bool dies = damage >= 120;
  AI& ai = standoff({0.0f, 0.0f, 16.0f}, {{{0.0f, 1.75f, 6.0f}, {8.0f, 3.5f, 0.4f}}});
  ASSERT_EQ(ai.state, State::IDLE);
  ASSERT_EQ(ai.hhp, 120);
  ai.damage(damage);
  EXPECT_EQ(ai.state, dies ? State::DEAD : State::GOTOLASTESTTARGET);
  EXPECT_EQ(ai.hhp, dies ? 0 : 120 - damage);
  EXPECT_EQ(Static::numKilledEnemy, dies ? 1 : 0);
  // A standing soldier's killing hit starts the chase and the death in one call: it ends dead
  // with its agent stopped.
  EXPECT_EQ(ai.agent->isStopped(), dies);
}

INSTANTIATE_TEST_SUITE_P(HitPoints, KillingBlowTest, ::testing::Values(119, 120, 500));

struct KillTextCase {
  Language language;
  const char* text;
};

class KillTextTest : public SoldierTest, public ::testing::WithParamInterface<KillTextCase> {};

// The counters are set to 2 killed of 7, so one death must give "3/7" in either language.
TEST_P(KillTextTest, ADeathCountsOnceAndWritesTheKillText) {
  const KillTextCase& c = GetParam();
  AI& ai = standoff({0.0f, 0.0f, -30.0f});
  LanguageManager::mLanguage = c.language;
  Static::numKilledEnemy = 2;
  MissionTally::totalEnemy = 7;
  // Sent by name instead of calling damage() directly, so the registration of the message is
  // tested as well.
  world.sendMessage(ai.object(), "damage", 200);
  ASSERT_NE(CNController::textEnemy, nullptr);
  EXPECT_EQ(CNController::textEnemy->text, c.text);
  EXPECT_EQ(Static::numKilledEnemy, 3);
  // Two more hits on the body change nothing.
  CNController::textEnemy->text = "untouched";
  world.sendMessage(ai.object(), "damage", 50);
  world.sendMessage(ai.object(), "damage", 50);
  EXPECT_EQ(Static::numKilledEnemy, 3);
  EXPECT_EQ(CNController::textEnemy->text, "untouched");
  EXPECT_EQ(ai.hhp, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, KillTextTest,
                         ::testing::Values(KillTextCase{Language::English, "Killed : 3/7"},
                                           KillTextCase{Language::Chinese, "击败数：3/7"}));

TEST_F(SoldierTest, DyingItFallsSilencesItsGunAndLiesStill) {
  AI& ai = standoff({0.0f, 0.0f, 20.0f});
  ASSERT_EQ(ai.state, State::ATTACK);
  ai.damage(120);
  EXPECT_EQ(ai.state, State::DEAD);
  EXPECT_EQ(played("Sounds/EnemyDeath"), 1);
  EXPECT_TRUE(ai.agent->isStopped());
  // The collider and gravity go off together: with no collider under it, a body that still had
  // gravity would sink through the floor.
  EXPECT_FALSE(ai.object().getComponent<dl::CapsuleCollider>()->enabled());
  const dl::RigidBody& body = *ai.object().getComponent<dl::RigidBody>();
  EXPECT_FLOAT_EQ(body.drag, 5.0f);
  EXPECT_FLOAT_EQ(body.angularDrag, 5.0f);
  EXPECT_FALSE(body.useGravity);
  const bool dying =
      ai.anim->isPlaying("dead1") || ai.anim->isPlaying("dead2") || ai.anim->isPlaying("dead3");
  // The death clip is one of three, so any of them counts.
  EXPECT_TRUE(dying);
  EXPECT_FALSE(ai.anim->isPlaying("idleall")) << "the death stops every other clip";
  seconds(0.3);
  const std::size_t shots = shotTimes().size();
  const dl::Vec3 at = feetOf(ai);
  seconds(2.0);
  EXPECT_EQ(shotTimes().size(), shots);
  EXPECT_LT(glm::distance(feetOf(ai), at), 0.01f);
  EXPECT_EQ(ai.state, State::DEAD);
}

// The three states of the receiving end: an object with the report handler, an object of the right
// name without it, and no such object.
enum class Spawner { Listening, Deaf, None };

class ReportTest : public SoldierTest, public ::testing::WithParamInterface<Spawner> {};

TEST_P(ReportTest, SixSecondsAfterDeathItReportsToTheSpawnerAndLeaves) {
  // Stays null for Deaf and None, so the checks on the count run for the listening spawner alone.
  ReportProbe* probe = nullptr;
  if (GetParam() != Spawner::None) {
    // The soldier's report goes to an object of this name, so the name must match exactly.
    dl::SceneObject& spawner = world.createObject("SpawEnemyMission");
    if (GetParam() == Spawner::Listening) probe = &spawner.addComponent<ReportProbe>();
  }
  AI& ai = standoff({0.0f, 0.0f, -30.0f});
  // This reference turns false once the object is destroyed, which makes it usable after the
  // removal. The plain reference `ai` must not be used from then on.
  const dl::Ref<dl::SceneObject> body(&ai.object());
  ai.damage(120);
  // 5.9 s and then 6.1 s lie on either side of the six-second delay.
  seconds(5.9);
  ASSERT_TRUE(body) << "still lying there";
  if (probe) {
    EXPECT_EQ(probe->reports, 0);
  }
  seconds(0.2);
  EXPECT_FALSE(body) << "removed";
  if (probe) {
    EXPECT_EQ(probe->reports, 1);
  }
  // Takes the time since death to about 12.6 s, past 12 s, when a timer that repeated every six
  // seconds would report again.
  seconds(6.5);
  if (probe) {
    EXPECT_EQ(probe->reports, 1) << "once";
  }
  EXPECT_FALSE(dl::log::contains("checkTotalKilledEnemy")) << "a missing receiver is no error";
}

INSTANTIATE_TEST_SUITE_P(Spawners, ReportTest,
                         ::testing::Values(Spawner::Listening, Spawner::Deaf, Spawner::None));

}  // namespace
}  // namespace game
