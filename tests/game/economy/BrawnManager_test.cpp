/*
 * Checks the coins, stamina, unlocked levels and volumes that one shared manager caches over a
 * preference store, and the stamina refill that runs on a clock. The fixture hands the manager a
 * store and a virtual clock and then drops the shared instance, so a test begins with unread
 * caches. Tests write to the store directly to tell a cached value from a fresh read, and advance
 * the clock by hand before calling RefillTick. Tables of cases drive the saved writes, changes on
 * unread caches, stamina ceilings, refill spans and timer text.
 */
#include "game/economy/BrawnManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

namespace game {
namespace {

using std::chrono::seconds;

// The virtual clock starts here, and the date-time texts expected after a first run spell out this
// same moment, so they must change together.
constexpr dl::LocalDateTime kStart{2026, 12, 22, 10, 0, 0};

class BrawnManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dl::log::setConsoleEnabled(false);
    dl::log::clearTail();
    // The services are set before the reset, so the instance created next works on this test's
    // store and clock and not on those of an earlier test.
    BrawnManager::UseServices(store, clock);
    BrawnManager::ResetInstance();
  }
  // Runs while store and clock still exist, since fixture members are destroyed after TearDown;
  // the instance is gone before the objects it works on.
  void TearDown() override { BrawnManager::ResetInstance(); }

  // Fetches the instance anew on each call, so it also follows nextRun. A reference taken before
  // nextRun belongs to the dropped run and should not be used after it.
  BrawnManager& bm() { return BrawnManager::Instance(); }
  // The next run of the game on the same store: every cache unread again.
  BrawnManager& nextRun() {
    BrawnManager::ResetInstance();
    return BrawnManager::Instance();
  }
  // Uses the same text form that the manager stores for its refill clock, so the two can be
  // compared as strings.
  std::string nowText() const { return dl::formatDateTime(clock.now()); }

  dl::PrefStore store{""};
  dl::DeviceClock clock = dl::DeviceClock::virtualAt(dl::toLocalSeconds(kStart));
};

TEST_F(BrawnManagerTest, InstanceIsOneObjectUntilReset) {
  BrawnManager& a = BrawnManager::Instance();
  a.coins = 77;
  EXPECT_EQ(&BrawnManager::Instance(), &a);
  EXPECT_EQ(BrawnManager::Instance().coins, 77);
  // The 77 was put in the field only and never went through SetCoins, so the store has no balance
  // and a new instance starts at 0.
  EXPECT_EQ(nextRun().coins, 0);
}

// --- caches ----------------------------------------------------------------------------------

TEST_F(BrawnManagerTest, CoinsReReadTheStoreOnlyWhileTheCacheIsZero) {
  store.setInt("TarvexCoins", 500);
  EXPECT_EQ(bm().Coins(), 500);
  store.setInt("TarvexCoins", 700);  // written behind the cache's back
  EXPECT_EQ(bm().Coins(), 500);
  // Zero doubles as the mark for an unread balance, so setting 0 makes the next Coins call go back
  // to the store, where it finds 42.
  bm().SetCoins(0);
  store.setInt("TarvexCoins", 42);
  EXPECT_EQ(bm().Coins(), 42);
}

TEST_F(BrawnManagerTest, StaminaIsReadOnceEvenWhenItIsZero) {
  // Unlike coins, a stored 0 counts as read here. The 5 written afterwards stays unseen until a
  // new instance reads the store.
  store.setInt("TestBrawns", 0);
  EXPECT_EQ(bm().Brawns(), 0);
  store.setInt("TestBrawns", 5);
  EXPECT_EQ(bm().Brawns(), 0);
  EXPECT_EQ(nextRun().Brawns(), 5);
}

TEST_F(BrawnManagerTest, RefillClockIsReadOnceItIsNotEmpty) {
  // An empty cached text means unread, so this first call doesn't stop the next one from reading
  // the store. Once a time has been found, later changes in the store are ignored for the rest of
  // the run.
  EXPECT_EQ(bm().GetBrawnsTime(), "");
  store.setString("TestBrawnsTime", "2026/12/22 09:00:00");
  EXPECT_EQ(bm().GetBrawnsTime(), "2026/12/22 09:00:00");
  store.setString("TestBrawnsTime", "2026/12/22 09:30:00");
  EXPECT_EQ(bm().GetBrawnsTime(), "2026/12/22 09:00:00");
}

