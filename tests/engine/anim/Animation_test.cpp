// Playing states on a rig: weights over time, directions, wrap modes, layers with mixing
// transforms, and what game code reads back (is-playing, lengths, order).
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestRig.h"

namespace dl {
namespace {

using test::holdClip;
using test::Rig;
using test::slideClip;

// Runs `seconds` of frames; single ticks are capped at the world's maximum frame time.
void run(World& world, double seconds, double step = 0.05) {
  // The tolerance stops rounding in the summed `t` from adding one more tiny tick at the end, and
  // the min trims the last step: 0.12 s runs as 0.05, 0.05 and 0.02.
  for (double t = 0.0; t + 1e-9 < seconds; t += step) world.tick(std::min(step, seconds - t));
}

// Member order matters: the system and the rig are built from the world, and `anim` refers into
// the rig. Destruction runs the other way, so the world outlives both.
class AnimationTest : public ::testing::Test {
 protected:
  // Several tests search or count log lines, so lines left by earlier tests must be gone first.
  void SetUp() override { log::clearTail(); }
  World world;
  Animations animations{world};
  Rig rig{world};
  Animation& anim = *rig.anim;
};

// ---- weights over time ------------------------------------------------------------------------

struct Weights {
  // Rows must be in ascending order, because the test only ticks forward from one row to the next.
  // A row at 0.0 is checked straight after the operation, before any tick.
  double at;  // seconds after the operation
  float idle, walk, wave;
  // Kept apart from the weights because the two can disagree: a state stopped by play keeps weight
  // 1, and a state blended to 0 goes on playing.
  bool idlePlaying, walkPlaying, wavePlaying;
};

// The name becomes part of the test's name, so it has to be unique in the suite and made of
// letters, digits or underscores.
struct WeightCase {
  const char* name;
  std::function<void(Animation&)> operation;
  std::vector<Weights> expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WeightCase. Failures then show the case's name instead of the object's bytes.
void PrintTo(const WeightCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds the parameter without a second ::testing::Test base, which the fixture
// already has.
class WeightTimeline : public AnimationTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(WeightTimeline, WeightsAndPlayingFollowTheOperation) {
  // idle and walk on layer 0, wave on layer 1; idle and wave are playing when the operation runs.
  anim.addClip(holdClip("idle", 2.0f, 0.0f, {"Hips"}));
  // Added but not started, so the fading cases see walk rise from weight 0.
  anim.addClip(holdClip("walk", 2.0f, 1.0f, {"Hips"}));
  // A layer of its own is what lets the cases tell StopSameLayer from StopAll.
  anim.addClip(holdClip("wave", 2.0f, 2.0f, {"Hips/Spine/RightArm"}))->setLayer(1);
  // Has to come before the blend: play without a mode stops the other states on every layer, so it
  // would end wave if it ran second.
  anim.play("idle");
  anim.blend("wave", 1.0f, 0.0f);
  world.tick(0.1);

  GetParam().operation(anim);
  double elapsed = 0.0;
  for (const Weights& w : GetParam().expected) {
    // Advances in 0.05 s steps up to the row's time: from a row at 0.25 to one at 0.45 takes four
    // ticks. The tolerance keeps rounding in `elapsed` from adding a fifth.
    while (elapsed + 1e-9 < w.at) {
      world.tick(0.05);
      elapsed += 0.05;
    }
    SCOPED_TRACE(testing::Message() << "at " << w.at << " s");
    EXPECT_NEAR(anim.state("idle")->weight(), w.idle, 1e-4f);
    EXPECT_NEAR(anim.state("walk")->weight(), w.walk, 1e-4f);
    EXPECT_NEAR(anim.state("wave")->weight(), w.wave, 1e-4f);
    EXPECT_EQ(anim.isPlaying("idle"), w.idlePlaying);
    EXPECT_EQ(anim.isPlaying("walk"), w.walkPlaying);
    EXPECT_EQ(anim.isPlaying("wave"), w.wavePlaying);
  }
}

// The cross fade rows follow from a 0.5 s linear fade: at 0.25 s each weight is halfway, at 0.45 s
// nine tenths are done (0.1 and 0.9), and at 0.5 s the old state reaches 0 and stops. Play and
// zero-length fades set the new weight at once and leave the stopped state's weight at 1.
INSTANTIATE_TEST_SUITE_P(Operations, WeightTimeline,
                         ::testing::Values(WeightCase{"PlayStopsEveryOtherState",
                                                      [](Animation& a) { a.play("walk"); },
                                                      {{0.0, 1, 1, 1, false, true, false},
                                                       {0.5, 1, 1, 1, false, true, false}}},
                                           WeightCase{
                                               "PlayStopSameLayerKeepsOtherLayers",
                                               [](Animation& a) { a.play("walk", PlayMode::StopSameLayer); },
                                               {{0.0, 1, 1, 1, false, true, true}}},
                                           WeightCase{"CrossFadeMovesBothWeightsLinearlyThenStopsTheOld",
                                                      [](Animation& a) { a.crossFade("walk", 0.5f); },
                                                      {{0.0, 1, 0, 1, true, true, true},
                                                       {0.25, 0.5f, 0.5f, 1, true, true, true},
                                                       {0.45, 0.1f, 0.9f, 1, true, true, true},
                                                       {0.5, 0, 1, 1, false, true, true},
                                                       {1.0, 0, 1, 1, false, true, true}}},
                                           WeightCase{"CrossFadeStopAllAlsoFadesOtherLayers",
                                                      [](Animation& a) {
                                                        // With StopAll, wave fades from 1 together with idle
                                                        // although it is on another layer: 0.5 after half
                                                        // the time, then 0 and stopped.
                                                        a.crossFade("walk", 0.5f, PlayMode::StopAll);
                                                      },
                                                      {{0.25, 0.5f, 0.5f, 0.5f, true, true, true},
                                                       {0.5, 0, 1, 0, false, true, false}}},
                                           WeightCase{"CrossFadeOfZeroLengthIsPlay",
                                                      [](Animation& a) { a.crossFade("walk", 0.0f); },
                                                      {{0.0, 1, 1, 1, false, true, true}}},
                                           WeightCase{"BlendFadesOneStateAndLeavesTheRest",
                                                      [](Animation& a) { a.blend("walk", 0.5f, 0.5f); },
                                                      {{0.0, 1, 0, 1, true, true, true},
                                                       {0.25, 1, 0.25f, 1, true, true, true},
                                                       {0.5, 1, 0.5f, 1, true, true, true},
                                                       {1.0, 1, 0.5f, 1, true, true, true}}},
                                           WeightCase{"BlendToZeroKeepsPlaying",
                                                      [](Animation& a) { a.blend("idle", 0.0f, 0.2f); },
                                                      {{0.1, 0.5f, 0, 1, true, false, true},
                                                       {0.3, 0, 0, 1, true, false, true}}},
                                           WeightCase{"CrossFadeBackHalfwayStartsFromTheCurrentWeight",
                                                      [](Animation& a) {
                                                        a.crossFade("walk", 0.4f);
                                                        a.world().tick(0.2);  // idle 0.5, walk 0.5
                                                        // Reverses the fade from 0.5 each over a fresh 0.4
                                                        // s. After 0.2 s idle has covered half of its
                                                        // remaining 0.5 and stands at 0.75 with walk at
                                                        // 0.25; after 0.4 s walk is at 0 and stops.
                                                        a.crossFade("idle", 0.4f);
                                                      },
                                                      {{0.2, 0.75f, 0.25f, 1, true, true, true},
                                                       {0.4, 1, 0, 1, true, false, true}}},
                                           WeightCase{"StopEndsAStateAtOnce",
                                                      [](Animation& a) { a.stop("wave"); },
                                                      {{0.0, 1, 0, 1, true, false, false}}}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- directions and wrap modes ----------------------------------------------------------------

TEST_F(AnimationTest, NegativeSpeedPlaysAOnceClipBackwardsFromItsEnd) {
  AnimationState* s = anim.addClip(slideClip("holster", 1.0f, 1.0f, {"Hips"}));
  // Set before play, which picks the starting end of the clip from the direction; the time is
  // checked below before any tick.
  s->setSpeed(-1.0f);
  anim.play("holster");
  EXPECT_FLOAT_EQ(s->time(), 1.0f) << "a backwards clip starts at its end";
  world.tick(0.25);
  EXPECT_NEAR(s->time(), 0.75f, 1e-5f);
  EXPECT_NEAR(rig.x("Hips"), 0.75f, 1e-5f);
  // From 0.75 back by 0.5 leaves 0.25. The clip slides x from 0 to 1 in one second, so x and time
  // read the same.
  run(world, 0.5);
  EXPECT_NEAR(rig.x("Hips"), 0.25f, 1e-5f);
  EXPECT_TRUE(anim.isPlaying("holster"));
  // 0.25 - 0.3 goes below 0, so the state ends here and its pose is clamped to time 0 instead of
  // being sampled at -0.05.
  world.tick(0.3);
  EXPECT_FALSE(anim.isPlaying("holster")) << "a backwards Once clip ends at time 0";
  EXPECT_NEAR(rig.x("Hips"), 0.0f, 1e-5f) << "its last pose is the clip's first key";
}

// Each 0.25 s tick moves the state by 0.5 s. The second one lands exactly on the 1 s end, and
// reaching the end already counts as finished.
TEST_F(AnimationTest, DoubleSpeedFinishesInHalfTheLength) {
  AnimationState* s = anim.addClip(slideClip("shoot_ak47", 1.0f, 1.0f, {"Hips"}));
  s->setSpeed(2.0f);
  anim.play("shoot_ak47");
  world.tick(0.25);
  EXPECT_NEAR(s->normalizedTime(), 0.5f, 1e-5f);
  world.tick(0.25);
  EXPECT_FALSE(anim.isPlaying("shoot_ak47"));
}

struct WrapCase {
  const char* name;
  WrapMode mode;
  // Compared with both isPlaying forms, which must agree because the rig has just this one state.
  bool stillPlaying;
  float time;  // after 1.25 s of a 1 s clip
  float x;     // its pose: x goes 0 -> 1 over the clip
};
void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.name;
}

class WrapModes : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModes, ClipPastItsEnd) {
  const WrapCase& c = GetParam();
  AnimationState* s = anim.addClip(slideClip("clip", 1.0f, 1.0f, {"Hips"}));
  // Overrides the Once mode that slideClip gives by default.
  s->setWrapMode(c.mode);
  anim.play("clip");
  // Five ticks instead of one of 1.25 s, since the world caps the length of a single tick.
  for (int i = 0; i < 5; ++i) world.tick(0.25);
  EXPECT_EQ(anim.isPlaying("clip"), c.stillPlaying);
  EXPECT_EQ(anim.isPlaying(), c.stillPlaying);
  EXPECT_NEAR(s->time(), c.time, 1e-5f);
  EXPECT_NEAR(rig.x("Hips"), c.x, 1e-5f);
}

// At 1.25 s Loop has wrapped to 0.25 and ClampForever stays at 1. Once has stopped and its time is
// back at 0, yet x remains 1: ending rewinds the state but leaves the bones in the last pose.
INSTANTIATE_TEST_SUITE_P(
    Modes, WrapModes,
    ::testing::Values(WrapCase{"OnceEndsHoldingItsLastPose", WrapMode::Once, false, 0.0f, 1.0f},
                      WrapCase{"LoopWraps", WrapMode::Loop, true, 0.25f, 0.25f},
                      WrapCase{"ClampForeverHoldsAndKeepsPlaying", WrapMode::ClampForever, true, 1.0f, 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnimationTest, AHeldPoseStopsMovingTheBones) {
  anim.addClip(slideClip("dead2", 0.2f, 1.0f, {"Hips", "Hips/Spine"}, WrapMode::ClampForever));
  anim.play("dead2");
  run(world, 0.3);
  // Taken 0.1 s after the 0.2 s clip has reached its end, so the final pose is already written.
  // Any later write to the bone would show as a changed version.
  const unsigned hips = rig.bone("Hips").poseVersion();
  const unsigned spine = rig.bone("Hips/Spine").poseVersion();
  run(world, 0.3);
  EXPECT_TRUE(anim.isPlaying("dead2"));
  EXPECT_EQ(rig.bone("Hips").poseVersion(), hips) << "an unchanged pose is not written again";
  EXPECT_EQ(rig.bone("Hips/Spine").poseVersion(), spine);
  EXPECT_FLOAT_EQ(rig.x("Hips"), 1.0f);
}

TEST_F(AnimationTest, StateTakesTheClipsWrapModeAndMayOverrideIt) {
  AnimationState* s = anim.addClip(slideClip("run", 1.0f, 1.0f, {"Hips"}, WrapMode::Loop));
  EXPECT_EQ(s->wrapMode(), WrapMode::Loop);
  // The override belongs to the state. Clips are held by shared_ptr and can serve several
  // components, so changing the clip would change them too.
  s->setWrapMode(WrapMode::Once);
  EXPECT_EQ(s->clip().wrapMode, WrapMode::Loop) << "the shared clip is untouched";
}

TEST_F(AnimationTest, OnceEndIsReportedToTheListenerAndToWaitingGameCode) {
  anim.addClip(slideClip("reload", 1.0f, 1.0f, {"Hips/Spine/RightArm"}));
  std::vector<std::string> ended;
  // Runs after the state has stopped, so a listener can query the component and see the finished
  // situation.
  anim.setEndedListener([&](AnimationState& s) {
    EXPECT_FALSE(anim.isPlaying(s.name())) << "already stopped when reported";
    ended.push_back(s.name());
  });

  // Weapon code waits for the reload to finish before refilling the magazine.
  struct Weapon : Behaviour {
    Animation* anim = nullptr;
    // Negative means not refilled yet; the world's clock starts at 0 and cannot give this value.
    double refilledAt = -1.0;
    Routine reload() {
      anim->play("reload");
      // The routine is suspended here and goes on once the predicate holds, which happens when the
      // Once clip ends by itself.
      co_await waitUntil([this] { return !anim->isPlaying("reload"); });
      refilledAt = time().time;
    }
  };
  Weapon& weapon = rig.root.addComponent<Weapon>();
  weapon.anim = &anim;
  // A frame of no length, so the clock still reads 0 when the reload starts and the refill time
  // can be compared directly with the clip's length.
  world.tick(0.0);
  weapon.startRoutine(weapon.reload());
  for (int i = 0; i < 8; ++i) world.tick(0.1);
  EXPECT_EQ(weapon.refilledAt, -1.0) << "0.8 s into a 1 s reload";
  EXPECT_TRUE(ended.empty());
  // Brings the total to 1.2 s. The refill may come up to one 0.1 s frame after the clip's end,
  // hence the range from 1.0 to 1.1 below.
  for (int i = 0; i < 4; ++i) world.tick(0.1);
  EXPECT_EQ(ended, std::vector<std::string>{"reload"});
  EXPECT_GE(weapon.refilledAt, 1.0 - 1e-6);
  EXPECT_LE(weapon.refilledAt, 1.1 + 1e-6);
}

// Calling play on a running state leaves its time at 0.4, so code that calls it every frame does
// not restart the clip. After stop, which sets the time to 0, play begins from the start.
TEST_F(AnimationTest, PlayingAPlayingStateGoesOnButAStoppedOneStartsOver) {
  AnimationState* s = anim.addClip(slideClip("shoot", 1.0f, 1.0f, {"Hips"}));
  anim.play("shoot");
  run(world, 0.4);
  anim.play("shoot");
  EXPECT_NEAR(s->time(), 0.4f, 1e-5f);
  anim.stop("shoot");
  EXPECT_FLOAT_EQ(s->time(), 0.0f) << "stop rewinds";
  anim.play("shoot");
  world.tick(0.1);
  EXPECT_NEAR(s->time(), 0.1f, 1e-5f);
  anim.rewind("shoot");
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_TRUE(anim.isPlaying("shoot")) << "rewind does not stop";
}

TEST_F(AnimationTest, AStateStartedInsideAFrameAdvancesFromTheNextFrame) {
  AnimationState* s = anim.addClip(slideClip("dead2", 1.0f, 1.0f, {"Hips"}));
  // Starts a state from inside the world's tick, the way game code does, and not between ticks as
  // the other tests do.
  struct Killer : Behaviour {
    Animation* anim = nullptr;
    bool fire = false;
    void onFrame() override {
      if (fire) anim->play("dead2");
      fire = false;
    }
  };
  Killer& k = rig.root.addComponent<Killer>();
  k.anim = &anim;
  world.tick(0.1);
  k.fire = true;
  world.tick(0.1);
  // The frame that calls play must not add its own 0.1 s, or the beginning of the clip would be
  // skipped. Only the next tick moves the time to 0.1.
  EXPECT_FLOAT_EQ(s->time(), 0.0f) << "played during this frame";
  EXPECT_TRUE(anim.isPlaying("dead2"));
  world.tick(0.1);
  EXPECT_NEAR(s->time(), 0.1f, 1e-5f);
}

// ---- time scale -------------------------------------------------------------------------------

TEST_F(AnimationTest, TimeScaleZeroFreezesTimesAndFades) {
  AnimationState* idle = anim.addClip(slideClip("idle", 2.0f, 1.0f, {"Hips"}, WrapMode::Loop));
  // Slides the opposite way to idle, so any share of walk in the mix would show in the x of Hips.
  AnimationState* walk = anim.addClip(slideClip("walk", 2.0f, -1.0f, {"Hips"}, WrapMode::Loop));
  anim.play("idle");
  run(world, 0.5);
  world.setTimeScale(0.0);
  // Started while time stands still, so the fade must remain at its starting weights of 1 and 0.
  anim.crossFade("walk", 0.5f);
  const float hips = rig.x("Hips");
  // One second of unscaled time, enough to finish the 0.5 s fade twice if it ignored the time
  // scale.
  for (int i = 0; i < 10; ++i) world.tick(0.1);
  EXPECT_FLOAT_EQ(idle->weight(), 1.0f);
  EXPECT_FLOAT_EQ(walk->weight(), 0.0f);
  EXPECT_FLOAT_EQ(idle->time(), 0.5f);
  EXPECT_FLOAT_EQ(walk->time(), 0.0f);
  EXPECT_FLOAT_EQ(rig.x("Hips"), hips);
  EXPECT_TRUE(anim.isPlaying("idle"));

  world.setTimeScale(1.0);
  // Half of the 0.5 s fade, so the frozen second has used up none of it.
  world.tick(0.25);
  EXPECT_NEAR(idle->weight(), 0.5f, 1e-5f);
  EXPECT_NEAR(walk->weight(), 0.5f, 1e-5f);
}

TEST_F(AnimationTest, HalfTimeScaleHalvesProgress) {
  AnimationState* s = anim.addClip(slideClip("walk", 2.0f, 1.0f, {"Hips"}, WrapMode::Loop));
  anim.play("walk");
  world.setTimeScale(0.5);
  // Half a second of ticks at scale 0.5 is 0.25 s for the state.
  run(world, 0.5);
  EXPECT_NEAR(s->time(), 0.25f, 1e-5f);
}

// ---- layers and mixing ------------------------------------------------------------------------

class LayerTest : public AnimationTest {
 protected:
  // The override has to call the base version, which clears the log.
  void SetUp() override {
    AnimationTest::SetUp();
    rig.bone("Hips/Spine/Head").setLocalPosition(Vec3(7, 0, 0));  // no clip touches the head
    // Walk holds x = 1 and shoot holds x = 3 on the same bones, so the value read from a bone
    // tells who drives it: 1 for walk, 3 for shoot, 2 for an even mix.
    anim.addClip(holdClip(
        "walk", 1.0f, 1.0f,
        {"Hips", "Hips/Spine", "Hips/Spine/RightArm", "Hips/Spine/RightArm/RightHand", "Hips/LeftLeg"}));
    shoot = anim.addClip(holdClip(
        "shoot", 1.0f, 3.0f,
        {"Hips", "Hips/Spine", "Hips/Spine/RightArm", "Hips/Spine/RightArm/RightHand", "Hips/LeftLeg"}));
    shoot->setLayer(6);
    // Shoot has tracks for the whole body; this limits it to the arm and what hangs below it.
    shoot->addMixingTransform("Hips/Spine/RightArm");
    // Shoot is not started here. Each test brings it in with blend, which leaves walk playing
    // underneath.
    anim.play("walk");
  }
  AnimationState* shoot = nullptr;
};

TEST_F(LayerTest, UpperLayerOverridesOnlyItsSubtree) {
  anim.blend("shoot", 1.0f, 0.0f);
  world.tick(0.1);
  EXPECT_TRUE(anim.isPlaying("walk"));
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm"), 3.0f);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm/RightHand"), 3.0f) << "recursive mixing takes the subtree";
  EXPECT_FLOAT_EQ(rig.x("Hips"), 1.0f) << "the base layer drives the rest";
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine"), 1.0f);
  EXPECT_FLOAT_EQ(rig.x("Hips/LeftLeg"), 1.0f);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/Head"), 7.0f) << "bones no state touches keep their pose";
}

TEST_F(LayerTest, UpperLayerAtHalfWeightMixesHalf) {
  // An upper layer covers the one below only by its weight: 0.5 * 3 from shoot plus 0.5 * 1 from
  // walk gives 2.
  anim.blend("shoot", 0.5f, 0.0f);
  world.tick(0.1);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm"), 2.0f);
  EXPECT_FLOAT_EQ(rig.x("Hips"), 1.0f);
}

TEST_F(LayerTest, NonRecursiveMixingTakesOnlyTheBone) {
  // The recursive entry has to go first. Mixing transforms add up, so with both present the hand
  // would still follow shoot.
  shoot->removeMixingTransform("Hips/Spine/RightArm");
  shoot->addMixingTransform("Hips/Spine/RightArm", false);
  anim.blend("shoot", 1.0f, 0.0f);
  world.tick(0.1);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm"), 3.0f);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm/RightHand"), 1.0f);
}

TEST_F(LayerTest, SeveralMixingTransformsAreAUnion) {
  shoot->addMixingTransform("Hips/LeftLeg");
  anim.blend("shoot", 1.0f, 0.0f);
  world.tick(0.1);
  EXPECT_FLOAT_EQ(rig.x("Hips/LeftLeg"), 3.0f);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm"), 3.0f);
  // Spine is the parent of a mixing bone, which does not bring it into the set.
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine"), 1.0f);
}

TEST_F(LayerTest, StoppingTheUpperLayerHandsTheBonesBack) {
  anim.blend("shoot", 1.0f, 0.0f);
  world.tick(0.1);
  // A stopped state takes no part in the mix, so the arm is back at walk's 1 on the next tick.
  anim.stop("shoot");
  world.tick(0.1);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm"), 1.0f);
}

TEST_F(LayerTest, PrefixOfABoneNameIsNotItsSubtree) {
  // "Hips/Spine/Right" must not match "Hips/Spine/RightArm".
  shoot->removeMixingTransform("Hips/Spine/RightArm");
  // No bone has this path, yet it counts as a mixing transform: shoot then drives nothing, whereas
  // a state with no mixing transform at all drives every bone it has a track for.
  shoot->addMixingTransform("Hips/Spine/Right");
  anim.blend("shoot", 1.0f, 0.0f);
  world.tick(0.1);
  EXPECT_FLOAT_EQ(rig.x("Hips/Spine/RightArm"), 1.0f);
}

// The expected x is 4 * runWeight / (walkWeight + runWeight), since walk contributes 0.
struct MixCase {
  const char* name;
  float walkWeight, runWeight;
  float expectedX;  // walk holds x = 0, run holds x = 4, same layer
};
void PrintTo(const MixCase& c, std::ostream* os) {
  *os << c.name;
}

class SameLayerMix : public AnimationTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(SameLayerMix, StatesShareByNormalisedWeight) {
  anim.addClip(holdClip("walk", 1.0f, 0.0f, {"Hips"}));
  anim.addClip(holdClip("run", 1.0f, 4.0f, {"Hips"}));
  // A blend to weight 0 is allowed and still starts the state; it just has no share in the result.
  anim.blend("walk", GetParam().walkWeight, 0.0f);
  anim.blend("run", GetParam().runWeight, 0.0f);
  world.tick(0.1);
  EXPECT_NEAR(rig.x("Hips"), GetParam().expectedX, 1e-5f);
}

// Worked out: 4 * 0.25 / 1 = 1, 4 * 0.3 / 0.4 = 3 and 4 * 0.2 / 0.2 = 4. The last one shows that a
// weak state alone on the lowest layer is not diluted by the bone's former pose.
INSTANTIATE_TEST_SUITE_P(Weights, SameLayerMix,
                         ::testing::Values(MixCase{"EqualFullWeights", 1.0f, 1.0f, 2.0f},
                                           MixCase{"ThreeToOne", 0.75f, 0.25f, 1.0f},
                                           MixCase{"UnderOneStillNormalises", 0.1f, 0.3f, 3.0f},
                                           MixCase{"LoneLowWeightDrivesFully", 0.0f, 0.2f, 4.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AnimationTest, RotationsBlendAlongTheShortArc) {
  // Built by hand because the clip helpers make position tracks only.
  auto a = std::make_shared<AnimationClip>();
  a->name = "left";
  a->length = 1.0f;
  a->track("Hips").rotation = {{0.0f, fromEulerDegrees(Vec3(0, -40, 0)), false}};
  auto b = std::make_shared<AnimationClip>();
  b->name = "right";
  b->length = 1.0f;
  // Stored as the negated quaternion: the same rotation from the other hemisphere.
  b->track("Hips").rotation = {{0.0f, -fromEulerDegrees(Vec3(0, 60, 0)), false}};
  anim.addClip(a);
  anim.addClip(b);
  // Equal weights put the result midway between the two yaws: (-40 + 60) / 2 = 10 degrees. Mixing
  // the negated key without turning its sign would go the long way round.
  anim.blend("left", 1.0f, 0.0f);
  anim.blend("right", 1.0f, 0.0f);
  world.tick(0.1);
  // The rotation left over between the expected and the actual pose. Taking |w| treats q and -q as
  // the same rotation, and atan2 stays accurate near zero, where acos does not.
  const Quat r = glm::conjugate(fromEulerDegrees(Vec3(0, 10, 0))) * rig.bone("Hips").localRotation();
  EXPECT_LT(glm::degrees(2.0f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), std::abs(r.w))), 0.01f)
      << "halfway between -40 and 60 degrees of yaw";
}

// ---- bookkeeping ------------------------------------------------------------------------------

TEST_F(AnimationTest, StatesEnumerateInAddingOrderWithTheirLengths) {
  anim.addClip(slideClip("idle", 2.0f, 0.0f, {"Hips"}));
  anim.addClip(slideClip("shoot_ak47", 0.15f, 0.0f, {"Hips"}))->setLayer(3);
  anim.addClip(slideClip("reload", 1.8f, 0.0f, {"Hips"}));
  // The second argument names the state, so a clip also called "idle" gets an entry of its own and
  // leaves the first one's 2 s length alone.
  anim.addClip(slideClip("idle", 2.5f, 0.0f, {"Hips"}), "idle_alt");
  std::vector<std::string> names;
  for (AnimationState* s : anim.states()) names.push_back(s->name());
  EXPECT_EQ(names, (std::vector<std::string>{"idle", "shoot_ak47", "reload", "idle_alt"}))
      << "layers do not reorder the enumeration";
  EXPECT_EQ(anim.clipCount(), 4);
  EXPECT_FLOAT_EQ(anim.clipLength("shoot_ak47"), 0.15f);
  EXPECT_FLOAT_EQ(anim.clipLength("idle_alt"), 2.5f);
  EXPECT_FLOAT_EQ(anim.clipLength("idle"), 2.0f);

  // Adding under an existing name swaps the clip and keeps the state's place and settings.
  anim.state("reload")->setSpeed(1.5f);
  // The new clip is called "reload_fast", but the state keeps the name, index 2 and speed 1.5 it
  // had; only the length changes to 0.9.
  anim.addClip(slideClip("reload_fast", 0.9f, 0.0f, {"Hips"}), "reload");
  EXPECT_EQ(anim.clipCount(), 4);
  EXPECT_EQ(anim.states()[2]->name(), "reload");
  EXPECT_FLOAT_EQ(anim.clipLength("reload"), 0.9f);
  EXPECT_FLOAT_EQ(anim.state("reload")->speed(), 1.5f);
}

TEST_F(AnimationTest, UnknownNamesAreHarmlessAndLoggedOnce) {
  anim.addClip(slideClip("idle", 1.0f, 0.0f, {"Hips"}));
  EXPECT_EQ(anim.state("shoot_m4"), nullptr);
  EXPECT_FALSE(anim.play("shoot_m4"));
  EXPECT_FALSE(anim.crossFade("shoot_m4", 0.2f));
  EXPECT_FALSE(anim.blend("shoot_m4"));
  EXPECT_FALSE(anim.isPlaying("shoot_m4"));
  EXPECT_FLOAT_EQ(anim.clipLength("shoot_m4"), 0.0f);
  anim.stop("shoot_m4");
  anim.rewind("shoot_m4");
  world.tick(0.1);
  // Counts exact matches: all the calls above together may leave one line, so code that asks for a
  // missing clip every frame cannot flood the log.
  int lines = 0;
  for (const std::string& l : log::tail(100))
    lines += l == "Animation on 'Soldier': no clip named 'shoot_m4'";
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(anim.isPlaying("idle")) << "a failed play changes nothing";
}

TEST_F(AnimationTest, TrackForAMissingBoneIsSkippedAndReported) {
  // The missing bone comes first in the list, so Hips moving shows that the rest of the clip is
  // still bound.
  anim.addClip(slideClip("aim", 1.0f, 1.0f, {"Hips/Spine/Gun", "Hips"}, WrapMode::Loop));
  anim.play("aim");
  run(world, 0.5);
  EXPECT_NEAR(rig.x("Hips"), 0.5f, 1e-5f);
  EXPECT_TRUE(
      log::contains("Animation on 'Soldier': clip 'aim' animates 'Hips/Spine/Gun', which is not below it"));
}

TEST_F(AnimationTest, DestroyedBoneIsNeverTouched) {
  anim.addClip(slideClip("wave", 1.0f, 1.0f, {"Hips/Spine/RightArm/RightHand", "Hips"}, WrapMode::Loop));
  anim.play("wave");
  // Binds the tracks, so that the hand is destroyed while the clip already refers to it.
  world.tick(0.1);
  world.destroy(rig.bone("Hips/Spine/RightArm/RightHand").object());
  world.tick(0.1);
  world.tick(0.1);
  // Three ticks of 0.1 s: the surviving track goes on without a gap.
  EXPECT_NEAR(rig.x("Hips"), 0.3f, 1e-5f);
}

TEST_F(AnimationTest, RebindPicksUpABoneAddedLater) {
  anim.addClip(slideClip("aim", 1.0f, 1.0f, {"Hips/Spine/Gun"}, WrapMode::Loop));
  anim.play("aim");
  world.tick(0.1);
  SceneObject& gun = world.createObject("Gun", &rig.bone("Hips/Spine"));
  world.tick(0.1);
  EXPECT_FLOAT_EQ(gun.transform().localPosition().x, 0.0f) << "paths resolve once, not per frame";
  // Looks the paths up again without restarting the state; its time is 0.3 after the next tick, so
  // the new bone joins at x = 0.3.
  anim.rebind();
  world.tick(0.1);
  EXPECT_NEAR(gun.transform().localPosition().x, 0.3f, 1e-5f);
}

TEST_F(AnimationTest, SampleWritesAHandSetPoseWithoutAdvancing) {
  AnimationState* s = anim.addClip(slideClip("aim", 1.0f, 1.0f, {"Hips"}));
  // Enabled and weighted by hand instead of through play, since sample takes its pose from states
  // that are enabled and have weight.
  s->setEnabled(true);
  s->setWeight(1.0f);
  s->setNormalizedTime(0.6f);
  anim.sample();
  EXPECT_NEAR(rig.x("Hips"), 0.6f, 1e-5f);
  EXPECT_NEAR(s->time(), 0.6f, 1e-5f);
}

TEST_F(AnimationTest, DisabledComponentHoldsItsStates) {
  AnimationState* s = anim.addClip(slideClip("walk", 1.0f, 1.0f, {"Hips"}, WrapMode::Loop));
  anim.play("walk");
  world.tick(0.2);
  // Pauses the component as a whole: the 0.2 s tick while disabled is not caught up later, so the
  // time ends at 0.4 and not 0.6.
  anim.setEnabled(false);
  world.tick(0.2);
  EXPECT_NEAR(s->time(), 0.2f, 1e-5f);
  anim.setEnabled(true);
  world.tick(0.2);
  EXPECT_NEAR(s->time(), 0.4f, 1e-5f);
}

// No Animations object exists for this world, so the component has to advance and pose itself.
TEST(AnimationWithoutSystem, AdvancesOnItsOwn) {
  World world;
  Rig rig(world);
  AnimationState* s = rig.anim->addClip(slideClip("walk", 1.0f, 1.0f, {"Hips"}, WrapMode::Loop));
  rig.anim->play("walk");
  world.tick(0.25);
  EXPECT_NEAR(s->time(), 0.25f, 1e-5f);
  EXPECT_NEAR(rig.x("Hips"), 0.25f, 1e-5f);
}

TEST(AnimationSystemLifetime, ComponentsOutliveTheSystemSafely) {
  World world;
  Rig rig(world);
  AnimationState* s = rig.anim->addClip(slideClip("walk", 1.0f, 1.0f, {"Hips"}, WrapMode::Loop));
  {
    // Scoped so that the system is destroyed while the world and the component live on.
    Animations animations(world);
    rig.anim->play("walk");
    world.tick(0.1);
    EXPECT_EQ(animations.liveCount(), 1u);
  }
  world.tick(0.1);  // falls back to driving itself
  // One 0.1 s step under the system and one without it: the hand-over neither drops a frame nor
  // advances twice.
  EXPECT_NEAR(s->time(), 0.2f, 1e-5f);
}

}  // namespace
}  // namespace dl
