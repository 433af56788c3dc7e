#pragma once
// A scene: the objects loaded together and unloaded together. The world keeps three: the
// active scene, the persistent one (objects that survive scene loads) and an inert one that
// holds template prototypes (never active, never updated; instantiating clones from it).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

class SceneObject;
class World;

class Scene {
 public:
  enum class Kind { Regular, Persistent, Prototypes };

  Scene(std::string name, int buildIndex, Kind kind)
      : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Kind kind() const { return kind_; }
  bool inert() const { return kind_ == Kind::Prototypes; }

  const std::vector<SceneObject*>& roots() const { return roots_; }
  // The scene file's "settings" object as JSON text ("{}" when absent); modules read theirs.
  const std::string& settings() const { return settings_; }
  void setSettings(std::string json) { settings_ = std::move(json); }
  SceneObject* findRoot(std::string_view name) const;
  // Every object of the scene, children included (order is deterministic, not creation order).
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

 private:
  friend class World;
  friend class SceneObject;

  void adopt(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> release(SceneObject& object);
  void addRoot(SceneObject& object);
  void removeRoot(SceneObject& object);

  std::string name_;
  int buildIndex_;
  Kind kind_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::string settings_ = "{}";
};

}  // namespace dl
