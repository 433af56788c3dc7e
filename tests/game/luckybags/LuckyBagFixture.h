#pragma once
// A running mission match on the first map, with the lucky-bag panels reached the way the
// host reaches them: by its pushed operations through the console.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/economy/BrawnManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game::test {

class LuckyBagFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = MatchFixture::kFrame;

  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    ASSERT_EQ(w().activeSceneName(), "scene01a");
    store().SetCoins(0);
    store().SetBrawns(5);
    sent();
    audio().clearPlayLog();
  }

  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  BrawnManager& store() { return BrawnManager::Instance(); }
  dl::AudioSystem& audio() { return *w().service<dl::AudioSystem>(); }

  // The host commands sent since last asked, one "COMMAND ARGUMENT" a line.
  std::string sent() { return m.run("host sent"); }
  bool logged(const std::string& line) { return m.run("log_has \"" + line + "\"") == "yes"; }
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }
  int played(const std::string& clip) {
    int n = 0;
    for (const dl::PlayRecord& r : audio().playLog()) n += r.clip == clip ? 1 : 0;
    return n;
  }

  // Real seconds: the steps are real frames, whatever the time scale does to game time.
  void realSeconds(double s) { m.seconds(s); }

  template <typename T>
  T* panel(const std::string& name) {
    auto it = ui().panelDic.find(name);
    return it == ui().panelDic.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  // Shown and not on its way out.
  bool panelLive(const std::string& name) {
    BasePanel* p = panel<BasePanel>(name);
    return p && !p->object().destroyRequested() && p->object().activeSelf() && !p->closing();
  }
  // Closes a panel the way its own buttons do and lets the close run out.
  void closeNow(const std::string& name) {
    ui().HidePanel(name);
    w().setTimeScale(1.0);
    m.seconds(0.7);
  }

  void enterMenu() {
    w().loadScene("menu");
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), "menu");
    sent();
  }

  MatchFixture m{"scene01a"};
};

}  // namespace game::test
