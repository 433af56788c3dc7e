// The committed map scenes as the game will load them: the match's template instances under
// the names the match code looks up, placed where the description says, and the description's
// extra objects carried over unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/tools/mapgen/MapTestSupport.h"

namespace mapgen {
namespace {

using json = nlohmann::ordered_json;

struct CommittedMap {
  std::string name;
  MapDescription map;
  json scene;
};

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

const json* root(const json& scene, const std::string& name) {
  for (const json& o : scene["objects"])
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

void expectAt(const json& o, const V2& p, double yaw, const std::string& what, double height = 0.0) {
  ASSERT_TRUE(o.contains("position")) << what;
  EXPECT_NEAR(o["position"][0].get<double>(), p.x, 1e-3) << what;
  EXPECT_NEAR(o["position"][1].get<double>(), height, 1e-9) << what;
  EXPECT_NEAR(o["position"][2].get<double>(), p.z, 1e-3) << what;
  const double turn = o.contains("rotation") ? o["rotation"][1].get<double>() : 0.0;
  EXPECT_NEAR(turn, yaw, 1e-3) << what;
}

TEST(CommittedScene, EveryMapHasItsScene) {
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
    int pools = 0;
    for (const json& o : m.scene["objects"]) pools += o.value("template", "") == "Match/Pool";
    EXPECT_EQ(pools, 1) << m.name;

    const json* pickups = root(m.scene, "Pickups");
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
  std::set<std::string> known{"Match/Player", "Match/Canvas", "Match/Pool", "Match/AudioEffect",
                              "Match/PracticeTarget"};
  for (const std::string& kind : pickupKinds()) known.insert("Items/" + kind);
  for (const CommittedMap& m : committedMaps()) {
    std::vector<const json*> stack;
    for (const json& o : m.scene["objects"]) stack.push_back(&o);
    std::set<const json*> extras;
    for (std::size_t i = m.scene["objects"].size() - m.map.extras.size(); i < m.scene["objects"].size(); ++i)
      extras.insert(&m.scene["objects"][i]);
    while (!stack.empty()) {
      const json* o = stack.back();
      stack.pop_back();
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
    ASSERT_GE(objects.size(), m.map.extras.size());
    const std::size_t first = objects.size() - m.map.extras.size();
    for (std::size_t i = 0; i < m.map.extras.size(); ++i)
      EXPECT_EQ(objects[first + i], m.map.extras[i]) << m.name;
  }
}

TEST(CommittedScene, MissionMapLeavesRoomForTheMatchStartUp) {
  // The component that starts a match is added to this object by the flow code's own data.
  const auto maps = committedMaps();
  const auto it =
      std::find_if(maps.begin(), maps.end(), [](const CommittedMap& m) { return m.name == "scene01a"; });
  ASSERT_NE(it, maps.end());
  const json* gameScene = root(it->scene, "GameScene");
  ASSERT_NE(gameScene, nullptr);
}

}  // namespace
}  // namespace mapgen
