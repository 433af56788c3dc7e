/*
 * Turns a map description into the list of root scene nodes that make up the level. buildLayout
 * asks Builder, and the ground, prop and house builders beside it, for one subtree per kind of
 * thing, and drops roots that hold nothing. Parts are placed in their parent's frame, so a house,
 * stack or wall is moved and turned by its group node alone. The compound and the free-standing
 * walls share wallRun, which stretches the stock wall mesh to fit. Source strings tie nodes back
 * to the description entries they came from.
 */
#include "LayoutBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Geometry.h"
#include "GroundParts.h"
#include "HouseStyles.h"
#include "PartBuilder.h"
#include "PropParts.h"
#include "engine/render/MeshCatalog.h"

namespace mapgen {

namespace {

using parts::kRadToDeg;
using parts::meshOf;
// The house mesh stands its walls on a plinth this high (see buildHouse).
constexpr double kHousePlinth = 0.25;
// Wall and roof thicknesses, post and rim widths, in metres; the parts below subtract them so that
// neighbours meet without overlapping.
constexpr double kOpenWall = 0.3;
constexpr double kOpenRoof = 0.25;
constexpr double kPorchRoof = 0.15;
constexpr double kPorchPost = 0.25;
constexpr double kFountainRim = 0.3;
// Half the thickness of a paving strip and also the height of its centre, so its underside lies at
// y = 0 and its top at 0.02.
constexpr double kPathLift = 0.01;

// Holds the description by reference, so the map must outlive the builder. The methods are const
// and share no other state, so what one returns does not depend on which ran before.
struct Builder {
  const MapDescription& map;

  SceneNode group(const std::string& name) const { return parts::group(name); }

  // Size and center describe the solid box in the mesh's own units, before scale is applied. The
  // defaults fit a unit mesh centred on its origin; meshes that stand on their base pass half
  // their height as the centre.
  SceneNode solid(const std::string& name, const std::string& source, MeshPart mesh, V3 position, double yaw,
                  V3 scale, V3 size = {1, 1, 1}, V3 center = {}) const {
    return parts::solid(map.terrainLayer, name, source, std::move(mesh), position, yaw, scale, size, center);
  }

  // The base is the middle of the block's underside, not its centre, so stacking means passing the
  // height of whatever lies below.
  SceneNode block(const std::string& name, const std::string& source, const std::string& paint, V3 base,
                  V3 size) const {
    return parts::block(map.terrainLayer, name, source, paint, base, size);
  }

  // Places the instance on the ground at y = 0 and leaves source unset; callers fill in the
  // source, a height or overrides afterwards where they need them.
  SceneNode templateInstance(const std::string& path, const std::string& name, V2 at, double yaw) const {
    SceneNode n;
    n.templatePath = path;
    n.name = name;
    n.position = V3{at.x, 0, at.z};
    n.rotation = V3{0, yaw, 0};
    return n;
  }

  SceneNode sun() const {
    SceneNode n;
    n.name = "Sun";
    n.rotation = map.sun.rotation;
    n.light = LightPart{map.sun.color, map.sun.intensity};
    return n;
  }

  // One strip of paving, drawn on the ground and not solid.
  SceneNode pathStrip(const Path& p, const std::string& name, V2 from, V2 to) const {
    const double dx = to.x - from.x, dz = to.z - from.z;
    SceneNode n;
    n.name = name;
    n.position = V3{(from.x + to.x) * 0.5, kPathLift, (from.z + to.z) * 0.5};
    // The strip's length runs along local z, and a positive yaw turns +z toward +x, hence dx
    // first. From (0, 0) to (3, 4) this gives a yaw of about 36.9 degrees and a length of 5.
    n.rotation = V3{0, std::atan2(dx, dz) * kRadToDeg, 0};
    n.scale = V3{p.width, kPathLift * 2, std::hypot(dx, dz)};
    MeshPart m = meshOf("box", p.paint);
    m.color = p.color;
    // Only unbroken paths get the paving pattern; dashes stay a plain colour.
    if (p.dash == 0.0) {
      m.pattern = 1;
      m.patternScale = 1.2;
      m.patternStrength = 0.06;
    }
    n.mesh = m;
    n.source = p.source;
    return n;
  }

