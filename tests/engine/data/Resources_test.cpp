// Scenes and templates from data: building, references, overrides, scene switches and the
// errors a broken file must give.
#include "engine/data/Resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/FieldText.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Runs Resources and World together over JSON files in a temporary folder and checks the objects
// built, the last error or the log. Gun has fields of the kinds the tests set and counts its
// onCreate calls in a static. The fixture writes three scenes and one template that work; tests
// add broken or odd files beside them and load those by name. loadSceneNow switches at once, while
// queued and asynchronous loads move on with world.tick.
class Gun : public Behaviour {
  DL_COMPONENT(Gun)
 public:
  int damage = 10;
  float rate = 0.1f;
  std::string fireClip = "shoot";
  SceneObject* muzzle = nullptr;
  Gun* partner = nullptr;
  // The default holds one element so that loading [1, 2, 3] shows whether the list is replaced or
  // added to.
  std::vector<int> magazine{30};
  Vec4 tint{1, 1, 1, 1};
  bool automatic = false;
  // Shared by the whole test program, so SetUp must set it back to 0. It counts onCreate calls
  // rather than constructions, which tells live objects from prototypes.
  static inline int created = 0;

 protected:
  void onCreate() override { ++created; }
};
DL_REGISTER_COMPONENT(Gun, Behaviour) {
  t.field("damage", &Gun::damage);
  t.field("rate", &Gun::rate);
  t.field("fireClip", &Gun::fireClip);
  t.field("muzzle", &Gun::muzzle);
  t.field("partner", &Gun::partner);
  t.field("magazine", &Gun::magazine);
  t.field("tint", &Gun::tint);
  t.field("automatic", &Gun::automatic);
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gun::created = 0;
    // A scene's place in this list is its build index: privacy is 0, start 1 and arena 2. Tests
    // use these numbers directly, so changing the order breaks them.
    write("build-order.json", R"({"scenes": ["privacy", "start", "arena"]})");
    write("templates/Weapons/Rifle.json", R"({
      "name": "Rifle", "tag": "Weapon",
      "components": [{"type": "Gun", "fields": {"damage": 25, "muzzle": "Barrel/Muzzle", "tint": "#FF000080"}}],
      "children": [{"name": "Barrel", "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]
    })");
    write("scenes/privacy.json", R"({"objects": [{"name": "Gate"}]})");
    write("scenes/start.json", R"({"objects": [{"name": "Title"}]})");
    // Player's partner names an object that comes later in the file, is built from a template and
    // is inactive, so one reference covers three difficulties. The override changes damage alone
    // and leaves the template's other values.
    write("scenes/arena.json", R"({
      "settings": {"agentRadius": 0.5},
      "objects": [
        {"name": "Player", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Gun", "fields": {"partner": "Armoury/Spare", "magazine": [1, 2, 3]}}]},
        {"name": "Armoury", "children": [
          {"template": "Weapons/Rifle", "name": "Spare", "active": false,
           "overrides": [{"component": "Gun", "fields": {"damage": 40}}]}
        ]}
      ]})");
    res.loadBuildOrder();
    world.setSceneSource(&res);
    log::clearTail();
  }
  void write(const std::string& rel, const std::string& text) { dir.write(rel, text); }

  test::TempDir dir;
  World world;
  Resources res{world, dir.path().string()};
};

TEST_F(ResourcesTest, TemplateResolvesInnerReferencesAndCopiesRemapThem) {
  SceneObject* a = res.instantiate("Weapons/Rifle");
  SceneObject* b = res.instantiate("Weapons/Rifle");
  ASSERT_TRUE(a && b);
  Gun* ga = a->getComponent<Gun>();
  Gun* gb = b->getComponent<Gun>();
  EXPECT_EQ(ga->damage, 25);
  EXPECT_EQ(ga->muzzle, &a->transform().find("Barrel/Muzzle")->object()) << "each copy points into itself";
  EXPECT_EQ(gb->muzzle, &b->transform().find("Barrel/Muzzle")->object());
  // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, which becomes 128/255,
  // about 0.502.
  EXPECT_FLOAT_EQ(ga->tint.a, 128.0f / 255.0f);
  // The template's own Gun exists besides the two copies, but its onCreate must not run, so the
  // count is 2 and not 3.
  EXPECT_EQ(Gun::created, 2) << "prototypes never come to life";
  EXPECT_EQ(a->tag(), "Weapon");
}

