// The callback order every behaviour relies on, recorded by a behaviour that logs each call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace dl {
namespace {

// Shared by all recorders, so the order between different objects can be compared too. It outlives
// each test, which is why the fixture clears it before every one.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
  DL_COMPONENT(Recorder)
 public:
  // Callbacks that run inside addComponent see this default, since a caller can set the id only
  // after that call returns. On an active object, create and enable are therefore logged as "r".
  std::string id = "r";
  // Lets a test act in the middle of the frame pass, for example to create an object there. It
  // runs after the frame call has been logged.
  std::function<void(Recorder&)> onFrameHook;

 protected:
  void onCreate() override { g_calls.push_back(id + ".create"); }
  void onEnable() override { g_calls.push_back(id + ".enable"); }
  void onStart() override { g_calls.push_back(id + ".start"); }
  void onPhysicsStep() override { g_calls.push_back(id + ".physics"); }
  void onFrame() override {
    g_calls.push_back(id + ".frame");
    if (onFrameHook) onFrameHook(*this);
  }
  void onAfterFrame() override { g_calls.push_back(id + ".after"); }
  void onDisable() override { g_calls.push_back(id + ".disable"); }
  void onDestroy() override { g_calls.push_back(id + ".destroy"); }
};

DL_REGISTER_COMPONENT(Recorder, Behaviour) {
  t.field("id", &Recorder::id);
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // On an active object the new recorder has already logged "r.create" and "r.enable" by the time
  // its id is set; later calls carry the given id.
  Recorder& make(const std::string& id, Transform* parent = nullptr) {
    SceneObject& o = world.createObject(id, parent);
    Recorder& r = o.addComponent<Recorder>();
    r.id = id;
    return r;
  }
  World world;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderOverOneFrameWithOnePhysicsStep) {
  SceneObject& o = world.createObject("a");
  auto& r = o.addComponent<Recorder>();
  r.id = "a";  // onCreate already ran with the default id
  EXPECT_EQ(g_calls, (Calls{"r.create", "r.enable"}));
  g_calls.clear();

  world.tick(0.02);
  EXPECT_EQ(g_calls, (Calls{"a.start", "a.physics", "a.frame", "a.after"}));
  g_calls.clear();

  // The object still gets its full frame in the next tick and is disabled and destroyed only after
  // that. A tick of 0.0 adds no time, so no physics call appears in the list.
  world.destroy(o);
  EXPECT_TRUE(g_calls.empty()) << "destruction is deferred to the end of the frame";
  world.tick(0.0);
  EXPECT_EQ(g_calls, (Calls{"a.frame", "a.after", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowTheScaledAccumulator) {
  make("a");
  // A tick of no length gets start out of the way without adding anything to the physics
  // accumulator, so the sums below begin at zero.
  world.tick(0.0);
  g_calls.clear();
  world.tick(0.05);  // two 0.02 steps, 0.01 carried
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.physics"), 2);
  g_calls.clear();
  world.tick(0.01);  // carried 0.01 + 0.01 = one step
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.physics"), 1);
  g_calls.clear();
  world.setTimeScale(0.0);
  // Scaled by zero, the whole second adds nothing to the accumulator, yet the frame callback still
  // runs once.
  world.tick(1.0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.physics"), 0) << "no step at time scale 0";
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.frame"), 1);
}

TEST_F(LifecycleTest, CreatedDuringFrameStartsBeforeItsFirstFrameSameFrame) {
  Recorder& spawner = make("s");
  world.tick(0.0);
  g_calls.clear();
  spawner.onFrameHook = [&](Recorder& self) {
    self.onFrameHook = nullptr;
    make("child");
  };
  world.tick(0.0);
  // The child's start and frame come between the spawner's frame and its after call: the after
  // pass begins only once the objects created during the frame pass have had their frame.
  EXPECT_EQ(g_calls, (Calls{"s.frame", "r.create", "r.enable", "child.start", "child.frame", "s.after",
                            "child.after"}));
}

TEST_F(LifecycleTest, InstantiatedInactiveRunsNothingUntilActivated) {
  SceneObject& o = world.createObject("o");
  // Deactivating before the component is added holds back onCreate, so the id is already set when
  // create is logged as "o.create".
  o.setActive(false);
  o.addComponent<Recorder>().id = "o";
  world.tick(0.02);
  EXPECT_TRUE(g_calls.empty());
  o.setActive(true);
  EXPECT_EQ(g_calls, (Calls{"o.create", "o.enable"})) << "activation runs create and enable synchronously";
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(g_calls, (Calls{"o.create", "o.enable", "o.disable", "o.enable"})) << "create only once";
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationReenables) {
  Recorder& parent = make("p");
  make("c", &parent.transform());
  world.tick(0.0);
  g_calls.clear();
  // The child's own active flag is not touched; it is disabled because its parent is inactive. The
  // parent comes first in both directions.
  parent.object().setActive(false);
  EXPECT_EQ(g_calls, (Calls{"p.disable", "c.disable"}));
  g_calls.clear();
  world.tick(0.02);
  EXPECT_TRUE(g_calls.empty()) << "inactive objects get no callbacks";
  parent.object().setActive(true);
  EXPECT_EQ(g_calls, (Calls{"p.enable", "c.enable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsFramesAndStartWaitsForEnable) {
  SceneObject& o = world.createObject("o");
  o.setActive(false);
  Recorder& r = o.addComponent<Recorder>();
  r.id = "o";
  // Both switches are off at this point. Activating the object then releases create only, and
  // enable and start wait for the behaviour's own switch.
  r.setEnabled(false);
  o.setActive(true);
  world.tick(0.02);
  EXPECT_EQ(g_calls, (Calls{"o.create"})) << "create runs for a disabled behaviour, enable and start do not";
  g_calls.clear();
  r.setEnabled(true);
  world.tick(0.02);
  EXPECT_EQ(g_calls, (Calls{"o.enable", "o.start", "o.physics", "o.frame", "o.after"}));
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
  Recorder& r = make("d");
  // Scaled time adds up as 0.25 + 0.25 = 0.5, then nothing while paused, then 0.75, and the delay
  // of 1.0 is reached on the last tick. Quarters are exact in binary, so the sum meets 1.0 without
  // rounding.
  world.destroy(r.object(), 1.0f);
  world.tick(0.25);
  world.tick(0.25);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "d.destroy"), 0);
  world.setTimeScale(0.0);
  world.tick(5.0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "d.destroy"), 0) << "paused game time holds the delay";
  world.setTimeScale(1.0);
  world.tick(0.25);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "d.destroy"), 0);
  world.tick(0.25);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "d.destroy"), 1);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndRefsGoNull) {
  Recorder& p = make("p");
  Recorder& c = make("c", &p.transform());
  // These references are taken while the targets live and must turn null by themselves. Raw
  // pointers to the child would dangle after the tick.
  Ref<SceneObject> child(&c.object());
  Ref<Recorder> childBehaviour(&c);
  world.destroy(p.object());
  world.tick(0.0);
  EXPECT_FALSE(child);
  EXPECT_FALSE(childBehaviour);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.destroy"), 1);
  EXPECT_EQ(world.activeScene().objects().size(), 0u);
}

TEST_F(LifecycleTest, ComponentDestroyLeavesObject) {
  Recorder& r = make("o");
  SceneObject& o = r.object();
  // Passing the component instead of its object removes only the component. The reference to the
  // object stays valid, which the lookup after the tick relies on.
  world.destroy(r);
  world.tick(0.0);
  EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(g_calls.back(), "o.destroy");
}

TEST_F(LifecycleTest, FrameTimeIsClampedAndScaled) {
  world.setTimeScale(0.5);
  // 0.1 seconds at scale 0.5 gives a scaled step of 0.05, while the unscaled step stays 0.1.
  world.tick(0.1);
  EXPECT_DOUBLE_EQ(world.time().deltaTime, 0.05);
  EXPECT_DOUBLE_EQ(world.time().unscaledDeltaTime, 0.1);
  world.setTimeScale(1.0);
  world.tick(10.0);
  EXPECT_DOUBLE_EQ(world.time().deltaTime, world.time().maximumDeltaTime) << "a hitch runs at most the cap";
  // The cap applies to the scaled step only: unscaled time has taken the full 0.1 + 10.0 seconds.
  EXPECT_DOUBLE_EQ(world.time().unscaledTime, 10.1);
}

}  // namespace
}  // namespace dl