  SceneNode paths() const {
    SceneNode root = group("Paths");
    for (std::size_t i = 0; i < map.paths.size(); ++i) {
      const Path& p = map.paths[i];
      const std::string name = "Path" + std::to_string(i + 1);
      if (p.dash == 0.0) {
        root.children.push_back(pathStrip(p, name, p.from, p.to));
        continue;
      }
      // Dashes from the start; the last one is cut short where the path ends.
      SceneNode dashes = group(name);
      dashes.source = p.source;
      const double length = std::hypot(p.to.x - p.from.x, p.to.z - p.from.z);
      // A path of zero length would give no usable direction, but the loop below then makes no
      // dash and the value goes unread.
      const V2 dir{(p.to.x - p.from.x) / length, (p.to.z - p.from.z) / length};
      int k = 0;
      // A length of 7 with dash 3 and gap 2 gives dashes at 0 to 3 and 5 to 7. The 0.05 margin
      // leaves out a last sliver shorter than that. Dash plus gap must be positive for the loop to
      // advance.
      for (double at = 0.0; at < length - 0.05; at += p.dash + p.gap) {
        const double end = std::min(length, at + p.dash);
        dashes.children.push_back(pathStrip(p, "Dash" + std::to_string(++k),
                                            V2{p.from.x + dir.x * at, p.from.z + dir.z * at},
                                            V2{p.from.x + dir.x * end, p.from.z + dir.z * end}));
      }
      root.children.push_back(dashes);
    }
    return root;
  }

  // Wall pieces along a straight run of `length` metres centred on `mid` (local x along it).
  void wallRun(std::vector<SceneNode>& out, const std::string& prefix, int& counter,
               const std::string& source, V2 mid, double yaw, double length, double height,
               double thickness) const {
    // The run is split into equal pieces near the wanted segment length, at least one. A length of
    // 10 with segment 4 rounds 2.5 up to 3 pieces of about 3.33, so the run is filled exactly
    // without a short remainder.
    const int pieces = std::max(1, static_cast<int>(std::lround(length / map.compound.segment)));
    const double piece = length / pieces;
    for (int i = 0; i < pieces; ++i) {
      // Offsets are measured along local x from the middle of the run, then turned by the same yaw
      // as the pieces so they stay in line.
      const V2 offset = rotateYaw(V2{-length * 0.5 + piece * (i + 0.5), 0}, yaw);
      // Dividing by the mesh's own dimensions makes the scaled piece come out at the asked length,
      // height and thickness.
      const V3 scale{piece / MeshSizes::wallLength(), height / MeshSizes::wallHeight(),
                     thickness / MeshSizes::wallThickness()};
      // The caller owns the counter and it runs on between calls, which keeps names unique when
      // several runs go under one parent.
      out.push_back(solid(prefix + std::to_string(++counter), source, meshOf("wall", ""),
                          V3{mid.x + offset.x, 0, mid.z + offset.z}, yaw, scale,
                          V3{MeshSizes::wallLength(), MeshSizes::wallHeight(), MeshSizes::wallThickness()},
                          V3{0, MeshSizes::wallHeight() * 0.5, 0}));
    }
  }

