#pragma once
// Bakes a navigation mesh from world-space triangles (Recast), optionally through the disk
// cache. A triangle (a, b, c) is walkable from the side that (b - a) x (c - a) points to, the
// usual counter-clockwise-from-outside winding; a floor therefore winds counter-clockwise seen
// from above. Twelve triangles in a row that close a convex box over eight corners (the way
// static box colliders are handed over) are a solid: no floor inside it is walkable, its top is.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"

namespace dl {

class NavCache;

struct NavBuildReport {
  bool ok = false;
  bool fromCache = false;     // loaded instead of baked
  double milliseconds = 0.0;  // the bake, or the cache load
  int polygonCount = 0;
  std::string cacheFile;  // the file read or written; empty without a cache
  std::string error;      // why it failed
};

class NavMeshBuilder {
 public:
  explicit NavMeshBuilder(NavSettings settings = {}) : settings_(settings) {}
  const NavSettings& settings() const { return settings_; }

  // nullptr on failure (logged, and said in the report).
  std::unique_ptr<NavMesh> build(std::span<const Vec3> vertices, std::span<const int> indices,
                                 NavBuildReport* report = nullptr) const;

  // Loads the cache entry `name` when its key (geometryHash with these settings) matches,
  // otherwise bakes and stores the result under `name`. A damaged entry is logged and rebuilt.
  std::unique_ptr<NavMesh> buildCached(std::span<const Vec3> vertices, std::span<const int> indices,
                                       std::uint64_t geometryHash, const NavCache& cache,
                                       std::string_view name, NavBuildReport* report = nullptr) const;

 private:
  NavSettings settings_;
};

}  // namespace dl
