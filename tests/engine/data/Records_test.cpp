// Lists of records in data: loading with defaults and references, the errors a wrong record
// gives, copies of templates, and the field text the console reads and writes parts through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/FieldText.h"
#include "engine/data/Resources.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Builds components whose fields hold records, from JSON written to a temporary folder, and checks
// what arrives, what a wrong record reports and how parts read and write as text. Wave and Level
// are plain records; Spawner holds them in lists, singly and nested, and Relay is a second
// component for references to point at. The fixture loads the scene "start" first, so a failed
// load has something to leave standing. Tests that need a live Spawner pass object text to load(),
// which writes and loads the scene "arena"; the template tests go through res.instantiate instead.
class Relay : public Behaviour {
  DL_COMPONENT(Relay)
};
DL_REGISTER_COMPONENT(Relay, Behaviour) {}

// Mixes plain values, text, a vector, a list and two kinds of reference in one record. The initial
// values are part of the tests: a wave loaded from {} must have count 1, delay 0.5 and enemy
// "Enemy1".
struct Wave {
  DL_RECORD(Wave)
  int count = 1;
  float delay = 0.5f;
  bool boss = false;
  std::string enemy = "Enemy1";  // a template path
  SceneObject* spawnPoint = nullptr;
  Relay* relay = nullptr;
  Vec3 offset{0, 0, 0};
  std::vector<int> bonus;
};
// The order of these lines shows in error text: an unknown member is answered with the names from
// count to bonus in this order. Printing a record as JSON sorts the names instead.
DL_REGISTER_RECORD(Wave) {
  r.member("count", &Wave::count);
  r.member("delay", &Wave::delay);
  r.member("boss", &Wave::boss);
  r.member("enemy", &Wave::enemy);
  r.member("spawnPoint", &Wave::spawnPoint);
  r.member("relay", &Wave::relay);
  r.member("offset", &Wave::offset);
  r.member("bonus", &Wave::bonus);
}

// Records in records: a level table whose levels hold waves.
struct Level {
  DL_RECORD(Level)
  int number = 0;
  // A wave in here lies two lists deep, so loading, copying and paths must step through a record
  // to reach its references.
  std::vector<Wave> waves;
};
DL_REGISTER_RECORD(Level) {
  r.member("number", &Level::number);
  r.member("waves", &Level::waves);
}

class Spawner : public Behaviour {
  DL_COMPONENT(Spawner)
 public:
  std::vector<Wave> waves;
  std::vector<Level> levels;
  Wave first;
  std::vector<SceneObject*> points;
  // std::vector<bool> packs its elements as bits, so there is no bool object to point at. The path
  // flags/0 is therefore expected to fail, while points/0 works.
  std::vector<bool> flags;
};
DL_REGISTER_COMPONENT(Spawner, Behaviour) {
  t.field("waves", &Spawner::waves);
  t.field("levels", &Spawner::levels);
  t.field("first", &Spawner::first);
  t.field("points", &Spawner::points);
  t.field("flags", &Spawner::flags);
}

