#pragma once
// Tag-keyed pool of inactive copies: projectiles, hit effects, floating texts, endless enemies.
// A free object is an inactive one; users return objects by deactivating them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace dl {
class SceneObject;
}

namespace game {

// One entry of the pool, a record in data: {"objectToPool": ..., "amountToPool": ..., "shouldExpand": ...}.
struct ObjectPoolItem {
  DL_RECORD(ObjectPoolItem)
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
  dl::SceneObject* GetPooledObject(std::string_view tag);

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  // The template of entry i, loaded once per path; nullptr (logged once) when it cannot be had.
  dl::SceneObject* prototype(std::size_t i);
  dl::SceneObject& makeCopy(const dl::SceneObject& proto);

  struct Prototype {
    bool looked = false;
    std::string path;  // what was looked up: an entry edited later looks again
    dl::SceneObject* object = nullptr;
  };

  // Beside pooledObjects: a copy destroyed by others is dropped, never handed out.
  std::vector<dl::Ref<dl::SceneObject>> alive_;
  std::vector<Prototype> prototypes_;  // beside itemsToPool
};

}  // namespace game
