#pragma once
// Shared by the map generator tests: small descriptions, the committed maps, and a World that
// holds a map's generated geometry so the engine itself says where the solids are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavSettings.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticGeometry.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TestSupport.h"
#include "tools/mapgen/DescriptionParser.h"
#include "tools/mapgen/Generator.h"

namespace mapgen::test {

using dl::test::readFile;

// A small walled yard with one of everything; the parser and layout tables break it one way
// at a time.
inline const char* kBaseMap = R"({
  "ground": {"size": [60, 60]},
  "compound": {"size": [40, 40], "gates": [{"side": "south", "width": 4}]},
  "houses": [
    {"name": "A", "position": [-10, 8], "size": [6, 5]},
    {"name": "B", "style": "open", "position": [10, 8], "size": [6, 5]},
    {"name": "C", "style": "porch", "position": [0, -8], "size": [6, 5], "rotation": 180}
  ],
  "walls": [{"from": [-19.4, 0], "to": [-14, 0]}],
  "crates": [{"position": [5, -3]}],
  "barrels": [{"position": [-5, -3]}],
  "trees": [{"position": [-12, -12]}],
  "fountains": [{"position": [0, 4], "size": 3}],
  "paths": [{"from": [0, -20], "to": [0, -11]}],
  "playerStart": {"position": [0, -15]},
  "spawnNodes": [[-10, -5], [10, -5]],
  "waypoints": [[0, -12], [0, 14]],
  "pickups": [{"kind": "AK47", "position": [10, 8]}],
  "practiceTargets": [{"position": [15, -15]}],
  "courtyards": [{"name": "Middle", "center": [0, 0]}]
})";

// kBaseMap changed by a JSON patch (RFC 6902), e.g. a replace of "/houses/0/size".
inline std::string patched(const std::string& patch) {
  nlohmann::ordered_json base = nlohmann::ordered_json::parse(kBaseMap);
  return base.patch(nlohmann::ordered_json::parse(patch)).dump();
}

struct MapCase {
  std::string name;
  std::string description;
};

// Several gates on one side and a gate on each of two more sides, off the world's origin.
inline const char* kGatesMap = R"({
  "ground": {"size": [50, 44]},
  "compound": {"center": [5, -3], "size": [30, 24], "thickness": 0.5, "wallHeight": 3, "segment": 3,
    "gates": [{"side": "south", "offset": -6, "width": 3}, {"side": "south", "offset": 6, "width": 3},
              {"side": "east", "offset": 2, "width": 4}, {"side": "north", "offset": -9, "width": 2.5}]},
  "houses": [{"name": "Hut", "style": "open", "position": [5, -3], "size": [6, 5], "backDoor": true}],
  "playerStart": {"position": [-1, -12]},
  "spawnNodes": [[15, 4], [-6, 5]],
  "waypoints": [[-1, -10], [11, -10], [15, -3]],
  "courtyards": [{"name": "HutInside", "center": [5, -3]}]
})";

// Everything turned: houses of each style at odd angles, a diagonal wall, twisted stacks, a log
// pile.
inline const char* kTurnedMap = R"({
  "settings": {"navAgentRadius": 0.4},
  "ground": {"size": [70, 70]},
  "compound": {"size": [48, 48], "gates": [{"side": "west", "offset": 5, "width": 5}]},
  "houses": [
    {"name": "Tilted", "position": [-10, 10], "size": [7, 5], "rotation": 30},
    {"name": "Porch", "style": "porch", "position": [12, 12], "size": [8, 6], "rotation": -60},
    {"name": "Shed", "style": "open", "position": [10, -10], "size": [7, 6], "rotation": 120, "backDoor": true}
  ],
  "walls": [{"name": "Diagonal", "from": [-20, -20], "to": [-8, -8], "height": 1}],
  "crates": [{"position": [0, 0], "rotation": 45, "stack": 3}, {"position": [1.6, 0], "rotation": 10, "stack": 2}],
  "trees": [{"position": [-4, 18], "scale": 1.3}],
  "logPiles": [{"position": [8, 20], "rows": 4, "rotation": 30}],
  "playerStart": {"position": [-18, 5], "rotation": 90},
  "spawnNodes": [[0, 18], [18, -2], [-2, -16]],
  "waypoints": [[-15, 5], [0, 8], [15, 0], [0, -10]],
  "pickups": [{"kind": "Pumpkin", "position": [10, -10]}],
  "courtyards": [{"name": "ShedInside", "center": [10, -10]}, {"name": "UnderPorch", "center": [15.68, 9.875]}]
})";