class RecordsTest : public ::testing::Test {
 protected:
  // The files must be on disk before the build order is read, and the world needs its scene source
  // before it can load "start". Clearing the log tail last leaves out what the setup itself
  // logged.
  void SetUp() override {
    write("build-order.json", R"({"scenes": ["start"]})");
    write("scenes/start.json", R"({"objects": [{"name": "Title"}]})");
    // Paths in a template start at its root object: "Gate" is a child of Yard, "Gate/Post" a
    // grandchild, and "." the root itself, whose Relay the relay member takes.
    write("templates/Spawn/Yard.json", R"({
      "name": "Yard", "components": [{"type": "Relay"}, {"type": "Spawner", "fields": {
        "waves": [{"count": 4, "spawnPoint": "Gate", "relay": "."}, {"enemy": "Enemy2", "spawnPoint": null}],
        "levels": [{"number": 1, "waves": [{"count": 2, "spawnPoint": "Gate/Post"}]}]}}],
      "children": [{"name": "Gate", "children": [{"name": "Post"}]}]
    })");
    res.loadBuildOrder();
    world.setSceneSource(&res);
    ASSERT_TRUE(world.loadSceneNow("start"));
    log::clearTail();
  }
  // Writing the same path again replaces the old text, which lets a test correct a broken file.
  // The stream is a temporary, so the file is flushed and closed before the next statement loads
  // it.
  void write(const std::string& rel, const std::string& text) {
    const auto p = dir.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Takes the inside of the "objects" array, so several objects may be given with commas between
  // them. One of them must be an active root object named "Spawner" with a Spawner component. The
  // returned reference belongs to the loaded scene and must not be used after another scene
  // replaces it.
  Spawner& load(const std::string& objects) {
    write("scenes/arena.json", R"({"objects": [)" + objects + "]}");
    // The build order lists only "start", yet loadSceneNow is expected to load "arena" from its
    // file.
    EXPECT_TRUE(world.loadSceneNow("arena")) << (res.lastError() ? res.lastError()->message() : "");
    SceneObject* o = world.find("Spawner");
    EXPECT_TRUE(o);
    return *o->getComponent<Spawner>();
  }

  // Members are built in this order and destroyed in reverse. The resources need both the folder's
  // path and the world, so they come last, and the folder outlives both users.
  test::TempDir dir;
  World world;
  Resources res{world, dir.path().string()};
};

TEST_F(RecordsTest, SceneRecordsArriveWithDefaultsAndForwardReferences) {
  Spawner& s = load(R"(
    {"name": "Spawner", "components": [{"type": "Spawner", "fields": {
      "waves": [
        {"count": 7, "delay": 1.25, "boss": true, "enemy": "Enemies/Zombie", "spawnPoint": "Nodes/B",
         "relay": "Nodes/B", "offset": [1, 2, 3], "bonus": [5, 6]},
        {},
        {"delay": 2}
      ],
      "first": {"count": 3, "spawnPoint": "Nodes"}}}]},
    {"name": "Nodes", "children": [{"name": "B", "components": [{"type": "Relay"}]}]})");
  ASSERT_EQ(s.waves.size(), 3u);
  const Wave& w = s.waves[0];
  EXPECT_EQ(w.count, 7);
  EXPECT_FLOAT_EQ(w.delay, 1.25f);
  EXPECT_TRUE(w.boss);
  EXPECT_EQ(w.enemy, "Enemies/Zombie");
  SceneObject* b = world.find("Nodes/B");
  EXPECT_EQ(w.spawnPoint, b) << "a reference to an object later in the file";
  // Both members name the same path; the type of the member decides whether the object itself or
  // its Relay component is stored.
  EXPECT_EQ(w.relay, b->getComponent<Relay>());
  EXPECT_EQ(w.offset, Vec3(1, 2, 3));
  EXPECT_EQ(w.bonus, (std::vector<int>{5, 6}));
  // Left-out members keep the record type's defaults.
  EXPECT_EQ(s.waves[1].count, 1);
  EXPECT_FLOAT_EQ(s.waves[1].delay, 0.5f);
  EXPECT_EQ(s.waves[1].enemy, "Enemy1");
  EXPECT_EQ(s.waves[1].spawnPoint, nullptr);
  EXPECT_FLOAT_EQ(s.waves[2].delay, 2.0f);
  // A record held directly in a field follows the same rules as one in a list, its reference
  // included.
  EXPECT_EQ(s.first.count, 3);
  EXPECT_EQ(s.first.spawnPoint, world.find("Nodes"));
}

