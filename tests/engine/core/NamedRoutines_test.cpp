// Routines started by name: the most derived type's routine of that name runs, so a base class
// that starts "Fire" by name runs a derived class's own "Fire"; an unknown name starts nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dl {
namespace {

// Starts its own routine by name, as a base class does when the derived type is to decide which
// one runs. Fire is not virtual, so a direct call to it from here would always run this version.
class Gunner : public Behaviour {
  DL_COMPONENT(Gunner)
 public:
  // Inside the class this name hides the log namespace, so push_back here goes to the object's own
  // list and not to the engine's log.
  std::vector<std::string> log;
  Routine Fire() {
    log.push_back("gunner fires");
    co_await nextFrame();
    log.push_back("gunner done");
  }
  Routine Reload() {
    log.push_back("gunner reloads");
    co_return;
  }
  // What the base's own logic does: it names the routine and lets the type decide.
  void attack() { startRoutine("Fire"); }
};
// Ties each string to a member function. A start by name works through these entries, so a routine
// left out here could not be found by its name.
DL_REGISTER_COMPONENT(Gunner, Behaviour) {
  t.routine("Fire", &Gunner::Fire);
  t.routine("Reload", &Gunner::Reload);
}

class Brawler : public Gunner {
  DL_COMPONENT(Brawler)
 public:
  Routine Fire() {
    log.push_back("brawler swings");
    co_await nextFrame();
    log.push_back("brawler done");
  }
};
// Only Fire is registered again. Reload is still found for this type through the entry of its
// base.
DL_REGISTER_COMPONENT(Brawler, Gunner) {
  t.routine("Fire", &Brawler::Fire);
}

class NamedRoutinesTest : public ::testing::Test {
 protected:
  // The tail is shared by the whole process, so a message left by an earlier test could satisfy a
  // check for it.
  void SetUp() override { log::clearTail(); }
  World world;
};

TEST_F(NamedRoutinesTest, TheMostDerivedTypesRoutineOfTheNameRuns) {
  struct Case {
    const char* what;
    bool derived;
    const char* routine;
    std::vector<std::string> firstStep, afterAFrame;
  };
  // Reload never suspends, so it is complete after its first step and both expected lists are the
  // same.
  const Case cases[] = {
      {"base, own routine", false, "Fire", {"gunner fires"}, {"gunner fires", "gunner done"}},
      {"derived, its override", true, "Fire", {"brawler swings"}, {"brawler swings", "brawler done"}},
      {"derived, inherited", true, "Reload", {"gunner reloads"}, {"gunner reloads"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& o = world.createObject(c.what);
    // Both branches end up as a reference to the base, so the start by name below has to go by the
    // object's real type and not by the type of the variable.
    Gunner& g = c.derived ? o.addComponent<Brawler>() : o.addComponent<Gunner>();
    g.startRoutine(c.routine);
    EXPECT_EQ(g.log, c.firstStep) << "the first step runs at once";
    // A second tick also shows that a finished routine is not resumed again, since the list must
    // match exactly.
    world.tick(0.02);
    world.tick(0.02);
    EXPECT_EQ(g.log, c.afterAFrame);
  }
}

TEST_F(NamedRoutinesTest, BaseLogicStartingByNameRunsTheDerivedRoutine) {
  Brawler& b = world.createObject("b").addComponent<Brawler>();
  b.attack();
  EXPECT_EQ(b.log, (std::vector<std::string>{"brawler swings"}));
}

TEST_F(NamedRoutinesTest, AnUnknownNameStartsNothingAndSaysSo) {
  Gunner& g = world.createObject("g").addComponent<Gunner>();
  const RoutineHandle h = g.startRoutine("Dance");
  EXPECT_FALSE(h.valid());
  EXPECT_TRUE(g.log.empty());
  EXPECT_TRUE(log::contains("Coroutine 'Dance' couldn't be started: Gunner has no routine of that name."));
}

TEST_F(NamedRoutinesTest, ARoutineByNameBelongsToItsBehaviourLikeAnyOther) {
  SceneObject& o = world.createObject("g");
  Gunner& g = o.addComponent<Gunner>();
  const RoutineHandle h = g.startRoutine("Fire");
  ASSERT_TRUE(h.valid()) << "suspended after its first step";
  // The routine is waiting for the next frame at this point. Had it survived, one of the two ticks
  // would have logged "gunner done".
  o.setActive(false);
  world.tick(0.02);
  world.tick(0.02);
  EXPECT_EQ(g.log, (std::vector<std::string>{"gunner fires"})) << "deactivation ended it";
}

}  // namespace
}  // namespace dl
