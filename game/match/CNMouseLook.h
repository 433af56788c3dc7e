#pragma once
// Camera look from the look stick (and the desktop mouse), with the firearms' camera kick.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
class Joystick;
class SceneObject;
}  // namespace dl

namespace game {

struct ControlSettings;

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class CNMouseLook : public dl::Behaviour {
  DL_COMPONENT(CNMouseLook)
 public:
  // Degrees of extra upward pitch from shots; raised by each shot, lowered by the drawn firearm.
  static inline float fireRateValue = 0.0f;

  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 0.1f;
  float sensitivityY = 0.1f;
  float minimumX = -60.0f;
  float maximumX = 60.0f;
  float minimumY = -60.0f;
  float maximumY = 60.0f;
  float offsetY = 0.0f;  // one-frame additions, cleared after every look step
  float offsetX = 0.0f;
  float currentRotationX = 0.0f;
  float currentRotationY = 0.0f;
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  dl::SceneObject* mainCam = nullptr;
  dl::Quat originalRotation{1, 0, 0, 0};
  dl::SceneObject* targetTrans = nullptr;
  dl::Quat fireRateRotate{1, 0, 0, 0};
  float fieldOfView = 60.0f;
  dl::Joystick* joystick = nullptr;
  bool invertY = false;  // from the control settings: stick up looks down

  static float ClampAngle(float angle, float min, float max);

  // One look step from look stick axes h and v (the frame's step reads the stick).
  void lookStep(float h, float v);
  // A look input from another device (mouse, gamepad) for the next step, as far as a stick held
  // at h, v for one frame turns, inverted as the stick is.
  void addLookInput(float h, float v);
  // The control settings: the sensitivities become the designed ones times the look sensitivity
  // (x 0.7) times the axis's own factor; the field of view and the vertical inversion follow.
  void ApplyControls(const ControlSettings& settings);

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  float designedSensitivityX_ = 0.1f;  // as set in the scene, before any scaling
  float designedSensitivityY_ = 0.1f;
  bool started_ = false;
};

}  // namespace game
