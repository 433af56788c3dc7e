// One frame of a mission on the first map with its soldiers alive and fighting: the whole game
// headless on the virtual clock (player, weapons, HUD, physics, navmesh, clips, null drawing and
// sound). Soldiers come from the two mission templates at the map's spawn nodes with the hit
// points and sight the spawner gives them at that level, as many as may be alive at once
// (level / 4 + 5), and fight a player who never dies and moves from courtyard to courtyard every
// eight seconds, standing in the open between moves (held there: hits would shove him about), so
// the soldiers keep seeing, losing, chasing and finding him as in a mission.
//
// Besides the time per frame it prints what the soldiers did to the player, per minute of game
// time: the balance figures of docs/balance.md ("Soldiers").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/HeadlessGame.h"
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/physics/RigidBody.h"
#include "game/GameInstall.h"
#include "game/base/Static.h"
#include "game/enemies/AI.h"
#include "game/match/CNController.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPlayerHp = 99999;  // lives through any run; the HP text stays short
// The player's root in the map's open places, visited in turn.
const dl::Vec3 kCourtyards[] = {
    {0.0f, 1.25f, 2.0f}, {-22.0f, 1.25f, -8.0f}, {0.0f, 1.25f, -30.0f}, {22.0f, 1.25f, -6.0f}};
constexpr int kStay = 480;  // frames in each

// The spawner's placement: a node, then up to a metre off it on a quarter-metre grid.
std::vector<game::AI*> spawn(dl::World& world, dl::Resources& res, int count, int level) {
  std::vector<game::AI*> out;
  dl::SceneObject* nodes = world.findWithTag("WPPathfinder");
  if (!nodes || nodes->transform().childCount() == 0) return out;
  for (int i = 0; i < count; ++i) {
    const dl::Transform& node = *nodes->transform().child(i % nodes->transform().childCount());
    const dl::Vec3 at = node.position() + dl::Vec3(0.25f * static_cast<float>(i % 8 - 4), 0.0f,
                                                   0.25f * static_cast<float>((i * 3) % 8 - 4));
    dl::SceneObject* o =
        res.instantiate(i % 2 ? "Enemies/terror02" : "Enemies/terror01", at, dl::kIdentityRotation);
    game::AI* ai = o ? o->getComponent<game::AI>() : nullptr;
    if (!ai) continue;
    ai->hp += 20 * level;
    ai->resetHP();
    out.push_back(ai);
  }
  return out;
}

void BM_MissionFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const int soldiers = static_cast<int>(state.range(1));
  bench::HeadlessGame run(state, "mission", "scene01a", [&] { game::Static::level = level; });
  if (!run.ok()) return;
  dl::Application& app = run.app();
  game::CNController* player = game::CNController::ins.get();
  if (!player) {
    state.SkipWithError("no player");
    return;
  }
  player->HP = player->hp = kPlayerHp;
  if (auto* body = player->getComponent<dl::RigidBody>()) body->isKinematic = true;
  int frame = 0;
  auto step = [&] {
    if (frame % kStay == 0) player->transform().setPosition(kCourtyards[(frame / kStay) % 4]);
    ++frame;
    app.step(kFrame);
  };
  const std::vector<game::AI*> alive = spawn(app.world(), app.resources(), soldiers, level);
  if (static_cast<int>(alive.size()) != soldiers) {
    state.SkipWithError("the soldiers could not be placed");
    return;
  }
  for (int i = 0; i < 600; ++i) step();  // ten seconds in: seen, fired on, chasing

  const double start = app.world().time().time;
  const int hpStart = player->hp;
  long fighting = 0, frames = 0;
  for (auto _ : state) {
    step();
    for (const game::AI* ai : alive)
      fighting += ai->state == game::AI::State::ATTACK || ai->state == game::AI::State::MOVING;
    ++frames;
  }
  const double minutes = (app.world().time().time - start) / 60.0;
  state.counters["soldiers"] = soldiers;
  // Soldiers attacking or in the evasive walk, on average over the frames.
  state.counters["fighting"] = frames ? static_cast<double>(fighting) / static_cast<double>(frames) : 0.0;
  state.counters["lost_hp_per_min"] = minutes > 0.0 ? (hpStart - player->hp) / minutes : 0.0;
}
// Level 10: 7 soldiers of 300 hit points and 130 m sight; level 1: 5 of 120 and 40 m; and the
// map alone, for the soldiers' share.
BENCHMARK(BM_MissionFrame)
    ->ArgNames({"level", "soldiers"})
    ->Args({10, 7})
    ->Args({1, 5})
    ->Args({10, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
