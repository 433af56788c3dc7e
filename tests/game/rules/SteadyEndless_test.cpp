// The endless waves allocate nothing from frame to frame once warmed up: enemies come out of the
// pool and go back, the clock is read and the timers run.
#include <gtest/gtest.h>

#include "tests/game/rules/EndlessScene.h"
#include "tests/support/CountingNew.h"

namespace game {
namespace {

class SteadyEndlessTest : public test::EndlessScene {};

TEST_F(SteadyEndlessTest, SpawnsFromThePoolAllocateNothing) {
  // A long level with no drops (each is a new pickup) and no level-up (new texts): what is left
  // is the spawner's own frame and the pool's enemies coming and going.
  load(R"("extraEnemy": 1000, "timeInterval": 1000000, "spawnAfter": 0, "firstCanActive": 4)");
  int cleared = 0;
  auto play = [&] {
    // Every half second the oldest enemy out dies and puts itself away.
    for (int i = 0; i < 25; ++i) frame();
    std::vector<dl::SceneObject*> out = enemies();
    if (out.size() >= 4) {
      out[0]->setActive(false);
      SpawEnemy::numEnemyActived -= 1;
      ++cleared;
    }
  };
  for (int i = 0; i < 40; ++i) play();  // warm up: every copy out once, every label drawn

  const int before = spawner().numEnemy;
  std::vector<dl::SceneObject*> reserve;
  reserve.reserve(16);
  dl::test::allocationCount = 0;
  dl::test::countingAllocations = true;
  for (int i = 0; i < 40; ++i) {
    for (int f = 0; f < 25; ++f) frame();
    // The check itself must not allocate: find the enemies out by hand.
    reserve.clear();
    for (dl::SceneObject* o : ObjectPooler::SharedInstance->pooledObjects)
      if (o->activeSelf() && o->tag().rfind("Enemy", 0) == 0 && reserve.size() < reserve.capacity())
        reserve.push_back(o);
    if (reserve.size() >= 4) {
      reserve[0]->setActive(false);
      SpawEnemy::numEnemyActived -= 1;
      ++cleared;
    }
  }
  dl::test::countingAllocations = false;
  EXPECT_EQ(dl::test::allocationCount.load(), 0);
  EXPECT_GT(before - spawner().numEnemy, 10) << "enemies kept coming while counted";
  EXPECT_GT(cleared, 10);
}

}  // namespace
}  // namespace game
