/*
 * Keeps the latest frame times in a ring and sums them up on request. Times go in as seconds; the
 * median and 99th percentile come out in milliseconds.
 */
#include "engine/app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace dl {

// At least one slot, since add() takes the index modulo the size.
FrameTimes::FrameTimes(std::size_t capacity) : frames_(std::max<std::size_t>(capacity, 1)) {}

void FrameTimes::add(double frameSeconds, double gameSeconds, double driverSeconds) {
  frames_[next_] = Frame{frameSeconds, gameSeconds, driverSeconds};
  next_ = (next_ + 1) % frames_.size();
  count_ = std::min(count_ + 1, frames_.size());
}

void FrameTimes::reset() {
  next_ = 0;
  count_ = 0;
}

FrameTimes::Summary FrameTimes::summary() const {
  Summary s;
  s.frames = static_cast<int>(count_);
  if (count_ == 0) return s;
  std::vector<double> times;
  times.reserve(count_);
  double total = 0.0, game = 0.0, driver = 0.0;
  // Slots 0 to count_ - 1 are the filled ones, wrapped or not; their age does not matter to the
  // sums and the sort.
  for (std::size_t i = 0; i < count_; ++i) {
    const Frame& f = frames_[i];
    times.push_back(f.frame);
    total += f.frame;
    game += f.game;
    driver += f.driver;
  }
  std::sort(times.begin(), times.end());
  // Nearest rank: the p-th percentile is the value at rank ceil(p * n).
  auto rank = [&](double p) {
    // With 10 frames, p = 0.5 gives rank 5, index 4; p = 0.99 gives ceil(9.9) = 10, the longest
    // frame.
    const auto r = static_cast<std::size_t>(std::ceil(p * static_cast<double>(times.size())));
    return times[std::clamp<std::size_t>(r, 1, times.size()) - 1];
  };
  s.medianMs = rank(0.5) * 1000.0;
  s.p99Ms = rank(0.99) * 1000.0;
  if (total > 0.0) {
    s.fps = static_cast<double>(count_) / total;
    s.gameShare = game / total;
    s.driverShare = driver / total;
  }
  return s;
}

}  // namespace dl
