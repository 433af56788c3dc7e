/*
 * Drives a FreeCamera through whole input frames and checks the yaw, pitch and position that
 * result. Input comes in three ways: a held Joystick, queued mouse motion and keys pressed through
 * the test world. Every test moves on by t.frame(), which passes 0.02 s, so expected values are
 * speed times frames times 0.02. The stick and the camera belong to the fixture's world, and the
 * fixture only points at them.
 */
#include "engine/input/FreeCamera.h"

#include <gtest/gtest.h>

#include "engine/input/Joystick.h"
#include "tests/engine/input/InputTestWorld.h"

namespace dl {
namespace {

using test::InputTestWorld;

// A camera at the origin, and a look stick on the canvas that is not wired to InputDevices,
// so only the camera's own reference can make it turn.
struct FreeCameraTest : ::testing::Test {
  FreeCameraTest() {
    SceneObject& area = t.box("Look", t.canvas(), test::at({1000, 0}, {200, 200}));
    stick = &area.addComponent<Joystick>();
    SceneObject& o = t.world.createObject("Camera");
    cam = &o.addComponent<FreeCamera>();
    cam->lookStick = stick;
    cam->moveSpeed = 5.0f;
    cam->sensitivity = 100.0f;
    t.frame();
  }

  InputTestWorld t;
  Joystick* stick = nullptr;
  FreeCamera* cam = nullptr;
};

TEST_F(FreeCameraTest, PitchStopsAtTheLimitBothWays) {
  struct Case {
    float stickY;
    float pitch;
  };
  // Pushing the stick up lowers the pitch number, because a negative pitch looks up.
  for (const Case& c : {Case{1.0f, -80.0f}, Case{-1.0f, 80.0f}}) {
    stick->hold({0, c.stickY});
    for (int i = 0; i < 100; ++i) t.frame();  // 2 s at 100 deg/s: well past the limit
    stick->releaseHold();
    EXPECT_FLOAT_EQ(cam->pitch, c.pitch) << "stick y " << c.stickY;
    const Vec3 f = cam->transform().forward();
    // The height of the forward vector is -sin(pitch), so asin(-f.y) recovers the angle from the
    // transform. This catches a pitch that is clamped in the field but not in the view.
    EXPECT_NEAR(glm::degrees(std::asin(-f.y)), c.pitch, 0.01f) << "the view follows the clamp";
  }
  cam->turn(0.0f, -500.0f);
  EXPECT_FLOAT_EQ(cam->pitch, -80.0f) << "turning from code is clamped too";
}

TEST_F(FreeCameraTest, AHeldStickTurnsTheYawWithoutLimit) {
  stick->hold({1, 0});
  for (int i = 0; i < 10; ++i) t.frame();
  EXPECT_NEAR(cam->yaw, 20.0f, 1e-3f) << "0.2 s at 100 deg/s";
  EXPECT_FLOAT_EQ(cam->pitch, 0.0f);
  for (int i = 0; i < 100; ++i) t.frame();
  // 110 frames are 2.2 s, so 220 degrees. The remainder ignores full turns, so a yaw kept as -140
  // passes too.
  EXPECT_NEAR(std::remainder(cam->yaw - 220.0f, 360.0f), 0.0f, 1e-2f) << "past a half turn it keeps going";
  stick->releaseHold();
  const float before = cam->yaw;
  t.frame();
  EXPECT_FLOAT_EQ(cam->yaw, before) << "a released stick stops turning";
}

TEST_F(FreeCameraTest, CapturedMouseMotionTurnsTheView) {
  cam->mouseSensitivity = 0.5f;
  t.queue.push(MouseMotionInput{Vec2(20.0f, 10.0f)});
  t.frame();
  // 20 units times 0.5 give 10 degrees. Mouse motion is already an amount and not a rate, so frame
  // time plays no part.
  EXPECT_NEAR(cam->yaw, 10.0f, 1e-4f);
  EXPECT_NEAR(cam->pitch, -5.0f, 1e-4f) << "the mouse up (+y) looks up";
}

TEST_F(FreeCameraTest, WalksAlongTheHorizontalForwardOfTheView) {
  struct Case {
    float yaw;
    float pitch;
    const char* keyName;
    Vec3 way;
  };
  // The x and z parts of a unit vector at 45 degrees, so the diagonal walk covers the same
  // distance as a straight one.
  const float s = std::sqrt(0.5f);
  for (const Case& c :
       {Case{0, 0, "w", Vec3(0, 0, 1)}, Case{90, 0, "w", Vec3(1, 0, 0)}, Case{45, -60, "w", Vec3(s, 0, s)},
        Case{0, 70, "d", Vec3(1, 0, 0)}, Case{90, 30, "s", Vec3(-1, 0, 0)}}) {
    // The camera is shared by all cases, so position, angles and distance start afresh for each.
    cam->transform().setPosition(Vec3(0.0f));
    cam->yaw = c.yaw;
    cam->pitch = c.pitch;
    cam->distanceMoved = 0.0f;
    t.key(c.keyName, true);
    for (int i = 0; i < 10; ++i) t.frame();  // 0.2 s at 5 m/s
    t.key(c.keyName, false);
    t.frame();
    // 0.2 s at 5 m/s is exactly 1 m, so the position can be compared with the unit direction
    // directly.
    const Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, c.way.x, 1e-3f) << c.keyName << " at yaw " << c.yaw << " pitch " << c.pitch;
    EXPECT_NEAR(p.y, 0.0f, 1e-5f) << "looking up or down never climbs";
    EXPECT_NEAR(p.z, c.way.z, 1e-3f) << c.keyName << " at yaw " << c.yaw;
    EXPECT_NEAR(cam->distanceMoved, 1.0f, 1e-3f);
  }
}

TEST_F(FreeCameraTest, APausedClockHoldsItStill) {
  // Stick and key are both held, so only the stopped clock can explain a camera that does not
  // move.
  t.world.time().timeScale = 0.0;
  stick->hold({1, 1});
  t.key("w", true);
  for (int i = 0; i < 5; ++i) t.frame();
  EXPECT_FLOAT_EQ(cam->yaw, 0.0f);
  EXPECT_EQ(cam->transform().position(), Vec3(0.0f));
}

}  // namespace
}  // namespace dl
