/*
 * Turns a finger on the button into one pressAction() and one matching releaseAction(), whether
 * the end comes from lifting or from being disabled.
 */
#include "engine/input/TouchActionButton.h"

#include "engine/core/World.h"
#include "engine/input/InputDevices.h"

namespace dl {

DL_REGISTER_COMPONENT(TouchActionButton, TouchControl) {
  t.field("action", &TouchActionButton::action);
}

void TouchActionButton::onPointerDown(const PointerEventData& e) {
  if (pointer_ != kNoPointer) return;
  auto* devices = world().service<InputDevices>();
  if (!devices) return;
  pointer_ = e.pointerId;
  pressedAction_ = action;  // released as pressed even if the field changes meanwhile
  devices->pressAction(pressedAction_);
}

void TouchActionButton::onPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) releaseControl();
}

void TouchActionButton::releaseControl() {
  // Without this check, a second call would drop a hold that another button or command has on the
  // same action.
  if (pointer_ == kNoPointer) return;
  pointer_ = kNoPointer;
  if (auto* devices = world().service<InputDevices>()) devices->releaseAction(pressedAction_);
}

}  // namespace dl
