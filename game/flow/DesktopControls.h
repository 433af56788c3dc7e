#pragma once
// Keyboard, mouse and gamepad play on top of the touch controls. The mouse has two modes:
// captured (it looks and fires, as in a desktop shooter) and free (the pointer is a finger on
// the on-screen controls and panels). Right mouse or Tab switches; Escape frees the pointer, and
// so does a panel that stops time.
// The minimap key flips the saved corner-map setting. The walking and map keys and the
// gamepad's turn speed come from the control settings (game/match/ControlSettings.h).
// Walking and turning go through the same sticks a finger would move, and looking through the
// look's one-frame offsets, so every rule of the touch game holds unchanged.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {
class Joystick;
}

namespace game {

class CNMouseLook;

class DesktopControls : public dl::Behaviour {
  DL_COMPONENT(DesktopControls)
 public:
  // Stick deflection per pixel of mouse motion: 20 pixels turn as far as one frame of a fully
  // pushed look stick, at the same sensitivity setting.
  float mouseLookScale = 0.05f;
  float gamepadDeadZone = 0.2f;
  bool captureOnStart = true;  // a windowed match starts with the mouse captured
  // Any text: the control settings' map key (M unless rebound) shows or hides the corner map,
  // saved; "" none.
  std::string minimapKey = "m";

  bool captured() const { return captured_; }
  void setCaptured(bool on);

 protected:
  void onStart() override;
  void onFrame() override;
  void onDisable() override;

 private:
  void feedStick(dl::Joystick* stick, dl::Vec2 value, bool& holding);
  void feedMouseLook(dl::Vec2 delta);
  void attack();
  void changeWeapon();

  dl::Joystick* moveStick_ = nullptr;
  dl::Joystick* lookStick_ = nullptr;
  std::vector<CNMouseLook*> looks_;
  bool holdingMove_ = false;
  bool holdingLook_ = false;
  bool captured_ = false;
};

}  // namespace game
