#pragma once
// Internal to engine/anim: key lookup and interpolation, inline so the per-frame mixing can
// interleave the samples of a bone's channels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace dl::sampling {

// Index of the key at or before `time` and the blend factor toward the next one. The cursor
// is tried first: a playing clip stays in the same segment or moves on by one.
template <typename Key>
inline std::size_t segment(const std::vector<Key>& keys, float time, std::uint32_t& cursor, float& t) {
  t = 0.0f;
  const std::size_t last = keys.size() - 1;
  if (time <= keys.front().time) return cursor = 0;
  if (time >= keys.back().time) return cursor = static_cast<std::uint32_t>(last);
  std::size_t i = cursor;
  if (i >= last || time < keys[i].time || time >= keys[i + 1].time) {
    if (i + 2 <= last && time >= keys[i + 1].time && time < keys[i + 2].time) {
      ++i;
    } else {
      auto it =
          std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.time; });
      i = static_cast<std::size_t>(it - keys.begin()) - 1;
    }
  }
  cursor = static_cast<std::uint32_t>(i);
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  const float span = b.time - a.time;
  if (!a.step && span > 0.0f) t = (time - a.time) / span;
  return i;
}

[[gnu::always_inline]] inline Vec3 vec3At(const std::vector<Vec3Key>& keys, float time,
                                          std::uint32_t& cursor) {
  float t;
  const std::size_t i = segment(keys, time, cursor, t);
  if (t <= 0.0f) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * t;
}

// sin(x) for x in [0, pi/2] by its odd Taylor series: to x^7 within half a radian (error
// below 1e-8), to x^11 beyond (below 1e-7). Keys a few frames apart are well within the first.
inline float sinQuarter(float x) {
  const float x2 = x * x;
  if (x < 0.5f) return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 - x2 / 5040)));
  return x * (1.0f + x2 * (-1.0f / 6 +
                           x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 - x2 / 39916800)))));
}

[[gnu::always_inline]] inline Quat rotationAt(const BoneTrack& track, float time, std::uint32_t& cursor) {
  const std::vector<QuatKey>& keys = track.rotation;
  float t;
  const std::size_t i = segment(keys, time, cursor, t);
  if (t <= 0.0f) return keys[i].value;
  const Quat& a = keys[i].value;
  const Quat& b = keys[i + 1].value;
  if (track.rotationArcs.size() + 1 != keys.size()) return glm::slerp(a, b, t);
  // Prepared: b is on a's side and the arc is known, so slerp is two sines within a quarter turn.
  const RotationArc& arc = track.rotationArcs[i];
  if (arc.inverseSine == 0.0f) return glm::normalize(a + (b - a) * t);
  return a * (sinQuarter((1.0f - t) * arc.angle) * arc.inverseSine) +
         b * (sinQuarter(t * arc.angle) * arc.inverseSine);
}

}  // namespace dl::sampling
