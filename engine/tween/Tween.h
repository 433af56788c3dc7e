#pragma once
// Handles to tweens living in a Tweens pool. A handle is a small value; copies name the same
// tween. Once the tween has completed or been killed its handles go stale: every call on them
// does nothing and isActive() is false, so game code may keep handles without tracking ends.
// Settings (ease, delay, loops, callbacks, clock) apply from the next update; a tween begins
// with its first update, taking its start value from the target then (after any delay).
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace dl {

class SceneObject;
class Tweens;

enum class LoopType {
  Restart,  // every loop runs start to end
  Yoyo,     // every other loop runs back from end to start
};

class Tween {
 public:
  Tween() = default;

  // False once completed or killed, and as soon as its target is destroyed.
  bool isActive() const;

  Tween& ease(Ease ease);
  // Seconds before it begins; within a sequence, an offset inside its place.
  Tween& delay(float seconds);
  // Total number of loops (1 = play once); -1 loops until killed.
  Tween& loops(int count, LoopType type = LoopType::Restart);
  // Runs once, when the last loop ends (not when killed without completing).
  Tween& onComplete(std::function<void()> callback);
  // Runs after every update that changed the value.
  Tween& onUpdate(std::function<void()> callback);
  // Unscaled: runs on real frame time, so it goes on while the game is paused at time scale 0.
  Tween& setUpdate(bool unscaled = true);
  // Binds the tween to an object: destroying the object kills the tween (callbacks included,
  // so they never run against a dead target), and killTweensOf(object) finds it.
  Tween& setTarget(SceneObject& target);

  // Ends the tween now. With complete, it first jumps to its end value and runs onComplete.
  void kill(bool complete = false);

  // One loop's length, and the seconds run so far (delay included).
  float duration() const;
  float elapsed() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class Tweens;
  Tween(Tweens* owner, std::uint32_t index, std::uint32_t generation)
      : owner_(owner), index_(index), generation_(generation) {}

  Tweens* owner_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0: no tween
};

// A timeline of tweens and callbacks played as one tween, with its own delay, loops, clock and
// callbacks (its tweens keep their own eases). Build it before its first update. A tween added
// to a sequence no longer runs on its own; its delay and (finite) loops make up its length.
// Sequences do not nest.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline so far.
  Sequence& append(Tween tween);
  // Together with the last thing added (tween, callback or interval).
  Sequence& join(Tween tween);
  // At a time of its own.
  Sequence& insert(float atSeconds, Tween tween);
  // Empty time at the end.
  Sequence& appendInterval(float seconds);
  // A call at the end of the timeline so far.
  Sequence& appendCallback(std::function<void()> callback);

  // Its tweens ease themselves.
  Sequence& ease(Ease) = delete;
  Sequence& delay(float seconds) {
    Tween::delay(seconds);
    return *this;
  }
  Sequence& loops(int count, LoopType type = LoopType::Restart) {
    Tween::loops(count, type);
    return *this;
  }
  Sequence& onComplete(std::function<void()> callback) {
    Tween::onComplete(std::move(callback));
    return *this;
  }
  Sequence& onUpdate(std::function<void()> callback) {
    Tween::onUpdate(std::move(callback));
    return *this;
  }
  Sequence& setUpdate(bool unscaled = true) {
    Tween::setUpdate(unscaled);
    return *this;
  }
  Sequence& setTarget(SceneObject& target) {
    Tween::setTarget(target);
    return *this;
  }

 private:
  friend class Tweens;
  Sequence(Tweens* owner, std::uint32_t index, std::uint32_t generation) : Tween(owner, index, generation) {}
};

}  // namespace dl
