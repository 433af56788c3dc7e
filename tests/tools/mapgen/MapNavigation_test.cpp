// Each map's navmesh, baked from its generated static geometry with the scene's own settings the
// way a loaded scene gets it: every spawn node, waypoint, pickup, target, courtyard (rooms
// and porches included) and sight line end is on the mesh and can be walked to from the player
// start, and so can the ground outside every gate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/mapgen/MapTestSupport.h"

namespace mapgen {
namespace {

using dl::Vec3;

struct Goal {
  std::string what;
  Vec3 at;
};

std::vector<Goal> goals(const MapDescription& m) {
  std::vector<Goal> out;
  auto add = [&](const std::string& what, const V2& p) {
    out.push_back({what, Vec3(static_cast<float>(p.x), 0.0f, static_cast<float>(p.z))});
  };
  for (const Spot& s : m.spawnNodes) add(s.source, s.position);
  for (const Spot& s : m.waypoints) add(s.source, s.position);
  for (const Pickup& p : m.pickups) add(p.source, p.position);
  for (const Spot& s : m.practiceTargets) add(s.source, s.position);
  for (const Courtyard& c : m.courtyards) add(c.source + " " + c.name, c.center);
  for (const SightLine& l : m.sightLines) {
    add(l.source + " from", l.from);
    add(l.source + " to", l.to);
  }
  // Three metres out through the middle of each gate.
  const Compound& c = m.compound;
  for (const Gate& g : c.gates) {
    const double out3 = 3.0;
    switch (g.side) {
      case Side::North:
        add(g.source, V2{c.center.x + g.offset, c.center.z + c.size.z * 0.5 + out3});
        break;
      case Side::South:
        add(g.source, V2{c.center.x + g.offset, c.center.z - c.size.z * 0.5 - out3});
        break;
      case Side::East:
        add(g.source, V2{c.center.x + c.size.x * 0.5 + out3, c.center.z + g.offset});
        break;
      case Side::West:
        add(g.source, V2{c.center.x - c.size.x * 0.5 - out3, c.center.z + g.offset});
        break;
    }
  }
  return out;
}

class MapNavigation : public ::testing::TestWithParam<test::MapCase> {};

TEST_P(MapNavigation, EveryMarkerIsReachableFromThePlayerStart) {
  dl::log::setConsoleEnabled(false);
  test::GeometryWorld geo(GetParam().description);
  ASSERT_TRUE(geo.error.empty()) << geo.error;
  test::MapNav nav(geo);
  ASSERT_TRUE(nav.error.empty()) << nav.error;
  const dl::NavMesh& mesh = nav.mesh();
  ASSERT_EQ(mesh.settings().agentRadius, nav.settings().agentRadius);

  const Vec3 start = nav.start();
  ASSERT_TRUE(mesh.isOnMesh(start)) << "player start";
  std::vector<Vec3> corners;
  for (const Goal& g : goals(geo.map)) {
    EXPECT_TRUE(mesh.isOnMesh(g.at)) << g.what << " is off the navmesh";
    corners.clear();
    if (!mesh.findPath(start, g.at, corners) || corners.empty()) {
      ADD_FAILURE() << g.what << " cannot be reached";
      continue;
    }
    const Vec3 end = corners.back();
    EXPECT_LT(std::hypot(end.x - g.at.x, end.z - g.at.z), 0.35f)
        << g.what << ": the path stops at " << end.x << ", " << end.z;
  }
}

TEST_P(MapNavigation, EverySpotASoldierCanAppearAtIsOnTheNavmesh) {
  // The mission spawner puts a soldier up to a metre from its node: at the node plus a quarter
  // metre times i and j, each from -4 to 3.
  dl::log::setConsoleEnabled(false);
  test::GeometryWorld geo(GetParam().description);
  ASSERT_TRUE(geo.error.empty()) << geo.error;
  test::MapNav nav(geo);
  ASSERT_TRUE(nav.error.empty()) << nav.error;
  for (const Spot& node : geo.map.spawnNodes) {
    int failures = 0;
    for (int i = -4; i <= 3; ++i)
      for (int j = -4; j <= 3; ++j) {
        const Vec3 at(static_cast<float>(node.position.x + 0.25 * i), 0.0f,
                      static_cast<float>(node.position.z + 0.25 * j));
        if (!nav.reachable(at) && ++failures <= 2)
          ADD_FAILURE() << node.source << " + (" << 0.25 * i << ", " << 0.25 * j << ") is off the navmesh";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapNavigation, ::testing::ValuesIn(test::allMaps()), test::caseName);

}  // namespace
}  // namespace mapgen
