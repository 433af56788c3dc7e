/*
 * Both lookups scan one table, so a new action needs just one row, plus a larger array size, to
 * work in both directions.
 */
#include "engine/input/InputAction.h"

#include <array>
#include <utility>

namespace dl {
namespace {

constexpr std::array<std::pair<InputAction, std::string_view>, 8> kNames{{
    {InputAction::Fire, "fire"},
    {InputAction::Jump, "jump"},
    {InputAction::Run, "run"},
    {InputAction::Reload, "reload"},
    {InputAction::SwitchWeapon, "switch"},
    {InputAction::Grenade, "grenade"},
    {InputAction::Crouch, "crouch"},
    {InputAction::Pause, "pause"},
}};

}  // namespace

std::string_view actionName(InputAction a) {
  for (const auto& [action, name] : kNames)
    if (action == a) return name;
  return {};
}

std::optional<InputAction> actionFromName(std::string_view name) {
  // The match is exact and the words are lower-case, so callers must lower the input first.
  for (const auto& [action, word] : kNames)
    if (word == name) return action;
  return std::nullopt;
}

}  // namespace dl
