// The mission spawner in a small scene: the level table, the spawn cap and spacing, the
// countdown on the device clock, and how a mission is won, paid and lost.
#include "game/rules/SpawEnemyMission.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/PrefKeys.h"
#include "tests/game/rules/MissionScene.h"

namespace game {
namespace {

// The tests share one order: set statics, prefs, templates and clock first, then load(), then one
// frame(). The spawner does its start-up work in that first frame, so its counts and texts mean
// nothing before it. Time then advances in steps of 0.02 s, which is why checks around a deadline
// leave a margin of a few frames.
class SpawEnemyMissionTest : public test::MissionScene {};

// --- the level table ---------------------------------------------------------------------------

struct LevelRow {
  // The rows fit soldiers = level + 5, alive = 5 + level / 4 in whole numbers, and hp = 100 + 20 x
  // level. Level 8 gives 13, 7 and 260.
  int level;
  int soldiers;
  // The cap on soldiers out at the same time, not the number the mission brings in all.
  int alive;
  int hp;  // of a template with 100
};

class LevelTableTest : public SpawEnemyMissionTest, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(LevelTableTest, CountsCapAndHitPoints) {
  const LevelRow row = GetParam();
  Static::level = row.level;
  // A nonzero count proves that start-up clears it; a leftover 9 would spoil both the kill text
  // and the win test.
  Static::numKilledEnemy = 9;  // left over from the last match
  load();
  frame();
  SpawEnemyMission& s = spawner();
  EXPECT_EQ(Static::numKilledEnemy, 0);
  EXPECT_EQ(SpawEnemyMission::totalEnemy, row.soldiers);
  EXPECT_EQ(MissionTally::totalEnemy, row.soldiers) << "what the soldiers read for their kill text";
  EXPECT_EQ(s.numEnemy, row.soldiers);
  EXPECT_EQ(s.numEnemyCanActive, row.alive);
  EXPECT_EQ(s.numEnemyActived, 0);

