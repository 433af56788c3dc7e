// The console commands scenarios drive input with.
#include "engine/input/InputCommands.h"

#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "tests/engine/input/InputTestWorld.h"

namespace dl {
namespace {

// Drives the input console commands against a whole UI and input world and checks what reaches
// buttons, touches, the stick and the numbered actions. SetUp binds the commands to the world, and
// run() executes one line and steps frames for as long as the command asks to wait. Commands that
// carry no wait leave the stepping to the test, which runs a frame before reading touches, keys or
// actions. The console is declared after the world, so it is destroyed first.
class InputCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerInputCommands(console, t.world);
    canvas = &t.canvas();
  }
  // Runs a line and then frames until its wait (if any) is over.
  CommandResult run(const std::string& line, int* framesTaken = nullptr) {
    CommandResult r = console.execute(line);
    int frames = 0;
    // The wait is asked before each frame, so the count is the number of times it answered "not
    // yet"; a failed command or one without a wait takes no frames. The cap of 20 keeps a wait
    // that never ends from hanging the test, and the result still reads ok then, so only the frame
    // count shows it.
    while (r.ok && r.wait && !r.wait() && frames < 20) {
      t.frame();
      ++frames;
    }
    if (framesTaken) *framesTaken = frames;
    return r;
  }
  Button& button(const std::string& name, Vec2 corner, int* clicks) {
    SceneObject& o = t.box(name, *canvas, test::at(corner, {100, 50}));
    Button& b = o.addComponent<Button>();
    // Captures the pointer and not the number, so the caller's counter has to outlive every click
    // on this button.
    b.onClick.addListener([clicks] { ++*clicks; });
    return b;
  }
  test::InputTestWorld t;
  Console console;
  SceneObject* canvas = nullptr;
};

TEST_F(InputCommandsTest, TapClicksAButtonAndWaitsForTheRelease) {
  int clicks = 0;
  button("Play", {100, 100}, &clicks);
  int frames = 0;
  const CommandResult r = run("tap Canvas/Play", &frames);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(frames, 2) << "down in one frame, up in the next";
  EXPECT_EQ(run("tap Play").ok, true) << "a plain name finds it too";
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputCommandsTest, TapRefusesWhatAPlayerCouldNotTap) {
  int clicks = 0;
  button("Buy", {100, 100}, &clicks);
  // Spans (0, 0) to (400, 400) and so contains the whole button at (100, 100) to (200, 150).
  t.box("Popup", *canvas, test::at({0, 0}, {400, 400}));  // drawn over the button
  button("Hidden", {500, 500}, &clicks).object().setActive(false);
  SceneObject& panel = t.box("Panel", *canvas, test::at({600, 0}, {200, 200}));
  t.element("Label", panel, test::stretch());  // takes no hits itself
  struct Case {
    std::string line;
    std::string error;
  };
  const Case cases[] = {
      {"tap Canvas/Buy", "tap: 'Canvas/Buy' is covered by 'Canvas/Popup'"},
      {"tap Canvas/Hidden", "tap: 'Canvas/Hidden' is inactive"},
      {"tap Canvas/Nope", "tap: no object 'Canvas/Nope'"},
      {"tap Canvas/Panel/Label",
       "tap: 'Canvas/Panel/Label' takes no pointers; its parent 'Canvas/Panel' is hit there"},
  };
  for (const Case& c : cases) {
    const CommandResult r = run(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.error, c.error) << c.line;
  }
  // Gives any pointer event a refused command might have queued a frame to arrive; without it the
  // two checks below could pass too early.
  t.frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(t.input.touchCount(), 0) << "a refused tap puts no finger down";
}

TEST_F(InputCommandsTest, TouchCommandsMoveFingers) {
  ASSERT_TRUE(run("touch_down 4 10 20").ok);
  t.frame();
  ASSERT_NE(t.input.findTouch(4), nullptr);
  EXPECT_EQ(t.input.findTouch(4)->phase, TouchPhase::Began);
  ASSERT_TRUE(run("touch_move 4 30 20").ok);
  t.frame();
  EXPECT_EQ(t.input.findTouch(4)->phase, TouchPhase::Moved);
  // The move is measured from the touch-down point: 30 - 10 = 20 along x, and y stays at 20.
  EXPECT_EQ(t.input.findTouch(4)->deltaPosition, Vec2(20, 0));
  ASSERT_TRUE(run("touch_up 4 30 20").ok);
  t.frame();
  // A finished touch can still be found in the frame that reports its end.
  EXPECT_EQ(t.input.findTouch(4)->phase, TouchPhase::Ended);
  EXPECT_FALSE(run("touch_down 4 ten 20").ok);
  EXPECT_FALSE(run("touch_down 4").ok);
}

