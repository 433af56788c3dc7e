#include "game/match/Hud.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace game {

dl::Transform* hudChild(dl::World& world, std::string_view path) {
  for (dl::Scene* scene : {&world.activeScene(), &world.persistentScene()})
    for (dl::SceneObject* root : scene->roots())
      if (root->name() == "Canvas")
        if (dl::Transform* t = root->transform().find(path)) return t;
  return nullptr;
}

}  // namespace game
