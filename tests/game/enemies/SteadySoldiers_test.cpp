// Soldiers fighting allocate nothing once warmed up: sight lines, bursts from the pool, the
// evasive walk over the navmesh, the chase, the upper-body aim and the hits on the player.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/enemies/AI.h"
#include "game/match/CNController.h"
#include "tests/game/enemies/SoldierWorld.h"
#include "tests/support/CountingNew.h"

namespace game {
namespace {

class SteadySoldiersTest : public SoldierWorld {};

TEST_F(SteadySoldiersTest, AFightAllocatesNothing) {
  floor();
  box({6.0f, 1.75f, 12.0f}, {0.4f, 3.5f, 6.0f});  // cover to chase round
  bake();
  CNController& p = player({0.0f, 0.0f, 0.0f});
  // The sound module's play log grows with every sound; it is not what this test is about.
  p.painSound.clear();
  p.HP = p.hp = 99999;  // lives through it; the HP text stays short
  std::vector<AI*> soldiers;
  for (const dl::Vec3 at :
       {dl::Vec3(0, 0, 20), dl::Vec3(-12, 0, 18), dl::Vec3(14, 0, 16), dl::Vec3(4, 0, 8)}) {
    AI& ai = soldier(at, soldiers.size() % 2 ? "Enemies/terror02" : "Enemies/terror01");
    ai.fireSound.clear();
    soldiers.push_back(&ai);
  }
  // The player steps out and back behind the cover now and then, so the soldiers see him, lose
  // him, chase and attack again.
  int frameNo = 0;
  auto fight = [&] {
    if (frameNo % 200 == 0) movePlayer(frameNo % 400 == 0 ? dl::Vec3(0, 0, 0) : dl::Vec3(9, 0, 12));
    ++frameNo;
    frame();
  };
  for (int i = 0; i < 1200; ++i) fight();  // warm up: every state visited, every pooled shot made
  // and every digit the HP label may show drawn once (the font caches glyphs as it meets them)
  CNController::textHP->text = "0123456789/";
  fight();

  bool walked = false, chased = false, attacked = false;
  dl::test::allocationCount = 0;
  dl::test::countingAllocations = true;
  for (int i = 0; i < 600; ++i) {
    fight();
    for (const AI* ai : soldiers) {
      walked |= ai->state == AI::State::MOVING;
      chased |= ai->state == AI::State::GOTOLASTESTTARGET;
      attacked |= ai->state == AI::State::ATTACK;
    }
  }
  dl::test::countingAllocations = false;
  EXPECT_EQ(dl::test::allocationCount.load(), 0);
  EXPECT_TRUE(walked && chased && attacked) << "the counted frames saw every fighting state";
  EXPECT_LT(p.hp, p.HP) << "and the player was hit";
}

}  // namespace
}  // namespace game
