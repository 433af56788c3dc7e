#pragma once
// A keyframed clip: per-bone tracks of local position, rotation and scale over a length of time.
// Bone paths are relative to the animated object ("" is the object itself, "Hips/Spine" a
// descendant). Keys of a track are in increasing time; between keys values interpolate
// linearly (rotations by slerp) unless the earlier key is a step key, which holds its value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

enum class WrapMode {
  Once,          // stops at the end; the state ends
  Loop,          // wraps around to the start
  ClampForever,  // holds the last pose and keeps playing
};

const char* wrapModeName(WrapMode mode);

struct Vec3Key {
  float time = 0.0f;
  Vec3 value{0.0f};
  bool step = false;
};

struct QuatKey {
  float time = 0.0f;
  Quat value{kIdentityRotation};
  bool step = false;
};

// The arc from one rotation key to the next, kept so sampling needs no arc cosine.
struct RotationArc {
  float angle = 0.0f;        // radians, at most a quarter turn once keys share a hemisphere
  float inverseSine = 0.0f;  // 1 / sin(angle); 0 when the keys are too close for slerp
};

struct BoneTrack {
  std::string path;
  std::vector<Vec3Key> position;
  std::vector<QuatKey> rotation;
  std::vector<Vec3Key> scale;
  // Filled by AnimationClip::prepare: the angle between each rotation key and the next, which
  // spares every sample an arc cosine. Without it (or once keys change) sampling still works.
  std::vector<RotationArc> rotationArcs;

  bool empty() const { return position.empty() && rotation.empty() && scale.empty(); }
  // Values at `time`; before the first key the first value holds, after the last the last.
  // Only meaningful when the channel has keys. `cursor` remembers the last key segment, which
  // makes sampling a playing clip constant time; any value is a valid start.
  Vec3 samplePosition(float time) const;
  Quat sampleRotation(float time) const;
  Vec3 sampleScale(float time) const;
  Vec3 samplePosition(float time, std::uint32_t& cursor) const;
  Quat sampleRotation(float time, std::uint32_t& cursor) const;
  Vec3 sampleScale(float time, std::uint32_t& cursor) const;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds
  WrapMode wrapMode = WrapMode::Once;
  std::vector<BoneTrack> tracks;

  // The track of a bone path, added if missing (for clips built in code).
  BoneTrack& track(std::string_view bonePath);
  const BoneTrack* findTrack(std::string_view bonePath) const;
  // The latest key time over all tracks.
  float lastKeyTime() const;
  // Readies the clip for fast sampling after its keys are set: turns each rotation key into
  // the same hemisphere as the one before (the same rotation, the short way round) and
  // stores the arcs between them. Loaded clips come prepared; clips built in code should
  // call it once their keys are in.
  void prepare();
};

}  // namespace dl
