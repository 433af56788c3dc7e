/*
 * Looks up HUD objects by canvas path and sticks by tag, returning nullptr when nothing matches.
 */
#include "game/match/Hud.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Joystick.h"

namespace game {

dl::Transform* hudChild(dl::World& world, std::string_view path) {
  // A Canvas lacking the path does not end the search; the next root is tried.
  for (dl::Scene* scene : {&world.activeScene(), &world.persistentScene()})
    for (dl::SceneObject* root : scene->roots())
      if (root->name() == "Canvas")
        if (dl::Transform* t = root->transform().find(path)) return t;
  return nullptr;
}

dl::Joystick* stickOnTag(dl::World& world, std::string_view tag) {
  dl::SceneObject* o = world.findWithTag(tag);
  if (!o) return nullptr;
  // A stick on the tagged object itself wins over one below it.
  if (auto* stick = o->getComponent<dl::Joystick>()) return stick;
  return o->getComponentInChildren<dl::Joystick>();
}

}  // namespace game