// The town's parts: a ruin and a block, vehicles, rubble, a lamp and a fire, a quay wall, and
// pits cut into the ground: a dry one, a pool and a shallow one against the pool.
inline const char* kTownMap = R"({
  "ground": {"size": [60, 60]},
  "compound": {"size": [40, 40], "gates": [{"side": "east", "offset": 4, "width": 5}]},
  "houses": [
    {"name": "Shed", "style": "ruin", "position": [-10, 10], "size": [6, 5]},
    {"name": "Flats", "style": "block", "position": [10, 12], "size": [8, 6], "rotation": 180, "shopfront": true}
  ],
  "walls": [{"name": "Quay", "from": [-2, -9.8], "to": [4, -9.8], "height": 0.9}],
  "vehicles": [{"position": [12, -3], "rotation": 90}, {"kind": "van", "position": [-12, -2], "burnt": true}],
  "rubble": [{"position": [0, 14]}],
  "lamps": [{"position": [5, 5]}],
  "fires": [{"position": [-5, 5]}],
  "pits": [
    {"name": "Dry", "position": [-8, -14], "size": [4, 3]},
    {"name": "Pool", "position": [2, -12], "size": [8, 4], "depth": 2, "water": 0.6},
    {"name": "Next", "position": [8, -12], "size": [4, 4], "depth": 1.2}
  ],
  "playerStart": {"position": [0, 0]},
  "spawnNodes": [[-10, 10], [14, 0]],
  "waypoints": [[0, 4], [12, 6]],
  "courtyards": [{"name": "ShedInside", "center": [-10, 10]}],
  "sightLines": [{"name": "Across", "from": [-15, 4], "to": [15, 4]}],
  "spawner": {"position": [3, 3]}
})";

// The committed descriptions, assets/maps/*.json, by name.
inline std::vector<MapCase> committedDescriptions() {
  std::vector<MapCase> out;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(DUSTLINE_ASSET_DIR) + "/maps"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) out.push_back({f.stem().string(), readFile(f)});
  return out;
}

// Every committed description, then the fixtures above.
inline std::vector<MapCase> allMaps() {
  std::vector<MapCase> out = committedDescriptions();
  out.push_back({"gates", kGatesMap});
  out.push_back({"turned", kTurnedMap});
  out.push_back({"town", kTownMap});
  return out;
}

// gtest prints a case by its name instead of its bytes.
inline void PrintTo(const MapCase& c, std::ostream* os) {
  *os << c.name;
}

inline std::string caseName(const ::testing::TestParamInfo<MapCase>& info) {
  return info.param.name;
}

// An oriented box from the engine's own view of a BoxCollider: centre and half-extent vectors.
struct WorldBox {
  dl::Vec3 center{0.0f};
  dl::Vec3 axis[3];
  std::string path;
  const dl::BoxCollider* collider = nullptr;

  bool contains(const dl::Vec3& p, float slack = 1e-3f) const {
    for (const dl::Vec3& a : axis) {
      const float len = glm::length(a);
      if (std::abs(glm::dot(p - center, a / len)) > len + slack) return false;
    }
    return true;
  }
};

// Separating axis test; faces that only touch (within `slack`) do not overlap.
inline bool overlap(const WorldBox& a, const WorldBox& b, float slack = 0.005f) {
  std::vector<dl::Vec3> axes;
  for (const dl::Vec3& u : a.axis) axes.push_back(u);
  for (const dl::Vec3& v : b.axis) axes.push_back(v);
  for (const dl::Vec3& u : a.axis)
    for (const dl::Vec3& v : b.axis) axes.push_back(glm::cross(u, v));
  for (dl::Vec3 l : axes) {
    const float len = glm::length(l);
    if (len < 1e-5f) continue;
    l /= len;
    float ra = 0.0f, rb = 0.0f;
    for (const dl::Vec3& u : a.axis) ra += std::abs(glm::dot(u, l));
    for (const dl::Vec3& v : b.axis) rb += std::abs(glm::dot(v, l));
    if (std::abs(glm::dot(b.center - a.center, l)) - ra - rb >= -slack) return false;
  }
  return true;
}

