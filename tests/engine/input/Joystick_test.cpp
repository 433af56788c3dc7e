// On-screen sticks: axes from the finger's offset, the dead zone, release to zero, and the
// fixed, floating and dynamic placements.
#include "engine/input/Joystick.h"

#include <gtest/gtest.h>

#include "tests/engine/input/InputTestWorld.h"

namespace dl {
namespace {

// Builds an on-screen stick out of an area, a base and a knob, drives it with fingers and checks
// both the axes and where the parts end up. A value is the finger's offset from the base's centre
// divided by the base's half width, 50 here, and its length is held to 1. Fixed leaves the base in
// place, Floating brings it under the finger that lands, and Dynamic also drags it along once the
// finger passes the rim. Releasing the stick puts the value back to zero.
class JoystickTest : public ::testing::Test {
 protected:
  // The stick's area covers (0,0)-(300,300); its base is 100 units wide, centred at (100,100).
  Joystick& make(Joystick::Mode mode, test::UiTestWorld& w) {
    SceneObject& area = w.box("Stick", w.canvas(), test::at({0, 0}, {300, 300}));
    SceneObject& base = w.box("Base", area, test::at({50, 50}, {100, 100}));
    // The knob is anchored to the centre of its base, so its anchoredPosition is directly its
    // offset from rest.
    SceneObject& knob = w.box("Knob", base, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 0}});
    auto& stick = area.addComponent<Joystick>();
    stick.background = base.getComponent<RectTransform>();
    stick.handle = knob.getComponent<RectTransform>();
    stick.mode = mode;
    // The parts and the mode are set after addComponent, so one frame runs before the stick is
    // handed out. Tests rely on this: the floating base is expected to be hidden already when
    // make() returns.
    w.frame();
    return stick;
  }
  test::InputTestWorld t;
};

TEST_F(JoystickTest, FixedStickAxesDeadZoneAndRelease) {
  Joystick& stick = make(Joystick::Mode::Fixed, t);
  struct Case {
    Vec2 finger;
    Vec2 axes;
  };
  const float d = std::sqrt(0.5f);
  // With a radius of 50, (102, 101) is off by (2, 1) and gives (0.04, 0.02), inside the dead zone.
  // (80, 120) gives (-20, 20) / 50 = (-0.4, 0.4). (200, 200) gives (2, 2), which is cut to length
  // 1, about 0.707 on each axis.
  const Case cases[] = {
      {{100, 100}, {0, 0}}, {{125, 100}, {0.5f, 0}}, {{102, 101}, {0, 0}},  // inside the dead zone
      {{100, 200}, {0, 1}},                                                 // past the rim: clamped
      {{200, 200}, {d, d}}, {{100, 50}, {0, -1}},    {{80, 120}, {-0.4f, 0.4f}},
  };
  for (const Case& c : cases) {
    t.down({100, 100});
    t.move(c.finger);
    EXPECT_NEAR(stick.horizontal(), c.axes.x, 1e-4f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(stick.vertical(), c.axes.y, 1e-4f) << c.finger.x << "," << c.finger.y;
    t.up(c.finger);
    EXPECT_EQ(stick.value(), Vec2(0.0f)) << "released";
    EXPECT_EQ(stick.handle->anchoredPosition, Vec2(0.0f)) << "the handle returns home";
  }
  // The finger lands off centre and the handle jumps to it, so a fixed stick measures from its
  // base and not from the landing point.
  t.down({125, 100});
  EXPECT_EQ(stick.handle->anchoredPosition, Vec2(25, 0)) << "the handle shows the offset";
  t.up({125, 100});
  stick.axes = Joystick::Axes::Horizontal;
  // The offset is (25, 50), or (0.5, 1) in axis terms. Cutting that to length 1 first would leave
  // about 0.447 across, so the expected 0.5 means that the unused axis is dropped before the
  // clamp.
  t.down({125, 150});
  EXPECT_EQ(stick.value(), Vec2(0.5f, 0.0f)) << "one axis only";
}

TEST_F(JoystickTest, OnlyTheFingerThatLandedFirstIsFollowed) {
  Joystick& stick = make(Joystick::Mode::Fixed, t);
  t.down({125, 100}, 1);
  // Were the second finger followed, its offset of -25 and then -50 would show up as a vertical
  // value.
  t.down({100, 75}, 2);
  t.move({100, 50}, 2);
  EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4f);
  EXPECT_EQ(stick.vertical(), 0.0f);
  // Lifting a finger that doesn't own the stick must not release it.
  t.up({100, 50}, 2);
  EXPECT_TRUE(stick.isHeld());
  EXPECT_EQ(stick.pointerId(), 1);
  t.up({125, 100}, 1);
  EXPECT_FALSE(stick.isHeld());
}

