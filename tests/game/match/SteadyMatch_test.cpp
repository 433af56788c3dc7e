// A running match allocates nothing once warmed up: the player walks and aims, hit effects and
// floating texts cycle through the pool, the HUD lays out and the looks turn.
#include <gtest/gtest.h>

#include "engine/input/Joystick.h"
#include "engine/ui/Text.h"
#include "tests/support/CountingNew.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

class SteadyMatchTest : public test::MatchWorld {};

TEST_F(SteadyMatchTest, WalkingAimingAndPooledEffectsAllocateNothing) {
  floor(400.0f);
  write("templates/Test/Pool.json", R"({"name": "Pool", "components": [{"type": "ObjectPooler", "fields": {
    "itemsToPool": [{"objectToPool": "Effects/Blood", "amountToPool": 70, "shouldExpand": false},
                    {"objectToPool": "Effects/Explosion", "amountToPool": 4, "shouldExpand": false},
                    {"objectToPool": "Effects/TextEffect", "amountToPool": 4, "shouldExpand": false}]}}]})");
  make("Test/Pool");
  make("Match/PracticeTarget", {2, 0, 30});
  CNController& p = player();
  p.concrete.clear();  // the sound module's play log is not this test's business
  frames(5);
  world.findWithTag("Move")->getComponent<dl::Joystick>()->hold({0.3f, 1});
  world.findWithTag("Shoot")->getComponent<dl::Joystick>()->hold({0.2f, 0});

  int frameNo = 0;
  auto fight = [&] {
    // A hit effect every frame, a blast and a floating text now and then.
    if (dl::SceneObject* blood = ObjectPooler::SharedInstance->GetPooledObject("Blood")) {
      blood->transform().setPosition(p.transform().position() + dl::Vec3(0, 0, 5));
      blood->setActive(true);
    }
    if (frameNo % 40 == 0)
      if (dl::SceneObject* blast = ObjectPooler::SharedInstance->GetPooledObject("Explosion"))
        blast->setActive(true);
    if (frameNo % 25 == 0)
      if (dl::SceneObject* o = ObjectPooler::SharedInstance->GetPooledObject("TextEffect")) {
        auto* t = o->getComponent<TextEffect>();
        t->pos3D = p.transform().position() + p.transform().forward() * 10.0f;
        t->timeShowText = 2.2f;
        t->text->text = frameNo % 50 == 0 ? "+80" : "+500 HP";
        o->setActive(true);
      }
    ++frameNo;
    frame();
  };
  for (int i = 0; i < 300; ++i) fight();  // warm up: every copy used, every label drawn

  dl::test::allocationCount = 0;
  dl::test::countingAllocations = true;
  for (int i = 0; i < 200; ++i) fight();
  dl::test::countingAllocations = false;
  EXPECT_EQ(dl::test::allocationCount.load(), 0);
  EXPECT_TRUE(p.isMoving);
}

}  // namespace
}  // namespace game
