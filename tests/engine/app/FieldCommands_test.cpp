// The console's get and set on lists of records: the whole list, one record and one member,
// round trips, and errors that change nothing.
#include <gtest/gtest.h>

#include "engine/app/EngineCommands.h"
#include "engine/console/Console.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"
#include "engine/prefs/PrefStore.h"

namespace dl {
namespace {

// Commands are typed into a Console and their text is compared with the live component behind
// them. Entry is the record and Pooler the component holding a list of them; both register their
// members by name, and those names make up paths such as itemsToPool/1/amountToPool. The fixture
// builds a new world, console and two-record pool for each test, so changes do not carry over. The
// later tests use the same console to switch objects on and off and to send messages to Pooler.
struct Entry {
  DL_RECORD(Entry)
  std::string objectToPool;
  int amountToPool = 0;
  bool shouldExpand = false;
  SceneObject* marker = nullptr;
};
// The order here is the order in which the error for an unknown member lists the names, so
// changing it breaks an expected text below. What get prints is sorted by name instead and would
// stay the same.
DL_REGISTER_RECORD(Entry) {
  r.member("objectToPool", &Entry::objectToPool);
  r.member("amountToPool", &Entry::amountToPool);
  r.member("shouldExpand", &Entry::shouldExpand);
  r.member("marker", &Entry::marker);
}

// Each message method leaves its mark in a field of its own, and together they take no argument, a
// string, an int, a float and a bool. A test can then tell which method ran and what value reached
// it.
class Pooler : public Behaviour {
  DL_COMPONENT(Pooler)
 public:
  std::vector<Entry> itemsToPool;
  int grown = 0;
  std::string said;
  int added = 0;
  float scaled = 0.0f;
  bool open = false;
  void grow() { ++grown; }
  void say(const std::string& text) { said = text; }
  void add(int n) { added += n; }
  void scale(float f) { scaled = f; }
  void setOpen(bool b) { open = b; }
};
// Only itemsToPool is reachable by get and set. The other fields are read straight from the
// component, so they check the messages without relying on the commands.
DL_REGISTER_COMPONENT(Pooler, Behaviour) {
  t.field("itemsToPool", &Pooler::itemsToPool);
  t.message("grow", &Pooler::grow);
  t.message("say", &Pooler::say);
  t.message("add", &Pooler::add);
  t.message("scale", &Pooler::scale);
  t.message("setOpen", &Pooler::setOpen);
}

class FieldCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerEngineCommands(console, world, prefs, clock);
    pool = &world.createObject("Pool").addComponent<Pooler>();
    // Index 1 is the last valid one, which makes itemsToPool/2 the nearest path that must be
    // refused. Only the first record has shouldExpand true, and a later test relies on that.
    pool->itemsToPool = {{"Weapons/Bullet", 30, true, nullptr}, {"Effects/Blood", 12, false, nullptr}};
    world.createObject("Marker");
  }
  std::string get(const std::string& field) {
    CommandResult r = console.execute("get Pool Pooler " + field);
    EXPECT_TRUE(r.ok) << r.error;
    // Drops the newline that ends the printed value, so "12\n" is compared as "12".
    return r.output.empty() ? "" : r.output.substr(0, r.output.size() - 1);
  }
  // Returns the result unchecked, because the error cases expect it to fail.
  CommandResult set(const std::string& fieldAndValue) {
    return console.execute("set Pool Pooler " + fieldAndValue);
  }

  World world;
  PrefStore prefs{""};
  DeviceClock clock = DeviceClock::virtualAt(0);
  Console console;
  Pooler* pool = nullptr;
};

TEST_F(FieldCommandsTest, GetShowsTheListARecordAndAMember) {
  EXPECT_EQ(get("itemsToPool"),
            R"([{"amountToPool":30,"marker":null,"objectToPool":"Weapons/Bullet","shouldExpand":true},)"
            R"({"amountToPool":12,"marker":null,"objectToPool":"Effects/Blood","shouldExpand":false}])");
  EXPECT_EQ(get("itemsToPool/1"),
            R"({"amountToPool":12,"marker":null,"objectToPool":"Effects/Blood","shouldExpand":false})");
  EXPECT_EQ(get("itemsToPool/1/amountToPool"), "12");
  EXPECT_EQ(get("itemsToPool/0/objectToPool"), "Weapons/Bullet");
}

