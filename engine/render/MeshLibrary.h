#pragma once
// Meshes by name. A name is looked up once: first a generated file "Meshes/<name>.mesh" in the
// resource folders, then the built-in catalog (the same generator code); code may also add
// meshes of its own. Renderers hold the returned id, never the name.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"

namespace dl {

class Resources;

using MeshId = int;
inline constexpr MeshId kNoMesh = -1;

class MeshLibrary {
 public:
  explicit MeshLibrary(const Resources* resources = nullptr) : resources_(resources) {}

  void setResources(const Resources* resources) { resources_ = resources; }

  // The mesh of `name`, loaded or built on first use; kNoMesh (logged once) if there is none.
  MeshId find(std::string_view name);
  // Adds or replaces a mesh under `name` (generated at run time, tests).
  MeshId add(std::string name, MeshData mesh);

  const MeshData& mesh(MeshId id) const { return *entries_[static_cast<std::size_t>(id)].mesh; }
  const std::string& name(MeshId id) const { return entries_[static_cast<std::size_t>(id)].name; }
  bool valid(MeshId id) const { return id >= 0 && id < size(); }
  int size() const { return static_cast<int>(entries_.size()); }
  // Bumped whenever a mesh is added or replaced (back-ends re-upload then).
  unsigned version() const { return version_; }

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<MeshData> mesh;
  };
  const Resources* resources_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, MeshId> byName_;
  std::unordered_map<std::string, bool> missing_;  // names already reported as unknown
  unsigned version_ = 0;
};

}  // namespace dl
