#include "engine/platform/FrameLimiter.h"

namespace dl {

void FrameLimiter::setTargetFps(int fps) {
  fps_ = fps > 0 ? fps : 0;
  period_ = fps_ > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_))
                     : Clock::duration(0);
  started_ = false;
}

FrameLimiter::Clock::duration FrameLimiter::waitAfter(Clock::time_point frameEnd) {
  if (fps_ == 0) return Clock::duration(0);
  if (!started_) {  // the beat starts with the first frame
    started_ = true;
    next_ = frameEnd;
  }
  if (frameEnd >= next_ + period_) {
    // More than a whole frame late: start a new beat from now rather than rushing frames.
    next_ = frameEnd + period_;
    return Clock::duration(0);
  }
  const Clock::time_point start = next_;
  next_ += period_;
  return frameEnd < start ? start - frameEnd : Clock::duration(0);
}

}  // namespace dl
