#pragma once
// Tag-keyed pool of inactive copies: projectiles, hit effects, floating texts, endless enemies.
// A free object is an inactive one; users return objects by deactivating them.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace dl {
class SceneObject;
}

namespace game {

struct ObjectPoolItem {
  int amountToPool = 0;
  std::string objectToPool;  // template path; the template's tag is the pool key
  bool shouldExpand = false;
};

class ObjectPooler : public dl::Behaviour {
  DL_COMPONENT(ObjectPooler)
 public:
  static inline ObjectPooler* SharedInstance = nullptr;

  std::vector<ObjectPoolItem> itemsToPool;
  std::vector<dl::SceneObject*> pooledObjects;

  // An inactive pooled object with that tag, a new copy of an expandable entry, or nullptr.
  dl::SceneObject* GetPooledObject(const std::string& tag);
};

}  // namespace game
