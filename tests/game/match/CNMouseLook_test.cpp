// Camera look: angle clamping, degrees per frame from the look stick, the pitch limits and the
// camera kick on top, and the one-frame offsets a desktop mouse writes.
#include "game/match/CNMouseLook.h"

#include <cmath>

#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "tests/support/MatchWorld.h"

namespace game {
namespace {

// Adds a yaw offset once, in its own frame step (before or after the look's, by creation order).
class OffsetWriter : public dl::Behaviour {
  DL_COMPONENT(OffsetWriter)
 public:
  CNMouseLook* look = nullptr;
  int atFrame = 2;
  float amount = 3.0f;

 protected:
  void onFrame() override {
    // The counter moves even while look is null, and equality lets the write happen on one step
    // alone, so look has to be set before step atFrame or the offset is lost.
    if (++frames_ == atFrame && look) look->offsetX += amount;
  }

 private:
  int frames_ = 0;
};

DL_REGISTER_COMPONENT(OffsetWriter, dl::Behaviour) {}

// Degrees above the horizon of a rotation's forward.
float pitchOf(const dl::Quat& q) {
  return glm::degrees(std::asin((q * dl::kForward).y));
}
// Degrees of turn to the right of a rotation's forward.
float yawOf(const dl::Quat& q) {
  const dl::Vec3 f = q * dl::kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

class LookTest : public test::MatchWorld {
 protected:
  dl::Joystick& lookStick() { return *world.findWithTag("Shoot")->getComponent<dl::Joystick>(); }
  CNMouseLook& bodyLook(CNController& p) { return *p.getComponent<CNMouseLook>(); }
  // A player carries two looks: the one on its body turns it left and right, the one on its camera
  // tilts the view.
  CNMouseLook& camLook(CNController& p) { return *p.transformCam->object().getComponent<CNMouseLook>(); }
  float pitch(CNController& p) { return pitchOf(p.transformCam->localRotation()); }
  float yaw(CNController& p) { return yawOf(p.transform().localRotation()); }
};

TEST(ClampAngle, WrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, result;
  };
  // An angle below -360 gains 360 and one above 360 loses 360, once, before the limits apply: -400
  // becomes -40 and stays, 720 becomes 360 and is cut to 60. The wide limits of -400 to 400 let
  // the wrap show without the clamp.
  const Case cases[] = {
      {30, -60, 60, 30},       {-90, -60, 60, -60},  {90, -60, 60, 60},     {-400, -60, 60, -40},
      {400, -60, 60, 40},      {-720, -60, 60, -60},  // one wrap only: -360, then clamped
      {720, -60, 60, 60},      {361, -400, 400, 1},  {-361, -400, 400, -1}, {359, -400, 400, 359},
      {-360, -400, 400, -360},  // exactly -360 is not below it
      {360, -400, 400, 360},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CNMouseLook::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
}

TEST_F(LookTest, FullStickTurnsBySensitivityTimesFieldOfViewEachFrame) {
  struct Case {
    float sensitivity, fov, degrees;
  };
  // Degrees are 0.1 * sensitivity * 0.7 * field of view: 0.1 * 0.5 * 0.7 * 60 = 2.1, and a field
  // of view of 90 gives 3.15.
  const Case cases[] = {{0.5f, 60, 2.1f}, {1.0f, 60, 4.2f}, {0.25f, 60, 1.05f}, {0.5f, 90, 3.15f}};
  for (const Case& c : cases) {
    // Set before the player is made, because the looks work out their own sensitivity from it when
    // they start.
    Static::sensitivity = c.sensitivity;
    CNController& p = player({0, 50, 0});
    p.rigidBody->useGravity = false;
    p.transformCam->object().getComponent<dl::Camera>()->fieldOfView = c.fov;
    lookStick().hold({0, 1});
    frame();  // first frame: the looks start, then take one step
    EXPECT_NEAR(camLook(p).sensitivityY, 0.1f * c.sensitivity * 0.7f, 1e-6f);
    EXPECT_NEAR(pitch(p), c.degrees, 1e-3f) << "stick up looks up";
    frames(2);
    EXPECT_NEAR(pitch(p), 3 * c.degrees, 2e-3f) << "per frame, not per second";
    lookStick().hold({1, 0});
    frame();
    EXPECT_NEAR(yaw(p), c.degrees, 1e-3f) << "the body turns right";
    EXPECT_NEAR(pitch(p), 3 * c.degrees, 2e-3f);
    lookStick().releaseHold();
    world.destroy(p.object());
    // With the old HUD left in place, the search by tag could return its stick instead of the next
    // pass's.
    world.destroy(*world.find("Canvas"));
    frame();
  }
}

TEST_F(LookTest, PitchStaysWithinItsLimitsAndTheKickGoesOnTop) {
  CNController& p = player({0, 50, 0});
  p.rigidBody->useGravity = false;
  lookStick().hold({0, 1});
  frames(40);
  EXPECT_FLOAT_EQ(camLook(p).currentRotationY, 60.0f);
  EXPECT_NEAR(pitch(p), 60.0f, 1e-3f);
  // The kick is a static shared by the looks and goes onto the view after the clamp, leaving
  // currentRotationY alone: 60 + 1.2 = 61.2.
  CNMouseLook::fireRateValue = 1.2f;  // a pistol shot
  frame();
  EXPECT_FLOAT_EQ(camLook(p).currentRotationY, 60.0f);
  EXPECT_NEAR(pitch(p), 61.2f, 1e-3f) << "the kick may take the view past the limit";
  lookStick().hold({0, -1});
  // From 60 down to -60 takes 58 frames of 2.1 degrees. The kick is cleared afterwards so that the
  // last reading shows the lower limit by itself.
  frames(80);
  CNMouseLook::fireRateValue = 0.0f;
  frame();
  EXPECT_FLOAT_EQ(camLook(p).currentRotationY, -60.0f);
  EXPECT_NEAR(pitch(p), -60.0f, 1e-3f);
  EXPECT_NEAR(yaw(p), 0.0f, 1e-3f) << "the body's yaw look has no kick and no pitch";
  lookStick().hold({1, 0});
  frames(100);
  // Read from the running total, since yaw() uses atan2 and would wrap 210 degrees to -150.
  EXPECT_NEAR(bodyLook(p).currentRotationX, 100 * 2.1f, 0.05f) << "yaw has no limits";
}

TEST_F(LookTest, OffsetsCountOnceWhicheverStepWritesThemFirst) {
  for (bool writerFirst : {true, false}) {
    // Frame steps run in the order the behaviours went live.
    OffsetWriter* early = writerFirst ? &world.createObject("Writer").addComponent<OffsetWriter>() : nullptr;
    CNController& p = player({0, 50, 0});
    p.rigidBody->useGravity = false;
    OffsetWriter& writer = early ? *early : world.createObject("Writer").addComponent<OffsetWriter>();
    dl::SceneObject& w = writer.object();
    writer.look = &bodyLook(p);
    // The write falls in frame 2. A writer that runs first is picked up in that same frame, one
    // that runs second in frame 3; five frames cover both, and an offset applied twice would read
    // 6.
    frames(5);
    EXPECT_NEAR(bodyLook(p).currentRotationX, 3.0f, 1e-4f)
        << (writerFirst ? "before" : "after") << " the look";
    EXPECT_EQ(bodyLook(p).offsetX, 0.0f);
    EXPECT_NEAR(yaw(p), 3.0f, 1e-3f);

    camLook(p).offsetY = -4.0f;  // between frames, as a console or a handler would
    frames(3);
    EXPECT_NEAR(pitch(p), -4.0f, 1e-3f) << "used in one step, then cleared";
    EXPECT_EQ(camLook(p).offsetY, 0.0f);
    world.destroy(p.object());
    world.destroy(w);
    world.destroy(*world.find("Canvas"));
    frame();
  }
}

TEST_F(LookTest, BothAxesOnOneObjectClampYawAndPitch) {
  make("Match/Canvas");
  dl::SceneObject& cam = world.createObject("Cam");
  cam.setTag("MainCamera");
  cam.addComponent<dl::Camera>();
  dl::SceneObject& head = world.createObject("Head");
  // Held inactive while its fields are set, so the look goes live with its axes, limits and target
  // in place.
  head.setActive(false);
  auto& look = head.addComponent<CNMouseLook>();
  look.axes = RotationAxes::MouseXAndY;
  look.minimumX = -30;
  look.maximumX = 45;
  look.targetTrans = &head;
  head.setActive(true);
  lookStick().hold({1, 0});
  frames(30);
  EXPECT_FLOAT_EQ(look.rotationX, 45.0f);
  EXPECT_NEAR(yawOf(head.transform().localRotation()), 45.0f, 1e-3f);
  lookStick().hold({-1, 1});
  // Yaw has 75 degrees to cross, from 45 to -30, which takes 36 frames of 2.1 degrees; pitch needs
  // 29 to reach 60.
  frames(60);
  EXPECT_FLOAT_EQ(look.rotationX, -30.0f);
  EXPECT_FLOAT_EQ(look.rotationY, 60.0f);
  CNMouseLook::fireRateValue = 5.0f;
  frame();
  EXPECT_NEAR(pitchOf(head.transform().localRotation()), 60.0f, 1e-3f) << "no kick in this mode";
  EXPECT_EQ(cam.transform().localRotation(), dl::kIdentityRotation) << "its own target, not the camera";
}

}  // namespace
}  // namespace game
