/*
 * Looks up and samples the keyframe tracks of a clip and readies its rotations for fast sampling.
 * The sampling calls without a cursor start one at zero and forward to those with a cursor, which
 * pass the work to the sampling helpers. prepare belongs after the keys are set, and again after
 * rotation keys change, since the arcs it stores are derived from them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TrackSampling.h"

namespace dl {

const char* wrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Once:
      return "once";
    case WrapMode::Loop:
      return "loop";
    case WrapMode::ClampForever:
      return "clampForever";
  }
  // Reached only by a value outside the enum.
  return "once";
}

Vec3 BoneTrack::samplePosition(float time, std::uint32_t& cursor) const {
  return sampling::vec3At(position, time, cursor);
}

Vec3 BoneTrack::sampleScale(float time, std::uint32_t& cursor) const {
  return sampling::vec3At(scale, time, cursor);
}

Quat BoneTrack::sampleRotation(float time, std::uint32_t& cursor) const {
  return sampling::rotationAt(*this, time, cursor);
}

Vec3 BoneTrack::samplePosition(float time) const {
  std::uint32_t cursor = 0;
  return samplePosition(time, cursor);
}

Vec3 BoneTrack::sampleScale(float time) const {
  std::uint32_t cursor = 0;
  return sampleScale(time, cursor);
}

Quat BoneTrack::sampleRotation(float time) const {
  std::uint32_t cursor = 0;
  return sampleRotation(time, cursor);
}

BoneTrack& AnimationClip::track(std::string_view bonePath) {
  for (BoneTrack& t : tracks)
    if (t.path == bonePath) return t;
  // Adding may reallocate the vector, so references from earlier calls do not outlive a new track.
  tracks.push_back(BoneTrack{std::string(bonePath), {}, {}, {}, {}});
  return tracks.back();
}

const BoneTrack* AnimationClip::findTrack(std::string_view bonePath) const {
  for (const BoneTrack& t : tracks)
    if (t.path == bonePath) return &t;
  return nullptr;
}

// Looks only at the last key of each channel, which relies on keys being in time order; a clip
// without keys gives 0.
float AnimationClip::lastKeyTime() const {
  float last = 0.0f;
  for (const BoneTrack& t : tracks) {
    if (!t.position.empty()) last = std::max(last, t.position.back().time);
    if (!t.rotation.empty()) last = std::max(last, t.rotation.back().time);
    if (!t.scale.empty()) last = std::max(last, t.scale.back().time);
  }
  return last;
}

void AnimationClip::prepare() {
  for (BoneTrack& t : tracks) {
    t.rotationArcs.clear();
    for (std::size_t i = 1; i < t.rotation.size(); ++i) {
      const Quat& a = t.rotation[i - 1].value;
      Quat& b = t.rotation[i].value;
      // A quaternion and its negative are the same rotation. The flipped key is the one the next
      // pair compares against, so the alignment carries through the whole track.
      if (glm::dot(a, b) < 0.0f) b = -b;
      // Rounding can push the dot product just past 1, where acos would return NaN.
      const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
      // Below this the sine is too small to divide by; such keys interpolate linearly.
      t.rotationArcs.push_back({angle, angle < 1e-3f ? 0.0f : 1.0f / std::sin(angle)});
    }
  }
}

}  // namespace dl