TEST_F(RecordsTest, LaterValueOfTheSameFieldWinsWhole) {
  // The override's list replaces the template's, references included.
  Spawner& s = load(R"({"template": "Spawn/Yard", "name": "Spawner", "overrides": [
      {"component": "Spawner", "fields": {"waves": [{"count": 9, "spawnPoint": "Spots/One"}]}},
      {"component": "Spawner", "fields": {"waves": [{"count": 8}]}}]},
    {"name": "Spots", "children": [{"name": "One"}]})");
  ASSERT_EQ(s.waves.size(), 1u);
  EXPECT_EQ(s.waves[0].count, 8);
  // Both lists have an element 0. A reference still waiting from the first override would find a
  // place to go in the second list and give this wave a spawn point its text never named.
  EXPECT_EQ(s.waves[0].spawnPoint, nullptr)
      << "the first override's reference is not set into the second's list";
}

// The pointer has to match whole once the common start is put before it, whereas expectedPart may
// be just a piece of the message, so long member lists need not be repeated.
struct BadRecordCase {
  const char* name;
  const char* fields;
  const char* pointer;  // below /objects/0/components/0/fields
  const char* expectedPart;
};

TEST_F(RecordsTest, WrongRecordNamesFilePointerAndExpectationAndBuildsNothing) {
  // List positions in a pointer count from 0, so a wrong count in the third wave gives
  // /waves/2/count. Mistakes in the value's shape, its member names and its references are to be
  // reported in the same form.
  const BadRecordCase cases[] = {
      {"wrong member type", R"({"waves": [{}, {}, {"count": "many"}]})", "/waves/2/count",
       "expected an integer, found string \"many\""},
      {"unknown member", R"({"waves": [{"cuont": 3}]})", "/waves/0/cuont",
       "expected a member of Wave (count, delay, boss, enemy, spawnPoint, relay, offset, bonus), found "
       "'cuont'"},
      {"not an object", R"({"waves": [{}, 4]})", "/waves/1",
       "expected a record of type Wave (an object of count"},
      {"not an array", R"({"waves": {"count": 3}})", "/waves",
       "expected an array of Wave records, found an object"},
      {"single record not an object", R"({"first": [1]})", "/first", "expected a record of type Wave"},
      {"list member element", R"({"waves": [{"bonus": [1, true]}]})", "/waves/0/bonus/1",
       "expected an integer, found true"},
      {"vector member", R"({"waves": [{"offset": [1, 2]}]})", "/waves/0/offset",
       "expected an array of 3 numbers"},
      {"records in records", R"({"levels": [{"number": 1}, {"waves": [{}, {"boss": 1}]}]})",
       "/levels/1/waves/1/boss", "expected true or false, found number 1"},
      {"reference to nothing", R"({"waves": [{}, {"spawnPoint": "Nowhere"}]})", "/waves/1/spawnPoint",
       "expected the path of an object in this file, found 'Nowhere'"},
      {"reference not a path", R"({"waves": [{"relay": 5}]})", "/waves/0/relay",
       "expected an object path or null"},
      {"plain list element", R"({"points": ["Spawner", 3]})", "/points/1", "expected an object path or null"},
  };
  for (const BadRecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's fields go into one Spawner on the first object, which is why the expected
    // pointers start with /objects/0/components/0/fields. The file is overwritten for each case.
    write("scenes/broken.json",
          std::string(R"({"objects": [{"name": "Spawner", "components": [{"type": "Spawner", "fields": )") +
              c.fields + "}]}]}");
    EXPECT_FALSE(world.loadSceneNow("broken"));
    ASSERT_TRUE(res.lastError());
    EXPECT_EQ(res.lastError()->pointer, std::string("/objects/0/components/0/fields") + c.pointer);
    EXPECT_NE(res.lastError()->expected.find(c.expectedPart), std::string::npos) << res.lastError()->expected;
    EXPECT_NE(res.lastError()->message().find("broken.json: /objects/0/"), std::string::npos);
    // The scene from SetUp must survive each failed load, with its objects.
    EXPECT_EQ(world.activeSceneName(), "start");
    EXPECT_TRUE(world.find("Title"));
    EXPECT_EQ(world.prototypeScene().objects().size(), 0u) << "nothing half-built is left behind";
  }
}

