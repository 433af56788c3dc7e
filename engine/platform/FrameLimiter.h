#pragma once
// Paces frames to a target rate: after each frame it says how long to sleep so frames start on
// a steady beat, and it gives up on the beat after a long hitch instead of racing to catch up.
#include <chrono>

namespace dl {

class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameLimiter(int targetFps = 0) { setTargetFps(targetFps); }
  // 0 (or less): no limit.
  void setTargetFps(int fps);
  int targetFps() const { return fps_; }

  // Given the moment a frame's work ended, how long to wait before the next frame starts.
  Clock::duration waitAfter(Clock::time_point frameEnd);

 private:
  int fps_ = 0;
  Clock::duration period_{0};
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace dl
