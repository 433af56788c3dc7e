#pragma once
// A fly-about camera for viewing a scene: looks around with a look stick, the look pad or
// right stick of InputDevices, and the mouse while the pointer is captured; walks on the
// horizontal plane with the InputDevices direction. Yaw turns freely, pitch stops at
// +-maxPitch. Runs on the scaled clock, so a paused world holds it still.
// The right mouse button toggles pointer capture in a window; escape frees it again.
#include "engine/core/Component.h"

namespace dl {

class Joystick;

class FreeCamera : public Behaviour {
  DL_COMPONENT(FreeCamera)
 public:
  float moveSpeed = 4.0f;          // metres per second at full stick
  float sensitivity = 120.0f;      // degrees per second at full look stick
  float mouseSensitivity = 0.15f;  // degrees per pixel of captured mouse motion
  float maxPitch = 80.0f;          // degrees above and below the horizon
  Joystick* lookStick = nullptr;   // none: the look input of InputDevices
  bool captureWithRightMouse = true;

  // The view, in degrees: pitch positive looks down (rotation about +X), yaw about +Y.
  // Taken from the object's pose at start; set later (console), they apply in the next frame.
  float yaw = 0.0f;
  float pitch = 0.0f;
  // Metres walked since the camera started; scenarios read it to see movement happen.
  float distanceMoved = 0.0f;

  // Turns the view by degrees (pitch clamped) and applies it to the transform.
  void turn(float yawDegrees, float pitchDegrees);

 protected:
  void onStart() override;
  void onFrame() override;
  void onDisable() override;

 private:
  void apply();
  void capturePointer(bool on);

  bool captured_ = false;  // this camera took the pointer, so it gives it back
};

}  // namespace dl