TEST_F(ResourcesTest, SceneLoadsWithTransformsOverridesAndForwardReferences) {
  ASSERT_TRUE(world.loadSceneNow("arena"));
  SceneObject* player = world.find("Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->transform().position(), Vec3(1, 2, 3));
  EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 1e-3f);
  Gun* g = player->getComponent<Gun>();
  ASSERT_TRUE(g->partner);
  // A reference in a file reaches an inactive object, although world.find on the same path returns
  // null further down.
  EXPECT_EQ(g->partner->object().path(), "Armoury/Spare");
  EXPECT_EQ(g->partner->damage, 40);
  EXPECT_FALSE(g->partner->object().activeSelf());
  EXPECT_EQ(g->magazine, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(world.find("Armoury/Spare"), nullptr) << "find sees only active objects";
  // The settings are handed on as compact JSON text, so the space after the colon in the file is
  // gone.
  EXPECT_EQ(world.activeScene().settings(), R"({"agentRadius":0.5})");
  EXPECT_EQ(world.activeScene().buildIndex(), 2);
}

// An empty pointer stands for the file as a whole, as with a syntax error or a number the parser
// can't hold. The other errors name the value or key at fault.
struct BrokenCase {
  const char* name;
  const char* sceneText;
  const char* pointer;
  const char* expectedPart;
};

TEST_F(ResourcesTest, BrokenSceneGivesOneClearErrorAndKeepsTheCurrentScene) {
  // The large layers test the order of range check and narrowing: 4294967296 is 2^32, whose low 32
  // bits are 0, and 18446744069414584351 has low bits of 31. Cut to 32 bits first, both would pass
  // as valid layers. In the same way 9999999999 is past the int limit of 2147483647, and 1e999 is
  // past the largest double.
  const BrokenCase cases[] = {
      {"syntax", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "", "syntax error at line 2"},
      {"not an object", "[1, 2]", "", "expected an object"},
      {"number past a double", R"({"objects": [{"position": [1e999, 0, 0]}]})", "",
       "a number is out of range"},
      {"wrong field type",
       R"({"objects": [{"components": [{"type": "Gun", "fields": {"damage": "lots"}}]}]})",
       "/objects/0/components/0/fields/damage", "expected an integer, found string \"lots\""},
      {"unknown field", R"({"objects": [{"components": [{"type": "Gun", "fields": {"dammage": 1}}]}]})",
       "/objects/0/components/0/fields/dammage", "expected a field of Gun"},
      {"unknown type", R"({"objects": [{"components": [{"type": "Laser"}]}]})",
       "/objects/0/components/0/type", "expected a component type, found 'Laser'"},
      {"bad reference",
       R"({"objects": [{"components": [{"type": "Gun", "fields": {"muzzle": "Nowhere/Here"}}]}]})",
       "/objects/0/components/0/fields/muzzle", "found 'Nowhere/Here'"},
      {"missing template", R"({"objects": [{"template": "Weapons/Laser"}]})", "/objects/0/template",
       "template 'Weapons/Laser' not found"},
      {"bad vector", R"({"objects": [{"position": [1, 2]}]})", "/objects/0/position",
       "expected an array of 3 numbers"},
      {"unknown key", R"({"objects": [{"nmae": "typo"}]})", "/objects/0/nmae", "found key 'nmae'"},
      {"layer past 31", R"({"objects": [{"layer": 32}]})", "/objects/0/layer",
       "expected a layer number 0..31"},
      {"layer that wraps to 0", R"({"objects": [{"layer": 4294967296}]})", "/objects/0/layer",
       "expected a layer number 0..31"},
      {"layer that wraps to 31", R"({"objects": [{"layer": 18446744069414584351}]})", "/objects/0/layer",
       "expected a layer number 0..31"},
      {"negative layer", R"({"objects": [{"layer": -1}]})", "/objects/0/layer",
       "expected a layer number 0..31"},
      {"int out of range",
       R"({"objects": [{"components": [{"type": "Gun", "fields": {"damage": 9999999999}}]}]})",
       "/objects/0/components/0/fields/damage", "expected an integer"},
  };
  ASSERT_TRUE(world.loadSceneNow("start"));
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    write("scenes/broken.json", c.sceneText);
    EXPECT_FALSE(world.loadSceneNow("broken"));
    ASSERT_TRUE(res.lastError());
    EXPECT_EQ(res.lastError()->pointer, c.pointer);
    EXPECT_NE(res.lastError()->expected.find(c.expectedPart), std::string::npos) << res.lastError()->expected;
    EXPECT_NE(res.lastError()->file.find("broken.json"), std::string::npos);
    // A failed load must leave both the scene and its objects as they were, and the next case
    // relies on that.
    EXPECT_EQ(world.activeSceneName(), "start");
    EXPECT_TRUE(world.find("Title"));
    EXPECT_EQ(world.prototypeScene().objects().size(), 0u) << "nothing half-built is left behind";
  }
}

