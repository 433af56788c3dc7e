#pragma once
// The door through which physics calls a behaviour's protected contact and trigger callbacks.
#include "engine/core/Component.h"

namespace dl {

class PhysicsCallbacks {
 public:
  static void contact(Behaviour& receiver, const Contact& contact) { receiver.onContact(contact); }
  static void triggerEnter(Behaviour& receiver, Component& otherCollider) {
    receiver.onTriggerEnter(otherCollider);
  }
  static void triggerExit(Behaviour& receiver, Component& otherCollider) {
    receiver.onTriggerExit(otherCollider);
  }
};

}  // namespace dl
