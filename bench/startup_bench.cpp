// A player's first start, headless on the virtual clock: the process comes up, the privacy
// scene opens the start scene, the host answers the start screen's picture request at once (as
// a quick host would), the bar fills and the menu takes touches once the start screen has
// closed over it. Prints the wall time of the whole run and of its parts, and the frames and
// game seconds it took. With a display (DISPLAY set, e.g. under scripts/with-display) the same run
// is also timed in a 1280x720 window, every frame drawn, with the time to the start screen's
// first drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/console/Console.h"
#include "engine/core/World.h"
#include "game/GameInstall.h"
#include "game/ui/StartPanel.h"
#include "game/ui/UIManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 30;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// No start screen left on the panel canvas: the menu is what the player touches.
bool menuInteractive(dl::World& world) {
  if (world.activeSceneName() != "menu") return false;
  game::UIManager* ui = game::UIManager::Instance();
  if (!ui) return true;
  auto it = ui->panelDic.find(game::StartPanel::staticType().name);
  return it == ui->panelDic.end() || !it->second || it->second->object().destroyRequested() ||
         !it->second->object().activeSelf();
}

void startUpToMenu(benchmark::State& state, bool window) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "dustline-startup-bench";
  double constructMs = 0.0, firstSceneMs = 0.0, firstFrameMs = 0.0, toMenuMs = 0.0, frames = 0.0,
         gameSeconds = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    dl::Options o;
    o.headless = !window;
    o.width = 1280;
    o.height = 720;
    o.seed = 7;
    o.dataDir = data.string();
    o.freshData = true;
    o.lang = "en";
    dl::Application app(o);
    if (!app.ok()) {
      state.SkipWithError("no application");
      return;
    }
    game::install(app.world(), app.console());
    const double constructed = msSince(t0);
    dl::World& w = app.world();
    if (!w.loadSceneNow(w.buildOrder().front())) {
      state.SkipWithError("the first scene does not load");
      return;
    }
    const double opened = msSince(t0);
    bool answered = false;
    double firstFrame = 0.0;
    int n = 0;
    for (; n < kMaxFrames && !menuInteractive(w); ++n) {
      app.step(kFrame);
      if (firstFrame == 0.0 && w.activeSceneName() == "start") firstFrame = msSince(t0);
      if (!answered &&
          app.console().execute("host sent").output.find("CustomizeImg 1") != std::string::npos) {
        app.console().execute("host reply callImgArr 1_QZT_");
        answered = true;
      }
    }
    if (!menuInteractive(w)) {
      state.SkipWithError("the menu was never reached");
      return;
    }
    constructMs += constructed;
    firstSceneMs += opened - constructed;
    firstFrameMs += firstFrame;
    toMenuMs += msSince(t0);
    frames += n;
    gameSeconds += w.time().unscaledTime;
    ++runs;
  }
  if (runs == 0) return;
  state.counters["construct_ms"] = constructMs / runs;
  state.counters["privacy_ms"] = firstSceneMs / runs;
  state.counters["start_frame_ms"] = firstFrameMs / runs;
  state.counters["to_menu_ms"] = toMenuMs / runs;
  state.counters["frames"] = frames / runs;
  state.counters["game_s"] = gameSeconds / runs;
}
void BM_StartUpToMenu(benchmark::State& state) {
  startUpToMenu(state, false);
}
BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

// Only where a window can open: the smoke runs of the test suite have no display.
[[maybe_unused]] const auto* const kInAWindow =
    std::getenv("DISPLAY")
        ? benchmark::RegisterBenchmark("BM_StartUpToMenuInAWindow",
                                       [](benchmark::State& state) { startUpToMenu(state, true); })
              -> Unit(benchmark::kMillisecond) -> Iterations(5)
        : nullptr;

}  // namespace
