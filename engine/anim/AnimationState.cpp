/*
 * Keeps the playback settings of one clip: time, weight, fade, layer and the bones it may drive.
 * Changes here take effect when the owning Animation advances or samples; a new layer is reported
 * to the owner, which then sorts again.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>

#include "engine/anim/Animation.h"

namespace dl {

// The hash and wrap mode read the members, not the moved-from parameters, so they must stay
// declared after name_ and clip_. The clip must not be null.
AnimationState::AnimationState(Animation& owner, std::string name, std::shared_ptr<const AnimationClip> clip)
    : owner_(owner),
      name_(std::move(name)),
      nameHash_(std::hash<std::string_view>{}(name_)),
      clip_(std::move(clip)),
      wrapMode_(clip_->wrapMode) {}

void AnimationState::setEnabled(bool on) {
  if (on == enabled_) return;
  if (on)
    start(owner_.frameNow());
  else
    enabled_ = false;
}

void AnimationState::setWeight(float weight) {
  weight_ = std::max(0.0f, weight);
  fadeLength_ = 0.0f;
  stopAfterFade_ = false;
}

void AnimationState::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  owner_.layerChanged();
}

bool AnimationState::affects(std::string_view bonePath) const {
  if (mixing_.empty()) return true;
  for (const Mix& m : mixing_) {
    if (bonePath == m.path) return true;
    if (!m.recursive) continue;
    // The empty path is the animated object itself, so its subtree is every bone.
    if (m.path.empty()) return true;
    // The slash check keeps to whole names: "Hips" admits "Hips/Spine" but not "HipsLeft".
    if (bonePath.size() > m.path.size() && bonePath.compare(0, m.path.size(), m.path) == 0 &&
        bonePath[m.path.size()] == '/')
      return true;
  }
  return false;
}

void AnimationState::addMixingTransform(std::string_view bonePath, bool recursive) {
  for (Mix& m : mixing_) {
    if (m.path == bonePath) {
      m.recursive = recursive;
      refreshMask();
      return;
    }
  }
  mixing_.push_back(Mix{std::string(bonePath), recursive});
  refreshMask();
}

void AnimationState::removeMixingTransform(std::string_view bonePath) {
  std::erase_if(mixing_, [&](const Mix& m) { return m.path == bonePath; });
  refreshMask();
}

void AnimationState::refreshMask() {
  // Until the state is bound, its bindings may not match the clip's tracks.
  if (!bound_) return;
  for (std::size_t t = 0; t < bindings_.size(); ++t) bindings_[t].allowed = affects(clip_->tracks[t].path);
}

void AnimationState::start(std::int64_t frame) {
  enabled_ = true;
  ended_ = false;
  startFrame_ = frame;
  if (speed_ < 0.0f && time_ <= 0.0f) time_ = clip_->length;
}

void AnimationState::fadeTo(float target, float length, bool stopAtEnd, std::int64_t frame) {
  target = std::max(0.0f, target);
  // An instant change ignores stopAtEnd. Only blend gets here with no length, as crossFade hands
  // that case to play.
  if (length <= 0.0f) {
    weight_ = target;
    fadeLength_ = 0.0f;
    stopAfterFade_ = false;
    return;
  }
  fadeFrom_ = weight_;
  fadeTarget_ = target;
  fadeLength_ = length;
  fadeElapsed_ = 0.0f;
  stopAfterFade_ = stopAtEnd;
  fadeFrame_ = frame;
}

}  // namespace dl
