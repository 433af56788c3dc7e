#pragma once
// Components and behaviours.
//
// Lifecycle contract of a behaviour (the frame order itself is documented in World.h):
//   onCreate      once, when its object is first active in the hierarchy (synchronously inside
//                 the instantiate / setActive / addComponent call that made it so)
//   onEnable      right after onCreate, and at every re-activation or re-enable (synchronous)
//   onStart       once, before its first onPhysicsStep or onFrame, only while enabled
//   onPhysicsStep every fixed step;  onFrame every frame;  onAfterFrame after every frame
//   onDisable     when disabled, deactivated or destroyed while enabled
//   onDestroy     at the end of the frame it was destroyed in (only if onCreate ran)
// Deactivating the object stops the behaviour's timed routines; disabling it does not.
// A disabled behaviour gets no frame callbacks but still answers named messages.
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace dl {

class SceneObject;
class Transform;
class World;
struct Contact;
struct Time;

class Component {
 public:
  Component() : life_(makeLifeToken()) {}
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  static const TypeInfo& staticType();
  virtual const TypeInfo& type() const { return staticType(); }

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const Time& time() const;
  const LifeToken& lifeToken() const { return life_; }

  template <typename T>
  T* getComponent() const;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  LifeToken life_;
};

class Behaviour : public Component {
 public:
  static const TypeInfo& staticType();
  const TypeInfo& type() const override { return staticType(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, and its object active in the hierarchy: the state in which frame callbacks run.
  bool isActiveAndEnabled() const { return live_; }

  // Timed routines: the first step runs inside startRoutine; the routine belongs to this
  // behaviour and ends when its object is deactivated or destroyed.
  RoutineHandle startRoutine(Routine routine);
  // Starts the routine registered under `name` on this behaviour's type (TypeBuilder::routine),
  // the most derived type's first; an unknown name is an error line and starts nothing.
  RoutineHandle startRoutine(std::string_view name);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  // Delayed calls of a registered method by name, on the scaled clock.
  void invoke(std::string_view method, float delaySeconds);
  void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

 protected:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  virtual void onAfterFrame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onContact(const Contact&) {}
  virtual void onTriggerEnter(Component& /*otherCollider*/) {}
  virtual void onTriggerExit(Component& /*otherCollider*/) {}

 private:
  friend class SceneObject;
  friend class World;
  friend class Routines;
  friend class PhysicsCallbacks;  // physics delivers contacts and triggers

  bool enabled_ = true;
  bool created_ = false;  // onCreate has run
  bool started_ = false;  // onStart has run
  bool live_ = false;     // onEnable ran and onDisable has not since
  int liveIndex_ = -1;    // slot in the world's list of live behaviours
  int routineCount_ = 0;  // live routines owned; lets deactivation skip the routine table
};

}  // namespace dl
