#pragma once
// A whole headless game on the real assets, opened on a match scene and stepped on the virtual
// clock: what a player's process runs, minus the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameInstall.h"
#include "game/base/MatchOutcome.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/match/CNController.h"
#include "game/match/CNMouseLook.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/TestSupport.h"

namespace game::test {

class MatchFixture {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // Fresh data, seed 7; the class-wide match values back to their program-start state.
  explicit MatchFixture(const std::string& scene, const std::string& lang = "en") {
    Static::restoreStartValues();
    MatchOutcome::begin();
    BrawnManager::ResetInstance();
    WeaponManager::currentIndexWeapon = 0;
    WeaponManager::currentWeapon = nullptr;
    CNMouseLook::fireRateValue = 0.0f;
    dl::Options o;
    o.headless = true;
    o.seed = 7;
    o.dataDir = data_.path().string();
    o.freshData = true;
    o.lang = lang;
    app_ = std::make_unique<dl::Application>(o);
    if (!app_->ok()) return;
    game::install(app_->world(), app_->console());
    // Through the privacy scene first, as a player's process goes: it leaves the host-reply
    // receiver and the language holder, which outlive scene loads.
    app_->world().loadSceneNow(app_->world().buildOrder().front());
    frames(3);
    loaded_ = app_->world().loadSceneNow(scene);
    frames(2);
    dl::log::clearTail();
  }

  dl::Application& app() { return *app_; }
  dl::World& world() { return app_->world(); }
  bool loaded() const { return loaded_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app_->step(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // Runs console lines as a script would, stepping frames while a command waits; the output,
  // or "error: ..." when a command failed.
  std::string run(const std::string& line) {
    dl::CommandResult r = app_->console().execute(line);
    for (int i = 0; r.wait && !r.wait() && i < 600; ++i) frames(1);
    if (!r.ok) return "error: " + r.error;
    std::string out = r.output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

 private:
  dl::test::TempDir data_;
  std::unique_ptr<dl::Application> app_;
  bool loaded_ = false;
};

}  // namespace game::test