TEST_F(RecordsTest, WrongRecordInATemplateIsNotCached) {
  write("templates/Spawn/Bad.json",
        R"({"name": "Bad", "components": [{"type": "Spawner", "fields": {"waves": [{"delay": "soon"}]}}]})");
  EXPECT_EQ(res.instantiate("Spawn/Bad"), nullptr);
  ASSERT_TRUE(res.lastError());
  // The pointer starts at /components here, since a template file is one object and has no
  // "objects" array around it.
  EXPECT_NE(
      res.lastError()->message().find("Bad.json: /components/0/fields/waves/0/delay: expected a number"),
      std::string::npos)
      << res.lastError()->message();
  EXPECT_EQ(world.prototypeScene().objects().size(), 0u);
  write("templates/Spawn/Bad.json",
        R"({"name": "Bad", "components": [{"type": "Spawner", "fields": {"waves": [{"delay": 3}]}}]})");
  // The same name is asked for again after the file was corrected. A failed result kept from the
  // first call would give null or the old error here.
  SceneObject* fixed = res.instantiate("Spawn/Bad");
  ASSERT_TRUE(fixed);
  EXPECT_FLOAT_EQ(fixed->getComponent<Spawner>()->waves[0].delay, 3.0f);
}

TEST_F(RecordsTest, CopiesOfATemplateHoldTheirOwnRecordsPointingIntoThemselves) {
  SceneObject* a = res.instantiate("Spawn/Yard");
  SceneObject* b = res.instantiate("Spawn/Yard");
  ASSERT_TRUE(a && b);
  // Both copies are checked in full. If the pointers were copied as they are, the two would share
  // one Gate and at least one of these passes would fail.
  for (SceneObject* copy : {a, b}) {
    Spawner& s = *copy->getComponent<Spawner>();
    ASSERT_EQ(s.waves.size(), 2u);
    EXPECT_EQ(s.waves[0].count, 4);
    EXPECT_EQ(s.waves[0].spawnPoint, &copy->transform().find("Gate")->object()) << "remapped into the copy";
    EXPECT_EQ(s.waves[0].relay, copy->getComponent<Relay>());
    EXPECT_EQ(s.waves[1].enemy, "Enemy2");
    EXPECT_EQ(s.waves[1].spawnPoint, nullptr);
    ASSERT_EQ(s.levels.size(), 1u);
    ASSERT_EQ(s.levels[0].waves.size(), 1u);
    EXPECT_EQ(s.levels[0].waves[0].spawnPoint, &copy->transform().find("Gate/Post")->object())
        << "records inside records are remapped too";
  }
  // If the lists shared storage, the 40 would show up in b or in a copy made afterwards.
  a->getComponent<Spawner>()->waves[0].count = 40;
  EXPECT_EQ(b->getComponent<Spawner>()->waves[0].count, 4) << "each copy has its own list";
  EXPECT_EQ(res.instantiate("Spawn/Yard")->getComponent<Spawner>()->waves[0].count, 4)
      << "the template is untouched";
}

TEST_F(RecordsTest, CopyOfASceneObjectKeepsReferencesOutsideTheCopiedTree) {
  // Paths in a scene start from its root objects, so the child is written "Spawner/Inner", not
  // "Inner" as it would be in a template.
  Spawner& s = load(R"({"name": "Spawner", "components": [{"type": "Spawner", "fields": {
      "waves": [{"spawnPoint": "Spawner/Inner"}, {"spawnPoint": "Far"}]}}], "children": [{"name": "Inner"}]},
    {"name": "Far"})");
  SceneObject& copy = world.instantiate(s.object());
  Spawner& c = *copy.getComponent<Spawner>();
  // Inner was copied along with the tree, so the copy must point at its own one. Far was not, so
  // the pointer stays as it was.
  EXPECT_EQ(c.waves[0].spawnPoint, &copy.transform().find("Inner")->object());
  EXPECT_EQ(c.waves[1].spawnPoint, world.find("Far"));
}

