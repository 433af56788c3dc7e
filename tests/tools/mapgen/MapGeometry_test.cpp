// Each map's generated geometry as the engine builds it: the ring wall is closed except at its
// gates, no two solids push into each other, every solid is drawn and counts as terrain, the
// markers stand on open ground inside the walls, the loss volume lies under all the ground,
// sight lines are open, vehicles are solid down to the road and pits open down to their floors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/tools/mapgen/MapTestSupport.h"
#include "tools/mapgen/Geometry.h"

namespace mapgen {
namespace {

using dl::Vec3;

// Loads the maps that allMaps returns into an engine world and checks the built scene rather than
// the generator's own boxes. SetUp makes a fresh GeometryWorld for each test, holding the parsed
// map, the world and its physics together, so the tests can compare what the description says with
// what rays, sphere queries and box lookups find. The helpers gather the solids other than the
// ground and the marker objects. No test relies on another having run.
class MapGeometry : public ::testing::TestWithParam<test::MapCase> {
 protected:
  void SetUp() override {
    dl::log::setConsoleEnabled(false);
    geo = std::make_unique<test::GeometryWorld>(GetParam().description);
    // Fatal, so GoogleTest skips the test body when a map failed to load, and the tests can use
    // geo without checking it.
    ASSERT_TRUE(geo->error.empty()) << geo->error;
  }

  std::vector<test::WorldBox> solidsExceptGround() const {
    std::vector<test::WorldBox> out;
    for (const test::WorldBox& b : geo->solids())
      if (!test::isGround(b.path)) out.push_back(b);
    return out;
  }

  bool anyContains(const std::vector<test::WorldBox>& boxes, const Vec3& p) const {
    for (const test::WorldBox& b : boxes)
      if (b.contains(p)) return true;
    return false;
  }

  // Every marker object of the scene, with the description entry it stands for.
  std::vector<std::pair<std::string, dl::SceneObject*>> markers() const {
    std::vector<std::pair<std::string, dl::SceneObject*>> out;
    out.emplace_back("player start", geo->world.find("Player"));
    for (const char* root : {"SpawnPoints", "WaypointPathfinder", "Pickups", "PracticeTargets"})
      for (dl::SceneObject* o : geo->childrenOf(root))
        out.emplace_back(std::string(root) + "/" + o->name(), o);
    return out;
  }

