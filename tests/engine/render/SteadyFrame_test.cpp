// A steady frame of drawing allocates nothing: every list and buffer is reused. CountingNew.h
// makes this program's operator new count.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/CountingNew.h"

namespace dl {
namespace {

// Builds one scene that uses meshes, lights, two cameras, particles, a trail, debug lines and UI
// quads, then drives it through world.tick in two phases. The first phase lets the reused storage
// grow; the second repeats the same frame with allocation counting on and expects a count of zero.
// The renderer's own statistics are read at the end, because a frame that drew nothing would also
// allocate nothing.
TEST(SteadyFrameTest, DrawingAFrameAllocatesNothing) {
  World world;
  Screen screen;
  world.provide<Screen>(&screen);
  Renderer renderer(world);

  SceneObject& cam = world.createObject("Camera");
  cam.transform().setPosition(Vec3(0, 5, -20));
  cam.addComponent<Camera>();
  SceneObject& gun = world.createObject("GunCamera");
  Camera& gunCam = gun.addComponent<Camera>();
  gunCam.depth = 1;
  gunCam.clear = CameraClear::DepthOnly;
  world.createObject("Sun").addComponent<Light>();
  SceneObject& lamp = world.createObject("Lamp");
  Light& l = lamp.addComponent<Light>();
  l.lightType = LightType::Point;
  std::vector<SceneObject*> movers;
  const char* meshes[] = {"box", "crate", "barrel", "tree"};
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = world.createObject("Prop");
    // Lays the 200 props out as 20 columns by 10 rows, 2 units apart: i = 45 lands at x = -10, z =
    // 4.
    o.transform().setPosition(
        Vec3(static_cast<float>(i % 20) * 2.0f - 20.0f, 0, static_cast<float>(i / 20) * 2.0f));
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(meshes[i % 4]);
    if (i % 10 == 0) r.blend = BlendMode::Transparent;
    if (i % 7 == 0) movers.push_back(&o);
  }
  SceneObject& fx = world.createObject("Smoke");
  ParticleSystem& ps = fx.addComponent<ParticleSystem>();
  ps.rateOverTime = 120.0f;
  ps.lifetime = Vec2(0.5f, 1.0f);
  // At 120 particles a second living at most 1 s, about 120 are alive at once, so this cap is not
  // what limits them.
  ps.maxParticles = 300;
  SceneObject& bullet = world.createObject("Bullet");
  bullet.addComponent<TrailRenderer>().lifetime = 0.2f;

  UiDrawList& ui = renderer.ui();
  const UiTextureId atlas = ui.createTexture(64, 64, TextureFormat::R8);
  int frame = 0;
  auto runFrame = [&] {
    ++frame;
    for (SceneObject* m : movers) m->transform().setPosition(m->transform().position() + Vec3(0, 0, 0.01f));
    // The bullet jumps from x = 49 back to 0 every 50 frames, so the 60 counted frames include a
    // jump.
    bullet.transform().setPosition(Vec3(static_cast<float>(frame % 50), 1, 5));
    renderer.debugLines().line(Vec3(0), Vec3(0, 1, 0));
    ui.clear();
    // Every third quad uses the atlas, which breaks the 100 quads into 67 texture runs instead of
    // one.
    for (int q = 0; q < 100; ++q) ui.addRect(Vec2(q), Vec2(q + 5), Color(1), q % 3 ? kWhiteTexture : atlas);
    world.tick(1.0 / 60.0);
  };
  // These 120 frames are 2 s of world time, longer than the 1 s particle lifetime and the 0.2 s
  // trail, so births and expiries have balanced out before counting starts.
  for (int i = 0; i < 120; ++i) runFrame();  // every list reaches its working size

  test::allocationCount = 0;
  test::countingAllocations = true;
  for (int i = 0; i < 60; ++i) runFrame();
  // Counting stops before the expectations, so whatever googletest allocates is left out.
  test::countingAllocations = false;
  EXPECT_EQ(test::allocationCount.load(), 0);
  EXPECT_GT(renderer.stats().particles, 0);
  EXPECT_GT(renderer.stats().meshInstances, 100);
}

}  // namespace
}  // namespace dl
