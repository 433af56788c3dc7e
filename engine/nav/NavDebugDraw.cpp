#include "engine/nav/NavDebugDraw.h"

#include "engine/nav/NavMeshImpl.h"

namespace dl {
namespace {

constexpr Vec3 kLift{0.0f, 0.05f, 0.0f};

}  // namespace

void appendNavMeshEdges(const NavMesh& mesh, std::vector<NavDebugLine>& out) {
  const dtNavMesh* m = mesh.impl().mesh;
  for (int t = 0; t < m->getMaxTiles(); ++t) {
    const dtMeshTile* tile = m->getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      for (int j = 0; j < p.vertCount; ++j) {
        const unsigned short nei = p.neis[j];
        const bool portal = nei & DT_EXT_LINK;  // onto the next tile
        const bool inner = portal || nei != 0;
        // Shared edges are drawn once: inside a tile by the lower polygon index, across tiles by
        // the tile on the -x / -z side (portal sides 0 and 2 face +x and +z).
        if (portal ? (nei & 0xff) != 0 && (nei & 0xff) != 2 : inner && nei - 1 < i) continue;
        const Vec3 a = toVec3(&tile->verts[p.verts[j] * 3]) + kLift;
        const Vec3 b = toVec3(&tile->verts[p.verts[(j + 1) % p.vertCount] * 3]) + kLift;
        out.push_back({a, b, inner ? navcolors::kInnerEdge : navcolors::kBoundaryEdge});
      }
    }
  }
}

void appendNavPath(std::span<const Vec3> corners, const Color& color, std::vector<NavDebugLine>& out) {
  for (std::size_t i = 1; i < corners.size(); ++i)
    out.push_back({corners[i - 1] + kLift, corners[i] + kLift, color});
}

}  // namespace dl
