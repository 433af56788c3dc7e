/*
 * Passes what a component asks for on to the object that owns it and to that object's world, which
 * holds the running routines and the delayed calls. A behaviour itself keeps only flags, and
 * setEnabled turns a change of flag into a call to the world. owner_ starts null and is followed
 * without a check, so it must be set before any of these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace dl {

const TypeInfo& Component::staticType() {
  static const TypeInfo& info = TypeRegistry::instance().defineRoot("Component");
  return info;
}

const TypeInfo& Behaviour::staticType() {
  static const TypeInfo& info = TypeRegistry::instance().define<Behaviour, Component>("Behaviour", nullptr);
  return info;
}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}
World& Component::world() const {
  return owner_->world();
}
const Time& Component::time() const {
  return owner_->world().time();
}

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  SceneObject& o = object();
  // While the object is still being built, only the flag is recorded.
  if (o.constructing_) return;
  // Going live also needs an active object and a finished onCreate; otherwise just the flag
  // changes.
  if (on && o.activeInHierarchy() && created_ && !live_)
    world().behaviourGoesLive(*this);
  else if (!on && live_)
    world().behaviourLeavesLive(*this);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
  if (!object().activeInHierarchy()) {
    log::warn("routine not started: '{}' is inactive", object().path());
    return {};
  }
  return world().routines_.start(*this, std::move(routine));
}

RoutineHandle Behaviour::startRoutine(std::string_view name) {
  const RoutineStarter* r = type().routine(MessageId(name));
  if (!r) {
    log::error("Coroutine '{}' couldn't be started: {} has no routine of that name.", name, type().name);
    return {};
  }
  return startRoutine(r->make(*this));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
  world().routines_.stop(handle);
}
void Behaviour::stopAllRoutines() {
  world().routines_.stopAllOf(*this);
}

void Behaviour::invoke(std::string_view method, float delaySeconds) {
  // A negative repeat marks a call that does not repeat.
  invokeRepeating(method, delaySeconds, -1.0f);
}

void Behaviour::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  const MessageId id(method);
  // Checked when queued, so a wrong name is reported at the call and nothing is stored.
  if (!type().message(id)) {
    log::error("Trying to Invoke method: {}.{} couldn't be called.", type().name, method);
    return;
  }
  World& w = world();
  w.delayedCalls_.push_back(
      {Ref<Component>(this), id, w.time().time + delaySeconds, repeatSeconds < 0 ? -1.0 : repeatSeconds});
}

void Behaviour::cancelInvoke() {
  // Entries are emptied, not erased, so the other entries keep their places in the list.
  for (auto& c : world().delayedCalls_)
    if (c.target.get() == this) c.target.reset();
}

void Behaviour::cancelInvoke(std::string_view method) {
  const MessageId id(method);
  for (auto& c : world().delayedCalls_)
    if (c.target.get() == this && c.method == id) c.target.reset();
}

bool Behaviour::isInvoking(std::string_view method) const {
  const MessageId id(method);
  for (const auto& c : world().delayedCalls_)
    if (c.target.get() == this && c.method == id) return true;
  return false;
}

}  // namespace dl
