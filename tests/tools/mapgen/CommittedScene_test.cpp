// The committed map scenes as the game will load them: the match's template instances under
// the names the match code looks up, placed where the description says, and the description's
// extra objects carried over unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/mapgen/MapTestSupport.h"

namespace mapgen {
namespace {

using json = nlohmann::ordered_json;

// A parsed description beside the scene JSON of the same name, so the tests can hold one against
// the other.
struct CommittedMap {
  std::string name;
  MapDescription map;
  json scene;
};

// Pairs each description with its scene file. A description without a scene is left out, so loops
// over the result don't notice it; EveryMapHasItsScene does. A parse error is recorded as a
// failure, but the map is still added.
std::vector<CommittedMap> committedMaps() {
  std::vector<CommittedMap> out;
  for (const test::MapCase& c : test::committedDescriptions()) {
    const std::filesystem::path scene = std::string(DUSTLINE_ASSET_DIR) + "/scenes/" + c.name + ".json";
    if (!std::filesystem::exists(scene)) continue;
    const ParseResult parsed = parseDescription(c.description);
    EXPECT_FALSE(parsed.error.has_value()) << c.name;
    out.push_back({c.name, parsed.map, json::parse(test::readFile(scene))});
  }
  return out;
}

// Searches the top-level objects only, and the first match wins. The pointer refers into the given
// scene, so it must not outlive it; null means no such object.
const json* root(const json& scene, const std::string& name) {
  for (const json& o : scene["objects"])
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// Scene positions are [x, y, z], while the description's points have only x and z, so the height
// comes separately and defaults to the ground. An ASSERT here leaves only this helper; the calling
// test carries on.
void expectAt(const json& o, const V2& p, double yaw, const std::string& what, double height = 0.0) {
  ASSERT_TRUE(o.contains("position")) << what;
  EXPECT_NEAR(o["position"][0].get<double>(), p.x, 1e-3) << what;
  EXPECT_NEAR(o["position"][1].get<double>(), height, 1e-9) << what;
  EXPECT_NEAR(o["position"][2].get<double>(), p.z, 1e-3) << what;
  // A missing rotation counts as a yaw of 0, so an unturned object may leave the field out.
  const double turn = o.contains("rotation") ? o["rotation"][1].get<double>() : 0.0;
  EXPECT_NEAR(turn, yaw, 1e-3) << what;
}

TEST(CommittedScene, EveryMapHasItsScene) {
  // Without this, an empty list would let the loops of the other tests pass with nothing checked.
  EXPECT_FALSE(committedMaps().empty());
  for (const test::MapCase& c : test::committedDescriptions()) {
    EXPECT_TRUE(std::filesystem::exists(std::string(DUSTLINE_ASSET_DIR) + "/scenes/" + c.name + ".json"))
        << c.name;
  }
}

TEST(CommittedScene, HoldsTheMatchTemplatesUnderTheirNames) {
  for (const CommittedMap& m : committedMaps()) {
    const json* player = root(m.scene, "Player");
    ASSERT_NE(player, nullptr) << m.name;
    EXPECT_EQ(player->value("template", ""), "Match/Player") << m.name;
    expectAt(*player, m.map.playerStart.position, m.map.playerStart.rotation, m.name + " player",
             m.map.playerStart.height);
    for (const auto& [name, path] :
         {std::pair{"Canvas", "Match/Canvas"}, {"AudioEffect", "Match/AudioEffect"}}) {
      const json* o = root(m.scene, name);
      ASSERT_NE(o, nullptr) << m.name << " " << name;
      EXPECT_EQ(o->value("template", ""), path) << m.name;
    }
    // The pool is found by its template rather than its name, because each description picks its
    // own. Exactly one object may use it.
    int pools = 0;
    for (const json& o : m.scene["objects"]) pools += o.value("template", "") == m.map.pool;
    EXPECT_EQ(pools, 1) << m.name;

    const json* boss = root(m.scene, "BigBoss");
    const json* patrol = root(m.scene, "BossPatrol");
    // A map without a boss must have neither the boss nor its patrol group, so a leftover of
    // either one fails.
    if (!m.map.boss.present) {
      EXPECT_EQ(boss, nullptr) << m.name;
      EXPECT_EQ(patrol, nullptr) << m.name;
    } else {
      ASSERT_NE(boss, nullptr) << m.name;
      EXPECT_EQ(boss->value("template", ""), "Enemies/BigBoss") << m.name;
      expectAt(*boss, m.map.boss.position, m.map.boss.rotation, m.name + " boss");
      ASSERT_NE(patrol, nullptr) << m.name;
      ASSERT_EQ((*patrol)["children"].size(), m.map.boss.patrol.size()) << m.name;
      // The boss's first override must list its patrol points in the description's order, each as
      // a path through the group: a child named "A" has to appear as "BossPatrol/A".
      const json& refs = (*boss)["overrides"][0]["fields"]["patrolPos"];
      ASSERT_EQ(refs.size(), m.map.boss.patrol.size()) << m.name;
      for (std::size_t i = 0; i < m.map.boss.patrol.size(); ++i) {
        const json& point = (*patrol)["children"][i];
        // Patrol points carry no facing of their own, so a yaw of 0 is expected.
        expectAt(point, m.map.boss.patrol[i].position, 0.0, m.map.boss.patrol[i].source);
        EXPECT_EQ(refs[i], "BossPatrol/" + point["name"].get<std::string>()) << m.name;
      }
    }

    const json* pickups = root(m.scene, "Pickups");
    // With no pickups the group itself must be absent; an empty "Pickups" object would fail.
    if (m.map.pickups.empty()) {
      EXPECT_EQ(pickups, nullptr);
    } else {
      ASSERT_NE(pickups, nullptr) << m.name;
      ASSERT_EQ((*pickups)["children"].size(), m.map.pickups.size()) << m.name;
      for (std::size_t i = 0; i < m.map.pickups.size(); ++i) {
        const json& p = (*pickups)["children"][i];
        EXPECT_EQ(p.value("template", ""), "Items/" + m.map.pickups[i].kind) << m.name;
        expectAt(p, m.map.pickups[i].position, m.map.pickups[i].rotation, m.map.pickups[i].source);
      }
    }
    const json* targets = root(m.scene, "PracticeTargets");
    // Unlike the pickups, a missing group simply counts as zero targets, so a map without targets
    // passes whether or not the group is there.
    const std::size_t targetCount = targets ? (*targets)["children"].size() : 0;
    ASSERT_EQ(targetCount, m.map.practiceTargets.size()) << m.name;
    for (std::size_t i = 0; i < targetCount; ++i) {
      const json& t = (*targets)["children"][i];
      EXPECT_EQ(t.value("template", ""), "Match/PracticeTarget") << m.name;
      expectAt(t, m.map.practiceTargets[i].position, m.map.practiceTargets[i].rotation,
               m.map.practiceTargets[i].source);
    }
  }
}

TEST(CommittedScene, NamesOnlyTheTemplatesTheGameProvides) {
  std::set<std::string> known{"Match/Player",      "Match/Canvas",      "Match/Pool",
                              "Match/PoolEndless", "Match/AudioEffect", "Match/PracticeTarget",
                              "Enemies/BigBoss"};
  for (const std::string& kind : pickupKinds()) known.insert("Items/" + kind);
  for (const CommittedMap& m : committedMaps()) {
    // A stack of pointers walks the whole object tree, so templates nested in groups such as the
    // pickups are checked as well. The pointers stay valid because the scene is not changed
    // meanwhile.
    std::vector<const json*> stack;
    for (const json& o : m.scene["objects"]) stack.push_back(&o);
    std::set<const json*> extras;
    // The extras are the last objects of the scene: with 12 objects and 3 extras, indices 9 to 11.
    // They are remembered by address, so an equal object elsewhere is still checked.
    for (std::size_t i = m.scene["objects"].size() - m.map.extras.size(); i < m.scene["objects"].size(); ++i)
      extras.insert(&m.scene["objects"][i]);
    while (!stack.empty()) {
      const json* o = stack.back();
      stack.pop_back();
      // Skipping before the children are pushed exempts everything below an extra too.
      if (extras.count(o)) continue;  // copied as written
      if (o->contains("template")) {
        EXPECT_EQ(known.count((*o)["template"].get<std::string>()), 1u) << m.name;
      }
      if (o->contains("children"))
        for (const json& c : (*o)["children"]) stack.push_back(&c);
    }
  }
}

TEST(CommittedScene, CarriesTheExtraObjectsAsWritten) {
  for (const CommittedMap& m : committedMaps()) {
    const json& objects = m.scene["objects"];
    // Keeps the unsigned subtraction below from wrapping round.
    ASSERT_GE(objects.size(), m.map.extras.size());
    const std::size_t first = objects.size() - m.map.extras.size();
    // Extras must keep their order, and since ordered_json compares objects as sequences, the
    // order of their keys has to match as well.
    for (std::size_t i = 0; i < m.map.extras.size(); ++i)
      EXPECT_EQ(objects[first + i], m.map.extras[i]) << m.name;
  }
}

// The three mission maps, each in its committed form.
class MissionMap : public ::testing::TestWithParam<std::string> {
 protected:
  // The fatal check at the end stops the test body from running when the map is missing, so the
  // tests can dereference the pointer without checking it again.
  void SetUp() override {
    for (CommittedMap& m : committedMaps())
      if (m.name == GetParam()) map = std::make_unique<CommittedMap>(std::move(m));
    ASSERT_NE(map, nullptr) << GetParam() << " has no description or no scene";
  }
  std::unique_ptr<CommittedMap> map;
};

TEST_P(MissionMap, HoldsWhatTheMissionRulesLookUp) {
  // The match start-up, the heads-up display (its countdown text), the spawner the soldiers
  // report to, and the spawn nodes the spawner finds by tag.
  ASSERT_NE(root(map->scene, "GameScene"), nullptr);
  const json* canvas = root(map->scene, "Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->value("template", ""), "Match/Canvas");
  const json* spawner = root(map->scene, "SpawEnemyMission");
  ASSERT_NE(spawner, nullptr);
  const Spawner& s = map->map.spawner;
  ASSERT_TRUE(s.present);
  // A spawner without a position of its own belongs at the compound's centre: with the centre at x
  // 10, z -4, the scene must say [10, 0, -4].
  const V2 at = s.position.value_or(map->map.compound.center);
  // A scene object with no position is read as standing at the origin.
  const json place = spawner->value("position", json::array({0, 0, 0}));
  EXPECT_NEAR(place[0].get<double>(), at.x, 1e-3);
  EXPECT_EQ(place[1].get<double>(), 0.0);
  EXPECT_NEAR(place[2].get<double>(), at.z, 1e-3);
  const json written = spawner->value("components", json::array());
  EXPECT_EQ(written, json(s.components));
  const json* nodes = root(map->scene, "SpawnPoints");
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(nodes->value("tag", ""), "WPPathfinder");
}

TEST_P(MissionMap, SpawnNodesSpreadOverTheMap) {
  // More nodes than soldiers alive at once at the first levels, and over most of the compound
  // each way, so soldiers come from everywhere rather than from one corner.
  const MapDescription& m = map->map;
  ASSERT_GE(m.spawnNodes.size(), 6u);
  // The box starts inside out, so the first node sets both corners and each later one can only
  // widen it.
  V2 lo{1e9, 1e9}, hi{-1e9, -1e9};
  for (const Spot& n : m.spawnNodes) {
    lo = V2{std::min(lo.x, n.position.x), std::min(lo.z, n.position.z)};
    hi = V2{std::max(hi.x, n.position.x), std::max(hi.z, n.position.z)};
  }
  // The spread must reach 60% of the compound on each axis separately: a compound 100 by 50 needs
  // nodes at least 60 apart in x and 30 in z.
  EXPECT_GE(hi.x - lo.x, 0.6 * m.compound.size.x);
  EXPECT_GE(hi.z - lo.z, 0.6 * m.compound.size.z);
}

TEST_P(MissionMap, HasALossVolumeInsideTheWalls) {
  // Besides the one under the ground: a pit or water a player or a soldier can walk into.
  const MapDescription& m = map->map;
  ASSERT_FALSE(m.pits.empty());
  const json* pits = root(map->scene, "Pits");
  ASSERT_NE(pits, nullptr);
  ASSERT_EQ((*pits)["children"].size(), m.pits.size());
  for (std::size_t i = 0; i < m.pits.size(); ++i) {
    const Pit& p = m.pits[i];
    // Only the pit's position is tested, not its extent. The bound is strict: with a size of 80
    // around 0, 39.9 passes and 40 fails.
    EXPECT_LT(std::abs(p.position.x - m.compound.center.x), m.compound.size.x * 0.5) << p.source;
    EXPECT_LT(std::abs(p.position.z - m.compound.center.z), m.compound.size.z * 0.5) << p.source;
    // The volume is expected as the last child of its pit, so anything added after it there breaks
    // this check.
    const json& volume = (*pits)["children"][i]["children"].back();
    EXPECT_EQ(volume.value("name", ""), "LossVolume") << p.source;
  }
  EXPECT_NE(root(map->scene, "LossVolume"), nullptr);
}

// Runs every MissionMap test once per name; a name must match a committed description exactly or
// SetUp fails.
INSTANTIATE_TEST_SUITE_P(Maps, MissionMap, ::testing::Values("scene01a", "scene02a", "scene03a"));

TEST(CommittedScene, TheCitySquareHasASightLineAcrossIt) {
  // A first-level soldier sees 40 m: across the square it sees a player 35 m away and more.
  const auto maps = committedMaps();
  const auto it =
      std::find_if(maps.begin(), maps.end(), [](const CommittedMap& m) { return m.name == "scene02a"; });
  ASSERT_NE(it, maps.end());
  bool found = false;
  for (const SightLine& l : it->map.sightLines) {
    const double length = std::hypot(l.to.x - l.from.x, l.to.z - l.from.z);
    // One line within the range is enough, both ends included. A line from (0, 0) to (21, 28) is
    // exactly 35 long and counts; one of 41 does not.
    found |= length >= 35.0 && length <= 40.0;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace mapgen
