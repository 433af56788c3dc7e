// The main menu's panels on the real templates and the real "menu" scene: the first-run set-up,
// the stamina refill on the main panel, the level panel's stamina spend and locks, and the
// settings panel's audio buttons and channel-driven parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/flow/CanvasMenu.h"
#include "game/host/ChannelObj.h"
#include "game/rewards/BrawnPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/LevelPanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// Drives the menu's panels the way a player would and reads back what they show, store and send.
// Most tests begin in "yard", write stamina, refill clock and level count through BrawnManager and
// the prefs, and then load "menu", where the main panel takes those values up. Panels are then
// clicked or called directly, a frame or more is stepped, and labels, active flags, prefs, the
// active scene or the host's message list are checked. Panels are found through the UIManager
// singleton, so a test that needs a panel to start afresh must drop the old one first. The
// constant below is the wall-clock time that the refill arithmetic counts back from.
constexpr const char* kNow = "2026/12/22 09:00:00";

class MenuPanelsTest : public ::testing::Test {
 protected:
  // Starts away from the menu, so each test sets the store up before the main panel runs.
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a fixture that
    // did not load.
    ASSERT_TRUE(m.loaded());
    // The clock command answers with the time it has set; comparing the answer catches a string it
    // did not accept.
    ASSERT_EQ(m.run(std::string("clock ") + kNow), kNow);
  }
  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  BrawnManager& bm() { return BrawnManager::Instance(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }

  // The two frames let the scene change and the panels' first updates happen before anything is
  // read. A failed ASSERT here returns only from this helper and the caller carries on, which is
  // why several tests check main() for null afterwards.
  void enterMenu() {
    w().loadScene("menu");
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), "menu");
  }
  // A returning player: the first run is done, with this stamina and this refill-clock start.
  void returning(int stamina, const std::string& grantedAt, int levels = 1) {
    // Without this flag the first-run set-up would run on entering the menu and replace the
    // stamina given here with a full 10.
    prefs().setInt(std::string(PrefKeys::kFirstTestValue), 1);
    prefs().save();
    bm().SetBrawns(stamina);
    bm().SetBrawnsTime(grantedAt);
    bm().SetLevels(levels);
  }
  // Looked up again on each call, because dropping the panel and entering the menu again yields a
  // different object; a pointer kept from before would be stale.
  MainPanel* main() { return ui().GetPanel<MainPanel>(); }
  // A missing label gives a text that matches no expected value, so the comparison fails instead
  // of the test crashing.
  std::string text(const dl::Text* t) { return t ? t->text : "<none>"; }
  // An entry in panelDic is not enough: the panel may be hidden, marked for destruction or playing
  // its closing step while still listed. The key is the class name.
  bool live(const std::string& name) {
    auto it = ui().panelDic.find(name);
    return it != ui().panelDic.end() && it->second && !it->second->object().destroyRequested() &&
           it->second->object().activeSelf() && !it->second->closing();
  }

  test::MatchFixture m{"yard"};
};

TEST_F(MenuPanelsTest, MenuRunsTimeShowsTheHubAndTellsTheHostHalfASecondLater) {
  // Entering with time stopped shows that the menu itself sets the scale back to 1; the
  // half-second message could not be timed otherwise.
  w().setTimeScale(0.0);
  // Reading the list also empties it, so this call throws away whatever was sent before the menu
  // opened.
  m.run("host sent");
  enterMenu();
  EXPECT_EQ(w().time().timeScale, 1.0);
  EXPECT_TRUE(live("MainPanel"));
  auto sent = [&] { return m.run("host sent"); };
  std::string early = sent();
  EXPECT_EQ(early.find("onReqOperate 1"), std::string::npos) << early;
  m.seconds(0.4);
  // Appended rather than replaced, since each read removes what it returns; the check then covers
  // the whole span from entry to 0.4 s.
  early += sent();
  EXPECT_EQ(early.find("onReqOperate 1"), std::string::npos) << early;
  // 0.4 + 0.15 = 0.55 s plus the two frames of enterMenu, just past the half second.
  m.seconds(0.15);
  EXPECT_NE(sent().find("onReqOperate 1"), std::string::npos);
}