  SceneNode compound() const {
    const Compound& c = map.compound;
    SceneNode root = group("Compound");
    const double t = c.thickness;
    struct SideRun {
      Side side;
      const char* name;
      double from, to;  // along the side's axis (x for north and south, z for east and west)
      double line;      // the other coordinate of the wall's centre line
      double yaw;
    };
    // Centre lines sit half a thickness inside these half extents, so the walls' outer faces match
    // the compound's size.
    const double hx = c.size.x * 0.5, hz = c.size.z * 0.5;
    // North and south run the full width; east and west fit between them.
    const SideRun sides[] = {
        {Side::South, "South", c.center.x - hx, c.center.x + hx, c.center.z - hz + t * 0.5, 0},
        {Side::East, "East", c.center.z - hz + t, c.center.z + hz - t, c.center.x + hx - t * 0.5, -90},
        {Side::North, "North", c.center.x - hx, c.center.x + hx, c.center.z + hz - t * 0.5, 0},
        {Side::West, "West", c.center.z - hz + t, c.center.z + hz - t, c.center.x - hx + t * 0.5, -90},
    };
    for (const SideRun& s : sides) {
      const bool alongX = s.side == Side::North || s.side == Side::South;
      const double middle = alongX ? c.center.x : c.center.z;
      // Gates become intervals in world coordinates along the side. With the middle at 0, an
      // offset of 5 and a width of 4 open the wall from 3 to 7.
      std::vector<std::pair<double, double>> gaps;
      for (const Gate& g : c.gates)
        if (g.side == s.side)
          gaps.emplace_back(middle + g.offset - g.width * 0.5, middle + g.offset + g.width * 0.5);
      // The loop below walls up the stretch before each gap and then jumps to its end, so gaps
      // must come in order along the side and must not overlap.
      std::sort(gaps.begin(), gaps.end());
      int counter = 0;
      double start = s.from;
      auto run = [&](double a, double b) {
        const double m = (a + b) * 0.5;
        const V2 mid = alongX ? V2{m, s.line} : V2{s.line, m};
        // A yaw of -90 turns the wall's local x onto +z, so east and west count from the south.
        wallRun(root.children, s.name, counter, "/compound", mid, s.yaw, b - a, c.wallHeight, t);
      };
      for (const auto& [a, b] : gaps) {
        run(start, a);
        start = b;
      }
      // Closes the side after the last gate; on a side without gates this is the whole wall.
      run(start, s.to);
    }
    return root;
  }

  // The mesh is scaled so that its eaves, not its ridge, reach h.height. The solid box stops at
  // the eaves too, so the roof above them is not part of it.
  void solidHouse(SceneNode& house, const House& h) const {
    const V3 scale{h.size.x / MeshSizes::houseWidth(), h.height / MeshSizes::houseEaves(),
                   h.size.z / MeshSizes::houseDepth()};
    MeshPart mesh = meshOf("house", "");
    mesh.color = h.color;
    house.children.push_back(
        solid("Body", h.source, mesh, V3{}, 0, scale,
              V3{MeshSizes::houseWidth(), MeshSizes::houseEaves(), MeshSizes::houseDepth()},
              V3{0, MeshSizes::houseEaves() * 0.5, 0}));
  }

  // The walls of a walk-in house, tinted as the description asks.
  SceneNode wallBlock(const House& h, const std::string& name, V3 base, V3 size) const {
    SceneNode n = block(name, h.source, "wall", base, size);
    n.mesh->color = h.color;
    return n;
  }

  // The porch stands in front of the house's -z face. Posts end where the roof slab starts, so
  // porchHeight is the top of the slab: a height of 2.6 leaves posts of 2.45.
  void porch(SceneNode& house, const House& h) const {
    const double front = -h.size.z * 0.5;
    const double postHeight = h.porchHeight - kPorchRoof;
    house.children.push_back(block("PorchRoof", h.source, "roof",
                                   V3{0, postHeight, front - h.porchDepth * 0.5},
                                   V3{h.porchWidth, kPorchRoof, h.porchDepth}));
    // Half a post's width inward keeps the posts flush with the roof's outer corners.
    const double postX = h.porchWidth * 0.5 - kPorchPost * 0.5;
    const double postZ = front - h.porchDepth + kPorchPost * 0.5;
    house.children.push_back(
        block("PorchPost1", h.source, "wood", V3{-postX, 0, postZ}, V3{kPorchPost, postHeight, kPorchPost}));
    house.children.push_back(
        block("PorchPost2", h.source, "wood", V3{postX, 0, postZ}, V3{kPorchPost, postHeight, kPorchPost}));
  }

