// The endless zombie with the real player: its strike reaches 5 m and takes 20, its charge only
// gestures, its death scores 50 with a floating text, and stuck on a chase it heads for the
// nearest waypoint.
#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/base/LanguageManager.h"
#include "game/base/Static.h"
#include "game/enemies/AIZombie.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"
#include "game/match/TextEffect.h"
#include "tests/game/enemies/EndlessWorld.h"

namespace game {
namespace {

using State = AITerroist::State;

// Leaves height out, so distances between feet, player and waypoints are measured along the
// ground.
float horizontal(const dl::Vec3& a, const dl::Vec3& b) {
  dl::Vec3 d = a - b;
  d.y = 0.0f;
  return glm::length(d);
}

class ZombieTest : public EndlessWorld {
 protected:
  // A floor, the player at `playerFeet`, one waypoint at the origin and a zombie there.
  AIZombie& standoff(const dl::Vec3& playerFeet) {
    floor();
    bake();
    sturdyPlayer(playerFeet);
    waypoints({{0.0f, 0.0f, 0.0f}});
    AIZombie& z = zombie({0.0f, 0.0f, 0.0f});
    return z;
  }
  dl::Vec3 feetOf(const AITerroist& e) const { return e.transform().position(); }
  // Either clip will do: the tests care that it strikes, not which of the two gestures it picks.
  bool gesturing(const AIZombie& z) const {
    return z.anim->isPlaying("attack1") || z.anim->isPlaying("attack2");
  }
};

// ---- the strike ------------------------------------------------------------------------------

struct StrikeCase {
  const char* what;
  float distance;
  bool hurts;
};

// The two cases lie on either side of the five-metre reach, at 4 and 6 m, with everything else
// equal.
class StrikeTest : public ZombieTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, TheStrikeRayReachesFiveMetresAndTakesTwenty) {
  const StrikeCase& c = GetParam();
  AIZombie& z = standoff({0.0f, 0.0f, c.distance});
  // With 10 m both distances count as close enough. The zombie at 6 m therefore does strike and
  // misses, which proves the limit of the ray; with a smaller range it would step in and hit.
  z.dontComeCloserRange = 10.0f;  // it stands where it is and strikes from there
  // The start takes one frame a step: the first sees him, the second settles into striking, the
  // third begins the strike.
  frame();
  ASSERT_EQ(z.state, State::ATTACK) << "seen on its first frame";
  frame();
  ASSERT_EQ(z.state, State::ATTACKSHOOT) << "close and facing him";
  frame();
  EXPECT_TRUE(z.isAttacking) << "the first strike";
  EXPECT_TRUE(gesturing(z));
  seconds(3.0);
  // Strikes are counted by their sound, so the expected loss follows from the number made and not
  // from clip lengths: four strikes within reach must cost 80.
  const int strikes = played("Sounds/ZombieAttack");
  ASSERT_GE(strikes, 3) << "one after another, each its clip long";
  EXPECT_EQ(playerLost(), c.hurts ? 20 * strikes : 0);
  EXPECT_LT(horizontal(feetOf(z), {0.0f, 0.0f, 0.0f}), 0.05f) << "standing";
  EXPECT_TRUE(z.sphereCollider->enabled());
  EXPECT_FALSE(z.agent->enabled()) << "off while it fights on its own feet";
}

INSTANTIATE_TEST_SUITE_P(Reach, StrikeTest,
                         ::testing::Values(StrikeCase{"4 m", 4.0f, true}, StrikeCase{"6 m", 6.0f, false}));

TEST_F(ZombieTest, ChargingFromBeyondFifteenMetresItGesturesButHurtsNobody) {
  AIZombie& z = standoff({0.0f, 0.0f, 28.0f});
  frame();
  ASSERT_EQ(z.state, State::ATTACK);
  const float before = horizontal(feetOf(z), playerObject->transform().position());
  bool gestured = false;
  // Ends at 16 m, still outside the fifteen metres where real strikes may begin, so the whole loss
  // measured belongs to the charge. The cap of 100 frames keeps a zombie that does not advance
  // from looping forever.
  for (int i = 0; i < 100 && horizontal(feetOf(z), playerObject->transform().position()) > 16.0f; ++i) {
    frame();
    // Remembers a gesture seen in any frame, since it may be over by the time the loop ends.
    gestured = gestured || gesturing(z);
  }
  EXPECT_TRUE(gestured);
  EXPECT_EQ(z.state, State::ATTACK);
  EXPECT_EQ(playerLost(), 0);
  EXPECT_LT(horizontal(feetOf(z), playerObject->transform().position()), before - 5.0f) << "it charged";
  EXPECT_TRUE(z.anim->isPlaying("run"));
}

TEST_F(ZombieTest, ItClosesInAndStrikesUntilStopped) {
  AIZombie& z = standoff({0.0f, 0.0f, 12.0f});
  seconds(4.0);
  EXPECT_EQ(z.state, State::ATTACKSHOOT);
  // The slack covers the last step, which may end slightly to one side of the limit.
  EXPECT_LE(horizontal(feetOf(z), playerObject->transform().position()), z.dontComeCloserRange + 0.2f);
  EXPECT_GT(playerLost(), 0);
  // Only whole strikes count, so any loss that is not a multiple of 20 came from somewhere else.
  EXPECT_EQ(playerLost() % 20, 0);
  world.sendMessage(z.object(), "stopAttack");
  EXPECT_EQ(z.state, State::IDLE);
  EXPECT_TRUE(z.anim->isPlaying("idle"));
  seconds(1.2);  // a strike under way runs out
  // Read after the wait, so a strike already begun when the message came is not taken for a new
  // one.
  const int lost = playerLost();
  seconds(3.0);
  EXPECT_EQ(playerLost(), lost) << "frozen";
}

// ---- death and score -------------------------------------------------------------------------

struct ScoreCase {
  Language language;
  const char* score;
  const char* floating;
};

class ZombieScoreTest : public ZombieTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ZombieScoreTest, KillingItScoresFiftyWithAFloatingText) {
  const ScoreCase& c = GetParam();
  AIZombie& z = standoff({0.0f, 0.0f, -45.0f});
  frame();  // the pool fills
  LanguageManager::mLanguage = c.language;
  z.damage(z.hhp);
  EXPECT_EQ(Static::score, 50);
  EXPECT_EQ(CNController::textScore->text, c.score);
  EXPECT_EQ(Static::numKilledEnemy, 1);
  EXPECT_EQ(z.state, State::DEAD);
  EXPECT_FALSE(z.sphereCollider->enabled());
  EXPECT_TRUE(z.anim->isPlaying("death1") || z.anim->isPlaying("death2") || z.anim->isPlaying("death3"));
  TextEffect* shown = nullptr;
  // Looks for the text that is active, because those waiting in the pool are found as well.
  for (TextEffect* e : world.findObjectsOfType<TextEffect>())
    if (e->object().activeInHierarchy()) shown = e;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text->text, c.floating);
  EXPECT_FLOAT_EQ(shown->timeShowText, 2.2f);
  // The text is tied to the place in the world where the zombie died.
  EXPECT_EQ(shown->pos3D, feetOf(z));
  // 2.1 s and then 0.2 s more bracket the 2.2 s of showing.
  seconds(2.1);
  EXPECT_TRUE(shown->object().activeSelf());
  seconds(0.2);
  EXPECT_FALSE(shown->object().activeSelf()) << "gone after 2.2 s";
}

