/*
 * Merges on-screen sticks, gamepad and keyboard into one direction, one look vector and numbered
 * actions. Once a frame input() folds the bound keys, bound buttons and counted holds of each
 * action into held, down and up flags, and the action queries read just those flags until the next
 * pass. Directions work differently: direction() and look() are computed from the devices at the
 * moment of the call. Slot lookups return null for numbers outside 1 to 15, so calls with such a
 * number do nothing or give an empty or false result.
 */
#include "engine/input/InputDevices.h"

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"

namespace dl {

namespace {

// Shortens only vectors longer than 1, so a zero vector is never divided by its length. Up and
// right keys together give (1, 1), which becomes about (0.71, 0.71).
Vec2 limitLength(Vec2 v) {
  const float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}

}  // namespace

InputDevices::InputDevices(World& world, Input& input) : world_(world), input_(input) {
  defaultBindings();
  world_.provide<InputDevices>(this);
  world_.addSystem(*this);
}

InputDevices::~InputDevices() {
  world_.removeSystem(*this);
  // Withdraws the service only if it is still this object, so another instance provided since then
  // stays registered.
  if (world_.service<InputDevices>() == this) world_.provide<InputDevices>(nullptr);
}

void InputDevices::setMovementPad(Joystick* stick) {
  movementPad_ = stick;
}

Joystick* InputDevices::movementPad() const {
  return movementPad_.get();
}

void InputDevices::setLookPad(Joystick* stick) {
  lookPad_ = stick;
}

Joystick* InputDevices::lookPad() const {
  return lookPad_.get();
}

void InputDevices::defaultBindings() {
  // bindKey and bindButton append, so without this clearing a second call would keep custom
  // bindings and add the defaults again.
  for (int n = 1; n < kMaxActions; ++n) clearBindings(n);
  moveKeys_ = {"w", "s", "a", "d"};
  const auto bind = [&](InputAction a, std::vector<std::string> keys, GamepadButton button) {
    for (auto& k : keys) bindKey(a, std::move(k));
    bindButton(a, button);
  };
  bind(InputAction::Fire, {"f"}, GamepadButton::RightShoulder);
  bind(InputAction::Jump, {"space"}, GamepadButton::A);
  bind(InputAction::Run, {"left shift", "right shift"}, GamepadButton::B);
  bind(InputAction::Reload, {"r"}, GamepadButton::X);
  bind(InputAction::SwitchWeapon, {"q"}, GamepadButton::Y);
  bind(InputAction::Grenade, {"g"}, GamepadButton::LeftShoulder);
  bind(InputAction::Crouch, {"c", "left ctrl"}, GamepadButton::LeftStick);
  bind(InputAction::Pause, {"escape"}, GamepadButton::Start);
}

InputDevices::Action* InputDevices::slot(int n) {
  return n >= 1 && n < kMaxActions ? &actions_[static_cast<std::size_t>(n)] : nullptr;
}

const InputDevices::Action* InputDevices::slot(int n) const {
  return n >= 1 && n < kMaxActions ? &actions_[static_cast<std::size_t>(n)] : nullptr;
}

void InputDevices::bindKey(int n, std::string key) {
  if (Action* a = slot(n)) a->keys.push_back(std::move(key));
}

void InputDevices::bindButton(int n, GamepadButton button) {
  if (Action* a = slot(n)) a->buttons.push_back(button);
}

void InputDevices::setPrimaryKey(int n, std::string key) {
  Action* a = slot(n);
  if (!a) return;
  if (a->keys.empty())
    a->keys.push_back(std::move(key));
  else
    a->keys.front() = std::move(key);
}

std::string InputDevices::primaryKey(int n) const {
  const Action* a = slot(n);
  return a && !a->keys.empty() ? a->keys.front() : std::string();
}

void InputDevices::clearBindings(int n) {
  if (Action* a = slot(n)) {
    a->keys.clear();
    a->buttons.clear();
  }
}

const std::vector<std::string>& InputDevices::keysOf(int n) const {
  static const std::vector<std::string> none;
  const Action* a = slot(n);
  return a ? a->keys : none;
}

const std::vector<GamepadButton>& InputDevices::buttonsOf(int n) const {
  static const std::vector<GamepadButton> none;
  const Action* a = slot(n);
  return a ? a->buttons : none;
}

void InputDevices::pressAction(int n) {
  Action* a = slot(n);
  if (!a) return;
  ++a->holds;
  // Remembered apart from the count, so a press released before the next input() still registers
  // as down.
  a->pressedNow = true;
}

void InputDevices::releaseAction(int n) {
  Action* a = slot(n);
  // A release without a matching press is dropped; a negative count would cancel out a later hold.
  if (!a || a->holds == 0) return;
  --a->holds;
}

bool InputDevices::action(int n) const {
  const Action* a = slot(n);
  return a && a->held;
}

bool InputDevices::actionDown(int n) const {
  const Action* a = slot(n);
  return a && a->down;
}

bool InputDevices::actionUp(int n) const {
  const Action* a = slot(n);
  return a && a->up;
}

Vec2 InputDevices::stick(Vec2 v) const {
  // The dead zone cuts without rescaling: with 0.2, a length of 0.2 gives zero while 0.3 passes
  // through as 0.3.
  return glm::length(v) > gamepadDeadZone ? limitLength(v) : Vec2(0.0f);
}

Vec2 InputDevices::keyDirection() const {
  const auto on = [&](const std::string& a, const char* b) { return input_.key(a) || input_.key(b); };
  const float x = (on(moveKeys_[3], "right") ? 1.0f : 0.0f) - (on(moveKeys_[2], "left") ? 1.0f : 0.0f);
  const float y = (on(moveKeys_[0], "up") ? 1.0f : 0.0f) - (on(moveKeys_[1], "down") ? 1.0f : 0.0f);
  return limitLength({x, y});
}

Vec2 InputDevices::direction() const {
  // A held pad decides alone, even when its value is zero inside its dead zone, so gamepad and
  // keys cannot override a resting finger.
  if (const Joystick* pad = movementPad_.get(); pad && pad->isActiveAndEnabled() && pad->isHeld())
    return limitLength(pad->value());
  const Vec2 s = stick(input_.leftStick());
  if (s != Vec2(0.0f)) return s;
  return keyDirection();
}

Vec2 InputDevices::look() const {
  if (const Joystick* pad = lookPad_.get(); pad && pad->isActiveAndEnabled() && pad->isHeld())
    return limitLength(pad->value());
  return stick(input_.rightStick());
}

void InputDevices::input(World&) {
  bool keyboard = false;
  bool gamepad = false;
  for (Action& a : actions_) {
    bool held = a.holds > 0;
    bool edgeDown = a.pressedNow;
    for (const std::string& k : a.keys) {
      held = held || input_.key(k);
      edgeDown = edgeDown || input_.keyDown(k);
      keyboard = keyboard || input_.key(k) || input_.keyDown(k);
    }
    for (GamepadButton b : a.buttons) {
      held = held || input_.gamepadButton(b);
      edgeDown = edgeDown || input_.gamepadButtonDown(b);
      gamepad = gamepad || input_.gamepadButton(b) || input_.gamepadButtonDown(b);
    }
    const bool was = a.held;
    // edgeDown covers a press that ended before this pass: was false, held false and edgeDown true
    // set both down and up. If the action was already held, a second key going down gives no new
    // down, because was is true.
    a.down = !was && (held || edgeDown);
    a.up = !held && (was || edgeDown);
    a.held = held;
    a.pressedNow = false;
  }
  bool finger = false;  // the mouse acts as a touch too, but is not a touch screen
  for (int i = 0; i < input_.touchCount(); ++i) finger = finger || input_.touch(i).fingerId >= 0;
  if (finger)
    active_ = InputDevice::Touch;
  else if (gamepad || stick(input_.leftStick()) != Vec2(0.0f) || stick(input_.rightStick()) != Vec2(0.0f))
    active_ = InputDevice::Gamepad;
  else if (keyboard || keyDirection() != Vec2(0.0f))
    active_ = InputDevice::Keyboard;
}

}  // namespace dl
