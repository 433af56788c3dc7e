#include "game/flow/DesktopControls.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Joystick.h"
#include "engine/platform/Window.h"
#include "game/base/Tags.h"
#include "game/match/CNMouseLook.h"
#include "game/match/ControlSettings.h"
#include "game/match/Hud.h"
#include "game/match/MinimapSetting.h"
#include "game/ui/GamePanel.h"

namespace game {

DL_REGISTER_COMPONENT(DesktopControls, dl::Behaviour) {
  t.field("mouseLookScale", &DesktopControls::mouseLookScale);
  t.field("gamepadDeadZone", &DesktopControls::gamepadDeadZone);
  t.field("captureOnStart", &DesktopControls::captureOnStart);
  t.field("minimapKey", &DesktopControls::minimapKey);
}

namespace {

constexpr dl::InputAction kFireAction = dl::InputAction::Fire;
constexpr dl::InputAction kSwitchWeaponAction = dl::InputAction::SwitchWeapon;

// The walking keys as the control settings bind them, and the arrow keys.
dl::Vec2 keyboardDirection(const dl::Input& input, const ControlSettings& keys) {
  const auto on = [&](ControlBinding b, const char* arrow) {
    return input.key(keys.key(b)) || input.key(arrow);
  };
  dl::Vec2 d(0.0f);
  if (on(ControlBinding::Right, "right")) d.x += 1.0f;
  if (on(ControlBinding::Left, "left")) d.x -= 1.0f;
  if (on(ControlBinding::Forward, "up")) d.y += 1.0f;
  if (on(ControlBinding::Back, "down")) d.y -= 1.0f;
  // Full on both axes, not normalised as the input layer's key direction is: the walk's own
  // diagonal factor expects +-1 on both, so a diagonal walks as fast as straight ahead.
  return d;
}

}  // namespace

void DesktopControls::onStart() {
  dl::World& w = world();
  moveStick_ = stickOnTag(w, tags::kMoveStick);
  lookStick_ = stickOnTag(w, tags::kLookStick);
  looks_ = w.findObjectsOfType<CNMouseLook>(true);
  if (captureOnStart && w.service<dl::Window>()) setCaptured(true);
}

void DesktopControls::onDisable() {
  // A captured pointer would leave the next screen without a cursor.
  if (captured_) setCaptured(false);
  if (holdingMove_ && moveStick_) moveStick_->releaseHold();
  if (holdingLook_ && lookStick_) lookStick_->releaseHold();
  holdingMove_ = holdingLook_ = false;
}

void DesktopControls::setCaptured(bool on) {
  captured_ = on;
  if (dl::Window* window = world().service<dl::Window>())
    window->setPointerMode(on ? dl::PointerMode::Captured : dl::PointerMode::Free);
}

void DesktopControls::onFrame() {
  dl::World& w = world();
  const dl::Input* input = w.service<dl::Input>();
  if (!input) return;
  const dl::InputDevices* devices = w.service<dl::InputDevices>();
  dl::Window* window = w.service<dl::Window>();

  if (window) {
    if (input->keyDown("mouse right") || input->keyDown("tab"))
      setCaptured(!captured_);
    else if (input->keyDown("escape") && captured_)
      setCaptured(false);
  }
  const ControlSettings& controls = ControlSettings::Current();
  // The field switches the map key on or off; the control settings say which key it is.
  if (!minimapKey.empty() && input->keyDown(controls.key(ControlBinding::Minimap))) MinimapSetting::Toggle(w);
  // A panel that stops the match (pause, win, lost) is played with the pointer.
  if (captured_ && w.time().timeScale == 0.0) setCaptured(false);

  dl::Vec2 move = keyboardDirection(*input, controls);
  if (const dl::Vec2 pad = input->leftStick(); glm::length(pad) > gamepadDeadZone) move = pad;
  feedStick(moveStick_, move, holdingMove_);
  dl::Vec2 look(0.0f);
  if (const dl::Vec2 pad = input->rightStick(); glm::length(pad) > gamepadDeadZone) look = pad;
  feedStick(lookStick_, look, holdingLook_);
  // The gamepad's own turn speed: the held stick turns as at 1, the rest comes as look input.
  if (holdingLook_ && controls.gamepadLook != 1.0f) {
    const dl::Vec2 extra = lookStick_->value() * (controls.gamepadLook - 1.0f);
    for (CNMouseLook* l : looks_) l->addLookInput(extra.x, extra.y);
  }

  // Without a window (scripts, tests) queued motion counts, as if captured.
  const bool mouseLooks = !window || captured_;
  if (mouseLooks) feedMouseLook(input->mouseDelta());

  const bool click = captured_ && input->keyDown("mouse left");
  if (click || (devices && devices->actionDown(kFireAction))) attack();
  if (input->mouseWheel() != 0.0f || (devices && devices->actionDown(kSwitchWeaponAction))) changeWeapon();
}

void DesktopControls::feedStick(dl::Joystick* stick, dl::Vec2 value, bool& holding) {
  if (!stick) return;
  // A stick that is held while our flag is off is held by someone else. The value is then dropped
  // until that hold ends, so keys never pull a stick away from a finger.
  const bool fingerOn = stick->isHeld() && !holding;
  if (value != dl::Vec2(0.0f) && !fingerOn) {
    stick->hold(value);
    holding = true;
  } else if (holding && value == dl::Vec2(0.0f)) {
    stick->releaseHold();
    holding = false;
  }
}

void DesktopControls::feedMouseLook(dl::Vec2 delta) {
  if (delta == dl::Vec2(0.0f)) return;
  for (CNMouseLook* look : looks_) look->addLookInput(delta.x * mouseLookScale, delta.y * mouseLookScale);
}

void DesktopControls::attack() {
  if (GamePanel* panel = world().findObjectOfType<GamePanel>()) panel->AttackTap();
}

void DesktopControls::changeWeapon() {
  if (GamePanel* panel = world().findObjectOfType<GamePanel>()) panel->ChangeWeaponTap();
}

}  // namespace game
