// Timed routines: waits on the scaled and real clocks, next frame, wait-until, nesting, and
// ownership (deactivation stops them, disabling does not).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

namespace dl {
namespace {

// Each routine writes to log around its waits, so the tests read from the entries how far a
// routine has got and in what order the steps ran.
class Runner : public Behaviour {
  DL_COMPONENT(Runner)
 public:
  std::vector<std::string> log;
  // "begin" is logged before the first wait, which lets a test tell a routine that started and was
  // stopped from one that never ran.
  Routine scaled(float s) {
    log.push_back("begin");
    co_await waitSeconds(s);
    log.push_back("scaled");
  }
  Routine real(float s) {
    co_await waitRealSeconds(s);
    log.push_back("real");
  }
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await nextFrame();
      log.push_back("frame" + std::to_string(i));
    }
  }
  // The lambda holds a reference to the caller's bool, not a copy, so it sees later changes. The
  // bool must outlive the routine.
  Routine until(const bool& flag) {
    co_await waitUntil([&flag] { return flag; });
    log.push_back("until");
  }
  Routine child() {
    log.push_back("child-begin");
    co_await nextFrame();
    log.push_back("child-end");
  }
  Routine parent() {
    log.push_back("parent-begin");
    co_await child();
    log.push_back("parent-end");
  }
  // The object goes inactive while this routine is itself executing, so the scheduler has to stop
  // a routine that is still on the call stack.
  Routine selfDeactivating() {
    log.push_back("before");
    object().setActive(false);
    co_await nextFrame();
    log.push_back("after");  // never: the object went inactive during the step
  }
};
DL_REGISTER_COMPONENT(Runner, Behaviour) {}

class RoutinesTest : public ::testing::Test {
 protected:
  World world;
  // Initialised from world, so it must stay declared after it.
  Runner& runner = world.createObject("r").addComponent<Runner>();
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world.tick(dt);
  }
};

TEST_F(RoutinesTest, FirstStepRunsInsideStart) {
  runner.startRoutine(runner.scaled(1.0f));
  EXPECT_EQ(runner.log, std::vector<std::string>{"begin"});
}

TEST_F(RoutinesTest, ScaledWaitStandsStillAtTimeScaleZeroWhileRealWaitGoesOn) {
  runner.startRoutine(runner.scaled(0.5f));
  runner.startRoutine(runner.real(0.5f));
  world.setTimeScale(0.0);
  // The scaled clock gains nothing from these frames, while the real one passes the 0.5 s wait.
  frames(40, 0.02);  // 0.8 s of real time
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "real"}));
  world.setTimeScale(1.0);
  frames(30, 0.02);
  EXPECT_EQ(runner.log.back(), "scaled");
}

TEST_F(RoutinesTest, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
  runner.startRoutine(runner.scaled(0.1f));
  // Four frames make 0.08 s, short of the wait, so only "begin" is there. Five would land on 0.1
  // itself, where rounding decides, so the next check is made at 0.12 s.
  frames(4, 0.02);
  EXPECT_EQ(runner.log.size(), 1u);
  frames(2, 0.02);  // 0.12 s: due at 0.1
  EXPECT_EQ(runner.log.back(), "scaled");
}

TEST_F(RoutinesTest, NextFrameResumesOncePerFrameNeverTheSameFrame) {
  runner.startRoutine(runner.frames(3));
  EXPECT_TRUE(runner.log.empty());
  // A tick with no time in it still counts as a frame for nextFrame.
  world.tick(0.0);
  EXPECT_EQ(runner.log, std::vector<std::string>{"frame0"});
  // Two more frames finish the loop. The other three show that an ended routine logs nothing
  // further.
  frames(5, 0.0);
  EXPECT_EQ(runner.log.size(), 3u);
}

TEST_F(RoutinesTest, WaitUntilPollsEachFrame) {
  bool flag = false;
  runner.startRoutine(runner.until(flag));
  frames(3, 0.02);
  EXPECT_TRUE(runner.log.empty());
  flag = true;
  world.tick(0.02);
  EXPECT_EQ(runner.log, std::vector<std::string>{"until"});
}

TEST_F(RoutinesTest, AwaitingARoutineRunsItAndWaitsForItsEnd) {
  runner.startRoutine(runner.parent());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
  // The child's end and the parent's continuation follow from its single nextFrame; the spare
  // ticks must add no entries.
  frames(3, 0.0);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(RoutinesTest, DeactivationStopsRoutinesAndReactivationDoesNotResumeThem) {
  runner.startRoutine(runner.scaled(0.1f));
  runner.object().setActive(false);
  // Checked before a tick, so stopping has to happen inside setActive and not at the next frame.
  EXPECT_EQ(world.routines().liveCount(), 0u);
  runner.object().setActive(true);
  // 0.2 s is twice the wait, so a routine that had survived would have logged "scaled" by now.
  frames(10, 0.02);
  EXPECT_EQ(runner.log, std::vector<std::string>{"begin"});
}

TEST_F(RoutinesTest, DisablingTheBehaviourKeepsRoutinesRunning) {
  runner.startRoutine(runner.scaled(0.05f));
  runner.setEnabled(false);
  frames(5, 0.02);
  EXPECT_EQ(runner.log.back(), "scaled");
}

TEST_F(RoutinesTest, RoutineThatDeactivatesItsOwnObjectIsStoppedSafely) {
  // The first step runs inside startRoutine, so the object is already inactive when this call
  // returns. It is activated again before ticking so that a leftover routine would get its chance
  // to log "after".
  runner.startRoutine(runner.selfDeactivating());
  runner.object().setActive(true);
  frames(3, 0.02);
  EXPECT_EQ(runner.log, std::vector<std::string>{"before"});
  EXPECT_EQ(world.routines().liveCount(), 0u);
}

TEST_F(RoutinesTest, StopOneAndStopAll) {
  RoutineHandle a = runner.startRoutine(runner.scaled(0.05f));
  runner.startRoutine(runner.real(0.05f));
  // Only the routine behind this handle stops; the real-time one on the same behaviour must still
  // finish.
  runner.stopRoutine(a);
  frames(5, 0.02);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin", "real"}));
  runner.startRoutine(runner.scaled(0.05f));
  runner.stopAllRoutines();
  frames(5, 0.02);
  // The restarted routine logged "begin" in its first step. A last entry of "scaled" would mean
  // that stopAllRoutines had missed it.
  EXPECT_EQ(runner.log.back(), "begin");
}

TEST_F(RoutinesTest, DestroyedOwnerEndsItsRoutines) {
  runner.startRoutine(runner.scaled(1.0f));
  world.destroy(runner.object());
  // The count is read after a tick, which gives the destruction a frame to complete.
  world.tick(0.0);
  EXPECT_EQ(world.routines().liveCount(), 0u);
}

TEST_F(RoutinesTest, InactiveObjectCannotStartARoutine) {
  runner.object().setActive(false);
  // The empty log also shows that calling scaled() only creates the routine. Its body does not run
  // until a start succeeds.
  EXPECT_FALSE(runner.startRoutine(runner.scaled(0.1f)).valid());
  EXPECT_TRUE(runner.log.empty());
}

}  // namespace
}  // namespace dl
