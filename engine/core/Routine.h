#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the world's frame.
//   Routine Soldier::burst() {
//     for (int i = 0; i < 3; ++i) { fire(); co_await waitSeconds(0.1f); }
//   }
//   startRoutine(burst());
// Awaitables: waitSeconds (scaled time), waitRealSeconds (unscaled), nextFrame(),
// waitUntil(pred), waitPhysicsStep(), and another Routine (runs it and waits for its end).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/RoutineFrames.h"

namespace dl {

class Routines;

struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 = no routine
  bool valid() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, Child, PhysicsStep };

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitPhysicsStep {};
struct WaitUntil {
  std::function<bool()> predicate;
};

inline WaitSeconds waitSeconds(float s) {
  return {s};
}
inline WaitRealSeconds waitRealSeconds(float s) {
  return {s};
}
inline NextFrame nextFrame() {
  return {};
}
inline WaitPhysicsStep waitPhysicsStep() {
  return {};
}
inline WaitUntil waitUntil(std::function<bool()> p) {
  return {std::move(p)};
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    Routines* scheduler = nullptr;
    RoutineHandle self;
    WaitKind wait = WaitKind::None;
    double deadline = 0.0;
    std::function<bool()> predicate;
    RoutineHandle child;
    Routine* pendingChild = nullptr;

    // Frames are recycled by size (RoutineFrames.h), so starting a routine in a running game
    // does not allocate.
    static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::freeRoutineFrame(frame, size);
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitPhysicsStep);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(Routine&& child);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

}  // namespace dl
