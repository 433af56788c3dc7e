/*
 * Bakes triangles into a tiled navigation mesh with Recast and Detour. build wraps bake with
 * timing, logging and a report; buildCached tries the disk cache first and falls back to build.
 * bake validates the input, prepares data shared by all tiles, has worker threads run buildTile
 * for each tile, then adds the packed tiles to one mesh on the calling thread. Workers only read
 * the shared Geometry and settings and write to the Tile they have claimed. A packed tile belongs
 * to bake until the mesh accepts it.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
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

// bake passes &vertices[0].x as a plain float array, which padding inside Vec3 would break.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are handed to Recast as packed floats");

// Tiles of 128 x 128 cells (38.4 m at 0.3 m cells): small enough to spread over worker threads
// and keep each voxel grid in cache, large enough that the shared borders cost little.
constexpr int kTileCells = 128;
// Tile references need bits for the tile and its polygons; keep 10 for the salt.
constexpr int kMaxTileBits = 12;
// Counts the calling thread, which builds tiles too.
constexpr unsigned kMaxWorkers = 8;

// Recast's messages, kept per tile and logged by the calling thread afterwards.
class BuildContext : public rcContext {
 public:
  // Keeps only a reference, so the vector has to outlive the context.
  explicit BuildContext(std::vector<std::string>& lines) : rcContext(true), lines_(lines) {
    enableTimer(false);
  }

 protected:
  // Progress messages are dropped; warnings and errors are kept.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_PROGRESS) lines_.emplace_back(msg, static_cast<std::size_t>(len));
  }

 private:
  std::vector<std::string>& lines_;
};

// The free function is a template argument, so the deleter has no state and the handles below
// release their grids on each early return of buildTile.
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

// A closed box among the input triangles: twelve of them in a row over eight corners, wound
// outward and convex. Its inside is solid, so no floor in there can be reached.
constexpr int kBoxTriangles = 12;
constexpr int kBoxCorners = 8;

// A point is inside when it lies behind all the planes. For a box with flat faces each plane
// appears twice, once for each triangle of the face.
struct SolidBox {
  std::array<Vec4, kBoxTriangles> planes;  // outward unit normal and offset: dot(n, p) = w on the face
  Vec4 footprint;                          // min x, min z, max x, max z
};

// verts and tris point into the caller's spans, which must stay alive for the whole bake.
// Everything is filled before the workers start and only read afterwards.
struct Geometry {
  const float* verts = nullptr;
  int vertCount = 0;
  const int* tris = nullptr;
  std::vector<unsigned char> areas;  // walkable or not, per triangle
  std::vector<Vec4> footprints;      // per triangle: min x, min z, max x, max z
  std::vector<SolidBox> solids;
};

// True (and `out` filled) when the twelve triangles at `tris` close a convex box. Corners are
// matched by position, so boxes given with shared corners and with four per face both count.
bool closedBox(std::span<const Vec3> vertices, const int* tris, SolidBox& out) {
  std::array<Vec3, kBoxCorners> corner;
  std::array<int, kBoxTriangles * 3> id;
  int corners = 0;
  // Gives each of the 36 triangle corners the number of its distinct position. Positions must be
  // exactly equal to match; a ninth distinct one ends the test.
  for (int k = 0; k < kBoxTriangles * 3; ++k) {
    const Vec3& p = vertices[static_cast<std::size_t>(tris[k])];
    int c = 0;
    while (c < corners && corner[c] != p) ++c;
    if (c == corners) {
      if (corners == kBoxCorners) return false;
      corner[corners++] = p;
    }
    id[k] = c;
  }
  if (corners != kBoxCorners) return false;

  // Closed: every edge is walked once each way, by two different triangles.
  int edges[kBoxCorners][kBoxCorners] = {};
  for (int t = 0; t < kBoxTriangles; ++t)
    for (int e = 0; e < 3; ++e) {
      const int a = id[t * 3 + e], b = id[t * 3 + (e + 1) % 3];
      // Rejects a triangle that uses a corner twice, and an edge walked twice in the same
      // direction, as neighbours with opposite winding would do. A proper box has 18 edges, each
      // walked once either way, 36 in all.
      if (a == b || ++edges[a][b] > 1) return false;
    }
  for (int a = 0; a < kBoxCorners; ++a)
    for (int b = 0; b < kBoxCorners; ++b)
      if (edges[a][b] != edges[b][a]) return false;

  Vec3 lo = corner[0], hi = corner[0], mid(0.0f);
  for (const Vec3& p : corner) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    mid += p / static_cast<float>(kBoxCorners);
  }
  const Vec3 extent = hi - lo;
  // Scales with the box: with a longest side of 2 m it is 0.0002 + 0.000001 = 0.000201.
  const float tolerance = 1e-4f * std::max({extent.x, extent.y, extent.z}) + 1e-6f;
  // Convex and facing out: every corner on or behind every face, the middle well behind.
  for (int t = 0; t < kBoxTriangles; ++t) {
    const Vec3& a = corner[id[t * 3]];
    const Vec3 n = glm::cross(corner[id[t * 3 + 1]] - a, corner[id[t * 3 + 2]] - a);
    const float length = glm::length(n);
    // Written as a negation so that a NaN length is refused along with a zero-area triangle.
    if (!(length > 0.0f)) return false;
    const Vec3 unit = n / length;
    const float w = glm::dot(unit, a);
    // Fails for a box wound inward, whose normals point at the middle, and for one that is
    // practically flat.
    if (glm::dot(unit, mid) - w > -tolerance) return false;
    for (const Vec3& p : corner)
      if (glm::dot(unit, p) - w > tolerance) return false;
    out.planes[t] = Vec4(unit, w);
  }
  out.footprint = {lo.x, lo.z, hi.x, hi.z};
  return true;
}

// A match skips all twelve triangles, a miss moves on by one, so a box need not start at a
// multiple of twelve. With two floor triangles before a box, starts 0 and 1 fail and start 2
// matches, since 2 + 12 <= 14. box is copied out only after closedBox has filled it completely.
void findSolidBoxes(std::span<const Vec3> vertices, std::span<const int> indices,
                    std::vector<SolidBox>& out) {
  const std::size_t nt = indices.size() / 3;
  SolidBox box;
  for (std::size_t t = 0; t + kBoxTriangles <= nt;) {
    if (closedBox(vertices, indices.data() + t * 3, box)) {
      out.push_back(box);
      t += kBoxTriangles;
    } else {
      ++t;
    }
  }
}

// A floor within a cell (its height rounded up to the grid) is inside when it lies below the box's
// top by a margin, and no more than half a cell under its bottom: the floor a box stands on
// belongs to it, while the voxels of its top, at or just above the face, stay walkable.
bool insideBox(const SolidBox& box, const Vec3& p, float cellHeight) {
  // For 0.2 m cells the margins are 0.05 and 0.1. A floor must lie more than 0.05 behind the top
  // and side faces, but may be up to just under 0.1 beneath a face that points down.
  const float surface = 0.25f * cellHeight, below = 0.5f * cellHeight;
  for (const Vec4& plane : box.planes) {
    const float d = glm::dot(Vec3(plane), p) - plane.w;
    if (d >= (plane.y < -0.1f ? below : -surface)) return false;
  }
  return true;
}

// Rasterising sees surfaces only; the floor a box's walls close in is cut away here.
void markSolidBoxes(const Geometry& g, rcCompactHeightfield& chf) {
  for (const SolidBox& box : g.solids) {
    const Vec4& f = box.footprint;
    // In a footprint f.x and f.y are the minimum x and z, f.z and f.w the maximum. With a grid
    // minimum of 0 and 0.3 m cells, f.x = 1.0 gives column 3. Clamping to the grid leaves the
    // loops empty for a box wholly outside this tile.
    const int x0 = std::max(0, static_cast<int>(std::floor((f.x - chf.bmin[0]) / chf.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((f.y - chf.bmin[2]) / chf.cs)));
    const int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((f.z - chf.bmin[0]) / chf.cs)));
    const int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((f.w - chf.bmin[2]) / chf.cs)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const rcCompactCell& cell = chf.cells[x + z * chf.width];
        // One column may hold several floors; each is tested on its own, so a floor above or below
        // the box survives.
        for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
          if (chf.areas[i] == RC_NULL_AREA) continue;
          // The centre of the cell at the span's floor height; cells the box covers only in part
          // are decided by this one point.
          const Vec3 floorAt(chf.bmin[0] + (static_cast<float>(x) + 0.5f) * chf.cs,
                             chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch,
                             chf.bmin[2] + (static_cast<float>(z) + 0.5f) * chf.cs);
          if (insideBox(box, floorAt, chf.ch)) chf.areas[i] = RC_NULL_AREA;
        }
      }
  }
}

// data is allocated by dtCreateNavMeshData and freed either by bake or by the mesh that accepts
// it. error points to a string literal and needs no freeing.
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

// Turns settings in metres into whole cells, rounding against the agent: height and radius up,
// climb down. With 0.2 m cell height, 1.7 m of headroom is 8.5 and becomes 9 cells, while a 0.5 m
// climb is 2.5 and becomes 2.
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
  // Region sizes are given as the side of a square, while Recast wants an area in cells: 8 becomes
  // 64.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = s.vertsPerPoly;
  // A distance of 0 turns off Recast's detail sampling.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  cfg.tileSize = kTileCells;
  // Cells past the tile edge, so erosion and regions see what lies beyond it.
  cfg.borderSize = cfg.walkableRadius + 3;
  // The border lies on both sides: a radius of 2 cells gives a border of 5 and a grid of 128 + 10
  // = 138 cells.
  cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
  return cfg;
}

// Runs the whole Recast chain for one tile. It ends in one of three ways: data set, error set, or
// neither when the tile has nothing walkable, which is not a failure.
void buildTile(const Geometry& g, const NavSettings& s, const rcConfig& grid, Tile& tile, Scratch& scratch) {
  rcConfig cfg = grid;
  const float tileWorld = kTileCells * cfg.cs;
  const float border = cfg.borderSize * cfg.cs;
  // With 0.3 m cells and a border of 5, tile x = 1 covers 38.4 to 76.8 m from the grid origin,
  // widened by 1.5 m to 36.9 and 78.3. The y range stays that of the whole level, copied from
  // grid.
  cfg.bmin[0] = grid.bmin[0] + tile.x * tileWorld - border;
  cfg.bmin[2] = grid.bmin[2] + tile.z * tileWorld - border;
  cfg.bmax[0] = grid.bmin[0] + (tile.x + 1) * tileWorld + border;
  cfg.bmax[2] = grid.bmin[2] + (tile.z + 1) * tileWorld + border;

  scratch.tris.clear();
  scratch.areas.clear();
  for (std::size_t t = 0; t < g.footprints.size(); ++t) {
    const Vec4& f = g.footprints[t];
    // Keeps triangles whose rectangle overlaps or touches the widened tile, so neighbouring tiles
    // see the same geometry in their shared border.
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
  // Areas are passed per triangle in the same order as scratch.tris, so the two lists have to grow
  // together above.
  if (!rcRasterizeTriangles(&ctx, g.verts, g.vertCount, scratch.tris.data(), scratch.areas.data(), nt, *solid,
                            cfg.walkableClimb)) {
    tile.error = "rasterising failed";
    return;
  }
  // This filter can make spans walkable, while the next two only clear them. Run later, it could
  // bring back ledges and low ceilings they had ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    tile.error = "cannot build the compact grid";
    return;
  }
  // The later steps need only the compact grid; dropping the voxel grid now lowers the peak memory
  // of each worker.
  solid.reset();
  // Has to precede erosion and region building, which read the areas it clears; later, the floor
  // inside a box would already belong to a region.
  markSolidBoxes(g, *chf);
  // The short-circuit keeps the order Recast needs: erosion changes the areas, the distance field
  // is computed from them, and the regions grow from that field.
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
  // Polygons store 16-bit vertex indices, and 0xffff marks an unused slot.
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
  // The query filter in NavMesh::Impl::adopt needs a common bit, so flag 1 makes a polygon usable
  // and 0 hides it.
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
  // Unlike the Recast configuration, these three are in world units, not cells.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tile.x;
  // Detour calls the second grid axis y; here it is world z.
  params.tileY = tile.z;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  // Polygon vertices are stored relative to bmin, so moving the bounds lowers them by the same
  // cell as the detail vertices above.
  params.bmin[1] -= cfg.ch;
  params.bmax[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) tile.error = "cannot pack a tile";
}

// Every tile, spread over worker threads; Recast keeps no shared state between builds.
void buildTiles(const Geometry& g, const NavSettings& s, const rcConfig& grid, std::vector<Tile>& tiles) {
  // hardware_concurrency may return 0 when the number is unknown.
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const unsigned workers = std::min({hw, kMaxWorkers, static_cast<unsigned>(tiles.size())});
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    Scratch scratch;
    // The atomic counter gives each index to one worker, so no two threads write the same Tile.
    // Slow tiles hold up only their own worker, and results stay in grid order whichever finishes
    // first.
    for (std::size_t i = next++; i < tiles.size(); i = next++) buildTile(g, s, grid, tiles[i], scratch);
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread is a worker itself: four workers mean three new
  // threads, and a single tile means none.
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  // The threads use next, work and the tiles by reference, so they must end before this function
  // returns and bake reads the results.
  for (std::thread& t : threads) t.join();
}

// Returns nullptr with error filled on failure. Input checks come first, as the later steps index
// and measure the geometry without checking it again.
std::unique_ptr<NavMesh> bake(std::span<const Vec3> vertices, std::span<const int> indices,
                              const NavSettings& s, std::string& error) {
  auto fail = [&](std::string why) {
    error = std::move(why);
    return std::unique_ptr<NavMesh>();
  };
  if (std::string p = s.problem(); !p.empty()) return fail("bad settings: " + p);
  if (vertices.empty() || indices.empty() || indices.size() % 3 != 0)
    return fail("expected vertices and a whole number of triangles");
  // Recast and Detour count in int, and the casts below depend on this.
  if (vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return fail("too many triangles");
  Geometry g;
  g.verts = &vertices[0].x;
  g.vertCount = static_cast<int>(vertices.size());
  g.tris = indices.data();
  const int nt = static_cast<int>(indices.size() / 3);
  // Must pass before the footprints and closedBox, which use the indices to read vertices
  // directly.
  for (int i : indices)
    if (i < 0 || i >= g.vertCount) return fail("a triangle index is outside the vertex list");
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return fail("a vertex is not finite");

  rcConfig grid = gridConfig(s);
  rcCalcBounds(g.verts, g.vertCount, grid.bmin, grid.bmax);
  int cellsX = 0, cellsZ = 0;
  rcCalcGridSize(grid.bmin, grid.bmax, grid.cs, &cellsX, &cellsZ);
  // Rounds up to whole tiles: 300 cells give (300 + 127) / 128 = 3. The minimum of 1 covers a
  // level with no extent along an axis.
  const int tilesX = std::max(1, (cellsX + kTileCells - 1) / kTileCells);
  const int tilesZ = std::max(1, (cellsZ + kTileCells - 1) / kTileCells);
  // Bits needed to number the tiles: 3 x 2 = 6 tiles round up to 8, which takes 3 bits.
  const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tilesX * tilesZ))));
  if (tileBits > kMaxTileBits) return fail("level too large for this cell size");

  std::vector<std::string> none;
  BuildContext ctx(none);
  // Starts as not walkable, because rcMarkWalkableTriangles only sets the triangles that are flat
  // enough.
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

  // Done once over the full index list; a tile's filtered list may hold only some of a box's
  // twelve triangles.
  findSolidBoxes(vertices, indices, g.solids);

  std::vector<Tile> tiles(static_cast<std::size_t>(tilesX * tilesZ));
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) {
      tiles[z * tilesX + x].x = x;
      tiles[z * tilesX + x].z = z;
    }
  buildTiles(g, s, grid, tiles);

  const char* tileError = nullptr;
  // Logs the messages of every tile even when the bake fails, and keeps the first error in grid
  // order, so the reported one does not depend on thread timing.
  for (Tile& t : tiles) {
    for (const std::string& m : t.messages) log::warn("navmesh bake, tile {},{}: {}", t.x, t.z, m);
    if (t.error && !tileError) tileError = t.error;
  }
  // Frees what bake still owns. Tiles the mesh has accepted were set to nullptr and are passed
  // over, so nothing is freed twice.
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
  // The same origin and tile size as in buildTile, so Detour finds the right tile for a world
  // position.
  rcVcopy(params.orig, grid.bmin);
  params.tileWidth = params.tileHeight = kTileCells * grid.cs;
  params.maxTiles = tilesX * tilesZ;
  // Tile and polygon numbers share 22 bits of a reference: with 3 tile bits, 19 remain, or 524288
  // polygons per tile.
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
    // A polygon number beyond the limit would spill into the tile bits of its reference. If either
    // test fails the tile is still ours, and freeTiles releases it with the rest.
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

// The time covers failed bakes too. The report is assembled locally and moved out at the end, so
// report may be null and an old one is replaced as a whole.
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

// geometryHash is taken on trust from the caller: it has to change whenever the triangles do, or a
// mesh baked for the old ones is returned. On a hit vertices and indices are not looked at.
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
  // cacheFile is filled in only after a successful save; a failed one still returns the fresh
  // mesh. It is set after build because build replaces the whole report.
  if (mesh && cache.save(name, key, *mesh)) r.cacheFile = cache.fileFor(name);
  if (report) *report = std::move(r);
  return mesh;
}

}  // namespace dl
