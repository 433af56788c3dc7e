/*
 * Computes the distance gain of a sound on the CPU, clamping its inputs first so that neither
 * model divides by zero.
 */
#include "engine/audio/Rolloff.h"

#include <algorithm>

namespace dl {

float rolloffGain(Rolloff model, float distance, float minDistance, float maxDistance, float blend) {
  const float lo = std::max(minDistance, 0.0001f);
  const float hi = std::max(maxDistance, lo);
  const float d = std::clamp(distance, lo, hi);
  const float k = std::clamp(blend, 0.0f, 1.0f);
  if (model == Rolloff::Linear) {
    // With no span between the limits the division below would be by zero, so the sound stays at
    // full volume.
    if (hi <= lo) return 1.0f;
    return std::clamp(1.0f - k * (d - lo) / (hi - lo), 0.0f, 1.0f);
  }
  // With lo 1, d 3 and k 0.5 this gives 1 / (1 + 0.5 * 2) = 0.5.
  return lo / (lo + k * (d - lo));
}

}  // namespace dl
