// The frame limiter's pacing, on made-up time points (no real waiting).
#include "engine/platform/FrameLimiter.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

struct Step {
  Clock::duration workDone;  // since the previous frame started
  Clock::duration expectedWait;
};

TEST(FrameLimiterTest, FramesStartOnASteadyBeat) {
  FrameLimiter limiter(50);  // 20 ms frames
  Clock::time_point t{};
  const Step steps[] = {
      {5ms, 0ms},                // the first frame starts the beat
      {5ms, 15ms},               // short frame: wait out the slot
      {18ms, 2ms}, {25ms, 0ms},  // a little late: no wait, and the beat holds
      {3ms, 12ms},               // so the next slot is shorter
      {70ms, 0ms},               // a hitch of over a frame: the beat restarts from here
      {4ms, 16ms},
  };
  for (const Step& s : steps) {
    t += s.workDone;
    const auto wait = limiter.waitAfter(t);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(wait).count(),
              std::chrono::duration_cast<std::chrono::microseconds>(s.expectedWait).count());
    t += wait;
  }
}

TEST(FrameLimiterTest, NoTargetMeansNoWait) {
  FrameLimiter limiter(0);
  EXPECT_EQ(limiter.waitAfter(Clock::time_point{} + 1ms).count(), 0);
  limiter.setTargetFps(-5);
  EXPECT_EQ(limiter.targetFps(), 0);
  EXPECT_EQ(limiter.waitAfter(Clock::time_point{} + 2ms).count(), 0);
}

}  // namespace
}  // namespace dl
