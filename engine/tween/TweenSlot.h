#pragma once
// Internal to engine/tween: one pooled tween. Slots are reused; the generation tells a live
// tween from an earlier one that used the same slot.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace dl {

enum class TweenKind : std::uint8_t {
  Move,
  LocalMove,
  Rotate,
  LocalRotate,
  Scale,
  ComponentFloat,
  Float,
  Sequence,
};

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
// Frame steps such as 0.05 s do not add up exactly; an end within this counts as reached.
inline constexpr double kTimeTolerance = 1e-6;

struct SequenceItem {
  enum class Kind : std::uint8_t { Tween, Callback, Interval };
  enum class Placement : std::uint8_t { Append, Join, Insert };
  Kind kind = Kind::Tween;
  Placement placement = Placement::Append;
  float at = 0.0f;  // Insert: its time; Interval: its length
  std::uint32_t index = kNoSlot;
  std::uint32_t generation = 0;
  std::function<void()> callback;
  std::uint32_t added = 0;  // order of adding, which placement follows
  // Laid out when the sequence starts.
  double start = 0.0;
  double length = 0.0;
  bool doneThisPass = false;  // a child tween that reached its end in the current pass
};

struct TweenSlot {
  std::uint32_t generation = 1;
  bool active = false;
  TweenKind kind = TweenKind::Float;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  bool unscaled = false;
  bool started = false;  // start value taken (or, for a sequence, its timeline begun)
  float duration = 0.0f;
  float delay = 0.0f;
  double elapsed = 0.0;
  std::int64_t createdFrame = 0;

  bool bound = false;  // has a target to outlive
  Ref<SceneObject> target;
  Ref<Component> component;

  Vec4 from{0.0f};
  Vec4 to{0.0f};  // positions and scales in xyz, rotations as x, y, z, w, floats in x
  Tweens::FloatGetter componentGet = nullptr;
  Tweens::FloatSetter componentSet = nullptr;
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  std::uint32_t parent = kNoSlot;  // the sequence holding it
  std::uint32_t parentGeneration = 0;

  // Sequences only.
  std::vector<SequenceItem> items;
  double timeline = 0.0;  // laid-out length of one loop
  int loop = 0;           // loops finished
  double position = 0.0;  // where on the timeline it stands
};

}  // namespace dl