  // A wall of an open house across its local x at depth z, with a door gap when asked.
  void openFace(SceneNode& house, const House& h, const std::string& name, double z, bool door) const {
    const double w = h.size.x;
    if (!door) {
      house.children.push_back(wallBlock(h, name, V3{0, 0, z}, V3{w, h.height, kOpenWall}));
      return;
    }
    // With a width of 8 and a doorway of 2, each side piece is 3 wide and centred 2.5 from the
    // middle, covering 1 to 4. The lintel fills the gap above the door up to the wall's height, so
    // doorHeight must stay below it.
    const double side = (w - h.doorWidth) * 0.5;
    const double sideX = (w + h.doorWidth) * 0.25;
    house.children.push_back(wallBlock(h, name + "Left", V3{-sideX, 0, z}, V3{side, h.height, kOpenWall}));
    house.children.push_back(wallBlock(h, name + "Right", V3{sideX, 0, z}, V3{side, h.height, kOpenWall}));
    house.children.push_back(wallBlock(h, name + "Lintel", V3{0, h.doorHeight, z},
                                       V3{h.doorWidth, h.height - h.doorHeight, kOpenWall}));
  }

  void openHouse(SceneNode& house, const House& h) const {
    const double w = h.size.x, d = h.size.z;
    // The front has a doorway in every open house, while the back has one only when backDoor is
    // set.
    openFace(house, h, "Front", -d * 0.5 + kOpenWall * 0.5, true);
    openFace(house, h, "Back", d * 0.5 - kOpenWall * 0.5, h.backDoor);
    // Front and back span the full width, so the side walls are shortened by both thicknesses to
    // avoid overlapping at the corners.
    const double inner = d - 2 * kOpenWall;
    house.children.push_back(
        wallBlock(h, "Left", V3{-w * 0.5 + kOpenWall * 0.5, 0, 0}, V3{kOpenWall, h.height, inner}));
    house.children.push_back(
        wallBlock(h, "Right", V3{w * 0.5 - kOpenWall * 0.5, 0, 0}, V3{kOpenWall, h.height, inner}));
    // The roof rests on the wall tops and reaches 0.15 past each outer face.
    house.children.push_back(
        block("Roof", h.source, "roof", V3{0, h.height, 0}, V3{w + 0.3, kOpenRoof, d + 0.3}));
  }

  SceneNode houses() const {
    SceneNode root = group("Houses");
    for (const House& h : map.houses) {
      SceneNode house = group(h.name);
      house.position = V3{h.position.x, 0, h.position.z};
      house.rotation = V3{0, h.rotation, 0};
      house.source = h.source;
      // A porch house is the solid body with a porch added. There is no default case, so a new
      // style needs its own branch or its house would stay an empty group.
      switch (h.style) {
        case HouseStyle::Open:
          openHouse(house, h);
          break;
        case HouseStyle::Block:
          buildBlockHouse(house, h, map.terrainLayer);
          break;
        case HouseStyle::Ruin:
          buildRuinHouse(house, h, map.terrainLayer);
          break;
        case HouseStyle::Solid:
        case HouseStyle::Porch:
          solidHouse(house, h);
          if (h.style == HouseStyle::Porch) porch(house, h);
          break;
      }
      root.children.push_back(house);
    }
    return root;
  }

  SceneNode walls() const {
    SceneNode root = group("Walls");
    for (const Wall& w : map.walls) {
      const double dx = w.to.x - w.from.x, dz = w.to.z - w.from.z;
      SceneNode wall = group(w.name);
      wall.position = V3{(w.from.x + w.to.x) * 0.5, 0, (w.from.z + w.to.z) * 0.5};
      // Local x along the wall: a yaw turns +x toward -z.
      wall.rotation = V3{0, std::atan2(-dz, dx) * kRadToDeg, 0};
      wall.source = w.source;
      int counter = 0;
      // The group already carries position and yaw, so the run is centred on the local origin with
      // no turn of its own.
      wallRun(wall.children, "Segment", counter, w.source, V2{}, 0, std::hypot(dx, dz), w.height,
              w.thickness);
      root.children.push_back(wall);
    }
    return root;
  }

  SceneNode crates() const {
    SceneNode root = group("Crates");
    for (std::size_t i = 0; i < map.crates.size(); ++i) {
      const Crate& c = map.crates[i];
      SceneNode stack = group("Crate" + std::to_string(i + 1));
      stack.position = V3{c.position.x, 0, c.position.z};
      stack.rotation = V3{0, c.rotation, 0};
      stack.source = c.source;
      // Each box stands on the one below: with a size of 1.2 the third starts at 2.4. The solid
      // box's centre is half a unit up because the mesh stands on its base.
      for (int k = 0; k < c.stack; ++k) {
        // Every other crate of a stack sits a little turned, as stacked crates do.
        stack.children.push_back(solid("Box" + std::to_string(k + 1), c.source, meshOf("crate", ""),
                                       V3{0, c.size * k, 0}, (k % 2) * 8.0, V3{c.size, c.size, c.size},
                                       V3{1, 1, 1}, V3{0, 0.5, 0}));
      }
      root.children.push_back(stack);
    }
    return root;
  }