TEST_F(RecordsTest, PartsReadAndWriteAsTextByPath) {
  Spawner& s = load(R"({"name": "Spawner", "components": [{"type": "Spawner", "fields": {
      "waves": [{"count": 2, "enemy": "Enemy3", "spawnPoint": "Spawner"}, {}],
      "levels": [{"number": 4, "waves": [{"count": 6}]}], "points": ["Spawner", null]}}]})");
  // Returns the reason when the path can't be followed, so a failed comparison shows why. A field
  // name comes first, then list indexes and member names in turn.
  auto text = [&](const char* path) {
    std::string why;
    auto slot = findFieldPath(s, path, &why);
    EXPECT_TRUE(slot) << path << ": " << why;
    return slot ? fieldToText(*slot) : why;
  };
  EXPECT_EQ(text("waves/0/count"), "2");
  EXPECT_EQ(text("waves/0/enemy"), "Enemy3") << "strings print bare";
  EXPECT_EQ(text("waves/0/spawnPoint"), "Spawner");
  EXPECT_EQ(text("levels/0/waves/0/count"), "6");
  EXPECT_EQ(text("points/0"), "Spawner");
  // A record prints as compact JSON with its members in alphabetical order, defaults and null
  // references included. Changing a default in Wave changes this text.
  EXPECT_EQ(
      text("waves/1"),
      R"({"bonus":[],"boss":false,"count":1,"delay":0.5,"enemy":"Enemy1","offset":[0.0,0.0,0.0],"relay":null,)"
      R"("spawnPoint":null})");

  // The whole list printed reads back as the same list.
  const std::string whole = text("waves");
  // Emptying the list first proves that what is read back comes from the text and not from values
  // left in place.
  s.waves.clear();
  // fieldFromText returns an error, or nothing when the text was taken, so success is a false
  // result.
  ASSERT_FALSE(fieldFromText(*findFieldPath(s, "waves"), whole, world));
  EXPECT_EQ(text("waves"), whole);
  EXPECT_EQ(s.waves[0].spawnPoint, &s.object());

  struct Set {
    const char* path;
    const char* value;
  };
  // Text for a string member is taken as it stands: "Enemies/Boss 2" needs no quotes, and "7" must
  // not turn into a number although it is valid JSON. The other kinds are written as JSON.
  for (const Set& c : {Set{"waves/1/count", "12"}, Set{"waves/1/enemy", "Enemies/Boss 2"},
                       Set{"waves/1/enemy", "7"}, Set{"waves/1/offset", "[0,1,0]"},
                       Set{"levels/0/waves/0/boss", "true"}, Set{"waves/0/spawnPoint", "null"}}) {
    SCOPED_TRACE(c.path);
    auto slot = findFieldPath(s, c.path);
    ASSERT_TRUE(slot);
    EXPECT_FALSE(fieldFromText(*slot, c.value, world));
  }
  EXPECT_EQ(s.waves[1].count, 12);
  EXPECT_EQ(s.waves[1].enemy, "7") << "digits are still a string for a string member";
  EXPECT_EQ(s.waves[1].offset, Vec3(0, 1, 0));
  EXPECT_TRUE(s.levels[0].waves[0].boss);
  EXPECT_EQ(s.waves[0].spawnPoint, nullptr);

  // One record set whole: what it leaves out takes the defaults.
  ASSERT_FALSE(
      fieldFromText(*findFieldPath(s, "waves/1"), R"({"delay": 3, "spawnPoint": "Spawner"})", world));
  // Before this the record held count 12 and enemy "7". Their return to 1 and "Enemy1" shows that
  // a whole record starts from the defaults and is not merged into the old one.
  EXPECT_EQ(s.waves[1].count, 1);
  EXPECT_EQ(s.waves[1].enemy, "Enemy1");
  EXPECT_FLOAT_EQ(s.waves[1].delay, 3.0f);
  EXPECT_EQ(s.waves[1].spawnPoint, &s.object());
}

