/*
 * Lays the ground slab or, when there are pits, cuts it into rectangular tiles around their holes,
 * and builds what fills each hole. The hole edges split the ground into strips along x, and each
 * strip keeps the z stretches that no hole covers. Tiles, linings and trigger volumes all measure
 * height from y = 0, the top of the ground, so depths become negative y.
 */
#include "GroundParts.h"

#include <algorithm>

#include "PartBuilder.h"

namespace mapgen {

namespace {

using Intervals = std::vector<std::pair<double, double>>;

// What is left of [lo, hi] once the holes spanning the strip [x0, x1] are taken out.
Intervals freeAlong(const std::vector<Rect>& holes, double x0, double x1, double lo, double hi) {
  std::vector<std::pair<double, double>> cuts;
  for (const Rect& h : holes)
    if (h.min.x <= x0 && h.max.x >= x1) cuts.emplace_back(h.min.z, h.max.z);
  // Sorting lets one sweep find the free stretches; taking the larger end below copes with holes
  // that overlap or nest.
  std::sort(cuts.begin(), cuts.end());
  Intervals out;
  double at = lo;
  for (const auto& [a, b] : cuts) {
    if (a > at) out.emplace_back(at, a);
    at = std::max(at, b);
  }
  if (at < hi) out.emplace_back(at, hi);
  return out;
}

MeshPart groundMesh(const Ground& g) {
  MeshPart m = parts::meshOf("box", g.paint);
  m.pattern = g.pattern;
  m.patternScale = g.patternScale;
  m.patternStrength = g.patternStrength;
  return m;
}

SceneNode tile(const MapDescription& map, const std::string& name, const Rect& r) {
  // The slab's centre sits half a thickness down, which puts its top at y = 0.
  const double t = map.ground.thickness;
  return parts::solid(map.terrainLayer, name, "/ground", groundMesh(map.ground),
                      V3{(r.min.x + r.max.x) * 0.5, -t * 0.5, (r.min.z + r.max.z) * 0.5}, 0,
                      V3{r.max.x - r.min.x, t, r.max.z - r.min.z});
}

}  // namespace

Rect groundRect(const MapDescription& map) {
  const V2 c = map.compound.center;
  const V2 h{map.ground.size.x * 0.5, map.ground.size.z * 0.5};
  return Rect{V2{c.x - h.x, c.z - h.z}, V2{c.x + h.x, c.z + h.z}};
}

Rect pitHole(const Pit& pit) {
  return Rect{V2{pit.position.x - pit.size.x * 0.5, pit.position.z - pit.size.z * 0.5},
              V2{pit.position.x + pit.size.x * 0.5, pit.position.z + pit.size.z * 0.5}};
}

std::vector<Rect> groundTiles(const MapDescription& map) {
  const Rect g = groundRect(map);
  std::vector<Rect> holes;
  std::vector<double> xs{g.min.x, g.max.x};
  for (const Pit& p : map.pits) {
    Rect h = pitHole(p);
    // Clipping x to the ground keeps strip edges from running past it.
    h.min.x = std::max(h.min.x, g.min.x);
    h.max.x = std::min(h.max.x, g.max.x);
    holes.push_back(h);
    xs.push_back(h.min.x);
    xs.push_back(h.max.x);
  }
  std::sort(xs.begin(), xs.end());
  // Shared edges must go, or they would make strips of zero width.
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  // Strips between neighbouring hole edges; neighbours with the same free stretches merge.
  std::vector<Rect> out;
  std::size_t i = 0;
  while (i + 1 < xs.size()) {
    // No hole edge lies inside a strip, so a hole either spans it or misses it. On ground from x
    // -20 to 20, a pit from 2 to 6 gives three strips: the outer two yield one tile each, the
    // middle one a tile on either side of the pit.
    const Intervals free = freeAlong(holes, xs[i], xs[i + 1], g.min.z, g.max.z);
    std::size_t j = i + 1;
    while (j + 1 < xs.size() && freeAlong(holes, xs[j], xs[j + 1], g.min.z, g.max.z) == free) ++j;
    for (const auto& [lo, hi] : free) out.push_back(Rect{V2{xs[i], lo}, V2{xs[j], hi}});
    i = j;
  }
  return out;
}

SceneNode buildGround(const MapDescription& map) {
  if (map.pits.empty()) return tile(map, "Ground", groundRect(map));
  SceneNode root = parts::group("Ground");
  const std::vector<Rect> tiles = groundTiles(map);
  for (std::size_t i = 0; i < tiles.size(); ++i)
    root.children.push_back(tile(map, "Tile" + std::to_string(i + 1), tiles[i]));
  return root;
}

SceneNode buildPits(const MapDescription& map) {
  SceneNode root = parts::group("Pits");
  const int layer = map.terrainLayer;
  for (const Pit& p : map.pits) {
    SceneNode pit = parts::group(p.name);
    pit.position = V3{p.position.x, 0, p.position.z};
    pit.source = p.source;
    const double w = p.size.x, d = p.size.z, t = kPitLining, depth = p.depth;
    // South and north linings run the full width, so west and east, the water and the trigger fit
    // within the inner size.
    const double innerW = w - 2 * t, innerD = d - 2 * t;
    auto lining = [&](const std::string& name, V3 base, V3 size) {
      SceneNode n = parts::block(layer, name, p.source, "concrete", base, size);
      n.mesh->pattern = 2;
      n.mesh->patternScale = 0.6;
      n.mesh->patternStrength = 0.15;
      pit.children.push_back(n);
    };
    // The slab lies below the pit's depth, leaving its top at -depth where the walls begin.
    lining("Floor", V3{0, -depth - kPitFloor, 0}, V3{w, kPitFloor, d});
    lining("South", V3{0, -depth, -d * 0.5 + t * 0.5}, V3{w, depth, t});
    lining("North", V3{0, -depth, d * 0.5 - t * 0.5}, V3{w, depth, t});
    lining("West", V3{-w * 0.5 + t * 0.5, -depth, 0}, V3{t, depth, innerD});
    lining("East", V3{w * 0.5 - t * 0.5, -depth, 0}, V3{t, depth, innerD});
    if (p.water) {
      MeshPart m = parts::meshOf("box", "");
      m.color = p.waterColor;
      // The sheet is 0.04 thick and centred 0.02 below the water level, so its surface is exactly
      // at that level.
      pit.children.push_back(
          parts::decor("Water", p.source, m, V3{0, -*p.water - 0.02, 0}, V3{innerW, 0.04, innerD}));
    }
    // From the floor to below the rim: what stands beside the pit never touches it.
    SceneNode volume = parts::group("LossVolume");
    // With depth 3 and triggerDepth 1 the height is 2 and the centre -2, so the volume spans -3 to
    // -1.
    const double height = depth - p.triggerDepth;
    volume.position = V3{0, -depth + height * 0.5, 0};
    volume.collider = ColliderPart{V3{innerW, height, innerD}, V3{}, true};
    volume.gameComponents = p.components;
    volume.source = p.source;
    pit.children.push_back(volume);
    root.children.push_back(pit);
  }
  return root;
}

}  // namespace mapgen
