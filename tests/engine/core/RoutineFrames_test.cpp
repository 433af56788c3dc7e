// Routine frames are recycled: a game that keeps starting short routines stops allocating once
// it has seen its busiest moment.
#include "engine/core/RoutineFrames.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/support/CountingAllocations.h"

namespace dl {
namespace {

class Shooter : public Behaviour {
 public:
  int shots = 0;
  Routine shot() {
    ++shots;
    co_await waitSeconds(0.05f);
    co_await nextFrame();
  }
  Routine burst() {
    for (int i = 0; i < 3; ++i) co_await shot();
  }
};

TEST(RoutineFrames, FramesAreReusedSoSteadyFiringAllocatesNothing) {
  World world;
  Shooter& s = world.createObject("Gun").addComponent<Shooter>();
  auto fireFor = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      s.startRoutine(s.shot());
      if (i % 10 == 0) s.startRoutine(s.burst());
      world.tick(0.02);
    }
  };
  fireFor(120);  // the busiest moment this pattern has
  const std::size_t live = detail::routineFramesInUse();
  test::allocationCount = 0;
  test::countingAllocations = true;
  fireFor(600);
  test::countingAllocations = false;
  EXPECT_EQ(test::allocationCount.load(), 0);
  EXPECT_GT(s.shots, 700);
  EXPECT_EQ(detail::routineFramesInUse(), live) << "every ended routine gave its frame back";
}

TEST(RoutineFrames, SizesShareAFrameOnlyWithinTheirClass) {
  void* small = detail::allocateRoutineFrame(40);
  detail::freeRoutineFrame(small, 40);
  void* again = detail::allocateRoutineFrame(60);  // same 64-byte class
  EXPECT_EQ(again, small);
  void* big = detail::allocateRoutineFrame(200);  // another class: not the small one
  EXPECT_NE(big, small);
  void* huge = detail::allocateRoutineFrame(1 << 20);  // past the classes: plain allocation
  detail::freeRoutineFrame(huge, 1 << 20);
  detail::freeRoutineFrame(big, 200);
  detail::freeRoutineFrame(again, 60);
}

}  // namespace
}  // namespace dl