INSTANTIATE_TEST_SUITE_P(Languages, ZombieScoreTest,
                         ::testing::Values(ScoreCase{Language::English, "Score : 50", "+50 point"},
                                           ScoreCase{Language::Chinese, "分数：50", "+50 分数"}));

TEST_F(ZombieTest, WithoutAFloatingTextTheKillStillScores) {
  AIZombie& z = standoff({0.0f, 0.0f, -45.0f});
  // The floating texts come from this pool. Without it the kill has nothing to show, yet the score
  // and the count must still go up.
  world.destroy(*world.find("Pool"));
  frame();
  z.damage(z.hhp);
  EXPECT_EQ(Static::score, 50);
  EXPECT_EQ(Static::numKilledEnemy, 1);
}

TEST_F(ZombieTest, TheLevelsLastZombieRaisesItFiveSecondsAfterDeath) {
  LevelUpProbe& probe = spawner();
  AIZombie& z = standoff({0.0f, 0.0f, -45.0f});
  // With a total of one, this kill finishes the level, and its slot brings the active count from 1
  // to 0.
  EndlessTally::totalEnemy = 1;
  EndlessTally::numEnemyActived = 1;
  z.damage(z.hhp);
  seconds(4.9);
  EXPECT_TRUE(probe.levelUps.empty());
  seconds(0.2);
  EXPECT_EQ(probe.levelUps.size(), 1u);
  EXPECT_FALSE(z.object().activeSelf());
  EXPECT_EQ(EndlessTally::numEnemyActived, 0);
}

