/*
 * Plays named clips on a bone hierarchy, mixing the poses of the playing states. Clips become
 * states through addClip; play, crossFade and blend only set flags, weights and fades, and advance
 * later moves time, writes the mixed pose and then stops what has finished. The Animations system
 * drives advance when the world has one, otherwise onFrame does. Changed clips, layers or bones
 * only mark something stale, which ensureBound and sortByLayer settle before the next pose.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animations.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dl {

namespace {
// Frame steps such as 0.1 s do not add up exactly in floats; within this, an end is reached.
constexpr float kEndTolerance = 1e-5f;
}  // namespace

DL_REGISTER_COMPONENT(Animation, Behaviour) {
  t.field("clips", &Animation::clips);
  t.field("defaultClip", &Animation::defaultClip);
  t.field("playAutomatically", &Animation::playAutomatically);
}

Animation::Animation() = default;

// Leaves the system's care first, so that it is not left driving a destroyed component.
Animation::~Animation() {
  if (system_) system_->remove(*this);
}

// ---- states ---------------------------------------------------------------------------------

AnimationState* Animation::addClip(std::shared_ptr<const AnimationClip> clip, std::string_view name) {
  if (!clip) {
    log::error("Animation on '{}': addClip without a clip", object().path());
    return nullptr;
  }
  const std::string_view stateName = name.empty() ? std::string_view(clip->name) : name;
  // Replacing a clip keeps the state object, so pointers held by game code stay valid. Speed,
  // weight, layer and mixing transforms stay, but the wrap mode comes from the new clip.
  if (AnimationState* existing = find(stateName)) {
    existing->clip_ = std::move(clip);
    existing->wrapMode_ = existing->clip_->wrapMode;
    // The bindings match the old clip's tracks one to one, so they have to be made again.
    existing->bound_ = false;
    // A state 2 s in that gets a 1.5 s clip continues from 1.5 s.
    existing->time_ = std::min(existing->time_, existing->clip_->length);
    return existing;
  }
  states_.push_back(std::make_unique<AnimationState>(*this, std::string(stateName), std::move(clip)));
  // The raw pointer survives growth of states_, because each state has its own heap allocation.
  order_.push_back(states_.back().get());
  orderDirty_ = true;
  return states_.back().get();
}

AnimationState* Animation::find(std::string_view name) const {
  // Comparing hashes first skips most string comparisons; the name comparison then settles
  // collisions.
  const std::size_t h = std::hash<std::string_view>{}(name);
  for (AnimationState* s : order_)
    if (s->nameHash_ == h && s->name_ == name) return s;
  return nullptr;
}

AnimationState* Animation::findOrLog(std::string_view name) const {
  if (AnimationState* s = find(name)) return s;
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
    reportedMissing_.emplace_back(name);
    log::warn("Animation on '{}': no clip named '{}'", object().path(), name);
  }
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) const {
  return findOrLog(name);
}

AnimationState* Animation::defaultState() const {
  // A default clip that is set but unknown gives nullptr; the first added state is used only when
  // none is set.
  if (!defaultClip.empty()) return findOrLog(defaultClip);
  return order_.empty() ? nullptr : order_.front();
}

std::int64_t Animation::frameNow() const {
  return time().frameCount;
}

// Leaves the weight alone: play sets it to 1, and crossFade and blend reset it to 0 before they
// start a stopped state.
void Animation::stopState(AnimationState& s) {
  s.enabled_ = false;
  s.time_ = 0.0f;
  s.fadeLength_ = 0.0f;
  s.stopAfterFade_ = false;
  s.ended_ = false;
}

// ---- playing --------------------------------------------------------------------------------

bool Animation::play(std::string_view name, PlayMode mode) {
  AnimationState* s = name.empty() ? defaultState() : findOrLog(name);
  if (!s) return false;
  for (AnimationState* o : order_)
    if (o != s && (mode == PlayMode::StopAll || o->layer_ == s->layer_)) stopState(*o);
  if (!s->enabled_) s->start(frameNow());
  // Also cancels a fade-out in progress, whose pending stop would otherwise end the state just
  // played.
  s->setWeight(1.0f);
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
  if (fadeLength <= 0.0f) return play(name, mode);
  AnimationState* s = findOrLog(name);
  if (!s) return false;
  const std::int64_t now = frameNow();
  // A stopped state fades in from 0, whatever weight it last had; one already playing fades on
  // from its current weight, so the pose does not jump.
  if (!s->enabled_) {
    s->weight_ = 0.0f;
    s->start(now);
  }
  // Passing false clears a stop left pending by an earlier crossfade away from this state.
  s->fadeTo(1.0f, fadeLength, false, now);
  for (AnimationState* o : order_)
    if (o != s && o->enabled_ && (mode == PlayMode::StopAll || o->layer_ == s->layer_))
      o->fadeTo(0.0f, fadeLength, true, now);
  return true;
}

bool Animation::blend(std::string_view name, float targetWeight, float fadeLength) {
  AnimationState* s = findOrLog(name);
  if (!s) return false;
  const std::int64_t now = frameNow();
  if (!s->enabled_) {
    s->weight_ = 0.0f;
    s->start(now);
  }
  s->fadeTo(targetWeight, fadeLength, false, now);
  return true;
}

void Animation::rewind(std::string_view name) {
  if (AnimationState* s = findOrLog(name)) s->time_ = s->startTime();
}

void Animation::rewind() {
  for (AnimationState* s : order_) s->time_ = s->startTime();
}

void Animation::stop(std::string_view name) {
  if (AnimationState* s = findOrLog(name)) stopState(*s);
}

void Animation::stop() {
  for (AnimationState* s : order_) stopState(*s);
}

bool Animation::isPlaying(std::string_view name) const {
  const AnimationState* s = findOrLog(name);
  return s && s->enabled_;
}

bool Animation::isPlaying() const {
  return std::any_of(order_.begin(), order_.end(), [](const AnimationState* s) { return s->enabled_; });
}

float Animation::clipLength(std::string_view name) const {
  const AnimationState* s = findOrLog(name);
  return s ? s->clip_->length : 0.0f;
}

// ---- the frame ------------------------------------------------------------------------------

void Animation::sortByLayer() {
  // Insertion sort: a handful of states, stable, and no allocation once sized.
  byLayer_.assign(order_.begin(), order_.end());
  // The strict comparison leaves equal layers in adding order: layers 0, 2, 1, 2 become 2, 2, 1,
  // 0, with the earlier 2 first.
  for (std::size_t i = 1; i < byLayer_.size(); ++i) {
    AnimationState* s = byLayer_[i];
    std::size_t j = i;
    for (; j > 0 && byLayer_[j - 1]->layer_ < s->layer_; --j) byLayer_[j] = byLayer_[j - 1];
    byLayer_[j] = s;
  }
  orderDirty_ = false;
}

// Only marks the bindings stale; the paths are resolved at the next sample or advance.
void Animation::rebind() {
  bound_ = false;
}

// Works on two levels. A stale component clears the bone table, and since bindings are slots in
// that table every state must bind again; otherwise only states with a new or replaced clip do.
void Animation::ensureBound() {
  if (!bound_) {
    mixer_.clear();
    for (auto& s : states_) s->bound_ = false;
    bound_ = true;
  }
  for (auto& s : states_) {
    if (s->bound_) continue;
    std::vector<std::string> missing;
    mixer_.bind(transform(), *s, missing);
    for (const std::string& path : missing)
      log::warn("Animation on '{}': clip '{}' animates '{}', which is not below it", object().path(),
                s->name_, path);
  }
}

void Animation::sample() {
  ensureBound();
  if (orderDirty_) sortByLayer();
  mixer_.apply(byLayer_);
}

void Animation::advance(float dt) {
  ensureBound();
  if (orderDirty_) sortByLayer();
  const std::int64_t now = frameNow();
  for (AnimationState* s : order_) {
    if (!s->enabled_) continue;
    // A fade begun during this frame waits for the next one, as dt covers time from before the
    // call.
    if (s->fadeLength_ > 0.0f && s->fadeFrame_ != now) {
      s->fadeElapsed_ += dt;
      if (s->fadeElapsed_ >= s->fadeLength_ - kEndTolerance) {
        s->weight_ = s->fadeTarget_;
        s->fadeLength_ = 0.0f;
      } else {
        // Fading from 0.2 to 1.0 over 0.3 s, the weight is 0.6 after 0.15 s.
        s->weight_ = s->fadeFrom_ + (s->fadeTarget_ - s->fadeFrom_) * (s->fadeElapsed_ / s->fadeLength_);
      }
    }
    if (s->startFrame_ != now) s->time_ += dt * s->speed_;
    const float length = s->clip_->length;
    switch (s->wrapMode_) {
      case WrapMode::Loop:
        if (length > 0.0f) {
          // fmod keeps the sign of the time, so backwards play needs the correction below: with
          // length 2, 4.5 becomes 0.5, and -0.5 stays -0.5 and then becomes 1.5.
          s->time_ = std::fmod(s->time_, length);
          if (s->time_ < 0.0f) s->time_ += length;
        } else {
          // fmod by a zero length would give NaN.
          s->time_ = 0.0f;
        }
        break;
      case WrapMode::ClampForever:
        s->time_ = std::clamp(s->time_, 0.0f, length);
        break;
      case WrapMode::Once:
        // The end is the clip's length when playing forwards and 0 when playing backwards.
        if (s->speed_ >= 0.0f ? s->time_ >= length - kEndTolerance : s->time_ <= kEndTolerance) {
          s->time_ = std::clamp(s->time_, 0.0f, length);
          // Only marked here, because stopping now would rewind and disable the state before the
          // mixer reads it.
          s->ended_ = true;
        }
        break;
    }
  }

  mixer_.apply(byLayer_);

  // Ends after the pose is written, so a finished clip leaves its last frame on the bones.
  // By index: the listener may add clips.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    // The reference stays valid if the listener adds clips, since only the vector of pointers
    // moves.
    AnimationState& s = *states_[i];
    // stopState clears ended_, so a state that finishes fading out in the frame it ends does not
    // reach the listener.
    if (s.stopAfterFade_ && s.fadeLength_ <= 0.0f) stopState(s);
    if (!s.ended_) continue;
    // Stops before the call, so a listener that plays this same state again is not undone.
    stopState(s);
    if (ended_) ended_(s);
  }
}

// ---- lifecycle ------------------------------------------------------------------------------

void Animation::loadDataClips() {
  if (clips.empty()) return;
  Animations* sys = world().service<Animations>();
  // Stands in when the world has no Animations system; the clips it finds are shared pointers and
  // outlive it.
  ClipLibrary local(&world());
  ClipLibrary& library = sys ? sys->library() : local;
  std::vector<std::shared_ptr<const AnimationClip>> found;
  for (const std::string& entry : clips) library.resolve(entry, found);
  for (auto& clip : found) addClip(std::move(clip));
}

void Animation::onCreate() {
  loadDataClips();
}

void Animation::onEnable() {
  if (Animations* sys = world().service<Animations>()) sys->add(*this);
  // With no default clip nothing starts here, although play with an empty name would pick the
  // first state.
  if (playAutomatically && !defaultClip.empty()) play(defaultClip);
}

void Animation::onFrame() {
  // Already driven by the system; advancing here too would move time twice in a frame.
  if (system_) return;
  if (Animations* sys = world().service<Animations>()) {
    sys->add(*this);  // its frame hook runs after every onFrame, so it drives this frame
    return;
  }
  advance(static_cast<float>(time().deltaTime));
}

void Animation::onDisable() {
  if (system_) system_->remove(*this);
}

}  // namespace dl
