#include "game/match/ObjectPooler.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"

namespace game {

DL_REGISTER_RECORD(ObjectPoolItem) {
  r.member("objectToPool", &ObjectPoolItem::objectToPool);
  r.member("amountToPool", &ObjectPoolItem::amountToPool);
  r.member("shouldExpand", &ObjectPoolItem::shouldExpand);
}

DL_REGISTER_COMPONENT(ObjectPooler, dl::Behaviour) {
  t.field("itemsToPool", &ObjectPooler::itemsToPool);
}

void ObjectPooler::onCreate() {
  SharedInstance = this;
}

void ObjectPooler::onDestroy() {
  if (SharedInstance == this) SharedInstance = nullptr;
}

void ObjectPooler::onStart() {
  // Copies an expandable entry made before this first frame stay in the list.
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
    const dl::SceneObject* proto = prototype(i);
    if (!proto) continue;  // one missing template costs its own entry, not the pool
    for (int n = 0; n < itemsToPool[i].amountToPool; ++n) makeCopy(*proto);
  }
}

dl::SceneObject* ObjectPooler::prototype(std::size_t i) {
  if (prototypes_.size() < itemsToPool.size()) prototypes_.resize(itemsToPool.size());
  Prototype& p = prototypes_[i];
  const std::string& path = itemsToPool[i].objectToPool;
  if (!p.looked || p.path != path) {
    p.looked = true;
    p.path = path;
    auto* res = world().service<dl::Resources>();
    p.object = res ? res->loadTemplate(path) : nullptr;
    if (!p.object) dl::log::warn("pool: no template '{}'; entry skipped", path);
  }
  return p.object;
}

dl::SceneObject& ObjectPooler::makeCopy(const dl::SceneObject& proto) {
  // Made as the template says, then put away: creation runs once, here, like any new object.
  dl::SceneObject& copy = world().instantiate(proto);
  copy.setActive(false);
  pooledObjects.push_back(&copy);
  alive_.emplace_back(&copy);
  return copy;
}

dl::SceneObject* ObjectPooler::GetPooledObject(std::string_view tag) {
  if (alive_.size() != pooledObjects.size()) {  // the list was edited from outside
    alive_.clear();
    for (dl::SceneObject* o : pooledObjects) alive_.emplace_back(o);
  }
  // One pass: drop copies someone else destroyed, and note the first free one of this tag.
  dl::SceneObject* found = nullptr;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pooledObjects.size(); ++i) {
    dl::SceneObject* o = alive_[i].get();
    if (!o || o->destroyRequested()) continue;
    if (kept != i) {
      pooledObjects[kept] = o;
      alive_[kept] = alive_[i];
    }
    ++kept;
    if (!found && !o->activeInHierarchy() && o->tag() == tag) found = o;
  }
  pooledObjects.resize(kept);
  alive_.resize(kept);
  if (found) return found;
  for (std::size_t i = 0; i < itemsToPool.size(); ++i) {
    if (!itemsToPool[i].shouldExpand) continue;
    const dl::SceneObject* proto = prototype(i);
    if (proto && proto->tag() == tag) return &makeCopy(*proto);
  }
  return nullptr;
}

}  // namespace game