inline std::string pathOf(const dl::SceneObject& o) {
  std::string p = o.name();
  for (const dl::Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

// The ground is one slab, or tiles under one "Ground" object when pits cut it.
inline bool isGround(const std::string& path) {
  return path == "Ground" || path.rfind("Ground/", 0) == 0;
}

// A map's geometry-only scene built into a World with physics: what the engine loads, minus
// the template instances other parts of the game supply.
class GeometryWorld {
 public:
  explicit GeometryWorld(const std::string& descriptionText) {
    static const bool registered = [] {
      dl::registerPhysicsTypes();
      dl::registerRenderTypes();
      return true;
    }();
    (void)registered;
    const ParseResult parsed = parseDescription(descriptionText);
    if (parsed.error) {
      error = parsed.error->text("description");
      return;
    }
    map = parsed.map;
    WriteOptions options;
    options.geometryOnly = true;
    const Generated g = generateScene(descriptionText, options);
    if (g.error) {
      error = g.error->text("description");
      return;
    }
    std::vector<dl::SceneObject*> roots;
    if (auto e = resources.buildFromText(g.scene, "geometry.json", world.activeScene(), &roots)) {
      error = e->message();
      return;
    }
    for (dl::SceneObject* r : roots) world.finishConstruction(*r);
    physics.syncTransforms();
  }

  // Every solid (non-trigger) box collider as the engine places it.
  std::vector<WorldBox> solids() const {
    std::vector<WorldBox> out;
    for (dl::BoxCollider* c : world.findObjectsOfType<dl::BoxCollider>()) {
      if (c->isTrigger) continue;
      const dl::Mat4& m = c->object().transform().localToWorld();
      WorldBox b;
      b.center = dl::Vec3(m * dl::Vec4(c->center, 1.0f));
      for (int i = 0; i < 3; ++i) b.axis[i] = dl::Vec3(m[i]) * (c->size[i] * 0.5f);
      b.path = pathOf(c->object());
      b.collider = c;
      out.push_back(b);
    }
    return out;
  }

  // Children of a root object, in order.
  std::vector<dl::SceneObject*> childrenOf(const std::string& root) const {
    std::vector<dl::SceneObject*> out;
    if (dl::SceneObject* o = world.find(root))
      for (dl::Transform* t : o->transform().children()) out.push_back(&t->object());
    return out;
  }

  std::string error;
  MapDescription map;
  dl::World world;
  dl::PhysicsWorld physics{world};
  dl::Resources resources{world, "/nonexistent-assets"};
};

// The navmesh baked from a map's static geometry with the scene's own settings, the way a
// loaded scene gets it.
class MapNav {
 public:
  explicit MapNav(GeometryWorld& geo) : nav_(geo.world) {
    std::vector<dl::Vec3> vertices;
    std::vector<int> indices;
    dl::collectStaticTriangles(geo.world, vertices, indices);
    settings_ = dl::NavSettings::fromSceneSettings(geo.world.activeScene().settings());
    const dl::NavBuildReport report = nav_.bakeFromTriangles(vertices, indices, settings_);
    if (!report.ok) error = report.error;
    start_ = geo.world.find("Player")->transform().position();
    start_.y = 0.0f;  // the feet, below the template's root
  }

  const dl::NavMesh& mesh() const { return *nav_.navMesh(); }
  const dl::NavSettings& settings() const { return settings_; }
  const dl::Vec3& start() const { return start_; }

  // On the mesh, and a path from the player start ends there.
  bool reachable(const dl::Vec3& at) const {
    if (!mesh().isOnMesh(at)) return false;
    std::vector<dl::Vec3> corners;
    if (!mesh().findPath(start_, at, corners) || corners.empty()) return false;
    return std::hypot(corners.back().x - at.x, corners.back().z - at.z) < 0.35f;
  }

  std::string error;

 private:
  dl::NavSystem nav_;
  dl::NavSettings settings_;
  dl::Vec3 start_{0.0f};
};

}  // namespace mapgen::test
