/*
 * Turns one finger's position into a pair of axes and shows it by moving the handle. onPointerDown
 * claims a finger, follow() recomputes the axes on the press and on each drag of that finger, and
 * rest() frees it and zeroes them. hold() keeps a separate value that wins over the finger's until
 * releaseHold(), so follow() and rest() leave the handle alone while it lasts. settle() hands the
 * stick to InputDevices by role, and onDisable withdraws it.
 */
#include "engine/input/Joystick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace dl {

DL_REGISTER_COMPONENT(Joystick, TouchControl) {
  t.field("mode", &Joystick::mode);
  t.field("axes", &Joystick::axes);
  t.field("role", &Joystick::role);
  t.field("background", &Joystick::background);
  t.field("handle", &Joystick::handle);
  t.field("deadZone", &Joystick::deadZone);
  t.field("handleRange", &Joystick::handleRange);
  t.field("rescaleDeadZone", &Joystick::rescaleDeadZone);
}

namespace {

Vec2 pivotPoint(const Rect& r, Vec2 pivot) {
  return r.min() + r.size() * pivot;
}

}  // namespace

bool Joystick::floats() const {
  // A background on this same object cannot float, since hiding it would deactivate the stick
  // itself.
  return mode != Mode::Fixed && background && &background->object() != &object();
}

float Joystick::scale() const {
  if (const auto* own = getComponent<RectTransform>()) return own->scaleFactor();
  const Canvas* canvas = object().getComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

RectTransform* Joystick::base() {
  return background ? background : getComponent<RectTransform>();
}

void Joystick::showHandle(Vec2 offsetPixels) {
  // Pixels are divided by the canvas scale to get anchored units: at scale 2 and handleRange 1, an
  // offset of 100 pixels moves the handle 50 units.
  if (handle) handle->setAnchoredPosition(offsetPixels * handleRange / scale());
}

void Joystick::follow(Vec2 p) {
  RectTransform* b = base();
  if (!b) return;
  const Rect r = b->currentRect();
  const Vec2 radius = r.size() * 0.5f;
  if (radius.x <= 0.0f || radius.y <= 0.0f) return;
  Vec2 raw = (p - r.center()) / radius;
  if (axes == Axes::Horizontal) raw.y = 0.0f;
  if (axes == Axes::Vertical) raw.x = 0.0f;
  const float len = glm::length(raw);
  if (len > 1.0f) {
    // With a radius of 100 and the finger 150 pixels right of centre, raw is (1.5, 0); the base
    // shifts 50 pixels right and raw ends as (1, 0).
    if (mode == Mode::Dynamic && floats()) {
      // Pull the base along so the finger stays on its rim.
      const Vec2 shift = (raw - raw / len) * radius;
      b->setPivotScreenPosition(pivotPoint(r, b->pivot) + shift);
    }
    raw /= len;
  }
  if (rescaleDeadZone)
    axes_ = deadZoneRescaled(raw, deadZone);
  else
    axes_ = glm::length(raw) < deadZone ? Vec2(0.0f) : raw;
  if (!holding_) showHandle(raw * radius);
}

void Joystick::rest() {
  pointer_ = kNoPointer;
  axes_ = Vec2(0.0f);
  if (!holding_) showHandle(Vec2(0.0f));
  if (floats()) {
    if (hasRest_) background->setAnchoredPosition(restPosition_);
    background->object().setActive(false);
  }
}

void Joystick::hold(Vec2 v) {
  if (axes == Axes::Horizontal) v.y = 0.0f;
  if (axes == Axes::Vertical) v.x = 0.0f;
  const float len = glm::length(v);
  held_ = len > 1.0f ? v / len : v;
  holding_ = true;
  if (RectTransform* b = base()) showHandle(held_ * b->currentRect().size() * 0.5f);
}

void Joystick::releaseHold() {
  holding_ = false;
  held_ = Vec2(0.0f);
  if (pointer_ == kNoPointer) showHandle(Vec2(0.0f));
}

void Joystick::releaseControl() {
  releaseHold();
  rest();
}

void Joystick::onPointerDown(const PointerEventData& e) {
  if (pointer_ != kNoPointer) return;  // already following a finger
  pointer_ = e.pointerId;
  if (floats()) {
    background->object().setActive(true);
    background->refreshFromParent();
    const Rect r = background->currentRect();
    // Adding the offset from centre to pivot puts the centre, not the pivot, under the finger.
    background->setPivotScreenPosition(e.position + (pivotPoint(r, background->pivot) - r.center()));
  }
  follow(e.position);
}

void Joystick::onDrag(const PointerEventData& e) {
  if (e.pointerId == pointer_) follow(e.position);
}

void Joystick::onPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) rest();
}

void Joystick::settle() {
  if (background && !hasRest_) {
    // Recorded once, so a later settle() cannot take a position moved by a finger for the rest
    // place.
    restPosition_ = background->anchoredPosition;
    hasRest_ = true;
  }
  if (floats() && pointer_ == kNoPointer) background->object().setActive(false);
  if (auto* devices = world().service<InputDevices>()) {
    if (role == Role::Movement) devices->setMovementPad(this);
    if (role == Role::Look) devices->setLookPad(this);
  }
}

void Joystick::onEnable() {
  settle();
}

void Joystick::onStart() {
  settle();
}

void Joystick::onDisable() {
  releaseControl();
  if (auto* devices = world().service<InputDevices>()) {
    // Another stick may have taken the role since, so a registration is cleared only while it
    // still points here.
    if (devices->movementPad() == this) devices->setMovementPad(nullptr);
    if (devices->lookPad() == this) devices->setLookPad(nullptr);
  }
}

}  // namespace dl
