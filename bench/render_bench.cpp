// Drawing costs: a yard of 2,000 mesh objects plus a 300-quad UI list, drawn by whatever GL the
// display offers (Mesa llvmpipe under scripts/with-display), and the same frame through the null
// back-end (the CPU side alone). Run: scripts/with-display build/release/bench/bench_render
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace {

// One scene is drawn in two ways. buildScene fills a world and the renderer's UI list, ten ticks
// warm it up, and the timed loop follows. The OpenGL variant times a whole frame: window events,
// world tick and buffer swap. The null variant calls drawFrame alone, so it redraws the scene as
// the warm-up left it. Both end in report, which copies the renderer's statistics into the
// counters.
constexpr int kObjects = 2000;
constexpr int kUiQuads = 300;

// 2,000 props on a 50 x 40 grid, a camera over it, the sun, two lamps, a smoke plume and a
// HUD-sized UI list.
void buildScene(dl::World& world, dl::UiDrawList& ui) {
  using namespace dl;
  // The loop indexes this list with i % 8, so the divisor must change with the number of names. As
  // it stands there are 250 props of each mesh.
  const char* meshes[] = {"crate", "barrel", "tree", "wall", "box", "house", "rifle", "torso"};
  for (int i = 0; i < kObjects; ++i) {
    SceneObject& o = world.createObject("Prop");
    const int gx = i % 50, gz = i / 50;
    // The grid spans x from -75 to 72 and z from 10 to 127; prop 1999 (gx 49, gz 39) stands at the
    // far corner (72, 127).
    o.transform().setPosition(
        Vec3(static_cast<float>(gx - 25) * 3.0f, 0.0f, 10.0f + static_cast<float>(gz) * 3.0f));
    o.transform().setEulerAngles(Vec3(0.0f, static_cast<float>((i * 37) % 360), 0.0f));
    const char* mesh = meshes[i % 8];
    // Building a std::string makes this compare characters; two plain char pointers would compare
    // addresses.
    if (mesh == std::string("house")) o.transform().setLocalScale(Vec3(0.4f));
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(mesh);
  }
  SceneObject& ground = world.createObject("Ground");
  ground.transform().setPosition(Vec3(0.0f, -0.1f, 70.0f));
  ground.transform().setLocalScale(Vec3(200.0f, 0.2f, 200.0f));
  ground.addComponent<MeshRenderer>().setPaint("ground");

  SceneObject& cam = world.createObject("Camera");
  cam.transform().setPosition(Vec3(0.0f, 45.0f, -30.0f));
  cam.transform().setEulerAngles(Vec3(35.0f, 0.0f, 0.0f));
  Camera& c = cam.addComponent<Camera>();
  c.fieldOfView = 70.0f;
  // The farthest prop stands about 180 m from the camera, so props are culled by the sides of the
  // view and not by the far plane.
  c.farClip = 400.0f;
  SceneObject& sun = world.createObject("Sun");
  sun.transform().setEulerAngles(Vec3(50.0f, 30.0f, 0.0f));
  sun.addComponent<Light>();
  for (float x : {-20.0f, 20.0f}) {
    SceneObject& lamp = world.createObject("Lamp");
    lamp.transform().setPosition(Vec3(x, 3.0f, 40.0f));
    Light& l = lamp.addComponent<Light>();
    l.lightType = LightType::Point;
    l.range = 15.0f;
    l.intensity = 2.0f;
  }
  SceneObject& smoke = world.createObject("Smoke");
  smoke.transform().setPosition(Vec3(0.0f, 1.0f, 40.0f));
  smoke.transform().setEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));
  ParticleSystem& ps = smoke.addComponent<ParticleSystem>();
  // 100 particles a second living 2 s settle at about 200, half the cap below. The ten warm-up
  // frames cover only a sixth of a second, about 17 particles.
  ps.rateOverTime = 100.0f;
  ps.lifetime = Vec2(2.0f);
  ps.startSize = Vec2(1.0f, 2.0f);
  ps.startColor = Color(0.5f, 0.5f, 0.5f, 0.6f);
  ps.endColor = Color(0.6f, 0.6f, 0.6f, 0.0f);
  ps.maxParticles = 400;

  const UiTextureId atlas = ui.createTexture(512, 512, TextureFormat::R8);
  for (int i = 0; i < kUiQuads; ++i) {
    // Thirty columns 40 pixels apart and ten rows 30 apart: the last quad ends at (1192, 294),
    // inside the 1280x720 window. The first 150 quads use the white texture and the rest the
    // atlas, so the texture changes once along the list.
    const int column = i % 30, row = i / 30;
    const float x = static_cast<float>(column) * 40.0f, y = static_cast<float>(row) * 30.0f;
    ui.addRect(Vec2(x, y), Vec2(x + 32.0f, y + 24.0f), Color(1.0f, 1.0f, 1.0f, 0.8f),
               i < kUiQuads / 2 ? kWhiteTexture : atlas, Vec2(0.0f), Vec2(0.05f));
  }
}

void report(benchmark::State& state, const dl::Renderer& r) {
  // Read through a reference into the renderer, so report has to run before the renderer is
  // destroyed.
  const dl::RenderStats& s = r.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["meshes_drawn"] = s.meshInstances;
  state.counters["culled"] = s.culled;
  state.counters["ui_draw_calls"] = s.uiDrawCalls;
}

void BM_Frame2000ObjectsOpenGl(benchmark::State& state) {
  dl::Window window;
  dl::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  // With vsync on, the swap would wait for the display and the figure would show its refresh rate.
  o.vsync = false;
  if (!window.open(o)) {
    state.SkipWithError("no window (run under scripts/with-display)");
    return;
  }
  dl::World world;
  window.attach(world);
  dl::RendererOptions ro;
  ro.window = &window;
  // Made before the scene, because buildScene writes its quads into this renderer's UI list.
  auto renderer = std::make_unique<dl::Renderer>(world, ro);
  buildScene(world, renderer->ui());
  dl::PlatformEventQueue queue;
  for (int i = 0; i < 10; ++i) {  // meshes uploaded, particles flowing
    world.tick(1.0 / 60.0);
    window.swap();
  }
  for (auto _ : state) {
    window.pumpEvents(queue);
    // The events are not used; clearing them keeps the queue from growing over the run.
    queue.clear();
    world.tick(1.0 / 60.0);
    window.swap();  // llvmpipe finishes the frame before the copy to the X server
  }
  report(state, *renderer);
  // Releasing GL objects needs a live context, so the renderer goes while the window is still
  // attached.
  renderer.reset();
  window.detach();
}
// Wall time is used because work done in driver threads or the display server does not show in the
// main thread's CPU time.
BENCHMARK(BM_Frame2000ObjectsOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame2000ObjectsNullBackend(benchmark::State& state) {
  dl::World world;
  dl::Screen screen;
  world.provide<dl::Screen>(&screen);
  auto renderer = std::make_unique<dl::Renderer>(world);
  buildScene(world, renderer->ui());
  for (int i = 0; i < 10; ++i) world.tick(1.0 / 60.0);
  for (auto _ : state) renderer->drawFrame();
  report(state, *renderer);
}
BENCHMARK(BM_Frame2000ObjectsNullBackend)->Unit(benchmark::kMicrosecond);

}  // namespace
