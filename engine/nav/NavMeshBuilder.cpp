#include "engine/nav/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavMeshImpl.h"

namespace dl {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

// Tiles of 128 x 128 cells (38.4 m at 0.3 m cells): small enough to spread over worker threads
// and keep each voxel grid in cache, large enough that the shared borders cost little.
constexpr int kTileCells = 128;
// Tile references need bits for the tile and its polygons; keep 10 for the salt.
constexpr int kMaxTileBits = 12;
constexpr unsigned kMaxWorkers = 8;

// Recast's messages, kept per tile and logged by the calling thread afterwards.
class BuildContext : public rcContext {
 public:
  explicit BuildContext(std::vector<std::string>& lines) : rcContext(true), lines_(lines) {
    enableTimer(false);
  }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_PROGRESS) lines_.emplace_back(msg, static_cast<std::size_t>(len));
  }

 private:
  std::vector<std::string>& lines_;
};

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Geometry {
  const float* verts = nullptr;
  int vertCount = 0;
  const int* tris = nullptr;
  std::vector<unsigned char> areas;  // walkable or not, per triangle
  std::vector<Vec4> footprints;      // per triangle: min x, min z, max x, max z
};

struct Tile {
  int x = 0, z = 0;
  unsigned char* data = nullptr;  // packed Detour tile; nullptr for a tile with nothing walkable
  int size = 0;
  const char* error = nullptr;
  std::vector<std::string> messages;
};

// Per worker, reused from tile to tile.
struct Scratch {
  std::vector<int> tris;
  std::vector<unsigned char> areas;
};

rcConfig gridConfig(const NavSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  cfg.tileSize = kTileCells;
  // Cells past the tile edge, so erosion and regions see what lies beyond it.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
  return cfg;
}

void buildTile(const Geometry& g, const NavSettings& s, const rcConfig& grid, Tile& tile, Scratch& scratch) {
  rcConfig cfg = grid;
  const float tileWorld = kTileCells * cfg.cs;
  const float border = cfg.borderSize * cfg.cs;
  cfg.bmin[0] = grid.bmin[0] + tile.x * tileWorld - border;
  cfg.bmin[2] = grid.bmin[2] + tile.z * tileWorld - border;
  cfg.bmax[0] = grid.bmin[0] + (tile.x + 1) * tileWorld + border;
  cfg.bmax[2] = grid.bmin[2] + (tile.z + 1) * tileWorld + border;

  scratch.tris.clear();
  scratch.areas.clear();
  for (std::size_t t = 0; t < g.footprints.size(); ++t) {
    const Vec4& f = g.footprints[t];
    if (f.z < cfg.bmin[0] || f.x > cfg.bmax[0] || f.w < cfg.bmin[2] || f.y > cfg.bmax[2]) continue;
    scratch.tris.insert(scratch.tris.end(), g.tris + t * 3, g.tris + t * 3 + 3);
    scratch.areas.push_back(g.areas[t]);
  }
  if (scratch.areas.empty()) return;
  const int nt = static_cast<int>(scratch.areas.size());

  BuildContext ctx(tile.messages);
  Heightfield solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    tile.error = "cannot allocate the voxel grid";
    return;
  }
  if (!rcRasterizeTriangles(&ctx, g.verts, g.vertCount, scratch.tris.data(), scratch.areas.data(), nt, *solid,
                            cfg.walkableClimb)) {
    tile.error = "rasterising failed";
    return;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    tile.error = "cannot build the compact grid";
    return;
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    tile.error = "region building failed";
    return;
  }
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    tile.error = "contour building failed";
    return;
  }
  if (cset->nconts == 0) return;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    tile.error = "polygon building failed";
    return;
  }
  if (pmesh->npolys == 0) return;
  if (pmesh->nverts >= 0xffff) {
    tile.error = "too many polygon vertices in one tile";
    return;
  }
  DetailMesh dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    tile.error = "detail mesh failed";
    return;
  }
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  // Voxel tops round up, so the surface comes out up to one cell above the floor it stands for;
  // lowering by a cell puts floors at grid heights exactly on their geometry.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tile.x;
  params.tileY = tile.z;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) tile.error = "cannot pack a tile";
}

// Every tile, spread over worker threads; Recast keeps no shared state between builds.
void buildTiles(const Geometry& g, const NavSettings& s, const rcConfig& grid, std::vector<Tile>& tiles) {
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = std::min({hw, kMaxWorkers, static_cast<unsigned>(tiles.size())});
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    Scratch scratch;
    for (std::size_t i = next++; i < tiles.size(); i = next++) buildTile(g, s, grid, tiles[i], scratch);
  };
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

