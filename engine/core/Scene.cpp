/*
 * Keeps a scene's owning list of objects in step with its separate, ordered list of roots. Each
 * object stores its own slot in the owning list, so release finds it without a search.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace dl {

// Defined here because destroying the owned objects needs the full SceneObject type.
Scene::~Scene() = default;

SceneObject* Scene::findRoot(std::string_view name) const {
  for (SceneObject* r : roots_)
    if (r->name() == name) return r;
  return nullptr;
}

void Scene::adopt(std::unique_ptr<SceneObject> object) {
  object->scene_ = this;
  object->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
  const std::size_t i = object.sceneIndex_;
  std::unique_ptr<SceneObject> out = std::move(objects_[i]);
  // Swap-remove: destroying many objects stays linear. Order is still deterministic.
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    // Releasing slot 1 of 4 moves the object from slot 3 into slot 1; its stored index must
    // follow, or its own release would take out the wrong object.
    objects_[i]->sceneIndex_ = i;
  }
  objects_.pop_back();
  if (!object.transform().parent()) removeRoot(object);
  object.scene_ = nullptr;
  return out;
}

void Scene::addRoot(SceneObject& object) {
  roots_.push_back(&object);
}

void Scene::removeRoot(SceneObject& object) {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  if (it != roots_.end()) roots_.erase(it);
}

}  // namespace dl
