// The endless terrorist on a floor with the real player: when it engages, how it fires running
// and standing, hides and comes back, chases a lost player, gets unstuck, grows with every reuse,
// dies, counts, clears itself away and raises the level, and freezes at the player's death.
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MinimapMarker.h"
#include "engine/ui/Text.h"
#include "game/base/EndlessTally.h"
#include "game/base/LanguageManager.h"
#include "game/base/Static.h"
#include "game/enemies/AITerroist.h"
#include "game/enemies/AIZombie.h"
#include "game/match/CNController.h"
#include "tests/game/enemies/EndlessWorld.h"

namespace game {
namespace {

using State = AITerroist::State;

// Drops the height difference before measuring, so a player on a platform and a terrorist on the
// floor compare by ground distance alone: feet at {0, 4, 12} are 12 m from the origin.
float horizontal(const dl::Vec3& a, const dl::Vec3& b) {
  dl::Vec3 d = a - b;
  d.y = 0.0f;
  return glm::length(d);
}

// Each test builds its scene in the same order: solid geometry, bake, player, waypoints, enemy,
// then frames. Boxes that must shape the navmesh go in before bake(); a wall dropped later is
// there to cut sight in the middle of a fight.
class TerroristTest : public EndlessWorld {
 protected:
  // A floor, its navmesh, the player at `playerFeet`, one waypoint at `node`, a terrorist at the
  // origin; one frame run.
  AITerroist& standoff(const dl::Vec3& playerFeet, const dl::Vec3& node = {0.0f, 0.0f, 0.0f}) {
    // The waypoint must exist before the terrorist does, because being enabled already makes it
    // pick a roaming target from the waypoints.
    floor();
    bake();
    sturdyPlayer(playerFeet);
    waypoints({node});
    AITerroist& t = terrorist({0.0f, 0.0f, 0.0f});
    // This frame gives it one look around. A player in clear view and in range has it in ATTACK
    // when standoff() returns; one placed at z = -45 leaves it roaming.
    frame();
    return t;
  }
  dl::Vec3 feetOf(const AITerroist& t) const { return t.transform().position(); }
  dl::Vec3 playerAt() const { return playerObject->transform().position(); }
  // Gaps between the shots fired since `from`.
  std::vector<double> gapsSince(double from) const {
    std::vector<double> shots, gaps;
    for (double s : shotTimes())
      if (s >= from) shots.push_back(s);
    for (std::size_t i = 1; i < shots.size(); ++i) gaps.push_back(shots[i] - shots[i - 1]);
    return gaps;
  }
};

// ---- engaging --------------------------------------------------------------------------------

struct EngageCase {
  const char* what;
  float distance;  // horizontal, along +Z
  // Zero means no platform is built and the player stands on the floor.
  float platform;  // the player's feet above the floor
  bool engages;
};

class TerroristEngageTest : public TerroristTest, public ::testing::WithParamInterface<EngageCase> {};

TEST_P(TerroristEngageTest, WithinThirtyMetresAndLessThanTwelveMetresOfHeight) {
  const EngageCase& c = GetParam();
  floor();
  // Boxes are placed by their centre, so half the height puts the top exactly at the player's
  // feet: 8 m gives a centre at 4 and a span from 0 to 8.
  if (c.platform > 0.0f) box({0.0f, c.platform / 2.0f, c.distance}, {4.0f, c.platform, 4.0f});
  bake();
  sturdyPlayer({0.0f, c.platform, c.distance});
  waypoints({{0.0f, 0.0f, 0.0f}});
  AITerroist& t = terrorist({0.0f, 0.0f, 0.0f});
  frame();
  ASSERT_TRUE(t.CanSeeTarget()) << "a clear line every time: only range and height decide";
  // The rows vary one limit at a time: 29 and 31 m straddle the range on level ground, then 8 and
  // 12 m straddle the height at a range that engages. With the feet exactly 12 m up it must not
  // engage.
  EXPECT_EQ(t.state, c.engages ? State::ATTACK : State::GOTOLASTPOSTARGET);
}

INSTANTIATE_TEST_SUITE_P(Ranges, TerroristEngageTest,
                         ::testing::Values(EngageCase{"29 m, level", 29.0f, 0.0f, true},
                                           EngageCase{"31 m, level", 31.0f, 0.0f, false},
                                           EngageCase{"29 m, 8 m up", 29.0f, 8.0f, true},
                                           EngageCase{"29 m, 12 m up", 29.0f, 12.0f, false}));

TEST_F(TerroristTest, BehindAWallItKeepsRoaming) {
  floor();
  // The wall is 4 m high and reaches 5 m to each side of the line to the player. He stands at 20
  // m, well inside the thirty-metre range, so only the missing sight can keep it roaming.
  box({0.0f, 2.0f, 10.0f}, {10.0f, 4.0f, 0.4f});
  bake();
  sturdyPlayer({0.0f, 0.0f, 20.0f});
  waypoints({{0.0f, 0.0f, 0.0f}});
  AITerroist& t = terrorist({0.0f, 0.0f, 0.0f});
  frames(10);
  EXPECT_FALSE(t.CanSeeTarget());
  EXPECT_EQ(t.state, State::GOTOLASTPOSTARGET);
}

// ---- firing ----------------------------------------------------------------------------------

TEST_F(TerroristTest, FromAfarItRunsInFiringAShotEveryDelayPlusAThirdOfASecond) {
  AITerroist& t = standoff({0.0f, 0.0f, 29.0f});
  ASSERT_EQ(t.state, State::ATTACK);
  const double start = now();
  const dl::Vec3 from = feetOf(t);
  // From 29 to 16 m there are 13 m to run, about 2.6 s at 5 m/s, so the 4 s limit fails only if it
  // is held up. Stopping at 16 m keeps the whole measurement outside the fifteen metres where it
  // would stand still.
  ASSERT_TRUE(runUntil([&] { return horizontal(feetOf(t), playerAt()) < 16.0f; }, 4.0));
  EXPECT_EQ(t.state, State::ATTACK) << "still closing in";
  EXPECT_TRUE(t.agent->isStopped()) << "on its own feet";
  EXPECT_TRUE(t.sphereCollider->enabled());
  EXPECT_NEAR(horizontal(feetOf(t), from) / (now() - start), 5.0, 0.1) << "at its speed";
  // delayShootTime + 0.3 s, to the frame: a routine resumes on the first frame past its wait and
  // the next shot starts on the frame after.
  const std::vector<double> gaps = gapsSince(start);
  // A run of about 2.6 s with a shot every 0.65 s has room for three gaps or so; asking for two
  // makes sure the loop below has something to check.
  ASSERT_GE(gaps.size(), 2u);
  for (double g : gaps) {
    EXPECT_GE(g, 0.35 + 0.3 - 1e-6);
    EXPECT_LE(g, 0.35 + 0.3 + 2 * kStep + 1e-6);
  }
  // 220 is the full count after one enabling at level 1.
  EXPECT_EQ(t.hhp, 220) << "its own shots leave its muzzle clear of its body";
}

TEST_F(TerroristTest, InsideFifteenMetresItStandsAndFiresAimedShotsForSixSeconds) {
  // At 12 m the first frame engages and the second, being inside fifteen metres, turns to standing
  // fire. The only waypoint is off to the side, so the place it will hide at is known beforehand.
  AITerroist& t = standoff({0.0f, 0.0f, 12.0f}, {-20.0f, 0.0f, -10.0f});
  ASSERT_EQ(t.state, State::ATTACK);
  frame();
  ASSERT_EQ(t.state, State::ATTACKSHOOT);
  const double start = now();
  const dl::Vec3 stood = feetOf(t);
  const int lostBefore = playerLost();
  ASSERT_TRUE(runUntil([&] { return t.state != State::ATTACKSHOOT; }, 7.0));
  EXPECT_NEAR(now() - start, 6.0, 0.05) << "TIMEATTACK";
  EXPECT_EQ(t.state, State::GOHIDE);
  // One shot every flash, clip and delay: 0.05 + 0.15 + 0.35 s.
  const float clip = t.anim->clipLength("shoot_ak47");
  EXPECT_FLOAT_EQ(clip, 0.15f);
  // The window opens slightly before `start`, so a shot stamped at the change of state still
  // counts.
  const std::vector<double> gaps = gapsSince(start - 0.05);
  // At exactly 0.55 s a shot, six seconds hold ten gaps. Eight leaves room for waits that are
  // rounded up to the next frame.
  ASSERT_GE(gaps.size(), 8u);
  for (double g : gaps) {
    EXPECT_GE(g, 0.05 + clip + 0.35 - 1e-6);
    EXPECT_LE(g, 0.05 + clip + 0.35 + 3 * kStep + 1e-6) << "two waits, each to the frame";
  }
  EXPECT_LT(horizontal(feetOf(t), stood), 0.05f) << "it stood";
  EXPECT_GT(playerLost(), lostBefore) << "and hit";

  // It runs to the waypoint, then back to where it stood.
  EXPECT_FALSE(t.agent->isStopped());
  EXPECT_FLOAT_EQ(t.agent->speed, 6.0f);
  EXPECT_FALSE(t.sphereCollider->enabled());
  EXPECT_EQ(t.targetRandom, dl::Vec3(-20.0f, 0.0f, -10.0f));
  // During GOHIDE this field holds the terrorist's own firing position, not the player's, whatever
  // its name says. On arrival it becomes targetRandom, which the check after the run confirms.
  EXPECT_LT(horizontal(t.lastVisiblePlayerPosition, stood), 0.05f) << "the spot to come back to";
  // This is over 63 m from the firing spot and about 85 m from the hiding place, beyond engaging
  // range at both ends of the run.
  movePlayer({45.0f, 0.0f, 45.0f});  // gone, so it does not engage on the way back
  // The waypoint is about 22 m away, under 4 s at 6 m/s, so ten seconds is ample.
  ASSERT_TRUE(runUntil([&] { return t.state != State::GOHIDE; }, 10.0));
  // Arrival is judged by nearness, not by reaching the exact point, hence the tolerance of 1.5 m
  // here and on the way back.
  EXPECT_LT(horizontal(feetOf(t), {-20.0f, 0.0f, -10.0f}), 1.5f);
  EXPECT_EQ(t.state, State::GOTOLASTPOSTARGET);
  EXPECT_LT(horizontal(t.targetRandom, stood), 0.05f);
  EXPECT_TRUE(runUntil([&] { return horizontal(feetOf(t), stood) < 1.5f; }, 10.0)) << "back where it stood";
}

TEST_F(TerroristTest, WhileFightingItsUpperBodyAimsAtThePlayer) {
  floor();
  // The block's top is at 4 m, so the player stands above the terrorist and the aim has to pitch
  // as well as turn.
  box({0.0f, 2.0f, 12.0f}, {4.0f, 4.0f, 4.0f});
  bake();
  sturdyPlayer({0.0f, 4.0f, 12.0f});
  waypoints({{0.0f, 0.0f, 0.0f}});
  AITerroist& t = terrorist({0.0f, 0.0f, 0.0f});
  frames(5);
  ASSERT_EQ(t.state, State::ATTACKSHOOT);
  // The aim line starts 2 m above its feet and ends at the player's feet: {0, 4, 12} less {0, 2,
  // 0} gives {0, 2, 12}, about 9.5 degrees upward.
  const dl::Vec3 v = playerAt() - feetOf(t) - dl::Vec3(0.0f, 2.0f, 0.0f);
  // The bone aims along its up axis, not its forward one. 0.999 allows about 2.6 degrees; a level
  // aim would only reach 0.986 here, so the check fails if the pitch is left out.
  EXPECT_GT(glm::dot(t.bone->transform().up(), glm::normalize(v)), 0.999f) << "the aim axis, pitched up";
  dl::Transform* chest = t.bone->transform().find("Torso/Spine/Chest");
  ASSERT_NE(chest, nullptr);
  // The chest hangs below the aiming bone and is moved by the animation too, so it gets a looser
  // limit, about 26 degrees.
  EXPECT_GT(glm::dot(chest->forward(), glm::normalize(v)), 0.9f) << "and the chest with it";
}

TEST_F(TerroristTest, SightLostForTwoSecondsInStandingFireSendsItWhereThePlayerIsThen) {
  AITerroist& t = standoff({0.0f, 0.0f, 12.0f}, {-20.0f, 0.0f, -10.0f});
  frame();
  ASSERT_EQ(t.state, State::ATTACKSHOOT);
  // Sight is lost 0.6 s into the standing fire, so the two-second wait ends at about 2.6 s, long
  // before the six-second limit could end the state instead.
  seconds(0.6);
  box({0.0f, 2.0f, 6.0f}, {10.0f, 4.0f, 0.4f});  // a wall drops between them
  const double hidden = now();
  seconds(1.0);
  // The line from the origin to this spot crosses the wall at x of about 1.3, within its 5 m half
  // width, so he stays hidden. Moving him between the loss of sight and the end of the wait tells
  // the two possible targets apart.
  movePlayer({3.0f, 0.0f, 14.0f});  // he moves on behind it
  ASSERT_TRUE(runUntil([&] { return t.state != State::ATTACKSHOOT; }, 2.0));
  EXPECT_NEAR(now() - hidden, 2.0, 0.1);
  EXPECT_EQ(t.state, State::GOTOLASTPOSTARGET);
  EXPECT_EQ(t.targetRandom, playerAt()) << "where he is now, not where he was seen";
  EXPECT_FLOAT_EQ(t.agent->speed, 6.0f);
  EXPECT_FALSE(t.agent->isStopped());
  EXPECT_FALSE(t.sphereCollider->enabled());
}

TEST_F(TerroristTest, LosingSightWhileClosingInSendsItToTheLastSeenSpot) {
  AITerroist& t = standoff({0.0f, 0.0f, 25.0f});
  ASSERT_EQ(t.state, State::ATTACK);
  seconds(0.3);
  const dl::Vec3 seen = playerAt();
  box({0.0f, 2.0f, 20.0f}, {10.0f, 4.0f, 0.4f});
  // One frame is enough: while closing in there is no two-second wait as in standing fire, and the
  // first look without sight ends the attack. It then walks at 5, not at the 6 used after standing
  // fire.
  frame();
  EXPECT_EQ(t.state, State::GOTOLASTPOSTARGET);
  EXPECT_EQ(t.targetRandom, seen);
  EXPECT_FLOAT_EQ(t.agent->speed, 5.0f);
  EXPECT_FALSE(t.agent->isStopped());
}

// ---- stuck -----------------------------------------------------------------------------------

TEST_F(TerroristTest, StuckForTwoSecondsItPicksAWaypointAgain) {
  // Both waypoints sit on tall blocks it cannot climb: it walks to the foot of one and stands.
  floor();
  box({15.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 4.0f});
  box({-15.0f, 3.0f, 0.0f}, {4.0f, 6.0f, 4.0f});
  bake();
  // Far out of range, so no attack interrupts the walk.
  sturdyPlayer({0.0f, 0.0f, -45.0f});
  waypoints({{15.0f, 6.0f, 0.0f}, {-15.0f, 6.0f, 0.0f}});
  AITerroist& t = terrorist({0.0f, 0.0f, 0.0f});
  frame();
  dl::Vec3 last = feetOf(t);
  // Time at which the present standstill began; negative while it is moving.
  double stillSince = -1.0;
  float timer = 0.0f;
  bool retargeted = false;
  // Neither the state nor the target gives the new choice away: the state stays the same and the
  // waypoint picked may be the one it already had. The sign is timeCount falling below its value
  // of the frame before. The cap of 1000 frames ends the loop if that never happens.
  for (int i = 0; i < 1000 && !retargeted; ++i) {
    frame();
    // Less than 4 cm of ground covered in a frame counts as standing, and one larger step starts
    // the measurement over. The standstill is dated one step back, because it covers the whole
    // frame just run.
    if (horizontal(feetOf(t), last) >= 0.04f)
      stillSince = -1.0;
    else if (stillSince < 0.0)
      stillSince = now() - kStep;
    last = feetOf(t);
    retargeted = t.timeCount < timer;
    timer = t.timeCount;
  }
  ASSERT_TRUE(retargeted);
  ASSERT_GE(stillSince, 0.0);
  EXPECT_NEAR(now() - stillSince, 2.0, 0.1);
  EXPECT_EQ(t.state, State::GOTOLASTPOSTARGET);
  EXPECT_TRUE(t.targetRandom == dl::Vec3(15.0f, 6.0f, 0.0f) ||
              t.targetRandom == dl::Vec3(-15.0f, 6.0f, 0.0f));
  EXPECT_EQ(t.agent->destination(), t.targetRandom);
  EXPECT_FLOAT_EQ(t.agent->speed, 5.0f);
}

TEST_F(TerroristTest, StuckAgainstLowCoverWhileClosingInTheAgentTakesItToThePlayer) {
  floor();
  box({0.0f, 0.6f, 8.0f}, {10.0f, 1.2f, 0.4f});  // it sees over it but cannot step through
  bake();
  sturdyPlayer({0.0f, 0.0f, 25.0f});
  // Far from both fighters, so a target at the player cannot be mistaken for this waypoint.
  waypoints({{-30.0f, 0.0f, -30.0f}});
  AITerroist& t = terrorist({0.0f, 0.0f, 0.0f});
  frame();
  ASSERT_EQ(t.state, State::ATTACK);
  // Clears whatever the first frame may have counted, so the time spent stuck is measured from
  // here.
  t.timeCount = 0.0f;
  ASSERT_TRUE(runUntil([&] { return t.state != State::ATTACK; }, 5.0));
  EXPECT_EQ(t.state, State::GOTOLASTPOSTARGET);
  EXPECT_TRUE(t.CanSeeTarget()) << "it still sees him: it gave up stuck, not blind";
  // Giving up also restarts the count, so the walk on the agent gets its full time before it can
  // be judged stuck in turn.
  EXPECT_FLOAT_EQ(t.timeCount, 0.0f);
  EXPECT_LT(feetOf(t).z, 8.0f) << "held at the cover";
  EXPECT_LT(horizontal(t.targetRandom, playerAt()), 0.01f) << "the player, not a waypoint";
  EXPECT_FALSE(t.agent->isStopped());
  EXPECT_FLOAT_EQ(t.agent->speed, 5.0f);
}

// ---- hit points over reuses ----------------------------------------------------------------------

TEST_F(TerroristTest, HitPointsGrowAtEveryEnablingAndStayGrown) {
  struct Case {
    const char* templ;
    std::vector<int> levels;  // at each enabling after the first
    int hp;
  };
  const Case cases[] = {
      {"Enemies/Terrorist", {1, 1}, 260},  {"Enemies/Terrorist", {1, 1, 5}, 360},
      {"Enemies/Terrorist2", {1, 1}, 260}, {"Enemies/Zombie", {1, 1}, 270},  // its creation adds 10 a level
      {"Enemies/Zombie", {1, 1, 5}, 370},
  };
  floor();
  bake();
  sturdyPlayer({0.0f, 0.0f, -45.0f});
  waypoints({{0.0f, 0.0f, 0.0f}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    // The last case may have left level 5 behind, and both creation and the first enabling depend
    // on the level.
    Static::level = 1;
    AITerroist& e = enemy(c.templ, {0.0f, 0.0f, 0.0f});
    for (int level : c.levels) {
      Static::level = level;
      reuse(e);
    }
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.hhp, c.hp);
    world.destroy(e.object());
    frame();
  }
}

TEST_F(TerroristTest, EachEnablingStartsItRoamingWithItsMarkerOn) {
  AITerroist& t = standoff({0.0f, 0.0f, -45.0f}, {10.0f, 0.0f, 10.0f});
  auto* marker = t.object().getComponent<dl::MinimapMarker>();
  EXPECT_TRUE(marker->enabled());
  t.damage(1000);
  EXPECT_FALSE(marker->enabled()) << "off at death";
  // Just past the five seconds a body lies, so the object has been switched off and can be enabled
  // again.
  seconds(5.1);
  ASSERT_FALSE(t.object().activeSelf());
  // No frame runs after this, so everything checked below is the work of the enabling itself and
  // not of a later update.
  t.object().setActive(true);
  EXPECT_TRUE(marker->enabled());
  EXPECT_EQ(t.state, State::GOTOLASTPOSTARGET);
  EXPECT_EQ(t.targetRandom, dl::Vec3(10.0f, 0.0f, 10.0f));
  EXPECT_TRUE(t.object().getComponent<dl::CapsuleCollider>()->enabled());
  EXPECT_FALSE(t.sphereCollider->enabled());
  // Death raises the drag to 5 and turns gravity off. Unless both are put back, a reused enemy
  // would keep the physics of a corpse.
  const dl::RigidBody& body = *t.object().getComponent<dl::RigidBody>();
  EXPECT_FLOAT_EQ(body.drag, 0.9f);
  EXPECT_FLOAT_EQ(body.angularDrag, 0.9f);
  EXPECT_TRUE(body.useGravity);
  EXPECT_FALSE(t.agent->isStopped());
  EXPECT_FLOAT_EQ(t.agent->speed, 5.0f);
  EXPECT_TRUE(t.anim->isPlaying("walk"));
}

// ---- death, the kill count, the clear-away and the level ---------------------------------------

class EndlessKillingBlowTest : public TerroristTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EndlessKillingBlowTest, DamageEqualToTheHitPointsLeftKillsAndLaterHitsAreIgnored) {
  floor();
  bake();
  sturdyPlayer({0.0f, 0.0f, -45.0f});
  waypoints({{0.0f, 0.0f, 0.0f}});
  AITerroist& e = enemy(GetParam(), {0.0f, 0.0f, 0.0f});
  frame();
  const int full = e.hhp;
  auto* marker = e.object().getComponent<dl::MinimapMarker>();
  ASSERT_TRUE(marker->enabled()) << "on while it lives";
  // One point short of death, which pins the boundary: the next single point must bring it to
  // exactly 0 and kill.
  e.damage(full - 1);
  EXPECT_EQ(e.hhp, 1);
  EXPECT_EQ(e.state, State::GOTOLASTPOSTARGET) << "a hit does not change the state";
  EXPECT_EQ(Static::numKilledEnemy, 0);
  // Goes by message name, so the route by name is covered as well as the direct call above.
  world.sendMessage(e.object(), "damage", 1);
  EXPECT_EQ(e.hhp, 0);
  EXPECT_EQ(e.state, State::DEAD);
  EXPECT_EQ(Static::numKilledEnemy, 1);
  EXPECT_FALSE(marker->enabled()) << "off at death";
  // Read after the kill, not before, because the zombie among these kinds earns points for it;
  // what matters is that a later hit adds none.
  const int score = Static::score;
  world.sendMessage(e.object(), "damage", 50);
  EXPECT_EQ(Static::numKilledEnemy, 1) << "counted once";
  EXPECT_EQ(Static::score, score);
  EXPECT_EQ(e.hhp, 0);
  EXPECT_TRUE(e.agent->isStopped());
  EXPECT_FALSE(e.object().getComponent<dl::CapsuleCollider>()->enabled());
  const dl::RigidBody& body = *e.object().getComponent<dl::RigidBody>();
  EXPECT_FLOAT_EQ(body.drag, 5.0f);
  EXPECT_FALSE(body.useGravity);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndlessKillingBlowTest,
                         ::testing::Values("Enemies/Terrorist", "Enemies/Zombie", "Enemies/Terrorist2"));

struct KillTextCase {
  Language language;
  const char* text;
};

class EndlessKillTextTest : public TerroristTest, public ::testing::WithParamInterface<KillTextCase> {};

TEST_P(EndlessKillTextTest, ADeadTerroristCountsAndWritesTheKillTextButScoresNothing) {
  const KillTextCase& c = GetParam();
  AITerroist& t = standoff({0.0f, 0.0f, -45.0f});
  // Set just before the kill, as the text takes the language in force when it is written.
  LanguageManager::mLanguage = c.language;
  Static::numKilledEnemy = 3;
  // In the Chinese case even rewriting an unchanged score would show, since the label would
  // differ.
  CNController::textScore->text = "Score : 0";
  t.damage(t.hhp);
  EXPECT_EQ(Static::numKilledEnemy, 4);
  EXPECT_EQ(CNController::textEnemy->text, c.text);
  EXPECT_EQ(Static::score, 0);
  EXPECT_EQ(CNController::textScore->text, "Score : 0");
  EXPECT_EQ(played("Sounds/EnemyDeath"), 1);
  EXPECT_TRUE(t.anim->isPlaying("dead1") || t.anim->isPlaying("dead2") || t.anim->isPlaying("dead3"));
}

INSTANTIATE_TEST_SUITE_P(Languages, EndlessKillTextTest,
                         ::testing::Values(KillTextCase{Language::English, "Killed : 4/10"},
                                           KillTextCase{Language::Chinese, "击败数：4/10"}));

struct ClearAwayCase {
  const char* what;
  // The kill in the test adds one to killedBefore, so 4 reaches a total of 5 and 3 falls one
  // short.
  int total, killedBefore, active;
  // The slot is given back whether or not the level rises, and the active count stops at 0 instead
  // of going to -1.
  int levelUps, activeAfter;
};

class ClearAwayTest : public TerroristTest, public ::testing::WithParamInterface<ClearAwayCase> {};

TEST_P(ClearAwayTest, FiveSecondsAfterDeathItClearsAwayFreesItsSlotAndMayRaiseTheLevel) {
  const ClearAwayCase& c = GetParam();
  LevelUpProbe& probe = spawner();
  AITerroist& t = standoff({0.0f, 0.0f, -45.0f});
  // The tallies are set once the enemy is up and before it dies, so the death works on exactly the
  // numbers of the case.
  EndlessTally::totalEnemy = c.total;
  EndlessTally::numEnemyActived = c.active;
  Static::numKilledEnemy = c.killedBefore;
  t.damage(1000);
  const double died = now();
  // 4.9 s and then 0.2 s more bracket the five-second delay: nothing may happen before it, and
  // everything must have happened just after.
  seconds(4.9);
  EXPECT_TRUE(t.object().activeSelf()) << "still lying there";
  EXPECT_TRUE(probe.levelUps.empty());
  EXPECT_EQ(EndlessTally::numEnemyActived, c.active);
  seconds(0.2);
  EXPECT_FALSE(t.object().activeSelf()) << "back in the pool";
  // Must stop the test on a mismatch, because the next check reads levelUps[0].
  ASSERT_EQ(static_cast<int>(probe.levelUps.size()), c.levelUps);
  if (c.levelUps) {
    EXPECT_NEAR(probe.levelUps[0] - died, 5.0, 0.03);
  }
  EXPECT_EQ(EndlessTally::numEnemyActived, c.activeAfter);
  // Longer than a second five-second delay, so a repeated clear-away would show up as another
  // level-up.
  seconds(6.0);
  EXPECT_EQ(static_cast<int>(probe.levelUps.size()), c.levelUps) << "once";
}

INSTANTIATE_TEST_SUITE_P(Tallies, ClearAwayTest,
                         ::testing::Values(ClearAwayCase{"the level's last kill", 5, 4, 3, 1, 2},
                                           ClearAwayCase{"a kill short of it", 5, 3, 3, 0, 2},
                                           ClearAwayCase{"no slot to free", 5, 4, 0, 1, 0}));

// ---- the player's death ------------------------------------------------------------------------

TEST_F(TerroristTest, StopAttackFreezesItWhereItStands) {
  AITerroist& t = standoff({0.0f, 0.0f, 25.0f});
  ASSERT_EQ(t.state, State::ATTACK);
  seconds(0.5);
  world.sendMessage(t.object(), "stopAttack");
  EXPECT_EQ(t.state, State::IDLE);
  EXPECT_TRUE(t.anim->isPlaying("idle"));
  // A round of running fire takes 0.65 s, so a shot begun before the message is over by now and
  // the count taken next is final.
  seconds(0.7);  // a shot under way runs out
  const std::size_t shots = shotTimes().size();
  const dl::Vec3 at = feetOf(t);
  // At the running rate these three seconds would bring at least four more shots.
  seconds(3.0);
  EXPECT_EQ(shotTimes().size(), shots) << "no more shots";
  EXPECT_LT(horizontal(feetOf(t), at), 0.01f);
  EXPECT_EQ(t.state, State::IDLE);
}

TEST_F(TerroristTest, AStopAttackLeavesTheDeadLying) {
  AITerroist& t = standoff({0.0f, 0.0f, -45.0f});
  t.damage(1000);
  world.sendMessage(t.object(), "stopAttack");
  // A living terrorist would turn to IDLE on this message; DEAD must outlast it.
  EXPECT_EQ(t.state, State::DEAD);
}

}  // namespace
}  // namespace game