TEST_F(MenuPanelsTest, FirstRunFillsStaminaOpensLevelOneAndStoresTheFlagOnce) {
  enterMenu();
  MainPanel* p = main();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(text(p->brawns), "10/10");
  EXPECT_FALSE(p->brawnsTime->object().activeSelf()) << "the timer shows only below the cap";
  EXPECT_EQ(text(p->coins), "0");
  // The key names are written out, so renaming one fails here; under a new name the values players
  // already have stored would no longer be found.
  EXPECT_EQ(prefs().getInt("TestBrawns"), 10);
  EXPECT_EQ(prefs().getInt("TestLevels"), 1);
  EXPECT_EQ(prefs().getInt("FirstTestValue"), 1);
  EXPECT_EQ(prefs().getString("TestBrawnsTime"), kNow);

  // Spent stamina is not refilled by a second visit: the set-up runs once.
  bm().SetBrawns(3);
  // Dropped so that the second visit builds a new panel, whose start-up has to decide again
  // whether the set-up is due.
  ui().DropPanel<MainPanel>();
  enterMenu();
  EXPECT_EQ(text(main()->brawns), "3/10");
  EXPECT_TRUE(main()->brawnsTime->object().activeSelf());
}

// One row of the refill rule: a point for each whole 300 s since grantedAt, granted only once more
// than 300 s have passed, with the sum held to 10.
struct RefillCase {
  const char* name;
  int stamina;
  const char* grantedAt;  // refill-clock start; now is 09:00:00
  const char* shows;
  // Minutes and seconds without padding, counting up from the last grant: 299 s elapsed shows
  // "4:59", not the one second left. A grant sets it back to "0:0".
  const char* timer;
};

TEST_F(MenuPanelsTest, RefillGrantsWholePeriodsCapsAtTheMaximumAndRestartsTheTimer) {
  // Worked through: 08:48:20 to 09:00:00 is 700 s, so 700 / 300 = 2 points, 4 + 2 = 6, and the
  // spare 100 s are lost. 900 s at 9 gives 9 + 3 = 12, cut to 10. 360 s at 15 gives 16, also cut
  // to 10. The 299, 300 and 301 s rows pin the boundary.
  const RefillCase cases[] = {
      {"11 min 40 s: two points, the remainder dropped", 4, "2026/12/22 08:48:20", "6/10", "0:0"},
      {"299 s: nothing yet", 4, "2026/12/22 08:55:01", "4/10", "4:59"},
      {"exactly 300 s: not more than a period, nothing", 4, "2026/12/22 08:55:00", "4/10", "5:0"},
      {"301 s: one point", 4, "2026/12/22 08:54:59", "5/10", "0:0"},
      {"15 min at 9: capped at 10", 9, "2026/12/22 08:45:00", "10/10", "0:0"},
      {"a reward above the cap is pulled down by the next refill", 15, "2026/12/22 08:54:00", "10/10", "0:0"},
  };
  for (const RefillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The old panel and the menu scene go before the store is rewritten; a main panel still
    // running could act on half-written values.
    ui().DropPanel<MainPanel>();
    w().loadScene("yard");
    m.frames(2);
    returning(c.stamina, c.grantedAt);
    enterMenu();
    MainPanel* p = main();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(p->brawns), c.shows);
    EXPECT_EQ(text(p->brawnsTime), c.timer);
  }
}

TEST_F(MenuPanelsTest, TimeAwayFromTheMenuCountsWhenItOpensAgain) {
  returning(2, kNow);
  enterMenu();
  ASSERT_EQ(text(main()->brawns), "2/10");
  // Off the menu the panel is gone and nothing refills; the stored clock still runs.
  ui().HidePanel<MainPanel>();
  w().loadScene("yard");
  m.frames(60);
  // 610 s is two whole periods and 10 s over, so 2 + 2 = 4. The margin keeps the few frames
  // stepped around it from changing the count.
  m.run("clock_advance 610");
  m.frames(2);
  // Still 2 before the menu opens, so the two points below come from entering it.
  EXPECT_EQ(bm().Brawns(), 2);
  enterMenu();
  EXPECT_EQ(text(main()->brawns), "4/10");
}

