#pragma once
// The bone table of one Animation and the mixing of its states' samples into bone poses.
// Bones are resolved once at binding; mixing then only walks preallocated slots.
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace dl {

class AnimationState;
class SceneObject;
class Transform;

class PoseMixer {
 public:
  void clear() {
    bones_.clear();
    mix_.clear();
  }
  // Points each clip track of `state` at its bone below `root` ("" is root itself), adding
  // new bones to the table. Paths that name no bone are appended to `missing`.
  void bind(Transform& root, AnimationState& state, std::vector<std::string>& missing);
  // Mixes the playing states, given highest layer first, and writes the bones they touch.
  void apply(std::span<AnimationState* const> byLayer);
  int boneCount() const { return static_cast<int>(bones_.size()); }

 private:
  struct Channel {
    Vec4 sum{0.0f};
    float weight = 0.0f;     // what reached the bone, to normalise by
    float remaining = 1.0f;  // left for lower layers
    float layerSum = 0.0f;   // the current layer's total on this bone
  };
  // What a frame's mixing gathers for one bone, kept apart from the bone table so the pass
  // over all bones stays in a few cache lines.
  struct Mix {
    Channel position, rotation, scale;
  };
  struct Bone {
    std::string path;
    Transform* transform = nullptr;
    Ref<SceneObject> object;  // a bone destroyed under a live rig is skipped, never touched
  };

  std::vector<Bone> bones_;
  std::vector<Mix> mix_;  // one per bone
};

}  // namespace dl
