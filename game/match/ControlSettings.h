#pragma once
// The player's control settings from the controls screen: turn speed per axis (times the look
// sensitivity "sensitivy"), inverted vertical look, the view's angle, the sticks' dead zone and
// size, the left-handed layout, the gamepad's turn speed and the desktop keys. Saved in the
// preference store under the "Control..." keys (docs/input.md), read when a match starts and
// applied to the live match at once when saved.
#include <array>
#include <string>
#include <string_view>

namespace dl {
class World;
}

namespace game {

// The rebindable desktop keys, in the order the screen lists them.
enum class ControlBinding : int { Forward, Back, Left, Right, Fire, Jump, Run, Switch, Minimap, Count };
inline constexpr int kControlBindingCount = static_cast<int>(ControlBinding::Count);

// The numeric settings, each with its range and step on the screen.
enum class ControlValue : int { LookX, LookY, FieldOfView, DeadZone, StickSize, GamepadLook, Count };
inline constexpr int kControlValueCount = static_cast<int>(ControlValue::Count);

struct ControlValueRange {
  float min, max, step, def;
};

struct ControlSettings {
  float lookX = 1.0f;
  float lookY = 1.0f;
  bool invertY = false;
  float fieldOfView = 0.0f;  // degrees; 0 (nothing saved) keeps the camera's own angle
  float deadZone = 0.1f;
  float stickSize = 1.0f;
  bool leftHanded = false;
  float gamepadLook = 1.0f;
  std::array<std::string, kControlBindingCount> keys{"w",     "s",          "a", "d", "f",
                                                     "space", "left shift", "q", "m"};

  float& value(ControlValue v);
  float value(ControlValue v) const;
  const std::string& key(ControlBinding b) const { return keys[static_cast<std::size_t>(b)]; }

  // The result of giving binding `b` the key `key`.
  struct Rebind {
    bool ok = false;
    // The binding that had the key and now has `b`'s old one (a swap); Count when none.
    ControlBinding swapped = ControlBinding::Count;
  };
  // Keys the screen cannot give: those the desktop play keeps for itself (escape frees the
  // pointer, tab and the right mouse button capture it, the arrow keys always walk, right shift
  // always runs) and the mouse.
  static bool Reserved(std::string_view key);
  // A key already used by another binding is swapped: that binding takes `b`'s old key.
  Rebind rebind(ControlBinding b, const std::string& key);

  static ControlValueRange Range(ControlValue v);
  // One step up (+1) or down (-1), kept in range and on the step grid.
  void stepValue(ControlValue v, int direction);

  // The settings as the store holds them; values out of range (or not numbers) are brought into
  // range, an empty, reserved or doubled key falls back to its default. Also becomes Current().
  static ControlSettings Read(dl::World& world);
  // Writes every key, saves the store, becomes Current() and is applied to the live match.
  static void Save(dl::World& world, const ControlSettings& settings);
  // What Read or Save last gave; the defaults before either ran.
  static const ControlSettings& Current();
  // Onto every live look, camera, stick, mirrored control and the input layer's keys.
  static void Apply(dl::World& world, const ControlSettings& settings);

  // The binding's name in the store key and on the console ("Forward", "Fire", ...).
  static std::string_view Name(ControlBinding b);
  // The binding's label on the screen in the current language.
  static std::string_view Label(ControlBinding b);
  // A key's name as the screen shows it ("Space", "Left Shift", "F").
  static std::string KeyText(std::string_view key);

  bool operator==(const ControlSettings&) const = default;
};

}  // namespace game
