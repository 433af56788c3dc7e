// The device layer: one movement direction from keys, gamepad or the on-screen stick, and
// numbered actions from keys, buttons, on-screen buttons and commands.
#include <gtest/gtest.h>

#include "engine/input/Joystick.h"
#include "engine/input/TouchActionButton.h"
#include "tests/engine/input/InputTestWorld.h"

namespace dl {
namespace {

using test::InputTestWorld;

// Feeds keys, gamepad events, pointers and direct holds into a test world, steps frames and reads
// back one direction and a set of numbered actions. For the direction, a finger on the movement
// stick or a gamepad stick past its dead zone takes over from the keys, which count again once the
// finger lifts. For actions, the sources meet in the same number, with a held state and press and
// release edges that last one frame. Events pushed on the queue show only after a frame, so each
// check follows one.
TEST(InputDevices, DirectionFromKeys) {
  const float d = std::sqrt(0.5f);
  struct Case {
    std::vector<std::string> keys;
    Vec2 want;
  };
  // Two keys at right angles give (1, 1) scaled back to length 1, which is sqrt(0.5) = 0.7071 on
  // each axis, so diagonals are no faster. Opposite keys cancel to zero, and w with up is one push
  // of length 1, not 2.
  const Case cases[] = {
      {{}, {0, 0}},         {{"w"}, {0, 1}},       {{"s"}, {0, -1}},
      {{"a"}, {-1, 0}},     {{"d"}, {1, 0}},       {{"up"}, {0, 1}},
      {{"left"}, {-1, 0}},  {{"w", "d"}, {d, d}},  {{"down", "a"}, {-d, -d}},
      {{"w", "s"}, {0, 0}}, {{"w", "up"}, {0, 1}},
  };
  for (const Case& c : cases) {
    // A new world for each case, so keys held by the last one cannot leak into this one.
    InputTestWorld t;
    for (const std::string& k : c.keys) t.key(k, true);
    t.frame();
    const Vec2 got = t.devices.direction();
    EXPECT_NEAR(got.x, c.want.x, 1e-5f) << ::testing::PrintToString(c.keys);
    EXPECT_NEAR(got.y, c.want.y, 1e-5f) << ::testing::PrintToString(c.keys);
  }
}

TEST(InputDevices, GamepadStickPastItsDeadZoneComesBeforeKeys) {
  InputTestWorld t;
  t.key("d", true);
  // Both axes at 0.1 make a length of about 0.14, which stays within the dead zone.
  t.queue.push(GamepadAxisInput{0, 0.1f});
  t.queue.push(GamepadAxisInput{1, 0.1f});
  t.frame();
  EXPECT_EQ(t.devices.direction(), Vec2(1, 0)) << "a resting stick's drift leaves the keys in charge";
  EXPECT_EQ(t.devices.activeDevice(), InputDevice::Keyboard);
  t.queue.push(GamepadAxisInput{0, -0.6f});
  t.queue.push(GamepadAxisInput{1, 0.3f});
  t.frame();
  // The stick's value comes through as it is, with a length of about 0.67: it is not stretched to
  // 1, and the d key that is still held adds nothing.
  EXPECT_EQ(t.devices.direction(), Vec2(-0.6f, 0.3f));
  EXPECT_EQ(t.devices.activeDevice(), InputDevice::Gamepad);
  t.queue.push(GamepadAxisInput{2, 1.0f});
  t.frame();
  EXPECT_EQ(t.devices.look(), Vec2(1, 0)) << "the right stick looks";
}

TEST(InputDevices, TheMovementStickWinsWhileAFingerIsOnIt) {
  InputTestWorld t;
  SceneObject& area = t.box("Stick", t.canvas(), test::at({0, 0}, {200, 200}));
  auto& stick = area.addComponent<Joystick>();
  stick.role = Joystick::Role::Movement;
  t.frame();
  EXPECT_EQ(t.devices.movementPad(), &stick);
  t.key("w", true);
  t.frame();
  EXPECT_EQ(t.devices.direction(), Vec2(0, 1));
  // The area is 200 wide, so its centre is (100, 100) and its radius 100; a finger at x = 150 is
  // 50 / 100 = 0.5 to the right. This call runs a frame itself, so the result can be read at once.
  t.down({150, 100});
  EXPECT_EQ(t.devices.direction(), Vec2(0.5f, 0)) << "stick over keys";
  EXPECT_EQ(t.devices.activeDevice(), InputDevice::Touch);
  t.up({150, 100});
  EXPECT_EQ(t.devices.direction(), Vec2(0, 1)) << "the keys again once the finger lifts";
  // Switching the object off withdraws its stick straight away, with no frame needed.
  area.setActive(false);
  EXPECT_EQ(t.devices.movementPad(), nullptr);
}

TEST(InputDevices, ActionsFromKeysButtonsAndHolds) {
  struct Case {
    const char* name;
    int action;
    std::function<void(InputTestWorld&, bool down)> press;
  };
  // Each entry presses or releases through one source only, so the same sequence of checks below
  // covers keys, gamepad buttons and direct holds.
  const Case cases[] = {
      {"space jumps", 2, [](InputTestWorld& t, bool on) { t.key("space", on); }},
      {"gamepad A jumps", 2,
       [](InputTestWorld& t, bool on) {
         t.queue.push(GamepadButtonInput{0, on});
       }},
      {"shift runs", 3, [](InputTestWorld& t, bool on) { t.key("left shift", on); }},
      {"right shift runs", 3, [](InputTestWorld& t, bool on) { t.key("right shift", on); }},
      {"gamepad B runs", 3,
       [](InputTestWorld& t, bool on) {
         t.queue.push(GamepadButtonInput{1, on});
       }},
      {"a command holds", 4,
       [](InputTestWorld& t, bool on) { on ? t.devices.pressAction(4) : t.devices.releaseAction(4); }},
  };
  for (const Case& c : cases) {
    InputTestWorld t;
    t.frame();
    c.press(t, true);
    t.frame();
    EXPECT_TRUE(t.devices.action(c.action)) << c.name;
    EXPECT_TRUE(t.devices.actionDown(c.action)) << c.name;
    // Nothing changes in this frame: the action stays held while its press edge ends.
    t.frame();
    EXPECT_TRUE(t.devices.action(c.action)) << c.name;
    EXPECT_FALSE(t.devices.actionDown(c.action)) << c.name;
    c.press(t, false);
    t.frame();
    EXPECT_FALSE(t.devices.action(c.action)) << c.name;
    EXPECT_TRUE(t.devices.actionUp(c.action)) << c.name;
    t.frame();
    EXPECT_FALSE(t.devices.actionUp(c.action)) << c.name;

    c.press(t, true);  // on and off before the frame sees it
    c.press(t, false);
    // The action is off both before and after this frame, so comparing held states would miss the
    // press; the edges have to come from the presses and releases themselves.
    t.frame();
    EXPECT_TRUE(t.devices.actionDown(c.action)) << c.name << ": a short press is not lost";
    EXPECT_TRUE(t.devices.actionUp(c.action)) << c.name;
    EXPECT_FALSE(t.devices.action(c.action)) << c.name;
  }
}

TEST(InputDevices, HoldsAreCountedAndBindingsCanChange) {
  InputTestWorld t;
  // Two presses need two releases: after the first release 2 - 1 = 1 hold is left and the action
  // stays on.
  t.devices.pressAction(2);
  t.devices.pressAction(2);
  t.devices.releaseAction(2);
  t.frame();
  EXPECT_TRUE(t.devices.action(2)) << "one hold remains";
  t.devices.releaseAction(2);
  t.devices.releaseAction(2);  // one too many: harmless
  t.frame();
  EXPECT_FALSE(t.devices.action(2));
  // Numbers at the ends of the range, 0 and kMaxActions, can be asked for and read as not held.
  EXPECT_FALSE(t.devices.action(0));
  EXPECT_FALSE(t.devices.action(InputDevices::kMaxActions));
  t.devices.bindKey(9, "e");
  t.key("e", true);
  t.frame();
  EXPECT_TRUE(t.devices.action(9));
  // The e key is still down here, so the action ends because its binding is gone and not because
  // of a release.
  t.devices.clearBindings(9);
  t.frame();
  EXPECT_FALSE(t.devices.action(9));
}

TEST(InputDevices, APrimaryKeyReplacesOnlyTheFirstKeyAndMoveKeysCanChange) {
  InputTestWorld t;
  // Run starts with left shift as its first key and right shift as its second. Only the first is
  // replaced, so e works, left shift stops working, and right shift and the gamepad button remain.
  t.devices.setPrimaryKey(InputAction::Run, "e");
  EXPECT_EQ(t.devices.primaryKey(actionNumber(InputAction::Run)), "e");
  struct Case {
    const char* key;
    bool run;
  };
  for (const Case c : {Case{"e", true}, Case{"left shift", false}, Case{"right shift", true}}) {
    t.key(c.key, true);
    t.frame();
    EXPECT_EQ(t.devices.action(InputAction::Run), c.run) << c.key;
    // Released before the next key is tried, or Run would still be held by this one and hide a
    // missing binding.
    t.key(c.key, false);
    t.frame();
  }
  t.queue.push(GamepadButtonInput{static_cast<int>(GamepadButton::B), true});
  t.frame();
  EXPECT_TRUE(t.devices.action(InputAction::Run)) << "the button stays";

  // The first entry is the key that walks up, which is why i gives (0, 1) below.
  t.devices.setMoveKeys({"i", "k", "j", "l"});
  t.key("i", true);
  t.frame();
  EXPECT_EQ(t.devices.direction(), Vec2(0, 1));
  t.key("i", false);
  t.key("w", true);
  t.frame();
  EXPECT_EQ(t.devices.direction(), Vec2(0, 0)) << "w no longer walks";
  t.key("w", false);
  t.key("up", true);
  t.frame();
  EXPECT_EQ(t.devices.direction(), Vec2(0, 1)) << "the arrow keys always walk";
  // Puts back the move keys and the action keys together, as the two checks below show.
  t.devices.defaultBindings();
  EXPECT_EQ(t.devices.moveKeys()[0], "w");
  EXPECT_EQ(t.devices.primaryKey(actionNumber(InputAction::Run)), "left shift");
}

TEST(InputDevices, OnScreenActionButtonsHoldTheirAction) {
  InputTestWorld t;
  SceneObject& jump = t.box("Jump", t.canvas(), test::at({0, 0}, {100, 100}));
  jump.addComponent<TouchActionButton>().action = 2;
  t.down({50, 50});  // pointers come after this frame's device update: seen from the next
  t.frame();
  EXPECT_TRUE(t.devices.action(2));
  EXPECT_TRUE(t.devices.actionDown(2));
  // The release lags like the press: this call's own frame updates the devices before the pointer
  // arrives, so the action ends in the next frame.
  t.up({50, 50});
  t.frame();
  EXPECT_FALSE(t.devices.action(2));
  EXPECT_TRUE(t.devices.actionUp(2));
}

TEST(InputDevices, EveryNamedActionHasItsDefaultKeyAndButton) {
  struct Case {
    InputAction action;
    int number;  // what data and the console use
    const char* key;
    GamepadButton button;
  };
  // Run is listed with right shift, its second key, to show that a default key need not be the
  // primary one.
  const Case cases[] = {
      {InputAction::Fire, 1, "f", GamepadButton::RightShoulder},
      {InputAction::Jump, 2, "space", GamepadButton::A},
      {InputAction::Run, 3, "right shift", GamepadButton::B},
      {InputAction::Reload, 4, "r", GamepadButton::X},
      {InputAction::SwitchWeapon, 5, "q", GamepadButton::Y},
      {InputAction::Grenade, 6, "g", GamepadButton::LeftShoulder},
      {InputAction::Crouch, 7, "left ctrl", GamepadButton::LeftStick},
      {InputAction::Pause, 8, "escape", GamepadButton::Start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(actionName(c.action)));
    EXPECT_EQ(actionNumber(c.action), c.number);
    EXPECT_EQ(actionFromName(actionName(c.action)), c.action);
    InputTestWorld t;
    t.key(c.key, true);
    t.frame();
    EXPECT_TRUE(t.devices.actionDown(c.action));
    EXPECT_TRUE(t.devices.action(c.number)) << "the name and the number are one action";
    // One key must set off one named action only; a default key shared by two actions would fail
    // here.
    for (const Case& other : cases)
      if (other.number != c.number) {
        EXPECT_FALSE(t.devices.action(other.action)) << actionName(other.action);
      }
    // The key goes up in the same frame as the button goes down, so by the check below only the
    // button can be holding the action.
    t.key(c.key, false);
    t.queue.push(GamepadButtonInput{static_cast<int>(c.button), true});
    t.frame();
    EXPECT_TRUE(t.devices.action(c.action)) << "the gamepad button";
  }
  // An unknown name yields no value instead of falling back to some action.
  EXPECT_EQ(actionFromName("kick"), std::nullopt);
}

}  // namespace
}  // namespace dl
