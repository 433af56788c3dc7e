/*
 * Sets up a match world with a returning player's store and gives the shop tests short ways to
 * reach its services, open panels and read what they show. SetUp prepares language and store, then
 * a test calls enterMenu before it opens a shop. Panels are driven through the UI manager, and the
 * host's lines and the play log are read back as evidence.
 */
#pragma once
// The shops on the real templates over the real "menu" scene, with the store set up first.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game::test {

class ShopsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    LanguageManager::mLanguage = Language::English;
    // A returning player, so the main panel's first run leaves the store alone.
    prefs().setInt(std::string(PrefKeys::kFirstTestValue), 1);
    prefs().save();
    m.run("host sent");
  }
  // The language is static and outlives the fixture, so a test that switches it would otherwise
  // pass it on to the next one.
  void TearDown() override { LanguageManager::mLanguage = Language::English; }

  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  BrawnManager& bm() { return BrawnManager::Instance(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }

  void enterMenu() {
    w().loadScene("menu");
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), "menu");
  }
  // A panel shown and past its first frame.
  template <typename T>
  T* open() {
    T* p = ui().ShowPanel<T>();
    m.frames(2);
    return p;
  }
  // A panel in the middle of closing, or marked for destruction, can still be in the dictionary,
  // so being listed is not enough to count as open.
  bool live(const std::string& name) {
    auto it = ui().panelDic.find(name);
    return it != ui().panelDic.end() && it->second && !it->second->object().destroyRequested() &&
           it->second->object().activeSelf() && !it->second->closing();
  }
  static bool shown(const dl::Button* b) { return b && b->object().activeSelf(); }
  static std::string text(const dl::Text* t) { return t ? t->text : "<none>"; }
  std::string sent() { return m.run("host sent"); }
  dl::AudioSystem& audio() { return *w().service<dl::AudioSystem>(); }
  int played(const std::string& clip) {
    int n = 0;
    for (const dl::PlayRecord& r : audio().playLog()) n += r.clip == clip ? 1 : 0;
    return n;
  }
  // Newlines around both strings make this a whole-line match: "ADShowNative 10" is not found in
  // "ADShowNative 101".
  static bool has(const std::string& lines, const std::string& line) {
    return ("\n" + lines + "\n").find("\n" + line + "\n") != std::string::npos;
  }

  MatchFixture m{"yard"};
};

}  // namespace game::test
