// A boss on the prowl allocates nothing once warmed up: sight lines, the walk and the run on the
// agent, the charge with its stuck test, slams, volleys from the pool and the health bar.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/base/PoolKeys.h"
#include "game/enemies/AIBigBoss.h"
#include "game/match/CNController.h"
#include "game/match/ObjectPooler.h"
#include "tests/game/enemies/BossWorld.h"
#include "tests/support/CountingAllocations.h"  // the program's allocator counts (SteadySoldiers_test.cpp)

namespace game {
namespace {

class SteadyBossTest : public BossWorld {};

TEST_F(SteadyBossTest, AHuntAllocatesNothing) {
  field();
  box({10.0f, 2.0f, 10.0f}, {0.5f, 4.0f, 12.0f});  // cover to hide behind
  bake();
  CNController& p = bossPlayer({0.0f, 0.0f, 15.0f});
  p.painSound.clear();
  p.HP = p.hp = 99999;
  AIBigBoss& b = boss({0.0f, 0.0f, 0.0f});
  b.hahaSound.clear();  // the sound module's play log grows with every sound
  // The player shows himself, comes close, and hides now and then.
  const dl::Vec3 spots[] = {{0, 0, 15}, {2, 0, 3}, {14, 0, 10}, {-6, 0, 12}};
  int frameNo = 0;
  auto hunt = [&] {
    if (frameNo % 150 == 0) movePlayer(spots[(frameNo / 150) % 4]);
    ++frameNo;
    frame();
  };
  for (int i = 0; i < 1800; ++i) hunt();
  CNController::textHP->text = "0123456789/";
  hunt();

  bool charged = false, wandered = false, slammed = false, threw = false;
  dl::test::allocationCount = 0;
  dl::test::countingAllocations = true;
  for (int i = 0; i < 600; ++i) {
    hunt();
    charged |= b.state == AIBigBoss::STATEBOSS::ATTACK;
    wandered |= b.state == AIBigBoss::STATEBOSS::WALK || b.state == AIBigBoss::STATEBOSS::GOTOLASTPOSTARGET;
    slammed |= b.attacking;
    for (const dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects)
      threw |= o->activeSelf() && o->compareTag(pool::kBossPumpkin);
  }
  dl::test::countingAllocations = false;
  EXPECT_EQ(dl::test::allocationCount.load(), 0);
  EXPECT_TRUE(charged && wandered && slammed && threw)
      << "the counted frames saw it charge, wander, slam and throw";
}

}  // namespace
}  // namespace game
