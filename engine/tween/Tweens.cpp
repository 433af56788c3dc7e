/*
 * Animates transforms, component floats and arbitrary floats from a pool of reusable slots that
 * callers reach through handles. A factory call goes through create(), which takes a slot and
 * queues it in running_; each frame lateFrame() hands the queued top-level tweens to advance(),
 * and evaluate() turns elapsed time into eased progress that apply() writes. A handle pairs a slot
 * index with a generation, and release() changes the generation, so handles to an ended tween stop
 * matching. onUpdate and onComplete run while busy_ is above zero; slots released in that time are
 * cleared and reused only after the outermost leaveBusy().
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSlot.h"
#include "engine/ui/Text.h"

namespace dl {

namespace {

// Has to stay equal to 1 << kBlockShift, because slotAt() splits an index with both.
constexpr std::uint32_t kBlockSize = 1u << 8;

Vec4 pack(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
// The Quat constructor takes w first, while pack() stores it last.
Quat unpack(const Vec4& v) {
  return {v.w, v.x, v.y, v.z};
}

// Any negative count means endless and becomes -1; zero counts as one pass.
int loopCount(const TweenSlot& s) {
  return s.loops < 0 ? -1 : std::max(1, s.loops);
}

// Eased progress at the very end: a yoyo with an even number of loops ends where it began.
float finalProgress(const TweenSlot& s) {
  const int loops = loopCount(s);
  return s.loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
}

// Lets go of whatever the callbacks hold as soon as the slot is free, not when it is next
// allocated. Runs only outside busy sections, since a std::function must not be destroyed while it
// executes.
void clearSlot(TweenSlot& s) {
  s.getter = nullptr;
  s.setter = nullptr;
  s.onComplete = nullptr;
  s.onUpdate = nullptr;
  s.items.clear();  // keeps its capacity for the slot's next sequence
  s.target.reset();
  s.component.reset();
}

}  // namespace

// ---- handles ----------------------------------------------------------------------------------

bool Tween::isActive() const {
  // A tween whose bound object is gone reads as inactive at once, although its slot stays taken
  // until something such as lateFrame() releases it.
  const TweenSlot* s = owner_ ? owner_->live(*this) : nullptr;
  return s && owner_->alive(*s);
}

Tween& Tween::ease(Ease ease) {
  // On a stale or empty handle this and the other setters do nothing and still return the handle,
  // so a chain needs no checks.
  if (TweenSlot* s = owner_ ? owner_->live(*this) : nullptr) s->ease = ease;
  return *this;
}

Tween& Tween::delay(float seconds) {
  if (TweenSlot* s = owner_ ? owner_->live(*this) : nullptr) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::loops(int count, LoopType type) {
  if (TweenSlot* s = owner_ ? owner_->live(*this) : nullptr) {
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (TweenSlot* s = owner_ ? owner_->live(*this) : nullptr) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
  if (TweenSlot* s = owner_ ? owner_->live(*this) : nullptr) s->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::setUpdate(bool unscaled) {
  if (TweenSlot* s = owner_ ? owner_->live(*this) : nullptr) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::setTarget(SceneObject& target) {
  if (TweenSlot* s = owner_ ? owner_->live(*this) : nullptr) {
    // Once bound, the tween ends without onComplete when the object goes away. For the transform
    // kinds this is also the object capture() and apply() use, so a new target redirects the
    // motion.
    s->bound = true;
    s->target = Ref<SceneObject>(&target);
  }
  return *this;
}

void Tween::kill(bool complete) {
  if (!owner_ || !owner_->live(*this)) return;
  // Completing jumps to the final value and runs the callbacks; a plain release leaves the value
  // where it is and runs neither.
  if (complete)
    owner_->complete(index_);
  else
    owner_->release(index_);
}

float Tween::duration() const {
  TweenSlot* s = owner_ ? owner_->live(*this) : nullptr;
  if (!s) return 0.0f;
  if (s->kind == TweenKind::Sequence) {
    // Until a sequence has started, its timeline is laid out again before each read.
    if (!s->started) owner_->layout(*s);
    return static_cast<float>(s->timeline);
  }
  // One pass only, without delay or loops: 2 seconds looped 3 times still gives 2.
  return s->duration;
}

float Tween::elapsed() const {
  const TweenSlot* s = owner_ ? owner_->live(*this) : nullptr;
  return s ? static_cast<float>(s->elapsed) : 0.0f;
}

// ---- the pool ---------------------------------------------------------------------------------

Tweens::Tweens(World& world) : world_(world) {
  world_.addSystem(*this);
  world_.provide<Tweens>(this);
}

Tweens::~Tweens() {
  world_.removeSystem(*this);
  // Another instance may have taken over the service since, and it must not be withdrawn here.
  if (world_.service<Tweens>() == this) world_.provide<Tweens>(nullptr);
}

TweenSlot& Tweens::slotAt(std::uint32_t index) const {
  // Index 600 is block 2 (600 >> 8), slot 88 (600 & 255).
  return blocks_[index >> kBlockShift][index & (kBlockSize - 1)];
}

// Gives null when the handle belongs to another pool, points past the slots handed out so far, or
// carries the generation of an earlier tenant.
TweenSlot* Tweens::live(const Tween& handle) const {
  if (handle.owner_ != this || handle.index_ >= slotCount_) return nullptr;
  TweenSlot& s = slotAt(handle.index_);
  return s.active && s.generation == handle.generation_ ? &s : nullptr;
}

bool Tweens::alive(const TweenSlot& s) const {
  if (!s.bound) return true;
  if (!s.target) return false;
  // A component can go while its object remains, so component tweens need this second check.
  return s.kind != TweenKind::ComponentFloat || s.component.get();
}

void Tweens::reserve(std::size_t count) {
  // Rounds up to whole blocks: 300 gives two blocks, 512 slots. slotCount_ is untouched, so
  // allocate() still hands the new slots out one by one.
  while (static_cast<std::size_t>(blocks_.size()) * kBlockSize < count)
    blocks_.push_back(std::make_unique<TweenSlot[]>(kBlockSize));
  free_.reserve(count);
  freeLater_.reserve(count);
  running_.reserve(count);
}

std::uint32_t Tweens::allocate() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    if (slotCount_ == blocks_.size() * kBlockSize)
      blocks_.push_back(std::make_unique<TweenSlot[]>(kBlockSize));
    index = slotCount_++;
  }
  TweenSlot& s = slotAt(index);
  // The generation survives the reset, or handles of an earlier tenant could match the new tween.
  const std::uint32_t generation = s.generation;
  std::vector<SequenceItem> items = std::move(s.items);
  s = TweenSlot{};
  s.generation = generation;
  s.items = std::move(items);
  s.active = true;
  ++activeCount_;
  return index;
}

// Ends a tween without callbacks, and with a sequence the children that still belong to it.
// Clearing active first makes a repeated call return at once.
void Tweens::release(std::uint32_t index) {
  TweenSlot& s = slotAt(index);
  if (!s.active) return;
  s.active = false;
  // When the counter wraps it goes on at 1, so 0 is never given out here.
  if (++s.generation == 0) s.generation = 1;
  --activeCount_;
  runningDirty_ = true;
  if (s.kind == TweenKind::Sequence) {
    for (const SequenceItem& it : s.items) {
      if (it.kind != SequenceItem::Kind::Tween) continue;
      const TweenSlot& child = slotAt(it.index);
      // A child may have ended alone and its slot gone to another tween; the generation check
      // spares that newcomer.
      if (child.active && child.generation == it.generation) release(it.index);
    }
  }
  // A callback may be running right now (it may have killed its own tween): clearing waits
  // until no callback is on the stack.
  if (busy_ > 0) {
    freeLater_.push_back(index);
  } else {
    clearSlot(s);
    free_.push_back(index);
  }
}

void Tweens::leaveBusy() {
  // Busy sections nest, as when a callback completes another tween, so only the outermost exit
  // cleans up.
  if (--busy_ > 0) return;
  for (std::uint32_t index : freeLater_) {
    clearSlot(slotAt(index));
    free_.push_back(index);
  }
  freeLater_.clear();
  if (runningDirty_) {
    // Drops entries of released tweens, of reused slots and of tweens that now have a parent,
    // keeping the rest in creation order.
    std::erase_if(running_, [this](const Entry& e) {
      const TweenSlot& s = slotAt(e.index);
      return !s.active || s.generation != e.generation || s.parent != kNoSlot;
    });
    runningDirty_ = false;
  }
}

Tween Tweens::create(TweenKind kind, SceneObject* target, Component* component, const Vec4& end,
                     float duration) {
  const std::uint32_t index = allocate();
  TweenSlot& s = slotAt(index);
  s.kind = kind;
  s.to = end;
  s.duration = std::max(0.0f, duration);
  s.createdFrame = world_.time().frameCount;
  // The component's own object becomes the target, so killTweensOf() finds the tween through that
  // object.
  if (component) {
    s.component = Ref<Component>(component);
    target = &component->object();
  }
  if (target) {
    s.bound = true;
    s.target = Ref<SceneObject>(target);
  }
  running_.push_back({index, s.generation});
  return Tween(this, index, s.generation);
}

// ---- factories --------------------------------------------------------------------------------

Tween Tweens::move(SceneObject& target, const Vec3& end, float duration) {
  return create(TweenKind::Move, &target, nullptr, Vec4(end, 0.0f), duration);
}

Tween Tweens::localMove(SceneObject& target, const Vec3& end, float duration) {
  return create(TweenKind::LocalMove, &target, nullptr, Vec4(end, 0.0f), duration);
}

Tween Tweens::rotate(SceneObject& target, const Vec3& endEulerDegrees, float duration) {
  return rotate(target, fromEulerDegrees(endEulerDegrees), duration);
}

Tween Tweens::rotate(SceneObject& target, const Quat& end, float duration) {
  // slerp in apply() expects unit quaternions, so the end is normalized once here.
  return create(TweenKind::Rotate, &target, nullptr, pack(glm::normalize(end)), duration);
}

Tween Tweens::localRotate(SceneObject& target, const Vec3& endEulerDegrees, float duration) {
  return localRotate(target, fromEulerDegrees(endEulerDegrees), duration);
}

Tween Tweens::localRotate(SceneObject& target, const Quat& end, float duration) {
  return create(TweenKind::LocalRotate, &target, nullptr, pack(glm::normalize(end)), duration);
}

Tween Tweens::scale(SceneObject& target, const Vec3& end, float duration) {
  return create(TweenKind::Scale, &target, nullptr, Vec4(end, 0.0f), duration);
}

Tween Tweens::scale(SceneObject& target, float end, float duration) {
  return scale(target, Vec3(end), duration);
}

Tween Tweens::fade(Text& text, float endAlpha, float duration) {
  // The casts hold because the component passed to the lambdas is the one bound here.
  return to(
      text, [](Component& c) { return static_cast<Text&>(c).color.a; },
      [](Component& c, float a) { static_cast<Text&>(c).color.a = a; }, endAlpha, duration);
}

Tween Tweens::fade(Image& image, float endAlpha, float duration) {
  return to(
      image, [](Component& c) { return static_cast<Image&>(c).color.a; },
      [](Component& c, float a) { static_cast<Image&>(c).color.a = a; }, endAlpha, duration);
}

Tween Tweens::to(Component& owner, FloatGetter getter, FloatSetter setter, float endValue, float duration) {
  Tween t = create(TweenKind::ComponentFloat, nullptr, &owner, Vec4(endValue, 0.0f, 0.0f, 0.0f), duration);
  TweenSlot& s = slotAt(t.index_);
  s.componentGet = getter;
  s.componentSet = setter;
  return t;
}

Tween Tweens::to(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
  Tween t = create(TweenKind::Float, nullptr, nullptr, Vec4(endValue, 0.0f, 0.0f, 0.0f), duration);
  TweenSlot& s = slotAt(t.index_);
  // An empty getter makes the tween start from 0; an empty setter makes it write nothing, though
  // it still runs and calls back.
  s.getter = std::move(getter);
  s.setter = std::move(setter);
  return t;
}

Sequence Tweens::sequence() {
  Tween t = create(TweenKind::Sequence, nullptr, nullptr, Vec4(0.0f), 0.0f);
  return Sequence(this, t.index_, t.generation_);
}

// ---- killing ----------------------------------------------------------------------------------

void Tweens::complete(std::uint32_t index) {
  TweenSlot& s = slotAt(index);
  if (!s.active) return;
  // With the bound object gone there is nothing to write, so the tween ends without callbacks.
  if (!alive(s)) return release(index);
  ++busy_;
  if (s.kind == TweenKind::Sequence) {
    completeSequence(index);
  } else {
    const std::uint32_t generation = s.generation;
    // The start value is needed even when jumping to the end: a yoyo of 2 loops finishes on it.
    if (!s.started) {
      capture(s);
      s.started = true;
    }
    apply(s, evaluateEase(s.ease, finalProgress(s)));
    if (s.onUpdate) s.onUpdate();
    // onUpdate may have killed this tween. The changed generation shows that, and onComplete must
    // then not run.
    if (s.generation == generation) {
      release(index);
      if (s.onComplete) s.onComplete();
    }
  }
  leaveBusy();
}

int Tweens::killTweensOf(const SceneObject& target, bool complete) {
  int killed = 0;
  // Held across the loop so slots released here wait in freeLater_ and cannot go to a new tween
  // halfway through.
  ++busy_;
  for (std::uint32_t i = 0; i < slotCount_; ++i) {
    TweenSlot& s = slotAt(i);
    if (!s.active || !s.bound || s.target.get() != &target) continue;
    ++killed;
    if (complete)
      this->complete(i);
    else
      release(i);
  }
  leaveBusy();
  return killed;
}

void Tweens::killAll(bool complete) {
  ++busy_;
  for (std::uint32_t i = 0; i < slotCount_; ++i) {
    TweenSlot& s = slotAt(i);
    // Children are left to their sequence, whose release takes them along.
    if (!s.active || s.parent != kNoSlot) continue;
    if (complete)
      this->complete(i);
    else
      release(i);
  }
  leaveBusy();
}

// ---- plain tweens -----------------------------------------------------------------------------

void Tweens::capture(TweenSlot& s) {
  SceneObject* o = s.target.get();
  switch (s.kind) {
    case TweenKind::Move:
      if (o) s.from = Vec4(o->transform().position(), 0.0f);
      break;
    case TweenKind::LocalMove:
      if (o) s.from = Vec4(o->transform().localPosition(), 0.0f);
      break;
    case TweenKind::Rotate:
      if (o) s.from = pack(o->transform().rotation());
      break;
    case TweenKind::LocalRotate:
      if (o) s.from = pack(o->transform().localRotation());
      break;
    case TweenKind::Scale:
      if (o) s.from = Vec4(o->transform().localScale(), 0.0f);
      break;
    case TweenKind::ComponentFloat:
      if (Component* c = s.component.get()) s.from.x = s.componentGet(*c);
      break;
    case TweenKind::Float:
      s.from.x = s.getter ? s.getter() : 0.0f;
      break;
    case TweenKind::Sequence:
      break;
  }
}

void Tweens::apply(TweenSlot& s, float k) {
  SceneObject* o = s.target.get();
  // k is not clamped here. From 2 to 10, a k of 0.25 gives 4. The rotation kinds ignore this blend
  // and use slerp, which turns at an even rate for evenly growing k.
  const Vec4 v = s.from + (s.to - s.from) * k;
  switch (s.kind) {
    case TweenKind::Move:
      if (o) o->transform().setPosition(Vec3(v));
      break;
    case TweenKind::LocalMove:
      if (o) o->transform().setLocalPosition(Vec3(v));
      break;
    case TweenKind::Rotate:
      if (o) o->transform().setRotation(glm::normalize(glm::slerp(unpack(s.from), unpack(s.to), k)));
      break;
    case TweenKind::LocalRotate:
      if (o) o->transform().setLocalRotation(glm::normalize(glm::slerp(unpack(s.from), unpack(s.to), k)));
      break;
    case TweenKind::Scale:
      if (o) o->transform().setLocalScale(Vec3(v));
      break;
    case TweenKind::ComponentFloat:
      if (Component* c = s.component.get()) s.componentSet(*c, v.x);
      break;
    case TweenKind::Float:
      if (s.setter) s.setter(v.x);
      break;
    case TweenKind::Sequence:
      break;
  }
}

bool Tweens::evaluate(TweenSlot& s, double elapsed) {
  if (elapsed < s.delay) return false;
  // Captured only once the delay is over, so the tween starts from the value the property has
  // then, not the one at creation.
  if (!s.started) {
    capture(s);
    s.started = true;
  }
  const double e = elapsed - s.delay;
  const int loops = loopCount(s);
  const double d = s.duration;
  float u;
  bool done = false;
  // A zero duration finishes on its first evaluation, even with endless loops, which also avoids
  // the division by zero below. The tolerance keeps rounding in the summed frame times from
  // costing an extra frame.
  if (d <= 0.0 || (loops > 0 && e >= d * loops - kTimeTolerance)) {
    u = finalProgress(s);
    done = true;
  } else {
    // For a yoyo of duration 2, 3.5 seconds past the delay is loop 1 at 0.75; odd loops run
    // backwards, so u becomes 0.25.
    const double loop = std::floor(e / d);
    u = static_cast<float>((e - loop * d) / d);
    if (s.loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) u = 1.0f - u;
  }
  apply(s, evaluateEase(s.ease, u));
  return done;
}

void Tweens::advance(std::uint32_t index, double dt) {
  TweenSlot& s = slotAt(index);
  if (s.kind == TweenKind::Sequence) return advanceSequence(index, dt);
  const std::uint32_t generation = s.generation;
  s.elapsed += dt;
  const bool done = evaluate(s, s.elapsed);
  // started stays false during the delay, which keeps onUpdate quiet until a value has been
  // applied.
  if (s.started && s.onUpdate) {
    s.onUpdate();
    if (s.generation != generation) return;
  }
  if (done) {
    // Released first, so the handle is already inactive inside onComplete. Reading s afterwards
    // relies on the caller holding busy_, which puts off clearSlot().
    release(index);
    if (s.onComplete) s.onComplete();
  }
}

void Tweens::lateFrame(World& world) {
  const Time& time = world.time();
  ++busy_;
  // Tweens made during this pass (by callbacks) wait for the next frame.
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied, because a callback can create tweens and make running_ reallocate.
    const Entry e = running_[i];
    TweenSlot& s = slotAt(e.index);
    if (!s.active || s.generation != e.generation || s.parent != kNoSlot) continue;
    if (!alive(s)) {
      release(e.index);
      continue;
    }
    // A tween made during this frame starts counting from the next one.
    const double dt =
        s.createdFrame == time.frameCount ? 0.0 : (s.unscaled ? time.unscaledDeltaTime : time.deltaTime);
    // A new tween is still evaluated with a dt of 0: without a delay it captures its start in this
    // frame, and with zero duration it completes.
    advance(e.index, dt);
  }
  leaveBusy();
}

}  // namespace dl