TEST_F(ResourcesTest, TemplateThatIncludesItselfIsAnError) {
  // Building this template needs itself as a child, so without a check the building would never
  // end.
  write("templates/Loop.json", R"({"name": "L", "children": [{"template": "Loop"}]})");
  EXPECT_EQ(res.instantiate("Loop"), nullptr);
  ASSERT_TRUE(res.lastError());
}

TEST_F(ResourcesTest, DeeplyNestedFilesAreRefusedBeforeTheyAreBuilt) {
  // Both texts are well-formed JSON with their brackets balanced, so the depth is the sole reason
  // to refuse them. Code that walks such a tree by calling itself could run out of stack.
  std::string settings = R"({"settings": )";
  for (int i = 0; i < 70000; ++i) settings += R"({"a": )";
  settings += "1" + std::string(70000, '}') + "}";
  std::string children = R"({"objects": [)";
  for (int i = 0; i < 20000; ++i) children += R"({"children": [)";
  for (int i = 0; i < 20000; ++i) children += "]}";
  children += "]}";
  struct Case {
    const char* name;
    std::string text;
    std::string pointerStart;
  };
  const Case cases[] = {{"settings", settings, "/settings/a/a/a"},
                        {"children", children, "/objects/0/children/0"}};
  ASSERT_TRUE(world.loadSceneNow("start"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("scenes/deep.json", c.text);
    EXPECT_FALSE(world.loadSceneNow("deep"));
    ASSERT_TRUE(res.lastError());
    // rfind with position 0 can match at the start alone, so this is a prefix test. The failure
    // message is cut to 80 characters because a pointer into such a file can be very long.
    EXPECT_EQ(res.lastError()->pointer.rfind(c.pointerStart, 0), 0u)
        << res.lastError()->pointer.substr(0, 80);
    EXPECT_NE(res.lastError()->expected.find("levels of nesting"), std::string::npos);
    EXPECT_EQ(world.activeSceneName(), "start");
  }
  // Dropping the 13 characters of the opening and the closing "]}", 15 in all, leaves the single
  // nested object, which is the form a template file has.
  write("templates/Deep.json", children.substr(std::string(R"({"objects": [)").size(), children.size() - 15));
  EXPECT_EQ(res.instantiate("Deep"), nullptr);
  ASSERT_TRUE(res.lastError());
  EXPECT_NE(res.lastError()->expected.find("levels of nesting"), std::string::npos);
}

TEST_F(ResourcesTest, TemplateFilesGetTheSameChecksAsScenes) {
  namespace fs = std::filesystem;
  // This file exists and is valid, one folder above the templates, so a refusal must come from the
  // path and not from a missing file.
  write("outside.json", R"({"name": "Outside"})");
  // Reading this link to the end would never finish, and opening the pipe below for reading would
  // wait for a writer. The kind of file has to be checked before it is opened, or the test hangs.
  fs::create_symlink("/dev/zero", dir.path() / "templates/Zero.json");
  ASSERT_EQ(::mkfifo((dir.path() / "templates/Pipe.json").c_str(), 0600), 0);
  for (const char* name : {"../outside", "Zero", "Pipe", "Weapons/../../outside"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(res.instantiate(name), nullptr);
    ASSERT_TRUE(res.lastError());
    // The three remaining letters of the wording are left open: the error must start this way,
    // whatever it says was expected.
    EXPECT_EQ(res.lastError()->expected.rfind("expected a ", 0), 0u) << res.lastError()->expected;
  }
  EXPECT_FALSE(world.find("Outside"));
}

TEST_F(ResourcesTest, SceneSwitchHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
  ASSERT_TRUE(world.loadSceneNow("privacy"));
  SceneObject& keeper = world.createObject("LanguageManager");
  world.dontDestroyOnLoad(keeper);
  std::vector<std::string> loaded;
  // The listener is added after "privacy" has loaded, so the list should hold "start" once and
  // nothing else.
  world.addSceneLoadedListener([&](Scene& s) { loaded.push_back(s.name()); });
  // Index 1 is "start". The call just notes the request; the tick below carries it out, which
  // removes Gate but not the object marked to stay.
  world.loadScene(1);
  EXPECT_EQ(world.activeSceneName(), "privacy") << "not before the frame ends";
  world.tick(0.02);
  EXPECT_EQ(world.activeSceneName(), "start");
  EXPECT_EQ(loaded, std::vector<std::string>{"start"});
  EXPECT_TRUE(world.find("LanguageManager"));
  EXPECT_FALSE(world.find("Gate"));
}

TEST_F(ResourcesTest, UnknownSceneNameOrIndexIsLoggedAndIgnored) {
  ASSERT_TRUE(world.loadSceneNow("start"));
  world.loadScene("nowhere");
  // The build order has three scenes, so 17 is past the last index of 2. Neither request may
  // change the scene on the tick.
  world.loadScene(17);
  world.tick(0.02);
  EXPECT_EQ(world.activeSceneName(), "start");
  EXPECT_TRUE(
      log::contains("Scene 'nowhere' couldn't be loaded because it has not been added to the build order"));
}

TEST_F(ResourcesTest, AsyncLoadReportsProgressAndWaitsForActivation) {
  ASSERT_TRUE(world.loadSceneNow("start"));
  auto op = world.loadSceneAsync("arena");
  // Set before the first tick, so the load can get ready but not switch scenes.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    world.tick(0.02);
    seen.push_back(op->progress);
  }
  // The first tick reports 0.1, the second 0.9, and there it waits however many ticks follow.
  // Progress reaches 1 when the scene is activated, so a loop waiting for 1 here would not end.
  EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.activeSceneName(), "start");
  op->allowSceneActivation = true;
  world.tick(0.02);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(world.activeSceneName(), "arena");
}

