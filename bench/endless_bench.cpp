// One frame of an endless match at level 15 on the first endless map: the whole game headless on
// the virtual clock (player, weapons, HUD, physics, navmesh, clips, minimap, null drawing and
// sound). The spawner runs as in play: the level is raised to 15 through its own level-up, so the
// cap of three is alive at once, the boss is out and pickups drop; the player bot aims and fires
// through the controls at a player who never dies and stands still (held: the boss's slams and
// hits would throw him about), so enemies die, are cleared away and come back from the pool.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/HeadlessGame.h"
#include "engine/app/Application.h"
#include "engine/console/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/GameInstall.h"
#include "game/base/EndlessTally.h"
#include "game/base/Static.h"
#include "game/match/CNController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPlayerHp = 99999;

void BM_EndlessFrame(benchmark::State& state) {
  bench::HeadlessGame run(state, "endless", "scene01b", [&] { game::Static::level = 14; });
  if (!run.ok()) return;
  dl::Application& app = run.app();
  game::CNController* player = game::CNController::ins.get();
  dl::SceneObject* spawner = app.world().find("SpawEnemy");
  if (!player || !spawner) {
    state.SkipWithError("no player or no spawner");
    return;
  }
  player->HP = player->hp = kPlayerHp;
  if (auto* body = player->getComponent<dl::RigidBody>()) body->isKinematic = true;
  app.world().sendMessage(*spawner, "levelUp");
  for (const char* line : {"bot_aim on", "bot_fire on"}) app.console().execute(line);
  for (int i = 0; i < 60 * 30; ++i) app.step(kFrame);  // thirty seconds in: the cap of three is out

  long alive = 0, frames = 0;
  const int killsBefore = game::Static::numKilledEnemy;
  for (auto _ : state) {
    app.step(kFrame);
    alive += game::EndlessTally::numEnemyActived;
    ++frames;
  }
  state.counters["level"] = game::Static::level;
  state.counters["alive"] = frames ? static_cast<double>(alive) / static_cast<double>(frames) : 0.0;
  state.counters["kills"] = game::Static::numKilledEnemy - killsBefore;
  dl::SceneObject* boss = app.world().findByPath("BigBoss", true);
  state.counters["boss_out"] = boss && boss->activeInHierarchy() ? 1 : 0;
}
BENCHMARK(BM_EndlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
