// The rescaled dead zone: nothing up to the zone's edge, then a movement that starts from zero
// and reaches full deflection at the rim, in the direction of the push.
#include "engine/input/DeadZone.h"

#include <gtest/gtest.h>

#include "engine/input/Joystick.h"
#include "tests/engine/input/InputTestWorld.h"

namespace dl {
namespace {

TEST(DeadZone, RescaledOutputForStickInputsAroundTheZone) {
  struct Case {
    const char* name;
    Vec2 in;
    float deadZone;
    Vec2 out;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {"centre", {0, 0}, 0.2f, {0, 0}},
      {"inside the zone", {0.1f, 0}, 0.2f, {0, 0}},
      {"inside, diagonal", {0.1f, 0.1f}, 0.2f, {0, 0}},
      {"exactly at the zone", {0.2f, 0}, 0.2f, {0, 0}},
      {"just past it: a small movement", {0.21f, 0}, 0.2f, {0.0125f, 0}},
      {"half way through the travel", {0, -0.6f}, 0.2f, {0, -0.5f}},
      {"full", {1, 0}, 0.2f, {1, 0}},
      {"full, diagonal", {d, d}, 0.2f, {d, d}},
      {"past the rim is full", {0, 1.5f}, 0.2f, {0, 1}},
      {"no zone: unchanged", {0.3f, -0.4f}, 0.0f, {0.3f, -0.4f}},
      {"a zone of the whole radius reads nothing", {1, 0}, 1.0f, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 got = deadZoneRescaled(c.in, c.deadZone);
    EXPECT_NEAR(got.x, c.out.x, 1e-5f) << c.name;
    EXPECT_NEAR(got.y, c.out.y, 1e-5f) << c.name;
  }
}

// A finger on a fixed stick of radius 50 centred at (100, 100) with a zone of 0.2.
TEST(DeadZone, AStickThatRescalesReadsFromZeroPastItsZone) {
  test::InputTestWorld t;
  SceneObject& area = t.box("Stick", t.canvas(), test::at({50, 50}, {100, 100}));
  auto& stick = area.addComponent<Joystick>();
  stick.deadZone = 0.2f;
  t.frame();
  struct Case {
    bool rescale;
    Vec2 finger;
    float h;
  };
  const Case cases[] = {
      {false, {111, 100}, 0.22f},                              // the plain zone jumps to the finger's offset
      {true, {111, 100}, 0.025f},                              // rescaled: (0.22 - 0.2) / 0.8
      {true, {110, 100}, 0.0f},                                // exactly on the zone
      {true, {150, 100}, 1.0f},   {true, {75, 100}, -0.375f},  // (0.5 - 0.2) / 0.8, to the left
  };
  for (const Case& c : cases) {
    stick.rescaleDeadZone = c.rescale;
    t.down({100, 100});
    t.move(c.finger);
    EXPECT_NEAR(stick.horizontal(), c.h, 1e-4f) << c.finger.x << (c.rescale ? " rescaled" : " plain");
    EXPECT_EQ(stick.vertical(), 0.0f);
    t.up(c.finger);
  }
}

}  // namespace
}  // namespace dl
