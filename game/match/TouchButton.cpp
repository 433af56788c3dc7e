/*
 * Each frame the touches are cast against the UI, and those over the button are turned by phase
 * into calls on the down, drag or up list. No pressed state is kept between frames, so listeners
 * must accept repeated calls.
 */
#include "game/match/TouchButton.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/match/EventList.h"

namespace game {

DL_REGISTER_COMPONENT(TouchButton, dl::Behaviour) {
  t.field("onTouchDownTargets", &TouchButton::onTouchDownTargets);
  t.field("onTouchDownMessages", &TouchButton::onTouchDownMessages);
  t.field("onTouchDragTargets", &TouchButton::onTouchDragTargets);
  t.field("onTouchDragMessages", &TouchButton::onTouchDragMessages);
  t.field("onTouchUpTargets", &TouchButton::onTouchUpTargets);
  t.field("onTouchUpMessages", &TouchButton::onTouchUpMessages);
}

void TouchButton::onStart() {
  image_ = getComponent<dl::Image>();
  // An object without an image is given one, so image() is not null once this has run.
  if (!image_) image_ = &object().addComponent<dl::Image>();
  hits_.reserve(8);
}

void TouchButton::onFrame() {
  const auto* input = world().service<dl::Input>();
  if (!input) return;
  const int count = input->touchCount();
  if (count == 0) return;
  // A lone finger off the button sends up on every frame it stays there. With two or more fingers,
  // those elsewhere are ignored, so one finger aiming does not release a button held by another.
  if (count == 1) {
    const dl::Touch& touch = input->touch(0);
    if (isOver(touch))
      byPhase(touch);
    else
      up();
    return;
  }
  for (int i = 0; i < count; ++i) {
    const dl::Touch& touch = input->touch(i);
    if (isOver(touch)) byPhase(touch);
  }
}

bool TouchButton::isOver(const dl::Touch& touch) {
  auto* events = world().service<dl::EventSystem>();
  if (!events) return false;
  events->raycastUI(touch.position, hits_);
  // The name is compared, not the object, so a top-most element sharing this button's name also
  // counts.
  return !hits_.empty() && hits_.front().object && hits_.front().object->name() == object().name();
}

void TouchButton::byPhase(const dl::Touch& touch) {
  switch (touch.phase) {
    case dl::TouchPhase::Began:
      down();
      break;
    case dl::TouchPhase::Moved:
    case dl::TouchPhase::Stationary:
      drag();
      break;
    // Phases other than began, moved and stationary end the press.
    default:
      up();
      break;
  }
}

void TouchButton::down() {
  invokeEventList(onTouchDown, onTouchDownTargets, onTouchDownMessages, object());
}
void TouchButton::drag() {
  invokeEventList(onTouchDrag, onTouchDragTargets, onTouchDragMessages, object());
}
void TouchButton::up() {
  invokeEventList(onTouchUp, onTouchUpTargets, onTouchUpMessages, object());
}

}  // namespace game
