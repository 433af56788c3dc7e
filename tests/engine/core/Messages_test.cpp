// Named messages and delayed calls by name.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dl {
namespace {

class Target : public Behaviour {
  DL_COMPONENT(Target)
 public:
  int hp = 100;
  int stops = 0;
  float f = 0;
  void damage(int amount) { hp -= amount; }
  void stopAttack() { ++stops; }
  void setF(float v) { f = v; }
};
// Binds the strings used by sendMessage and invoke to methods; a name not listed here, or in a
// base's registration, has no receiver.
DL_REGISTER_COMPONENT(Target, Behaviour) {
  t.field("hp", &Target::hp);
  t.message("damage", &Target::damage);
  t.message("stopAttack", &Target::stopAttack);
  t.message("setF", &Target::setF);
}

// A subclass answers its base's messages too.
class ArmouredTarget : public Target {
  DL_COMPONENT(ArmouredTarget)
};
DL_REGISTER_COMPONENT(ArmouredTarget, Target) {}

class MessagesTest : public ::testing::Test {
 protected:
  // The log tail is shared between tests, so lines left by an earlier one could satisfy a check
  // here.
  void SetUp() override { log::clearTail(); }
  World world;
};

TEST_F(MessagesTest, DeliversToEveryAnsweringComponentWithItsArgument) {
  SceneObject& o = world.createObject("enemy");
  Target& a = o.addComponent<Target>();
  ArmouredTarget& b = o.addComponent<ArmouredTarget>();
  // Two components on one object answer, and each gets the full 30: both go from 100 to 70. The
  // second does so through the registration of its base.
  EXPECT_TRUE(world.sendMessage(o, "damage", 30));
  EXPECT_EQ(a.hp, 70);
  EXPECT_EQ(b.hp, 70);
}

TEST_F(MessagesTest, DisabledBehaviourStillReceives) {
  SceneObject& o = world.createObject("enemy");
  Target& t = o.addComponent<Target>();
  // Disabling stops frame callbacks, not messages; only an inactive object is closed to them.
  t.setEnabled(false);
  world.sendMessage(o, "stopAttack");
  EXPECT_EQ(t.stops, 1);
}

struct MissingCase {
  const char* name;
  SendOptions options;
  bool logged;
};

TEST_F(MessagesTest, MissingReceiverIsLoggedOnlyWhenRequired) {
  for (const MissingCase& c : {MissingCase{"required", SendOptions::RequireReceiver, true},
                               MissingCase{"optional", SendOptions::DontRequireReceiver, false}}) {
    SCOPED_TRACE(c.name);
    // Without this the line logged by the first case would still be found in the second, which
    // expects none.
    log::clearTail();
    SceneObject& o = world.createObject("wall");
    EXPECT_FALSE(world.sendMessage(o, "damage", 5, c.options));
    EXPECT_EQ(log::contains("SendMessage damage has no receiver! (object 'wall')"), c.logged);
  }
}

TEST_F(MessagesTest, InactiveObjectReceivesNothing) {
  // The component answers "damage", so the false result below comes from the object being
  // inactive, not from a missing receiver.
  SceneObject& o = world.createObject("pooled");
  Target& t = o.addComponent<Target>();
  o.setActive(false);
  EXPECT_FALSE(world.sendMessage(o, "damage", 5, SendOptions::DontRequireReceiver));
  EXPECT_EQ(t.hp, 100);
}

TEST_F(MessagesTest, WrongArgumentTypeIsLoggedNotCalled) {
  SceneObject& o = world.createObject("enemy");
  Target& t = o.addComponent<Target>();
  // A string does not convert to the int that damage takes, so the call is dropped with a log
  // entry and hp stays at 100.
  world.sendMessage(o, "damage", std::string("lots"));
  EXPECT_EQ(t.hp, 100);
  EXPECT_FALSE(log::tail(1).empty());
  world.sendMessage(o, "setF", 3);  // an int widens to a float argument
  EXPECT_FLOAT_EQ(t.f, 3.0f);
}

TEST_F(MessagesTest, UpwardsReachesAncestors) {
  SceneObject& root = world.createObject("soldier");
  Target& t = root.addComponent<Target>();
  SceneObject& arm = world.createObject("arm", &root.transform());
  SceneObject& hand = world.createObject("hand", &arm.transform());
  // Neither hand nor arm has a component, so the message has to climb two levels to the root.
  EXPECT_TRUE(world.sendMessageUpwards(hand, MessageId("damage"), 10));
  EXPECT_EQ(t.hp, 90);
}

TEST_F(MessagesTest, InvokeCallsByNameAfterScaledDelay) {
  SceneObject& o = world.createObject("enemy");
  Target& t = o.addComponent<Target>();
  // Due at 0.1: the first tick reaches 0.05 and leaves the call pending, the second reaches 0.11
  // and runs it. A single call is no longer reported as pending afterwards.
  t.invoke("stopAttack", 0.1f);
  world.tick(0.05);
  EXPECT_EQ(t.stops, 0);
  EXPECT_TRUE(t.isInvoking("stopAttack"));
  world.tick(0.06);
  EXPECT_EQ(t.stops, 1);
  EXPECT_FALSE(t.isInvoking("stopAttack"));
}

TEST_F(MessagesTest, InvokeRepeatingAndCancel) {
  SceneObject& o = world.createObject("enemy");
  Target& t = o.addComponent<Target>();
  t.invokeRepeating("stopAttack", 0.0f, 0.1f);
  for (int i = 0; i < 25; ++i) world.tick(0.02);  // 0.5 s: calls at 0, 0.1, ..., 0.4 or 0.5
  // Only a lower bound, since rounding of the summed ticks decides whether the call at 0.5 still
  // falls inside the loop.
  EXPECT_GE(t.stops, 5);
  const int seen = t.stops;
  t.cancelInvoke();
  // Another 0.5 s, long enough for several repeats if the cancel had not taken effect.
  for (int i = 0; i < 25; ++i) world.tick(0.02);
  EXPECT_EQ(t.stops, seen);
}

TEST_F(MessagesTest, InvokeOfUnknownMethodIsLoggedAndIgnored) {
  SceneObject& o = world.createObject("enemy");
  Target& t = o.addComponent<Target>();
  t.invoke("noSuchMethod", 0.0f);
  // The unknown name is refused when invoke is called, so nothing is pending even before the first
  // tick.
  EXPECT_FALSE(t.isInvoking("noSuchMethod"));
  world.tick(0.1);
}

TEST_F(MessagesTest, InvokeOnDestroyedTargetIsDropped) {
  SceneObject& o = world.createObject("enemy");
  // Due at 0.05, but the object is destroyed at the end of the 0.02 tick. The next one passes the
  // due time, when the target no longer exists.
  o.addComponent<Target>().invoke("stopAttack", 0.05f);
  world.destroy(o);
  world.tick(0.02);
  world.tick(0.1);  // must not touch freed memory (the sanitizer build checks)
}

}  // namespace
}  // namespace dl