TEST_F(BrawnManagerTest, LevelsReReadTheStoreWhileTheCacheIsOne) {
  // A cached 1 is treated as not yet read, so the 5 written next is picked up. With 5 in the
  // cache, the 7 is not.
  store.setInt("TestLevels", 1);
  EXPECT_EQ(bm().Levels(), 1);
  store.setInt("TestLevels", 5);
  EXPECT_EQ(bm().Levels(), 5);
  store.setInt("TestLevels", 7);
  EXPECT_EQ(bm().Levels(), 5);
}

TEST_F(BrawnManagerTest, LevelsOfAStoreWithoutTheKeyAreTheCatalogueDefault) {
  // Without the key the count is 0, not 1, so the first NextLevel call unlocks level 1 and creates
  // the key.
  EXPECT_EQ(bm().Levels(), 0);
  EXPECT_EQ(bm().NextLevel(), 1);
  EXPECT_EQ(store.getInt("TestLevels"), 1);
}

TEST_F(BrawnManagerTest, NextLevelUnlocksOneMoreLevelAndStoresIt) {
  bm().SetLevels(4);
  EXPECT_EQ(bm().Levels(), 4);
  EXPECT_EQ(bm().NextLevel(), 5);
  EXPECT_EQ(bm().Levels(), 5);
  EXPECT_EQ(store.getInt("TestLevels"), 5);
  EXPECT_EQ(nextRun().Levels(), 5);  // kept for the next run
  EXPECT_EQ(bm().NextLevel(), 6);    // each call one more, from the stored value
  EXPECT_EQ(nextRun().Levels(), 6);
}

TEST_F(BrawnManagerTest, VolumesAreReReadFromTheStoreEveryTime) {
  EXPECT_EQ(bm().MusicValue(), 0.0f);  // the store's default, not the field's 1.0
  // Reading also copies the stored value into the public field, so the field goes from its initial
  // 1.0 to 0.
  EXPECT_EQ(bm().musicValue, 0.0f);
  bm().SetMusicValue(0.3f);
  // Written after the setter, so a volume served from the field would still be 0.3.
  store.setFloat("GameMusicValue", 0.8f);
  EXPECT_EQ(bm().MusicValue(), 0.8f);
  EXPECT_EQ(bm().musicValue, 0.8f);

  bm().SetSoundValue(0.25f);
  store.setFloat("GameSoundValue", 0.75f);
  EXPECT_EQ(bm().SoundValue(), 0.75f);
  EXPECT_EQ(bm().soundValue, 0.75f);
}

TEST_F(BrawnManagerTest, VolumeChangesStartFromTheStoredValue) {
  store.setFloat("GameMusicValue", 0.5f);
  store.setFloat("GameSoundValue", 0.5f);
  bm().musicValue = 0.9f;  // a stale field must not be the base
  bm().soundValue = 0.9f;
  // From the stored 0.5 this gives 0.75; from the stale 0.9 it would give 1.15. The sound change
  // likewise gives 0.25 instead of 0.65. These stored values and steps are exact in binary, so
  // EXPECT_EQ can compare them.
  bm().ChangeMusicValue(0.25f);
  bm().ChangeSoundValue(-0.25f);
  EXPECT_EQ(bm().musicValue, 0.75f);
  EXPECT_EQ(store.getFloat("GameMusicValue"), 0.75f);
  EXPECT_EQ(bm().soundValue, 0.25f);
  EXPECT_EQ(store.getFloat("GameSoundValue"), 0.25f);
}

// --- every write is saved at once ------------------------------------------------------------

struct SavedWriteCase {
  const char* name;
  // Runs on a fresh instance over an empty file-backed store. The check then sees a second store
  // opened on the same file, so it can't be satisfied by anything still in memory.
  std::function<void(BrawnManager&)> act;
  std::function<void(const dl::PrefStore&)> check;
};
// GoogleTest finds PrintTo by argument lookup and uses it in failure messages; without it the case
// would be printed as raw bytes.
void PrintTo(const SavedWriteCase& c, std::ostream* os) {
  *os << c.name;
}

