// What the two forms of a scene hold: the full one names the templates and carries the game's
// own objects and components; the geometry-only one builds from engine types alone.
#include "tools/mapgen/SceneWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/mapgen/MapTestSupport.h"
#include "tools/mapgen/Generator.h"

namespace mapgen {
namespace {

using json = nlohmann::ordered_json;

// Depth-first, each parent before its children, so the collected order is that of the scene text.
// The pointers aim into the caller's json and own nothing.
void walk(const json& objects, std::vector<const json*>& out) {
  for (const json& o : objects) {
    out.push_back(&o);
    if (o.contains("children")) walk(o["children"], out);
  }
}

// The result borrows from the scene, which must therefore stay alive and unchanged while the
// pointers are used. Callers keep the parsed scene in a named variable for this reason.
std::vector<const json*> everyObject(const json& scene) {
  std::vector<const json*> out;
  walk(scene["objects"], out);
  return out;
}

// Gives the first match in the order of walk, at any depth, so where several objects share a name
// the later ones have to be found another way. Null means no match; tests assert on that before
// they dereference.
const json* named(const std::vector<const json*>& objects, const std::string& name) {
  for (const json* o : objects)
    if (o->value("name", "") == name) return o;
  return nullptr;
}

// Each type is followed by a space, the last one too, so expected strings end in a space: a
// collider followed by GameLost reads "BoxCollider GameLost ". An object without components gives
// an empty string. The order of the components counts in the comparison.
std::string componentTypes(const json& o) {
  std::string out;
  for (const json& c : o.value("components", json::array())) out += c["type"].get<std::string>() + " ";
  return out;
}

class SceneForms : public ::testing::Test {
 protected:
  // The base map has neither a lossVolume nor extras, so both adds create new members. GameLost
  // and GameScene stand for components that the engine types do not include.
  const std::string description = test::patched(R"([
    {"op": "add", "path": "/lossVolume", "value": {"components": [{"type": "GameLost"}]}},
    {"op": "add", "path": "/extras", "value": [{"name": "GameScene", "components": [{"type": "GameScene"}]}]}])");
};

TEST_F(SceneForms, FullSceneCarriesTheGamesOwnParts) {
  const Generated g = generateScene(description);
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  const json scene = json::parse(g.scene);
  const auto objects = everyObject(scene);
  ASSERT_NE(named(objects, "LossVolume"), nullptr);
  // The description lists only GameLost; the generator puts its own BoxCollider in front of it.
  EXPECT_EQ(componentTypes(*named(objects, "LossVolume")), "BoxCollider GameLost ");
  ASSERT_NE(named(objects, "GameScene"), nullptr);
  EXPECT_EQ(componentTypes(*named(objects, "GameScene")), "GameScene ");
  ASSERT_NE(named(objects, "Player"), nullptr);
  EXPECT_EQ(named(objects, "Player")->value("template", ""), "Match/Player");
}

TEST_F(SceneForms, GeometryOnlyKeepsTheirPlacesAndDropsTheRest) {
  WriteOptions options;
  options.geometryOnly = true;
  const Generated g = generateScene(description, options);
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  const json scene = json::parse(g.scene);
  const auto objects = everyObject(scene);
  // The list holds nested objects as well as roots, so a template reference left at any depth
  // fails here.
  for (const json* o : objects) EXPECT_FALSE(o->contains("template")) << o->dump();
  EXPECT_EQ(named(objects, "GameScene"), nullptr);
  ASSERT_NE(named(objects, "LossVolume"), nullptr);
  // The same volume as in the full scene: the collider stays and the component from the
  // description goes.
  EXPECT_EQ(componentTypes(*named(objects, "LossVolume")), "BoxCollider ");
  // Stand-ins keep the names and poses, the pool its template's own name.
  const json* player = named(objects, "Player");
  ASSERT_NE(player, nullptr);
  // The start [0, -15] in the description is an x and z pair; the generator supplies the height,
  // 1.25. The json comparison is by numeric value, so 0 and 0.0 would be equal.
  EXPECT_EQ((*player)["position"], json::parse("[0, 1.25, -15]"));
  EXPECT_NE(named(objects, "Pool"), nullptr);
  EXPECT_NE(named(objects, "ItemAK47"), nullptr);
}

class TownForms : public ::testing::Test {
 protected:
  // Patches the town map instead of the base map. Array indexes in a patch count from zero, so
  // /pits/1 is "Pool", between "Dry" and "Next"; reordering the pits in the fixture would move the
  // component to another pit.
  std::string description() const {
    nlohmann::ordered_json base = nlohmann::ordered_json::parse(test::kTownMap);
    return base
        .patch(json::parse(R"([
      {"op": "add", "path": "/spawner/components", "value": [{"type": "SpawEnemyMission", "fields": {"timePerMission": 300}}]},
      {"op": "add", "path": "/pits/1/components", "value": [{"type": "GameLost"}]}])"))
        .dump();
  }
};

TEST_F(TownForms, SpawnerAndPitVolumesCarryTheirComponentsInTheFullScene) {
  const Generated g = generateScene(description());
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  const json scene = json::parse(g.scene);
  const auto objects = everyObject(scene);
  const json* spawner = named(objects, "SpawEnemyMission");
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(componentTypes(*spawner), "SpawEnemyMission ");
  EXPECT_EQ((*spawner)["components"][0]["fields"]["timePerMission"], 300);
  // The spawner's [3, 3] in the description becomes x and z, with y at ground level.
  EXPECT_EQ((*spawner)["position"], json::parse("[3, 0, 3]"));
  // The pool's volume has the component; the other pits' and the one under the ground have none.
  const json* pits = named(objects, "Pits");
  ASSERT_NE(pits, nullptr);
  for (const json& pit : (*pits)["children"]) {
    // Relies on the volume being the last child of its pit. The name check that follows stops the
    // test if another part is ever appended after it.
    const json& volume = pit["children"].back();
    ASSERT_EQ(volume.value("name", ""), "LossVolume") << pit["name"];
    EXPECT_EQ(componentTypes(volume), pit["name"] == "Pool" ? "BoxCollider GameLost " : "BoxCollider ")
        << pit["name"];
  }
  ASSERT_NE(named(objects, "LossVolume"), nullptr);
  // One volume for each of the three pits plus the one under the ground makes 4. The comparison
  // adds 1 for a match and 0 otherwise.
  int volumes = 0;
  for (const json* o : objects) volumes += o->value("name", "") == "LossVolume";
  EXPECT_EQ(volumes, 4);
}

TEST_F(TownForms, GeometryOnlyKeepsTheEmptySpawnerAndTheEngineEffects) {
  WriteOptions options;
  options.geometryOnly = true;
  const Generated g = generateScene(description(), options);
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  const json scene = json::parse(g.scene);
  const auto objects = everyObject(scene);
  const json* spawner = named(objects, "SpawEnemyMission");
  ASSERT_NE(spawner, nullptr);
  // The key itself must be absent; an empty components array would fail.
  EXPECT_FALSE(spawner->contains("components"));
  for (const json* o : objects)
    EXPECT_EQ(componentTypes(*o).find("GameLost"), std::string::npos) << o->dump();
  // The fire's flames and light, and the lamp's light: engine parts, so they stay.
  const json* flames = named(objects, "Flames");
  ASSERT_NE(flames, nullptr);
  EXPECT_EQ(componentTypes(*flames), "ParticleSystem ");
  int pointLights = 0;
  for (const json* o : objects)
    for (const json& c : o->value("components", json::array()))
      if (c["type"] == "Light" && c["fields"]["type"] == 1) {
        ++pointLights;
        EXPECT_GT(c["fields"]["range"].get<double>(), 0.0);
      }
  // The town map has one fire and one lamp, each giving one light of this type. Adding either to
  // the fixture changes the count.
  EXPECT_EQ(pointLights, 2);
}

// An endless map: its own pool template, and the boss with its patrol points.
class EndlessForms : public ::testing::Test {
 protected:
  const std::string description = test::patched(R"([
    {"op": "add", "path": "/pool", "value": "Match/PoolEndless"},
    {"op": "add", "path": "/boss", "value": {"position": [-3, 12], "rotation": 90,
                                             "patrol": [[-4, 0], [5, 0], [0, 12]]}}])");
};

