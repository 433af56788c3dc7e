#pragma once
// One clip as an Animation plays it: its own time, speed, weight, layer and wrap mode, and the
// bones it may drive. A state is owned by its Animation and lives as long as it does, so
// game code may keep the pointer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace dl {

class Animation;

class AnimationState {
 public:
  AnimationState(Animation& owner, std::string name, std::shared_ptr<const AnimationClip> clip);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return *clip_; }
  float length() const { return clip_->length; }

  // Playing: the state advances and takes part in the pose. Turning it on leaves time where it
  // is, except that a backwards state at time 0 starts from its end; turning it off pauses
  // (Animation::stop also rewinds).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  float weight() const { return weight_; }
  // Sets the weight at once and cancels a fade in progress.
  void setWeight(float weight);
  // Negative speeds play backwards.
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  // Seconds into the clip; a looping state keeps its time within [0, length).
  float time() const { return time_; }
  void setTime(float seconds) { time_ = seconds; }
  float normalizedTime() const { return clip_->length > 0.0f ? time_ / clip_->length : 0.0f; }
  void setNormalizedTime(float t) { time_ = t * clip_->length; }

  // Higher layers override lower ones on the bones they touch.
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Starts as the clip's wrap mode.
  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

  // Limits the state to the named bone (and its subtree when recursive); with several, their
  // union. Without any, the state drives every bone its clip has a track for.
  void addMixingTransform(std::string_view bonePath, bool recursive = true);
  void removeMixingTransform(std::string_view bonePath);
  bool hasMixingTransforms() const { return !mixing_.empty(); }
  // True when the mixing transforms let this state drive `bonePath`.
  bool affects(std::string_view bonePath) const;

  bool fading() const { return fadeLength_ > 0.0f; }

 private:
  friend class Animation;
  friend class PoseMixer;

  struct Mix {
    std::string path;
    bool recursive = true;
  };
  // Where each clip track writes: its slot in the owner's bone table (-1 when the bone is
  // missing) and whether the mixing transforms let it through.
  struct Binding {
    int bone = -1;
    bool allowed = true;
    std::uint32_t cursors[3] = {0, 0, 0};  // last key segment of position, rotation, scale
  };

  void start(std::int64_t frame);
  void fadeTo(float target, float length, bool stopAtEnd, std::int64_t frame);
  void refreshMask();
  // Where a fresh play begins for the current direction.
  float startTime() const { return speed_ < 0.0f ? clip_->length : 0.0f; }

  Animation& owner_;
  std::string name_;
  std::size_t nameHash_ = 0;
  std::shared_ptr<const AnimationClip> clip_;
  bool enabled_ = false;
  float weight_ = 0.0f;
  float speed_ = 1.0f;
  float time_ = 0.0f;
  int layer_ = 0;
  WrapMode wrapMode_ = WrapMode::Once;
  std::vector<Mix> mixing_;
  std::vector<Binding> bindings_;  // one per clip track, filled when the owner binds
  bool bound_ = false;

  // Fade: linear from fadeFrom_ to fadeTo_ over fadeLength_ seconds (0 = no fade).
  float fadeFrom_ = 0.0f;
  float fadeTarget_ = 0.0f;
  float fadeLength_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  bool stopAfterFade_ = false;
  // The frames a play and a fade began in (the world's frame count at the call): they advance
  // from the first frame that begins after the call, whether it came between frames or inside.
  std::int64_t startFrame_ = -1;
  std::int64_t fadeFrame_ = -1;
  bool ended_ = false;  // a Once state that reached its end in this frame's advance
};

}  // namespace dl
