/*
 * Wraps a Detour mesh and its query object in Impl and answers game queries through them. A mesh
 * arrives through Impl::adopt, which sets up the query, the bounds and the area table that
 * randomPoint draws from. Queries first snap their points with Impl::nearest, then work on polygon
 * references; findPath chains pathPolys and straightPath. Path and ray results pass through
 * buffers in Impl, so each query overwrites what an earlier one left there. toBytes and fromBytes
 * write and read the same field order and must change together.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavTileCheck.h"

namespace dl {
namespace {

// Half the cross product of two edges seen from above; heights are ignored. For (0,0), (2,0),
// (0,3) in x and z it gives 0.5 * |2 * 3 - 0 * 0| = 3.
float triangleAreaXz(const float* a, const float* b, const float* c) {
  return 0.5f * std::abs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]));
}

float unitDraw(const std::function<float()>& unit) {
  const float u = unit();
  // Keep draws inside [0, 1) even if the source returns 1 (or garbage).
  return std::isfinite(u) ? std::clamp(u, 0.0f, 0.99999994f) : 0.0f;
}

// Byte writer/reader for the cache form (little-endian hosts only, like Detour's own tiles).
struct Writer {
  std::vector<std::uint8_t>& out;
  template <typename T>
  void put(const T& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
  }
};

struct Reader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  template <typename T>
  bool get(T& v) {
    // at never passes in.size(), so the subtraction cannot wrap. fromBytes moves at itself when it
    // copies tile data and has to keep that rule.
    if (in.size() - at < sizeof(T)) return false;
    std::memcpy(&v, in.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};

}  // namespace

// ---- Impl -----------------------------------------------------------------------------------

NavMesh::Impl::~Impl() {
  // The query points into the mesh, so it goes first.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

bool NavMesh::Impl::adopt(dtNavMesh* m, const NavSettings& s) {
  // Ownership is taken before anything can fail, so a false return still frees the mesh along with
  // the Impl.
  mesh = m;
  settings = s;
  query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, kQueryNodes))) return false;
  // Detour accepts a polygon only if its flags share a bit with the include mask, so a polygon
  // whose flags are 0 stays out of every query made with this filter.
  filter.setIncludeFlags(0xffff);
  filter.setExcludeFlags(0);

  // Detour's public getTile is the const overload, hence the const view.
  const dtNavMesh* cm = mesh;
  float total = 0.0f;
  bool first = true;
  for (int t = 0; t < cm->getMaxTiles(); ++t) {
    const dtMeshTile* tile = cm->getTile(t);
    if (!tile || !tile->header) continue;
    const dtMeshHeader& h = *tile->header;
    // Bounds of the polygons themselves; the tile's own box is the whole voxel grid.
    for (int v = 0; v < h.vertCount; ++v) {
      const Vec3 p = toVec3(&tile->verts[v * 3]);
      bmin = first ? p : glm::min(bmin, p);
      bmax = first ? p : glm::max(bmax, p);
      first = false;
    }
    const dtPolyRef base = cm->getPolyRefBase(tile);
    for (int i = 0; i < h.polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      // Off-mesh connections have no surface to count or to pick points on.
      if (p.getType() != DT_POLYTYPE_GROUND) continue;
      ++polyCount;
      float a = 0.0f;
      const float* v0 = &tile->verts[p.verts[0] * 3];
      for (int j = 2; j < p.vertCount; ++j)
        a += triangleAreaXz(v0, &tile->verts[p.verts[j - 1] * 3], &tile->verts[p.verts[j] * 3]);
      // Counted in polyCount, but with no area seen from above it could never be drawn by
      // randomPoint.
      if (a <= 0.0f) continue;
      total += a;
      // Stores the running total, not the polygon's own area: areas 2, 3 and 5 are stored as 2, 5
      // and 10, ready for a binary search.
      areas.push_back({base | static_cast<dtPolyRef>(i), total});
    }
  }
  return polyCount > 0;
}

// Returns 0 when nothing is found, which Detour reports as success with a null reference; onMesh
// and overPoly are then left untouched.
dtPolyRef NavMesh::Impl::nearest(const Vec3& point, const Vec3& extents, Vec3& onMesh, bool* overPoly) const {
  dtPolyRef ref = 0;
  float pt[3];
  bool over = false;
  const dtStatus st = query->findNearestPoly(floats(point), floats(extents), &filter, &ref, pt, &over);
  if (dtStatusFailed(st) || !ref) return 0;
  onMesh = toVec3(pt);
  if (overPoly) *overPoly = over;
  return ref;
}

int NavMesh::Impl::pathPolys(dtPolyRef startRef, dtPolyRef endRef, const Vec3& start, const Vec3& end,
                             bool& complete) const {
  // The corridor lands in the shared polys buffer, where straightPath or the caller must use it
  // before another query runs.
  int n = 0;
  const dtStatus st =
      query->findPath(startRef, endRef, floats(start), floats(end), &filter, polys, &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n <= 0) {
    complete = false;
    return 0;
  }
  // A path cut short by the buffer still ends at the goal polygon's side; only a search that
  // could not get there is partial.
  complete = !dtStatusDetail(st, DT_PARTIAL_RESULT) && polys[n - 1] == endRef;
  return n;
}

// Pulls the polygon corridor tight into corner points, appends them to out without clearing it,
// and returns their summed length. Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavMesh::Impl::straightPath(const Vec3& start, const Vec3& end, const dtPolyRef* path, int count,
                                  std::vector<Vec3>& out) const {
  int n = 0;
  const dtStatus st = query->findStraightPath(floats(start), floats(end), path, count, corners, cornerFlags,
                                              cornerRefs, &n, kMaxCorners, 0);
  if (dtStatusFailed(st)) return 0.0f;
  float length = 0.0f;
  for (int i = 0; i < n; ++i) {
    const Vec3 c = toVec3(&corners[i * 3]);
    if (i > 0) length += glm::length(c - toVec3(&corners[(i - 1) * 3]));
    out.push_back(c);
  }
  return length;
}

// ---- NavMesh --------------------------------------------------------------------------------

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

const NavSettings& NavMesh::settings() const {
  return impl_->settings;
}
int NavMesh::polygonCount() const {
  return impl_->polyCount;
}
Vec3 NavMesh::boundsMin() const {
  return impl_->bmin;
}
Vec3 NavMesh::boundsMax() const {
  return impl_->bmax;
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& point, const Vec3& searchExtents) const {
  Vec3 p;
  if (!impl_->nearest(point, searchExtents, p)) return std::nullopt;
  return p;
}

bool NavMesh::isOnMesh(const Vec3& point, float maxVerticalDistance) const {
  Vec3 p;
  bool over = false;
  // A thin column around the point. The 1 cm minimum keeps the box from being flat when
  // maxVerticalDistance is 0; the exact limit is applied to the height difference below.
  const Vec3 box{0.01f, std::max(maxVerticalDistance, 0.01f), 0.01f};
  if (!impl_->nearest(point, box, p, &over) || !over) return false;
  return std::abs(p.y - point.y) <= maxVerticalDistance;
}

bool NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                       const Vec3& searchExtents) const {
  corners.clear();
  Vec3 s, e;
  const dtPolyRef startRef = impl_->nearest(from, searchExtents, s);
  // The goal is looked up only if the start was found, so a single test of endRef covers both.
  const dtPolyRef endRef = startRef ? impl_->nearest(to, searchExtents, e) : 0;
  if (!endRef) return false;
  bool complete = false;
  const int n = impl_->pathPolys(startRef, endRef, s, e, complete);
  if (!n || !complete) return false;
  // Reads the corridor pathPolys just left in polys; no other query may come between the two
  // calls.
  impl_->straightPath(s, e, impl_->polys, n, corners);
  return !corners.empty();
}

// Uses the default search box; an empty result stands for failure.
std::vector<Vec3> NavMesh::findPath(const Vec3& from, const Vec3& to) const {
  std::vector<Vec3> corners;
  findPath(from, to, corners);
  return corners;
}

// Draws from unit four times: for the polygon, for the triangle within it, and twice for the place
// in the triangle. Changing the number or order of draws changes the points a seeded source
// yields.
std::optional<Vec3> NavMesh::randomPoint(const std::function<float()>& unit) const {
  const auto& areas = impl_->areas;
  if (areas.empty() || !unit) return std::nullopt;
  const float pick = unitDraw(unit) * areas.back().cumulative;
  // Finds the first entry whose running total exceeds pick. With totals 2, 5 and 10, a draw of 0.4
  // gives pick 4 and the second polygon, so each is chosen in proportion to its area.
  auto it = std::upper_bound(areas.begin(), areas.end(), pick,
                             [](float v, const Impl::PolyArea& a) { return v < a.cumulative; });
  // Rounding in the product can bring pick up to the total itself; the last polygon then takes it.
  if (it == areas.end()) it = std::prev(areas.end());

  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(impl_->mesh->getTileAndPolyByRef(it->ref, &tile, &poly))) return std::nullopt;
  // A fan triangle by area, then a uniform point inside it.
  const float* v0 = &tile->verts[poly->verts[0] * 3];
  float polyArea = 0.0f;
  for (int j = 2; j < poly->vertCount; ++j)
    polyArea += triangleAreaXz(v0, &tile->verts[poly->verts[j - 1] * 3], &tile->verts[poly->verts[j] * 3]);
  // For fan triangles of areas 1 and 3, a draw of 0.5 gives 2: the first sum, 1, is not above it,
  // the second, 4, is, so j stops at 3.
  const float triPick = unitDraw(unit) * polyArea;
  int j = 2;
  float acc = 0.0f;
  for (; j < poly->vertCount; ++j) {
    acc += triangleAreaXz(v0, &tile->verts[poly->verts[j - 1] * 3], &tile->verts[poly->verts[j] * 3]);
    if (triPick < acc) break;
  }
  // If rounding let the loop run out, use the last triangle instead of reading past the vertices.
  j = std::min(j, poly->vertCount - 1);
  const Vec3 a = toVec3(v0);
  const Vec3 b = toVec3(&tile->verts[poly->verts[j - 1] * 3]);
  const Vec3 c = toVec3(&tile->verts[poly->verts[j] * 3]);
  // The square root evens out the density; without it points would crowd around a. A draw of 0.25
  // gives s = 0.5, so a quarter of the draws fall in the half-size triangle at a, which holds a
  // quarter of the area.
  float s = std::sqrt(unitDraw(unit));
  float t = unitDraw(unit);
  Vec3 p = a * (1.0f - s) + b * (s * (1.0f - t)) + c * (s * t);
  float h = p.y;
  // The blend lies on the flat fan triangle; this takes the height from the detail surface and
  // keeps the blended one if the lookup fails.
  if (dtStatusSucceed(impl_->query->getPolyHeight(it->ref, floats(p), &h))) p.y = h;
  return p;
}

// Only the start is snapped to the mesh; the end is used as given, since Detour casts the ray in
// the xz plane. An empty result means no start polygon or a failed query, not a clear ray.
std::optional<NavRaycastHit> NavMesh::raycast(const Vec3& from, const Vec3& to,
                                              const Vec3& searchExtents) const {
  Vec3 s;
  const dtPolyRef startRef = impl_->nearest(from, searchExtents, s);
  if (!startRef) return std::nullopt;
  float t = 0.0f;
  float normal[3] = {0, 0, 0};
  int n = 0;
  const dtStatus st = impl_->query->raycast(startRef, floats(s), floats(to), &impl_->filter, &t, normal,
                                            impl_->polys, &n, Impl::kMaxPathPolys);
  if (dtStatusFailed(st) || n <= 0) return std::nullopt;
  NavRaycastHit hit;
  hit.hit = t <= 1.0f;  // FLT_MAX when the end was reached
  hit.fraction = hit.hit ? t : 1.0f;
  // With s at x = 0, to at x = 10 and t = 0.4 this stops at x = 4. The interpolated y follows the
  // straight line, so the height is read from the last polygon the ray visited.
  hit.position = s + (to - s) * hit.fraction;
  float h = hit.position.y;
  if (dtStatusSucceed(impl_->query->getPolyHeight(impl_->polys[n - 1], floats(hit.position), &h)))
    hit.position.y = h;
  hit.normal = toVec3(normal);
  return hit;
}

// ---- bytes ----------------------------------------------------------------------------------

std::vector<std::uint8_t> NavMesh::toBytes() const {
  // Layout: tile count, grid origin, tile width and height, tile and polygon limits (32 bytes),
  // then for each tile its size and its raw Detour data.
  std::vector<std::uint8_t> out;
  Writer w{out};
  const dtNavMesh* cm = impl_->mesh;
  const dtNavMeshParams* p = cm->getParams();
  std::uint32_t tiles = 0;
  // The count precedes the tiles, so this test has to match the skip in the loop below, or
  // fromBytes would find too few tiles or trailing bytes.
  for (int t = 0; t < cm->getMaxTiles(); ++t)
    if (const dtMeshTile* tile = cm->getTile(t); tile && tile->header && tile->dataSize > 0) ++tiles;
  w.put(tiles);
  for (float f : p->orig) w.put(f);
  w.put(p->tileWidth);
  w.put(p->tileHeight);
  w.put(static_cast<std::int32_t>(p->maxTiles));
  w.put(static_cast<std::int32_t>(p->maxPolys));
  for (int t = 0; t < cm->getMaxTiles(); ++t) {
    const dtMeshTile* tile = cm->getTile(t);
    if (!tile || !tile->header || tile->dataSize <= 0) continue;
    w.put(static_cast<std::uint32_t>(tile->dataSize));
    out.insert(out.end(), tile->data, tile->data + tile->dataSize);
  }
  return out;
}

std::unique_ptr<NavMesh> NavMesh::fromBytes(std::span<const std::uint8_t> bytes, const NavSettings& settings,
                                            std::string* why) {
  auto fail = [&](const char* reason) -> std::unique_ptr<NavMesh> {
    if (why) *why = reason;
    return nullptr;
  };
  Reader r{bytes};
  std::uint32_t tiles = 0;
  dtNavMeshParams params{};
  std::int32_t maxTiles = 0, maxPolys = 0;
  // Same order and widths as toBytes.
  if (!r.get(tiles) || !r.get(params.orig[0]) || !r.get(params.orig[1]) || !r.get(params.orig[2]) ||
      !r.get(params.tileWidth) || !r.get(params.tileHeight) || !r.get(maxTiles) || !r.get(maxPolys))
    return fail("truncated header");
  // maxTiles is known to be at least 1 before the cast to unsigned. The upper limits are 65536
  // tiles and 4194304 polygons, applied before the mesh is initialised with them.
  if (tiles == 0 || maxTiles < 1 || tiles > static_cast<std::uint32_t>(maxTiles) || maxTiles > (1 << 16) ||
      maxPolys < 1 || maxPolys > (1 << 22))
    return fail("implausible tile layout");
  // Has to come before the sign test below, because a NaN compares false there and would pass.
  for (float f : {params.orig[0], params.orig[1], params.orig[2], params.tileWidth, params.tileHeight})
    if (!std::isfinite(f)) return fail("tile grid is not finite");
  if (params.tileWidth <= 0.0f || params.tileHeight <= 0.0f) return fail("tile grid has no size");
  params.maxTiles = maxTiles;
  params.maxPolys = maxPolys;

  dtNavMesh* mesh = dtAllocNavMesh();
  auto impl = std::make_unique<Impl>();
  impl->mesh = mesh;  // freed with impl on any failure below
  if (!mesh || dtStatusFailed(mesh->init(&params))) return fail("cannot set up the mesh");
  for (std::uint32_t t = 0; t < tiles; ++t) {
    std::uint32_t size = 0;
    // Compared with the bytes that remain, before the allocation and the copy rely on size.
    if (!r.get(size) || size == 0 || size > bytes.size() - r.at) return fail("truncated tile");
    // Allocated with dtAlloc because DT_TILE_FREE_DATA lets the mesh free it with Detour's own
    // allocator. Until addTile succeeds the buffer is still ours, hence the dtFree on both failure
    // paths.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return fail("out of memory");
    std::memcpy(data, bytes.data() + r.at, size);
    r.at += size;
    // Runs before addTile, which follows the counts in the tile's header when it lays out its
    // arrays. A non-null result is the reason to report.
    if (const char* bad = checkTileData(data, static_cast<int>(size), maxPolys)) {
      dtFree(data);
      return fail(bad);
    }
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return fail("tile rejected");
    }
  }
  if (r.at != bytes.size()) return fail("trailing bytes");
  if (!impl->adopt(mesh, settings)) return fail("no walkable polygons");
  return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace dl
