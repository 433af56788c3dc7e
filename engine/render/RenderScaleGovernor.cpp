/*
 * Averages frame times over a window, then moves the scale a step down, a step up or not at all.
 */
#include "engine/render/RenderScaleGovernor.h"

#include <algorithm>

namespace dl {

float RenderScaleGovernor::update(float frameSeconds, float current) {
  sum_ += static_cast<double>(frameSeconds);
  if (++frames_ < std::max(1, windowFrames)) return current;
  const double mean = sum_ / frames_;
  sum_ = 0.0;
  frames_ = 0;
  float next = current;
  // With the defaults, a mean over 17.5 ms lowers the scale and one under about 11.7 ms raises it.
  if (mean > budgetSeconds * lowerAbove)
    next = current - step;
  else if (mean < budgetSeconds * raiseBelow)
    next = current + step;
  return std::clamp(next, minScale, maxScale);
}

}  // namespace dl
