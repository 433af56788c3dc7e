/*
 * Schedules coroutines in a table of reusable slots. start takes over a coroutine frame and runs
 * its first step; each co_await then records in the promise what to wait for, and resumeFrame or
 * resumePhysicsStep continues the routine once that is met. A routine that ends or is stopped goes
 * through finish, which frees its slot. Handles pair a slot index with a generation, so an old
 * handle does not match a later routine in the same slot.
 */
#include "engine/core/Routines.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace dl {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing recovers the exception's type. After logging, the coroutine reaches its final
    // suspend, so resume sees it as done and finishes it.
    throw;
  } catch (const std::exception& e) {
    log::error("timed routine stopped by an error: {}", e.what());
  } catch (...) {
    log::error("timed routine stopped by an unknown error");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = WaitKind::Seconds;
  // At time 10, waiting 0.5 seconds sets the deadline to 10.5; the routine continues in the first
  // frame at or past it.
  deadline = scheduler->time().time + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = WaitKind::RealSeconds;
  deadline = scheduler->time().unscaledTime + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitPhysicsStep) {
  wait = WaitKind::PhysicsStep;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  predicate = std::move(w.predicate);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& c) {
  wait = WaitKind::Child;
  // Only the address is kept: the child object lives in the suspended parent's frame until resume
  // moves it out.
  pendingChild = &c;
  return {};
}

Routines::~Routines() {
  destroyAll();
}

// Destroying a frame runs the destructors of its locals. Owners must still exist, since their
// counts are lowered here.
void Routines::destroyAll() {
  for (Slot& s : slots_) {
    if (s.handle) {
      s.handle.destroy();
      s.handle = {};
      if (s.owner) --s.owner->routineCount_;
    }
  }
  slots_.clear();
  free_.clear();
  live_ = 0;
}

Routines::Slot* Routines::slot(RoutineHandle h) {
  if (!h.valid() || h.index >= slots_.size()) return nullptr;
  Slot& s = slots_[h.index];
  return s.handle && s.generation == h.generation ? &s : nullptr;
}

const Routines::Slot* Routines::slot(RoutineHandle h) const {
  return const_cast<Routines*>(this)->slot(h);
}

bool Routines::isRunning(RoutineHandle h) const {
  const Slot* s = slot(h);
  // A routine asked to stop counts as ended even while its last step is still running.
  return s && !s->stopRequested;
}

RoutineHandle Routines::start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = &owner;
  s.stopRequested = false;
  s.running = false;
  ++owner.routineCount_;
  ++live_;
  const RoutineHandle handle{index, s.generation};
  // The scheduler must be set before the first step, because the timed waits read the clock
  // through it.
  h.promise().scheduler = this;
  h.promise().self = handle;
  resume(index);
  // A routine that finishes in its first step yields the empty handle.
  return isRunning(handle) ? handle : RoutineHandle{};
}

void Routines::resume(std::uint32_t index) {
  Routine::Handle h = slots_[index].handle;
  auto& p = h.promise();
  p.wait = WaitKind::None;
  p.predicate = nullptr;
  // While this is set, stop only leaves a request, because a coroutine must not be destroyed while
  // it is executing.
  slots_[index].running = true;
  h.resume();
  // `slots_` may have grown during the step (routines started inside it).
  Slot& s = slots_[index];
  s.running = false;
  // Stops resumeFrame from continuing it again in this frame, so even a wait of zero seconds lasts
  // until a later one.
  s.suspendedFrame = time_.frameCount;
  if (h.done() || s.stopRequested) {
    finish(index);
    return;
  }
  // The child starts once the parent is suspended, under the same owner but in its own slot. If it
  // ends in its first step, p.child is empty and the parent can continue next frame.
  if (p.pendingChild) {
    Routine* child = p.pendingChild;
    p.pendingChild = nullptr;
    p.child = start(*s.owner, std::move(*child));
  }
}

void Routines::finish(std::uint32_t index) {
  Slot& s = slots_[index];
  Routine::Handle h = s.handle;
  s.handle = {};
  if (s.owner) --s.owner->routineCount_;
  s.owner = nullptr;
  // The new generation makes existing handles stale; 0 is skipped because it means no routine.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(index);
  --live_;
  h.destroy();  // last: destroying locals may start or stop other routines
}

void Routines::stop(RoutineHandle h) {
  Slot* s = slot(h);
  if (!s) return;
  if (s->running) {
    s->stopRequested = true;  // destroyed when its current step returns
    return;
  }
  finish(h.index);
}

void Routines::stopAllOf(Behaviour& owner) {
  // The owner's count avoids scanning the table for behaviours without routines.
  if (owner.routineCount_ == 0) return;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.handle || s.owner != &owner) continue;
    if (s.running)
      s.stopRequested = true;
    else
      finish(i);
  }
}

bool Routines::ready(const Slot& s) const {
  if (s.running || s.stopRequested || s.suspendedFrame >= time_.frameCount) return false;
  auto& p = s.handle.promise();
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Seconds:
      return time_.time >= p.deadline;
    case WaitKind::RealSeconds:
      return time_.unscaledTime >= p.deadline;
    case WaitKind::Until:
      // An empty predicate counts as met.
      return !p.predicate || p.predicate();
    case WaitKind::Child:
      // A child in a lower slot that ends during this pass lets the parent continue in the same
      // pass; one in a higher slot delays it to the next frame.
      return !isRunning(p.child);
    case WaitKind::PhysicsStep:
      // These waits belong to resumePhysicsStep alone.
      return false;
  }
  return false;
}

void Routines::resumeFrame() {
  // Index loop: routines started during the pass land in new or reused slots and are skipped by
  // `ready` because they suspended this frame.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].handle && ready(slots_[i])) resume(i);
  }
}

void Routines::resumePhysicsStep() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    // The frame number is not checked, so a routine can advance at several physics steps within
    // one frame.
    if (s.handle && !s.running && !s.stopRequested && s.handle.promise().wait == WaitKind::PhysicsStep)
      resume(i);
  }
}

}  // namespace dl
