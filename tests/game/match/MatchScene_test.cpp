// A small match scene built from the templates: the player listed before its HUD still finds
// it, aims at the practice target and walks into a pickup that feeds the gun and floats a text.
#include "engine/input/Joystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/PracticeTarget.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

// The arena lists the player first and the canvas, pool and sounds after it, so the HUD lookup has
// to work whatever the scene order. The ground's top is at y = 0, and the pistol at z = 4 and the
// target at z = 15 stand straight ahead of the player.
class MatchSceneTest : public test::MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    write("scenes/arena.json", R"({"objects": [
      {"template": "Match/Player", "position": [0, 1.25, 0]},
      {"name": "Ground", "tag": "Terrain", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
      {"template": "Match/Canvas"},
      {"template": "Match/Pool"},
      {"template": "Match/AudioEffect"},
      {"template": "Items/Pistol", "position": [0, 0, 4]},
      {"template": "Match/PracticeTarget", "position": [0, 0, 15]}
    ]})");
    // loadSceneNow gets only a name, so the source that resolves it has to be set first.
    world.setSceneSource(&res);
    ASSERT_TRUE(world.loadSceneNow("arena"));
  }
};

TEST_F(MatchSceneTest, PlayerAimsWalksAndPicksUp) {
  frame();
  CNController* p = CNController::ins.get();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(CNController::textHP, nullptr) << "the HUD after the player in the scene is found";
  EXPECT_EQ(CNController::textHP->text, "800/800");
  EXPECT_EQ(CNController::textLevel->text, "Level 1");
  EXPECT_EQ(p->imgTarget->color, dl::Color(1, 0, 0, 1)) << "the practice target is an enemy";

  // The stick stays pushed forward until releaseHold, so the whole second is spent walking towards
  // the pistol at z = 4.
  world.findWithTag("Move")->getComponent<dl::Joystick>()->hold({0, 1});
  seconds(1.0);
  world.findWithTag("Move")->getComponent<dl::Joystick>()->releaseHold();
  frame();
  // The floating text below reports +80, which fits a count of 100 before the pickup.
  EXPECT_EQ(Static::bullet[0], 180) << "walked into the pistol ammunition";
  EXPECT_EQ(world.find("ItemPistol"), nullptr);
  EXPECT_EQ(played("Sounds/Pickup"), 1);
  // Floating texts that are put away may hang under the same parent, so only an active child
  // counts as the one shown.
  dl::SceneObject* shown = nullptr;
  for (dl::Transform* t : world.find("Canvas/HPEnemy")->transform().children())
    if (t->object().activeSelf()) shown = &t->object();
  ASSERT_NE(shown, nullptr) << "a floating text under the HUD";
  EXPECT_EQ(shown->getComponent<dl::Text>()->text, "+80 bullet PISTOL");
  EXPECT_GE(played("Sounds/Footstep2"), 1);

  // Sends the damage message directly, with no shot fired. A count of exactly 1 also shows that
  // nothing hit the target during the walk.
  world.sendMessage(*world.find("PracticeTarget"), "damage", 25);
  EXPECT_EQ(world.find("PracticeTarget")->getComponent<PracticeTarget>()->hits, 1);
  EXPECT_EQ(logged("practice target hit 1"), 1);
}

}  // namespace
}  // namespace game