  // Nobody dies, so the spawns stop at the cap.
  seconds(6.0 * (row.alive + 2));
  const std::vector<AI*> alive = soldiers();
  ASSERT_EQ(static_cast<int>(alive.size()), row.alive);
  EXPECT_EQ(s.numEnemyActived, row.alive);
  // numEnemy counts the soldiers still to come, so it falls with every spawn, not with a kill.
  EXPECT_EQ(s.numEnemy, row.soldiers - row.alive);
  for (const AI* ai : alive) {
    EXPECT_EQ(ai->hp, row.hp);
    EXPECT_EQ(ai->hhp, row.hp) << "hit points reset after the raise, before the soldier's first frame";
    // The soldier raises its own sight range by level on its first frame; the spawner must not
    // add a second raise.
    EXPECT_EQ(ai->rangeAttack, 30.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTableTest,
                         ::testing::Values(LevelRow{1, 6, 5, 120}, LevelRow{2, 7, 5, 140},
                                           LevelRow{3, 8, 5, 160}, LevelRow{4, 9, 6, 180},
                                           LevelRow{8, 13, 7, 260}));

TEST_F(SpawEnemyMissionTest, RaiseAddsToWhatTheTemplateGives) {
  // These files replace the ones SetUp wrote, so they have to be written before load(). Both are
  // changed because the spawner may draw either template.
  soldierTemplate("Enemies/terror01", "terror01", 250);
  soldierTemplate("Enemies/terror02", "terror02", 250);
  Static::level = 2;
  load("\"hpPerLevel\": 35");
  frame();
  seconds(6.1);
  ASSERT_EQ(soldiers().size(), 1u);
  // The raise is level times hpPerLevel on top of the template's own value: 250 + 2 x 35 = 320.
  EXPECT_EQ(soldiers()[0]->hp, 250 + 2 * 35);
  EXPECT_EQ(soldiers()[0]->hhp, 250 + 2 * 35);
}

TEST_F(SpawEnemyMissionTest, LevelRulesAreData) {
  Static::level = 8;
  load(R"("extraEnemy": 2, "baseCanActive": 1, "levelsPerActive": 2, "spawnDelay": 1.5)");
  frame();
  // Level 8 plus extraEnemy 2 makes 10 soldiers, and baseCanActive 1 plus 8 / 2 makes a cap of 5.
  EXPECT_EQ(SpawEnemyMission::totalEnemy, 10);
  EXPECT_EQ(spawner().numEnemyCanActive, 5);
  seconds(1.4);
  EXPECT_EQ(soldiers().size(), 0u);
  seconds(0.2);
  EXPECT_EQ(soldiers().size(), 1u);
}

// --- spawning ----------------------------------------------------------------------------------

TEST_F(SpawEnemyMissionTest, CapAndSixSecondSpacing) {
  // Counted from the first frame, the checks fall at 5.9, 6.1, 11.9, 12.1 and 30.1 s, close around
  // the spawns due at 6, 12 and 30 s.
  load();
  frame();
  seconds(5.9);
  EXPECT_EQ(soldiers().size(), 0u) << "the first soldier comes after six seconds";
  seconds(0.2);
  ASSERT_EQ(soldiers().size(), 1u);
  seconds(5.8);
  EXPECT_EQ(soldiers().size(), 1u);
  seconds(0.2);
  EXPECT_EQ(soldiers().size(), 2u);
  seconds(18.0);
  ASSERT_EQ(soldiers().size(), 5u);
  // Ten spawn delays pass with the cap full. They must not be saved up, or the freed slot below
  // would be filled at once.
  seconds(60.0);
  EXPECT_EQ(soldiers().size(), 5u) << "at most five alive at level 1";
  EXPECT_EQ(spawner().numEnemy, 1);

  // A report frees a slot; the sixth comes six seconds after it, not at once.
  kill(*soldiers()[0]);
  // The slot is free as soon as the report is handled, before another frame runs.
  EXPECT_EQ(spawner().numEnemyActived, 4);
  frame();
  seconds(5.8);
  EXPECT_EQ(soldiers().size(), 4u);
  seconds(0.3);
  EXPECT_EQ(soldiers().size(), 5u);
  EXPECT_EQ(spawner().numEnemy, 0);
  EXPECT_EQ(spawner().numEnemyActived, 5);

  // All six have come: a freed slot brings no seventh.
  kill(*soldiers()[0]);
  // Slots are free here, but numEnemy is 0, and that alone has to hold back further spawns for
  // five delays.
  seconds(30.0);
  EXPECT_EQ(soldiers().size(), 4u);
  EXPECT_EQ(panels.shown.size(), 0u);
}

TEST_F(SpawEnemyMissionTest, SpawnTimerRunsOnGameTime) {
  load();
  frame();
  // At time scale 0, twenty real seconds add nothing to the spawn timer, so the full six seconds
  // are still due afterwards.
  world.setTimeScale(0.0);
  seconds(20.0);
  EXPECT_EQ(soldiers().size(), 0u);
  world.setTimeScale(1.0);
  seconds(6.1);
  EXPECT_EQ(soldiers().size(), 1u);
}

TEST_F(SpawEnemyMissionTest, SoldiersAppearNearRandomNodesWithIdentityRotation) {
  // A thousand soldiers one frame apart: where they stand and which template they come from.
  load(R"("extraEnemy": 999, "baseCanActive": 1000, "spawnDelay": 0)");
  frame();
  // With no delay one soldier comes per frame; the frames beyond the thousandth are slack. Level 1
  // plus extraEnemy 999 gives the 1000 soldiers, and the cap is 1000 as well, so no kill is
  // needed.
  frames(1001);
  const std::vector<AI*> all = soldiers();
  ASSERT_EQ(all.size(), 1000u);

  const dl::Vec3 nodes[] = {{10, 0, 0}, {0, 0, 20}, {-30, 2, -5}};
  std::set<int> nodesUsed, steps;
  // SetUp seeds the random source with 7, so the draws repeat from run to run and the bounds below
  // do not fail by chance.
  int fromTerror02 = 0;
  for (const AI* ai : all) {
    const dl::Transform& t = ai->transform();
    fromTerror02 += ai->object().name() == "terror02" ? 1 : 0;
    // The largest offset is 1 m on both x and z, about 1.41 m in all, so 1.5 m takes in every
    // valid place. The nodes stand more than 20 m apart, so no soldier can match two of them.
    int node = -1;
    for (int n = 0; n < 3; ++n)
      if (glm::length(t.position() - nodes[n]) < 1.5f) node = n;
    ASSERT_NE(node, -1) << "far from every node";
    nodesUsed.insert(node);
    const dl::Vec3 d = t.position() - nodes[node];
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    for (float c : {d.x, d.z}) {
      // Quarter metres are exact in a float at these distances, so a valid offset divides to a
      // whole step: -0.75 m gives -3.
      const float step = c / 0.25f;
      EXPECT_FLOAT_EQ(step, std::round(step)) << "spread in steps of 0.25 m";
      steps.insert(static_cast<int>(std::round(step)));
    }
    EXPECT_EQ(t.rotation(), dl::kIdentityRotation);
  }
  EXPECT_EQ(nodesUsed.size(), 3u);
  EXPECT_EQ(steps, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3})) << "steps from -4 to 3, both ends drawn";
  // 51 in 100 from terror02: 510 expected, three standard deviations is about 47.
  EXPECT_GT(fromTerror02, 463);
  EXPECT_LT(fromTerror02, 557);
}

TEST_F(SpawEnemyMissionTest, TemplateChanceIsData) {
  for (const auto& [chance, expected] : {std::pair{0, "terror01"}, std::pair{100, "terror02"}}) {
    SCOPED_TRACE(chance);
    // Each pass loads the scene afresh. Level 1 plus 39 makes 40 soldiers, and exactly 40 in the
    // second pass also shows that those of the first are gone.
    load(R"("extraEnemy": 39, "baseCanActive": 40, "spawnDelay": 0, "chanceTerror02": )" +
         std::to_string(chance));
    frames(42);
    ASSERT_EQ(soldiers().size(), 40u);
    for (const AI* ai : soldiers()) EXPECT_EQ(ai->object().name(), expected);
  }
}

TEST_F(SpawEnemyMissionTest, NodesAreHiddenOnTheFirstFrame) {
  load();
  // Loading by itself leaves the node markers visible; this guards against a scene in which they
  // were hidden from the start.
  for (const char* n : {"WayPoints/Node0", "WayPoints/Node1", "WayPoints/Node2"})
    EXPECT_TRUE(world.find(n)->getComponent<dl::MeshRenderer>()->enabled());
  frame();
  for (const char* n : {"WayPoints/Node0", "WayPoints/Node1", "WayPoints/Node2"})
    EXPECT_FALSE(world.find(n)->getComponent<dl::MeshRenderer>()->enabled()) << n;
}

TEST_F(SpawEnemyMissionTest, BrokenTemplateLeavesTheOtherToServe) {
  // The JSON breaks off after the name key, so parsing fails. It overwrites the good file from
  // SetUp and must be in place before load().
  write("templates/Enemies/terror02.json", "{\"name\": ");
  load("\"spawnDelay\": 0.1");
  frame();
  EXPECT_EQ(logged("mission: soldier template \"Enemies/terror02\" cannot be loaded"), 1);
  seconds(2.0);
  // Five soldiers, the full cap at level 1, show that draws are still served when one of the two
  // templates is missing.
  ASSERT_EQ(soldiers().size(), 5u);
  for (const AI* ai : soldiers()) EXPECT_EQ(ai->object().name(), "terror01");
}

// --- the kill text -----------------------------------------------------------------------------

TEST_F(SpawEnemyMissionTest, KillTextAfterATenthOfASecond) {
  for (const auto& [lang, expected] :
       {std::pair{Language::English, "Killed : 0/6"}, std::pair{Language::Chinese, "击败数 : 0/6"}}) {
    LanguageManager::mLanguage = lang;
    // The text must read 0, not 3, so the count has to be cleared before the text is written.
    Static::numKilledEnemy = 3;
    load();
    frame();
    // Three frames, then three more: the checks at 0.06 s and 0.12 s after the first frame lie on
    // either side of the tenth of a second.
    seconds(0.06);
    EXPECT_EQ(killText(), "");
    seconds(0.06);
    EXPECT_EQ(killText(), expected);
  }
}

// --- the countdown -----------------------------------------------------------------------------

struct CountdownRow {
  // JSON text for the spawner's fields; an empty one keeps the default of 420 seconds, shown as
  // 07:00.
  const char* fields;
  Language lang;
  const char* shown;
};

class CountdownTextTest : public SpawEnemyMissionTest, public ::testing::WithParamInterface<CountdownRow> {};

TEST_P(CountdownTextTest, AtTheStart) {
  LanguageManager::mLanguage = GetParam().lang;
  load(GetParam().fields);
  frame();
  EXPECT_EQ(timeText(), GetParam().shown);
}

// The rows cover zero padding on both parts, the step from 599 to 600 seconds, and minutes past
// 99, which are not folded into hours: 6000 seconds read 100:00.
INSTANTIATE_TEST_SUITE_P(
    Texts, CountdownTextTest,
    ::testing::Values(CountdownRow{"", Language::English, "Time 07:00"},
                      CountdownRow{"", Language::Chinese, "时间 07:00"},
                      CountdownRow{"\"timePerMission\": 600", Language::English, "Time 10:00"},
                      CountdownRow{"\"timePerMission\": 599", Language::English, "Time 09:59"},
                      CountdownRow{"\"timePerMission\": 59", Language::English, "Time 00:59"},
                      CountdownRow{"\"timePerMission\": 70", Language::English, "Time 01:10"},
                      CountdownRow{"\"timePerMission\": 6000", Language::English, "Time 100:00"}));

TEST_F(SpawEnemyMissionTest, CountdownFollowsTheDeviceClockNotGameTime) {
  load();
  frame();
  seconds(1.0);
  EXPECT_EQ(timeText(), "Time 06:59");
  // A panel stopping the game's time does not stop the clock: this is why pause and continue
  // are told.
  world.setTimeScale(0.0);
  seconds(60.0);
  EXPECT_EQ(timeText(), "Time 05:59");
  // One second before the stop and sixty during it are taken off: 420 - 61 = 359.
  EXPECT_EQ(spawner().timeCounter, 359);
}

struct GapRow {
  // The second of the minute that the device clock shows at the first frame.
  int fromSecond;
  double gap;
  // Seconds taken off the countdown. The rows fit the distance between the two second readings,
  // replaced by 60 minus it once it exceeds 50: from 0 to 50 takes 50, from 0 to 51 takes 9.
  int taken;
};

class CountdownGapTest : public SpawEnemyMissionTest, public ::testing::WithParamInterface<GapRow> {};

TEST_P(CountdownGapTest, FramesFarApartFoldIntoAMinute) {
  const GapRow row = GetParam();
  // Set before load(), because the first frame stores the current second in lastSec as the base
  // for the next difference. The frame's own 0.02 s does not reach the next second.
  clock.set(dl::toLocalSeconds({2026, 12, 22, 10, 0, row.fromSecond}));
  load();
  frame();
  ASSERT_EQ(spawner().lastSec, row.fromSecond);
  frame(row.gap);
  EXPECT_EQ(spawner().timeCounter, 420 - row.taken);
}

INSTANTIATE_TEST_SUITE_P(Gaps, CountdownGapTest,
                         ::testing::Values(GapRow{10, 55.0, 5},  // second 10 -> 5
                                           GapRow{59, 1.0, 1},   // the minute wraps
                                           GapRow{0, 50.0, 50}, GapRow{0, 51.0, 9}, GapRow{30, 10.0, 10}));

TEST_F(SpawEnemyMissionTest, PauseOfThirtySecondsLeavesTheCountdown) {
  load();
  frame();
  seconds(2.0);
  EXPECT_EQ(timeText(), "Time 06:58");
  // By name, as the in-match pause and continue buttons call it.
  world.sendMessage(*world.find("SpawEnemyMission"), "pauseEvent");
  world.setTimeScale(0.0);
  seconds(30.0);
  EXPECT_EQ(timeText(), "Time 06:58");
  world.setTimeScale(1.0);
  world.sendMessage(*world.find("SpawEnemyMission"), "continueEvent");
  // The device clock ran through the pause, from second 2 to second 32. Continuing must take the
  // present second as the new base, or this frame would take off 30 more.
  frame();
  EXPECT_EQ(spawner().timeCounter, 418) << "the paused half minute is left out";
  seconds(1.0);
  EXPECT_EQ(timeText(), "Time 06:57");
}

TEST_F(SpawEnemyMissionTest, PauseStopsTheSpawnTimer) {
  load();
  frame();
  // The time scale stays at 1 here, so it is the pause event itself that must hold the spawn
  // timer.
  world.sendMessage(*world.find("SpawEnemyMission"), "pauseEvent");
  seconds(20.0);
  EXPECT_EQ(soldiers().size(), 0u);
  world.sendMessage(*world.find("SpawEnemyMission"), "continueEvent");
  seconds(6.1);
  EXPECT_EQ(soldiers().size(), 1u);
}

TEST_F(SpawEnemyMissionTest, ALongStepEndsAtZeroNeverBelow) {
  load("\"timePerMission\": 3");
  frame();
  // One frame moves the clock five seconds with three left, so the subtraction has to stop at 0
  // and not go to -2.
  frame(5.0);
  EXPECT_EQ(spawner().timeCounter, 0);
  EXPECT_EQ(timeText(), "Time 00:00");
  EXPECT_EQ(panels.shown.size(), 0u) << "the loss comes at the next second";
  seconds(1.1);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"});
  EXPECT_EQ(timeText(), "Time 00:00");
}

TEST_F(SpawEnemyMissionTest, TimeOutShowsTheLostPanelOnceAboutASecondAfterZero) {
  load("\"timePerMission\": 2");
  frame();
  double zeroAt = -1.0, lostAt = -1.0;
  // 300 frames are six seconds, ample for two seconds of countdown and one more until the loss.
  // Stopping at the first LostPanel lets the checks see the state at that very frame.
  for (int i = 0; i < 300 && lostAt < 0.0; ++i) {
    frame();
    if (zeroAt < 0.0 && timeText() == "Time 00:00") zeroAt = world.time().unscaledTime;
    if (panels.count("LostPanel") > 0) lostAt = world.time().unscaledTime;
  }
  ASSERT_GT(zeroAt, 0.0);
  ASSERT_GT(lostAt, 0.0);
  // The tolerance of 0.05 s is two and a half frames, enough for both moments being noticed at
  // frame ends.
  EXPECT_NEAR(lostAt - zeroAt, 1.0, 0.05);
  EXPECT_EQ(panels.count("LostPanel"), 1) << "at the moment the panel opens, nothing else";
  EXPECT_EQ(panels.shown.size(), 1u);

  seconds(10.0);
  EXPECT_EQ(panels.shown.size(), 1u);
  EXPECT_TRUE(spawner().isPause);
  EXPECT_EQ(MatchOutcome::result, MatchResult::Lost);
  EXPECT_EQ(timeText(), "Time 00:00");
}

// --- victory -----------------------------------------------------------------------------------

struct WinRow {
  int level;
  int map;
  // The level already reached on this map. A win pays and stores when level + 1 is greater than
  // this value; with 3 stored, winning level 3 pays but winning level 2 does not.
  int stored;  // "levelpassMap" + map before; -1: absent
  int secondsLeft;
  // (level + 1) x (map + 1) x 100, plus half the seconds left, rounded down: 301 seconds give 150.
  int coinsPaid;
  int storedAfter;
};

class WinTest : public SpawEnemyMissionTest, public ::testing::WithParamInterface<WinRow> {};

TEST_P(WinTest, FirstWinPaysAndUnlocksRepeatWinOnlyShowsThePanel) {
  const WinRow row = GetParam();
  Static::level = row.level;
  Static::mapCurrent = row.map;
  const std::string key = PrefKeys::levelpassMap(row.map);
  if (row.stored >= 0) prefs.setInt(key, row.stored);
  // A balance of 40 beforehand shows that the pay is added to the purse and does not replace it.
  prefs.setInt("TarvexCoins", 40);
  load("\"timePerMission\": " + std::to_string(row.secondsLeft));
  frame();

  // The clock still reads second 0, so the whole of timePerMission is left when the report comes
  // and the pay can be worked out exactly.
  Static::numKilledEnemy = SpawEnemyMission::totalEnemy;  // the last soldier has died
  report();
  EXPECT_EQ(panels.shown, std::vector<std::string>{"WinPanel"});
  EXPECT_EQ(Static::level, row.level + 1);
  EXPECT_EQ(BrawnManager::Instance().Coins(), 40 + row.coinsPaid);
  EXPECT_EQ(prefs.getInt("TarvexCoins"), 40 + row.coinsPaid);
  EXPECT_EQ(prefs.getInt(key, -1), row.storedAfter < 0 ? -1 : row.storedAfter);
  EXPECT_EQ(prefs.getInt("TestLevels", -1), -1) << "the panel layer's level counter is the win panel's";

  // The countdown stops either way; later reports change nothing.
  seconds(5.0);
  EXPECT_EQ(spawner().timeCounter, row.secondsLeft);
  report();
  frame();
  EXPECT_EQ(panels.shown.size(), 1u);
  EXPECT_EQ(Static::level, row.level + 1);
  EXPECT_EQ(BrawnManager::Instance().Coins(), 40 + row.coinsPaid);
}

INSTANTIATE_TEST_SUITE_P(Wins, WinTest,
                         ::testing::Values(WinRow{1, 1, -1, 300, 550, 2},  // 2 x 2 x 100 + 150
                                           WinRow{3, 2, 3, 10, 1205, 4},   // 4 x 3 x 100 + 5
                                           WinRow{2, 0, 2, 301, 450, 3},   // 3 x 1 x 100 + 150
                                           WinRow{1, 1, 3, 300, 0, 3},     // won before
                                           WinRow{2, 2, 3, 300, 0, 3}));   // the highest but one

TEST_F(SpawEnemyMissionTest, OnlyTheReportThatCompletesTheCountWins) {
  load();
  frame();
  // One short of the six at level 1. The report itself does not raise the count; it just has the
  // spawner compare it with the total.
  Static::numKilledEnemy = 5;
  report();
  EXPECT_EQ(panels.shown.size(), 0u);
  EXPECT_EQ(Static::level, 1);
  Static::numKilledEnemy = 6;
  report();
  EXPECT_EQ(panels.shown, std::vector<std::string>{"WinPanel"});
}

TEST_F(SpawEnemyMissionTest, WholeLevelOneMission) {
  load("\"spawnDelay\": 1");
  frame();
  // Kill every soldier as it comes; each report frees its slot for the next.
  for (int i = 0; i < 200 && panels.shown.empty(); ++i) {
    seconds(0.5);
    // A destroyed soldier may still be listed until the world removes it; killing it again would
    // count it twice and free a second slot.
    for (AI* ai : soldiers())
      if (!ai->object().destroyRequested()) kill(*ai);
  }
  EXPECT_EQ(Static::numKilledEnemy, 6);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"WinPanel"});
  EXPECT_EQ(spawner().numEnemy, 0);
  EXPECT_EQ(spawner().numEnemyActived, 0);
  EXPECT_EQ(Static::level, 2);
  EXPECT_EQ(prefs.getInt(PrefKeys::levelpassMap(1)), 2);
  const int left = spawner().timeCounter;
  EXPECT_LT(left, 420);
  // The time left depends on how the kills fell, so the pay is worked out from the countdown:
  // level and map are both 1, giving 400 plus half of what is left.
  EXPECT_EQ(prefs.getInt("TarvexCoins"), 2 * 2 * 100 + left / 2);
}