TEST_F(MenuPanelsTest, PlayButtonsSetTheModeHideThePanelAndReachWeaponSelection) {
  for (const bool mission : {true, false}) {
    SCOPED_TRACE(mission ? "mission" : "endless");
    ui().DropPanel<MainPanel>();
    enterMenu();
    // Set to the opposite of what the button should choose, so a click that leaves the mode alone
    // fails.
    Static::isMissionMode = !mission;
    Static::sceneName = "scene1";
    MainPanel* p = main();
    (mission ? p->playOneBtn : p->playTwoBtn)->click();
    m.frames(1);
    EXPECT_EQ(Static::isMissionMode, mission);
    EXPECT_FALSE(live("MainPanel"));
    EXPECT_TRUE(live("LoadPanel"));
    // The loading bar does not start until the host answers for slot 2; an empty picture is a
    // valid answer.
    ASSERT_EQ(m.run("host reply callImgArr 2_QZT_"), "");
    // The bar needs 0.2 s of wait, 1 s of fade and two steps of 1 s, 3.2 s in all. At 3.1 s the
    // scene must be unchanged; 0.4 s more covers the end and a few frames of lag.
    m.seconds(3.1);
    EXPECT_EQ(w().activeSceneName(), "menu") << "the bar is not full yet";
    m.seconds(0.4);
    EXPECT_EQ(w().activeSceneName(), "selectweapon");
  }
}

TEST_F(MenuPanelsTest, EntryButtonsOpenTheirPanelsByClassName) {
  enterMenu();
  MainPanel* p = main();
  p->settingBtn->click();
  m.frames(1);
  EXPECT_TRUE(live("SettingPanel"));
  p->brawnBtn->click();
  m.frames(1);
  EXPECT_TRUE(live("BrawnPanel"));
  // The stamina offer closes again.
  BrawnPanel* brawn = ui().GetPanel<BrawnPanel>();
  ASSERT_NE(brawn->noBtn, nullptr);
  brawn->noBtn->click();
  m.seconds(0.6);
  // Checks the dictionary itself, since live() turns false as soon as closing begins; the panel
  // has to be really removed.
  EXPECT_EQ(ui().panelDic.count("BrawnPanel"), 0u);
}

TEST_F(MenuPanelsTest, ChannelSwitchesTheHostButtonsAndOnlyTheEntrancesThatExist) {
  enterMenu();
  MainPanel* p = main();
  // Of the seven flags in a row after the string, the first drives moveBtn and the second
  // privacyBtn. The next call swaps them, so both buttons are seen on and off.
  p->ApplyHostButtons(ChannelObj(Channel::test, Platform::Android, "", true, false, false, false, false,
                                 false, false, 0, {}));
  EXPECT_TRUE(p->moveBtn->object().activeSelf());
  EXPECT_FALSE(p->privacyBtn->object().activeSelf());
  p->ApplyHostButtons(ChannelObj(Channel::test, Platform::Android, "", false, true, false, false, false,
                                 false, false, 0, {}));
  EXPECT_FALSE(p->moveBtn->object().activeSelf());
  EXPECT_TRUE(p->privacyBtn->object().activeSelf());

  // Two entrances and four flags: the first two follow, the rest switch nothing.
  p->sceneEntrance = {&p->signBtn->object(), &p->girdBtn->object()};
  // Flags and entrances pair up by index, and only as far as the shorter list goes. Flags three
  // and four have no partner here, so shopBtn and turnBtn, which are not in the list, stay shown.
  p->ApplyEntrances(ChannelObj(Channel::test, Platform::Android, "", false, false, false, false, false, false,
                               false, 0, {false, true, false, false}));
  EXPECT_FALSE(p->signBtn->object().activeSelf());
  EXPECT_TRUE(p->girdBtn->object().activeSelf());
  EXPECT_TRUE(p->shopBtn->object().activeSelf());
  EXPECT_TRUE(p->turnBtn->object().activeSelf());
  // Fewer flags than entrances leave the rest as they are.
  p->ApplyEntrances(ChannelObj(Channel::test, Platform::Android, "", false, false, false, false, false, false,
                               false, 0, {true}));
  EXPECT_TRUE(p->signBtn->object().activeSelf());
  EXPECT_TRUE(p->girdBtn->object().activeSelf());
}

