/*
 * Provides the smoothstep easing that clips are keyed with; window and pulse both reduce to
 * smooth.
 */
#include <algorithm>

#include "Clips.h"

namespace riggen::curve {

float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

float window(float t, float a, float b) {
  // An empty span becomes a step at b, avoiding division by zero.
  return b <= a ? (t >= b ? 1.0f : 0.0f) : smooth((t - a) / (b - a));
}

float pulse(float t, float a, float peak, float b) {
  return t < peak ? window(t, a, peak) : 1.0f - window(t, peak, b);
}

}  // namespace riggen::curve