// --- after the end -----------------------------------------------------------------------------

enum class Ending { TimeOut, LossVolume, PlayerDeath };

class LateReportTest : public SpawEnemyMissionTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(LateReportTest, ReportAfterTheLossFreesItsSlotAndOpensNothing) {
  load(R"("spawnDelay": 0.1, "timePerMission": 3)",
       R"({"name": "Pit", "position": [0, -20, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [10, 2, 10], "isTrigger": true}}, {"type": "GameLost"}]})");
  frame();
  // At a tenth of a second per spawn this fills the five places and leaves two of the three
  // seconds on the countdown. One of the six soldiers is still to come.
  seconds(1.0);
  ASSERT_EQ(soldiers().size(), 5u);

  switch (GetParam()) {
    case Ending::TimeOut:
      // The countdown reaches 0 at second 3 and the loss follows at second 4; this wait runs to
      // about 5.5 s.
      seconds(4.5);
      break;
    case Ending::LossVolume: {
      dl::SceneObject& body = world.createObject("Faller");
      // Placed in the middle of the volume, so the overlap is found within a few frames without
      // waiting for a fall.
      body.transform().setPosition({0.0f, -20.0f, 0.0f});
      body.addComponent<dl::RigidBody>();
      body.addComponent<dl::SphereCollider>();
      frames(3);
      break;
    }
    case Ending::PlayerDeath:
      // The scene has no player, so the test ends the match by the call directly.
      MatchOutcome::finish(world, MatchResult::Lost, "LostPanel");
      break;
  }
  ASSERT_EQ(panels.shown, std::vector<std::string>{"LostPanel"});
  const int left = spawner().timeCounter;