// ---- the chase -------------------------------------------------------------------------------

TEST_F(ZombieTest, StuckOnAChaseItHeadsForTheNearestWaypoint) {
  floor();
  box({0.0f, 3.0f, 15.0f}, {4.0f, 6.0f, 4.0f});  // the chase's end sits on a block it cannot climb
  bake();
  sturdyPlayer({0.0f, 0.0f, -45.0f});
  const dl::Vec3 nearest{6.0f, 0.0f, 8.0f};
  // Seen from the block's near face at z = 13, `nearest` is about 8 m away and the other two more
  // than 30, so the choice is clear wherever exactly it gets stuck.
  waypoints({{-30.0f, 0.0f, -30.0f}, nearest, {30.0f, 0.0f, 30.0f}});
  AIZombie& z = zombie({0.0f, 0.0f, 0.0f});
  frame();
  // Puts it into a chase by hand. State, target and agent destination have to agree, and the count
  // starts at zero so the time stuck is measured from here.
  z.state = State::GOTOTARGET;
  z.targetRandom = {0.0f, 6.0f, 15.0f};
  z.agent->setDestination(z.targetRandom);
  z.timeCount = 0.0f;
  ASSERT_TRUE(runUntil([&] { return z.targetRandom == nearest; }, 15.0));
  // Being stuck changes only where the chase leads; the state holds until the zombie arrives.
  EXPECT_EQ(z.state, State::GOTOTARGET);
  EXPECT_EQ(z.agent->destination(), nearest);
  ASSERT_TRUE(runUntil([&] { return z.state != State::GOTOTARGET; }, 10.0));
  EXPECT_EQ(z.state, State::GOTOLASTPOSTARGET) << "arrived, it roams again";
  EXPECT_LT(horizontal(feetOf(z), nearest), 1.5f);
}

TEST_F(ZombieTest, StuckAgainstLowCoverWhileSteppingInItChasesOnTheAgent) {
  floor();
  box({0.0f, 0.6f, 5.0f}, {10.0f, 1.2f, 0.4f});  // it sees over it but cannot step through
  bake();
  sturdyPlayer({0.0f, 0.0f, 12.0f});
  waypoints({{-30.0f, 0.0f, -30.0f}});
  AIZombie& z = zombie({0.0f, 0.0f, 0.0f});
  // Three frames may or may not bring it to the striking state, so both are accepted below.
  frames(3);
  ASSERT_TRUE(z.state == State::ATTACK || z.state == State::ATTACKSHOOT);
  EXPECT_FALSE(z.agent->enabled());
  ASSERT_TRUE(runUntil([&] { return z.state == State::GOTOTARGET; }, 4.0));
  EXPECT_LT(feetOf(z).z, 5.0f) << "held at the cover";
  // The agent is off during the fight, so the chase needs it switched on again as well as running;
  // either one alone would leave the zombie at the cover.
  EXPECT_TRUE(z.agent->enabled());
  EXPECT_FALSE(z.agent->isStopped());
  EXPECT_FLOAT_EQ(z.agent->speed, 5.0f) << "its own speed";
  EXPECT_LT(horizontal(z.targetRandom, playerObject->transform().position()), 0.01f);
  EXPECT_FALSE(z.sphereCollider->enabled());
}

TEST_F(ZombieTest, LosingSightWhileChargingItRunsOnTheAgentToTheLastSeenSpot) {
  AIZombie& z = standoff({0.0f, 0.0f, 25.0f});
  frame();
  ASSERT_EQ(z.state, State::ATTACK);
  seconds(0.3);
  const dl::Vec3 seen = playerObject->transform().position();
  // Stands between the zombie and the player at 25 m, and cuts sight for the very next frame.
  box({0.0f, 2.0f, 15.0f}, {10.0f, 4.0f, 0.4f});
  frame();
  EXPECT_EQ(z.state, State::GOTOLASTPOSTARGET);
  EXPECT_EQ(z.targetRandom, seen);
  EXPECT_TRUE(z.agent->enabled());
  // After a charge it keeps 7, faster than the 5 it chases at when stuck.
  EXPECT_FLOAT_EQ(z.agent->speed, 7.0f);
}

}  // namespace
}  // namespace game
