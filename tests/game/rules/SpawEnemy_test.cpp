// The endless spawner in a small scene: the level table, the spawns and drops on the device
// clock, the pickup bands, the level-up with its boss levels, and the end of the match.
#include "game/rules/SpawEnemy.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/render/MeshRenderer.h"
#include "game/base/PoolKeys.h"
#include "game/match/ObjectPooler.h"
#include "tests/game/rules/EndlessScene.h"

namespace game {
namespace {

// Drives the endless spawner through a scene whose device clock the tests move by hand, and checks
// the counters, pooled objects, HUD texts and log lines that result. A typical test puts its
// starting level, guns or language into the statics, then calls load() with any rule overrides,
// then frame(), because the first frame sets the level's counts and hides the boss. After that,
// time passes through frame() and seconds(), while level-ups, pauses and boss reports arrive as
// messages sent by name. The kill counters are shared with the enemies, so a death in the scene
// can complete the level. The parameterised suites derive from this class and add a table of rows.
class SpawEnemyTest : public test::EndlessScene {
 protected:
  // Every enemy out dies and clears itself away, then the clock moves on a second, until the
  // level changes or `limit` seconds have passed.
  // Stops also when the level has sent all its regular enemies and none is left.
  void killAsTheyCome(double limit) {
    // Remembered because a death inside the loop can raise the level, and both the loop and the
    // check after the deaths compare against the level it began with.
    const int level = Static::level;
    for (double t = 0.0; t < limit && Static::level == level; t += 1.0) {
      for (dl::SceneObject* e : enemies()) die(*e);
      // Checked before the clock moves, so the caller sees the new level's counters before any of
      // its seconds have run. Both parts of the second test matter: numEnemy is what is still to
      // be sent, and reaches 0 while the last enemies are still out.
      if (Static::level != level || (spawner().numEnemy == 0 && enemies().empty())) return;
      seconds(1.0);
    }
  }
  // Needs a loaded scene with a player in it, since the pointer is dereferenced without a check.
  CNController& player() { return *CNController::ins.get(); }
  int countOf(ItemType type) {
    int n = 0;
    for (const Item* i : drops()) n += i->itemType == type ? 1 : 0;
    return n;
  }
};

bool sameRotation(const dl::Quat& a, const dl::Quat& b) {
  // A quaternion and its negative describe the same rotation, hence the absolute value. For unit
  // quaternions the dot product is the cosine of half the angle between them, so 0.9999 allows
  // about 1.6 degrees.
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

// --- the level table ---------------------------------------------------------------------------

struct LevelRow {
  int level;
  // Enemies still to be sent when the level begins; the boss is not among them.
  int regular;
  bool boss;
  // Kills that complete the level: the regular enemies, plus one when the boss takes part. Level 3
  // needs 12 + 1 = 13.
  int kills;
  // The cap on counted enemies out at the same time.
  int alive;
  int pickups;
};

class EndlessLevelTableTest : public SpawEnemyTest, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(EndlessLevelTableTest, CountsOfTheLevel) {
  const LevelRow row = GetParam();
  // Level 1 is the first frame's; the others are reached by a level-up from the one before.
  Static::level = row.level == 1 ? 1 : row.level - 1;
  load();
  frame();
  // The cap by level takes over at a level-up. The row for level 16 starts at level 15 with a cap
  // of 2 and gets its 4 from the message below.
  EXPECT_EQ(SpawEnemy::numEnemyCanActive, 2) << "the first frame's cap, whatever the level";
  EXPECT_FALSE(boss()->activeSelf()) << "hidden until a boss level";
  if (row.level > 1) send("levelUp");

  SpawEnemy& s = spawner();
  EXPECT_EQ(Static::level, row.level);
  EXPECT_EQ(s.numEnemy, row.regular);
  EXPECT_EQ(SpawEnemy::totalEnemy, row.kills);
  // The total is held in two places, and both must agree or the enemies would compare their kills
  // with a stale number.
  EXPECT_EQ(EndlessTally::totalEnemy, row.kills) << "what the enemies read";
  EXPECT_EQ(SpawEnemy::numEnemyCanActive, row.alive);
  EXPECT_EQ(SpawEnemy::numItem, row.pickups);
  EXPECT_EQ(SpawEnemy::numItemPerLevel, row.pickups);
  EXPECT_EQ(SpawEnemy::numEnemyActived, 0);
  EXPECT_EQ(boss()->activeSelf(), row.boss);
  EXPECT_EQ(s.isBossLevel(row.level), row.boss);
}

// The rows follow 2 * level + 6 regular enemies, level + 5 pickups and a cap of 2 + level / 8 in
// whole numbers: level 7 gives 2, level 8 gives 3, level 16 gives 4. Bosses come on 3, 6 and 10
// and then on each listed level from 15, so the neighbours 10 and 11, and 14 and 15, hold both
// sides of a change.
INSTANTIATE_TEST_SUITE_P(
    Levels, EndlessLevelTableTest,
    ::testing::Values(LevelRow{1, 8, false, 8, 2, 6}, LevelRow{2, 10, false, 10, 2, 7},
                      LevelRow{3, 12, true, 13, 2, 8}, LevelRow{4, 14, false, 14, 2, 9},
                      LevelRow{5, 16, false, 16, 2, 10}, LevelRow{6, 18, true, 19, 2, 11},
                      LevelRow{7, 20, false, 20, 2, 12}, LevelRow{8, 22, false, 22, 3, 13},
                      LevelRow{10, 26, true, 27, 3, 15}, LevelRow{11, 28, false, 28, 3, 16},
                      LevelRow{14, 34, false, 34, 3, 19}, LevelRow{15, 36, true, 37, 3, 20},
                      LevelRow{16, 38, true, 39, 4, 21}, LevelRow{24, 54, true, 55, 5, 29}));

// Worked through with the overrides: level 4 needs 3 * 4 + 1 = 13 kills and has 4 + 2 = 6 pickups.
// Level 5 sends 3 * 5 + 1 = 16 and adds the boss for 17. Its cap is 1 + 5 / 2 = 3 in whole
// numbers, replacing the first frame's 5.
TEST_F(SpawEnemyTest, LevelRulesAreData) {
  Static::level = 4;
  load(R"("enemiesPerLevel": 3, "extraEnemy": 1, "extraItem": 2, "firstCanActive": 5,
          "levelsPerActive": 2, "baseCanActive": 1, "bossLevels": [5], "bossEveryLevelFrom": 99)");
  frame();
  EXPECT_EQ(SpawEnemy::totalEnemy, 13);
  EXPECT_EQ(SpawEnemy::numItem, 6);
  EXPECT_EQ(SpawEnemy::numEnemyCanActive, 5);
  send("levelUp");
  EXPECT_EQ(spawner().numEnemy, 16);
  EXPECT_EQ(SpawEnemy::totalEnemy, 17) << "level 5 is a boss level here";
  EXPECT_EQ(SpawEnemy::numEnemyCanActive, 3);
  EXPECT_EQ(SpawEnemy::numItem, 7);
  send("levelUp");
  EXPECT_EQ(SpawEnemy::totalEnemy, 19) << "and level 6 is not";
}

TEST_F(SpawEnemyTest, LevelThreeNeedsTheBoss) {
  Static::level = 2;
  load();
  frame();
  send("levelUp");
  ASSERT_EQ(Static::level, 3);
  ASSERT_EQ(SpawEnemy::totalEnemy, 13);
  // Twelve enemies at nine seconds each take about 108 seconds, so the limit of 400 is not what
  // ends the loop; it returns when nobody is left to send or to kill.
  killAsTheyCome(400.0);
  EXPECT_EQ(spawner().numEnemy, 0);
  EXPECT_EQ(Static::numKilledEnemy, 12);
  EXPECT_EQ(Static::level, 3) << "the twelve regular enemies alone do not complete the level";
  // Long enough for three more spawn attempts, had there been anyone left to send.
  seconds(30.0);
  EXPECT_EQ(enemies().size(), 0u) << "no thirteenth regular enemy";

  // The boss dies: its kill, then its report 3.8 s later.
  boss()->setActive(false);
  // The boss's kill is added by hand, 12 + 1 = 13, so the count is already complete while the
  // report is still on its way.
  Static::numKilledEnemy += 1;
  send("checkTotalKilledEnemy", 3.8f);
  seconds(3.7);
  EXPECT_EQ(Static::level, 3);
  // The two waits add up to 3.9 seconds and so bracket the 3.8 second delay: no change at 3.7, the
  // new level just after.
  seconds(0.2);
  EXPECT_EQ(Static::level, 4);
  EXPECT_EQ(Static::numKilledEnemy, 0);
  EXPECT_FALSE(boss()->activeSelf()) << "level 4 comes without the boss";
}

TEST_F(SpawEnemyTest, WholeFirstLevelByClearAways) {
  load();
  frame();
  // Eight enemies at nine seconds each need about 72 seconds. No level-up message is sent here:
  // the deaths themselves have to bring it about.
  killAsTheyCome(400.0);
  EXPECT_EQ(Static::level, 2);
  EXPECT_EQ(Static::numKilledEnemy, 0);
  EXPECT_EQ(SpawEnemy::totalEnemy, 10);
  EXPECT_EQ(played("Sounds/LevelUp"), 1);
}

// --- the first frame ---------------------------------------------------------------------------

struct FirstFrameRow {
  Language lang;
  const char* killText;
};

class FirstFrameTest : public SpawEnemyTest, public ::testing::WithParamInterface<FirstFrameRow> {};

TEST_P(FirstFrameTest, KillTextAndHiddenNodesAndBoss) {
  // Set before the first frame, which is when the kill text is written.
  LanguageManager::mLanguage = GetParam().lang;
  load();
  for (const char* n : {"WayPoints/Node0", "WayPoints/Node1", "WayPoints/Node2"})
    EXPECT_TRUE(world.find(n)->getComponent<dl::MeshRenderer>()->enabled());
  frame();
  EXPECT_EQ(killText(), GetParam().killText);
  for (const char* n : {"WayPoints/Node0", "WayPoints/Node1", "WayPoints/Node2"})
    EXPECT_FALSE(world.find(n)->getComponent<dl::MeshRenderer>()->enabled()) << n;
  ASSERT_NE(boss(), nullptr) << "found by its tag";
  EXPECT_FALSE(boss()->activeSelf());
  EXPECT_EQ(spawner().pos0Bigboss, kBossStart);
  EXPECT_TRUE(sameRotation(spawner().rotation0Bigboss, dl::fromEulerDegrees({0.0f, 40.0f, 0.0f})));
}

// The Chinese text has a spaced half-width colon here, while the one written at a level-up has a
// full-width colon. The comparison is exact, so the two expectations can't be shared.
INSTANTIATE_TEST_SUITE_P(Languages, FirstFrameTest,
                         ::testing::Values(FirstFrameRow{Language::English, "Killed : 0/8"},
                                           FirstFrameRow{Language::Chinese, "击败数 : 0/8"}));

TEST_F(SpawEnemyTest, AKillCountFromAnotherMatchIsNotCarriedIn) {
  // A mission won at level 8 leaves 13 kills; against level 1's 8 they would never match.
  Static::numKilledEnemy = 13;
  load();
  frame();
  EXPECT_EQ(Static::numKilledEnemy, 0);
  EXPECT_EQ(killText(), "Killed : 0/8");
}

TEST_F(SpawEnemyTest, BossSetInTheSceneWinsOverTheTag) {
  load(R"("bigBoss": "Monster")", R"({"name": "Monster", "position": [1, 2, 3], "components": []})");
  frame();
  ASSERT_NE(boss(), nullptr);
  EXPECT_EQ(boss()->name(), "Monster");
  EXPECT_FALSE(boss()->activeSelf()) << "hidden on the first frame";
  // The start position is taken from the chosen object, not from the tagged one, and is where a
  // boss level would put it back.
  EXPECT_EQ(spawner().pos0Bigboss, dl::Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_NE(world.find("BigBoss"), nullptr) << "the tagged one is left alone";
}

// --- spawning ----------------------------------------------------------------------------------

TEST_F(SpawEnemyTest, EveryNineWholeSecondsUpToTheCap) {
  load();
  // Sets the zero point that clockSeconds() counts from, so it comes before the first frame.
  markLoaded();
  frame();
  while (enemies().empty() && clockSeconds() < 30) frame();
  EXPECT_EQ(clockSeconds(), 9) << "the first frame on which 9 whole seconds have passed";
  while (enemies().size() < 2 && clockSeconds() < 40) frame();
  // The timer begins again at each spawn, so the second enemy comes at 9 + 9 = 18 and not on the
  // next frame.
  EXPECT_EQ(clockSeconds(), 18);
  EXPECT_EQ(SpawEnemy::numEnemyActived, 2);
  EXPECT_EQ(spawner().numEnemy, 6);
  // More than six spawn periods go by, so only the cap can be holding back the third enemy.
  seconds(60.0);
  EXPECT_EQ(enemies().size(), 2u) << "no third while the cap of 2 is full";
  EXPECT_EQ(spawner().numEnemy, 6);

  const std::array<dl::Vec3, 3> nodes{dl::Vec3(30, 0, 0), dl::Vec3(0, 0, 40), dl::Vec3(-50, 10, -20)};
  for (const dl::SceneObject* e : enemies()) {
    bool onNode = false;
    for (const dl::Vec3& n : nodes) onNode = onNode || glm::length(e->transform().position() - n) < 1e-4f;
    EXPECT_TRUE(onNode) << "at a node, no offset";
    EXPECT_TRUE(sameRotation(e->transform().rotation(), dl::kIdentityRotation));
  }

  // A freed slot is refilled at once: the timer kept running while the cap was full.
  clearAway(*enemies()[0]);
  frame();
  EXPECT_EQ(enemies().size(), 2u);
  EXPECT_EQ(spawner().numEnemy, 5);
}

// The limit has to be passed, not just reached: a timer standing at 8 brings nobody, and the ninth
// whole second does. The same strict comparison is why a spawnAfter of 0 still gives one spawn a
// second and not one a frame.
TEST_F(SpawEnemyTest, NotAtEightWholeSeconds) {
  load();
  markLoaded();
  frame();
  while (clockSeconds() < 9) {
    EXPECT_TRUE(enemies().empty()) << clockSeconds();
    frame();
  }
  EXPECT_EQ(enemies().size(), 1u);
}

TEST_F(SpawEnemyTest, EnemiesComeFromEveryPoolKeyAndThePoolBoundsThem) {
  // Spawns every whole second with no cap: only the pool's nine copies ever come out.
  load(R"("spawnAfter": 0, "firstCanActive": 50, "extraEnemy": 20)");
  frame();
  // About forty attempts for nine copies. The ones that find their key used up must leave both
  // counters alone.
  seconds(40.0);
  std::map<std::string, int> byTag;
  for (const dl::SceneObject* e : enemies()) byTag[e->tag()] += 1;
  EXPECT_EQ(byTag, (std::map<std::string, int>{{"Enemy1", 3}, {"Enemy2", 3}, {"Enemy3", 3}}));
  EXPECT_EQ(SpawEnemy::numEnemyActived, 9);
  // The level sends 2 * 1 + 20 = 22 enemies with this extraEnemy, and each one that came out takes
  // one off, leaving 13.
  EXPECT_EQ(spawner().numEnemy, 22 - 9);
}

TEST_F(SpawEnemyTest, EmptyPoolKeySkipsTheSpawnWithTheTimerReset) {
  // The templates go before load(), so the pool is built without a copy for any of the three keys.
  for (const char* t : {"Enemies/Terrorist", "Enemies/Zombie", "Enemies/Terrorist2"})
    std::filesystem::remove(dir.path() / "templates" / (std::string(t) + ".json"));
  load();
  markLoaded();
  frame();
  while (clockSeconds() < 9) frame();
  // A failed attempt costs a full wait but no enemy: without the reset the spawner would try again
  // on each following frame.
  EXPECT_EQ(spawner().time, 0) << "the attempt at 9 s reset the timer";
  EXPECT_EQ(spawner().numEnemy, 8);
  EXPECT_EQ(SpawEnemy::numEnemyActived, 0);
  while (clockSeconds() < 17) frame();
  EXPECT_EQ(spawner().time, 8);
  while (clockSeconds() < 18) frame();
  EXPECT_EQ(spawner().time, 0) << "the next attempt nine seconds later";
  EXPECT_TRUE(enemies().empty());
}

TEST_F(SpawEnemyTest, OneEmptyKeyLosesOnlyItsTurns) {
  std::filesystem::remove(dir.path() / "templates/Enemies/Zombie.json");
  std::filesystem::remove(dir.path() / "templates/Enemies/Terrorist2.json");
  // The cap is lifted well above the eight enemies of level 1, so a missing enemy can be blamed
  // only on its key or on the three copies.
  load(R"("firstCanActive": 50)");
  frame();
  // Attempts fall at 9, 18 and so on up to 72 seconds; the extra half second makes sure the eighth
  // is included.
  seconds(9.0 * 8 + 0.5);  // eight attempts
  const std::vector<dl::SceneObject*> out = enemies();
  for (const dl::SceneObject* e : out) EXPECT_EQ(e->tag(), "Enemy1");
  EXPECT_GT(out.size(), 0u);
  EXPECT_LE(out.size(), 3u) << "the turns of the empty keys brought nobody, and Enemy1 has three copies";
  // Enemies that found no copy stay in the quota, so what is left to send and what came out always
  // add up to 8 here.
  EXPECT_EQ(spawner().numEnemy, 8 - static_cast<int>(out.size()));
  EXPECT_EQ(SpawEnemy::numEnemyActived, static_cast<int>(out.size()));
}

// --- the clock ---------------------------------------------------------------------------------

TEST_F(SpawEnemyTest, TheMinuteWrapsOnTheWay) {
  clock.set(dl::toLocalSeconds({2026, 12, 22, 10, 0, 55}));
  load();
  markLoaded();
  frame();
  // The spawner keeps only the second of the minute from the last frame, so crossing a minute
  // makes the new value smaller than the old one.
  ASSERT_EQ(spawner().lastSec, 55);
  while (enemies().empty() && clockSeconds() < 30) frame();
  EXPECT_EQ(clockSeconds(), 9) << "second 55 to second 4 of the next minute";
  EXPECT_EQ(spawner().lastSec, 4);
}

struct GapRow {
  int fromSecond;
  double gap;
  int counted;
};

class ClockGapTest : public SpawEnemyTest, public ::testing::WithParamInterface<GapRow> {};

// Only the seconds of the minute are compared, so a long gap is not counted in full. The rows fit
// this rule: take the distance between the two seconds and, if it is above 50, use 60 minus it.
// From 10, a gap of 55 lands on 5 and counts 5; from 59 to 0 the distance 59 counts 1; 50 stays
// 50, but 51 counts 9.
TEST_P(ClockGapTest, FramesFarApartFoldIntoAMinute) {
  const GapRow row = GetParam();
  clock.set(dl::toLocalSeconds({2026, 12, 22, 10, 0, row.fromSecond}));
  // Nothing comes, so both timers show what the clock gave them.
  load(R"("spawnAfter": 1000, "timeInterval": 1000)");
  frame();
  // One single frame covers the whole gap; several shorter frames would count the seconds one by
  // one.
  frame(row.gap);
  EXPECT_EQ(spawner().time, row.counted);
  EXPECT_EQ(spawner().timeItem, row.counted);
}

INSTANTIATE_TEST_SUITE_P(Gaps, ClockGapTest,
                         ::testing::Values(GapRow{10, 55.0, 5}, GapRow{59, 1.0, 1}, GapRow{0, 50.0, 50},
                                           GapRow{0, 51.0, 9}, GapRow{30, 10.0, 10}, GapRow{20, 0.5, 0}));

TEST_F(SpawEnemyTest, TwentySecondsOfPauseBringNothingCloser) {
  load();
  markLoaded();
  frame();
  seconds(5.5);
  // By name, as the in-match pause and continue buttons call it; the pause also stops the game.
  send("pauseEvent");
  world.setTimeScale(0.0);
  // The device clock runs on although the world's time scale is 0, so the spawner itself has to
  // leave these seconds out of both timers.
  seconds(20.0);
  EXPECT_TRUE(spawner().isPause);
  EXPECT_EQ(spawner().time, 5);
  EXPECT_EQ(spawner().timeItem, 5);
  world.setTimeScale(1.0);
  send("continueEvent");
  EXPECT_FALSE(spawner().isPause);
  while (enemies().empty() && clockSeconds() < 60) frame();
  // 5 seconds before the pause, 20 during it and 4 after it make 29. The drop follows in the same
  // way at 11 + 20 = 31.
  EXPECT_EQ(clockSeconds(), 29) << "nine unpaused seconds";
  while (drops().empty() && clockSeconds() < 60) frame();
  EXPECT_EQ(clockSeconds(), 31) << "eleven unpaused seconds";
}

// --- drops -------------------------------------------------------------------------------------

TEST_F(SpawEnemyTest, FirstDropAfterElevenWholeSecondsThenEveryTenToEighteen) {
  load();
  markLoaded();
  frame();
  EXPECT_EQ(spawner().timeInterval, 10);
  while (drops().empty() && clockSeconds() < 30) frame();
  EXPECT_EQ(clockSeconds(), 11) << "timeItem must pass the first interval of 10";
  EXPECT_EQ(SpawEnemy::numItem, 5);

  std::set<int> intervals;
  long last = clockSeconds();
  for (std::size_t n = 1; n < 6; ++n) {
    // Read before the drop, because each drop draws a new interval for the one after it.
    const int interval = spawner().timeInterval;
    intervals.insert(interval);
    while (drops().size() == n && clockSeconds() < 1000) frame();
    // The timer must pass the interval, so a drawn 12 brings the next drop 13 whole seconds later.
    EXPECT_EQ(clockSeconds() - last, interval + 1);
    last = clockSeconds();
  }
  EXPECT_EQ(SpawEnemy::numItem, 0);
  // A base of 10 plus zero to four steps of 2.
  for (int i : intervals) EXPECT_TRUE(i == 10 || i == 12 || i == 14 || i == 16 || i == 18) << i;
  seconds(60.0);
  EXPECT_EQ(drops().size(), 6u) << "the quota of level 1 is six";
}

TEST_F(SpawEnemyTest, IntervalsAreTenToEighteenSeconds) {
  // Level 1 then has 1 + 35 = 36 drops, enough draws to see all five intervals. Enemies are kept
  // away by the long spawnAfter.
  load(R"("extraItem": 35, "spawnAfter": 1000)");
  frame();
  std::set<int> intervals;
  // The bound is only a stop for a spawner that hangs: 3000 half seconds are 1500 seconds, while
  // 36 drops at no more than 19 seconds each need at most 684.
  for (int n = 0; n < 3000 && SpawEnemy::numItem > 0; ++n) {
    const int before = SpawEnemy::numItem;
    frame(0.5);
    // Read after the drop, so this is the interval just drawn; the fixed first one of 10 is not
    // recorded.
    if (SpawEnemy::numItem != before) intervals.insert(spawner().timeInterval);
  }
  EXPECT_EQ(SpawEnemy::numItem, 0);
  EXPECT_EQ(intervals, (std::set<int>{10, 12, 14, 16, 18}));
}

TEST_F(SpawEnemyTest, DropsComeTwoMetresAboveANodeWithinTheOffsetsAndFallToTheGround) {
  // A drop every whole second, two hundred of them. Each is made 2 m above its node (off by i
  // and j) and comes down on its first frame onto the ground (top at 0) within reach below; the
  // node 10 m up has none within reach, so its drops stay where they were made.
  load(
      R"("extraItem": 199, "timeInterval": 0, "itemIntervalBase": 0, "itemIntervalStep": 0, "spawnAfter": 1000)");
  frame();
  std::set<std::pair<int, int>> offsets;
  const std::array<dl::Vec3, 3> nodes{dl::Vec3(30, 0, 0), dl::Vec3(0, 0, 40), dl::Vec3(-50, 10, -20)};
  std::set<int> nodesUsed;
  for (int n = 0; n < 1000 && SpawEnemy::numItem > 0; ++n) {
    const int before = SpawEnemy::numItem;
    // Half a second passes at most one whole second, so a frame can't bring two drops and the size
    // check below holds.
    frame(0.5);
    if (SpawEnemy::numItem == before) continue;
    // The one drop of this frame, taken away afterwards so the next is easy to find.
    ASSERT_EQ(drops().size(), 1u);
    dl::SceneObject& d = drops()[0]->object();
    // Created upright (identity); a pickup spins about its vertical axis from its first frame.
    EXPECT_GT(glm::dot(d.transform().up(), dl::Vec3(0.0f, 1.0f, 0.0f)), 0.9999f);
    // Stays at -1 if the drop is near none of the nodes. The farthest a correct drop can be is
    // (-2, 2, -2), a distance of about 3.46, so the limit of 4 takes them all in, and the nodes
    // are much too far apart to be confused.
    int node = -1;
    for (int k = 0; k < 3; ++k)
      if (glm::length(d.transform().position() - nodes[static_cast<std::size_t>(k)]) < 4.0f) node = k;
    ASSERT_NE(node, -1);
    nodesUsed.insert(node);
    const dl::Vec3 off = d.transform().position() - nodes[static_cast<std::size_t>(node)];
    if (node == 2)
      EXPECT_FLOAT_EQ(off.y, 2.0f);
    else
      EXPECT_NEAR(d.transform().position().y, 0.0f, 1e-3f) << "on the ground";
    // The offsets are drawn as whole metres, so rounding must not change them.
    EXPECT_FLOAT_EQ(off.x, std::round(off.x));
    EXPECT_FLOAT_EQ(off.z, std::round(off.z));
    offsets.insert({static_cast<int>(std::round(off.x)), static_cast<int>(std::round(off.z))});
    world.destroy(d);
    // A frame of no length runs the scene once without moving the clock, so no drop can fall due
    // between taking this one away and the next count.
    frame(0.0);
  }
  EXPECT_EQ(SpawEnemy::numItem, 0);
  EXPECT_EQ(nodesUsed.size(), 3u);
  std::set<std::pair<int, int>> all;
  for (int i = -2; i <= 1; ++i)
    for (int j = -2; j <= 1; ++j) all.insert({i, j});
  // Sixteen pairs in all. Comparing the whole set catches both an end that is never drawn and one
  // that is drawn too far out.
  EXPECT_EQ(offsets, all) << "i and j from -2 to 1, both ends drawn";
}

// --- the pickup bands --------------------------------------------------------------------------

struct BandRow {
  const char* name;
  // In the order of bands 0 to 5, so owned[3] opens band 3.
  std::array<bool, 6> owned;
  // A zero is checked exactly: the band must not come up once in all the draws.
  std::array<double, 9> share;  // by band
};

class BandTest : public SpawEnemyTest, public ::testing::WithParamInterface<BandRow> {};

TEST_P(BandTest, SharesOfTheBands) {
  const BandRow& row = GetParam();
  Static::hasGun = row.owned;
  load();
  frame();
  constexpr int kDraws = 30000;
  std::array<int, 9> counts{};
  for (int i = 0; i < kDraws; ++i) {
    // Called directly, so no drop is made and the pickup quota is not used up.
    const int band = spawner().chooseBand();
    ASSERT_GE(band, 0);
    ASSERT_LT(band, 9);
    counts[static_cast<std::size_t>(band)] += 1;
  }
  for (std::size_t b = 0; b < 9; ++b) {
    const double share = static_cast<double>(counts[b]) / kDraws;
    if (row.share[b] == 0.0)
      EXPECT_EQ(counts[b], 0) << "band " << b;
    else
      EXPECT_NEAR(share, row.share[b], 0.015) << "band " << b;  // about five standard deviations
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ownership, BandTest,
    ::testing::Values(BandRow{"PistolOnly",
                              {true, false, false, false, false, false},
                              {15.0 / 25, 0, 0, 0, 0, 0, 0, 10.0 / 25, 0}},
                      BandRow{"AllGuns",
                              {true, true, true, true, true, true},
                              {15.0 / 75, 10.0 / 75, 10.0 / 75, 10.0 / 75, 10.0 / 75, 10.0 / 75, 0, 10.0 / 75,
                               0}},
                      BandRow{"SomeGuns",
                              {true, false, false, true, false, true},
                              {15.0 / 45, 0, 0, 10.0 / 45, 0, 10.0 / 45, 0, 10.0 / 45, 0}},
                      // The pistol is always droppable, owned or not.
                      BandRow{"NoneOwned",
                              {false, false, false, false, false, false},
                              {15.0 / 25, 0, 0, 0, 0, 0, 0, 10.0 / 25, 0}}),
    [](const ::testing::TestParamInfo<BandRow>& row) { return std::string(row.param.name); });

TEST_F(SpawEnemyTest, BandTemplatesByField) {
  load();
  frame();
  const SpawEnemy& s = spawner();
  const std::array<const char*, 8> expected{"Items/Pistol",  "Items/AK47",       "Items/M4A1",
                                            "Items/MA412",   "Items/TwoGun",     "Items/ShotGun",
                                            "Items/Pumpkin", "Items/FirstAidKit"};
  // Stops at 8 because the ninth band, from 85 to 100, has no entry in the expected list.
  for (int b = 0; b < 8; ++b) EXPECT_EQ(s.itemOfBand(b), expected[static_cast<std::size_t>(b)]) << b;
  // These are running upper limits, not widths: band 1 reaches from 15 to 25. A change to one
  // value therefore resizes two bands.
  EXPECT_EQ(s.arrPecent, (std::vector<int>{15, 25, 35, 45, 55, 65, 75, 85, 100}));
}

struct DropRow {
  std::array<bool, 6> owned;
  // Compared as an exact set, so each type here must really turn up and no other may.
  std::set<ItemType> allowed;
};

class DroppedItemsTest : public SpawEnemyTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DroppedItemsTest, OnlyWhatThePlayerCanUseAndNeverGrenades) {
  Static::hasGun = GetParam().owned;
  load(
      R"("extraItem": 119, "timeInterval": 0, "itemIntervalBase": 0, "itemIntervalStep": 0, "spawnAfter": 1000)");
  frame();
  // 1 + 119 = 120 drops at one a second, with ten seconds to spare.
  seconds(130.0);
  ASSERT_EQ(SpawEnemy::numItem, 0);
  ASSERT_EQ(drops().size(), 120u);
  std::set<ItemType> seen;
  for (const Item* i : drops()) seen.insert(i->itemType);
  EXPECT_EQ(seen, GetParam().allowed);
  EXPECT_EQ(countOf(ItemType::PUMPKIN), 0);
}

INSTANTIATE_TEST_SUITE_P(Ownership, DroppedItemsTest,
                         ::testing::Values(DropRow{{true, false, false, false, false, false},
                                                   {ItemType::PISTOL, ItemType::FIRSTAIDKIT}},
                                           DropRow{{true, true, true, true, true, true},
                                                   {ItemType::PISTOL, ItemType::AK47, ItemType::M4A1,
                                                    ItemType::MA412, ItemType::TWOGUN, ItemType::SHOTGUN,
                                                    ItemType::FIRSTAIDKIT}}));

TEST_F(SpawEnemyTest, ATableWithNothingUsableGivesUpInsteadOfHanging) {
  load(R"("arrPecent": [0, 0, 0, 0, 0, 0, 0, 0, 0], "timeInterval": 0, "spawnAfter": 1000)");
  frame();
  EXPECT_EQ(spawner().chooseBand(), -1);
  seconds(3.0);
  EXPECT_TRUE(drops().empty());
  // One drop in three seconds, although timeInterval is 0: that sets just the first wait, and the
  // next is drawn from the usual 10 to 18.
  EXPECT_EQ(SpawEnemy::numItem, 5) << "the drop still counts";
  // One line, although the table came up empty twice: for the direct call above and for the drop.
  EXPECT_EQ(logged("endless: the pickup bands give nothing the player can use; no drop"), 1);
}

TEST_F(SpawEnemyTest, ABrokenPickupTemplateIsReportedOnceAndItsDropsAreLost) {
  Static::hasGun = {true, false, false, false, false, false};
  load(R"("itemPistol": "Items/Nope", "extraItem": 35, "timeInterval": 0, "itemIntervalBase": 0,
          "itemIntervalStep": 0, "spawnAfter": 1000)");
  frame();
  seconds(45.0);
  // Drops lost to the broken template still use up the quota. Otherwise the pistol's turns would
  // be tried again and the level would give more first aid kits than it should.
  EXPECT_EQ(SpawEnemy::numItem, 0);
  EXPECT_EQ(logged("endless: pickup template \"Items/Nope\" of band 0 cannot be loaded; it is not dropped"),
            1);
  EXPECT_EQ(countOf(ItemType::PISTOL), 0);
  EXPECT_GT(countOf(ItemType::FIRSTAIDKIT), 0);
  EXPECT_LT(drops().size(), 36u) << "the pistol's turns dropped nothing";
}

// --- level-up ----------------------------------------------------------------------------------

struct LevelUpTextRow {
  Language lang;
  const char* level;
  const char* kills;
};

class LevelUpTextTest : public SpawEnemyTest, public ::testing::WithParamInterface<LevelUpTextRow> {};

TEST_P(LevelUpTextTest, LevelTwoRestoresHealthAndTellsTheHud) {
  LanguageManager::mLanguage = GetParam().lang;
  load();
  frame();
  // Brings the player from 800 to 500, so that the refill at the level-up can be seen.
  world.sendMessage(*world.find("Player"), "damage", 300);
  ASSERT_EQ(player().hp, 500);
  killAsTheyCome(400.0);
  ASSERT_EQ(Static::level, 2);
  EXPECT_EQ(player().hp, 800);
  EXPECT_EQ(CNController::textHP->text, "HP : 800/800");
  EXPECT_EQ(levelText(), GetParam().level);
  EXPECT_EQ(killText(), GetParam().kills);
  EXPECT_EQ(played("Sounds/LevelUp"), 1);
  EXPECT_EQ(toast(), "") << "no boss on level 2";
}

// Level 2 needs 2 * 2 + 6 = 10 kills, and the count begins again at 0.
INSTANTIATE_TEST_SUITE_P(Languages, LevelUpTextTest,
                         ::testing::Values(LevelUpTextRow{Language::English, "Level 2", "Killed : 0/10"},
                                           LevelUpTextRow{Language::Chinese, "关卡 2", "击败数：0/10"}));

struct WarningRow {
  Language lang;
  const char* toast;
};

class BossLevelTest : public SpawEnemyTest, public ::testing::WithParamInterface<WarningRow> {};

TEST_P(BossLevelTest, BossBackAtItsStartAndWarnedFourSecondsLater) {
  LanguageManager::mLanguage = GetParam().lang;
  Static::level = 2;
  load();
  frame();
  // Where the boss was left by some earlier fight.
  boss()->transform().setPositionAndRotation({-3.0f, 1.0f, 9.0f}, dl::fromEulerDegrees({0.0f, 170.0f, 0.0f}));
  send("levelUp");
  EXPECT_TRUE(boss()->activeSelf());
  EXPECT_EQ(boss()->transform().position(), kBossStart);
  EXPECT_TRUE(sameRotation(boss()->transform().rotation(), dl::fromEulerDegrees({0.0f, 40.0f, 0.0f})));
  EXPECT_EQ(SpawEnemy::totalEnemy, 13);
  EXPECT_EQ(spawner().numEnemy, 12) << "the boss is not spawned";

  // 3.9 and then 0.2 seconds bracket the delay of 4 seconds between the level-up and the warning.
  seconds(3.9);
  EXPECT_EQ(toast(), "");
  seconds(0.2);
  EXPECT_EQ(toast(), GetParam().toast);
}

// The toast is compared character by character, including the space at the end of the Chinese
// text.
INSTANTIATE_TEST_SUITE_P(Languages, BossLevelTest,
                         ::testing::Values(WarningRow{Language::English, "Becarefull Big Monster!!!"},
                                           WarningRow{Language::Chinese, "小心恐怖分子头目! "}));

TEST_F(SpawEnemyTest, EveryBossLevelFromFifteenBringsTheBossBack) {
  Static::level = 14;
  load();
  frame();
  for (int level = 15; level <= 18; ++level) {
    boss()->setActive(false);  // died
    boss()->transform().setPosition({0.0f, 0.0f, 0.0f});
    send("levelUp");
    EXPECT_TRUE(boss()->activeSelf()) << level;
    EXPECT_EQ(boss()->transform().position(), kBossStart) << level;
    // 2 * level + 6 regular enemies and the boss: 37 kills at level 15, 43 at level 18.
    EXPECT_EQ(SpawEnemy::totalEnemy, 2 * level + 7) << level;
  }
}

TEST_F(SpawEnemyTest, WithoutABossABossLevelCountsOnlyTheRegularEnemies) {
  Static::level = 2;
  // The empty third argument leaves the scene without a boss. Counting one anyway would ask for 13
  // kills where only 12 can happen, and the level would never end.
  load("", "", "");
  frame();
  send("levelUp");
  EXPECT_EQ(Static::level, 3);
  EXPECT_EQ(SpawEnemy::totalEnemy, 12) << "a boss that does not exist cannot be killed";
  seconds(5.0);
  EXPECT_EQ(toast(), "");
}

TEST_F(SpawEnemyTest, EnemiesOutAtLevelUpStayAndFreeNoSlot) {
  load();
  frame();
  // Spawns at 9 and 18 seconds fill the cap of 2.
  seconds(18.5);
  ASSERT_EQ(enemies().size(), 2u);
  dl::SceneObject* old = enemies()[0];
  dl::SceneObject* last = enemies()[1];
  seconds(3.0);
  // 21 whole seconds less the spawn at 18. The value must not be 0 here, or the reset at the
  // level-up could not be told from a timer that was already there.
  ASSERT_EQ(spawner().time, 3);

  // With 7 counted, the next death makes 8 of 8 and raises the level while the other enemy is
  // still out.
  Static::numKilledEnemy = 7;  // the last kill of level 1 comes now
  die(*last);
  ASSERT_EQ(Static::level, 2);
  EXPECT_TRUE(old->activeSelf()) << "not removed";
  EXPECT_EQ(SpawEnemy::numEnemyActived, 0) << "no longer counted";
  EXPECT_EQ(spawner().time, 0);

  // Up to the new cap of new enemies join it, nine and eighteen seconds later.
  seconds(8.0);
  EXPECT_EQ(enemies().size(), 1u);
  seconds(1.0);
  EXPECT_EQ(enemies().size(), 2u);
  seconds(9.0);
  EXPECT_EQ(enemies().size(), 3u);
  seconds(30.0);
  EXPECT_EQ(enemies().size(), 3u);
  // Three are out but two are counted: the one left from level 1 takes no slot from the new level.
  EXPECT_EQ(SpawEnemy::numEnemyActived, 2);

  // Its death counts towards the new level.
  die(*old);
  // The count went back to 0 at the level-up, so this is the first of the 10 kills level 2 needs.
  EXPECT_EQ(Static::numKilledEnemy, 1);
  EXPECT_EQ(Static::level, 2);
}

// --- the boss's report -------------------------------------------------------------------------

struct ReportRow {
  const char* name;
  int killsShort;       // kills below the total when the report is sent
  int killsShortLater;  // ... when it is read, 3.8 s later
  int levels;           // levels gained
};

class BossReportTest : public SpawEnemyTest, public ::testing::WithParamInterface<ReportRow> {};

TEST_P(BossReportTest, RaisesTheLevelOnlyIfTheCountsMatchAfterTheDelay) {
  const ReportRow row = GetParam();
  Static::level = 2;
  load();
  frame();
  send("levelUp");
  Static::numKilledEnemy = SpawEnemy::totalEnemy - row.killsShort;
  send("checkTotalKilledEnemy", 3.8f);
  seconds(3.7);
  EXPECT_EQ(Static::level, 3) << "not before the delay";
  // Changed while the report is under way, to show that the counts are compared when it arrives
  // and not when it is sent.
  Static::numKilledEnemy = SpawEnemy::totalEnemy - row.killsShortLater;
  seconds(0.2);
  EXPECT_EQ(Static::level, 3 + row.levels);
}

// The level needs 13 kills. 12 at sending and 13 on arrival raises it, 12 both times does not, and
// neither does 14: the counts must be equal, so one kill too many also blocks the level.
INSTANTIATE_TEST_SUITE_P(Reports, BossReportTest,
                         ::testing::Values(ReportRow{"Complete", 0, 0, 1},
                                           ReportRow{"CompletedMeanwhile", 1, 0, 1},
                                           ReportRow{"StillShort", 1, 1, 0}, ReportRow{"OneOver", 0, -1, 0}),
                         [](const ::testing::TestParamInfo<ReportRow>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(SpawEnemyTest, BossReportAfterTheLevelRoseElsewhereRaisesNothing) {
  Static::level = 2;
  load();
  frame();
  send("levelUp");
  Static::numKilledEnemy = SpawEnemy::totalEnemy;
  send("checkTotalKilledEnemy", 3.8f);
  // A regular enemy's clear-away raised the level first.
  send("levelUp");
  ASSERT_EQ(Static::level, 4);
  seconds(4.0);
  // The level-up cleared the kills and set a new total of 14, so the late report finds no match
  // and one finished level isn't rewarded twice.
  EXPECT_EQ(Static::level, 4);
}

// --- the end of the match ----------------------------------------------------------------------

TEST_F(SpawEnemyTest, DeathEndsTheMatchWithTheLostPanelOnce) {
  MatchOutcome::result = MatchResult::Lost;  // how the last match ended
  load();
  frame();
  EXPECT_FALSE(MatchOutcome::over()) << "a new endless match starts undecided";
  // Long enough for the enemy at 9 seconds and the first drop at 11, but not for a second of
  // either.
  seconds(12.0);
  ASSERT_EQ(enemies().size(), 1u);
  ASSERT_EQ(drops().size(), 1u);

  world.sendMessage(*world.find("Player"), "damage", 800);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"});
  EXPECT_EQ(player().hp, 0);

  // A clear-away after the death completes nothing: no revival, no new level over the panel.
  Static::numKilledEnemy = SpawEnemy::totalEnemy - 1;
  die(*enemies()[0]);
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(player().hp, 0);
  EXPECT_EQ(played("Sounds/LevelUp"), 0);
  // Enough for several spawn and drop periods, so a timer that still ran would show.
  seconds(40.0);
  EXPECT_TRUE(enemies().empty()) << "no fresh enemies after the death";
  EXPECT_EQ(drops().size(), 1u);
  world.sendMessage(*world.find("Player"), "damage", 800);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"}) << "once";
}

// --- the endless pool --------------------------------------------------------------------------

TEST_F(SpawEnemyTest, EndlessPoolIsTheMatchPoolPlusTheWaves) {
  const ObjectPooler& match = *make("Match/Pool").getComponent<ObjectPooler>();
  const ObjectPooler& endless = *make("Match/PoolEndless").getComponent<ObjectPooler>();
  ASSERT_EQ(endless.itemsToPool.size(), match.itemsToPool.size() + 4);
  // The match pool's entries must come first and in the same order; the loop over the waves below
  // starts from where they end.
  for (std::size_t i = 0; i < match.itemsToPool.size(); ++i) {
    EXPECT_EQ(endless.itemsToPool[i].objectToPool, match.itemsToPool[i].objectToPool);
    EXPECT_EQ(endless.itemsToPool[i].amountToPool, match.itemsToPool[i].amountToPool);
    EXPECT_EQ(endless.itemsToPool[i].shouldExpand, match.itemsToPool[i].shouldExpand);
  }
  struct Entry {
    const char* path;
    int copies;
    bool expands;
  };
  // The three regular kinds can't grow past three copies, which bounds how many are out. The last
  // entry alone may expand beyond its six.
  const std::array<Entry, 4> waves{Entry{"Enemies/Terrorist", 3, false}, Entry{"Enemies/Zombie", 3, false},
                                   Entry{"Enemies/Terrorist2", 3, false},
                                   Entry{"Enemies/BossPumpkin", 6, true}};
  for (std::size_t i = 0; i < waves.size(); ++i) {
    const ObjectPoolItem& e = endless.itemsToPool[match.itemsToPool.size() + i];
    EXPECT_EQ(e.objectToPool, waves[i].path);
    EXPECT_EQ(e.amountToPool, waves[i].copies) << waves[i].path;
    EXPECT_EQ(e.shouldExpand, waves[i].expands) << waves[i].path;
  }
}

TEST_F(SpawEnemyTest, PoolHoldsThreeOfEachEnemyPutAway) {
  load();
  frame();
  std::map<std::string, int> byTag;
  // Counted by tag over the whole pool, whether a copy is out or put away.
  for (const dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects) byTag[o->tag()] += 1;
  for (const dl::SceneObject* o : enemies()) ADD_FAILURE() << o->name() << " out before any spawn";
  // Looking up a missing tag gives 0, so a key without copies fails the comparison with its name
  // shown.
  for (std::string_view key : pool::kEndlessEnemies) EXPECT_EQ(byTag[std::string(key)], 3) << key;
  EXPECT_EQ(byTag[std::string(pool::kBossPumpkin)], 6);
}

}  // namespace
}  // namespace game