TEST_F(RecordsTest, RefusedTextChangesNothingAndSaysWhere) {
  Spawner& s = load(R"({"name": "Spawner", "components": [{"type": "Spawner", "fields": {
      "waves": [{"count": 2, "spawnPoint": "Spawner"}, {"count": 3}], "first": {"count": 5}}}]})");
  // The two fields are kept as text, so one comparison after each refusal notices a change in any
  // printed member.
  const std::string before = fieldToText(s, *Spawner::staticType().field("waves"));
  const std::string firstBefore = fieldToText(s, *Spawner::staticType().field("first"));
  struct Case {
    const char* path;
    const char* value;
    const char* pointer;
    const char* expectedPart;
  };
  // The first case has a good record before the bad one: a count of 9 stored while reading would
  // remain after the error. Pointers start at the part being set, so the fault is at /1/count and
  // not /waves/1/count, and an empty pointer means the value itself.
  const Case cases[] = {
      {"waves", R"([{"count": 9}, {"count": "x"}])", "/1/count", "expected an integer, found string \"x\""},
      {"waves", R"([{"count": 9, "spawnPoint": "Nowhere"}])", "/0/spawnPoint",
       "expected the path of an active object, found 'Nowhere'"},
      {"waves", "{count: 9}", "", "expected JSON (quote it whole"},
      {"waves/1", R"({"count": 4, "delay": "later"})", "/delay", "expected a number"},
      {"waves/1", R"({"count": 4, "wave": 1})", "/wave", "expected a member of Wave"},
      {"waves/0/spawnPoint", "Nowhere", "", "expected the path of an active object, found 'Nowhere'"},
      {"first", R"({"count": 4, "boss": "yes"})", "/boss", "expected true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.value);
    auto slot = findFieldPath(s, c.path);
    ASSERT_TRUE(slot);
    auto e = fieldFromText(*slot, c.value, world);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->pointer, c.pointer);
    EXPECT_NE(e->expected.find(c.expectedPart), std::string::npos) << e->expected;
    EXPECT_EQ(fieldToText(s, *Spawner::staticType().field("waves")), before);
    EXPECT_EQ(fieldToText(s, *Spawner::staticType().field("first")), firstBefore);
  }
}

TEST_F(RecordsTest, PathsToMissingPartsSayWhichStepFailed) {
  Spawner& s = load(R"({"name": "Spawner", "components": [{"type": "Spawner", "fields": {
      "waves": [{}, {}], "flags": [true]}}]})");
  struct Case {
    const char* path;
    const char* why;
  };
  // A reason names the path up to the step that failed and leaves off the rest: levels/0/waves
  // stops at levels/0 because that list is empty. A trailing slash counts as one more step with an
  // empty name. Expected texts may be cut short, as they are searched for inside the reason.
  const Case cases[] = {
      {"wavs", "Spawner has no field wavs"},
      {"waves/2", "waves/2: no index 2 in a list of 2"},
      {"waves/-1", "waves/-1: expected a list index, found '-1'"},
      {"waves/first", "waves/first: expected a list index, found 'first'"},
      {"waves/0/cout", "waves/0/cout: Wave has no member 'cout' (count, delay, boss"},
      {"waves/0/count/1", "waves/0/count/1: a value of kind int has no parts"},
      {"waves/", "waves/: expected a list index, found ''"},
      {"flags/0", "flags/0: a value of kind bool list has no parts"},
      {"levels/0/waves", "levels/0: no index 0 in a list of 0"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps the reason of an earlier one from matching.
    std::string why;
    EXPECT_FALSE(findFieldPath(s, c.path, &why)) << c.path;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
  }
}

}  // namespace
}  // namespace dl