TEST_F(MenuPanelsTest, LevelPanelUnlocksTheFirstLevelsOnly) {
  struct LockCase {
    int levels;
    int interactive;
  };
  // Zero opens nothing, and 99 stops at the 20 buttons there are instead of running past them.
  for (const LockCase c : {LockCase{1, 1}, LockCase{3, 3}, LockCase{0, 0}, LockCase{99, 20}}) {
    SCOPED_TRACE(c.levels);
    // The level count is stored before a new panel is shown, so the locks are built from this
    // row's value.
    ui().DropPanel<LevelPanel>();
    m.frames(1);
    bm().SetLevels(c.levels);
    LevelPanel* lp = ui().ShowPanel<LevelPanel>();
    ASSERT_NE(lp, nullptr);
    m.frames(1);
    ASSERT_EQ(lp->levelButtons.size(), 20u);
    int open = 0;
    for (std::size_t k = 0; k < lp->levelButtons.size(); ++k) {
      const bool on = lp->levelButtons[k]->getComponent<dl::Button>()->interactable;
      // The lock is found by position, as the second child of each level button; reordering the
      // template's children breaks this lookup.
      const bool lockShown = lp->levelButtons[k]->transform().child(1)->object().activeSelf();
      EXPECT_NE(on, lockShown) << "level " << k + 1;
      if (on) {
        // k equals the number opened so far only while there is no gap: with levels 1 and 3 open,
        // k = 2 would meet open = 1.
        EXPECT_EQ(static_cast<int>(k), open) << "unlocked levels come first";
        ++open;
      }
    }
    EXPECT_EQ(open, c.interactive);
  }
}

TEST_F(MenuPanelsTest, LevelChoiceSpendsOnePointUntilNoneIsLeft) {
  returning(1, kNow, 3);
  enterMenu();
  LevelPanel* lp = ui().ShowPanel<LevelPanel>();
  m.frames(1);
  // Spends the single point: 1 - 1 = 0, the level is remembered and the scene changes.
  lp->GetClickLevelID(2);
  m.frames(2);
  EXPECT_EQ(bm().Brawns(), 0);
  EXPECT_EQ(prefs().getInt("TestBrawns"), 0);
  EXPECT_EQ(bm().tempLevelId, 2);
  EXPECT_EQ(w().activeSceneName(), "LoadScene");

  // With none left the stamina offer opens and nothing else happens.
  ui().DropPanel<LoadPanel>();
  enterMenu();
  lp = ui().ShowPanel<LevelPanel>();
  m.frames(1);
  // A different level from the one chosen before, so a wrongly accepted choice would show in
  // tempLevelId as well as in the scene.
  lp->levelButtons[0]->getComponent<dl::Button>()->click();
  m.frames(2);
  EXPECT_EQ(bm().Brawns(), 0);
  EXPECT_EQ(bm().tempLevelId, 2);
  EXPECT_EQ(w().activeSceneName(), "menu");
  EXPECT_TRUE(live("BrawnPanel"));
  EXPECT_TRUE(live("LevelPanel"));
}

