// The corner map's cost per frame over a city-sized scene: 1300 meshes spread over 400 x 400 m
// (about as many as the largest mission map holds) and 40 markers, the player walking and
// turning. Only the map's own quads are timed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiQuads.h"
#include "engine/ui/UiSystem.h"

namespace {

// City builds a fixed scene once: props, markers, a player and a canvas that holds the map,
// followed by one tick so that the UI layout has an element for the map. The benchmark looks that
// element up and never ticks the world again. Each iteration moves the player by hand and rebuilds
// the map's quads into one reused list, so the counters read after the loop describe the last
// iteration.
constexpr int kMeshes = 1300;
constexpr int kMarkers = 40;

// Member order matters: the UI system is constructed from the world, and destruction runs in
// reverse, so the renderer and UI go before the world, and the screen whose address the world was
// given goes last.
struct City {
  dl::Screen screen;
  dl::World world;
  dl::UiSystem ui{world};
  std::unique_ptr<dl::Renderer> renderer;
  dl::SceneObject* player = nullptr;
  dl::SceneObject* mapObject = nullptr;
  dl::Minimap* map = nullptr;

  City() {
    screen.width = 1920;
    screen.height = 1080;
    world.provide<dl::Screen>(&screen);
    renderer = std::make_unique<dl::Renderer>(world);
    const char* meshes[] = {"box", "house", "wall", "crate", "barrel", "tree"};
    for (int i = 0; i < kMeshes; ++i) {
      dl::SceneObject& o = world.createObject("Prop");
      // Prop 1299 lands in column 3, row 36, which is x = -167, z = 196. Full rows run from x =
      // -200 to 185.
      const int column = i % 36, row = i / 36;  // a grid of props
      const float x = static_cast<float>(column) * 11.0f - 200.0f;
      const float z = static_cast<float>(row) * 11.0f - 200.0f;
      o.transform().setPosition({x, 0.0f, z});
      o.transform().setRotation(dl::fromEulerDegrees({0.0f, static_cast<float>(i * 37 % 360), 0.0f}));
      o.addComponent<dl::MeshRenderer>().setMesh(meshes[i % 6]);
    }
    for (int i = 0; i < kMarkers; ++i) {
      dl::SceneObject& o = world.createObject("Enemy");
      // Both remainders lie in 0..119, so markers stay within 60 m of the origin on each axis;
      // marker 10 sits at (-50, -10).
      o.transform().setPosition(
          {static_cast<float>(i * 13 % 120) - 60.0f, 0.0f, static_cast<float>(i * 29 % 120) - 60.0f});
      o.addComponent<dl::MinimapMarker>().shape =
          i % 3 ? dl::MinimapMarkerShape::Dot : dl::MinimapMarkerShape::Square;
    }
    player = &world.createObject("Player");
    dl::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<dl::RectTransform>();
    canvas.addComponent<dl::Canvas>();
    mapObject = &world.createObject("Minimap", &canvas.transform());
    map = &mapObject->addComponent<dl::Minimap>();
    map->setTarget(player);
    map->dotSprite = "";  // no resources here: plain squares cost the same
    world.tick(1.0 / 60.0);
  }
};

void BM_MinimapCity(benchmark::State& state) {
  City c;
  // Found only because the constructor ticked once. The pointer is used for the whole run, which
  // relies on nothing laying out the UI again inside the loop.
  const dl::UiElement* e = c.ui.layout().find(*c.mapObject);
  if (!e) {
    state.SkipWithError("the map is not laid out");
    return;
  }
  dl::UiBuildContext context{c.ui};
  dl::UiQuadList out;
  int frame = 0;
  for (auto _ : state) {
    // Runs from 0.01 to 5.99 and then restarts at 0. The heading passes the restart smoothly
    // (359.4 to 0 degrees), while the position skips the last 0.29 radians of its circle, about 12
    // m.
    const float t = static_cast<float>(++frame % 600) * 0.01f;
    c.player->transform().setPosition({std::sin(t) * 40.0f, 1.25f, std::cos(t) * 40.0f});
    c.player->transform().setRotation(dl::fromEulerDegrees({0.0f, t * 60.0f, 0.0f}));
    out.clear();
    c.map->buildQuads(*e, context, out);
    // Uses the result, so the optimiser cannot discard the work being timed.
    benchmark::DoNotOptimize(out.size());
  }
  state.counters["footprints"] = c.map->footprintCount();
  state.counters["markers"] = static_cast<double>(c.map->blips().size());
  state.counters["quads"] = static_cast<double>(out.size());
}
BENCHMARK(BM_MinimapCity)->Unit(benchmark::kMicrosecond);

}  // namespace
