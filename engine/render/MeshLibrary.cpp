/*
 * Maps names to ids that index a growing list of meshes. A lookup tries the known names, the names
 * already found missing, the resource file and then the catalog, and stores a hit through add.
 * Replacing a mesh assigns into the existing object, so both its id and its address stay the same.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/MeshCatalog.h"
#include "engine/render/MeshFile.h"

namespace dl {

MeshId MeshLibrary::find(std::string_view name) {
  const std::string key(name);
  if (auto it = byName_.find(key); it != byName_.end()) return it->second;
  if (missing_.count(key)) return kNoMesh;
  std::optional<MeshData> mesh;
  if (resources_) {
    if (auto file = resources_->resourceFile("Meshes/" + key, {".mesh"})) mesh = readMeshFile(*file);
  }
  // A file that exists but fails to decode also ends up here, so a catalog mesh of that name takes
  // its place.
  if (!mesh) mesh = buildCatalogMesh(key);
  if (!mesh) {
    log::error("mesh '{}' not found (no Meshes/{}.mesh and not a built-in mesh)", key, key);
    missing_[key] = true;
    return kNoMesh;
  }
  return add(key, std::move(*mesh));
}

MeshId MeshLibrary::add(std::string name, MeshData mesh) {
  ++version_;
  missing_.erase(name);
  if (auto it = byName_.find(name); it != byName_.end()) {
    *entries_[static_cast<std::size_t>(it->second)].mesh = std::move(mesh);
    return it->second;
  }
  const MeshId id = size();
  entries_.push_back(Entry{name, std::make_unique<MeshData>(std::move(mesh))});
  byName_.emplace(std::move(name), id);
  return id;
}

}  // namespace dl