  SceneNode barrels() const {
    SceneNode root = group("Barrels");
    for (std::size_t i = 0; i < map.barrels.size(); ++i) {
      const Barrel& b = map.barrels[i];
      MeshPart m = meshOf("barrel", "");
      m.color = b.color;
      // The solid shape is a square box as wide as the barrel's diameter, so its corners stick out
      // a little beyond the round mesh.
      const double r = MeshSizes::barrelRadius(), h = MeshSizes::barrelHeight();
      root.children.push_back(solid("Barrel" + std::to_string(i + 1), b.source, m,
                                    V3{b.position.x, 0, b.position.z}, 0, V3{1, 1, 1}, V3{2 * r, h, 2 * r},
                                    V3{0, h * 0.5, 0}));
    }
    return root;
  }

  SceneNode trees() const {
    SceneNode root = group("Trees");
    for (std::size_t i = 0; i < map.trees.size(); ++i) {
      const Tree& t = map.trees[i];
      // Both are sizes of the unscaled mesh; the tree's scale enlarges the solid box along with
      // the drawing.
      const double h = MeshSizes::treeHeight(), k = MeshSizes::treeTrunk();
      // Only the trunk stops a walker; a shot through the crown's middle still meets it.
      root.children.push_back(solid("Tree" + std::to_string(i + 1), t.source, meshOf("tree", ""),
                                    V3{t.position.x, 0, t.position.z}, t.rotation,
                                    V3{t.scale, t.scale, t.scale}, V3{k, h, k}, V3{0, h * 0.5, 0}));
    }
    return root;
  }

  SceneNode fountains() const {
    SceneNode root = group("Fountains");
    for (std::size_t i = 0; i < map.fountains.size(); ++i) {
      const Fountain& f = map.fountains[i];
      SceneNode n = group("Fountain" + std::to_string(i + 1));
      n.position = V3{f.position.x, 0, f.position.z};
      n.rotation = V3{0, f.rotation, 0};
      n.source = f.source;
      const double s = f.size, r = kFountainRim, h = f.height;
      // The front and back rims take the full size, and the side rims, the floor and the water fit
      // between them.
      const double inner = s - 2 * r;
      const double floorTop = h - 0.2;
      n.children.push_back(
          block("RimFront", f.source, "concrete", V3{0, 0, -s * 0.5 + r * 0.5}, V3{s, h, r}));
      n.children.push_back(block("RimBack", f.source, "concrete", V3{0, 0, s * 0.5 - r * 0.5}, V3{s, h, r}));
      n.children.push_back(
          block("RimLeft", f.source, "concrete", V3{-s * 0.5 + r * 0.5, 0, 0}, V3{r, h, inner}));
      n.children.push_back(
          block("RimRight", f.source, "concrete", V3{s * 0.5 - r * 0.5, 0, 0}, V3{r, h, inner}));
      n.children.push_back(block("Floor", f.source, "concrete", V3{0, 0, 0}, V3{inner, floorTop, inner}));
      // The water is given a mesh but no solid shape. Its 0.03 thickness is centred 0.015 above
      // the floor, so it lies on top of it.
      SceneNode water;
      water.name = "Water";
      water.position = V3{0, floorTop + 0.015, 0};
      water.scale = V3{inner, 0.03, inner};
      MeshPart wm = meshOf("box", "");
      wm.color = "#5b93b8";
      water.mesh = wm;
      water.source = f.source;
      n.children.push_back(water);
      // A height of 1.2 centred 0.6 above the floor makes the column stand on it. The bowl, 0.2
      // high and centred at 1.3, starts exactly at the column's top.
      SceneNode column = solid("Column", f.source, meshOf("cylinder", "concrete"), V3{0, floorTop + 0.6, 0},
                               0, V3{0.5, 1.2, 0.5});
      n.children.push_back(column);
      n.children.push_back(solid("Bowl", f.source, meshOf("cylinder", "trim"), V3{0, floorTop + 1.3, 0}, 0,
                                 V3{1.4, 0.2, 1.4}));
      root.children.push_back(n);
    }
    return root;
  }

