// The gun shop on its real template: the first opening, purchases at and around the price, the
// stat bars' fill on the game clock, and the outfit showcase.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/rewards/MsgPanel.h"
#include "game/shops/GunShopPanel.h"
#include "game/shops/GunsItem.h"
#include "game/ui/MainPanel.h"
#include "tests/game/shops/ShopsFixture.h"

namespace game::test {
namespace {

// Index into gunsItems and also the number at the end of the gun's stored key. The buying test
// spells that key out as "Vantorq2", so a change here has to be made there too.
constexpr int kPricedGun = 2;  // the template's gun at 2000 coins

class GunShopTest : public ShopsTest {
 protected:
  // Goes in the way a player does: loads the menu scene again, clicks the main panel's shop button
  // and lets two frames pass before looking the panel up. A failed assertion inside enterMenu
  // leaves only enterMenu, so the lines after it here still run.
  GunShopPanel* openFromMenu() {
    enterMenu();
    ui().GetPanel<MainPanel>()->shopBtn->click();
    m.frames(2);
    return ui().GetPanel<GunShopPanel>();
  }
};

TEST_F(GunShopTest, FirstOpeningShowsTheFirstGunOwnedAndStoresItsFlag) {
  bm().SetCoins(700);
  GunShopPanel* shop = openFromMenu();
  ASSERT_TRUE(live("GunShopPanel")) << "the main panel's shop button opens the gun shop";
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->selectGunId, 0);
  EXPECT_EQ(text(shop->GunPrice), "Owned");
  EXPECT_EQ(text(shop->GunName), "Sparrow P9");
  EXPECT_FALSE(shown(shop->buyBtn));
  EXPECT_EQ(text(shop->coins), "700");
  EXPECT_TRUE(prefs().hasKey("Vantorq0"));
  EXPECT_EQ(prefs().getInt("Vantorq0"), 1);
  EXPECT_EQ(shop->gunsItem(0)->state, 1);
  // Only the gun shown is drawn.
  for (int k = 0; k < static_cast<int>(shop->gunsItems.size()); ++k)
    EXPECT_EQ(shop->gunsItems[k]->activeSelf(), k == 0) << k;
  EXPECT_TRUE(has(sent(), "ADShowNative 101")) << "the shop's ad placement on showing";
}

// The store holds an explicit 0 for the first gun before the shop opens. Opening must both show it
// as owned and write 1 over that 0.
TEST_F(GunShopTest, TheFirstGunIsOwnedEvenWhenTheStoreSaysOtherwise) {
  prefs().setInt("Vantorq0", 0);
  prefs().save();
  GunShopPanel* shop = openFromMenu();
  EXPECT_EQ(text(shop->GunPrice), "Owned");
  EXPECT_EQ(prefs().getInt("Vantorq0"), 1);
}

TEST_F(GunShopTest, AnUnownedGunShowsItsPriceAndTheBuyButtonInEitherLanguage) {
  struct LangCase {
    Language lang;
    const char* price;
    const char* name;
    const char* owned;
  };
  // The language is set before the shop opens, so the opening itself runs in it. Both panels are
  // dropped at the end of a pass so that the second language does not meet panels filled in the
  // first.
  for (const LangCase c : {LangCase{Language::English, "2000 Coins", "Viper SMG", "Owned"},
                           LangCase{Language::Chinese, "2000 金币", "毒蛇冲锋枪", "已拥有"}}) {
    SCOPED_TRACE(c.price);
    LanguageManager::mLanguage = c.lang;
    GunShopPanel* shop = openFromMenu();
    // No frame runs between this call and the checks, so GetGun itself has to change the texts,
    // the buy button and the gun drawn, without waiting for an update.
    shop->GetGun(kPricedGun);
    EXPECT_EQ(text(shop->GunPrice), c.price);
    EXPECT_EQ(text(shop->GunName), c.name);
    EXPECT_TRUE(shown(shop->buyBtn));
    EXPECT_TRUE(shop->gunsItems[kPricedGun]->activeSelf());
    EXPECT_FALSE(shop->gunsItems[0]->activeSelf());
    shop->GetGun(0);
    EXPECT_EQ(text(shop->GunPrice), c.owned);
    ui().DropPanel<GunShopPanel>();
    ui().DropPanel<MainPanel>();
  }
}

TEST_F(GunShopTest, ChoiceControlsShowTheirGunAndOtherIndexesChangeNothing) {
  GunShopPanel* shop = openFromMenu();
  dl::SceneObject* choice = w().find("PanelCanvas/GunShopPanel/Form/Card/Choices/Choice3");
  ASSERT_NE(choice, nullptr);
  choice->getComponent<dl::Button>()->click();
  EXPECT_EQ(shop->selectGunId, 3);
  EXPECT_EQ(text(shop->GunName), "Thunder 12");
  // The template has guns 0 to 4, so -1 and 5 sit just outside the range and 99 far outside. Gun 3
  // is chosen first because a fall back to gun 0 would go unseen if gun 0 were already selected.
  for (int bad : {-1, 5, 99}) {
    shop->GetGun(bad);
    EXPECT_EQ(shop->selectGunId, 3) << bad;
  }
}

TEST_F(GunShopTest, EveryButtonPlaysTheButtonSound) {
  bm().SetCoins(5000);
  GunShopPanel* shop = openFromMenu();
  struct SoundCase {
    const char* name;
    std::function<void()> act;
  };
  // The order matters: the choice comes first and leaves gun 1 selected for the buy click, and
  // close comes last because the other clicks need the shop open.
  const SoundCase cases[] = {
      {"gun choice",
       [&] {
         w().find("PanelCanvas/GunShopPanel/Form/Card/Choices/Choice1")->getComponent<dl::Button>()->click();
       }},
      {"buy", [&] { shop->buyBtn->click(); }},
      {"coins", [&] { shop->coinsBtn->click(); }},
      {"close", [&] { shop->closeBtn->click(); }},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log before each action makes the count belong to that one click, so a missing
    // sound gives 0 and a doubled one gives 2.
    audio().clearPlayLog();
    c.act();
    m.frames(1);
    EXPECT_EQ(played("Sounds/Button"), 1);
  }
}

TEST_F(GunShopTest, AShopMadeHiddenFillsItsBarsOnlyOnceShown) {
  enterMenu();
  // The panel is fetched but not shown. GetGun(2) still moves the selection while it is hidden,
  // and the later ShowPanel has to set it back to 0.
  GunShopPanel* shop = ui().GetPanel<GunShopPanel>();
  ASSERT_NE(shop, nullptr);
  shop->GetGun(2);
  EXPECT_EQ(shop->selectGunId, 2);
  m.seconds(0.5);
  ui().ShowPanel<GunShopPanel>();
  // Long enough for any bar: a full one takes 100 steps of 0.01 s, which is 1 s.
  m.seconds(1.5);
  EXPECT_EQ(shop->selectGunId, 0) << "showing starts again at the first gun";
  EXPECT_FLOAT_EQ(shop->damageBar->fillAmount, shop->gunsItem(0)->Damage);
}

struct BuyCase {
  const char* name;
  int balance;
  bool bought;
  int balanceAfter;
};

TEST_F(GunShopTest, BuyingSpendsAndFlagsOnlyWhenTheBalancePays) {
  const BuyCase cases[] = {
      {"1500 of 2000: the coins offer, nothing changed", 1500, false, 1500},
      {"1999 of 2000: one short", 1999, false, 1999},
      {"exactly 2000", 2000, true, 0},
      {"2500", 2500, true, 500},
  };
  // The gun costs 2000, so a balance of 2500 must end at 500, while 1999 must stay 1999 and bring
  // up the coins offer instead of the message.
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A case that buys leaves 1 under this key. Without the delete, the 2500 case after it would
    // find the gun owned and stop at the check for a visible buy button.
    prefs().deleteKey("Vantorq2");
    prefs().save();
    bm().SetCoins(c.balance);
    GunShopPanel* shop = openFromMenu();
    shop->GetGun(kPricedGun);
    ASSERT_TRUE(shown(shop->buyBtn));
    shop->buyBtn->click();
    m.frames(2);
    EXPECT_EQ(bm().Coins(), c.balanceAfter);
    // The balance is read twice, from the manager and from the store, so a purchase that is spent
    // in memory but not saved fails here.
    EXPECT_EQ(prefs().getInt("TarvexCoins"), c.balanceAfter);
    EXPECT_EQ(prefs().getInt("Vantorq2"), c.bought ? 1 : 0);
    EXPECT_EQ(live("GetCoinsPanel"), !c.bought);
    EXPECT_EQ(live("MsgPanel"), c.bought);
    EXPECT_EQ(text(shop->coins), std::to_string(c.balanceAfter));
    EXPECT_EQ(text(ui().GetPanel<MainPanel>()->coins), std::to_string(c.balanceAfter));
    if (c.bought) {
      EXPECT_EQ(text(shop->GunPrice), "Owned");
      EXPECT_FALSE(shown(shop->buyBtn));
      EXPECT_EQ(shop->gunsItem(kPricedGun)->state, 1);
      MsgPanel* msg = ui().FindPanel<MsgPanel>();
      ASSERT_NE(msg, nullptr);
      EXPECT_EQ(text(msg->message), "Buy item successful!");
    } else {
      EXPECT_EQ(text(shop->GunPrice), "2000 Coins");
      EXPECT_TRUE(shown(shop->buyBtn));
    }
    ui().DropPanel<GunShopPanel>();
    // Both pop-ups are hidden by name, whichever of them this case brought up, and 0.6 s are given
    // for closing, so that live() in the next case does not find an old one.
    for (const char* popUp : {"MsgPanel", "GetCoinsPanel"}) ui().HidePanel(popUp);
    m.seconds(0.6);
  }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Opens the shop without the main panel's button and waits until the first gun's bars are at rest,
// so that a test's own GetGun is the only thing moving them.
class GunBarsTest : public ShopsTest {
 protected:
  void SetUp() override {
    ShopsTest::SetUp();
    enterMenu();
    shop = open<GunShopPanel>();
    // A null shop fails here, and gtest skips the test body after a fatal failure in SetUp. That
    // is why the tests use shop without checking it.
    ASSERT_NE(shop, nullptr);
    m.seconds(1.5);  // the first gun's bars are full
  }
  // Game seconds for the bar to reach `amount` after GetGun, sampling every frame; each sample
  // must be a whole number of 0.01 steps, never more than the steps the time allows.
  double fillTime(dl::Image* bar, float amount) {
    const double start = w().time().time;
    // After 300 frames the search gives up and returns -1.0, which fails a caller that sets a
    // lower bound on the time.
    for (int f = 0; f < 300; ++f) {
      m.frames(1);
      const double elapsed = w().time().time - start;
      const float fill = bar->fillAmount;
      // A fill of 0.37 gives about 37 here. The tolerance of 1e-3 steps absorbs float rounding but
      // not a fill that lies between two steps.
      const float steps = fill / 0.01f;
      EXPECT_NEAR(steps, std::round(steps), 1e-3) << "fill " << fill << " is not a multiple of 0.01";
      // The limit works out to the elapsed time itself: after 0.04 s the bar may stand at 0.04 at
      // most, with 1e-4 left for rounding.
      EXPECT_LE(fill, elapsed / 0.01 * 0.01 + 1e-4) << "one step per 0.01 s at most";
      if (fill >= amount) return elapsed;
    }
    return -1.0;
  }
  GunShopPanel* shop = nullptr;
};

TEST_F(GunBarsTest, AHalfBarFillsFromZeroInHundredthStepsInAboutHalfASecond) {
  GunsItem* rifle = shop->gunsItem(1);
  ASSERT_FLOAT_EQ(rifle->Damage, 0.5f) << "the template's rifle has half damage";
  shop->GetGun(1);
  EXPECT_FLOAT_EQ(shop->damageBar->fillAmount, 0.0f) << "the bar starts again from empty";
  // Half damage is 50 steps of 0.01 s, so about 0.5 s. The bar is sampled once a frame and may be
  // seen full up to a frame late, hence kFrame in the upper bound.
  const double t = fillTime(shop->damageBar, 0.5f);
  EXPECT_GT(t, 0.48);
  EXPECT_LT(t, 0.52 + MatchFixture::kFrame);
  // Another half second is enough for 50 more steps, so a bar that ran past its value would show
  // it.
  m.seconds(0.5);
  EXPECT_FLOAT_EQ(shop->damageBar->fillAmount, 0.5f) << "it stops at its value";
}

TEST_F(GunBarsTest, EveryBarEndsAtItsGunsValue) {
  shop->GetGun(3);
  m.seconds(1.2);
  const GunsItem* g = shop->gunsItem(3);
  const std::pair<dl::Image*, float> bars[] = {{shop->damageBar, g->Damage},
                                               {shop->accuracyBar, g->Accuracy},
                                               {shop->fireRateBar, g->FireRate},
                                               {shop->portablityBar, g->Portablity},
                                               {shop->bulletsBar, g->Bullets}};
  for (const auto& [bar, value] : bars) EXPECT_FLOAT_EQ(bar->fillAmount, value);
}

TEST_F(GunBarsTest, ChoosingAnotherGunMidFillShowsTheNewGunsValue) {
  shop->GetGun(4);  // damage 1.0
  // The bar is then at about 0.2 on its way to 1.0. If the first fill kept running beside the new
  // one, it would carry the bar past gun 0's 0.3.
  m.seconds(0.2);
  shop->GetGun(0);  // damage 0.3
  m.seconds(1.5);
  EXPECT_NEAR(shop->damageBar->fillAmount, shop->gunsItem(0)->Damage, 0.011f);
}

TEST_F(GunBarsTest, BarsStandStillWhileTheGameClockDoes) {
  shop->GetGun(1);
  // Stops at about 0.1 of the rifle's 0.5, so the bar still has a way to go and would move if it
  // did not follow the game clock.
  m.seconds(0.1);
  const float before = shop->damageBar->fillAmount;
  w().setTimeScale(0.0);
  m.seconds(0.5);
  EXPECT_FLOAT_EQ(shop->damageBar->fillAmount, before);
  w().setTimeScale(1.0);
}

// The outfit showcase on the gun shop shows the wear in use, 0 to 3, or none.
TEST_F(ShopsTest, ShowcaseWearsTheStoredWearOrNothing) {
  struct WearCase {
    const char* name;
    bool stored;
    int value;
    int shown;  // -1: none
  };
  // 0 and 3 are the ends of the valid range, while -1, -2 and 4 lie outside it and must dress the
  // figure in nothing, as an absent key does.
  const WearCase cases[] = {{"absent", false, 0, -1}, {"-1", true, -1, -1}, {"0", true, 0, 0},
                            {"3", true, 3, 3},        {"4", true, 4, -1},   {"-2", true, -2, -1}};
  enterMenu();
  for (const WearCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored)
      prefs().setInt("CurrentWearNum", c.value);
    else
      prefs().deleteKey("CurrentWearNum");
    prefs().save();
    open<GunShopPanel>();
    // The position in this array is the wear number. For a stored 3 only Goggles may be active;
    // where shown is -1 no k matches, so all four must be inactive.
    const char* wears[] = {"Cap", "Helmet", "Beret", "Goggles"};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(m.run(std::string("find PanelCanvas/GunShopPanel/Form/Card/Showcase/Figure/") + wears[k]),
                k == c.shown ? "active" : "inactive")
          << wears[k];
    }
    ui().DropPanel<GunShopPanel>();
    m.frames(1);
  }
}

}  // namespace
}  // namespace game::test
