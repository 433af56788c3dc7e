// The endless maps, "scene01b" to "scene06b": each carries what the endless spawner and the boss
// look up, and its navmesh, baked from the generated geometry the way a loaded scene gets it,
// joins every spot the enemies and the boss are sent between.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/mapgen/MapTestSupport.h"

namespace mapgen {
namespace {

using dl::Vec3;
using json = nlohmann::ordered_json;

// Picks the endless maps out of the committed descriptions by name, keeping their order. The test
// of the six names and the suite instantiated at the end both take their list from here. The name
// must have 8 characters, start with scene0 and end in b, which leaves only the seventh free:
// scene07b would be picked up, scene01 would not.
std::vector<test::MapCase> endlessMaps() {
  std::vector<test::MapCase> out;
  for (const test::MapCase& c : test::committedDescriptions())
    if (c.name.size() == 8 && c.name.rfind("scene0", 0) == 0 && c.name.back() == 'b') out.push_back(c);
  return out;
}

// Guards the tests below, which run once per map found: if a map were renamed or lost, they would
// simply run fewer times. The order counts, and so does an extra map.
TEST(EndlessMaps, AllSixAreThere) {
  std::vector<std::string> names;
  for (const test::MapCase& c : endlessMaps()) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"scene01b", "scene02b", "scene03b", "scene04b", "scene05b",
                                             "scene06b"}));
}

// Holds no state; it only ties the two tests below to a map case, which they read with GetParam.
class EndlessMap : public ::testing::TestWithParam<test::MapCase> {};

TEST_P(EndlessMap, CarriesTheSpawnerPoolAndBoss) {
  const ParseResult r = parseDescription(GetParam().description);
  ASSERT_FALSE(r.error.has_value()) << r.error->message;
  const MapDescription& m = r.map;
  EXPECT_EQ(m.pool, "Match/PoolEndless");
  EXPECT_GE(m.spawnNodes.size(), 8u);
  EXPECT_GE(m.waypoints.size(), 10u);
  ASSERT_TRUE(m.boss.present);
  EXPECT_GE(m.boss.patrol.size(), 4u);
  ASSERT_TRUE(m.spawner.present);
  EXPECT_EQ(m.spawner.name, "SpawEnemy");
  // Exactly one component, and an ASSERT because the next line takes a reference to it.
  ASSERT_EQ(m.spawner.components.size(), 1u);
  const json& spawner = m.spawner.components[0];
  EXPECT_EQ(spawner["type"], "SpawEnemy");
  // The whole object is compared, so a missing, extra or changed item path fails.
  EXPECT_EQ(spawner["fields"], json::parse(R"({"itemPistol": "Items/Pistol", "itemM4a1Panadin": "Items/AK47",
    "itemM4a1Beast": "Items/M4A1", "itemM4a1DK": "Items/MA412", "item2Gun": "Items/TwoGun",
    "itemShotGun": "Items/ShotGun", "itemGrenade": "Items/Pumpkin", "itemBlood": "Items/FirstAidKit"})"));
  // The match start-up, as on the mission maps.
  bool gameScene = false;
  // value returns an empty string for an extra without a name. The parser has already refused
  // extras that are not objects, on which value would throw.
  for (const json& e : m.extras) gameScene = gameScene || e.value("name", "") == "GameScene";
  EXPECT_TRUE(gameScene);
  // What falls off the ground or into a pit ends the match.
  ASSERT_EQ(m.lossVolume.components.size(), 1u);
  EXPECT_EQ(m.lossVolume.components[0]["type"], "GameLost");
  // A map without pits passes; a pit that exists must have GameLost as its only component.
  for (const Pit& p : m.pits) {
    ASSERT_EQ(p.components.size(), 1u) << p.source;
    EXPECT_EQ(p.components[0]["type"], "GameLost") << p.source;
  }
}

struct Stop {
  std::string what;
  Vec3 at;
};

// Tries every ordered pair, so a way that works in one direction only is still found. With the
// minimum counts from the test above there are 2 + 8 + 10 + 4 = 24 stops, or 552 paths.
TEST_P(EndlessMap, EverySpotReachesEveryOther) {
  dl::log::setConsoleEnabled(false);
  test::GeometryWorld geo(GetParam().description);
  ASSERT_TRUE(geo.error.empty()) << geo.error;
  test::MapNav nav(geo);
  ASSERT_TRUE(nav.error.empty()) << nav.error;
  const dl::NavMesh& mesh = nav.mesh();
  const MapDescription& m = geo.map;
  std::vector<Stop> stops;
  auto add = [&](const std::string& what, const V2& p) {
    // Spots carry no height, so all are looked up at y = 0.
    stops.push_back({what, Vec3(static_cast<float>(p.x), 0.0f, static_cast<float>(p.z))});
  };
  add("the player start", m.playerStart.position);
  add("the boss start", m.boss.position);
  for (const Spot& s : m.spawnNodes) add("spawn node " + s.source, s.position);
  for (const Spot& s : m.waypoints) add("waypoint " + s.source, s.position);
  for (const Spot& s : m.boss.patrol) add("patrol point " + s.source, s.position);
  for (const Stop& s : stops) EXPECT_TRUE(mesh.isOnMesh(s.at)) << s.what << " is off the navmesh";
  std::vector<Vec3> corners;
  int failures = 0;
  // Both loops stop after 10 failures, since one cut-off spot fails against all the others and
  // would flood the output.
  for (std::size_t i = 0; i < stops.size() && failures < 10; ++i)
    for (std::size_t j = 0; j < stops.size() && failures < 10; ++j) {
      if (i == j) continue;
      corners.clear();
      // A path without corners counts as not found, which also keeps corners.back() below from
      // reading an empty vector.
      const bool found = mesh.findPath(stops[i].at, stops[j].at, corners) && !corners.empty();
      // A path may be found and still stop short, so its last corner is measured against the goal,
      // in x and z only. Being 0.2 off on both axes gives about 0.28 and passes; 0.3 and 0.2 give
      // about 0.36 and fail. INFINITY makes a missing path fail the same comparison.
      const float miss =
          found ? std::hypot(corners.back().x - stops[j].at.x, corners.back().z - stops[j].at.z) : INFINITY;
      if (miss >= 0.35f) {
        ++failures;
        ADD_FAILURE() << "no path from " << stops[i].what << " to " << stops[j].what
                      << (found ? " (it stops " + std::to_string(miss) + " m short)" : "");
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EndlessMap, ::testing::ValuesIn(endlessMaps()), test::caseName);

}  // namespace
}  // namespace mapgen
