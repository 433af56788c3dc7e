#pragma once
// The tween module: a frame system that advances every tween in the lateFrame hook (after
// routines, before onAfterFrame), each on the scaled or the unscaled frame clock, and the
// factory of tweens. Tweens live in pooled slots that are reused, so a steady load of running
// tweens does not allocate. Create it after the world and destroy it before: it registers
// itself as a system and as the world's Tweens service.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace dl {

class Component;
class Image;
class Text;
struct TweenSlot;
enum class TweenKind : std::uint8_t;

class Tweens : public FrameSystem {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  void lateFrame(World& world) override;

  // Transform tweens, bound to their object. Rotations take the short way round.
  Tween move(SceneObject& target, const Vec3& endPosition, float duration);
  Tween localMove(SceneObject& target, const Vec3& endLocalPosition, float duration);
  Tween rotate(SceneObject& target, const Vec3& endEulerDegrees, float duration);
  Tween rotate(SceneObject& target, const Quat& endRotation, float duration);
  Tween localRotate(SceneObject& target, const Vec3& endEulerDegrees, float duration);
  Tween localRotate(SceneObject& target, const Quat& endLocalRotation, float duration);
  Tween scale(SceneObject& target, const Vec3& endLocalScale, float duration);
  Tween scale(SceneObject& target, float endUniformScale, float duration);

  // Alpha of a UI colour, bound to the component (and so to its object).
  Tween fade(Text& text, float endAlpha, float duration);
  Tween fade(Image& image, float endAlpha, float duration);

  // A float of a component through plain functions (captureless lambdas convert), bound to
  // the component: the way to tween any other property, e.g. a canvas group's alpha.
  using FloatGetter = float (*)(Component&);
  using FloatSetter = void (*)(Component&, float);
  Tween to(Component& owner, FloatGetter getter, FloatSetter setter, float endValue, float duration);
  // A float through any callables; unbound unless setTarget is called.
  Tween to(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);

  Sequence sequence();

  // Kills every tween bound to the object or to one of its components; returns how many.
  int killTweensOf(const SceneObject& target, bool complete = false);
  void killAll(bool complete = false);
  // Running tweens, sequences and the tweens inside them.
  std::size_t activeCount() const { return activeCount_; }
  // Makes room for `count` tweens up front.
  void reserve(std::size_t count);

 private:
  friend class Tween;
  friend class Sequence;

  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };

  TweenSlot& slotAt(std::uint32_t index) const;
  TweenSlot* live(const Tween& handle) const;
  std::uint32_t allocate();
  void release(std::uint32_t index);
  Tween create(TweenKind kind, SceneObject* target, Component* component, const Vec4& end, float duration);
  // Callbacks run only inside busy sections; slots released there are cleared on the way out.
  void leaveBusy();
  bool alive(const TweenSlot& s) const;

  void advance(std::uint32_t index, double dt);
  // Evaluates a plain tween at `elapsed` seconds (delay included); true once it is complete.
  bool evaluate(TweenSlot& s, double elapsed);
  void apply(TweenSlot& s, float k);
  void capture(TweenSlot& s);
  void complete(std::uint32_t index);

  // Sequences (TweenSequence.cpp).
  void layout(TweenSlot& seq);
  void advanceSequence(std::uint32_t index, double dt);
  void completeSequence(std::uint32_t index);
  void startSequence(TweenSlot& seq, std::uint32_t index);
  bool visit(std::uint32_t index, double from, double to, bool includeFrom);
  bool visitSpan(std::uint32_t index, double from, double to, bool includeFrom);
  void rewindChildren(TweenSlot& seq);
  void resetChildPasses(TweenSlot& seq);
  bool addToSequence(const Sequence& seq, const Tween& child, int placement, float at);

  World& world_;
  static constexpr std::uint32_t kBlockShift = 8;  // 256 slots a block; addresses never move
  std::vector<std::unique_ptr<TweenSlot[]>> blocks_;
  std::uint32_t slotCount_ = 0;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> freeLater_;  // released while a callback may run; cleared after
  std::vector<Entry> running_;            // top-level tweens, in creation order
  std::size_t activeCount_ = 0;
  int busy_ = 0;
  bool runningDirty_ = false;
};

}  // namespace dl
