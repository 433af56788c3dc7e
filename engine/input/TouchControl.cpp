/*
 * Adds a control to the TouchControlManager service if one exists; the manager's constructor
 * collects controls created before it.
 */
#include "engine/input/TouchControl.h"

#include "engine/core/World.h"
#include "engine/input/TouchControlManager.h"

namespace dl {

DL_REGISTER_COMPONENT(TouchControl, Behaviour) {}

void TouchControl::onCreate() {
  if (auto* m = world().service<TouchControlManager>()) m->add(*this);
}

void TouchControl::onDestroy() {
  if (auto* m = world().service<TouchControlManager>()) m->remove(*this);
}

}  // namespace dl
