// The pop-ups every shop and lottery opens, on the real templates over the real "menu" scene:
// the prize ladder, the prize pop-up's picture and its once-only collect, the message pop-up
// and the coin offer with a watched and a failed video.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/rewards/GetCoinsPanel.h"
#include "game/rewards/MsgPanel.h"
#include "game/rewards/PrizeLadder.h"
#include "game/rewards/TipsPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// Runs the shared pop-ups over the loaded menu scene and follows a prize from the ladder to the
// store, the pop-up and the hub. Granting and presenting are separate steps: GrantPrize() changes
// the stored balance at once, while PresentPrize() shows the prize and the hub's text follows when
// it is collected. Coin videos are answered through the console with "host reply", and "host sent"
// returns what the game told the host since the last read.
class CorePopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.loaded());
    // Marks the first run as done. It is saved before the scene loads, because the scene's panels
    // start up against this store.
    prefs().setInt(std::string(PrefKeys::kFirstTestValue), 1);
    prefs().save();
    w().loadScene("menu");
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), "menu");
    // Empties the host's message list, so a test finds only what was sent after the set-up.
    m.run("host sent");
  }
  dl::World& w() { return m.world(); }
  UIManager& ui() { return *UIManager::Instance(); }
  BrawnManager& bm() { return BrawnManager::Instance(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }
  template <typename T>
  bool open() {
    // A panel that has begun to close counts as not open. Tests can therefore check right after a
    // click, without waiting for the closing to finish.
    T* p = ui().FindPanel<T>();
    return p && p->object().activeSelf() && !p->closing();
  }
  std::string sent() { return m.run("host sent"); }
  std::string mainCoins() { return ui().FindPanel<MainPanel>()->coins->text; }

  test::MatchFixture m{"yard"};
};

// Even steps pay coins, rising by 100 from 100 at step 0 to 400 at step 6. Odd steps pay 1 to 4
// stamina, and step 8 pays 2000 coins.
TEST_F(CorePopupsTest, TheLadderAlternatesCoinsAndStaminaAndEndsOnTheBigPrize) {
  const Prize ladder[] = {{1, 100}, {2, 1}, {1, 200}, {2, 2}, {1, 300}, {2, 3}, {1, 400}, {2, 4}, {1, 2000}};
  for (int step = 0; step < 9; ++step) EXPECT_EQ(LadderPrize(step), ladder[step]) << "step " << step;
  // Steps on either side of 0 to 8 fall back to the first prize.
  EXPECT_EQ(LadderPrize(-1), ladder[0]);
  EXPECT_EQ(LadderPrize(9), ladder[0]);
}

// The balances are set first so that the sums are known: 50 + 2000 = 2050 coins and 10 + 4 = 14
// stamina. Clearing the log before the grants ties the matched lines to them.
TEST_F(CorePopupsTest, AGrantedPrizeIsStoredAtOnceLoggedAndStaminaPassesTheCap) {
  bm().SetCoins(50);
  bm().SetBrawns(10);
  dl::log::clearTail();
  GrantPrize({Prize::kCoins, 2000});
  GrantPrize({Prize::kStamina, 4});
  EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kTarvexCoins)), 2050);
  EXPECT_EQ(prefs().getInt("TestBrawns"), 14) << "no ceiling for prizes";
  EXPECT_TRUE(dl::log::contains("奖励2000金币"));
  EXPECT_TRUE(dl::log::contains("奖励4体力"));
}

// Type 2 selects sprite 1. The other types tried, including the unknown 3 and 0, fall back to
// sprite 0, so an unexpected type still gets a picture.
TEST_F(CorePopupsTest, ThePrizePictureIsStaminaOnlyForTypeTwo) {
  ui().ShowPanel<TipsPanel>();
  TipsPanel* tips = ui().GetPanel<TipsPanel>();
  ASSERT_NE(tips, nullptr);
  ASSERT_EQ(tips->sprites.size(), 2u);
  const struct {
    int type;
    std::size_t sprite;
  } cases[] = {{1, 0}, {2, 1}, {3, 0}, {0, 0}};
  for (const auto& c : cases) {
    tips->UpdateContext(c.type, 7, {});
    EXPECT_EQ(tips->image->sprite, tips->sprites[c.sprite]) << "type " << c.type;
    EXPECT_EQ(tips->countText->text, "7");
  }
  // The overload for named prizes puts its text where the count normally stands.
  tips->UpdateContext("暑期大礼包", "UI/Economy/Coin.png");
  EXPECT_EQ(tips->countText->text, "暑期大礼包");
}