// The object a scene path names, from the scene's roots down.
const json* atPath(const json& scene, const std::string& path) {
  // Goes down one level per path segment. For "BossPatrol/Point3" the first slash is at 10, so the
  // root list is searched for "BossPatrol" and from becomes 11; then no slash is left, min turns
  // npos into the length 17, and the match for "Point3" is returned. Among siblings with the same
  // name the last one wins, unlike in named.
  const json* list = &scene["objects"];
  const json* found = nullptr;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    found = nullptr;
    for (const json& o : *list)
      if (o.value("name", "") == name) found = &o;
    if (!found) return nullptr;
    if (slash == path.size()) return found;
    // More segments remain but this object has nothing below it, so the path leads nowhere.
    if (!found->contains("children")) return nullptr;
    list = &(*found)["children"];
    from = slash + 1;
  }
  return found;
}

TEST_F(EndlessForms, TheBossIsATemplateInstanceWhosePatrolPointsAtTheMarkers) {
  const Generated g = generateScene(description);
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  const json scene = json::parse(g.scene);
  const auto objects = everyObject(scene);
  const json* boss = named(objects, "BigBoss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->value("template", ""), "Enemies/BigBoss");
  EXPECT_EQ((*boss)["position"], json::parse("[-3, 0, 12]"));
  EXPECT_EQ((*boss)["rotation"], json::parse("[0, 90, 0]"));
  // Has to come before the indexing below: reading a missing key of a const json is undefined
  // behaviour, not a null result.
  ASSERT_TRUE(boss->contains("overrides"));
  ASSERT_EQ((*boss)["overrides"].size(), 1u);
  const json& o = (*boss)["overrides"][0];
  EXPECT_FALSE(o.contains("path"));  // the template's root
  EXPECT_EQ(o["component"], "AIBigBoss");
  const json& refs = o["fields"]["patrolPos"];
  ASSERT_EQ(refs.size(), 3u);
  // The x and z pairs of the patrol in the fixture's patch, in the same order, since the
  // references must keep the order of the route.
  const double expected[3][2] = {{-4, 0}, {5, 0}, {0, 12}};
  for (std::size_t i = 0; i < 3; ++i) {
    const json* point = atPath(scene, refs[i].get<std::string>());
    ASSERT_NE(point, nullptr) << refs[i];
    EXPECT_EQ((*point)["position"], json::array({expected[i][0], 0, expected[i][1]})) << refs[i];
    EXPECT_FALSE(point->contains("components")) << refs[i];
  }
  // The boss comes after every marker it points at, and after the pool.
  std::vector<std::string> order;
  // The pool instance carries no name of its own, so it is listed by its template; the boss has
  // both and is listed by name.
  for (const json& root : scene["objects"]) order.push_back(root.value("name", root.value("template", "")));
  // A name that is not found gives order.size(), beyond the real positions, so a missing marker
  // root or pool fails the comparisons below.
  const auto index = [&](const std::string& n) {
    return std::find(order.begin(), order.end(), n) - order.begin();
  };
  EXPECT_LT(index("BossPatrol"), index("BigBoss"));
  EXPECT_LT(index("Match/PoolEndless"), index("BigBoss"));
}

TEST_F(EndlessForms, ThePoolTemplateIsTheDescriptionsOrTheMissionOne) {
  // One description that sets a pool and one that leaves it out, to cover both the override and
  // the default.
  const struct {
    std::string description;
    const char* pool;
  } cases[] = {{description, "Match/PoolEndless"}, {test::kBaseMap, "Match/Pool"}};
  for (const auto& c : cases) {
    const Generated g = generateScene(c.description);
    ASSERT_FALSE(g.error.has_value()) << g.error->message;
    int pools = 0;
    const json scene = json::parse(g.scene);
    for (const json* o : everyObject(scene)) {
      const std::string t = o->value("template", "");
      // A prefix match, so it counts "Match/Pool" and "Match/PoolEndless" alike. A scene holding
      // the default pool beside the chosen one would count 2 and fail.
      if (t.rfind("Match/Pool", 0) == 0) {
        ++pools;
        EXPECT_EQ(t, c.pool);
      }
    }
    EXPECT_EQ(pools, 1) << c.pool;
  }
}

TEST_F(EndlessForms, WithoutABossThereIsNoBossNorPatrol) {
  const Generated g = generateScene(test::kBaseMap);
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  const json scene = json::parse(g.scene);
  const auto objects = everyObject(scene);
  EXPECT_EQ(named(objects, "BigBoss"), nullptr);
  EXPECT_EQ(named(objects, "BossPatrol"), nullptr);
}

TEST_F(EndlessForms, GeometryOnlyKeepsTheBossPlaceWithoutItsTemplateParts) {
  WriteOptions options;
  options.geometryOnly = true;
  const Generated g = generateScene(description, options);
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  const json scene = json::parse(g.scene);
  const auto objects = everyObject(scene);
  const json* boss = named(objects, "BigBoss");
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(boss->contains("template"));
  EXPECT_FALSE(boss->contains("overrides"));
  EXPECT_NE(named(objects, "PoolEndless"), nullptr);
  // Points are numbered from 1, so Point3 is the last of the three patrol entries.
  EXPECT_NE(atPath(scene, "BossPatrol/Point3"), nullptr);
  // And the engine builds it with none of the boss's own types registered.
  test::GeometryWorld geo(description);
  // A failed parse, generation or build leaves its message here and the world incomplete, so the
  // text is printed with the failure.
  EXPECT_TRUE(geo.error.empty()) << geo.error;
  EXPECT_NE(geo.world.find("BossPatrol/Point2"), nullptr);
  EXPECT_NE(geo.world.find("BigBoss"), nullptr);
}

TEST(SceneText, NumbersAreRoundedAndWholeOnesPrintedPlain) {
  // A house turned a third of a turn lands its parts on long fractions; none may leak out at
  // full precision, and -0 must not appear (the bytes are compared with the committed scene).
  const Generated g =
      generateScene(test::patched(R"([{"op": "add", "path": "/houses/1/rotation", "value": 120}])"));
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  // With the comma or bracket included, only a whole negative zero matches; a value such as -0.5
  // passes.
  EXPECT_EQ(g.scene.find("-0,"), std::string::npos);
  EXPECT_EQ(g.scene.find("-0]"), std::string::npos);
  EXPECT_EQ(g.scene.find(".0,"), std::string::npos);
  // Visits each dot in the text and counts the digits right after it. The sine of 120 degrees,
  // 0.8660254 unrounded, would count 7 and fail, while 0.866 counts 3.
  for (std::size_t dot = g.scene.find('.'); dot != std::string::npos; dot = g.scene.find('.', dot + 1)) {
    std::size_t digits = 0;
    while (dot + 1 + digits < g.scene.size() &&
           std::isdigit(static_cast<unsigned char>(g.scene[dot + 1 + digits])))
      ++digits;
    // Shows up to 24 characters around the number. The test on dot keeps the unsigned subtraction
    // from wrapping near the start of the text.
    EXPECT_LE(digits, 4u) << g.scene.substr(dot > 10 ? dot - 10 : 0, 24);
  }
}

}  // namespace
}  // namespace mapgen