// Doesn't build on BrawnManagerTest, because the case needs a store on a real file that it can
// close and open again.
class SavedWrite : public ::testing::TestWithParam<SavedWriteCase> {};

TEST_P(SavedWrite, SurvivesAStoreClosedWithoutItsOwnSave) {
  dl::test::TempDir dir;
  const std::string file = dir.file("prefs.db");
  dl::DeviceClock clock = dl::DeviceClock::virtualAt(dl::toLocalSeconds(kStart));
  {
    dl::PrefStore store(file);
    BrawnManager::UseServices(store, clock);
    BrawnManager::ResetInstance();
    GetParam().act(BrawnManager::Instance());
    // The instance is dropped inside the block, before the store it works on is destroyed at the
    // closing brace.
    BrawnManager::ResetInstance();
  }  // closing without save() rolls back whatever the manager left unsaved
  dl::PrefStore reopened(file);
  GetParam().check(reopened);
}

// Each store starts without keys, so a balance counts from 0. Spending 30 therefore saves -30:
// DelCoins has no floor at zero, and a caller has to check the balance first. Rows with a second
// key check that the flag or mark is saved along with the amount, so a purchase or reward can't be
// kept by halves.
INSTANTIATE_TEST_SUITE_P(
    Setters, SavedWrite,
    ::testing::Values(
        SavedWriteCase{"SetCoins", [](BrawnManager& m) { m.SetCoins(500); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getInt("TarvexCoins"), 500); }},
        SavedWriteCase{"AddCoins", [](BrawnManager& m) { m.AddCoins(30); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getInt("TarvexCoins"), 30); }},
        SavedWriteCase{"DelCoins", [](BrawnManager& m) { m.DelCoins(30); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getInt("TarvexCoins"), -30); }},
        SavedWriteCase{"DelCoinsWithItsFlag", [](BrawnManager& m) { m.DelCoins(30, "Vantorq2", 1); },
                       [](const dl::PrefStore& s) {
                         EXPECT_EQ(s.getInt("TarvexCoins"), -30);
                         EXPECT_EQ(s.getInt("Vantorq2"), 1);
                       }},
        SavedWriteCase{"AddCoinsWithItsMark", [](BrawnManager& m) { m.AddCoins(2000, "GirdBox8", 1); },
                       [](const dl::PrefStore& s) {
                         EXPECT_EQ(s.getInt("TarvexCoins"), 2000);
                         EXPECT_EQ(s.getInt("GirdBox8"), 1);
                       }},
        SavedWriteCase{"AddBrawnsWithItsMark", [](BrawnManager& m) { m.AddBrawns(3, "GirdBox5", 1); },
                       [](const dl::PrefStore& s) {
                         EXPECT_EQ(s.getInt("TestBrawns"), 3);
                         EXPECT_EQ(s.getInt("GirdBox5"), 1);
                       }},
        SavedWriteCase{"SetBrawns", [](BrawnManager& m) { m.SetBrawns(6); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getInt("TestBrawns"), 6); }},
        SavedWriteCase{"AddBrawnByTime", [](BrawnManager& m) { m.AddBrawnByTime(3); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getInt("TestBrawns"), 3); }},
        SavedWriteCase{
            "SetBrawnsTime", [](BrawnManager& m) { m.SetBrawnsTime("2026/12/22 10:00:00"); },
            [](const dl::PrefStore& s) { EXPECT_EQ(s.getString("TestBrawnsTime"), "2026/12/22 10:00:00"); }},
        SavedWriteCase{"ChangeMusicValue", [](BrawnManager& m) { m.ChangeMusicValue(0.5f); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getFloat("GameMusicValue"), 0.5f); }},
        SavedWriteCase{"SetSoundValue", [](BrawnManager& m) { m.SetSoundValue(0.25f); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getFloat("GameSoundValue"), 0.25f); }},
        SavedWriteCase{"SetLevels", [](BrawnManager& m) { m.SetLevels(3); },
                       [](const dl::PrefStore& s) { EXPECT_EQ(s.getInt("TestLevels"), 3); }},
        SavedWriteCase{"FirstRunSetup", [](BrawnManager& m) { m.FirstRunSetup(); },
                       [](const dl::PrefStore& s) {
                         // All four keys must be on disk. If the FirstTestValue flag were saved
                         // without the others, the next run would skip the setup and leave stamina
                         // and levels unset.
                         EXPECT_EQ(s.getInt("FirstTestValue"), 1);
                         EXPECT_EQ(s.getInt("TestBrawns"), 10);
                         EXPECT_EQ(s.getInt("TestLevels"), 1);
                         EXPECT_EQ(s.getString("TestBrawnsTime"), "2026/12/22 10:00:00");
                       }}),
    [](const auto& p) { return std::string(p.param.name); });