TEST_F(FieldCommandsTest, SetOneMemberOneRecordOrTheWholeList) {
  EXPECT_TRUE(set("itemsToPool/1/amountToPool 4").ok);
  EXPECT_TRUE(set("itemsToPool/1/objectToPool Effects/Smoke").ok);
  EXPECT_TRUE(set("itemsToPool/1/shouldExpand true").ok);
  // An object reference is given as a path and stored as a pointer; get turns it back into the
  // path, or null when nothing is set.
  EXPECT_TRUE(set("itemsToPool/1/marker Marker").ok);
  EXPECT_EQ(pool->itemsToPool[1].amountToPool, 4);
  EXPECT_EQ(pool->itemsToPool[1].objectToPool, "Effects/Smoke");
  EXPECT_TRUE(pool->itemsToPool[1].shouldExpand);
  EXPECT_EQ(pool->itemsToPool[1].marker, world.find("Marker"));
  EXPECT_EQ(get("itemsToPool/1/marker"), "Marker");

  // A whole record, quoted as the console needs: left-out members take their defaults.
  CommandResult r = set(R"(itemsToPool/0 "{\"objectToPool\": \"Effects/Explosion\", \"amountToPool\": 2}")");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(pool->itemsToPool[0].objectToPool, "Effects/Explosion");
  EXPECT_EQ(pool->itemsToPool[0].amountToPool, 2);
  // This record started with true, so false proves that a whole-record set resets the members left
  // out and does not merge into the old values.
  EXPECT_FALSE(pool->itemsToPool[0].shouldExpand);

  // What get prints, set reads back: the whole list round-trips, length included.
  const std::string before = get("itemsToPool");
  // Emptied so that set has to grow the list back to two records; otherwise a set that did nothing
  // would pass.
  pool->itemsToPool.clear();
  std::string quoted;
  // The value travels inside a quoted console argument, so each quote in it needs a backslash:
  // {"marker":null} is typed as {\"marker\":null}. The sample data holds no backslashes, which
  // would need the same treatment.
  for (char ch : before) quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
  r = set("itemsToPool \"" + quoted + "\"");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(get("itemsToPool"), before);
  EXPECT_EQ(pool->itemsToPool.size(), 2u);

  ASSERT_TRUE(set("itemsToPool []").ok);
  EXPECT_TRUE(pool->itemsToPool.empty());
}

TEST_F(FieldCommandsTest, ErrorsNameThePlaceAndChangeNothing) {
  struct Case {
    const char* command;
    const char* error;
  };
  // Several rows pair a good part with a bad one. In the second row the first record is valid and
  // the second is not, and in the third amountToPool is fine but amount is unknown, so writing
  // values before the whole text is checked would show up as a changed list.
  const Case cases[] = {
      {"itemsToPool/1/amountToPool many",
       "itemsToPool/1/amountToPool: expected an integer, found string \"many\""},
      {R"(itemsToPool "[{\"amountToPool\": 1}, {\"shouldExpand\": 2}]")",
       "itemsToPool/1/shouldExpand: expected true or false, found number 2"},
      {R"(itemsToPool/0 "{\"amountToPool\": 1, \"amount\": 2}")",
       "itemsToPool/0/amount: expected a member of Entry (objectToPool, amountToPool, shouldExpand, marker), "
       "found 'amount'"},
      {"itemsToPool/0 7", "itemsToPool/0: expected a record of type Entry (an object of objectToPool"},
      {"itemsToPool 7", "itemsToPool: expected an array of Entry records, found number 7"},
      {"itemsToPool/0/marker Nowhere",
       "itemsToPool/0/marker: expected the path of an active object, found 'Nowhere'"},
      {R"(itemsToPool/0 {"amountToPool": 1})", "itemsToPool/0: expected JSON (quote it whole"},
      {"itemsToPool/2/amountToPool 1", "itemsToPool/2: no index 2 in a list of 2"},
      {"itemsToPool/0/count 1", "itemsToPool/0/count: Entry has no member 'count'"},
      {"itemsTo 1", "Pooler has no field itemsTo"},
  };
  const std::string before = get("itemsToPool");
  for (const Case& c : cases) {
    CommandResult r = set(c.command);
    EXPECT_FALSE(r.ok) << c.command;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.command << "\n  gave: " << r.error;
    // Compared after each command, so a partial write is blamed on the command that made it. The
    // texts above are matched as parts of the error, which may say more.
    EXPECT_EQ(get("itemsToPool"), before) << c.command;
  }
  CommandResult r = console.execute("get Pool Pooler itemsToPool/5");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("itemsToPool/5: no index 5 in a list of 2"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace dl

namespace dl {
namespace {

TEST_F(FieldCommandsTest, ActivateSwitchesAnObjectAndFindSeesIt) {
  // Made here as a child of the fixture's Marker, so that the path Marker/Arm exists for the
  // checks on inherited state.
  SceneObject& child = world.createObject("Arm", &world.findByPath("Marker")->transform());
  (void)child;
  // Folds a result into one string, so success and failure are compared the same way: a silent
  // success is "", and a refusal starts with "error: ".
  const auto out = [&](const std::string& line) {
    CommandResult r = console.execute(line);
    return r.ok ? r.output : "error: " + r.error;
  };
  EXPECT_EQ(out("activate Marker off"), "");
  EXPECT_EQ(out("find Marker"), "inactive\n");
  EXPECT_EQ(out("find Marker/Arm"), "inactive\n") << "its children go with it";
  EXPECT_EQ(out("activate Marker on"), "");
  // Arm's own switch was never touched, so it comes back with its parent. find reports whether an
  // object is active in effect, which needs both its own switch and those above it.
  EXPECT_EQ(out("find Marker/Arm"), "active\n");
  // A number works as a switch word too, with 0 meaning off. Marker stays on, so this time the
  // child is inactive by its own switch.
  EXPECT_EQ(out("activate Marker/Arm 0"), "");
  EXPECT_EQ(out("find Marker/Arm"), "inactive\n");
  EXPECT_EQ(out("activate Nowhere on"), "error: no object at 'Nowhere'");
  EXPECT_EQ(out("activate Marker maybe"), "error: activate: expected on or off, got 'maybe'");
  EXPECT_EQ(out("find Marker"), "active\n") << "a refused word changes nothing";
}

TEST_F(FieldCommandsTest, SendCallsANamedMessageWithOrWithoutItsText) {
  const auto out = [&](const std::string& line) {
    CommandResult r = console.execute(line);
    return r.ok ? r.output : "error: " + r.error;
  };
  EXPECT_EQ(out("send Pool grow"), "");
  EXPECT_EQ(out("send Pool grow"), "");
  EXPECT_EQ(pool->grown, 2);
  // The quotes keep both words in one argument, and they are not part of the text the method
  // receives.
  EXPECT_EQ(out("send Pool say \"two words\""), "");
  EXPECT_EQ(pool->said, "two words");
  EXPECT_EQ(out("send Nowhere grow"), "error: no object at 'Nowhere'");
  // A missing object and an object with no receiver are told apart: Marker exists but has no
  // component that takes grow.
  EXPECT_EQ(out("send Marker grow"), "error: no component of 'Marker' takes grow");
  EXPECT_EQ(pool->grown, 2);
}

// The text is read as the receiver's argument: a number for an int or float message, a switch for
// a bool one, and digits stay text for a string one.
TEST_F(FieldCommandsTest, SendReadsTheTextAsTheReceiversArgument) {
  const auto out = [&](const std::string& line) {
    CommandResult r = console.execute(line);
    return r.ok ? r.output : "error: " + r.error;
  };
  EXPECT_EQ(out("send Pool add 680"), "");
  EXPECT_EQ(out("send Pool add -80"), "");
  // 680 - 80 = 600: both calls arrived, and the minus sign was read as part of the number.
  EXPECT_EQ(pool->added, 600);
  EXPECT_EQ(out("send Pool scale 0.25"), "");
  EXPECT_FLOAT_EQ(pool->scaled, 0.25f);
  EXPECT_EQ(out("send Pool setOpen on"), "");
  EXPECT_TRUE(pool->open);
  EXPECT_EQ(out("send Pool say 42"), "");
  EXPECT_EQ(pool->said, "42");
  // An int message refuses a fraction outright; rounding it down to 1 would have made added 601.
  EXPECT_EQ(out("send Pool add 1.5"), "error: '1.5' does not fit the argument of add");
  EXPECT_EQ(out("send Pool add lots"), "error: 'lots' does not fit the argument of add");
  EXPECT_EQ(out("send Pool setOpen maybe"), "error: 'maybe' does not fit the argument of setOpen");
  EXPECT_EQ(pool->added, 600) << "a refused text calls nothing";
  // Still true from the earlier "on", so an unreadable switch word is not taken as off.
  EXPECT_TRUE(pool->open);
}

}  // namespace
}  // namespace dl