std::unique_ptr<NavMesh> bake(std::span<const Vec3> vertices, std::span<const int> indices,
                              const NavSettings& s, std::string& error) {
  auto fail = [&](std::string why) {
    error = std::move(why);
    return std::unique_ptr<NavMesh>();
  };
  if (std::string p = s.problem(); !p.empty()) return fail("bad settings: " + p);
  if (vertices.empty() || indices.empty() || indices.size() % 3 != 0)
    return fail("expected vertices and a whole number of triangles");
  if (vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return fail("too many triangles");
  Geometry g;
  g.verts = &vertices[0].x;
  g.vertCount = static_cast<int>(vertices.size());
  g.tris = indices.data();
  const int nt = static_cast<int>(indices.size() / 3);
  for (int i : indices)
    if (i < 0 || i >= g.vertCount) return fail("a triangle index is outside the vertex list");
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return fail("a vertex is not finite");

  rcConfig grid = gridConfig(s);
  rcCalcBounds(g.verts, g.vertCount, grid.bmin, grid.bmax);
  int cellsX = 0, cellsZ = 0;
  rcCalcGridSize(grid.bmin, grid.bmax, grid.cs, &cellsX, &cellsZ);
  const int tilesX = std::max(1, (cellsX + kTileCells - 1) / kTileCells);
  const int tilesZ = std::max(1, (cellsZ + kTileCells - 1) / kTileCells);
  const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tilesX * tilesZ))));
  if (tileBits > kMaxTileBits) return fail("level too large for this cell size");

  std::vector<std::string> none;
  BuildContext ctx(none);
  g.areas.assign(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, grid.walkableSlopeAngle, g.verts, g.vertCount, g.tris, nt, g.areas.data());
  g.footprints.resize(static_cast<std::size_t>(nt));
  for (int t = 0; t < nt; ++t) {
    const Vec3& a = vertices[indices[t * 3]];
    const Vec3& b = vertices[indices[t * 3 + 1]];
    const Vec3& c = vertices[indices[t * 3 + 2]];
    g.footprints[t] = {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}), std::max({a.x, b.x, c.x}),
                       std::max({a.z, b.z, c.z})};
  }

  std::vector<Tile> tiles(static_cast<std::size_t>(tilesX * tilesZ));
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) {
      tiles[z * tilesX + x].x = x;
      tiles[z * tilesX + x].z = z;
    }
  buildTiles(g, s, grid, tiles);

  const char* tileError = nullptr;
  for (Tile& t : tiles) {
    for (const std::string& m : t.messages) log::warn("navmesh bake, tile {},{}: {}", t.x, t.z, m);
    if (t.error && !tileError) tileError = t.error;
  }
  auto freeTiles = [&] {
    for (Tile& t : tiles) {
      dtFree(t.data);
      t.data = nullptr;
    }
  };
  if (tileError) {
    freeTiles();
    return fail(tileError);
  }

  dtNavMeshParams params{};
  rcVcopy(params.orig, grid.bmin);
  params.tileWidth = params.tileHeight = kTileCells * grid.cs;
  params.maxTiles = tilesX * tilesZ;
  params.maxPolys = 1 << (22 - tileBits);
  auto impl = std::make_unique<NavMesh::Impl>();
  impl->mesh = dtAllocNavMesh();  // owned by impl from here on
  if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) {
    freeTiles();
    return fail("cannot set up the mesh");
  }
  int added = 0;
  for (Tile& t : tiles) {
    if (!t.data) continue;
    const auto* header = reinterpret_cast<const dtMeshHeader*>(t.data);
    if (header->polyCount > params.maxPolys ||
        dtStatusFailed(impl->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      freeTiles();
      return fail("a tile does not fit the mesh");
    }
    t.data = nullptr;  // the mesh owns it now
    ++added;
  }
  if (added == 0) return fail("no walkable surface");
  dtNavMesh* mesh = impl->mesh;
  if (!impl->adopt(mesh, s)) return fail("cannot set up mesh queries");
  return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::build(std::span<const Vec3> vertices, std::span<const int> indices,
                                               NavBuildReport* report) const {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  auto mesh = bake(vertices, indices, settings_, error);
  NavBuildReport r;
  r.milliseconds = millisecondsSince(start);
  if (mesh) {
    r.ok = true;
    r.polygonCount = mesh->polygonCount();
    log::info("navmesh baked in {:.1f} ms: {} polygons from {} triangles", r.milliseconds, r.polygonCount,
              indices.size() / 3);
  } else {
    r.error = error;
    log::error("navmesh bake failed: {}", error);
  }
  if (report) *report = std::move(r);
  return mesh;
}

std::unique_ptr<NavMesh> NavMeshBuilder::buildCached(std::span<const Vec3> vertices,
                                                     std::span<const int> indices, std::uint64_t geometryHash,
                                                     const NavCache& cache, std::string_view name,
                                                     NavBuildReport* report) const {
  const std::uint64_t key = NavCache::key(geometryHash, settings_);
  const auto start = std::chrono::steady_clock::now();
  if (auto mesh = cache.load(name, key, settings_)) {
    NavBuildReport r;
    r.ok = true;
    r.fromCache = true;
    r.milliseconds = millisecondsSince(start);
    r.polygonCount = mesh->polygonCount();
    r.cacheFile = cache.fileFor(name);
    log::info("navmesh loaded from cache '{}' in {:.1f} ms: {} polygons", r.cacheFile, r.milliseconds,
              r.polygonCount);
    if (report) *report = std::move(r);
    return mesh;
  }
  NavBuildReport r;
  auto mesh = build(vertices, indices, &r);
  if (mesh && cache.save(name, key, *mesh)) r.cacheFile = cache.fileFor(name);
  if (report) *report = std::move(r);
  return mesh;
}

}  // namespace dl
