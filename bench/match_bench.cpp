// One frame of a running match on the first map: the player with its eight weapons, the pistol
// drawn, 50 pooled bullets in flight and the HUD, all headless on the virtual clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/HeadlessGame.h"
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/GameInstall.h"
#include "game/match/ObjectPooler.h"
#include "game/weapons/WeaponManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBullets = 50;

// Bullets fly level, high over the compound, so they stay in flight until their lifetime ends;
// one that has returned to the pool is fired again from its row.
void launch(dl::SceneObject& bullet, int i) {
  const dl::Vec3 start(-40.0f + 1.6f * static_cast<float>(i), 40.0f + static_cast<float>(i % 5), -40.0f);
  bullet.transform().setPosition(start);
  if (auto* body = bullet.getComponent<dl::RigidBody>()) body->velocity = dl::Vec3(0.0f, 0.0f, 25.0f);
  bullet.setActive(true);
}

void BM_MatchFrame(benchmark::State& state) {
  bench::HeadlessGame run(state, "match", "scene01a");
  if (!run.ok()) return;
  dl::Application& app = run.app();
  if (auto* manager = app.world().find("WeaponAnim"))
    manager->getComponent<game::WeaponManager>()->changeWeapon();
  for (int i = 0; i < 60; ++i) app.step(kFrame);

  std::vector<dl::SceneObject*> bullets;
  for (int i = 0; i < kBullets && game::ObjectPooler::SharedInstance; ++i) {
    dl::SceneObject* b = game::ObjectPooler::SharedInstance->GetPooledObject("Bullet");
    if (!b) break;
    launch(*b, i);
    bullets.push_back(b);
  }
  if (static_cast<int>(bullets.size()) != kBullets) {
    state.SkipWithError("the pool has too few bullets");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < kBullets; ++i)
      if (!bullets[i]->activeSelf()) launch(*bullets[i], i);
    app.step(kFrame);
  }
  state.counters["bullets"] = kBullets;
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