  SceneNode spawnPoints() const {
    // The spawners take the first object tagged "WPPathfinder" and use its children, so the
    // parent carries the tag as well as every node.
    SceneNode root = group("SpawnPoints");
    // The tag also keeps this root when the map has no spawn nodes, since add in buildLayout does
    // not drop tagged nodes.
    root.tag = "WPPathfinder";
    for (std::size_t i = 0; i < map.spawnNodes.size(); ++i) {
      SceneNode n = group("Node" + std::to_string(i + 1));
      n.tag = "WPPathfinder";
      n.position = V3{map.spawnNodes[i].position.x, 0, map.spawnNodes[i].position.z};
      n.source = map.spawnNodes[i].source;
      root.children.push_back(n);
    }
    return root;
  }

  // Untagged, unlike the spawn points, so the root is dropped when there are no waypoints.
  SceneNode waypoints() const {
    SceneNode root = group("WaypointPathfinder");
    for (std::size_t i = 0; i < map.waypoints.size(); ++i) {
      SceneNode n = group("Waypoint" + std::to_string(i + 1));
      n.position = V3{map.waypoints[i].position.x, 0, map.waypoints[i].position.z};
      n.source = map.waypoints[i].source;
      root.children.push_back(n);
    }
    return root;
  }

  // Plain markers the boss walks between; its template's patrol list points at them by path.
  SceneNode bossPatrol() const {
    SceneNode root = group("BossPatrol");
    for (std::size_t i = 0; i < map.boss.patrol.size(); ++i) {
      SceneNode n = group("Point" + std::to_string(i + 1));
      n.position = V3{map.boss.patrol[i].position.x, 0, map.boss.patrol[i].position.z};
      n.source = map.boss.patrol[i].source;
      n.keepEmpty = true;
      root.children.push_back(n);
    }
    return root;
  }

  SceneNode boss() const {
    // An empty node stands for nothing to place; add in buildLayout filters it out.
    if (!map.boss.present) return SceneNode{};
    SceneNode n = templateInstance("Enemies/BigBoss", "BigBoss", map.boss.position, map.boss.rotation);
    n.source = map.boss.source;
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // These paths must match the root and child names that bossPatrol gives its markers, in the
    // same order. Renaming one side alone would break the patrol list.
    for (std::size_t i = 0; i < map.boss.patrol.size(); ++i)
      points.push_back("BossPatrol/Point" + std::to_string(i + 1));
    n.overrides.push_back(
        nlohmann::ordered_json{{"component", "AIBigBoss"}, {"fields", {{"patrolPos", points}}}});
    return n;
  }

  SceneNode lossVolume() const {
    const LossVolume& l = map.lossVolume;
    SceneNode n = group("LossVolume");
    const V2 c = map.compound.center;
    // The volume's top lies l.gap below the underside of the ground. A thickness of 1, a gap of 4
    // and a height of 2 put the centre at -6, spanning -7 to -5.
    n.position = V3{c.x, -(map.ground.thickness + l.gap + l.height * 0.5), c.z};
    n.collider = ColliderPart{
        V3{map.ground.size.x + 2 * l.margin, l.height, map.ground.size.z + 2 * l.margin}, V3{}, true};
    n.gameComponents = l.components;
    n.source = "/lossVolume";
    return n;
  }

  SceneNode spawner() const {
    const Spawner& s = map.spawner;
    if (!s.present) return SceneNode{};
    SceneNode n = group(s.name);
    // Without a position of its own the spawner goes to the middle of the compound.
    const V2 at = s.position.value_or(map.compound.center);
    n.position = V3{at.x, 0, at.z};
    n.gameComponents = s.components;
    n.source = s.source;
    // Components are not among the things add looks at, so without this flag the node would be
    // dropped as empty.
    n.keepEmpty = true;
    return n;
  }

