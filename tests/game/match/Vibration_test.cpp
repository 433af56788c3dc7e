// The position shaker: it moves while shaking and always ends at its rest position.
#include "game/match/Vibration.h"

#include "engine/core/Random.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

// Puts a Vibration component on an object in a test world and measures how far its position strays
// from a fixed rest point. Each test gets its object from shaker(), lets frames or seconds pass,
// then compares the position with rest. The end position is compared for exact equality, so even a
// tiny leftover offset fails. The last test moves the object first, because the rest position is
// the one held when shaking starts.
class VibrationTest : public test::MatchWorld {
 protected:
  // The object is inactive while the component is added and its fields are set. Activating it last
  // lets vibrateOnAwake take effect with the final distance and count, so isShaking() can be
  // checked as soon as this returns.
  Vibration& shaker(bool onAwake, int shakes, bool continuous = false) {
    dl::SceneObject& o = world.createObject("Sign");
    o.setActive(false);
    o.transform().setPosition(rest);
    auto& v = o.addComponent<Vibration>();
    v.vibrateOnAwake = onAwake;
    v.startingShakeDistance = {0.2f, 0.1f, 0.0f};
    v.numberOfShakes = shakes;
    v.shakeContinuous = continuous;
    o.setActive(true);
    return v;
  }
  float offRest(const Vibration& v) { return glm::distance(v.transform().position(), rest); }

  const dl::Vec3 rest{1, 2, 3};
};

TEST_F(VibrationTest, ShakesThenEndsAtRest) {
  struct Case {
    int shakes;
    double lasts;  // seconds it takes, with room for whole frames
  };
  // One shake is a full sine turn: 2 pi / 60 s, plus a frame.
  const Case cases[] = {{8, 8 * 0.13}, {2, 2 * 0.13}, {1, 0.13}};
  for (const Case& c : cases) {
    Vibration& v = shaker(true, c.shakes);
    EXPECT_TRUE(v.isShaking());
    float most = 0.0f;
    // The largest offset of four frames is kept, because a single frame could fall where the sine
    // is close to zero.
    for (int i = 0; i < 4; ++i) {
      frame();
      most = std::max(most, offRest(v));
    }
    EXPECT_GT(most, 0.01f) << c.shakes << " shakes move it";
    // This time comes on top of the four frames above. Eight shakes get 1.04 s here, while their
    // sine turns take about 0.84 s.
    seconds(c.lasts);
    EXPECT_FALSE(v.isShaking()) << c.shakes;
    EXPECT_EQ(v.transform().position(), rest) << "back at rest exactly";
    world.destroy(v.object());
    frame();
  }
}

TEST_F(VibrationTest, NothingToShakeEndsAtOnce) {
  Vibration& v = shaker(true, 0);
  EXPECT_FALSE(v.isShaking());
  EXPECT_EQ(v.transform().position(), rest);
  Vibration& still = shaker(false, 8);
  frames(5);
  EXPECT_FALSE(still.isShaking()) << "not started without vibrateOnAwake";
  EXPECT_EQ(still.transform().position(), rest);
}

TEST_F(VibrationTest, StopPutsItBackWhereverItIs) {
  Vibration& v = shaker(true, 8, true);
  // Eight counted shakes would be over after about 0.84 s, so still shaking after 3 s shows that
  // the count does not end a continuous run.
  seconds(3.0);
  EXPECT_TRUE(v.isShaking()) << "continuous shaking goes on";
  frame();
  v.StopShaking();
  EXPECT_FALSE(v.isShaking());
  EXPECT_EQ(v.transform().position(), rest);
  // Further frames show that no later update moves the object again.
  frames(3);
  EXPECT_EQ(v.transform().position(), rest);
}

TEST_F(VibrationTest, StartingAgainTakesTheCurrentPlaceAsRest) {
  Vibration& v = shaker(false, 3);
  const dl::Vec3 moved{5, 0, 0};
  v.transform().setPosition(moved);
  v.StartShaking();
  EXPECT_EQ(v.originalPosition, moved);
  seconds(1.0);
  EXPECT_EQ(v.transform().position(), moved);

  // A fixed seed makes the random shake the same in every run.
  dl::Random::seed(11);
  v.StartShakingRandom(0.05f, 0.1f, 1.0f, 2.0f);
  EXPECT_TRUE(v.isShaking());
  seconds(2.0);  // at most numberOfShakes + 1 shakes, each a little slower at worst
  EXPECT_FALSE(v.isShaking());
  EXPECT_EQ(v.transform().position(), moved);
}

}  // namespace
}  // namespace game
