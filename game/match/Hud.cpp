/*
 * Looks up HUD objects through the world's path and tag searches; a failed search gives null, so
 * callers must check the result.
 */
#include "game/match/Hud.h"

#include <string>

#include "engine/core/World.h"
#include "engine/input/Joystick.h"

namespace game {

dl::Transform* hudChild(dl::World& world, std::string_view path) {
  dl::SceneObject* o = world.findByPath("Canvas/" + std::string(path), true);
  return o ? &o->transform() : nullptr;
}

dl::Joystick* stickOnTag(dl::World& world, std::string_view tag) {
  dl::SceneObject* o = world.findWithTag(tag);
  if (!o) return nullptr;
  // The tagged object's own stick wins over one below it.
  if (auto* stick = o->getComponent<dl::Joystick>()) return stick;
  return o->getComponentInChildren<dl::Joystick>();
}

}  // namespace game