TEST_F(InputCommandsTest, StickHoldsUntilCentredAgain) {
  SceneObject& area = t.box("MoveStick", *canvas, test::at({0, 0}, {200, 200}));
  auto& stick = area.addComponent<Joystick>();
  stick.role = Joystick::Role::Movement;
  t.frame();
  ASSERT_TRUE(run("stick MoveStick 0 1").ok);
  // The command is given once, so three frames show that the push holds without being repeated.
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_EQ(stick.value(), Vec2(0, 1));
  EXPECT_EQ(t.devices.direction(), Vec2(0, 1));
  ASSERT_TRUE(run("stick MoveStick 0 0").ok);
  // Read without a frame in between: centring takes effect within the command itself.
  EXPECT_EQ(stick.value(), Vec2(0, 0));
  EXPECT_EQ(run("stick Nowhere 1 0").error, "stick: no active object 'Nowhere'");
  EXPECT_EQ(run("stick Canvas 1 0").ok, true) << "a stick below the named object counts";
  t.box("Plain", *canvas, test::at({300, 300}, {10, 10}));
  EXPECT_EQ(run("stick Plain 1 0").error, "stick: 'Plain' has no Joystick");
}

TEST_F(InputCommandsTest, ActionAndKeyCommands) {
  ASSERT_TRUE(run("action 2 down").ok);
  t.frame();
  EXPECT_TRUE(t.devices.action(2));
  ASSERT_TRUE(run("action 2 up").ok);
  t.frame();
  EXPECT_FALSE(t.devices.action(2));
  EXPECT_FALSE(run("action 99 down").ok);
  EXPECT_FALSE(run("action 2 sideways").ok);

  // The name holds a space and is not quoted, so the last word is the state and the words before
  // it are the key. The quoted form below has to release this same key.
  ASSERT_TRUE(run("key left shift down").ok);
  t.frame();
  EXPECT_TRUE(t.input.key("left shift"));
  EXPECT_TRUE(t.devices.action(3)) << "shift runs";
  ASSERT_TRUE(run("key \"left shift\" up").ok);
  t.frame();
  EXPECT_FALSE(t.input.key("left shift"));
  // The capital letter still reaches the binding for w, which walks up.
  ASSERT_TRUE(run("key W down").ok);
  t.frame();
  EXPECT_EQ(t.devices.direction(), Vec2(0, 1));
  EXPECT_FALSE(run("key w").ok);
}

TEST_F(InputCommandsTest, ActionsGoByNameToo) {
  struct Case {
    const char* word;
    int number;
  };
  // "Run" and "PAUSE" are in mixed and upper case on purpose: the lookup ignores case.
  const Case cases[] = {{"fire", 1},   {"jump", 2},    {"Run", 3},    {"reload", 4},
                        {"switch", 5}, {"grenade", 6}, {"crouch", 7}, {"PAUSE", 8}};
  for (const Case& c : cases) {
    ASSERT_TRUE(run(std::string("action ") + c.word + " down").ok) << c.word;
    t.frame();
    EXPECT_TRUE(t.devices.action(c.number)) << c.word;
    ASSERT_TRUE(run(std::string("action ") + c.word + " up").ok) << c.word;
    t.frame();
    EXPECT_FALSE(t.devices.action(c.number)) << c.word;
  }
  EXPECT_EQ(run("action kick down").error, "action: no action named 'kick'");
  EXPECT_EQ(run("action 0 down").error, "action: N must be 1..15");
  ASSERT_TRUE(run("action 15 down").ok) << "the last spare action";
  t.frame();
  EXPECT_TRUE(t.devices.action(15));
}

}  // namespace
}  // namespace dl
