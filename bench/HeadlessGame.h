#pragma once
// The whole game headless on a fresh data folder with one map loaded, for the benchmarks that
// time a match frame. The folder is removed when the game goes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/GameInstall.h"

namespace bench {

class HeadlessGame {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // Loads `scene` and plays ten frames; on failure the benchmark is skipped with the reason and
  // ok() is false. `beforeLoad` runs between the install and the load (to set the match record).
  HeadlessGame(benchmark::State& state, const std::string& name, const std::string& scene,
               const std::function<void()>& beforeLoad = {})
      : data_(std::filesystem::temp_directory_path() / ("dustline-" + name + "-bench")) {
    dl::Options o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = data_.string();
    o.freshData = true;
    o.lang = "en";
    app_ = std::make_unique<dl::Application>(o);
    if (!app_->ok()) {
      state.SkipWithError("no application");
      return;
    }
    game::install(app_->world(), app_->console());
    if (beforeLoad) beforeLoad();
    if (!app_->world().loadSceneNow(scene)) {
      state.SkipWithError((scene + " does not load").c_str());
      return;
    }
    frames(10);
    ok_ = true;
  }
  ~HeadlessGame() {
    app_.reset();
    std::filesystem::remove_all(data_);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  bool ok() const { return ok_; }
  dl::Application& app() { return *app_; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app_->step(kFrame);
  }

 private:
  std::filesystem::path data_;
  std::unique_ptr<dl::Application> app_;
  bool ok_ = false;
};

}  // namespace bench