  SceneNode pickups() const {
    SceneNode root = group("Pickups");
    std::map<std::string, int> seen;
    for (const Pickup& p : map.pickups) {
      // "Item" in front: a pickup named after its kind would share a name with a weapon.
      const int k = ++seen[p.kind];
      const std::string name = "Item" + p.kind + (k == 1 ? "" : std::to_string(k));
      SceneNode n = templateInstance("Items/" + p.kind, name, p.position, p.rotation);
      n.source = p.source;
      root.children.push_back(n);
    }
    return root;
  }

  SceneNode practiceTargets() const {
    SceneNode root = group("PracticeTargets");
    for (std::size_t i = 0; i < map.practiceTargets.size(); ++i) {
      const Spot& s = map.practiceTargets[i];
      SceneNode n =
          templateInstance("Match/PracticeTarget", "Target" + std::to_string(i + 1), s.position, s.rotation);
      n.source = s.source;
      root.children.push_back(n);
    }
    return root;
  }
};

}  // namespace

// These sizes come from the default shapes in the engine's mesh catalogue. The builders divide by
// them to get scales, so they must describe the very meshes that are drawn.
double MeshSizes::houseWidth() {
  return dl::HouseShape{}.width;
}
double MeshSizes::houseDepth() {
  return dl::HouseShape{}.depth;
}
// The walls start on top of the plinth, so the eaves are that much higher than the wall height
// alone.
double MeshSizes::houseEaves() {
  return kHousePlinth + dl::HouseShape{}.wallHeight;
}
double MeshSizes::wallLength() {
  return dl::WallShape{}.length;
}
double MeshSizes::wallHeight() {
  return dl::WallShape{}.height;
}
double MeshSizes::wallThickness() {
  return dl::WallShape{}.thickness;
}
double MeshSizes::barrelRadius() {
  return dl::BarrelShape{}.radius;
}
double MeshSizes::barrelHeight() {
  return dl::BarrelShape{}.height;
}
double MeshSizes::treeHeight() {
  return dl::TreeShape{}.height;
}
// The trunk's diameter plus 0.02, making the solid box slightly wider than the drawn trunk.
double MeshSizes::treeTrunk() {
  return dl::TreeShape{}.trunkRadius * 2.0 + 0.02;
}

// Roots are appended in the order of the calls below, so moving a call changes the order of the
// result.
Layout buildLayout(const MapDescription& map) {
  Builder b{map};
  Layout out;
  // Drops a root with no children, mesh, collider, light, template or tag unless it asks to be
  // kept. A new kind of content that sits on a bare root needs a test here or keepEmpty set.
  auto add = [&](SceneNode n) {
    if (n.children.empty() && !n.mesh && !n.collider && !n.light && n.templatePath.empty() && n.tag.empty() &&
        !n.keepEmpty)
      return;
    out.roots.push_back(std::move(n));
  };
  add(b.sun());
  add(buildGround(map));
  add(b.paths());
  add(b.compound());
  add(b.houses());
  add(b.walls());
  add(b.crates());
  add(b.barrels());
  add(b.trees());
  add(b.fountains());
  add(buildVehicles(map));
  add(buildRubble(map));
  add(buildLogPiles(map));
  add(buildLamps(map));
  add(buildFires(map));
  add(buildPits(map));
  add(b.spawnPoints());
  add(b.waypoints());
  add(b.bossPatrol());
  add(b.lossVolume());
  add(b.spawner());
  SceneNode player =
      b.templateInstance("Match/Player", "Player", map.playerStart.position, map.playerStart.rotation);
  // The instance was placed at ground level, so the start height has to be set before the node is
  // handed over.
  player.position.y = map.playerStart.height;
  player.source = map.playerStart.source;
  add(player);
  add(b.templateInstance("Match/Canvas", "Canvas", V2{}, 0));
  // The template path comes from the description; the name is left empty here.
  add(b.templateInstance(map.pool, "", V2{}, 0));
  add(b.templateInstance("Match/AudioEffect", "AudioEffect", V2{}, 0));
  add(b.boss());
  add(b.pickups());
  add(b.practiceTargets());
  // Extras are passed along as they stand, without becoming nodes here.
  out.extras = map.extras;
  return out;
}

}  // namespace mapgen