  std::unique_ptr<test::GeometryWorld> geo;
};

TEST_P(MapGeometry, RingIsClosedExceptAtTheGates) {
  const Compound& c = geo->map.compound;
  std::vector<test::WorldBox> ring;
  for (const test::WorldBox& b : geo->solids())
    if (b.path.rfind("Compound/", 0) == 0) ring.push_back(b);
  const std::vector<test::WorldBox> solids = solidsExceptGround();
  int failures = 0;
  for (Side side : {Side::North, Side::South, Side::East, Side::West}) {
    const bool alongX = side == Side::North || side == Side::South;
    const double length = alongX ? c.size.x : c.size.z;
    const double half = length * 0.5 - c.thickness * 0.5;  // corner to corner on the centre line
    // The ring's outer faces lie on the compound's size, so the centre line is half a thickness
    // further in: a compound 40 m wide, with walls 0.6 m thick and centred on 0, gives 19.7 for
    // East and -19.7 for West.
    const double line = side == Side::North   ? c.center.z + c.size.z * 0.5 - c.thickness * 0.5
                        : side == Side::South ? c.center.z - c.size.z * 0.5 + c.thickness * 0.5
                        : side == Side::East  ? c.center.x + c.size.x * 0.5 - c.thickness * 0.5
                                              : c.center.x - c.size.x * 0.5 + c.thickness * 0.5;
    // The small slack keeps the last corner sample despite the rounding that repeated 0.1 steps
    // add up.
    for (double s = -half; s <= half + 1e-9; s += 0.1) {
      bool gap = false, edge = false;
      for (const Gate& g : c.gates) {
        if (g.side != side) continue;
        const double d = std::abs(s - g.offset);
        // A sample counts as gate only when more than 0.05 m inside the opening, and as edge
        // within 0.05 m of its side, where rounding could decide either way. For a gate 4 m wide,
        // d below 1.95 is open, 1.95 to 2.05 is skipped and anything beyond is wall.
        gap |= d < g.width * 0.5 - 0.05;
        edge |= std::abs(d - g.width * 0.5) <= 0.05;
      }
      if (edge) continue;
      const double along = (alongX ? c.center.x : c.center.z) + s;
      // Turns a place on the side into a world point; North and South run along x, East and West
      // along z, so the two horizontal coordinates swap.
      auto at = [&](double y) {
        return alongX ? Vec3(static_cast<float>(along), static_cast<float>(y), static_cast<float>(line))
                      : Vec3(static_cast<float>(line), static_cast<float>(y), static_cast<float>(along));
      };
      if (gap) {
        // Checked against every solid except the ground, so a car parked in the opening counts as
        // well as a stray wall piece.
        for (double y : {0.3, 1.0, 1.7})
          if (anyContains(solids, at(y)) && ++failures <= 5)
            ADD_FAILURE() << sideName(side) << " gate blocked at " << s << " m, height " << y;
      } else {
        // Checked against ring pieces alone, so a house standing against the wall cannot hide a
        // hole in it. The heights probe near the foot, the middle and just under the top.
        for (double y : {0.2, c.wallHeight * 0.5, c.wallHeight - 0.1})
          if (!anyContains(ring, at(y)) && ++failures <= 5)
            ADD_FAILURE() << sideName(side) << " wall open at " << s << " m, height " << y;
      }
    }
  }
  // Only the first five are reported by place; the total here shows how many there were.
  EXPECT_EQ(failures, 0);
}

TEST_P(MapGeometry, NoTwoSolidsOverlap) {
  const std::vector<test::WorldBox> solids = solidsExceptGround();
  // With no solids the pair loop would pass without checking anything.
  ASSERT_FALSE(solids.empty());
  int failures = 0;
  for (std::size_t i = 0; i < solids.size(); ++i)
    for (std::size_t j = i + 1; j < solids.size(); ++j)
      if (test::overlap(solids[i], solids[j]) && ++failures <= 5)
        ADD_FAILURE() << solids[i].path << " overlaps " << solids[j].path;
  EXPECT_EQ(failures, 0);
}

TEST_P(MapGeometry, EverySolidIsDrawnAndCountsAsTerrain) {
  // The ground is included here, unlike in the overlap test: it too must be drawn and carry the
  // terrain tag and layer.
  for (const test::WorldBox& b : geo->solids()) {
    const dl::SceneObject& o = b.collider->object();
    EXPECT_EQ(o.tag(), "Terrain") << b.path;
    EXPECT_EQ(o.layer(), geo->map.terrainLayer) << b.path;
    EXPECT_NE(o.getComponent<dl::MeshRenderer>(), nullptr) << b.path;
  }
}

TEST_P(MapGeometry, MarkersStandOnOpenGroundInsideTheWalls) {
  const Compound& c = geo->map.compound;
  const double inX = c.size.x * 0.5 - c.thickness, inZ = c.size.z * 0.5 - c.thickness;
  for (const auto& [what, o] : markers()) {
    ASSERT_NE(o, nullptr) << what;
    // The player template's root stands above its feet; everything else stands on the ground.
    const bool player = what == "player start";
    const Vec3 root = o->transform().position();
    EXPECT_NEAR(root.y, player ? geo->map.playerStart.height : 0.0, 1e-4) << what;
    const Vec3 p(root.x, 0.0f, root.z);
    EXPECT_LT(std::abs(p.x - c.center.x), inX) << what;
    EXPECT_LT(std::abs(p.z - c.center.z), inZ) << what;
    // Straight down from a metre up, the first thing met is the ground's top.
    const auto hit = geo->physics.raycast(p + Vec3(0, 1, 0), Vec3(0, -1, 0), 1.1f);
    ASSERT_TRUE(hit.has_value()) << what << " has no ground under it";
    EXPECT_TRUE(test::isGround(test::pathOf(*hit->object)))
        << what << " stands on " << test::pathOf(*hit->object);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << what;
    // Room for a body: nothing solid within a walker's radius up to head height.
    for (float y : {0.5f, 1.0f, 1.5f}) {
      // At the lowest height the sphere reaches down to 0.5 - 0.45 = 0.05 m, just clear of the
      // ground's top, so the ground itself is not reported.
      const auto touching = geo->physics.overlapSphere(p + Vec3(0, y, 0), 0.45f);
      for (const dl::Collider* t : touching)
        ADD_FAILURE() << what << " is against " << test::pathOf(t->object());
    }
  }
}

TEST_P(MapGeometry, MarkersAreWhereTheDescriptionPutsThem) {
  const MapDescription& m = geo->map;
  // An ASSERT in a lambda leaves only the lambda, so one missing object does not stop the
  // remaining ones from being compared.
  auto expectAt = [](const dl::SceneObject* o, const V2& p, const std::string& what) {
    ASSERT_NE(o, nullptr) << what;
    EXPECT_NEAR(o->transform().position().x, p.x, 1e-3) << what;
    EXPECT_NEAR(o->transform().position().z, p.z, 1e-3) << what;
  };
  expectAt(geo->world.find("Player"), m.playerStart.position, "player start");
  const auto nodes = geo->childrenOf("SpawnPoints");
  ASSERT_EQ(nodes.size(), m.spawnNodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i)
    expectAt(nodes[i], m.spawnNodes[i].position, m.spawnNodes[i].source);
  // The soldiers walk the waypoints in child order.
  const auto route = geo->childrenOf("WaypointPathfinder");
  ASSERT_EQ(route.size(), m.waypoints.size());
  for (std::size_t i = 0; i < route.size(); ++i)
    expectAt(route[i], m.waypoints[i].position, m.waypoints[i].source);
  const auto pickups = geo->childrenOf("Pickups");
  ASSERT_EQ(pickups.size(), m.pickups.size());
  for (std::size_t i = 0; i < pickups.size(); ++i)
    expectAt(pickups[i], m.pickups[i].position, m.pickups[i].source);
}

TEST_P(MapGeometry, SpawnersFindTheNodesByTag) {
  // The spawners take the first object tagged "WPPathfinder" and spawn at its children.
  dl::SceneObject* first = geo->world.findWithTag("WPPathfinder");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "SpawnPoints");
  EXPECT_EQ(static_cast<std::size_t>(first->transform().childCount()), geo->map.spawnNodes.size());
  for (dl::Transform* t : first->transform().children()) EXPECT_EQ(t->object().tag(), "WPPathfinder");
  // The children plus SpawnPoints itself; another tagged object elsewhere could be found first and
  // take its place.
  EXPECT_EQ(geo->world.findAllWithTag("WPPathfinder").size(), geo->map.spawnNodes.size() + 1);
}

TEST_P(MapGeometry, LossVolumeLiesUnderAllTheGround) {
  dl::SceneObject* volume = geo->world.find("/LossVolume");
  ASSERT_NE(volume, nullptr);
  auto* box = volume->getComponent<dl::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  const Vec3 top = volume->transform().position() + Vec3(0, box->size.y * 0.5f, 0);
  const double groundBottom = -geo->map.ground.thickness;
  EXPECT_LT(top.y, groundBottom - 0.5);
  // Whatever falls past any edge of the ground, well out from it, falls into the volume.
  const Vec3 mid = volume->transform().position();
  const V2 c = geo->map.compound.center;
  // Five metres past the ground's edge on each side: a ground 60 m wide is probed at 35 m from the
  // centre.
  const float hx = static_cast<float>(geo->map.ground.size.x * 0.5 + 5),
              hz = static_cast<float>(geo->map.ground.size.z * 0.5 + 5);
  for (const Vec3& p : {Vec3(c.x - hx, mid.y, c.z - hz), Vec3(c.x + hx, mid.y, c.z + hz),
                        Vec3(c.x, mid.y, c.z), Vec3(c.x + hx, mid.y, c.z - hz)}) {
    // The volume is a trigger, so the query has to ask for triggers; finding exactly one also
    // shows that no other collider reaches here.
    const auto inside = geo->physics.overlapSphere(p, 0.1f, dl::kAllLayers, true);
    ASSERT_EQ(inside.size(), 1u) << p.x << ", " << p.z;
    EXPECT_EQ(&inside[0]->object(), volume);
  }
}

TEST_P(MapGeometry, SightLinesAreOpenFromASoldiersEyeToAPlayersBody) {
  for (const SightLine& l : geo->map.sightLines) {
    const Vec3 eye(static_cast<float>(l.from.x), 2.5f, static_cast<float>(l.from.z));
    const Vec3 body(static_cast<float>(l.to.x), 1.25f, static_cast<float>(l.to.z));
    const auto hit = geo->physics.linecast(eye, body);
    EXPECT_FALSE(hit.has_value()) << l.source << " " << l.name << " is blocked by "
                                  << (hit ? test::pathOf(*hit->object) : std::string());
  }
}

TEST_P(MapGeometry, NothingPassesUnderAVehicle) {
  // A shot or a walker low along the ground meets the body, not the gap above the road.
  const auto groups = geo->childrenOf("Vehicles");
  ASSERT_EQ(groups.size(), geo->map.vehicles.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Vehicle& v = geo->map.vehicles[i];
    // The vehicle's own sideways axis in world space, so the ray meets its side whatever its turn.
    const V2 side = rotateYaw(V2{1, 0}, v.rotation);
    const Vec3 across(static_cast<float>(side.x), 0.0f, static_cast<float>(side.z));
    const Vec3 mid(static_cast<float>(v.position.x), 0.0f, static_cast<float>(v.position.z));
    // From 0.7 m off its side: nearer than anything parked beside it.
    for (float y : {0.1f, 0.3f, 0.9f}) {
      // Starts 1.6 m out and ends at the centre, so a miss means nothing solid fills that half of
      // the vehicle at this height.
      const auto hit = geo->physics.raycast(mid - across * 1.6f + Vec3(0, y, 0), across, 1.6f);
      ASSERT_TRUE(hit.has_value()) << v.source << " at height " << y;
      // The ray hits a part, whose parent is the vehicle's group; any part directly under the
      // right group will do.
      EXPECT_EQ(test::pathOf(hit->object->transform().parent()->object()), "Vehicles/" + groups[i]->name())
          << v.source << " at height " << y << ": " << test::pathOf(*hit->object);
    }
  }
}

TEST_P(MapGeometry, APitIsOpenDownToItsFloor) {
  for (const Pit& p : geo->map.pits) {
    const Vec3 middle(static_cast<float>(p.position.x), 1.0f, static_cast<float>(p.position.z));
    // Starting 1 m up, the 40 m ray reaches floors down to 39 m. A ground tile left over the pit
    // would be hit first and fail the path check.
    const auto hit = geo->physics.raycast(middle, Vec3(0, -1, 0), 40.0f);
    ASSERT_TRUE(hit.has_value()) << p.source;
    EXPECT_EQ(test::pathOf(*hit->object), "Pits/" + p.name + "/Floor") << p.source;
    EXPECT_NEAR(hit->point.y, -p.depth, 1e-3) << p.source;
  }
}

// Each test above runs once per map, so a map added to allMaps gets the full set with no change
// here.
INSTANTIATE_TEST_SUITE_P(Maps, MapGeometry, ::testing::ValuesIn(test::allMaps()), test::caseName);

}  // namespace
}  // namespace mapgen
