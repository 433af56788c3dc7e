/*
 * Validates one serialized Detour tile from the outside in. The header comes first because the
 * section offsets are computed from its counts; those offsets are then compared with the buffer
 * size, and only after that are vertices, polygons, detail triangles and tree nodes read. Each
 * stage relies on the ones before it, so the order matters.
 */
#include "engine/nav/NavTileCheck.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>

namespace dl {
namespace {

// Rounds up to a multiple of four, as Detour pads its tile sections: 12 stays 12, 13 becomes 16.
std::int64_t align4(std::int64_t x) {
  return (x + 3) & ~std::int64_t{3};
}

}  // namespace

// The buffer is read in place through struct and float pointers, so `data` must be aligned for
// them.
const char* checkTileData(const unsigned char* data, int size, int maxPolys) {
  const std::int64_t headerSize = align4(sizeof(dtMeshHeader));
  if (size < headerSize) return "tile smaller than its header";
  const auto& h = *reinterpret_cast<const dtMeshHeader*>(data);
  if (h.magic != DT_NAVMESH_MAGIC) return "tile has the wrong magic";
  if (h.version != DT_NAVMESH_VERSION) return "tile has another format version";
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // The cap of 16777216 keeps later int products in range: three floats per vertex gives at most
  // 50331648.
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return "tile counts out of range";
  if (h.polyCount < 1 || h.polyCount > maxPolys) return "tile polygon count out of range";
  if (h.maxLinkCount < 1) return "tile has no link space";
  // The bake makes no off-mesh connections, so every polygon has a detail mesh.
  if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount) return "tile layout is not ours";
  // The finite tests are needed beside the ordering test, since a comparison with NaN is false and
  // would pass.
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]) || h.bmin[k] > h.bmax[k])
      return "tile bounds are not finite";
  if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0.0f) return "tile bounds tree scale is bad";

  const std::int64_t vertsOff = headerSize;
  const std::int64_t polysOff = vertsOff + align4(std::int64_t{12} * h.vertCount);
  const std::int64_t linksOff = polysOff + align4(std::int64_t{sizeof(dtPoly)} * h.polyCount);
  const std::int64_t detailOff = linksOff + align4(std::int64_t{sizeof(dtLink)} * h.maxLinkCount);
  const std::int64_t detailVertsOff =
      detailOff + align4(std::int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
  const std::int64_t detailTrisOff = detailVertsOff + align4(std::int64_t{12} * h.detailVertCount);
  const std::int64_t bvOff = detailTrisOff + align4(std::int64_t{4} * h.detailTriCount);
  const std::int64_t end = bvOff + align4(std::int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
  // Trailing bytes are accepted; a short buffer must stop here, before the section pointers are
  // formed.
  if (end > size) return "tile is shorter than its counts say";

  const auto* verts = reinterpret_cast<const float*>(data + vertsOff);
  for (int i = 0; i < h.vertCount * 3; ++i)
    if (!std::isfinite(verts[i])) return "tile vertex is not finite";
  const auto* detailVerts = reinterpret_cast<const float*>(data + detailVertsOff);
  for (int i = 0; i < h.detailVertCount * 3; ++i)
    if (!std::isfinite(detailVerts[i])) return "detail vertex is not finite";
  const auto* polys = reinterpret_cast<const dtPoly*>(data + polysOff);
  const auto* details = reinterpret_cast<const dtPolyDetail*>(data + detailOff);
  const auto* tris = data + detailTrisOff;
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[i];
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON) return "polygon vertex count out of range";
    if (p.getType() != DT_POLYTYPE_GROUND) return "polygon of an unknown kind";
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return "polygon vertex index out of range";
      const unsigned short n = p.neis[j];
      // Inner neighbours are stored plus one, with 0 for none: among 5 polygons, 5 names the last
      // and 6 fails. Entries with DT_EXT_LINK hold a tile side, not a polygon index.
      if (!(n & DT_EXT_LINK) && n != 0 && n - 1 >= h.polyCount) return "polygon neighbour out of range";
    }
    const dtPolyDetail& d = details[i];
    // Summed in 64 bits because a base of 4294967295 plus 1 would wrap to 0 and pass.
    if (std::int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
        std::int64_t{d.triBase} + d.triCount > h.detailTriCount)
      return "detail mesh out of range";
    // Indices run through the polygon's own corners first, then its extra detail vertices: 4
    // corners and 2 extras allow 0 to 5.
    for (int t = 0; t < d.triCount; ++t)
      for (int k = 0; k < 3; ++k)
        if (tris[(d.triBase + t) * 4 + k] >= p.vertCount + d.vertCount) return "detail triangle out of range";
  }
  const auto* nodes = reinterpret_cast<const dtBVNode*>(data + bvOff);
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const int ni = nodes[i].i;
    // A leaf holds a polygon index; a negative value is how many nodes to skip. Node 3 with -4
    // continues at 7, which is a valid end when there are 7 nodes.
    if (ni >= 0 ? ni >= h.polyCount : std::int64_t{i} - ni > h.bvNodeCount) return "bounds tree out of range";
  }
  return nullptr;
}

}  // namespace dl
