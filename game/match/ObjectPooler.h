#pragma once
// Tag-keyed pool of inactive copies: projectiles, hit effects, floating texts, endless enemies.
// A free object is an inactive one; users return objects by deactivating them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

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

  // The entries as data gives them, one list per entry field, in entry order; they are added
  // to itemsToPool when the pool is created.
  std::vector<int> amountToPool;
  std::vector<std::string> objectToPool;
  std::vector<bool> shouldExpand;

  // An inactive pooled object with that tag, a new copy of an expandable entry, or nullptr.
  dl::SceneObject* GetPooledObject(std::string_view tag);

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  // The template of entry i, loaded once; nullptr (logged once) when it cannot be had.
  dl::SceneObject* prototype(std::size_t i);
  dl::SceneObject& makeCopy(const dl::SceneObject& proto);

  // Beside pooledObjects: a copy destroyed by others is dropped, never handed out.
  std::vector<dl::Ref<dl::SceneObject>> alive_;
  std::vector<dl::SceneObject*> prototypes_;  // beside itemsToPool
  std::vector<bool> looked_;
};

}  // namespace game
