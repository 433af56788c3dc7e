#pragma once
// Plays named clips on the bones below its object. Each frame (the Animations system's frame
// hook, on the scaled clock) playing states advance, fades progress, and the mixed pose is
// written to the bones' local transforms:
//   - within a layer, states share by their weights (normalised when they add up to over 1);
//   - a higher layer takes its total weight (at most 1) of each bone it touches, lower layers
//     share what is left; a bone's result is normalised by the weight that reached it;
//   - bones no playing state touches keep their pose.
// Bone paths resolve to transforms once, on the first sample or when a clip is added later.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

namespace dl {

class Animations;

enum class PlayMode {
  StopAll,        // every other state stops
  StopSameLayer,  // only the states of the played state's layer stop
};

class Animation : public Behaviour {
  DL_COMPONENT(Animation)
 public:
  Animation();
  ~Animation() override;

  // Data: clip sets or single clips ("Anims/Soldier", "Anims/Soldier:dead2"), loaded when the
  // object first becomes active; the clip played on enable; whether to play it then.
  std::vector<std::string> clips;
  std::string defaultClip;
  bool playAutomatically = true;

  // Adds a state for `clip` under `name` (the clip's own name when empty). A state of that
  // name already present gets the new clip and keeps its settings. Order of adding is the
  // order of states().
  AnimationState* addClip(std::shared_ptr<const AnimationClip> clip, std::string_view name = {});
  int clipCount() const { return static_cast<int>(states_.size()); }
  // nullptr for an unknown name (logged once per name).
  AnimationState* state(std::string_view name) const;
  std::span<AnimationState* const> states() const { return order_; }

  // Plays a state at full weight, stopping the others (all, or only those of its layer). An
  // already playing state goes on from where it is. Empty name: the default clip. False (and
  // nothing changes) for an unknown name.
  bool play(std::string_view name = {}, PlayMode mode = PlayMode::StopAll);
  // Fades the state in to weight 1 over `fadeLength` seconds and the other playing states of
  // its layer (all layers with StopAll) out to 0, stopping them when they get there.
  bool crossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  // Fades one state's weight to `targetWeight`, starting it if it is not playing; leaves the
  // others alone. A state blended to 0 keeps playing at weight 0.
  bool blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
  // Puts the state back at its start (its end when it plays backwards).
  void rewind(std::string_view name);
  void rewind();
  // Stops and rewinds.
  void stop(std::string_view name);
  void stop();
  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;
  // Seconds; 0 for an unknown name.
  float clipLength(std::string_view name) const;

  // Called when a Once state reaches its end (after its last pose is written), e.g. to chain
  // the next clip. isPlaying(name) is already false then.
  void setEndedListener(std::function<void(AnimationState&)> listener) { ended_ = std::move(listener); }

  // Writes the current pose now without advancing time (for a pose set by hand).
  void sample();
  // Resolves bone paths again after the hierarchy below changed (a weapon swapped in).
  void rebind();
  // Advances states and fades by `dt` seconds, then writes the pose. The Animations system
  // calls it each frame; without one in the world, the component calls it from onFrame.
  void advance(float dt);

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;
  void onDisable() override;

 private:
  friend class AnimationState;
  friend class Animations;

  AnimationState* find(std::string_view name) const;
  AnimationState* findOrLog(std::string_view name) const;
  std::int64_t frameNow() const;
  void layerChanged() { orderDirty_ = true; }
  void sortByLayer();
  AnimationState* defaultState() const;
  void ensureBound();
  void stopState(AnimationState& s);
  void loadDataClips();

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<AnimationState*> order_;    // in adding order
  std::vector<AnimationState*> byLayer_;  // highest layer first, adding order within a layer
  bool orderDirty_ = false;
  bool bound_ = false;
  PoseMixer mixer_;
  std::function<void(AnimationState&)> ended_;
  mutable std::vector<std::string> reportedMissing_;
  Animations* system_ = nullptr;  // set while the system drives this component
};

}  // namespace dl
