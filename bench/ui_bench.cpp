// UI costs per frame for a screen of 300 elements (half images, half texts in mixed Chinese
// and English): layout alone, layout plus quads, and the whole draw hook into a draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// The grid placement below is six columns by five rows, which 30 panels fill exactly; a 31st would
// get row 5 and a vertical anchor of 1.1, outside the canvas. Changing either count also makes the
// 300 in the benchmark names wrong.
constexpr int kPanels = 30;
constexpr int kPerKind = 5;  // images and texts per panel: 30 * (5 + 5) = 300 elements

// Member order matters: the world is handed raw pointers to the screen, queue and list, so they
// are declared before it and destroyed after it. The UI and event systems hold references into the
// world and so come last, going away first.
struct UiScreen {
  dl::Screen screen;
  dl::PlatformEventQueue queue;
  dl::UiDrawList list;
  dl::World world;
  dl::UiSystem ui{world};
  dl::EventSystem events{world, ui};
  int textCount = 0;

  UiScreen() {
    screen.width = 1920;
    screen.height = 1080;
    world.provide<dl::Screen>(&screen);
    world.provide<dl::PlatformEventQueue>(&queue);
    world.provide<dl::UiDrawList>(&list);
    dl::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<dl::RectTransform>();
    canvas.addComponent<dl::CanvasScaler>().referenceResolution = {1280, 720};
    canvas.addComponent<dl::Canvas>();
    for (int p = 0; p < kPanels; ++p) {
      dl::SceneObject& panel = world.createObject("Panel" + std::to_string(p), &canvas.transform());
      auto& prt = panel.addComponent<dl::RectTransform>();
      const int column = p % 6, row = p / 6;
      // Both anchors share one point, so the panel's size comes from sizeDelta alone. Panel 8 is
      // column 2, row 1, anchored at about (0.413, 0.3).
      prt.anchorMin =
          prt.anchorMax = {static_cast<float>(column) / 6.0f + 0.08f, static_cast<float>(row) / 5.0f + 0.1f};
      prt.sizeDelta = {200, 140};
      panel.addComponent<dl::CanvasGroup>().alpha = 0.9f;
      for (int i = 0; i < kPerKind; ++i) {
        dl::SceneObject& img = world.createObject("Icon", &panel.transform());
        auto& rt = img.addComponent<dl::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.1f + 0.2f * static_cast<float>(i), 0.75f};
        rt.sizeDelta = {30, 30};
        auto& image = img.addComponent<dl::Image>();
        image.color = {0.2f * static_cast<float>(i), 0.6f, 0.9f, 1.0f};
        // One icon in five, 30 in all, takes the radial fill path, so the timings cover partly
        // filled images as well as plain ones.
        if (i == 4) {
          image.imageType = dl::Image::Type::Filled;
          image.fillMethod = dl::Image::FillMethod::Radial360;
          image.fillAmount = 0.7f;
        }
        dl::SceneObject& label = world.createObject("Label", &panel.transform());
        auto& lrt = label.addComponent<dl::RectTransform>();
        lrt.anchorMin = {0.0f, 0.1f * static_cast<float>(i)};
        lrt.anchorMax = {1.0f, 0.1f * static_cast<float>(i) + 0.1f};
        lrt.sizeDelta = {0, 0};
        auto& text = label.addComponent<dl::Text>();
        // Odd labels are Chinese, two of the five in a panel, and the number makes every string
        // different: panel 3, label 1 ends in 301.
        text.text = (i % 2 ? "得分 " : "Score ") + std::to_string(p * 100 + i);
        text.fontSize = 14;
        ++textCount;
      }
    }
    ui.buildQuads();  // glyphs rasterised once before timing
    ui.draw(world);
  }
};

// The screen is built before the loop, so creating objects and the first glyph work stay out of
// the timing; the other benchmarks here do the same.
void BM_UiLayout300(benchmark::State& state) {
  UiScreen s;
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.layout().elements().size());
  state.counters["elements"] = static_cast<double>(s.ui.layout().elements().size());
}
BENCHMARK(BM_UiLayout300)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndQuads300(benchmark::State& state) {
  UiScreen s;
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.buildQuads().size());
  state.counters["quads"] = static_cast<double>(s.ui.quads().size());
}
BENCHMARK(BM_UiLayoutAndQuads300)->Unit(benchmark::kMicrosecond);

void BM_UiDrawHookIntoDrawList300(benchmark::State& state) {
  UiScreen s;
  for (auto _ : state) {
    s.ui.draw(s.world);
    benchmark::DoNotOptimize(s.list.quads().size());
  }
  // Counted from the draw list the world was given, not from the UI system's own quads.
  state.counters["quads"] = static_cast<double>(s.list.quads().size());
}
BENCHMARK(BM_UiDrawHookIntoDrawList300)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast300(benchmark::State& state) {
  UiScreen s;
  // Kept outside the loop so its storage can be reused between raycasts.
  std::vector<dl::UiHit> hits;
  float x = 0.0f;
  for (auto _ : state) {
    // Sweeps the middle row of panels in steps of 37, so successive raycasts test different
    // points. From 1887 it steps to 1924, just past the screen's right edge, then returns to 0: a
    // cycle of 53 points.
    x = x > 1900.0f ? 0.0f : x + 37.0f;
    s.events.raycastUI({x, 540.0f}, hits);
    benchmark::DoNotOptimize(hits.size());
  }
}
BENCHMARK(BM_UiRaycast300)->Unit(benchmark::kMicrosecond);

}  // namespace
