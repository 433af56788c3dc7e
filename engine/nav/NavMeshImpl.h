#pragma once
// Module-private: what a NavMesh holds. Only engine/nav .cpp files include this header; the
// Detour types it names never reach the module's public headers.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/nav/NavMesh.h"

namespace dl {

struct NavMesh::Impl {
  static constexpr int kMaxPathPolys = 512;
  static constexpr int kMaxCorners = 256;
  // Search nodes for one path query; enough for a corner-to-corner path over a 200 m level.
  static constexpr int kQueryNodes = 4096;

  struct PolyArea {
    dtPolyRef ref;
    float cumulative;  // area of this polygon and all before it (xz plane)
  };

  Impl() = default;
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Takes `mesh` (already holding its tiles); false if the query cannot be set up.
  bool adopt(dtNavMesh* mesh, const NavSettings& settings);

  // Nearest polygon and point on it; 0 when nothing lies inside the box.
  dtPolyRef nearest(const Vec3& point, const Vec3& extents, Vec3& onMesh, bool* overPoly = nullptr) const;
  // A* between two polygons into `polys`; returns the count (0 on failure) and whether the
  // last polygon is `endRef`.
  int pathPolys(dtPolyRef startRef, dtPolyRef endRef, const Vec3& start, const Vec3& end,
                bool& complete) const;
  // Straight-path corners through `polys[0..count)` appended to `out`; returns the path length.
  float straightPath(const Vec3& start, const Vec3& end, const dtPolyRef* path, int count,
                     std::vector<Vec3>& out) const;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavSettings settings;
  int polyCount = 0;
  Vec3 bmin{0.0f};
  Vec3 bmax{0.0f};
  std::vector<PolyArea> areas;

  // Scratch for queries (single-threaded use, hence mutable).
  mutable dtPolyRef polys[kMaxPathPolys];
  mutable float corners[kMaxCorners * 3];
  mutable unsigned char cornerFlags[kMaxCorners];
  mutable dtPolyRef cornerRefs[kMaxCorners];
};

inline const float* floats(const Vec3& v) {
  return &v.x;
}
inline Vec3 toVec3(const float* f) {
  return {f[0], f[1], f[2]};
}

}  // namespace dl
