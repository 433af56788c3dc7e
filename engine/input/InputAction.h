#pragma once
// The actions the game names. Each has a number: bindings, on-screen buttons (TouchActionButton's
// `action` field) and the `action` console command use the numbers, so data can also name the
// spare actions 9..15 the game leaves unnamed.
#include <optional>
#include <string_view>

namespace dl {

enum class InputAction {
  Fire = 1,
  Jump = 2,
  Run = 3,
  Reload = 4,
  SwitchWeapon = 5,
  Grenade = 6,
  Crouch = 7,
  Pause = 8,
};

constexpr int actionNumber(InputAction a) {
  return static_cast<int>(a);
}

// The console's word for a named action ("fire", "jump", "run", "reload", "switch",
// "grenade", "crouch", "pause"), and back; nullopt for another word.
std::string_view actionName(InputAction a);
std::optional<InputAction> actionFromName(std::string_view name);

}  // namespace dl
