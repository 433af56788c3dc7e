// Camera projection: where world points land on screen, their depth sign, and rays back.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"

namespace dl {
namespace {

// Half of the 60 degree vertical field of view is 30 degrees, so at depth 10 the top edge of the
// view is 10 * 0.577, about 5.77 units above the axis.
constexpr float kTan30 = 0.57735027f;
const Vec2 kScreen(1280.0f, 720.0f);

// The expected y is measured from the bottom of the screen: the top edge is 720 and the bottom
// edge 0.
struct ProjectionCase {
  const char* what;
  Vec3 cameraPosition;
  Vec3 cameraEuler;
  Vec3 point;
  Vec3 expected;  // x px, y px, depth
};

class CameraTest : public ::testing::Test {
 protected:
  // Adds another camera to the same world on each call; earlier ones stay in place.
  Camera& makeCamera(const Vec3& position, const Vec3& euler) {
    SceneObject& o = world.createObject("Camera");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    Camera& c = o.addComponent<Camera>();
    // The expected pixels in this file are worked out for 60 degrees, so the tests do not depend
    // on the default.
    c.fieldOfView = 60.0f;
    return c;
  }
  World world;
};

TEST_F(CameraTest, WorldToScreenPointTable) {
  const float aspect = kScreen.x / kScreen.y;
  // The horizontal half-width is kTan30 times the aspect ratio, about 1.026 per unit of depth. In
  // the last row 3 / 8 / 1.026 is about 0.365 of the half-screen, so x is near 874, and the depth
  // is 8 along the view axis rather than the distance of about 8.54.
  const ProjectionCase cases[] = {
      {"straight ahead lands in the centre", Vec3(0), Vec3(0), Vec3(0, 0, 10), Vec3(640, 360, 10)},
      {"behind the camera has negative depth", Vec3(0), Vec3(0), Vec3(0, 0, -10), Vec3(640, 360, -10)},
      {"top edge of the view", Vec3(0), Vec3(0), Vec3(0, 10 * kTan30, 10), Vec3(640, 720, 10)},
      {"bottom edge of the view", Vec3(0), Vec3(0), Vec3(0, -10 * kTan30, 10), Vec3(640, 0, 10)},
      {"right edge of the view", Vec3(0), Vec3(0), Vec3(10 * kTan30 * aspect, 0, 10), Vec3(1280, 360, 10)},
      {"half-way left", Vec3(0), Vec3(0), Vec3(-5 * kTan30 * aspect, 0, 10), Vec3(320, 360, 10)},
      {"a moved camera measures depth from itself", Vec3(5, 2, -3), Vec3(0), Vec3(5, 2, 7),
       Vec3(640, 360, 10)},
      {"yaw 90 looks along +X", Vec3(0), Vec3(0, 90, 0), Vec3(4, 0, 0), Vec3(640, 360, 4)},
      {"yaw 90: +Z is to the left", Vec3(0), Vec3(0, 90, 0), Vec3(4, 0, 4 * kTan30 * aspect),
       Vec3(0, 360, 4)},
      {"pitch down 90 looks along -Y", Vec3(0, 10, 0), Vec3(90, 0, 0), Vec3(0, 0, 0), Vec3(640, 360, 10)},
      {"side distance does not count as depth", Vec3(0), Vec3(0), Vec3(3, 0, 8),
       Vec3(640 + 3.0f / 8.0f / (kTan30 * aspect) * 640, 360, 8)},
  };
  for (const ProjectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    Camera& cam = makeCamera(c.cameraPosition, c.cameraEuler);
    const Vec3 s = cam.worldToScreenPoint(c.point, kScreen);
    EXPECT_NEAR(s.x, c.expected.x, 0.05f);
    EXPECT_NEAR(s.y, c.expected.y, 0.05f);
    EXPECT_NEAR(s.z, c.expected.z, 1e-3f);
  }
}

TEST_F(CameraTest, PointsBehindAreMirroredAndNegative) {
  Camera& cam = makeCamera(Vec3(0), Vec3(0));
  const Vec3 front = cam.worldToScreenPoint(Vec3(2, 1, 10), kScreen);
  // Dividing by a negative depth turns both offsets round: x is about 765 for the front point and
  // 515 for this one.
  const Vec3 back = cam.worldToScreenPoint(Vec3(2, 1, -10), kScreen);
  EXPECT_GT(front.z, 0.0f);
  EXPECT_LT(back.z, 0.0f);
  EXPECT_GT(front.x, 640.0f);
  EXPECT_LT(back.x, 640.0f);  // a pinhole flips what is behind it
  EXPECT_LT(back.y, 360.0f);
}

TEST_F(CameraTest, ScreenSizeComesFromTheScreenService) {
  Screen screen{800, 600, 1.0f};
  world.provide<Screen>(&screen);
  Camera& cam = makeCamera(Vec3(0), Vec3(0));
  // With no size argument the camera takes it from the Screen provided to the world, so the centre
  // is 400, 300.
  const Vec3 s = cam.worldToScreenPoint(Vec3(0, 0, 5));
  EXPECT_NEAR(s.x, 400.0f, 0.01f);
  EXPECT_NEAR(s.y, 300.0f, 0.01f);
}

TEST_F(CameraTest, RaysPassBackThroughTheirPixel) {
  Camera& cam = makeCamera(Vec3(1, 3, -2), Vec3(15, 30, 0));
  // Fixed here because the last check expects the centre ray to start 0.3 from the camera.
  cam.nearClip = 0.3f;
  const Vec2 pixels[] = {{640, 360}, {0, 0}, {1280, 720}, {100, 650}, {1100, 40}};
  for (const Vec2& px : pixels) {
    const CameraRay ray = cam.screenPointToRay(px, kScreen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Points near and far along one ray must land on the same pixel. The direction has unit
    // length, so t is a distance in world units.
    for (float t : {1.0f, 25.0f}) {
      const Vec3 s = cam.worldToScreenPoint(ray.origin + ray.direction * t, kScreen);
      EXPECT_NEAR(s.x, px.x, 0.05f);
      EXPECT_NEAR(s.y, px.y, 0.05f);
      EXPECT_GT(s.z, 0.0f);
    }
  }
  // The centre ray starts on the near plane and runs along the camera's forward.
  const CameraRay centre = cam.screenPointToRay(Vec2(640, 360), kScreen);
  const Vec3 fwd = cam.transform().forward();
  EXPECT_NEAR(glm::dot(centre.direction, fwd), 1.0f, 1e-5f);
  // This distance holds for the centre ray; towards the corners, points on the near plane are
  // further from the camera.
  EXPECT_NEAR(glm::distance(centre.origin, cam.transform().position()), 0.3f, 1e-4f);
}

TEST_F(CameraTest, ScaleOnTheCameraObjectDoesNotSquashTheView) {
  Camera& cam = makeCamera(Vec3(0), Vec3(0));
  // If the scale entered the view, its inverse would double the point's height and halve its depth
  // to 5. The point must stay on the top edge at depth 10.
  cam.transform().setLocalScale(Vec3(3, 0.5f, 2));
  const Vec3 s = cam.worldToScreenPoint(Vec3(0, 10 * kTan30, 10), kScreen);
  EXPECT_NEAR(s.y, 720.0f, 0.05f);
  EXPECT_NEAR(s.z, 10.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraWithTheLowestDepth) {
  // A world without cameras gives null, so callers have to check.
  EXPECT_EQ(Camera::main(world), nullptr);
  Camera& a = makeCamera(Vec3(0), Vec3(0));
  Camera& b = makeCamera(Vec3(0), Vec3(0));
  a.depth = 5;
  b.depth = -1;
  EXPECT_EQ(Camera::main(world), &b);
  // A disabled camera is passed over even with the lowest depth, which leaves the one at 5.
  b.setEnabled(false);
  EXPECT_EQ(Camera::main(world), &a);
}

}  // namespace
}  // namespace dl
