#include "engine/input/FreeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Joystick.h"
#include "engine/platform/Window.h"

namespace dl {

DL_REGISTER_COMPONENT(FreeCamera, Behaviour) {
  t.field("moveSpeed", &FreeCamera::moveSpeed);
  t.field("sensitivity", &FreeCamera::sensitivity);
  t.field("mouseSensitivity", &FreeCamera::mouseSensitivity);
  t.field("maxPitch", &FreeCamera::maxPitch);
  t.field("lookStick", &FreeCamera::lookStick);
  t.field("captureWithRightMouse", &FreeCamera::captureWithRightMouse);
  t.field("yaw", &FreeCamera::yaw);
  t.field("pitch", &FreeCamera::pitch);
  t.field("distanceMoved", &FreeCamera::distanceMoved);
}

void FreeCamera::turn(float yawDegrees, float pitchDegrees) {
  yaw = std::remainder(yaw + yawDegrees, 360.0f);
  pitch += pitchDegrees;
  apply();
}

void FreeCamera::apply() {
  pitch = std::clamp(pitch, -maxPitch, maxPitch);
  transform().setEulerAngles(Vec3(pitch, yaw, 0.0f));
}

void FreeCamera::onStart() {
  // Start from the pose the scene gave the object (its forward), so data needs no yaw field.
  const Vec3 f = transform().forward();
  yaw = glm::degrees(std::atan2(f.x, f.z));
  pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
  apply();
}

void FreeCamera::capturePointer(bool on) {
  Window* window = world().service<Window>();
  if (!window) return;
  window->setPointerMode(on ? PointerMode::Captured : PointerMode::Free);
  captured_ = on;
}

void FreeCamera::onDisable() {
  // A captured pointer would leave the next scene's UI without a cursor.
  if (captured_) capturePointer(false);
}

void FreeCamera::onFrame() {
  World& w = world();
  const float dt = w.time().dt();
  const Input* input = w.service<Input>();
  const InputDevices* devices = w.service<InputDevices>();
  Window* window = w.service<Window>();

  if (window && input && captureWithRightMouse) {
    if (input->keyDown("mouse right"))
      capturePointer(window->pointerMode() == PointerMode::Free);
    else if (input->keyDown("escape") && window->pointerMode() == PointerMode::Captured)
      capturePointer(false);
  }

  Vec2 look(0.0f);
  if (lookStick && lookStick->isActiveAndEnabled() && lookStick->isHeld())
    look = lookStick->value();
  else if (devices)
    look = devices->look();
  // Stick up looks up, which is a smaller pitch.
  float dYaw = look.x * sensitivity * dt;
  float dPitch = -look.y * sensitivity * dt;
  // Motion events only come while the window holds the pointer; without a window (tests,
  // headless scripts) whatever motion was queued counts.
  if (input && (!window || window->pointerMode() == PointerMode::Captured)) {
    const Vec2 m = input->mouseDelta();
    dYaw += m.x * mouseSensitivity;
    dPitch -= m.y * mouseSensitivity;
  }
  turn(dYaw, dPitch);

  if (!devices) return;
  const Vec2 dir = devices->direction();
  if (dir == Vec2(0.0f)) return;
  const float r = glm::radians(yaw);
  const Vec3 forward(std::sin(r), 0.0f, std::cos(r));
  const Vec3 right(std::cos(r), 0.0f, -std::sin(r));
  const Vec3 step = (right * dir.x + forward * dir.y) * (moveSpeed * dt);
  transform().setPosition(transform().position() + step);
  distanceMoved += glm::length(step);
}

}  // namespace dl
