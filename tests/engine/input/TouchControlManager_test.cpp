// Switching every on-screen control off and on as a whole.
#include <gtest/gtest.h>

#include "engine/input/Joystick.h"
#include "engine/input/TouchActionButton.h"
#include "tests/engine/input/InputTestWorld.h"

namespace dl {
namespace {

// Switches a set of on-screen controls off together and checks that what they held is let go and
// that they come back as they were. The manager turns off the controls' objects and, on the way
// back, revives only those it turned off itself. A control created during the off period is caught
// by the next frame.
TEST(TouchControlManager, SwitchesEveryControlOffAndBackOn) {
  test::InputTestWorld t;
  SceneObject& canvas = t.canvas();
  SceneObject& move = t.box("Move", canvas, test::at({0, 0}, {200, 200}));
  auto& stick = move.addComponent<Joystick>();
  SceneObject& jump = t.box("Jump", canvas, test::at({300, 0}, {100, 100}));
  jump.addComponent<TouchActionButton>().action = 2;
  SceneObject& hiddenByGame = t.box("Grenade", canvas, test::at({500, 0}, {100, 100}));
  hiddenByGame.addComponent<TouchActionButton>().action = 6;
  hiddenByGame.setActive(false);
  t.frame();
  // The count includes the control that is inactive.
  EXPECT_EQ(t.touchControls.controls().size(), 3u);

  // Separate pointer ids let the stick and the button be held at the same time.
  t.pointer(1, PointerPhase::Began, {150, 100});
  t.pointer(2, PointerPhase::Began, {350, 50});
  t.frame();
  t.frame();  // the device layer sees the button's hold from the next frame
  ASSERT_TRUE(stick.isHeld());
  ASSERT_TRUE(t.devices.action(2));

  t.touchControls.setControlsEnabled(false);
  EXPECT_FALSE(move.activeSelf());
  EXPECT_FALSE(jump.activeSelf());
  EXPECT_EQ(stick.value(), Vec2(0.0f)) << "released as it goes";
  // The action is let go only when the device layer updates, while the stick's value is zero at
  // once.
  t.frame();
  EXPECT_FALSE(t.devices.action(2)) << "the held action is let go";
  EXPECT_TRUE(t.events->raycastUI({150, 100}).empty());

  t.touchControls.setControlsEnabled(true);
  EXPECT_TRUE(move.activeSelf());
  EXPECT_TRUE(jump.activeSelf());
  EXPECT_FALSE(hiddenByGame.activeSelf()) << "a control the game hid stays hidden";
}

TEST(TouchControlManager, AControlMadeWhileOffIsSwitchedOffBeforeItIsDrawn) {
  test::InputTestWorld t;
  SceneObject& canvas = t.canvas();
  t.touchControls.setControlsEnabled(false);
  SceneObject& late = t.box("Late", canvas, test::at({0, 0}, {100, 100}));
  late.addComponent<TouchActionButton>();
  t.frame();
  EXPECT_FALSE(late.activeSelf());
  // The late control was active when it was made, so it comes back with the others.
  t.touchControls.setControlsEnabled(true);
  EXPECT_TRUE(late.activeSelf());
}

}  // namespace
}  // namespace dl
