// The stamina offer and the level unlock: nothing before the video is watched, the reward once
// after it (also when the panel has been closed meanwhile), the failure toast otherwise.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/rewards/BrawnPanel.h"
#include "game/rewards/UnlockPanel.h"
#include "game/ui/LevelPanel.h"
#include "tests/game/rewards/RewardFixture.h"

namespace game {
namespace {

using BrawnUnlockTest = test::RewardFixture;

// Plays the whole offer once per language, from the hub's stamina button to the reward; only the
// expected toast differs. Stamina starts at 8 of 10 and the video adds 10, so 18 shows that the
// reward is not cut at the cap. The refill timer is hidden at that point.
TEST_F(BrawnUnlockTest, StaminaVideoFromTheHubGivesTenAboveTheCeiling) {
  struct Case {
    const char* name;
    Language lang;
    const char* toast;
  };
  const Case cases[] = {
      {"English", Language::English, "ADShowAlert Congratulations on successfully get 10 brawns!"},
      {"Chinese", Language::Chinese, "ADShowAlert 恭喜成功领取10体力!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops a panel left from the round before, so the second language starts with a new one.
    ui().DropPanel<BrawnPanel>();
    menu(8);
    // Must be set before the answer arrives, since the toast is worded in the current language.
    // The fixture puts English back in TearDown, so Chinese does not leak into other tests.
    LanguageManager::mLanguage = c.lang;
    ASSERT_EQ(main()->brawns->text, "8/10");
    main()->brawnBtn->click();
    m.frames(2);
    ASSERT_TRUE(live("BrawnPanel"));
    BrawnPanel* p = ui().GetPanel<BrawnPanel>();
    EXPECT_TRUE(has(sent(), "ADShowNative 101")) << "shown: AdCom";
    p->freeBtn->click();
    EXPECT_TRUE(has(sent(), "TestADShowVideo Brawns"));
    m.frames(3);
    EXPECT_EQ(bm().Brawns(), 8) << "nothing before the video is watched";

    watched("Brawns");
    EXPECT_EQ(bm().Brawns(), 18);
    EXPECT_EQ(prefs().getInt("TestBrawns"), 18);
    EXPECT_EQ(main()->brawns->text, "18/10");
    EXPECT_FALSE(main()->brawnsTime->object().activeSelf()) << "above the cap: no timer";
    // Reading the host's messages also uses them up, so the text is kept in one string for both
    // checks. A second sent() would no longer hold the toast.
    const std::string out = sent();
    EXPECT_TRUE(has(out, c.toast)) << out;
    EXPECT_TRUE(has(out, "ADShowNative 106")) << "hidden: AdHome";
    EXPECT_FALSE(live("BrawnPanel"));
    // A second answer finds no waiting handler: paid once.
    watched("Brawns");
    EXPECT_EQ(bm().Brawns(), 18);
  }
}

TEST_F(BrawnUnlockTest, FailedStaminaVideoChangesNothingAndKeepsThePanel) {
  menu(8);
  BrawnPanel* p = ui().ShowPanel<BrawnPanel>();
  m.frames(2);
  p->freeBtn->click();
  // Throws away the video request and what came before it, so the check below sees what the
  // failure sent.
  sent();
  failed();
  EXPECT_EQ(bm().Brawns(), 8);
  EXPECT_EQ(prefs().getInt("TestBrawns"), 8);
  EXPECT_EQ(main()->brawns->text, "8/10");
  EXPECT_TRUE(has(sent(), "ADShowAlert Failed to collect brawns!"));
  EXPECT_TRUE(live("BrawnPanel"));
}

// The request is made first and the panel closed before the answer, so the payment must not depend
// on the panel still being there. Starting from 0, the reward gives exactly 10, and the hub's text
// must follow too.
TEST_F(BrawnUnlockTest, StaminaVideoWatchedAfterThePanelClosedStillPays) {
  menu(0);
  BrawnPanel* p = ui().ShowPanel<BrawnPanel>();
  m.frames(2);
  p->freeBtn->click();
  p->noBtn->click();
  // Gives the closing time to finish. The assertion after it makes sure the panel is really gone
  // before the video is answered.
  m.seconds(0.7);
  ASSERT_EQ(ui().panelDic.count("BrawnPanel"), 0u);
  watched("Brawns");
  EXPECT_EQ(bm().Brawns(), 10);
  EXPECT_EQ(main()->brawns->text, "10/10");
}

// The index k counts from 0, so k = 2 is the third level. With two levels unlocked, indexes 0 and
// 1 are open and index 2 is the first locked one.
dl::Button* levelButton(LevelPanel& lp, int k) {
  return lp.levelButtons[k]->getComponent<dl::Button>();
}

TEST_F(BrawnUnlockTest, LevelPanelsUnlockButtonOpensTheOfferAndAVideoUnlocksTheNextLevel) {
  // Full stamina, no coins and two unlocked levels.
  menu(10, 0, 2);
  LevelPanel* lp = ui().ShowPanel<LevelPanel>();
  m.frames(2);
  ASSERT_FALSE(levelButton(*lp, 2)->interactable);
  dl::SceneObject* unlock = w().findByPath("PanelCanvas/LevelPanel/Form/Card/UnlockBtn", true);
  ASSERT_NE(unlock, nullptr);
  unlock->getComponent<dl::Button>()->click();
  m.frames(2);
  ASSERT_TRUE(live("UnlockPanel"));
  UnlockPanel* up = ui().GetPanel<UnlockPanel>();
  sent();

  // Failed first: nothing unlocked, the offer stays.
  up->unLockBtn->click();
  EXPECT_TRUE(has(sent(), "TestADShowVideo unLock"));
  failed();
  EXPECT_EQ(bm().Levels(), 2);
  EXPECT_FALSE(levelButton(*lp, 2)->interactable);
  EXPECT_TRUE(has(sent(), "ADShowAlert Unlock level failed!"));
  EXPECT_TRUE(live("UnlockPanel"));

  // The failed answer has used up the first request, so the offer must be pressed again before a
  // watched video can count.
  up->unLockBtn->click();
  watched("unLock");
  EXPECT_EQ(bm().Levels(), 3);
  EXPECT_EQ(prefs().getInt("TestLevels"), 3);
  EXPECT_TRUE(levelButton(*lp, 2)->interactable) << "the level panel's locks are redrawn";
  // The object at child index 1 has to disappear together with the button becoming pressable.
  // Index 3 below must stay locked, which shows that one video opens one level.
  EXPECT_FALSE(lp->levelButtons[2]->transform().child(1)->object().activeSelf());
  EXPECT_FALSE(levelButton(*lp, 3)->interactable);
  const std::string out = sent();
  EXPECT_TRUE(has(out, "ADShowAlert Congratulations on successfully unlocking the next level!")) << out;
  EXPECT_FALSE(live("UnlockPanel"));
  EXPECT_TRUE(live("LevelPanel"));
}

// Covers the failure text in Chinese, then leaves through the close button. A failed video keeps
// the offer open, so the player needs this way out.
TEST_F(BrawnUnlockTest, UnlockCloseButtonClosesAndChineseFailureToast) {
  menu();
  LanguageManager::mLanguage = Language::Chinese;
  UnlockPanel* up = ui().ShowPanel<UnlockPanel>();
  m.frames(2);
  up->unLockBtn->click();
  failed();
  EXPECT_TRUE(has(sent(), "ADShowAlert 解锁关卡失败!"));
  up->closeBtn->click();
  m.seconds(0.7);
  EXPECT_EQ(ui().panelDic.count("UnlockPanel"), 0u);
}

}  // namespace
}  // namespace game