  std::vector<AI*> alive = soldiers();
  // With five of six alive this sets the count to 1. The five kills then bring it to exactly 6, so
  // the last report meets the win count and only the decided match keeps the win panel away.
  Static::numKilledEnemy = SpawEnemyMission::totalEnemy - static_cast<int>(alive.size());
  for (AI* ai : alive) kill(*ai);
  frame();
  EXPECT_EQ(spawner().numEnemyActived, 0) << "each late report still frees its slot";
  EXPECT_EQ(Static::numKilledEnemy, SpawEnemyMission::totalEnemy);
  EXPECT_EQ(panels.shown, std::vector<std::string>{"LostPanel"}) << "no win panel over the lost one";
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(prefs.getInt(PrefKeys::levelpassMap(1), -1), -1);
  EXPECT_EQ(prefs.getInt("TarvexCoins"), 0);

  // The mission is over: no more soldiers, and the clock stands.
  seconds(10.0);
  // One soldier was still to come and every slot is free, so a spawner still running would have
  // filled one within a tenth of a second.
  EXPECT_EQ(soldiers().size(), 0u);
  EXPECT_EQ(spawner().timeCounter, left);
  EXPECT_EQ(panels.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Endings, LateReportTest,
                         ::testing::Values(Ending::TimeOut, Ending::LossVolume, Ending::PlayerDeath));

TEST_F(SpawEnemyMissionTest, ANewMissionStartsUndecided) {
  // Set after SetUp has begun a fresh match, so it is the spawner's start-up that must clear it. A
  // result still standing would block the win below, as it does for the late reports.
  MatchOutcome::result = MatchResult::Lost;  // how the last match ended
  load();
  frame();
  EXPECT_FALSE(MatchOutcome::over());
  Static::numKilledEnemy = 6;
  report();
  EXPECT_EQ(panels.shown, std::vector<std::string>{"WinPanel"});
}

}  // namespace
}  // namespace game
