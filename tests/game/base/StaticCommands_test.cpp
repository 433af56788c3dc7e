// The match record through the console: cvars over its fields, and the short `static` spelling.
#include "game/base/StaticCommands.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/console/Console.h"
#include "game/base/Static.h"

namespace game {
namespace {

// The record is static and shared by the whole test program, so it is restored before and after
// each test. The console is a member, so each test also gets its own set of cvars.
class StaticCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Restored before registration so the cvars are set up over start values, not over what an
    // earlier test left.
    Static::restoreStartValues();
    registerStaticCommands(console);
  }
  void TearDown() override { Static::restoreStartValues(); }
  // The line's output without its last newline, or "error: ..." when it failed.
  std::string run(const std::string& line) {
    const dl::CommandResult r = console.execute(line);
    // A failed line yields its error text instead of output, so a test can compare either outcome
    // with one string.
    if (!r.ok) return "error: " + r.error;
    std::string out = r.output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  dl::Console console;
};

TEST_F(StaticCommandsTest, CvarsReadAndWriteTheRecordItself) {
  struct Case {
    const char* set;                // a cvar line
    const char* shown;              // what the cvar prints afterwards
    // Reads the field directly, so a cvar that kept a private copy of the value would fail.
    std::function<bool()> applied;  // the record holds it
  };
  // Switches accept off, 0 and false, and print as 0. The float 0.75 has an exact binary form, so
  // comparing it with == works.
  const Case cases[] = {
      {"static.level 4", "static.level = 4", [] { return Static::level == 4; }},
      {"static.score -20", "static.score = -20", [] { return Static::score == -20; }},
      {"static.numGrenade 0", "static.numGrenade = 0", [] { return Static::numGrenade == 0; }},
      {"static.mapCurrent 3", "static.mapCurrent = 3", [] { return Static::mapCurrent == 3; }},
      {"static.numKilledEnemy 12", "static.numKilledEnemy = 12", [] { return Static::numKilledEnemy == 12; }},
      {"static.isMissionMode off", "static.isMissionMode = 0", [] { return !Static::isMissionMode; }},
      {"static.autoFire 0", "static.autoFire = 0", [] { return !Static::autoFire; }},
      {"static.sensitivity 0.75", "static.sensitivity = 0.75", [] { return Static::sensitivity == 0.75f; }},
      {"static.sceneName scene02b", "static.sceneName = scene02b",
       [] { return Static::sceneName == "scene02b"; }},
      {"static.sceneMissionName scene03a", "static.sceneMissionName = scene03a",
       [] { return Static::sceneMissionName == "scene03a"; }},
      {"static.bullet.5 9", "static.bullet.5 = 9", [] { return Static::bullet[5] == 9; }},
      {"static.hasGun.2 false", "static.hasGun.2 = 0", [] { return !Static::hasGun[2]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // A successful set prints nothing; a refusal would show up here as an error text and end the
    // test.
    ASSERT_EQ(run(c.set), "");
    EXPECT_TRUE(c.applied());
    // The name is the part before the first space, such as static.bullet.5 from "static.bullet.5
    // 9".
    const std::string name = std::string(c.set).substr(0, std::string(c.set).find(' '));
    EXPECT_EQ(run(name), c.shown);
    EXPECT_EQ(run("reset " + name), "");
    EXPECT_TRUE(console.findCvar(name)->isDefault()) << "back to the program-start value";
  }
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(Static::bullet, kInitialBullets);
  EXPECT_TRUE(Static::autoFire);
}

TEST_F(StaticCommandsTest, CvarsSeeWhatTheGameWrites) {
  Static::level = 9;
  // Assigning a std::array overwrites its elements in place, so a cvar bound to one element sees
  // the new number: index 3 now holds 4.
  Static::bullet = {1, 2, 3, 4, 5, 6};
  Static::sceneName = "selectlevel";
  EXPECT_EQ(run("static.level"), "static.level = 9");
  EXPECT_EQ(run("static.bullet.3"), "static.bullet.3 = 4") << "a whole new array stays bound";
  EXPECT_EQ(run("static.sceneName"), "static.sceneName = selectlevel");
  Static::resetParam();
  EXPECT_EQ(run("static.bullet.0"), "static.bullet.0 = 100");
  // The argument works as a prefix; the final dot limits the list to the six array elements.
  EXPECT_EQ(run("cvarlist static.bullet."),
            "static.bullet.0 = 100\nstatic.bullet.1 = 50\nstatic.bullet.2 = 50\n"
            "static.bullet.3 = 60\nstatic.bullet.4 = 50\nstatic.bullet.5 = 5");
}

TEST_F(StaticCommandsTest, TheShortSpellingPrintsBareValues) {
  struct Case {
    const char* line;
    const char* out;
  };
  // The rows run in order on one record, so later rows depend on earlier ones. Bullet 0 set to 7
  // shows in the next whole-array print. After resetParam the level is 1 and the bullets are back
  // at their start values, but gun 5 stays false, because resetParam leaves ownership alone. A
  // text value keeps its inner space, as in Lucky bag.
  const Case cases[] = {
      {"static level", "1"},
      {"static level 4", ""},
      {"static level", "4"},
      {"static autoFire", "true"},
      {"static autoFire 0", ""},
      {"static autoFire", "false"},
      {"static sensitivity 0.3", ""},
      {"static sensitivity", "0.3"},
      {"static sceneName Lucky bag", ""},
      {"static sceneName", "Lucky bag"},
      {"static bullet", "[100,50,50,60,50,5]"},
      {"static bullet 0 7", ""},
      {"static bullet 0", "7"},
      {"static bullet", "[7,50,50,60,50,5]"},
      {"static hasGun 5 false", ""},
      {"static hasGun", "[true,true,true,true,true,false]"},
      {"static resetParam", ""},
      {"static level", "1"},
      {"static bullet", "[100,50,50,60,50,5]"},
      {"static hasGun 5", "false"},
      {"static nope", "error: static: no field 'nope'"},
      {"static bullet 6", "error: static bullet: expected a gun index 0..5, got '6'"},
      {"static hasGun x", "error: static hasGun: expected a gun index 0..5, got 'x'"},
      {"static level abc", "error: cvar static.level: expected an integer, got 'abc'"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.out) << c.line;
  EXPECT_EQ(Static::level, 1) << "a refused value leaves the field alone";
}

}  // namespace
}  // namespace game
