#pragma once
// The lottery panels over the real "menu" scene and templates, on a returning player's store:
// coins and stamina as each test sets them, host replies scripted through the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/rewards/TipsPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game::test {

class LotteryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    ASSERT_EQ(m.run("clock 2026/12/22 09:00:00"), "2026/12/22 09:00:00");
    w().loadScene("menu");
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), "menu");
    bm().SetBrawns(4);
    sent();
  }

  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  BrawnManager& bm() { return BrawnManager::Instance(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }

  // Commands that went to the host since last asked.
  std::string sent() { return m.run("host sent"); }
  bool wasSent(const std::string& all, const std::string& line) {
    return ("\n" + all + "\n").find("\n" + line + "\n") != std::string::npos;
  }
  // Debug-log lines since the last clear that are exactly `line`.
  int logCount(const std::string& line) {
    const std::vector<std::string> lines = dl::log::tail(4000);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // The host answers the pending video: watched or closed early.
  void watch(const std::string& tag) {
    ASSERT_EQ(m.run("host reply callMsg " + tag), "");
    m.frames(1);
  }
  void closeVideo() {
    ASSERT_EQ(m.run("host reply callFail closed"), "");
    m.frames(1);
  }

  int played(const std::string& clip) {
    int n = 0;
    for (const dl::PlayRecord& r : w().service<dl::AudioSystem>()->playLog()) n += r.clip == clip ? 1 : 0;
    return n;
  }

  // Live, shown and not closing.
  bool live(const std::string& name) {
    auto it = ui().panelDic.find(name);
    return it != ui().panelDic.end() && it->second && !it->second->object().destroyRequested() &&
           it->second->object().activeSelf() && !it->second->closing();
  }
  TipsPanel* tips() { return live("TipsPanel") ? ui().GetPanel<TipsPanel>() : nullptr; }
  // The player collects the prize on show.
  void collect() {
    TipsPanel* t = tips();
    ASSERT_NE(t, nullptr) << "no prize on show";
    ASSERT_NE(t->getBtn, nullptr);
    t->getBtn->click();
    m.frames(1);
  }

  MatchFixture m{"yard"};
};

}  // namespace game::test
