// The practice target: counts hits, flashes and wobbles, and never falls.
#include "game/match/PracticeTarget.h"

#include "engine/render/MeshRenderer.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

class TargetTest : public test::MatchWorld {};

TEST_F(TargetTest, HitsAreCountedAndLoggedAndTheTargetStays) {
  dl::SceneObject& o = make("Match/PracticeTarget", {0, 0, 10});
  auto& target = *o.getComponent<PracticeTarget>();
  EXPECT_EQ(o.tag(), "Enemy");
  EXPECT_NE(o.getComponent<dl::BoxCollider>(), nullptr);
  ASSERT_NE(target.board, nullptr);
  // Colour and pose are saved before the first hit, because the checks in the loop compare with
  // them exactly.
  const dl::Color rest = target.board->color;
  const dl::Quat pose = target.board->transform().localRotation();
  for (int i = 1; i <= 3; ++i) {
    world.sendMessage(o, "damage", 40);
    EXPECT_EQ(target.hits, i);
    EXPECT_EQ(logged("practice target hit " + std::to_string(i)), 1);
    EXPECT_EQ(target.board->color, target.flashColor);
    // A few frames let the wobble move the board, and the half second afterwards lets it settle,
    // so the next hit starts from rest again.
    frames(3);
    EXPECT_NE(target.board->transform().localRotation(), pose) << "wobbles";
    seconds(0.5);
    EXPECT_EQ(target.board->color, rest) << "the flash fades";
    EXPECT_EQ(target.board->transform().localRotation(), pose) << "and the wobble settles";
  }
  // Three hits of 40 make 120. The total is read before the huge hit below, which exists only to
  // show that no amount removes the target.
  EXPECT_EQ(target.damageTaken, 120);
  world.sendMessage(o, "damage", 100000);
  frame();
  EXPECT_TRUE(o.activeSelf()) << "never dies";
}

}  // namespace
}  // namespace game
