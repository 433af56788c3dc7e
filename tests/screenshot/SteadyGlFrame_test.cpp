// The GL back-end reuses its buffers too: a steady frame of the yard, with particles, a trail,
// debug lines and the UI, allocates nothing on our side. (CountingNew.h counts operator new.)
#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/screenshot/YardScene.h"
#include "tests/support/CountingNew.h"

namespace dl {
namespace {

TEST(SteadyGlFrameTest, DrawingAFrameAllocatesNothing) {
  Window window;
  WindowOptions o;
  o.width = 640;
  o.height = 360;
  o.vsync = false;
  ASSERT_TRUE(window.open(o)) << window.lastError();
  World world;
  window.attach(world);
  RendererOptions ro;
  ro.window = &window;
  auto renderer = std::make_unique<Renderer>(world, ro);
  ASSERT_FALSE(renderer->headless());
  test::buildYard(world);
  SceneObject& fx = world.createObject("Smoke");
  fx.transform().setPosition(Vec3(0, 1, 10));
  ParticleSystem& ps = fx.addComponent<ParticleSystem>();
  ps.rateOverTime = 80.0f;
  ps.lifetime = Vec2(0.5f, 1.0f);
  SceneObject& bullet = world.createObject("Bullet");
  bullet.addComponent<TrailRenderer>();
  UiDrawList& ui = renderer->ui();
  const UiTextureId atlas = ui.createTexture(32, 32, TextureFormat::R8);
  PlatformEventQueue queue;
  int frame = 0;
  auto runFrame = [&] {
    ++frame;
    bullet.transform().setPosition(Vec3(static_cast<float>(frame % 20) - 10.0f, 2, 8));
    renderer->debugLines().line(Vec3(0, 0, 5), Vec3(0, 2, 5));
    ui.clear();
    for (int q = 0; q < 50; ++q)
      ui.addRect(Vec2(q * 4), Vec2(q * 4 + 3), Color(1), q % 2 ? kWhiteTexture : atlas);
    if (frame % 10 == 0) ui.markDirty(atlas);  // a font atlas that grows now and then
    window.pumpEvents(queue);
    queue.clear();
    world.tick(1.0 / 60.0);
    window.swap();
  };
  for (int i = 0; i < 90; ++i) runFrame();
  test::newCount = 0;
  test::countingAllocations = true;
  for (int i = 0; i < 30; ++i) runFrame();
  test::countingAllocations = false;
  // Only operator new is held to zero here: Mesa's software driver and the X client library
  // malloc inside draw calls and the buffer swap on every frame (about 160 a frame), beyond our
  // reach. The null back-end's steady frame (tests/engine/render) is held to no malloc at all.
  EXPECT_EQ(test::newCount.load(), 0);
  EXPECT_GT(renderer->stats().particles, 0);
  renderer.reset();
  window.detach();
}

}  // namespace
}  // namespace dl