TEST_F(MenuPanelsTest, LevelPagesWrapBothWays) {
  LevelPanel* lp = ui().ShowPanel<LevelPanel>();
  m.frames(1);
  ASSERT_EQ(lp->pages.size(), 2u);
  ASSERT_EQ(lp->pageIndex, 0);
  // Stepping back from page 0 has to land on 1; in C++ a bare (0 - 1) % 2 would give -1.
  lp->PagePrev();
  EXPECT_EQ(lp->pageIndex, 1);
  EXPECT_FALSE(lp->pages[0]->activeSelf());
  EXPECT_TRUE(lp->pages[1]->activeSelf());
  lp->PageNext();
  EXPECT_EQ(lp->pageIndex, 0);
  EXPECT_TRUE(lp->pages[0]->activeSelf());
  // Two steps over two pages come back to the start, passing the upper wrap once more.
  lp->PageNext();
  lp->PageNext();
  EXPECT_EQ(lp->pageIndex, 0);
}

TEST_F(MenuPanelsTest, SettingsShowTheStoredAudioStateAndMusicOffSilencesAndStores) {
  SettingPanel* sp = ui().ShowPanel<SettingPanel>();
  ASSERT_NE(sp, nullptr);
  m.frames(1);
  // The sound player stores 1 for both when it starts: the "off" buttons show.
  ASSERT_EQ(bm().MusicValue(), 1.0f);
  EXPECT_FALSE(sp->musicOpenBtn->object().activeSelf());
  EXPECT_TRUE(sp->musicCloseBtn->object().activeSelf());
  EXPECT_TRUE(sp->soundCloseBtn->object().activeSelf());
  sp->musicCloseBtn->click();
  m.frames(1);
  EXPECT_EQ(w().service<dl::AudioSystem>()->masterVolume(), 0.0f) << "silent at once";
  EXPECT_EQ(bm().MusicValue(), 0.0f);
  // The one music button switches both stored values, so the sound pair of buttons changes with
  // it.
  EXPECT_EQ(bm().SoundValue(), 0.0f);
  EXPECT_TRUE(sp->musicOpenBtn->object().activeSelf());
  EXPECT_FALSE(sp->musicCloseBtn->object().activeSelf());
  // A fresh panel reads the stored state.
  ui().DropPanel<SettingPanel>();
  sp = ui().ShowPanel<SettingPanel>();
  m.frames(1);
  EXPECT_TRUE(sp->musicOpenBtn->object().activeSelf());
  EXPECT_TRUE(sp->soundOpenBtn->object().activeSelf());
  sp->musicOpenBtn->click();
  m.frames(1);
  EXPECT_EQ(bm().MusicValue(), 1.0f);
  EXPECT_TRUE(sp->musicCloseBtn->object().activeSelf());
}

TEST_F(MenuPanelsTest, TheMatchOverlaysSettingsButtonOpensTheSettings) {
  // The overlay comes with the match scene; nothing here shows it explicitly.
  w().loadScene("scene01a");
  m.frames(2);
  GamePanel* overlay = ui().GetPanel<GamePanel>();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->settingBtn->object().activeSelf());
  overlay->settingBtn->click();
  m.frames(1);
  EXPECT_TRUE(live("SettingPanel"));
}

