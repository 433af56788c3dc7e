// The keyboard walker: speed by the keys, the one-frame shift boost, and keeping to the
// ground two metres ahead.
#include "game/match/PlayerControl.h"

#include "tests/support/MatchWorld.h"

namespace game {
namespace {

class WalkerTest : public test::MatchWorld {
 protected:
  PlayerControl& walker(dl::Vec3 at = dl::Vec3(0.0f)) {
    dl::SceneObject& o = world.createObject("Walker");
    o.transform().setPosition(at);
    return o.addComponent<PlayerControl>();
  }
  void key(const char* name, bool down) { queue.push(dl::KeyInput{name, down}); }
};

TEST_F(WalkerTest, KeysWalkAtTheSpeedAlongTheBodysAxes) {
  floor();
  struct Case {
    const char* key;
    dl::Vec3 perSecond;
  };
  const Case cases[] = {
      {"w", {0, 0, 10}}, {"up", {0, 0, 10}}, {"s", {0, 0, -10}}, {"d", {10, 0, 0}}, {"left", {-10, 0, 0}}};
  for (const Case& c : cases) {
    PlayerControl& w = walker();
    frame();
    EXPECT_FLOAT_EQ(w.walk, 10.0f) << "walk takes the speed at start";
    key(c.key, true);
    frame();
    const dl::Vec3 from = w.transform().position();
    seconds(1.0);
    const dl::Vec3 moved = w.transform().position() - from;
    EXPECT_NEAR(moved.x, c.perSecond.x, 0.01f) << c.key;
    EXPECT_NEAR(moved.z, c.perSecond.z, 0.01f) << c.key;
    EXPECT_NEAR(w.transform().position().y, 0.0f, 1e-4f) << "on the floor";
    key(c.key, false);
    frame();
    world.destroy(w.object());
    frame();
  }
}

TEST_F(WalkerTest, ShiftBoostsOnlyTheFrameItGoesDown) {
  floor();
  PlayerControl& w = walker();
  key("w", true);
  frames(2);
  const float z0 = w.transform().position().z;
  key("left shift", true);
  frame();
  EXPECT_NEAR(w.transform().position().z - z0, 10 * 1.5f * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(w.speed, 15.0f);
  const float z1 = w.transform().position().z;
  frame();  // shift still held
  EXPECT_NEAR(w.transform().position().z - z1, 10 * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(w.speed, 10.0f);
}

TEST_F(WalkerTest, KeepsToTheGroundAheadAndHoldsItsHeightPastTheEdge) {
  dl::SceneObject& platform = world.createObject("Platform");
  platform.transform().setPosition({0, 0.5f, 0});
  platform.addComponent<dl::BoxCollider>().size = {20, 1, 20};  // top at 1, ends at z = 10
  dl::SceneObject& step = world.createObject("Step");
  step.transform().setPosition({0, 1.2f, 6});
  step.addComponent<dl::BoxCollider>().size = {4, 0.4f, 2};  // top at 1.4, from z = 5 to 7
  PlayerControl& w = walker({0, 1, 0});
  key("w", true);
  frame();
  EXPECT_NEAR(w.transform().position().y, 1.0f, 1e-3f);
  seconds(0.35);  // z about 3.7: the point ahead is on the step
  EXPECT_NEAR(w.transform().position().y, 1.4f, 1e-3f) << "climbs before it gets there";
  seconds(0.3);  // z about 6.7: the point ahead is past it
  EXPECT_NEAR(w.transform().position().y, 1.0f, 1e-3f) << "and comes down again";
  seconds(0.3);  // z about 9.7: nothing under the point 2 m ahead
  EXPECT_GT(w.transform().position().z, 9.0f);
  EXPECT_NEAR(w.transform().position().y, 1.0f, 1e-3f) << "no ground ahead keeps the height";
}

}  // namespace
}  // namespace game
