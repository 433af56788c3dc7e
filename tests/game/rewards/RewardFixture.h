#pragma once
// The reward panels on the real templates and the real "menu" scene, with the store set up
// before the main panel runs, and the host's side read and answered through the console.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "game/base/LanguageManager.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/ui/BasePanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game::test {

class RewardFixture : public ::testing::Test {
 protected:
  static constexpr const char* kNow = "2026/12/22 09:00:00";

  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    ASSERT_EQ(m.run(std::string("clock ") + kNow), kNow);
    LanguageManager::mLanguage = Language::English;
  }
  void TearDown() override { LanguageManager::mLanguage = Language::English; }

  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  BrawnManager& bm() { return BrawnManager::Instance(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }

  // A returning player on the menu: the first run done, the refill clock started now.
  void menu(int stamina = 10, int coins = 0, int levels = 1) {
    prefs().setInt(std::string(PrefKeys::kFirstTestValue), 1);
    prefs().save();
    bm().SetBrawns(stamina);
    bm().SetBrawnsTime(kNow);
    bm().SetCoins(coins);
    bm().SetLevels(levels);
    w().loadScene("menu");
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), "menu");
    m.run("host sent");
    dl::log::clearTail();
  }
  MainPanel* main() { return ui().GetPanel<MainPanel>(); }

  // Live, shown and not closing.
  bool live(const std::string& name) {
    auto it = ui().panelDic.find(name);
    return it != ui().panelDic.end() && it->second && !it->second->object().destroyRequested() &&
           it->second->object().activeSelf() && !it->second->closing();
  }
  // What went to the host since last asked.
  std::string sent() { return m.run("host sent"); }
  static bool has(const std::string& all, const std::string& line) {
    return ("\n" + all + "\n").find("\n" + line + "\n") != std::string::npos;
  }
  // The host answers the pending video, delivered on the next frame.
  void watched(const std::string& tag) {
    ASSERT_EQ(m.run("host reply callMsg " + tag), "");
    m.frames(2);
  }
  void failed() {
    ASSERT_EQ(m.run("host reply callFail closed"), "");
    m.frames(2);
  }

  MatchFixture m{"yard"};
};

}  // namespace game::test
