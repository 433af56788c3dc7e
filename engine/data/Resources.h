#pragma once
// Content on disk: scenes, templates and other resources under one asset folder.
//   <assets>/build-order.json            {"scenes": ["privacy", "start", ...]}
//   <assets>/scenes/<name>.json          a scene
//   <assets>/templates/<path>.json       a template ("UI/Canvas", "Enemies/Soldier")
//   <assets>/resources/<path>.<ext>      sounds, pictures ("Sounds/Button" -> .wav)
// Templates are built once into inert prototypes and cloned on every instantiation.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/DataError.h"

namespace dl {

class Resources : public SceneSource {
 public:
  Resources(World& world, std::string assetDir);
  ~Resources() override;

  const std::string& assetDir() const { return assetDir_; }

  // Reads build-order.json into the world. False (and a logged error) on a bad file.
  bool loadBuildOrder();

  // The prototype of a template, built on first use; nullptr (logged) if missing or broken.
  SceneObject* loadTemplate(const std::string& path);
  // Instantiates a template (active unless the template's root says otherwise).
  SceneObject* instantiate(const std::string& path, Transform* parent = nullptr);
  SceneObject* instantiate(const std::string& path, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  // Drops cached prototypes (they are rebuilt on next use).
  void clearTemplates();

  // Another folder laid out like <assets>/resources (files made by the build's generators);
  // searched after the asset folder's own.
  void addResourceFolder(std::string folder) { extraFolders_.push_back(std::move(folder)); }
  // File of a non-template resource, trying the given extensions in order.
  std::optional<std::string> resourceFile(const std::string& path,
                                          const std::vector<std::string>& exts) const;

  // SceneSource: scenes come from <assets>/scenes/<name>.json.
  bool hasScene(const std::string& name) const override;
  bool buildScene(World& world, Scene& scene) override;

  // Builds objects from a JSON text into `scene` under `parent` (tests, tools). The error, if
  // any, is returned and logged; objects built before the error are removed.
  std::optional<DataError> buildFromText(const std::string& text, const std::string& fileName, Scene& scene,
                                         std::vector<SceneObject*>* rootsOut = nullptr);

  const std::optional<DataError>& lastError() const { return lastError_; }

 private:
  World& world_;
  std::string assetDir_;
  std::vector<std::string> extraFolders_;
  std::map<std::string, SceneObject*> prototypes_;
  std::vector<std::string> loadingTemplates_;  // to catch a template that includes itself
  std::optional<DataError> lastError_;
  friend class ObjectBuilder;
};

}  // namespace dl
