#pragma once
// The navmesh disk cache: one file per name (a scene's) in a folder the caller chooses. Each
// file records the key it was baked for (geometry hash combined with the settings hash) and a
// checksum, so a stale, damaged or truncated file reads as a miss and is rebuilt.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"

namespace dl {

class NavCache {
 public:
  explicit NavCache(std::string folder) : folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }

  static std::uint64_t key(std::uint64_t geometryHash, const NavSettings& settings);
  // "<folder>/<name>.navmesh"; characters that do not belong in a file name become '_'.
  std::string fileFor(std::string_view name) const;

  enum class Miss { None, NoFile, OtherKey, Damaged };
  // The stored mesh when the file exists, is whole and was made for `key`; else nullptr and,
  // when asked, why. A damaged file is logged.
  std::unique_ptr<NavMesh> load(std::string_view name, std::uint64_t key, const NavSettings& settings,
                                Miss* miss = nullptr) const;
  // Writes through a temporary file and a rename, so readers never see half a file.
  bool save(std::string_view name, std::uint64_t key, const NavMesh& mesh) const;

 private:
  std::string folder_;
};

}  // namespace dl
