#pragma once
// The input-device layer game code reads: one movement direction and the actions
// (engine/input/InputAction.h), whichever device the player uses.
//
// Direction (each axis -1..1, never longer than 1): the on-screen movement stick while a
// finger is on it, else the gamepad's left stick past its dead zone, else the keys W A S D or
// the arrow keys. look() is the same with the look stick and the right stick.
//
// Default bindings (defaultBindings):
//   1 Fire          f              gamepad right shoulder
//   2 Jump          space          gamepad A
//   3 Run           left/right shift   gamepad B
//   4 Reload        r              gamepad X
//   5 SwitchWeapon  q              gamepad Y
//   6 Grenade       g              gamepad left shoulder
//   7 Crouch        c, left ctrl   gamepad left stick press
//   8 Pause         escape         gamepad start
// Every call taking an action also takes its number, for the spare actions 9..15.
// An action is held while any of its keys or buttons is, or while on-screen buttons or
// console commands hold it (pressAction / releaseAction, counted). actionDown / actionUp are
// true only in the frame it changed; a press that comes and goes within one frame shows both.
//
// Runs in the frame's input hook after the Input service's: construct it after Input.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"

namespace dl {

class Input;
class Joystick;

enum class InputDevice { Keyboard, Gamepad, Touch };

class InputDevices : public FrameSystem {
 public:
  static constexpr int kMaxActions = 16;  // actions 1..15

  // Provides itself as the world's InputDevices service and joins the frame.
  InputDevices(World& world, Input& input);
  ~InputDevices() override;
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  float gamepadDeadZone = 0.2f;

  Vec2 direction() const;
  Vec2 look() const;
  bool action(int n) const;
  bool actionDown(int n) const;
  bool actionUp(int n) const;
  bool action(InputAction a) const { return action(actionNumber(a)); }
  bool actionDown(InputAction a) const { return actionDown(actionNumber(a)); }
  bool actionUp(InputAction a) const { return actionUp(actionNumber(a)); }
  // The device that last gave any input.
  InputDevice activeDevice() const { return active_; }

  void setMovementPad(Joystick* stick);
  Joystick* movementPad() const;
  void setLookPad(Joystick* stick);
  Joystick* lookPad() const;

  void pressAction(int n);
  void releaseAction(int n);
  void pressAction(InputAction a) { pressAction(actionNumber(a)); }
  void releaseAction(InputAction a) { releaseAction(actionNumber(a)); }

  void bindKey(int n, std::string key);
  void bindButton(int n, GamepadButton button);
  void clearBindings(int n);
  void bindKey(InputAction a, std::string key) { bindKey(actionNumber(a), std::move(key)); }
  void bindButton(InputAction a, GamepadButton button) { bindButton(actionNumber(a), button); }
  void clearBindings(InputAction a) { clearBindings(actionNumber(a)); }
  void defaultBindings();
  // What an action is bound to now (empty for an unknown number).
  const std::vector<std::string>& keysOf(int n) const;
  const std::vector<GamepadButton>& buttonsOf(int n) const;
  const std::vector<std::string>& keysOf(InputAction a) const { return keysOf(actionNumber(a)); }
  const std::vector<GamepadButton>& buttonsOf(InputAction a) const { return buttonsOf(actionNumber(a)); }
  // Puts `key` first among the action's keys, in place of the key that was first; its other keys
  // and its buttons stay (a settings screen's rebinding).
  void setPrimaryKey(int n, std::string key);
  void setPrimaryKey(InputAction a, std::string key) { setPrimaryKey(actionNumber(a), std::move(key)); }
  std::string primaryKey(int n) const;
  // The walking keys besides the arrow keys: forward, back, left, right (default w s a d).
  void setMoveKeys(std::array<std::string, 4> keys) { moveKeys_ = std::move(keys); }
  const std::array<std::string, 4>& moveKeys() const { return moveKeys_; }

  void input(World&) override;

 private:
  struct Action {
    std::vector<std::string> keys;
    std::vector<GamepadButton> buttons;
    int holds = 0;            // on-screen buttons and commands holding it
    bool pressedNow = false;  // a hold began since the last frame
    bool held = false;
    bool down = false;
    bool up = false;
  };
  Action* slot(int n);
  const Action* slot(int n) const;
  Vec2 keyDirection() const;
  Vec2 stick(Vec2 v) const;

  World& world_;
  Input& input_;
  std::array<Action, kMaxActions> actions_;
  Ref<Joystick> movementPad_;
  Ref<Joystick> lookPad_;
  InputDevice active_ = InputDevice::Keyboard;
  std::array<std::string, 4> moveKeys_{"w", "s", "a", "d"};
};

}  // namespace dl
