// Object model costs: creating and destroying objects, ticking behaviours, resuming routines.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// Four benchmarks time 10,000 objects at a time, each in a World of its own, and report them as
// items processed. Spinner is the payload for creating, cloning and ticking; Waiter is the payload
// for resuming routines. The two that create objects also destroy them and tick inside the timed
// loop, so every iteration starts from the same population. The other two build their objects
// first and time nothing but the tick.
class Spinner : public dl::Behaviour {
  DL_COMPONENT(Spinner)
 public:
  float angle = 0.0f;

 protected:
  void onFrame() override { angle += 1.0f; }
};
DL_REGISTER_COMPONENT(Spinner, dl::Behaviour) {
  t.field("angle", &Spinner::angle);
}

class Waiter : public dl::Behaviour {
  DL_COMPONENT(Waiter)
 public:
  int steps = 0;
  // Never finishes: each resume adds one to steps and suspends again, so a tick costs one resume
  // per Waiter.
  dl::Routine loop() {
    for (;;) {
      ++steps;
      co_await dl::nextFrame();
    }
  }
};
DL_REGISTER_COMPONENT(Waiter, dl::Behaviour) {}

constexpr int kCount = 10000;

void BM_CreateAndDestroy10k(benchmark::State& state) {
  dl::World world;
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) world.createObject("o").addComponent<Spinner>();
    // Walks a copy of the root list, so the loop does not depend on the scene's own list while its
    // objects are being destroyed.
    for (dl::SceneObject* r : std::vector<dl::SceneObject*>(world.activeScene().roots())) world.destroy(*r);
    world.tick(0.0);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CreateAndDestroy10k)->Unit(benchmark::kMillisecond);

void BM_InstantiateFromPrototype10k(benchmark::State& state) {
  dl::World world;
  dl::SceneObject& proto = world.createObject("proto");
  proto.addComponent<Spinner>().angle = 3.0f;
  world.createObject("child", &proto.transform());
  proto.setActive(false);
  for (auto _ : state) {
    // Each call copies a tree of two objects, the prototype and its child, yet counts as one item.
    for (int i = 0; i < kCount; ++i) world.instantiate(proto);
    for (dl::SceneObject* r : std::vector<dl::SceneObject*>(world.activeScene().roots()))
      if (r != &proto) world.destroy(*r);
    world.tick(0.0);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_InstantiateFromPrototype10k)->Unit(benchmark::kMillisecond);

void BM_Tick10kBehaviours(benchmark::State& state) {
  dl::World world;
  for (int i = 0; i < kCount; ++i) world.createObject("o").addComponent<Spinner>();
  // Keeps first-frame work out of the timed ticks.
  world.tick(0.0);
  for (auto _ : state) world.tick(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Tick10kBehaviours)->Unit(benchmark::kMicrosecond);

void BM_Resume10kRoutines(benchmark::State& state) {
  dl::World world;
  for (int i = 0; i < kCount; ++i) {
    Waiter& w = world.createObject("o").addComponent<Waiter>();
    w.setEnabled(false);  // only the routines cost anything per frame
    w.startRoutine(w.loop());
  }
  world.tick(0.0);
  for (auto _ : state) world.tick(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
