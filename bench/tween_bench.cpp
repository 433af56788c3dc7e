// Tweens: one frame of the tween system with 1,000 running tweens of every kind (moves,
// rotations, scales, fades, number tweens and sequences), and the same with short tweens
// ending and being replaced every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {

// Times the five top-level tweens this gives the 1,000 of the benchmark; the two tweens inside
// each sequence are not counted.
constexpr int kObjects = 200;  // five top-level tweens each

// The tween system takes the world by reference, so world is declared before it and destroyed
// after it.
struct Load {
  dl::World world;
  dl::Tweens tweens{world};
  std::vector<dl::SceneObject*> objects;
  std::vector<float> numbers = std::vector<float>(kObjects, 0.0f);

  Load() {
    // Each object creates seven tweens, counting the sequence and its two children, so eight
    // apiece leaves slack.
    tweens.reserve(kObjects * 8);
    for (int i = 0; i < kObjects; ++i) {
      dl::SceneObject& o = world.createObject("o");
      dl::Text& text = o.addComponent<dl::Text>();
      // The getter and setter below keep this pointer, which stays valid because numbers gets its
      // full size up front and is not resized afterwards.
      float* n = &numbers[static_cast<std::size_t>(i)];
      tweens.move(o, dl::Vec3(1, 2, 3), 0.7f).loops(-1, dl::LoopType::Yoyo).ease(dl::Ease::InOutBack);
      tweens.localRotate(o, dl::Vec3(0, 180, 0), 1.3f).loops(-1).ease(dl::Ease::OutElastic);
      tweens.fade(text, 0.0f, 0.9f).loops(-1, dl::LoopType::Yoyo).setUpdate(true);
      tweens.to([n] { return *n; }, [n](float v) { *n = v; }, 100.0f, 2.0f)
          .loops(-1)
          .ease(dl::Ease::OutBounce);
      tweens.sequence()
          .append(tweens.scale(o, 1.5f, 0.2f))
          .join(tweens.localMove(o, dl::Vec3(0, 1, 0), 0.3f))
          .appendInterval(0.1f)
          .loops(-1, dl::LoopType::Yoyo);
      objects.push_back(&o);
    }
    world.tick(1.0 / 60.0);
  }
};

void BM_ThousandRunningTweens(benchmark::State& state) {
  Load load;
  // The world is not ticked inside the loop, so only the tween pass is timed.
  for (auto _ : state) load.tweens.lateFrame(load.world);
  state.SetItemsProcessed(state.iterations() * kObjects * 5);
  state.counters["active"] = static_cast<double>(load.tweens.activeCount());
}
BENCHMARK(BM_ThousandRunningTweens)->Unit(benchmark::kMicrosecond);

void BM_ThousandRunningTweensWithChurn(benchmark::State& state) {
  Load load;
  for (auto _ : state) {
    // Zero-length moves on the first 50 objects come on top of the endless tweens those objects
    // already run.
    for (int i = 0; i < 50; ++i)
      load.tweens.move(*load.objects[static_cast<std::size_t>(i)], dl::Vec3(0), 0.0f);  // done next update
    load.tweens.lateFrame(load.world);
  }
  // 200 * 5 + 50 = 1,050 tweens per iteration.
  state.SetItemsProcessed(state.iterations() * (kObjects * 5 + 50));
}
BENCHMARK(BM_ThousandRunningTweensWithChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
