/*
 * Moves the player's control settings between the preference store, the edits made to a
 * ControlSettings value and the live match, and keeps one shared copy that Current() hands out.
 * Read builds a fresh value, repairs what it finds in the store and makes it the shared copy, but
 * applies nothing. Save writes a value, makes it the shared copy and then applies it to the world.
 * The tables below are looked up by the integer of ControlValue or ControlBinding, so their rows
 * must keep the order of those enums.
 */
#include "game/match/ControlSettings.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Joystick.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/base/Tags.h"
#include "game/economy/PrefKeys.h"
#include "game/match/CNMouseLook.h"
#include "game/match/HandedControl.h"
#include "game/match/Hud.h"

namespace game {

namespace {

struct BindingInfo {
  std::string_view name;
  std::string_view storeKey;
  std::string_view english;
  std::string_view chinese;
};

// A row left out would still compile: the rows after it would move up one binding and the last
// entry would be blank.
constexpr std::array<BindingInfo, kControlBindingCount> kBindings{{
    {"Forward", PrefKeys::kControlKeyForward, "Forward", "前进"},
    {"Back", PrefKeys::kControlKeyBack, "Back", "后退"},
    {"Left", PrefKeys::kControlKeyLeft, "Left", "左移"},
    {"Right", PrefKeys::kControlKeyRight, "Right", "右移"},
    {"Fire", PrefKeys::kControlKeyFire, "Fire", "开火"},
    {"Jump", PrefKeys::kControlKeyJump, "Jump", "跳跃"},
    {"Run", PrefKeys::kControlKeyRun, "Run", "奔跑"},
    {"Switch", PrefKeys::kControlKeySwitch, "Switch weapon", "切换武器"},
    {"Minimap", PrefKeys::kControlKeyMinimap, "Minimap", "小地图"},
}};

// Ranges of the screen's steps. The field of view steps from 60 while it is 0 (the camera's own).
constexpr std::array<ControlValueRange, kControlValueCount> kRanges{{
    {0.25f, 3.0f, 0.25f, PrefKeys::kControlLookDefault},
    {0.25f, 3.0f, 0.25f, PrefKeys::kControlLookDefault},
    {50.0f, 90.0f, 5.0f, 60.0f},
    {0.0f, 0.5f, 0.05f, PrefKeys::kControlDeadZoneDefault},
    {0.6f, 1.6f, 0.1f, PrefKeys::kControlStickSizeDefault},
    {0.25f, 3.0f, 0.25f, PrefKeys::kControlGamepadLookDefault},
}};

constexpr std::array<std::string_view, kControlValueCount> kValueKeys{
    PrefKeys::kControlLookX,    PrefKeys::kControlLookY,     PrefKeys::kControlFieldOfView,
    PrefKeys::kControlDeadZone, PrefKeys::kControlStickSize, PrefKeys::kControlGamepadLook,
};

// Paired by position with the bound list in Apply: the action here at i gets the key of the
// binding there at i.
constexpr std::array<dl::InputAction, 4> kActions{dl::InputAction::Fire, dl::InputAction::Jump,
                                                  dl::InputAction::Run, dl::InputAction::SwitchWeapon};

// Made with the struct's initial values on first use, which is why Current() works before any Read
// or Save.
ControlSettings& current() {
  static ControlSettings s;
  return s;
}

const ControlSettings& defaults() {
  static const ControlSettings d;
  return d;
}

std::size_t index(auto e) {
  return static_cast<std::size_t>(e);
}

// The grid is counted from min, not from zero, and the value is rounded before it is clamped. In
// 0.25 to 3 by 0.25, 1.1 is 3.4 steps up, rounds to 3 and gives 1.0; 5.0 is cut to 3.0.
float onGrid(float v, const ControlValueRange& r) {
  const float stepped = r.min + std::round((v - r.min) / r.step) * r.step;
  return std::fmin(r.max, std::fmax(r.min, stepped));
}

}  // namespace

float& ControlSettings::value(ControlValue v) {
  switch (v) {
    case ControlValue::LookX:
      return lookX;
    case ControlValue::LookY:
      return lookY;
    case ControlValue::FieldOfView:
      return fieldOfView;
    case ControlValue::DeadZone:
      return deadZone;
    case ControlValue::StickSize:
      return stickSize;
    case ControlValue::GamepadLook:
    // Count holds no setting; it shares the gamepad's field so that the function has a reference
    // to return.
    case ControlValue::Count:
      break;
  }
  return gamepadLook;
}

float ControlSettings::value(ControlValue v) const {
  return const_cast<ControlSettings*>(this)->value(v);
}

ControlValueRange ControlSettings::Range(ControlValue v) {
  return kRanges[index(v)];
}

void ControlSettings::stepValue(ControlValue v, int direction) {
  const ControlValueRange r = Range(v);
  float& x = value(v);
  // With 0 as the start, a step up gives 65 and a step down 55. Stepping never leads back to 0,
  // since the range starts at 50.
  const float from = v == ControlValue::FieldOfView && x <= 0.0f ? r.def : x;
  x = onGrid(from + static_cast<float>(direction) * r.step, r);
}

bool ControlSettings::Reserved(std::string_view key) {
  const std::string k = dl::toLower(key);
  // Right shift stays the run action's second key whatever the first one is.
  return k.empty() || k == "escape" || k == "tab" || k == "up" || k == "down" || k == "left" ||
         k == "right" || k == "right shift" || k.starts_with("mouse");
}

ControlSettings::Rebind ControlSettings::rebind(ControlBinding b, const std::string& key) {
  Rebind r;
  if (b == ControlBinding::Count || Reserved(key)) return r;
  const std::string k = dl::toLower(key);
  std::string& mine = keys[index(b)];
  r.ok = true;
  if (mine == k) return r;
  for (int i = 0; i < kControlBindingCount; ++i) {
    if (i == static_cast<int>(b) || keys[static_cast<std::size_t>(i)] != k) continue;
    // Must run before mine is overwritten below. With Fire on "f" and Switch on "q", giving Fire
    // "q" puts Switch on "f" and reports it as swapped.
    keys[static_cast<std::size_t>(i)] = mine;
    r.swapped = static_cast<ControlBinding>(i);
  }
  mine = k;
  return r;
}

ControlSettings ControlSettings::Read(dl::World& world) {
  ControlSettings s;
  if (const dl::PrefStore* prefs = world.service<dl::PrefStore>()) {
    for (int i = 0; i < kControlValueCount; ++i) {
      const auto v = static_cast<ControlValue>(i);
      const std::string key(kValueKeys[index(v)]);
      // The fallback is the fresh struct's own value, not the range's def, so an unsaved field of
      // view stays 0 instead of becoming 60.
      const float def = s.value(v);
      const float stored = prefs->getFloat(key, def);
      // Skipping keeps the default; onGrid would turn a NaN into the minimum, as fmax and fmin
      // drop it.
      if (!std::isfinite(stored)) continue;
      // Nothing saved for the field of view means the camera's own; anything else is a choice.
      s.value(v) = v == ControlValue::FieldOfView && stored <= 0.0f ? 0.0f : onGrid(stored, Range(v));
    }
    s.invertY = prefs->getInt(std::string(PrefKeys::kControlInvertY), 0) != 0;
    s.leftHanded = prefs->getInt(std::string(PrefKeys::kControlLeftHanded), 0) != 0;
    for (int i = 0; i < kControlBindingCount; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      const std::string k = dl::toLower(prefs->getString(std::string(kBindings[at].storeKey), s.keys[at]));
      bool taken = false;
      // Only earlier bindings are looked at, so the first holder keeps a doubled key: with "e"
      // saved for both Forward and Back, Back returns to "s".
      for (int j = 0; j < i; ++j) taken = taken || s.keys[static_cast<std::size_t>(j)] == k;
      s.keys[at] = Reserved(k) || taken ? defaults().keys[at] : k;
    }
    // A key put back to its default may clash with another stored one (Forward saved as "space",
    // then Jump's doubled "space" back to its default "space"): then every key goes back.
    bool clash = false;
    for (int i = 0; i < kControlBindingCount; ++i)
      for (int j = i + 1; j < kControlBindingCount; ++j)
        clash = clash || s.keys[index(i)] == s.keys[index(j)];
    // The defaults all differ, so this ends the clash and leaves one key per binding, which
    // rebind's swap relies on.
    if (clash) s.keys = defaults().keys;
  }
  // Without a store this makes the defaults current.
  current() = s;
  return s;
}

// Values are written as given, without range or key checks; Read does those. Without a store the
// settings still become current and are applied.
void ControlSettings::Save(dl::World& world, const ControlSettings& s) {
  if (dl::PrefStore* prefs = world.service<dl::PrefStore>()) {
    for (int i = 0; i < kControlValueCount; ++i) {
      const auto v = static_cast<ControlValue>(i);
      prefs->setFloat(std::string(kValueKeys[index(v)]), s.value(v));
    }
    prefs->setInt(std::string(PrefKeys::kControlInvertY), s.invertY ? 1 : 0);
    prefs->setInt(std::string(PrefKeys::kControlLeftHanded), s.leftHanded ? 1 : 0);
    for (int i = 0; i < kControlBindingCount; ++i)
      prefs->setString(std::string(kBindings[index(i)].storeKey), s.keys[index(i)]);
    prefs->save();
  }
  current() = s;
  Apply(world, s);
}

const ControlSettings& ControlSettings::Current() {
  return current();
}

void ControlSettings::Apply(dl::World& world, const ControlSettings& s) {
  // At 0 the camera is not written, so it keeps whatever angle it has now.
  if (s.fieldOfView > 0.0f)
    if (dl::SceneObject* cam = world.findWithTag(tags::kMainCamera))
      if (auto* camera = cam->getComponent<dl::Camera>()) camera->fieldOfView = s.fieldOfView;
  for (CNMouseLook* look : world.findObjectsOfType<CNMouseLook>(true)) look->ApplyControls(s);
  for (std::string_view tag : {tags::kMoveStick, tags::kLookStick}) {
    if (dl::Joystick* stick = stickOnTag(world, tag)) {
      stick->deadZone = s.deadZone;
      stick->rescaleDeadZone = true;
    }
  }
  for (HandedControl* c : world.findObjectsOfType<HandedControl>(true)) c->Apply(s.leftHanded, s.stickSize);
  if (auto* devices = world.service<dl::InputDevices>()) {
    devices->setMoveKeys({s.key(ControlBinding::Forward), s.key(ControlBinding::Back),
                          s.key(ControlBinding::Left), s.key(ControlBinding::Right)});
    const ControlBinding bound[] = {ControlBinding::Fire, ControlBinding::Jump, ControlBinding::Run,
                                    ControlBinding::Switch};
    for (std::size_t i = 0; i < kActions.size(); ++i) devices->setPrimaryKey(kActions[i], s.key(bound[i]));
  }
}

std::string_view ControlSettings::Name(ControlBinding b) {
  return b == ControlBinding::Count ? std::string_view() : kBindings[index(b)].name;
}

std::string_view ControlSettings::Label(ControlBinding b) {
  if (b == ControlBinding::Count) return {};
  const BindingInfo& info = kBindings[index(b)];
  return LanguageManager::mLanguage == Language::Chinese ? info.chinese : info.english;
}

std::string ControlSettings::KeyText(std::string_view key) {
  std::string out(key);
  bool start = true;
  for (char& c : out) {
    // Only a to z at the start or after a space change, so "left shift" becomes "Left Shift".
    if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    start = c == ' ';
  }
  return out;
}

}  // namespace game
