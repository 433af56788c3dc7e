// The match record's start values and what a fresh match resets.
#include "game/base/Static.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class StaticTest : public ::testing::Test {
 protected:
  void SetUp() override { Static::restoreStartValues(); }
  void TearDown() override { Static::restoreStartValues(); }
};

TEST_F(StaticTest, ProgramStartValues) {
  EXPECT_TRUE(Static::isMissionMode);
  EXPECT_EQ(Static::score, 0);
  EXPECT_FLOAT_EQ(Static::sensitivity, 0.5f);
  EXPECT_EQ(Static::numGrenade, 3);
  EXPECT_EQ(Static::hasGun, (std::array<bool, 6>{true, true, true, true, true, true}))
      << "before the weapon screen has run, every gun counts as owned";
  EXPECT_EQ(Static::bullet, (std::array<int, 6>{100, 50, 50, 60, 50, 5}));
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(Static::mapCurrent, 1);
  EXPECT_EQ(Static::sceneMissionName, "scene01a");
  EXPECT_EQ(Static::sceneName, "scene1");
  EXPECT_EQ(Static::numKilledEnemy, 0);
  EXPECT_TRUE(Static::autoFire);
}

TEST_F(StaticTest, ResetParamRestoresAmmunitionGrenadesScoreAndLevelOnly) {
  Static::isMissionMode = false;
  Static::score = 900;
  Static::sensitivity = 0.8f;
  Static::numGrenade = 0;
  Static::hasGun = {true, false, true, false, false, false};
  Static::bullet = {1, 2, 3, 4, 5, 6};
  Static::level = 7;
  Static::mapCurrent = 3;
  Static::sceneMissionName = "scene03a";
  Static::sceneName = "scene02b";
  Static::numKilledEnemy = 12;
  Static::autoFire = false;

  Static::resetParam();

  EXPECT_EQ(Static::score, 0);
  EXPECT_EQ(Static::bullet, (std::array<int, 6>{100, 50, 50, 60, 50, 5}));
  EXPECT_EQ(Static::numGrenade, 3);
  EXPECT_EQ(Static::level, 1);
  // Untouched: mode, ownership, kill count (the spawners reset it), sensitivity, aim switch, names.
  EXPECT_FALSE(Static::isMissionMode);
  EXPECT_EQ(Static::hasGun, (std::array<bool, 6>{true, false, true, false, false, false}));
  EXPECT_EQ(Static::numKilledEnemy, 12);
  EXPECT_FLOAT_EQ(Static::sensitivity, 0.8f);
  EXPECT_FALSE(Static::autoFire);
  EXPECT_EQ(Static::mapCurrent, 3);
  EXPECT_EQ(Static::sceneMissionName, "scene03a");
  EXPECT_EQ(Static::sceneName, "scene02b");
}

TEST_F(StaticTest, ResetParamGivesANewArrayNotTheOldOneRefilledLater) {
  // A copy kept before the reset (as a firearm's view of the totals might be) stays as it was.
  Static::bullet[0] = 3;
  const std::array<int, 6> before = Static::bullet;
  Static::resetParam();
  EXPECT_EQ(before[0], 3);
  EXPECT_EQ(Static::bullet[0], 100);
}

}  // namespace
}  // namespace game
