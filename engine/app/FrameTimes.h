#pragma once
// Real frame times of a window run, for `frame_times` and the window benchmark: the whole frame,
// the game's part (the world's tick less its draw step) and the driver's (the draw step handing
// the frame over, and the buffer swap). Storage is reserved once, so recording never allocates;
// past the capacity the oldest frames are overwritten.
#include <cstddef>
#include <vector>

namespace dl {

class FrameTimes {
 public:
  explicit FrameTimes(std::size_t capacity = 36000);

  void add(double frameSeconds, double gameSeconds, double driverSeconds);
  void reset();

  struct Summary {
    int frames = 0;
    double fps = 0.0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double gameShare = 0.0;    // of the summed frame time
    double driverShare = 0.0;  // the rest is the frame limiter's sleep and the event pump
  };
  Summary summary() const;

 private:
  struct Frame {
    double frame, game, driver;
  };
  std::vector<Frame> frames_;
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace dl
