#pragma once
// A scene object: name, tag, layer, activation, a transform and an ordered list of components.
// Objects are owned by their scene; parents and children are links, not owners.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace dl {

class Scene;
class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs creation, enable or disable callbacks of the whole subtree synchronously.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }
  Scene* scene() const { return scene_; }
  const LifeToken& lifeToken() const { return life_; }
  // Destroy was called; the object goes at the end of the frame (or after its delay).
  bool destroyRequested() const { return destroyRequested_; }
  // "Canvas/CrossHair": names from the root down.
  std::string path() const;

  template <typename T, typename... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

  template <typename T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object first, then its descendants depth-first; inactive ones only when asked.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const Transform* c : transform_.children())
      if (T* t = c->object().template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (const Transform* c : transform_.children())
      c->object().template getComponentsInChildren<T>(out, includeInactive);
  }
  template <typename T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->object().template getComponent<T>()) return c;
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine use: objects built from data stay inert (no callbacks) until construction ends.
  bool underConstruction() const { return constructing_; }

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  friend class Behaviour;

  Component& attach(std::unique_ptr<Component> c);
  void changeParent(Transform* parent);
  void refreshActive(bool parentActive);
  void activateTree();
  void deactivateTree();
  int rootIndex() const;
  void setRootIndex(int index);

  World& world_;
  Scene* scene_ = nullptr;
  std::size_t sceneIndex_ = 0;  // slot in the scene's object list
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;
  bool destroyRequested_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_;
};

template <typename T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

template <typename Target>
Component* findComponentOn(SceneObject& o) {
  return o.getComponent<Target>();
}

}  // namespace dl
