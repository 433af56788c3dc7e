#pragma once
// The world's table of live timed routines.
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace dl {

class Behaviour;
struct Time;

class Routines {
 public:
  explicit Routines(const Time& time) : time_(time) {}
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // Runs the routine's first step at once; returns an invalid handle if it finished there.
  RoutineHandle start(Behaviour& owner, Routine routine);
  void stop(RoutineHandle handle);
  void stopAllOf(Behaviour& owner);
  bool isRunning(RoutineHandle handle) const;
  std::size_t liveCount() const { return live_; }

  // Frame step: resumes every routine whose wait is over (never one that suspended this frame).
  void resumeFrame();
  // After each physics step: resumes routines waiting for one.
  void resumePhysicsStep();

  const Time& time() const { return time_; }
  void destroyAll();

 private:
  friend struct Routine::promise_type;
  struct Slot {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::uint32_t generation = 1;
    std::int64_t suspendedFrame = 0;
    bool running = false;
    bool stopRequested = false;
  };

  void resume(std::uint32_t index);
  void finish(std::uint32_t index);
  bool ready(const Slot& slot) const;
  Slot* slot(RoutineHandle handle);
  const Slot* slot(RoutineHandle handle) const;

  const Time& time_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace dl