TEST_F(MenuPanelsTest, ScreenMenuSlidersStartAtTheStoredValuesAndSaveEveryMove) {
  enterMenu();
  auto* audio = w().service<dl::AudioSystem>();
  ASSERT_NE(audio, nullptr);
  // Both sliders are found by their path in the scene, so renaming or moving an object on the way
  // makes the lookup fail.
  dl::SceneObject* volumeObj = w().findByPath("Canvas2/Setting/Panel/Slider", true);
  dl::SceneObject* lookObj = w().findByPath("Canvas2/Setting/Panel/Slider2", true);
  ASSERT_NE(volumeObj, nullptr);
  ASSERT_NE(lookObj, nullptr);
  auto* volume = volumeObj->getComponent<dl::Slider>();
  auto* look = lookObj->getComponent<dl::Slider>();
  // A fresh install: both at 0.5, and so is the overall volume.
  EXPECT_EQ(volume->value, 0.5f);
  EXPECT_EQ(look->value, 0.5f);
  EXPECT_EQ(audio->masterVolume(), 0.5f);
  EXPECT_EQ(Static::sensitivity, 0.5f);
  EXPECT_FALSE(prefs().hasKey("volume")) << "putting the sliders in place stores nothing";

  // Every move applies at once and is saved; the ends of the range included.
  for (const float v : {0.8f, 0.0f, 1.0f}) {
    SCOPED_TRACE(v);
    volume->setValue(v);
    look->setValue(v);
    EXPECT_EQ(audio->masterVolume(), v);
    // -1 lies outside the slider's range, so a key that was never written cannot pass for a saved
    // value.
    EXPECT_EQ(prefs().getFloat("volume", -1.0f), v);
    EXPECT_EQ(Static::sensitivity, v);
    // The key's spelling is part of the stored data; reading under any other spelling would return
    // -1.
    EXPECT_EQ(prefs().getFloat("sensitivy", -1.0f), v);
  }

  // The menu opened again starts a fresh match record and reads the stored values back.
  Static::level = 7;
  volume->setValue(0.25f);
  look->setValue(0.9f);
  // Changed behind the slider's back and not stored, so the 0.9 expected after the reload can only
  // come from the prefs.
  Static::sensitivity = 0.5f;
  w().loadScene("yard");
  m.frames(2);
  enterMenu();
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(Static::sensitivity, 0.9f);
  EXPECT_EQ(audio->masterVolume(), 0.25f);
  // Looked up anew, because the slider pointers above belonged to the scene that was unloaded.
  EXPECT_EQ(w().findByPath("Canvas2/Setting/Panel/Slider", true)->getComponent<dl::Slider>()->value, 0.25f);
}

// Builds a channel in which just the mail and log-out flags vary: they are the third and fifth of
// the seven in a row, and swapping neighbours would still compile.
ChannelObj channel(Channel c, bool showMail, bool showLogout) {
  return ChannelObj(c, Platform{}, "help@example.org", false, false, showMail, false, showLogout, false,
                    false, 0, {});
}

TEST_F(MenuPanelsTest, SettingsFollowTheChannel) {
  struct ChannelCase {
    const char* name;
    Channel c;
    Language lang;
    bool mail, logout, audio;
    const char* email;
  };
  const ChannelCase cases[] = {
      {"mail in Chinese", Channel::test, Language::Chinese, true, false, true, "客服邮箱:help@example.org"},
      {"mail in English, log-out", Channel::test, Language::English, true, true, true,
       "Email:help@example.org"},
      {"oppo: no audio buttons", Channel::oppo, Language::English, false, false, false,
       "Email:help@example.org"},
      {"oppo_rpk", Channel::oppo_rpk, Language::English, false, false, false, "Email:help@example.org"},
      {"oppo_o_rpk", Channel::oppo_o_rpk, Language::English, false, false, false, "Email:help@example.org"},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the panel is created, so the address label is composed in this row's language.
    LanguageManager::mLanguage = c.lang;
    ui().DropPanel<SettingPanel>();
    SettingPanel* sp = ui().ShowPanel<SettingPanel>();
    m.frames(1);
    sp->ApplyChannel(channel(c.c, c.mail, c.logout));
    EXPECT_EQ(sp->email->object().activeSelf(), c.mail);
    // The label's text is filled in even when the channel hides it, as the oppo rows expect.
    EXPECT_EQ(sp->email->text, c.email);
    EXPECT_EQ(sp->logoutBtn->object().activeSelf(), c.logout);
    // One button of each on/off pair normally shows, whatever the stored state, so all four hidden
    // means the channel removed the audio controls.
    const bool anyAudio = sp->musicOpenBtn->object().activeSelf() ||
                          sp->musicCloseBtn->object().activeSelf() ||
                          sp->soundOpenBtn->object().activeSelf() || sp->soundCloseBtn->object().activeSelf();
    EXPECT_EQ(anyAudio, c.audio);
  }
  // The language is static and outlives the fixture, so it is put back for later tests. The loop
  // uses EXPECT checks, which do not return early and skip this line.
  LanguageManager::mLanguage = Language::English;
}

}  // namespace
}  // namespace game
