// Single tweens: what each kind drives, the two clocks, delays, loops, callbacks, killing, and
// targets that die under a running tween.
#include "engine/tween/Tweens.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenFixture.h"

namespace dl {
namespace {

using test::TweenFixture;

// Zero yaw looks along +Z, which is why x goes first in atan2. A quarter turn to the right gives f
// = (1, 0, 0), and atan2(1, 0) is 90 degrees; a turn to the left comes out negative.
float yawOf(const Quat& q) {
  // Signed yaw in (-180, 180] of a rotation about +Y.
  const Vec3 f = q * kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

class TweensTest : public TweenFixture {};

// Constructing Tweens on the world is all the fixture does, so this also pins that the constructor
// registers the service.
TEST_F(TweensTest, IsTheWorldsTweenService) {
  EXPECT_EQ(world.service<Tweens>(), &tweens);
}

// ---- what each kind drives --------------------------------------------------------------------

struct KindCase {
  const char* name;
  // Starts a 1 s linear tween on the child of a moved, turned parent.
  std::function<Tween(Tweens&, SceneObject& child)> start;
  // Reads back the single number that the tween drives; kinds that drive a vector or rotation pick
  // one component or the yaw.
  std::function<float(SceneObject& child)> read;
  // Values read after 0.5 s and after the full 1 s.
  float atHalf, atEnd;
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenKinds : public TweenFixture, public ::testing::WithParamInterface<KindCase> {};

// The parent stands at x = 10 with a yaw of 90, so world and local values differ for the child. A
// world move to 14 passes 12 at half time, while a local move of 2 along z shows up in the world
// as x going from 10 to 12. World yaw likewise starts at 90 and reaches 120 on its way to 150.
TEST_P(TweenKinds, HalfwayAndEndValues) {
  SceneObject& parent = world.createObject("parent");
  parent.transform().setPosition(Vec3(10, 0, 0));
  parent.transform().setLocalEulerAngles(Vec3(0, 90, 0));
  SceneObject& child = world.createObject("child", &parent.transform());
  // The two alphas start at opposite ends, so FadeText covers fading out (1 to 0, half 0.5) and
  // FadeImage fading in (0 to 0.8, half 0.4).
  child.addComponent<Text>().color = Color(1, 1, 1, 1);
  child.addComponent<Image>().color = Color(1, 1, 1, 0);
  // Linear has to be set here because the default ease is OutQuad, which would be three quarters
  // of the way at half time.
  Tween t = GetParam().start(tweens, child).ease(Ease::Linear);
  run(0.5);
  EXPECT_NEAR(GetParam().read(child), GetParam().atHalf, 1e-4f);
  run(0.5);
  EXPECT_NEAR(GetParam().read(child), GetParam().atEnd, 1e-4f);
  // The two runs add up to exactly the duration, so the tween must end on the frame that reaches 1
  // s, not one frame later.
  EXPECT_FALSE(t.isActive());
}

// Lives at namespace scope because the start and read lambdas of NumberThroughCallables have no
// object in common through which to share it.
float floatTarget = 0.0f;

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKinds,
    ::testing::Values(
        KindCase{"MoveIsInWorldSpace",
                 [](Tweens& tw, SceneObject& c) { return tw.move(c, Vec3(14, 0, 0), 1.0f); },
                 [](SceneObject& c) { return c.transform().position().x; }, 12.0f, 14.0f},
        KindCase{"LocalMoveIsInParentSpace",
                 [](Tweens& tw, SceneObject& c) { return tw.localMove(c, Vec3(0, 0, 2), 1.0f); },
                 [](SceneObject& c) { return c.transform().localPosition().z; }, 1.0f, 2.0f},
        KindCase{"LocalMoveSeenInTheWorld",
                 [](Tweens& tw, SceneObject& c) { return tw.localMove(c, Vec3(0, 0, 2), 1.0f); },
                 [](SceneObject& c) { return c.transform().position().x; }, 11.0f, 12.0f},  // parent faces +X
        KindCase{"RotateIsInWorldSpace",
                 [](Tweens& tw, SceneObject& c) { return tw.rotate(c, Vec3(0, 150, 0), 1.0f); },
                 [](SceneObject& c) { return yawOf(c.transform().rotation()); }, 120.0f, 150.0f},
        KindCase{
            "LocalRotateWithAQuaternion",
            [](Tweens& tw, SceneObject& c) { return tw.localRotate(c, angleAxisDegrees(-60.0f, kUp), 1.0f); },
            [](SceneObject& c) { return yawOf(c.transform().localRotation()); }, -30.0f, -60.0f},
        KindCase{"ScaleVector", [](Tweens& tw, SceneObject& c) { return tw.scale(c, Vec3(3, 1, 1), 1.0f); },
                 [](SceneObject& c) { return c.transform().localScale().x; }, 2.0f, 3.0f},
        KindCase{"ScaleUniform", [](Tweens& tw, SceneObject& c) { return tw.scale(c, 0.0f, 1.0f); },
                 [](SceneObject& c) { return c.transform().localScale().y; }, 0.5f, 0.0f},
        KindCase{"FadeText",
                 [](Tweens& tw, SceneObject& c) { return tw.fade(*c.getComponent<Text>(), 0.0f, 1.0f); },
                 [](SceneObject& c) { return c.getComponent<Text>()->color.a; }, 0.5f, 0.0f},
        KindCase{"FadeImage",
                 [](Tweens& tw, SceneObject& c) { return tw.fade(*c.getComponent<Image>(), 0.8f, 1.0f); },
                 [](SceneObject& c) { return c.getComponent<Image>()->color.a; }, 0.4f, 0.8f},
        KindCase{"ComponentFloat",
                 [](Tweens& tw, SceneObject& c) {
                   // The accessors receive a plain Component&, so they cast back to the type
                   // passed as the first argument. The cast in both lambdas must change together
                   // with that argument.
                   return tw.to(
                       *c.getComponent<Image>(),
                       [](Component& i) { return static_cast<Image&>(i).fillAmount; },
                       [](Component& i, float v) { static_cast<Image&>(i).fillAmount = v; }, 0.0f, 1.0f);
                 },
                 [](SceneObject& c) { return c.getComponent<Image>()->fillAmount; }, 0.5f, 0.0f},
        KindCase{"NumberThroughCallables",
                 [](Tweens& tw, SceneObject&) {
                   // Reset on every start, before the tween can read it, so a repeated run does
                   // not begin at the 20 left by the previous one.
                   floatTarget = 10.0f;
                   return tw.to([] { return floatTarget; }, [](float v) { floatTarget = v; }, 20.0f, 1.0f);
                 },
                 [](SceneObject&) { return floatTarget; }, 15.0f, 20.0f}),
    [](const auto& p) { return std::string(p.param.name); });

// Two tweens cover the same distance in the same time and differ in ease alone. At half time
// OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InCubic gives 0.5 * 0.5 * 0.5 = 0.125.
TEST_F(TweensTest, DefaultEaseIsOutQuadAndEasesShapeProgress) {
  SceneObject& other = world.createObject("other");
  tweens.move(box, Vec3(1, 0, 0), 1.0f);
  tweens.move(other, Vec3(1, 0, 0), 1.0f).ease(Ease::InCubic);
  run(0.5);
  EXPECT_NEAR(x(), 0.75f, 1e-4f);
  EXPECT_NEAR(other.transform().position().x, 0.125f, 1e-4f);
}

// From 170 to -170 is 20 degrees through 180 but 340 through 0, so the halfway yaw is 180 on the
// short way and 0 on the long one.
TEST_F(TweensTest, RotationTakesTheShortWayRound) {
  box.transform().setLocalEulerAngles(Vec3(0, 170, 0));
  tweens.localRotate(box, Vec3(0, -170, 0), 1.0f).ease(Ease::Linear);
  run(0.5);
  // Rounding may put the halfway yaw at either +180 or -180, which are the same direction, hence
  // the absolute value.
  EXPECT_NEAR(std::abs(yawOf(box.transform().localRotation())), 180.0f, 0.01f)
      << "through 180, not through 0";
}

// ---- clocks -----------------------------------------------------------------------------------

struct ClockCase {
  const char* name;
  // Handed to setUpdate: true makes the tween follow real time, false the world's scaled time.
  bool unscaled;
  double timeScale;
  float xAfterHalfASecond;  // of a 1 s linear move from 0 to 1
};
void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenClocks : public TweenFixture, public ::testing::WithParamInterface<ClockCase> {};

// run() feeds 0.5 s of real time in each case. At a time scale of 0.5 a scaled tween sees 0.25 s
// and stands at 0.25, while an unscaled one still sees the full 0.5 s.
TEST_P(TweenClocks, ProgressFollowsItsClock) {
  world.setTimeScale(GetParam().timeScale);
  Tween t = tweens.move(box, Vec3(1, 0, 0), 1.0f).ease(Ease::Linear).setUpdate(GetParam().unscaled);
  run(0.5);
  EXPECT_NEAR(x(), GetParam().xAfterHalfASecond, 1e-4f);
  // No row gets past half of the 1 s duration, so the tween must still be alive, even when a zero
  // time scale holds it at the start.
  EXPECT_TRUE(t.isActive());
}

INSTANTIATE_TEST_SUITE_P(Clocks, TweenClocks,
                         ::testing::Values(ClockCase{"ScaledRuns", false, 1.0, 0.5f},
                                           ClockCase{"ScaledStandsStillWhenPaused", false, 0.0, 0.0f},
                                           ClockCase{"ScaledAtHalfSpeed", false, 0.5, 0.25f},
                                           ClockCase{"UnscaledRunsWhilePaused", true, 0.0, 0.5f},
                                           ClockCase{"UnscaledIgnoresTheScale", true, 0.5, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The tween is made from a behaviour's onFrame, in the middle of a tick. That tick's 0.1 s must
// not count towards it, or the move would begin with a jump.
TEST_F(TweensTest, ATweenMadeInsideAFrameStartsCountingFromTheNext) {
  struct Spawner : Behaviour {
    Tweens* tweens = nullptr;
    Tween made;
    bool go = false;
    void onFrame() override {
      if (go) made = tweens->move(object(), Vec3(1, 0, 0), 1.0f).ease(Ease::Linear);
      // Makes this a one-shot. Without it the next tick would replace `made` with a new tween and
      // the last check would never see progress.
      go = false;
    }
  };
  Spawner& s = box.addComponent<Spawner>();
  s.tweens = &tweens;
  world.tick(0.1);
  s.go = true;
  world.tick(0.1);
  EXPECT_FLOAT_EQ(s.made.elapsed(), 0.0f);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  world.tick(0.1);
  EXPECT_NEAR(x(), 0.1f, 1e-5f);
}

// ---- delay, loops, callbacks ------------------------------------------------------------------

TEST_F(TweensTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
  // The timeline is 0.5 s of delay followed by 1 s of motion, so the tween ends at 1.5 s. The
  // start value is read at 0.5 s rather than on creation, which lets the change at 0.25 s count.
  Tween t = tweens.move(box, Vec3(10, 0, 0), 1.0f).ease(Ease::Linear).delay(0.5f);
  run(0.25);
  box.transform().setPosition(Vec3(4, 0, 0));  // moved by someone else during the delay
  run(0.25);
  EXPECT_FLOAT_EQ(x(), 4.0f);
  run(0.5);
  // Half of the way from 4 to 10 is 7; a start value captured on creation would give 5.
  EXPECT_NEAR(x(), 7.0f, 1e-4f) << "from 4, not from 0";
  // elapsed() includes the delay: 0.5 s of waiting plus 0.5 s of motion.
  EXPECT_NEAR(t.elapsed(), 1.0f, 1e-5f);
  run(0.5);
  EXPECT_NEAR(x(), 10.0f, 1e-4f);
  EXPECT_FALSE(t.isActive());
}

struct LoopCase {
  const char* name;
  // -1 repeats without end, and 0 is treated like 1.
  int loops;
  LoopType type;
  // Seconds to run before checking. The fraction is the position within the current loop, and the
  // whole part tells how many loops are done.
  double at;
  float expectedX;  // 1 s linear loops from 0 to 1
  bool active;
};
void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// With Yoyo, every second loop runs backwards. At 1.25 s the tween is 0.25 into its second loop,
// so x is 1 - 0.25 = 0.75, where Restart gives 0.25. At 5.5 s five loops are done and the sixth is
// halfway back, at 0.5.
TEST_P(TweenLoops, PositionAfterSomeLoops) {
  const LoopCase& c = GetParam();
  int completions = 0;
  Tween t = tweens.move(box, Vec3(1, 0, 0), 1.0f).ease(Ease::Linear).loops(c.loops, c.type).onComplete([&] {
    ++completions;
  });
  run(c.at);
  EXPECT_NEAR(x(), c.expectedX, 1e-4f);
  EXPECT_EQ(t.isActive(), c.active);
  EXPECT_EQ(completions, c.active ? 0 : 1) << "onComplete runs once, after the last loop";
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    ::testing::Values(LoopCase{"RestartSecondLoop", 2, LoopType::Restart, 1.25, 0.25f, true},
                      LoopCase{"RestartEndsAtTheEnd", 2, LoopType::Restart, 2.0, 1.0f, false},
                      LoopCase{"YoyoRunsBack", 2, LoopType::Yoyo, 1.25, 0.75f, true},
                      LoopCase{"YoyoEvenEndsAtTheStart", 2, LoopType::Yoyo, 2.0, 0.0f, false},
                      LoopCase{"YoyoOddEndsAtTheEnd", 3, LoopType::Yoyo, 3.0, 1.0f, false},
                      LoopCase{"InfiniteYoyoGoesOn", -1, LoopType::Yoyo, 5.5, 0.5f, true},
                      LoopCase{"InfiniteRestartGoesOn", -1, LoopType::Restart, 7.25, 0.25f, true},
                      LoopCase{"ZeroLoopsMeansOnce", 0, LoopType::Restart, 1.0, 1.0f, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Four loops of 0.35 s end at 1.4 s, back at the start. Frames of 0.03 s do not divide a loop
// evenly, so the turning points fall inside frames, and OutBack overshoots the target on the way.
// Neither may leave a residue, so the check uses EXPECT_FLOAT_EQ instead of a wider tolerance.
TEST_F(TweensTest, YoyoWithEaseComesBackToItsExactStart) {
  box.transform().setPosition(Vec3(-3, 2, 5));
  tweens.move(box, Vec3(8, -1, 0), 0.35f).ease(Ease::OutBack).loops(4, LoopType::Yoyo);
  run(1.4, 0.03);
  const Vec3 p = box.transform().position();
  EXPECT_FLOAT_EQ(p.x, -3.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_FLOAT_EQ(p.z, 5.0f);
}

// The update callback sees the value already written for its frame, and on the last frame it runs
// before onComplete. The run covers four frames but the tween lasts two, so any call after
// completion would show up as an extra entry.
TEST_F(TweensTest, UpdateRunsEveryFrameThenCompleteOnce) {
  std::vector<std::string> calls;
  tweens.move(box, Vec3(1, 0, 0), 0.2f)
      .onUpdate(
          [&] { calls.push_back("update " + std::to_string(static_cast<int>(std::lround(x() * 100)))); })
      .onComplete([&] { calls.push_back("complete"); })
      .ease(Ease::Linear);
  run(0.4, 0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"update 50", "update 100", "complete"}));
}

// A duration of zero must not divide progress by zero or wait for time to pass: a single short
// tick applies the end value and completes.
TEST_F(TweensTest, ZeroDurationJumpsToTheEndOnItsFirstUpdate) {
  bool done = false;
  tweens.scale(box, 2.0f, 0.0f).onComplete([&] { done = true; });
  world.tick(0.02);
  EXPECT_FLOAT_EQ(box.transform().localScale().x, 2.0f);
  EXPECT_TRUE(done);
}

// ---- killing ----------------------------------------------------------------------------------

struct KillCase {
  const char* name;
  // Passed to kill(): true applies the end value and fires onComplete, false leaves the object
  // where it is.
  bool complete;
  int loops;
  LoopType type;
  float delay;
  float expectedX;  // after 0.25 s of a 1 s linear move 0 -> 1, then kill
  bool completed;
};
void PrintTo(const KillCase& c, std::ostream* os) {
  *os << c.name;
}

class TweenKill : public TweenFixture, public ::testing::WithParamInterface<KillCase> {};

// The kill comes at 0.25 s, before any row could finish by itself. In rows with a 0.5 s delay the
// move has not begun, so x is still 0 unless the kill completes it. An even Yoyo completes at its
// start, and an infinite tween, having no last loop, at the target.
TEST_P(TweenKill, EndsNowWithOrWithoutTheEnd) {
  const KillCase& c = GetParam();
  bool completed = false;
  Tween t = tweens.move(box, Vec3(1, 0, 0), 1.0f)
                .ease(Ease::Linear)
                .loops(c.loops, c.type)
                .delay(c.delay)
                .onComplete([&] { completed = true; });
  run(0.25);
  t.kill(c.complete);
  EXPECT_FALSE(t.isActive());
  EXPECT_NEAR(x(), c.expectedX, 1e-4f);
  EXPECT_EQ(completed, c.completed);
  // Running on after the kill would expose a tween that was merely marked inactive but still
  // updated.
  run(0.5);
  EXPECT_NEAR(x(), c.expectedX, 1e-4f) << "a killed tween never moves again";
  EXPECT_EQ(tweens.activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, TweenKill,
    ::testing::Values(
        KillCase{"WithoutCompletingStaysPut", false, 1, LoopType::Restart, 0.0f, 0.25f, false},
        KillCase{"CompletingJumpsToTheEnd", true, 1, LoopType::Restart, 0.0f, 1.0f, true},
        KillCase{"CompletingAnEvenYoyoEndsAtTheStart", true, 2, LoopType::Yoyo, 0.0f, 0.0f, true},
        KillCase{"CompletingInfiniteLoopsEndsAtTheEnd", true, -1, LoopType::Restart, 0.0f, 1.0f, true},
        KillCase{"CompletingDuringTheDelay", true, 1, LoopType::Restart, 0.5f, 1.0f, true},
        KillCase{"KillingDuringTheDelay", false, 1, LoopType::Restart, 0.5f, 0.0f, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Handles outlive their tweens, and slots are reused, so a handle has to recognise that its slot
// now belongs to another tween.
TEST_F(TweensTest, StaleHandlesNeverReachTheTweenThatReusedTheSlot) {
  Tween old = tweens.move(box, Vec3(1, 0, 0), 0.1f);
  run(0.2);
  ASSERT_FALSE(old.isActive());
  Tween fresh = tweens.move(box, Vec3(5, 0, 0), 1.0f).ease(Ease::Linear);  // takes the freed slot
  old.kill();
  // Setters on a stale handle must do nothing. If they reached `fresh`, the 3 s delay would hold x
  // at 1 instead of letting it reach 3.
  old.ease(Ease::InBounce).delay(3.0f).loops(5).setUpdate();
  EXPECT_TRUE(fresh.isActive());
  run(0.5);
  EXPECT_NEAR(x(), 3.0f, 1e-4f) << "from 1 to 5, linear, no delay";
  // A stale handle reports a duration of zero, not the 0.1 s it had nor the 1 s of the tween now
  // in the slot.
  EXPECT_FLOAT_EQ(old.duration(), 0.0f);
  // A default-constructed handle refers to no tween, and has to accept calls just as a stale one
  // does.
  Tween none;
  none.kill(true);
  EXPECT_FALSE(none.isActive());
}

// Three tweens belong to box in different ways: a drives the object, b one of its components, and
// c is bound by setTarget. Of the others, d targets another object and e has no target, so both
// must survive.
TEST_F(TweensTest, KillTweensOfTakesTheObjectsAndItsComponentsTweensOnly) {
  Text& label = box.addComponent<Text>();
  SceneObject& other = world.createObject("other");
  float number = 0.0f;
  Tween a = tweens.move(box, Vec3(1, 0, 0), 1.0f);
  Tween b = tweens.fade(label, 0.0f, 1.0f);
  Tween c = tweens.to([&] { return number; }, [&](float v) { number = v; }, 1.0f, 1.0f).setTarget(box);
  Tween d = tweens.move(other, Vec3(1, 0, 0), 1.0f);
  Tween e = tweens.to([&] { return number; }, [&](float v) { number = v; }, 1.0f, 1.0f);
  run(0.1);
  // Passing true completes the three tweens, so x and the label's alpha jump to their ends. The
  // return value counts the tweens killed, which is why a second call gives 0.
  EXPECT_EQ(tweens.killTweensOf(box, true), 3);
  EXPECT_FALSE(a.isActive() || b.isActive() || c.isActive());
  EXPECT_TRUE(d.isActive() && e.isActive());
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_FLOAT_EQ(label.color.a, 0.0f);
  EXPECT_EQ(tweens.killTweensOf(box), 0);
  tweens.killAll();
  EXPECT_FALSE(d.isActive() || e.isActive());
}

// ---- dying targets ----------------------------------------------------------------------------

TEST_F(TweensTest, DestroyingTheTargetKillsItsTweensWithoutTouchingIt) {
  // The counter is reached through the component on purpose, so that the update callback depends
  // on box being alive.
  struct Probe : Behaviour {
    int* updates = nullptr;
  };
  int updates = 0, completions = 0;
  Probe& probe = box.addComponent<Probe>();
  probe.updates = &updates;
  Tween t = tweens.move(box, Vec3(1, 0, 0), 1.0f)
                .onUpdate([&probe] { ++*probe.updates; })  // would read freed memory once box is gone
                .onComplete([&] { ++completions; });
  run(0.2);
  const int before = updates;
  world.destroy(box);
  EXPECT_TRUE(t.isActive()) << "destruction waits for the end of the frame";
  world.tick(0.05);
  EXPECT_FALSE(t.isActive());
  // Runs well past the original 1 s duration, so a tween that had survived would have completed
  // and raised `completions`.
  run(1.5);
  // The tick that removes box may still update the tween once before the object goes, so one more
  // update is allowed.
  EXPECT_LE(updates, before + 1);
  // Losing the target kills without completing; onComplete must not report a move that never
  // finished.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// The tween targets the child, which is never destroyed directly, so its end has to come from the
// destruction passing down the hierarchy.
TEST_F(TweensTest, DestroyingAParentKillsTweensOfItsChildren) {
  SceneObject& child = world.createObject("child", &box.transform());
  Tween t = tweens.localMove(child, Vec3(0, 1, 0), 1.0f);
  run(0.1);
  world.destroy(box);
  run(0.2);
  EXPECT_FALSE(t.isActive());
}

// Here box itself stays alive. A fade is tied to the component it drives, not to the object that
// owns it.
TEST_F(TweensTest, DestroyingTheFadedComponentKillsTheFade) {
  Image& image = box.addComponent<Image>();
  Tween t = tweens.fade(image, 0.0f, 1.0f);
  run(0.1);
  world.destroy(image);
  run(0.2);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(tweens.activeCount(), 0u);
}

// The callables touch a plain float and would work without box, so setTarget is the one thing that
// ties the tween's life to it.
TEST_F(TweensTest, AnUnboundNumberTweenBoundLaterDiesWithItsTarget) {
  float v = 0.0f;
  Tween t = tweens.to([&] { return v; }, [&](float n) { v = n; }, 1.0f, 1.0f);
  t.setTarget(box);
  world.destroy(box);
  // The zero step matters: with time passing, this frame could move v off 0 before box is removed.
  world.tick(0.0);  // its first update: the start value; then the box goes
  run(0.2);
  EXPECT_FALSE(t.isActive());
  EXPECT_FLOAT_EQ(v, 0.0f);
}

// ---- callbacks that change the pool -----------------------------------------------------------

TEST_F(TweensTest, CallbacksMayKillAndCreateTweens) {
  SceneObject& other = world.createObject("other");
  // Declared ahead of the tweens so that the callbacks can capture them by reference. Callbacks
  // run during a tick, by which time the handles have been assigned.
  Tween chained;
  Tween self;
  Tween victim = tweens.move(other, Vec3(0, 0, 9), 1.0f);
  self = tweens.move(box, Vec3(0, 9, 0), 1.0f).onUpdate([&] {
    // The callback goes on after ending its own tween and still reads a capture on the next line,
    // so the pool must keep a running callback alive until it returns.
    self.kill();  // kills itself from its own callback
    victim.kill(true);
  });
  tweens.move(box, Vec3(1, 0, 0), 0.1f).ease(Ease::Linear).onComplete([&] {
    chained = tweens.move(box, Vec3(3, 0, 0), 0.2f).ease(Ease::Linear);
  });
  // Two frames of 0.05 s: the first runs the kills, the second finishes the 0.1 s move and creates
  // `chained` from its onComplete.
  run(0.1);
  EXPECT_FALSE(self.isActive());
  EXPECT_FALSE(victim.isActive());
  EXPECT_FLOAT_EQ(other.transform().position().z, 9.0f);
  ASSERT_TRUE(chained.isActive());
  EXPECT_FLOAT_EQ(x(), 1.0f);
  run(0.1);
  EXPECT_NEAR(x(), 2.0f, 1e-4f) << "the chained tween starts with the next frame";
  run(0.1);
  EXPECT_NEAR(x(), 3.0f, 1e-4f);
}

// The first completion finishes b by hand and then asks the whole pool to complete, which covers b
// again and the tween whose callback is running. Neither may fire twice, or the callbacks would
// recurse.
TEST_F(TweensTest, CompletingFromACallbackRunsEachCompletionOnce) {
  int first = 0, second = 0;
  Tween b;
  tweens.move(box, Vec3(1, 0, 0), 0.1f).onComplete([&] {
    ++first;
    b.kill(true);
    tweens.killAll(true);
  });
  b = tweens.scale(box, 2.0f, 5.0f).onComplete([&] { ++second; });
  run(0.3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(box.transform().localScale().x, 2.0f);
}

}  // namespace
}  // namespace dl