TEST_F(JoystickTest, FloatingBaseAppearsUnderTheFingerAndHidesOnRelease) {
  Joystick& stick = make(Joystick::Mode::Floating, t);
  SceneObject& base = stick.background->object();
  EXPECT_FALSE(base.activeSelf()) << "hidden until touched";
  t.down({230, 170});
  EXPECT_TRUE(base.activeSelf());
  EXPECT_EQ(t.rectOf(base).center(), Vec2(230, 170));
  EXPECT_EQ(stick.value(), Vec2(0.0f));
  // The base is now centred on the landing point, so 25 further right is half the radius.
  t.move({255, 170});
  EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4f);
  t.up({255, 170});
  EXPECT_FALSE(base.activeSelf());
  EXPECT_EQ(stick.background->anchoredPosition, Vec2(50, 50)) << "back where it rests";
}

TEST_F(JoystickTest, DynamicBaseFollowsAFingerPullingPastTheRim) {
  Joystick& stick = make(Joystick::Mode::Dynamic, t);
  t.down({100, 100});
  // The finger is 150 from the centre and the radius is 50, so the base moves by the extra 100,
  // from x = 100 to x = 200, and the finger stays on its rim.
  t.move({250, 100});
  EXPECT_NEAR(stick.horizontal(), 1.0f, 1e-4f);
  EXPECT_NEAR(t.rectOf(stick.background->object()).center().x, 200.0f, 1e-3f) << "the base was pulled along";
  t.move({200, 100});
  EXPECT_EQ(stick.value(), Vec2(0.0f)) << "the finger is back on the moved centre";
}

TEST_F(JoystickTest, HandleOffsetsAreInCanvasUnitsOnScaledCanvases) {
  test::InputTestWorld wide;
  wide.screen.width = 2560;
  wide.screen.height = 1440;
  SceneObject& canvas = wide.canvas();
  // Both 2560 / 1280 and 1440 / 720 give a scale of 2, so width and height agree.
  canvas.addComponent<CanvasScaler>().referenceResolution = {1280, 720};
  SceneObject& area = wide.box("Stick", canvas, test::at({0, 0}, {300, 300}));
  SceneObject& knob = wide.box("Knob", area, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 0}});
  auto& stick = area.addComponent<Joystick>();  // no background: the area is the stick
  stick.handle = knob.getComponent<RectTransform>();
  wide.frame();
  wide.down({300, 300});  // the centre, in pixels (2 per unit)
  wide.move({450, 300});  // half the 300-pixel radius to the right
  EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-4f);
  // The finger moved 150 pixels, which is 75 canvas units at scale 2. Using the pixel offset as it
  // is would put the knob twice as far out.
  EXPECT_EQ(stick.handle->anchoredPosition, Vec2(75, 0));
}

TEST_F(JoystickTest, HoldSetsTheAxesUntilReleased) {
  Joystick& stick = make(Joystick::Mode::Fixed, t);
  // No finger is involved, and the given length of 2 is cut to 1 as a finger's would be.
  stick.hold({0, 2});
  EXPECT_EQ(stick.value(), Vec2(0, 1));
  EXPECT_TRUE(stick.isHeld());
  // A frame with no finger on the stick must not clear a hold set by code.
  t.frame();
  EXPECT_EQ(stick.value(), Vec2(0, 1)) << "held across frames";
  stick.releaseHold();
  EXPECT_EQ(stick.value(), Vec2(0.0f));
  EXPECT_FALSE(stick.isHeld());
}

}  // namespace
}  // namespace dl