TEST_F(ResourcesTest, FieldsReadAndWriteAsText) {
  ASSERT_TRUE(world.loadSceneNow("arena"));
  Gun* g = world.find("Player")->getComponent<Gun>();
  const TypeInfo& t = Gun::staticType();
  // The scene gives Player no damage, so this is the default from the class.
  EXPECT_EQ(fieldToText(*g, *t.field("damage")), "10");
  EXPECT_EQ(fieldToText(*g, *t.field("fireClip")), "shoot");
  EXPECT_EQ(fieldToText(*g, *t.field("partner")), "Armoury/Spare");
  EXPECT_FALSE(fieldFromText(*g, *t.field("damage"), "55", world));
  EXPECT_EQ(g->damage, 55);
  EXPECT_FALSE(fieldFromText(*g, *t.field("fireClip"), "shoot left", world));
  EXPECT_EQ(g->fireClip, "shoot left");
  EXPECT_FALSE(fieldFromText(*g, *t.field("fireClip"), "12", world)) << "digits are still a string here";
  EXPECT_EQ(g->fireClip, "12");
  // A true result is an error: "many" is no integer, and the 55 set before must remain.
  EXPECT_TRUE(fieldFromText(*g, *t.field("damage"), "many", world));
  EXPECT_EQ(g->damage, 55);
  EXPECT_FALSE(fieldFromText(*g, *t.field("automatic"), "true", world));
  EXPECT_TRUE(g->automatic);
}

TEST_F(ResourcesTest, ResourcePathsStayInsideTheAssetFolder) {
  write("resources/Sounds/Button.wav", "RIFF");
  // The file has the second extension, so a missing ".ogg" must not end the search.
  EXPECT_TRUE(res.resourceFile("Sounds/Button", {".ogg", ".wav"}));
  // The refused paths lead to files that exist: build-order.json lies above the resources folder,
  // and the rifle template beside the scenes folder. Finding nothing is thus due to the path
  // itself.
  EXPECT_FALSE(res.resourceFile("../build-order", {".json"}));
  EXPECT_FALSE(res.resourceFile("/etc/passwd", {""}));
  EXPECT_FALSE(res.hasScene("../templates/Weapons/Rifle"));
}

}  // namespace
}  // namespace dl
