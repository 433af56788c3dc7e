/*
 * Flattens the laid-out scene tree into world-space boxes, then tests those boxes and the map's
 * own marker, pit and sight-line entries against each other. checkLayout runs the tests in a fixed
 * order and returns at the first failure, so a later test can rely on the earlier ones having
 * passed. Each box carries the source pointer of the description entry it came from, and that
 * pointer is what an error reports. Nothing here changes the map or the layout.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "GroundParts.h"

namespace mapgen {

namespace {

// A solid whose underside is lower than this stands in a walker's way (the navmesh's agent
// height); porch roofs and lintels above it do not.
constexpr double kBodyHeight = 1.8;

// Rounds for messages only; the comparisons use the full value. A distance of 0.796 against a
// clearance of 0.8 fails, yet both print as 0.80.
std::string fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Walks depth first and appends a node before its children, which gives the scene order that
// checkOverlaps depends on. Position and yaw accumulate down the tree: under an unturned parent at
// (10, 0, 5), a child at (2, 1, 0) lands at (12, 1, 5). A node's scale is applied to its own
// collider only and is not handed to its children, and only the y rotation is read.
void collect(const SceneNode& n, V3 origin, double yaw, const std::string& parentPath,
             std::vector<Box>& out) {
  const std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
  const V2 p = rotateYaw(V2{n.position.x, n.position.z}, yaw);
  const V3 at{origin.x + p.x, origin.y + n.position.y, origin.z + p.z};
  const double turn = yaw + n.rotation.y;
  if (n.collider && !n.collider->trigger) {
    const ColliderPart& c = *n.collider;
    // The collider's centre is in the node's unscaled local space, so it is scaled first and then
    // turned by the node's full yaw, not just its parent's.
    const V2 off = rotateYaw(V2{c.center.x * n.scale.x, c.center.z * n.scale.z}, turn);
    Box b;
    b.center = V3{at.x + off.x, at.y + c.center.y * n.scale.y, at.z + off.z};
    // Half extents must not be negative, so a mirrored (negative) scale is made positive here,
    // while the centre offset above keeps its sign.
    b.half = V3{std::abs(c.size.x * n.scale.x) * 0.5, std::abs(c.size.y * n.scale.y) * 0.5,
                std::abs(c.size.z * n.scale.z) * 0.5};
    b.yaw = turn;
    b.name = path;
    b.source = n.source;
    out.push_back(b);
  }
  for (const SceneNode& child : n.children) collect(child, at, turn, path, out);
}

std::string label(const Box& b) {
  return b.source + " (" + b.name + ")";
}

// Axis-aligned rectangle on the ground; the edges count as inside.
struct Area {
  V2 min, max;
  bool contains(const V2& p) const { return p.x >= min.x && p.x <= max.x && p.z >= min.z && p.z <= max.z; }
  std::string text() const {
    return "x " + fixed(min.x) + " to " + fixed(max.x) + ", z " + fixed(min.z) + " to " + fixed(max.z);
  }
};

// A pit's hole as a box from the ground's top up: anything solid in it stands over the hole.
Box holeColumn(const Pit& p) {
  Box b;
  // Centre 50 and half height 50 make the column run from y = 0 to y = 100, so parts of a pit
  // below the ground's top lie under it.
  b.center = V3{p.position.x, 50.0, p.position.z};
  b.half = V3{p.size.x * 0.5, 50.0, p.size.z * 0.5};
  b.name = "Pits/" + p.name;
  b.source = p.source;
  return b;
}

// Each pit's hole on the ground, clear of the others.
std::optional<MapError> checkPitPlaces(const MapDescription& map) {
  const Rect g = groundRect(map);
  for (std::size_t i = 0; i < map.pits.size(); ++i) {
    const Pit& p = map.pits[i];
    const Rect h = pitHole(p);
    // The hole must leave a rim of ground: with ground from x -20 to 20, it has to stay within
    // -19.5 to 19.5.
    if (h.min.x < g.min.x + 0.5 || h.min.z < g.min.z + 0.5 || h.max.x > g.max.x - 0.5 ||
        h.max.z > g.max.z - 0.5)
      return MapError{p.source, "the pit reaches within 0.5 m of the ground's edge (x " + fixed(g.min.x) +
                                    " to " + fixed(g.max.x) + ", z " + fixed(g.min.z) + " to " +
                                    fixed(g.max.z) + ")"};
    // Comparing with earlier pits only tests each pair once and blames the later entry.
    for (std::size_t j = 0; j < i; ++j)
      if (overlaps(holeColumn(map.pits[j]), holeColumn(p)))
        return MapError{p.source, "overlaps the pit " + map.pits[j].source};
  }
  return std::nullopt;
}

// Nothing stands over a hole: a wall or a crate there would float over the pit.
std::optional<MapError> checkOverPits(const MapDescription& map, const std::vector<Box>& boxes) {
  for (const Pit& p : map.pits) {
    const Box column = holeColumn(p);
    // Boxes sharing the pit's source are its own parts and are skipped.
    for (const Box& b : boxes)
      if (b.source != p.source && overlaps(column, b))
        return MapError{b.source, b.name + " stands over the pit " + p.source + " (Pits/" + p.name + ")"};
  }
  return std::nullopt;
}

std::optional<MapError> checkOverlaps(const std::vector<Box>& boxes) {
  // Sweep along x: only boxes whose x spans meet can overlap.
  struct Span {
    double lo, hi;
    std::size_t index;
  };
  std::vector<Span> spans;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    V2 lo, hi;
    footprintBounds(boxes[i], lo, hi);
    spans.push_back({lo.x, hi.x, i});
  }
  // Ties on the low edge fall back to the scene index, so the same layout reports the same pair
  // each time.
  std::sort(spans.begin(), spans.end(),
            [](const Span& a, const Span& b) { return a.lo != b.lo ? a.lo < b.lo : a.index < b.index; });
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // Sorted low edges let the inner loop stop at the first span starting at or beyond this one's
    // high edge. With spans 0 to 4, 3 to 5 and 4 to 6, the first is compared with the second only,
    // and the second with the third.
    for (std::size_t j = i + 1; j < spans.size() && spans[j].lo < spans[i].hi; ++j) {
      const Box& a = boxes[std::min(spans[i].index, spans[j].index)];
      const Box& b = boxes[std::max(spans[i].index, spans[j].index)];
      // The later one in scene order is the one to move.
      if (overlaps(a, b)) return MapError{b.source, b.name + " overlaps " + label(a)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<Box> solidBoxes(const Layout& layout) {
  std::vector<Box> out;
  for (const SceneNode& root : layout.roots) collect(root, V3{}, 0.0, "", out);
  return out;
}

// With neither setting given this is 0.5 + 0.3 = 0.8 m.
double markerClearance(const MapDescription& map) {
  // A missing, non-numeric, non-finite, zero, negative or above 5 value falls back to the default,
  // so the clearance stays positive and at most 10 m.
  auto setting = [&](const char* key, double def) {
    const auto it = map.settings.find(key);
    if (it == map.settings.end() || !it->is_number()) return def;
    const double v = it->get<double>();
    return std::isfinite(v) && v > 0.0 && v <= 5.0 ? v : def;
  };
  // The navmesh keeps the agent radius from walls and may round that up by a cell; a marker
  // that far out is still on the mesh.
  return setting("navAgentRadius", 0.5) + setting("navCellSize", 0.3);
}

std::optional<MapError> checkLayout(const MapDescription& map, const Layout& layout) {
  const Compound& c = map.compound;
  const Area ground{V2{c.center.x - map.ground.size.x * 0.5, c.center.z - map.ground.size.z * 0.5},
                    V2{c.center.x + map.ground.size.x * 0.5, c.center.z + map.ground.size.z * 0.5}};
  if (map.ground.size.x < c.size.x || map.ground.size.z < c.size.z)
    return MapError{"/ground/size", "the ground (" + fixed(map.ground.size.x) + " x " +
                                        fixed(map.ground.size.z) + ") is smaller than the compound (" +
                                        fixed(c.size.x) + " x " + fixed(c.size.z) + ")"};

  std::vector<Box> boxes = solidBoxes(layout);
  // The ground carries everything; it is not a neighbour to collide with.
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.source == "/ground"; }),
              boxes.end());
  for (const Box& b : boxes) {
    V2 lo, hi;
    // The ground is axis-aligned, so a turned box lies on it when both corners of its bounding
    // rectangle do.
    footprintBounds(b, lo, hi);
    if (!ground.contains(lo) || !ground.contains(hi))
      return MapError{b.source, b.name + " reaches off the ground (" + ground.text() + ")"};
  }
  if (auto e = checkPitPlaces(map)) return e;
  if (auto e = checkOverlaps(boxes)) return e;
  if (auto e = checkOverPits(map, boxes)) return e;

  const double clearance = markerClearance(map);
  // Inner faces of the ring pulled in by the clearance. A compound 40 m wide centred on 0, with
  // walls 0.6 thick and 0.8 clearance, gives -18.6 to 18.6. If the compound is too small, min
  // passes max and no marker fits.
  const Area inside{V2{c.center.x - c.size.x * 0.5 + c.thickness + clearance,
                       c.center.z - c.size.z * 0.5 + c.thickness + clearance},
                    V2{c.center.x + c.size.x * 0.5 - c.thickness - clearance,
                       c.center.z + c.size.z * 0.5 - c.thickness - clearance}};
  // Pairs each point with the pointer to report for it, so one loop can test all kinds of marker.
  // Sight-line ends are included and need the same open ground.
  std::vector<std::pair<std::string, V2>> markers;
  markers.emplace_back(map.playerStart.source + "/position", map.playerStart.position);
  for (const Spot& s : map.spawnNodes) markers.emplace_back(s.source, s.position);
  for (const Spot& s : map.waypoints) markers.emplace_back(s.source, s.position);
  for (const Pickup& p : map.pickups) markers.emplace_back(p.source + "/position", p.position);
  for (const Spot& s : map.practiceTargets) markers.emplace_back(s.source + "/position", s.position);
  for (const Courtyard& y : map.courtyards) markers.emplace_back(y.source + "/center", y.center);
  for (const SightLine& l : map.sightLines) {
    markers.emplace_back(l.source + "/from", l.from);
    markers.emplace_back(l.source + "/to", l.to);
  }
  for (const auto& [pointer, p] : markers) {
    if (!inside.contains(p))
      return MapError{pointer, "(" + fixed(p.x) + ", " + fixed(p.z) + ") is not inside the compound with " +
                                   fixed(clearance) + " m to spare (" + inside.text() + ")"};
    for (const Box& b : boxes) {
      // Ignores solids that start above a walker's head and those no higher than 0.05 m. The
      // distance that follows is measured on the ground plane, so height matters only here.
      if (b.bottom() >= kBodyHeight || b.top() <= 0.05) continue;
      const double d = footprintDistance(b, p);
      if (d < clearance)
        return MapError{pointer, "(" + fixed(p.x) + ", " + fixed(p.z) + ") is " +
                                     (d == 0.0 ? std::string("inside ") : fixed(d) + " m from ") + label(b) +
                                     "; keep " + fixed(clearance) + " m clear"};
    }
    for (const Pit& pit : map.pits) {
      const double d = footprintDistance(holeColumn(pit), p);
      if (d < clearance)
        return MapError{pointer, "(" + fixed(p.x) + ", " + fixed(p.z) + ") is " +
                                     (d == 0.0 ? std::string("in ") : fixed(d) + " m from ") + "the pit " +
                                     pit.source + "; keep " + fixed(clearance) + " m clear"};
    }
  }
  // Patrol points are held to the same rules as the start. The inside test still uses the marker
  // clearance; the wider 1.5 m is applied against solids and pits below.
  if (map.boss.present) {
    std::vector<std::pair<std::string, V2>> spots{{map.boss.source + "/position", map.boss.position}};
    for (const Spot& s : map.boss.patrol) spots.emplace_back(s.source, s.position);
    for (const auto& [pointer, p] : spots) {
      if (!inside.contains(p))
        return MapError{pointer, "(" + fixed(p.x) + ", " + fixed(p.z) + ") is not inside the compound with " +
                                     fixed(clearance) + " m to spare (" + inside.text() + ")"};
      // The boss is taller and wider than a soldier: a porch roof or a doorway stops it.
      for (const Box& b : boxes) {
        // A roof whose underside is at 2.4 m passes for ordinary markers (limit 1.8) but counts
        // against the boss (limit 2.6).
        if (b.bottom() >= kBossHeight || b.top() <= 0.05) continue;
        const double d = footprintDistance(b, p);
        if (d < kBossClearance)
          return MapError{pointer, "(" + fixed(p.x) + ", " + fixed(p.z) + ") is " +
                                       (d == 0.0 ? std::string("inside ") : fixed(d) + " m from ") +
                                       label(b) + "; the boss needs " + fixed(kBossClearance) + " m clear"};
      }
      for (const Pit& pit : map.pits) {
        const double d = footprintDistance(holeColumn(pit), p);
        if (d < kBossClearance)
          return MapError{pointer, "(" + fixed(p.x) + ", " + fixed(p.z) + ") is " +
                                       (d == 0.0 ? std::string("in ") : fixed(d) + " m from ") + "the pit " +
                                       pit.source + "; the boss needs " + fixed(kBossClearance) + " m clear"};
      }
    }
  }
  for (const SightLine& l : map.sightLines) {
    // The line drops from 2.5 m to 1.25 m, so cover matters more near the target: a box 1.5 m high
    // is cleared halfway (1.875 m) but blocks at nine tenths of the way (1.375 m). Hence no height
    // filter on the boxes here.
    const V3 eye{l.from.x, kSightEye, l.from.z}, body{l.to.x, kSightTarget, l.to.z};
    for (const Box& b : boxes)
      if (segmentHitsBox(b, eye, body))
        return MapError{l.source, "the sight line '" + l.name + "' is blocked by " + label(b)};
  }
  return std::nullopt;
}

}  // namespace mapgen