TEST_F(CorePopupsTest, CollectingRunsOnlyTheNewestCallbackOnceAndCloses) {
  int first = 0, second = 0;
  ui().ShowPanel<TipsPanel>();
  TipsPanel* tips = ui().GetPanel<TipsPanel>();
  tips->UpdateContext(1, 100, [&] { ++first; });
  // Replaces the first prize before it was collected. Its callback is dropped, not queued, so code
  // that presents two prizes in a row gets one callback.
  tips->UpdateContext(2, 3, [&] { ++second; });
  m.frames(2);
  tips->getBtn->click();
  EXPECT_EQ(first, 0) << "a newer prize replaces the pending callback";
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(open<TipsPanel>());
  // Called directly on the closing panel: the callback has to be spent by the first collect, not
  // merely out of reach of the button.
  tips->Collect();
  EXPECT_EQ(second, 1) << "the callback runs at most once";
}

// The store already holds 300 when the pop-up opens, but the hub still reads 0. Collecting
// refreshes the hub and then has the caller's callback run as well.
TEST_F(CorePopupsTest, APresentedPrizeRefreshesTheHubWhenCollected) {
  bm().SetCoins(0);
  GrantPrize({Prize::kCoins, 300});
  bool then = false;
  PresentPrize({Prize::kCoins, 300}, [&] { then = true; });
  m.frames(2);
  TipsPanel* tips = ui().FindPanel<TipsPanel>();
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->countText->text, "300");
  EXPECT_EQ(mainCoins(), "0") << "the hub shows the balance from before until the prize is collected";
  tips->getBtn->click();
  EXPECT_EQ(mainCoins(), "300");
  EXPECT_TRUE(then);
}

TEST_F(CorePopupsTest, TheMessagePopUpClosesOnOk) {
  ui().ShowPanel<MsgPanel>();
  MsgPanel* msg = ui().GetPanel<MsgPanel>();
  msg->message->text = "Buy item successful!";
  m.frames(2);
  EXPECT_TRUE(open<MsgPanel>());
  msg->okBtm->click();
  EXPECT_FALSE(open<MsgPanel>());
}

// Starts from 120 coins, so the reward of 3000 must give 3120 in the manager, the store and the
// hub's text alike.
TEST_F(CorePopupsTest, AWatchedCoinVideoPaysOnceUpdatesTheHubAndCloses) {
  bm().SetCoins(120);
  ui().FindPanel<MainPanel>()->coinsBtn->click();
  m.frames(2);
  ASSERT_TRUE(open<GetCoinsPanel>()) << "the hub's coin button opens the offer";
  sent();
  ui().FindPanel<GetCoinsPanel>()->freeBtn->click();
  EXPECT_NE(sent().find("TestADShowVideo Coins"), std::string::npos);
  EXPECT_EQ(bm().Coins(), 120) << "nothing before the answer";
  // The tag has to match the one in the request above. The answer is delivered on the next frame,
  // hence the frame that follows.
  m.run("host reply callMsg Coins");
  m.frames(1);
  EXPECT_EQ(bm().Coins(), 3120);
  EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kTarvexCoins)), 3120);
  EXPECT_EQ(mainCoins(), "3120");
  EXPECT_FALSE(open<GetCoinsPanel>());
  EXPECT_NE(sent().find("ADShowAlert Congratulations on successfully get 3000 coins!"), std::string::npos);
  // A second answer with no request behind it pays nothing.
  m.run("host reply callMsg Coins");
  m.frames(1);
  EXPECT_EQ(bm().Coins(), 3120);
}

// A failed video leaves the balance at 120 and the offer open, so the player can try again or
// leave with the no button.
TEST_F(CorePopupsTest, AFailedCoinVideoPaysNothingAndKeepsTheOfferOpen) {
  bm().SetCoins(120);
  ui().ShowPanel<GetCoinsPanel>();
  m.frames(2);
  ui().FindPanel<GetCoinsPanel>()->freeBtn->click();
  sent();
  m.run("host reply callFail closed");
  m.frames(1);
  EXPECT_EQ(bm().Coins(), 120);
  EXPECT_TRUE(open<GetCoinsPanel>());
  EXPECT_NE(sent().find("ADShowAlert Failed to collect coins!"), std::string::npos);
  ui().FindPanel<GetCoinsPanel>()->noBtn->click();
  EXPECT_FALSE(open<GetCoinsPanel>());
}

}  // namespace
}  // namespace game
