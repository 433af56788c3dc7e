// What the two forms of a scene hold: the full one names the templates and carries the game's
// own objects and components; the geometry-only one builds from engine types alone.
#include "tools/mapgen/SceneWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/mapgen/MapTestSupport.h"
#include "tools/mapgen/Generator.h"

namespace mapgen {
namespace {

using json = nlohmann::ordered_json;

void walk(const json& objects, std::vector<const json*>& out) {
  for (const json& o : objects) {
    out.push_back(&o);
    if (o.contains("children")) walk(o["children"], out);
  }
}

std::vector<const json*> everyObject(const json& scene) {
  std::vector<const json*> out;
  walk(scene["objects"], out);
  return out;
}

const json* named(const std::vector<const json*>& objects, const std::string& name) {
  for (const json* o : objects)
    if (o->value("name", "") == name) return o;
  return nullptr;
}

std::string componentTypes(const json& o) {
  std::string out;
  for (const json& c : o.value("components", json::array())) out += c["type"].get<std::string>() + " ";
  return out;
}

class SceneForms : public ::testing::Test {
 protected:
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
  for (const json* o : objects) EXPECT_FALSE(o->contains("template")) << o->dump();
  EXPECT_EQ(named(objects, "GameScene"), nullptr);
  ASSERT_NE(named(objects, "LossVolume"), nullptr);
  EXPECT_EQ(componentTypes(*named(objects, "LossVolume")), "BoxCollider ");
  // Stand-ins keep the names and poses, the pool its template's own name.
  const json* player = named(objects, "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["position"], json::parse("[0, 1.25, -15]"));
  EXPECT_NE(named(objects, "Pool"), nullptr);
  EXPECT_NE(named(objects, "ItemAK47"), nullptr);
}

TEST(SceneText, NumbersAreRoundedAndWholeOnesPrintedPlain) {
  // A house turned a third of a turn lands its parts on long fractions; none may leak out at
  // full precision, and -0 must not appear (the bytes are compared with the committed scene).
  const Generated g =
      generateScene(test::patched(R"([{"op": "add", "path": "/houses/1/rotation", "value": 120}])"));
  ASSERT_FALSE(g.error.has_value()) << g.error->message;
  EXPECT_EQ(g.scene.find("-0,"), std::string::npos);
  EXPECT_EQ(g.scene.find("-0]"), std::string::npos);
  EXPECT_EQ(g.scene.find(".0,"), std::string::npos);
  for (std::size_t dot = g.scene.find('.'); dot != std::string::npos; dot = g.scene.find('.', dot + 1)) {
    std::size_t digits = 0;
    while (dot + 1 + digits < g.scene.size() &&
           std::isdigit(static_cast<unsigned char>(g.scene[dot + 1 + digits])))
      ++digits;
    EXPECT_LE(digits, 4u) << g.scene.substr(dot > 10 ? dot - 10 : 0, 24);
  }
}

}  // namespace
}  // namespace mapgen
