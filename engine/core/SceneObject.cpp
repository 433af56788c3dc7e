/*
 * Ties a scene object's components to its place in the hierarchy. setActive and changeParent both
 * end in refreshActive, which recomputes activeInHierarchy_ and walks the subtree only when the
 * value changed. Behaviours attached to an inactive object wait for that walk to be created, while
 * those attached to an active one are created at once.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace dl {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this), life_(makeLifeToken()) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::warn("layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (c->type().isA(type)) return c.get();
  return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (activeInHierarchy_ && !constructing_) {
    // The component is already in the list, so onCreate can look it up. That callback may also
    // disable it, deactivate the object or make it live, hence the checks afterwards.
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) {
      b->created_ = true;
      b->onCreate();
      if (b->enabled_ && activeInHierarchy_ && !b->live_) world_.behaviourGoesLive(*b);
    }
  }
  return ref;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_.parent();
  refreshActive(p ? p->object().activeInHierarchy_ : true);
}

// Recomputes activeInHierarchy below this object and runs the callbacks of what changed:
// creation and enable top-down on activation, disable top-down on deactivation.
void SceneObject::refreshActive(bool parentActive) {
  // activeSelf_ is kept apart from the result: a child with activeSelf_ true under a parent that
  // is switched off becomes inactive, and comes back with the parent without being set again.
  const bool now = parentActive && activeSelf_ && scene_ && !scene_->inert();
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // During construction only the flags move down the tree; no callback runs.
  if (constructing_) {
    for (Transform* c : transform_.children()) c->object().refreshActive(now);
    return;
  }
  if (now)
    activateTree();
  else
    deactivateTree();
}

void SceneObject::activateTree() {
  // Index loops: callbacks may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b || !activeInHierarchy_) continue;
    if (!b->created_) {
      b->created_ = true;
      b->onCreate();
    }
    if (b->enabled_ && activeInHierarchy_ && !b->live_) world_.behaviourGoesLive(*b);
  }
  // Hands down the current flag rather than true, because a callback above may have deactivated
  // this object.
  for (std::size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->object().refreshActive(activeInHierarchy_);
}

void SceneObject::deactivateTree() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components_[i].get());
    if (!b) continue;
    // Done for behaviours that are not live too, so a disabled one does not keep routines running
    // on an inactive object.
    world_.routines_.stopAllOf(*b);
    if (b->live_) world_.behaviourLeavesLive(*b);
  }
  for (std::size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->object().refreshActive(false);
}

int SceneObject::rootIndex() const {
  if (!scene_) return 0;
  const auto& r = scene_->roots_;
  return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void SceneObject::setRootIndex(int index) {
  if (!scene_) return;
  auto& r = scene_->roots_;
  r.erase(std::find(r.begin(), r.end(), this));
  // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
  // gives B, C, A. Negative or too large values append.
  if (index < 0 || index > static_cast<int>(r.size())) index = static_cast<int>(r.size());
  r.insert(r.begin() + index, this);
}

void SceneObject::changeParent(Transform* parent) {
  Scene* from = scene_;
  // Only parentless objects are in the root list, so this must be decided before the parent link
  // changes.
  if (!transform_.parent_ && from) from->removeRoot(*this);
  transform_.detachFromParent();
  if (parent) {
    transform_.parent_ = parent;
    parent->children_.push_back(&transform_);
    Scene* to = parent->object().scene_;
    if (to && to != from) world_.moveTree(*this, *to);
  } else if (scene_) {
    scene_->addRoot(*this);
  }
  const Transform* p = transform_.parent_;
  refreshActive(p ? p->object().activeInHierarchy_ : true);
}

}  // namespace dl
