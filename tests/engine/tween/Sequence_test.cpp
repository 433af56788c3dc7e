// Sequences: where appended, joined and inserted tweens sit on the timeline, callbacks in
// order, loops of the whole timeline, killing, and misuse that must be refused.
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace dl {
namespace {

// Plays tween sequences on the shared box and compares its position, its scale and the callbacks
// run with what the timeline says for that moment. Slides act on the position and grows on the
// scale, so two children of one sequence can be told apart. Both are linear, which makes an
// expected value plain proportion: 0.25 s into a 0.5 s grow from 1 to 2 gives 1.5. A test builds
// the whole sequence first and only then advances the world, because a sequence that has begun
// takes no more tweens.
class SequenceTest : public test::TweenFixture {
 protected:
  float scale() const { return box.transform().localScale().x; }
  // The start value is not given here: a slide begins from wherever the box is when its turn
  // comes.
  Tween slide(float toX, float seconds) {
    return tweens.move(box, Vec3(toX, 0, 0), seconds).ease(Ease::Linear);
  }
  Tween grow(float to, float seconds) { return tweens.scale(box, to, seconds).ease(Ease::Linear); }
};

TEST_F(SequenceTest, AppendedTweensRunOneAfterAnother) {
  bool done = false;
  Sequence s =
      tweens.sequence().append(slide(1, 1.0f)).append(grow(2, 0.5f)).onComplete([&] { done = true; });
  EXPECT_FLOAT_EQ(s.duration(), 1.5f);
  run(0.5);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "the second waits its turn";
  // At 1.25 s the slide is over and the grow is 0.25 s into its 0.5 s, halfway from 1 to 2.
  run(0.75);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f);
  EXPECT_FALSE(done);
  run(0.25);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(s.isActive());
}

// Both slides are made while the box is at 0. At 0.75 s the second is halfway: from 1 to 3 that is
// 2, while a start value taken on creation would give 1.5.
TEST_F(SequenceTest, ALaterTweenTakesItsStartValueWhenItsTurnComes) {
  tweens.sequence().append(slide(1, 0.5f)).append(slide(3, 0.5f));
  run(0.75);
  EXPECT_NEAR(x(), 2.0f, 1e-4f) << "the second slide starts from 1, where the first left the box";
}

// A joined tween starts together with the last appended one and lengthens the timeline only if it
// ends later. Both joins here end no later than their partners, so the length is 1.0 + 0.5.
TEST_F(SequenceTest, JoinedTweensRunTogether) {
  SceneObject& other = world.createObject("other");
  Sequence s = tweens.sequence()
                   .append(slide(1, 1.0f))
                   .join(grow(3, 1.0f))
                   .append(tweens.move(other, Vec3(0, 2, 0), 0.5f).ease(Ease::Linear))
                   .join(tweens.scale(other, 5.0f, 0.25f).ease(Ease::Linear));
  EXPECT_FLOAT_EQ(s.duration(), 1.5f);
  run(0.5);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_NEAR(scale(), 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(other.transform().position().y, 0.0f);
  // Now at 1.25 s, 0.25 s into the second pair: the 0.5 s move is halfway to 2, and the 0.25 s
  // scale has just reached its end.
  run(0.75);
  EXPECT_NEAR(other.transform().position().y, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(other.transform().localScale().x, 5.0f);
}

TEST_F(SequenceTest, IntervalsInsertsAndTheirLengths) {
  SceneObject& other = world.createObject("other");
  Sequence s = tweens.sequence()
                   .append(slide(1, 0.5f))
                   .appendInterval(0.5f)
                   .append(grow(2, 0.5f).delay(0.25f))  // its delay is part of its place
                   .insert(0.25f, tweens.move(other, Vec3(4, 0, 0), 0.5f).ease(Ease::Linear));
  // 0.5 slide + 0.5 interval + 0.25 delay + 0.5 grow. The inserted move spans 0.25 to 0.75 s,
  // inside that length, so it adds nothing.
  EXPECT_FLOAT_EQ(s.duration(), 1.75f);
  run(0.5);
  EXPECT_NEAR(other.transform().position().x, 2.0f, 1e-4f);
  run(0.75);
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "interval, then the grow's own delay";
  run(0.25);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f);
}

TEST_F(SequenceTest, CallbacksRunInTimelineOrderEvenWithinOneFrame) {
  std::vector<std::string> calls;
  // The text is captured by value because the parameter is gone by the time the callback runs; the
  // list is captured by reference and outlives the ticks below.
  auto note = [&](const std::string& what) { return [&calls, what] { calls.push_back(what); }; };
  Sequence s = tweens.sequence()
                   .appendCallback(note("start"))
                   .append(slide(1, 0.05f).onComplete(note("slide done")))
                   .appendCallback(note("after slide"))
                   .appendInterval(0.05f)
                   .appendCallback(note("after interval"))
                   .insert(0.02f, grow(2, 0.01f).onComplete(note("grow done")))
                   .onComplete(note("sequence done"));
  // A tick of zero length begins the sequence without moving it along, which separates the
  // callback at 0 from all the later ones.
  world.tick(0.0);
  EXPECT_EQ(calls, std::vector<std::string>{"start"}) << "a callback at 0 runs as the sequence begins";
  // The grow sits at 0.02 to 0.03 s, so it finishes before the slide at 0.05 s although it was
  // added last. The step stays under the tick cap of a third of a second.
  world.tick(0.3);  // one long frame across everything
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "grow done", "slide done", "after slide",
                                             "after interval", "sequence done"}));
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, OneLongFrameOverTwoSlidesOfOneTargetLeavesTheLastValue) {
  tweens.sequence().append(slide(1, 0.1f)).append(slide(-2, 0.1f)).append(slide(5, 0.4f));
  world.tick(0.25);
  // The third slide is 0.05 s into its 0.4 s on the way from -2 to 5, so x is -1.125. The children
  // must be finished in order within the frame for it to start from -2.
  EXPECT_NEAR(x(), -2.0f + 7.0f * 0.05f / 0.4f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildrenAndRepeatCallbacks) {
  int marks = 0, slides = 0, loopsDone = 0;
  tweens.sequence()
      .append(slide(1, 0.5f).onComplete([&] { ++slides; }))
      .append(grow(2, 0.5f))
      .appendCallback([&] { ++marks; })
      .loops(3, LoopType::Restart)
      .onComplete([&] { ++loopsDone; });
  // One loop lasts 1 s, so this is 0.25 s into the second: the slide is halfway again and the grow
  // has not had its turn.
  run(1.25);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "rewound to where the grow began";
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(slides, 1);
  // Reaches 3.0 s, the end of the third loop. The sequence's own onComplete runs once for all the
  // loops, while a child's runs once in each.
  run(1.75);
  EXPECT_EQ(marks, 3);
  EXPECT_EQ(slides, 3);
  EXPECT_EQ(loopsDone, 1);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
}

TEST_F(SequenceTest, YoyoRunsTheTimelineBackToTheStart) {
  std::vector<std::string> calls;
  Sequence s = tweens.sequence()
                   .append(slide(1, 0.5f))
                   .appendCallback([&] { calls.push_back("middle"); })
                   .append(grow(2, 0.5f))
                   .loops(2, LoopType::Yoyo);
  // The second loop runs from 1 s to 0 s. At 1.25 s the timeline stands at 0.75 s, halfway through
  // the grow, and at 1.75 s it stands at 0.25 s, halfway through the slide.
  run(1.25);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f) << "running back through the grow";
  run(0.5);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "middle"})) << "crossed once each way";
  run(0.25);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestAtOnce) {
  std::vector<std::string> calls;
  Sequence s = tweens.sequence()
                   .append(slide(1, 1.0f))
                   .appendCallback([&] { calls.push_back("half"); })
                   .append(grow(2, 1.0f))
                   .onComplete([&] { calls.push_back("done"); });
  run(0.25);
  // The grow has not begun yet, but completing still takes it to its end and runs the remaining
  // callbacks in timeline order, with onComplete last.
  s.kill(true);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"half", "done"}));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(SequenceTest, KillWithoutCompleteStopsItAndItsTweens) {
  Tween inner = slide(1, 1.0f);
  bool done = false;
  Sequence s = tweens.sequence().append(inner).append(grow(2, 1.0f)).onComplete([&] { done = true; });
  run(0.5);
  EXPECT_TRUE(inner.isActive());
  s.kill();
  EXPECT_FALSE(inner.isActive());
  run(2.0);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_FALSE(done);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(SequenceTest, ADeadChildIsSkippedAndTheRestPlays) {
  SceneObject& doomed = world.createObject("doomed");
  bool done = false;
  tweens.sequence().append(tweens.move(doomed, Vec3(1, 0, 0), 0.5f)).join(slide(1, 1.0f)).onComplete([&] {
    done = true;
  });
  run(0.2);
  // The target goes in the middle of its tween. The sequence keeps its 1 s length and still
  // completes by 1.1 s.
  world.destroy(doomed);
  run(0.9);
  EXPECT_FLOAT_EQ(x(), 1.0f);
  EXPECT_TRUE(done);
}

TEST_F(SequenceTest, KillingAChildFromOutsideLeavesAGap) {
  Tween first = slide(1, 0.5f);
  tweens.sequence().append(first).append(grow(2, 0.5f));
  run(0.25);
  first.kill();
  // The grow keeps its place at 0.5 s instead of moving up into the gap, so at 0.75 s it is
  // halfway. The box stays where the killed slide left it.
  run(0.5);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_NEAR(scale(), 1.5f, 1e-4f);
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhilePaused) {
  world.setTimeScale(0.0);
  // setUpdate(true) makes a sequence follow real time, so a time scale of 0 stops only the other
  // one, which waits and stays active.
  tweens.sequence().append(slide(1, 0.5f)).setUpdate(true);
  Sequence paused = tweens.sequence().append(grow(2, 0.5f));
  run(0.25);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_TRUE(paused.isActive());
}

TEST_F(SequenceTest, DelayedSequenceWaitsThenPlays) {
  tweens.sequence().append(slide(1, 0.5f)).delay(0.5f);
  run(0.5);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  run(0.25);
  EXPECT_NEAR(x(), 0.5f, 1e-4f);
}

TEST_F(SequenceTest, MisuseIsRefusedAndLogged) {
  Tween running = slide(5, 1.0f);
  run(0.1);
  Tween once = grow(2, 0.5f);
  Tween forever = slide(1, 0.5f).loops(-1);
  Sequence inner = tweens.sequence();
  // Refusing a tween does not break the chain: the running slide, the nested sequence and the
  // second use of the grow add no length, while the endless slide is accepted for a single pass.
  Sequence s = tweens.sequence().append(running).append(inner).append(once).append(once).append(forever);
  EXPECT_TRUE(log::contains("tween sequence: the tween is already running on its own"));
  EXPECT_TRUE(log::contains("tween sequence: sequences do not nest"));
  EXPECT_TRUE(log::contains("tween sequence: the tween is already in a sequence"));
  EXPECT_TRUE(log::contains("tween sequence: a tween looping forever plays once inside a sequence"));
  EXPECT_FLOAT_EQ(s.duration(), 1.0f) << "the grow once, then the slide once";
  // Any progress counts as having begun; from here on an append leaves the duration as it was.
  run(0.1);
  s.append(grow(9, 1.0f));
  EXPECT_TRUE(log::contains("tween sequence: cannot add to a sequence that has begun"));
  EXPECT_FLOAT_EQ(s.duration(), 1.0f);
  EXPECT_TRUE(running.isActive()) << "a refused tween goes on by itself";
}

}  // namespace
}  // namespace dl