// --- changes on an unread cache --------------------------------------------------------------

struct UnreadCase {
  const char* name;
  const char* key;
  int stored;
  std::function<void(BrawnManager&)> act;
  // Returns the raw field and not the getter's result, because a getter could read the store and
  // hide a cache that was left wrong.
  std::function<int(BrawnManager&)> cached;
  int expected;
};
void PrintTo(const UnreadCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes WithParamInterface and not TestWithParam, since BrawnManagerTest already derives from Test
// and a second Test base would clash.
class ChangeOnUnreadCache : public BrawnManagerTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(ChangeOnUnreadCache, StartsFromTheStoredValue) {
  const UnreadCase& c = GetParam();
  store.setInt(c.key, c.stored);
  store.save();
  // A new instance is needed so that act is the first thing to touch the value. If it worked from
  // the unread cache, adding 100 to a stored 500 would save 100 and lose the rest; the expected
  // result is 600.
  BrawnManager& m = nextRun();
  c.act(m);
  EXPECT_EQ(c.cached(m), c.expected);
  EXPECT_EQ(store.getInt(c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Adds, ChangeOnUnreadCache,
    ::testing::Values(UnreadCase{"AddCoins", "TarvexCoins", 500, [](BrawnManager& m) { m.AddCoins(100); },
                                 [](BrawnManager& m) { return m.coins; }, 600},
                      UnreadCase{"DelCoins", "TarvexCoins", 500, [](BrawnManager& m) { m.DelCoins(100); },
                                 [](BrawnManager& m) { return m.coins; }, 400},
                      UnreadCase{"DelCoinsWithItsFlag", "TarvexCoins", 500,
                                 [](BrawnManager& m) { m.DelCoins(100, "RunItemWear1", 1); },
                                 [](BrawnManager& m) { return m.coins; }, 400},
                      UnreadCase{"AddBrawns", "TestBrawns", 7, [](BrawnManager& m) { m.AddBrawns(2); },
                                 [](BrawnManager& m) { return m.brawns; }, 9},
                      UnreadCase{"AddBrawnsWithItsMark", "TestBrawns", 7,
                                 [](BrawnManager& m) { m.AddBrawns(2, "GirdBox1", 1); },
                                 [](BrawnManager& m) { return m.brawns; }, 9},
                      UnreadCase{"AddCoinsWithItsMark", "TarvexCoins", 500,
                                 [](BrawnManager& m) { m.AddCoins(100, "GirdBox0", 1); },
                                 [](BrawnManager& m) { return m.coins; }, 600},
                      UnreadCase{"AddBrawnByTime", "TestBrawns", 7,
                                 [](BrawnManager& m) { m.AddBrawnByTime(2); },
                                 [](BrawnManager& m) { return m.brawns; }, 9}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BrawnManagerTest, MissionRewardThenPurchaseInOneRunKeepsTheReward) {
  store.setInt("TarvexCoins", 500);
  store.save();
  BrawnManager& m = nextRun();
  m.AddCoins(250);  // mission reward, before anything read the balance
  const int price = 300;
  ASSERT_GE(m.Coins(), price);
  // The stored 500 plus the reward of 250 makes 750, and the purchase leaves 450. The same number
  // in a new run shows that the cache and the store agree.
  m.DelCoins(price);
  EXPECT_EQ(m.Coins(), 450);
  EXPECT_EQ(nextRun().Coins(), 450);
}

// --- stamina ceilings ------------------------------------------------------------------------

struct CeilingCase {
  int stamina;
  int add;
  // Expected stamina after each way of adding, both starting from the same stamina. For 8 + 5 a
  // reward gives 13, while a refill stops at 10.
  int reward;  // AddBrawns
  int refill;  // AddBrawnByTime
};
void PrintTo(const CeilingCase& c, std::ostream* os) {
  *os << c.stamina << " + " << c.add;
}

class StaminaCeiling : public BrawnManagerTest, public ::testing::WithParamInterface<CeilingCase> {};

TEST_P(StaminaCeiling, RewardsHaveNoneRefillsStopAtTheMaximum) {
  const CeilingCase& c = GetParam();
  bm().SetBrawns(c.stamina);
  bm().AddBrawns(c.add);
  EXPECT_EQ(bm().Brawns(), c.reward);
  // Sets the starting stamina again, because the reward above has already changed it.
  bm().SetBrawns(c.stamina);
  bm().AddBrawnByTime(c.add);
  EXPECT_EQ(bm().Brawns(), c.refill);
  EXPECT_EQ(store.getInt("TestBrawns"), c.refill);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaminaCeiling,
                         ::testing::Values(CeilingCase{3, 2, 5, 5}, CeilingCase{8, 2, 10, 10},
                                           CeilingCase{8, 5, 13, 10}, CeilingCase{10, 1, 11, 10},
                                           // Above the cap already: a refill pulls it back down.
                                           CeilingCase{15, 0, 15, 10}, CeilingCase{15, 1, 16, 10}));

// --- first run -------------------------------------------------------------------------------

TEST_F(BrawnManagerTest, FirstRunFillsStaminaStartsTheClockAndUnlocksLevelOne) {
  // A true result means the setup ran in this call; a later run over the same store gets false.
  EXPECT_TRUE(bm().FirstRunSetup());
  EXPECT_EQ(bm().Brawns(), 10);
  EXPECT_EQ(bm().GetBrawnsTime(), "2026/12/22 10:00:00");
  EXPECT_EQ(bm().Levels(), 1);
  EXPECT_EQ(bm().Coins(), 0);
  EXPECT_EQ(store.getInt("FirstTestValue"), 1);

  // No time has passed, so the tick adds nothing, and full stamina hides the timer.
  const auto status = bm().RefillTick();
  EXPECT_EQ(status.staminaText, "10/10");
  EXPECT_FALSE(status.timerVisible);
  EXPECT_FALSE(status.staminaChanged);
}

TEST_F(BrawnManagerTest, FirstRunSetupRunsOnlyOnce) {
  ASSERT_TRUE(bm().FirstRunSetup());
  bm().SetBrawns(3);
  bm().SetLevels(6);
  // Moves time on so that a second setup would show itself by a refill clock one minute later than
  // the first.
  clock.advance(60);
  // The flag is read from the store, so even a new instance skips the setup and keeps the stamina
  // of 3 and the level of 6.
  EXPECT_FALSE(nextRun().FirstRunSetup());
  EXPECT_EQ(bm().Brawns(), 3);
  EXPECT_EQ(bm().Levels(), 6);
  EXPECT_EQ(bm().GetBrawnsTime(), "2026/12/22 10:00:00");
}

// --- refill ----------------------------------------------------------------------------------

struct RefillCase {
  const char* name;
  int stamina;
  int idleSeconds;
  int staminaAfter;
  // Counts whole periods, not the stamina gained: at 9 stamina, 15 minutes give 3 points although
  // only one fits under the cap.
  int points;  // 0: no refill, the clock keeps its start
  // True while the stamina after the tick is below 10.
  bool timerVisible;
  const char* timer;
};
void PrintTo(const RefillCase& c, std::ostream* os) {
  *os << c.name;
}

class Refill : public BrawnManagerTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(Refill, TurnsWholePeriodsIntoPointsAndRestartsTheClock) {
  const RefillCase& c = GetParam();
  // Starts the refill clock at the current virtual time. SetBrawns below changes the stamina but
  // leaves that clock alone, so idleSeconds is the exact span the tick sees.
  ASSERT_TRUE(bm().FirstRunSetup());
  bm().SetBrawns(c.stamina);
  const std::string start = bm().GetBrawnsTime();
  clock.advance(c.idleSeconds);

  const auto status = bm().RefillTick();
  EXPECT_EQ(bm().Brawns(), c.staminaAfter);
  EXPECT_EQ(store.getInt("TestBrawns"), c.staminaAfter);
  EXPECT_EQ(status.pointsAdded, c.points);
  // The flag follows the points, not a difference in stamina: a full bar that gets one point stays
  // at 10 and still reports a change.
  EXPECT_EQ(status.staminaChanged, c.points > 0);
  EXPECT_EQ(status.staminaText, std::to_string(c.staminaAfter) + "/10");
  EXPECT_EQ(status.timerVisible, c.timerVisible);
  EXPECT_EQ(status.timerText, c.timer);
  if (c.points > 0) {
    EXPECT_EQ(bm().GetBrawnsTime(), nowText());
    EXPECT_EQ(store.getString("TestBrawnsTime"), nowText());
    // After a refill the elapsed span starts again at zero, so the timer text of these rows is 0:0
    // even when seconds were left over.
    EXPECT_EQ(bm().nextGetBrawnsTime, seconds(0));
  } else {
    // Without a refill the start must stay put; moving it on each tick would keep a full period
    // from ever building up.
    EXPECT_EQ(bm().GetBrawnsTime(), start);
    EXPECT_EQ(bm().nextGetBrawnsTime, seconds(c.idleSeconds));
  }
}

// A period is 300 seconds and must be exceeded before anything is added: 300 gives no point, 301
// gives one. Past that the span is divided and rounded down, so 660 seconds give 2, 900 give 3 and
// 10807 give 36. Stamina rewarded above the cap, 15 here, falls to 10 on its first refill.
INSTANTIATE_TEST_SUITE_P(Table, Refill,
                         ::testing::Values(RefillCase{"FullExactlyOnePeriod", 10, 300, 10, 0, false, "5:0"},
                                           RefillCase{"FullJustOverOnePeriod", 10, 301, 10, 1, false, "0:0"},
                                           RefillCase{"LowShortOfAPeriod", 4, 299, 4, 0, true, "4:59"},
                                           RefillCase{"LowExactlyOnePeriod", 4, 300, 4, 0, true, "5:0"},
                                           RefillCase{"LowElevenMinutes", 4, 11 * 60, 6, 2, true, "0:0"},
                                           RefillCase{"NineFifteenMinutes", 9, 15 * 60, 10, 3, false, "0:0"},
                                           RefillCase{"RewardedAboveTheCap", 15, 301, 10, 1, false, "0:0"},
                                           RefillCase{"EmptyOverAnHour", 0, 3 * 3600 + 7, 10, 36, false,
                                                      "0:0"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BrawnManagerTest, RemainderOfAPeriodIsLostWhenTheClockRestarts) {
  ASSERT_TRUE(bm().FirstRunSetup());
  bm().SetBrawns(4);
  clock.advance(11 * 60);
  ASSERT_EQ(bm().RefillTick().pointsAdded, 2);
  ASSERT_EQ(bm().Brawns(), 6);
  // 60 s past the second period were dropped, so 240 s more is not a third point...
  clock.advance(240);
  EXPECT_EQ(bm().RefillTick().pointsAdded, 0);
  EXPECT_EQ(bm().Brawns(), 6);
  // ...it takes a full period beyond the restart.
  clock.advance(61);
  // The wait since the restart is now 240 + 61 = 301 seconds, just over one period.
  EXPECT_EQ(bm().RefillTick().pointsAdded, 1);
  EXPECT_EQ(bm().Brawns(), 7);
}

TEST_F(BrawnManagerTest, RefillClockIsReadFromTheStoreInANewRun) {
  ASSERT_TRUE(bm().FirstRunSetup());
  bm().SetBrawns(2);
  clock.advance(3600);  // the game was closed for an hour
  // The new instance has no clock text in memory, so the hour can only be measured from the stored
  // start: 3600 / 300 is 12 points, and 2 + 12 is capped at 10.
  BrawnManager& m = nextRun();
  const auto status = m.RefillTick();
  EXPECT_EQ(status.pointsAdded, 12);
  EXPECT_EQ(m.Brawns(), 10);
}

TEST_F(BrawnManagerTest, ClockStartInTheFutureWaitsInsteadOfTakingPoints) {
  ASSERT_TRUE(bm().FirstRunSetup());
  bm().SetBrawns(4);
  const std::string future = dl::formatDateTime(clock.now() + 600);  // the device clock went back 10 min
  bm().SetBrawnsTime(future);

  // The elapsed span is negative here. It shows as 0:0 and adds nothing, and the future start is
  // kept, so refilling waits until the clock has caught up.
  auto status = bm().RefillTick();
  EXPECT_EQ(status.pointsAdded, 0);
  EXPECT_EQ(status.timerText, "0:0");
  EXPECT_TRUE(status.timerVisible);
  EXPECT_EQ(bm().nextGetBrawnsTime, seconds(0));
  EXPECT_EQ(bm().Brawns(), 4);
  EXPECT_EQ(bm().GetBrawnsTime(), future);

  // The first 600 seconds only reach the stored start; the 301 after it make one point.
  clock.advance(600 + 301);
  status = bm().RefillTick();
  EXPECT_EQ(status.pointsAdded, 1);
  EXPECT_EQ(bm().Brawns(), 5);
}

TEST_F(BrawnManagerTest, UnreadableClockTextRestartsTheClockWithAWarning) {
  // The last text has the shape of a date-time but an impossible month and day, so the parts must
  // be range-checked as well as found.
  for (const char* text : {"", "yesterday", "2026/13/40 10:00:00"}) {
    SCOPED_TRACE(text);
    dl::log::clearTail();
    store.setString("TestBrawnsTime", text);
    // The new instance comes after the store write, because a clock text already cached by the
    // previous row would hide this one.
    BrawnManager& m = nextRun();
    m.SetBrawns(4);
    // Long enough for 3 points if the bad text were taken as some earlier time, so 0 points shows
    // that no span was counted.
    clock.advance(1000);
    const auto status = m.RefillTick();
    EXPECT_EQ(status.pointsAdded, 0);
    EXPECT_EQ(m.Brawns(), 4);
    EXPECT_EQ(m.GetBrawnsTime(), nowText());
    EXPECT_EQ(store.getString("TestBrawnsTime"), nowText());
    // The message quotes the rejected text and the new start. On failure the newest log line is
    // printed to show what was logged instead.
    EXPECT_TRUE(dl::log::contains("economy: refill clock \"" + std::string(text) +
                                  "\" is not a date-time; restarting it at " + nowText()))
        << (dl::log::tail(1).empty() ? "(log empty)" : dl::log::tail(1).back());
    // From there it counts normally.
    clock.advance(301);
    EXPECT_EQ(m.RefillTick().pointsAdded, 1);
  }
}

struct TimerCase {
  int seconds;
  const char* text;
};
void PrintTo(const TimerCase& c, std::ostream* os) {
  *os << c.seconds << " s";
}

class TimerText : public ::testing::TestWithParam<TimerCase> {};

// FormatTimer is called without an instance, so this suite needs no store or clock.
TEST_P(TimerText, IsMinuteComponentColonSecondsWithoutLeadingZeros) {
  EXPECT_EQ(BrawnManager::FormatTimer(seconds(GetParam().seconds)), GetParam().text);
}

// Neither part is padded, so 65 seconds read 1:5. Hours and days are dropped, not added to the
// minutes: 3661 seconds are 1 h 1 min 1 s and read 1:1, and a day plus 125 seconds reads 2:5.
INSTANTIATE_TEST_SUITE_P(Spans, TimerText,
                         ::testing::Values(TimerCase{0, "0:0"}, TimerCase{5, "0:5"}, TimerCase{60, "1:0"},
                                           TimerCase{65, "1:5"}, TimerCase{245, "4:5"},
                                           TimerCase{299, "4:59"}, TimerCase{600, "10:0"},
                                           TimerCase{3599, "59:59"},
                                           // The minute component wraps at the hour.
                                           TimerCase{3600, "0:0"}, TimerCase{3661, "1:1"},
                                           TimerCase{86400 + 125, "2:5"}));

TEST_F(BrawnManagerTest, TickShowsTheElapsedSpanWhileWaiting) {
  ASSERT_TRUE(bm().FirstRunSetup());
  bm().SetBrawns(7);
  // Less than a period, so no refill resets the span: 245 seconds are 4 minutes and 5 seconds. The
  // timer counts up from the last start, not down to the next point.
  clock.advance(245);
  const auto status = bm().RefillTick();
  EXPECT_EQ(status.timerText, "4:5");
  EXPECT_TRUE(status.timerVisible);
  EXPECT_EQ(status.staminaText, "7/10");
}

}  // namespace
}  // namespace game
