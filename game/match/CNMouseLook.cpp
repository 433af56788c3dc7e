#include "game/match/CNMouseLook.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Joystick.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/base/Static.h"
#include "game/base/Tags.h"
#include "game/match/ControlSettings.h"
#include "game/match/Hud.h"

namespace game {

namespace {

constexpr float kSensitivityScale = 0.7f;
const dl::Vec3 kLeft{-1.0f, 0.0f, 0.0f};  // a positive turn about it raises the view

}  // namespace

DL_REGISTER_COMPONENT(CNMouseLook, dl::Behaviour) {
  t.field("axes", &CNMouseLook::axes);
  t.field("sensitivityX", &CNMouseLook::sensitivityX);
  t.field("sensitivityY", &CNMouseLook::sensitivityY);
  t.field("minimumX", &CNMouseLook::minimumX);
  t.field("maximumX", &CNMouseLook::maximumX);
  t.field("minimumY", &CNMouseLook::minimumY);
  t.field("maximumY", &CNMouseLook::maximumY);
  t.field("offsetY", &CNMouseLook::offsetY);
  t.field("offsetX", &CNMouseLook::offsetX);
  t.field("currentRotationX", &CNMouseLook::currentRotationX);
  t.field("currentRotationY", &CNMouseLook::currentRotationY);
  t.field("rotationX", &CNMouseLook::rotationX);
  t.field("rotationY", &CNMouseLook::rotationY);
  t.field("mainCam", &CNMouseLook::mainCam);
  t.field("targetTrans", &CNMouseLook::targetTrans);
  t.field("fieldOfView", &CNMouseLook::fieldOfView);
  t.field("joystick", &CNMouseLook::joystick);
  t.field("invertY", &CNMouseLook::invertY);
}

// Undoes at most one full turn before clamping: -370 becomes -10, while 800 becomes 440 and then
// ends at max.
float CNMouseLook::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void CNMouseLook::onStart() {
  dl::World& w = world();
  joystick = stickOnTag(w, tags::kLookStick);
  mainCam = w.findWithTag(tags::kMainCamera);
  if (mainCam)
    if (auto* cam = mainCam->getComponent<dl::Camera>()) fieldOfView = cam->fieldOfView;
  fireRateRotate = dl::kIdentityRotation;
  designedSensitivityX_ = sensitivityX;
  designedSensitivityY_ = sensitivityY;
  started_ = true;
  ApplyControls(ControlSettings::Read(w));
  if (auto* body = getComponent<dl::RigidBody>()) body->freezeRotation = true;
  originalRotation = transform().localRotation();
  if (!targetTrans) targetTrans = mainCam;
}

void CNMouseLook::ApplyControls(const ControlSettings& settings) {
  // Before its start the look has not taken its designed values yet; its start applies them.
  if (!started_) return;
  // The designed value times (sensitivity x 0.7), as the look has always scaled it, then the axis.
  const float scale = Static::sensitivity * kSensitivityScale;
  sensitivityX = designedSensitivityX_ * scale * settings.lookX;
  sensitivityY = designedSensitivityY_ * scale * settings.lookY;
  invertY = settings.invertY;
  // The look turns by degrees per unit of the camera's angle, so it follows the camera.
  if (auto* cam = mainCam ? mainCam->getComponent<dl::Camera>() : nullptr) {
    if (settings.fieldOfView > 0.0f) cam->fieldOfView = settings.fieldOfView;
    fieldOfView = cam->fieldOfView;
  }
}

void CNMouseLook::addLookInput(float h, float v) {
  offsetX += h * sensitivityX * fieldOfView;
  offsetY += (invertY ? -v : v) * sensitivityY * fieldOfView;
}

void CNMouseLook::onFrame() {
  const float h = joystick ? joystick->horizontal() : 0.0f;
  const float v = joystick ? joystick->vertical() : 0.0f;
  lookStep(h, v);
}

void CNMouseLook::lookStep(float h, float v) {
  // Per frame, not per second: the stick turns by a fixed angle each frame. The offsets are
  // consumed here and cleared at once, so an offset written after this step in a frame waits
  // for the next step instead of being lost.
  const float fov = fieldOfView;
  if (invertY) v = -v;
  dl::Quat rotation = originalRotation;
  switch (axes) {
    case RotationAxes::MouseXAndY:
      rotationX = ClampAngle(rotationX + h * sensitivityX * fov + offsetX, minimumX, maximumX);
      rotationY = ClampAngle(rotationY + v * sensitivityY * fov + offsetY, minimumY, maximumY);
      rotation = originalRotation * dl::angleAxisDegrees(rotationX, dl::kUp) *
                 dl::angleAxisDegrees(rotationY, kLeft);
      break;
    case RotationAxes::MouseX:
      currentRotationX += h * sensitivityX * fov + offsetX;
      rotation = originalRotation * dl::angleAxisDegrees(currentRotationX, dl::kUp);
      break;
    case RotationAxes::MouseY:
      currentRotationY = ClampAngle(currentRotationY + v * sensitivityY * fov + offsetY, minimumY, maximumY);
      fireRateRotate = dl::angleAxisDegrees(fireRateValue, kLeft);
      rotation = originalRotation * dl::angleAxisDegrees(currentRotationY, kLeft) * fireRateRotate;
      break;
  }
  offsetX = 0.0f;
  offsetY = 0.0f;
  if (targetTrans) targetTrans->transform().setLocalRotation(rotation);
}

}  // namespace game
