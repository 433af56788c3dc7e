// The skin and wear shops on their real templates: the default skin of a first opening, one
// item in use at a time, purchases at and around the price, the tabs, and the skin unlocked by
// a watched video.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/shops/ShopPanel.h"
#include "game/shops/SkinItem.h"
#include "game/shops/SkinShopPanel.h"
#include "game/shops/UnlockSkinItem.h"
#include "game/shops/UnlockSkinShopPanel.h"
#include "game/shops/WearItem.h"
#include "game/ui/MainPanel.h"
#include "tests/game/shops/ShopsFixture.h"

namespace game::test {
namespace {

// One list of one shop: where its items are, its keys, and how to open it.
struct ListCase {
  const char* name;
  const char* panel;
  // key() appends the item's id, so "RunItemSkin" and 2 give "RunItemSkin2". The value stored
  // there is the item's state: 0 for not owned, 1 for owned, 2 for in use.
  const char* prefix;
  // Holds the id of the one item in use. It has to agree with the item key that holds 2, and the
  // tests check both.
  const char* inUseKey;
  // Returns the panel's own list by reference. The cast inside is unchecked, so the function may
  // only be given the panel named in the same entry.
  std::function<std::vector<dl::SceneObject*>&(BasePanel&)> items;
};

// The order counts: SkinZeroOwnedButNotInUseIsLeftAlone takes the skin shop as entry 1.
const ListCase kSkinLists[] = {
    {"skin tab", "ShopPanel", "RunItemSkin", "CurrentSkinNum",
     [](BasePanel& p) -> std::vector<dl::SceneObject*>& { return static_cast<ShopPanel&>(p).skinItems; }},
    {"skin shop", "SkinShopPanel", "ZindleItemSkin", "CurrentZindleSkinNum",
     [](BasePanel& p) -> std::vector<dl::SceneObject*>& { return static_cast<SkinShopPanel&>(p).skinItems; }},
    {"unlocking shop", "UnlockSkinShopPanel", "QuellinItemSkin", "CurrentQuellinSkinNum",
     [](BasePanel& p) -> std::vector<dl::SceneObject*>& {
       return static_cast<UnlockSkinShopPanel&>(p).skinItems;
     }},
};

class SkinShopsTest : public ShopsTest {
 protected:
  void SetUp() override {
    ShopsTest::SetUp();
    enterMenu();
  }
  BasePanel* openByName(const char* name) {
    BasePanel* p = ui().ShowPanel(name);
    m.frames(2);
    return p;
  }
  // Hiding takes time on the clock. After 0.6 s the panel has left panelDic, which the test of the
  // video watched after closing relies on.
  void close(const char* name) {
    ui().HidePanel(name);
    m.seconds(0.6);
  }
  std::string key(const ListCase& c, int id) { return c.prefix + std::to_string(id); }
  // Counts the states held by the items on the panel, not the stored ones; the store has to be
  // counted separately to show that both agree.
  int inUse(const ListCase& c, BasePanel& p) {
    int n = 0;
    for (dl::SceneObject* o : c.items(p)) n += o->getComponent<StateItem>()->state == 2;
    return n;
  }
};

TEST_F(SkinShopsTest, FirstOpeningPutsSkinZeroInUseAndStoresIt) {
  for (const ListCase& c : kSkinLists) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(prefs().hasKey(c.inUseKey));
    BasePanel* p = openByName(c.panel);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(c.items(*p).size(), 4u);
    EXPECT_EQ(prefs().getInt(key(c, 0)), 2);
    EXPECT_TRUE(prefs().hasKey(c.inUseKey));
    // Skin 0 in use is stored as 0, which is also what a plain getInt gives for an absent key. The
    // default of -5 tells a stored 0 from nothing stored.
    EXPECT_EQ(prefs().getInt(c.inUseKey, -5), 0);
    EXPECT_EQ(c.items(*p)[0]->getComponent<StateItem>()->state, 2);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(c.items(*p)[k]->getComponent<StateItem>()->state, 0) << k;
    EXPECT_TRUE(has(sent(), "ADShowNative 101"));
    close(c.panel);
    EXPECT_TRUE(has(sent(), "ADShowNative 106")) << "the shop's ad placement on hiding";
  }
}

// The default for a first opening must not run again for a player who has chosen another skin:
// skin 0 is owned, skin 2 is in use, and opening the shop may change neither.
TEST_F(SkinShopsTest, SkinZeroOwnedButNotInUseIsLeftAlone) {
  prefs().setInt("ZindleItemSkin0", 1);
  prefs().setInt("ZindleItemSkin2", 2);
  prefs().setInt("CurrentZindleSkinNum", 2);
  prefs().save();
  BasePanel* p = openByName("SkinShopPanel");
  EXPECT_EQ(prefs().getInt("ZindleItemSkin0"), 1);
  EXPECT_EQ(prefs().getInt("CurrentZindleSkinNum"), 2);
  EXPECT_EQ(inUse(kSkinLists[1], *p), 1);
}

TEST_F(SkinShopsTest, UsingAnItemLeavesExactlyOneInUse) {
  for (const ListCase& c : kSkinLists) {
    SCOPED_TRACE(c.name);
    // Items 1 to 3 are marked owned before the panel opens, so that it loads them as usable. Item
    // 0 needs no entry, as opening puts it in use.
    for (int k = 1; k < 4; ++k) prefs().setInt(key(c, k), 1);
    prefs().save();
    BasePanel* p = openByName(c.panel);
    // Use is called on the concrete shop type, so each type is tried in turn; a cast that does not
    // fit gives null and is passed over.
    auto use = [&](int k) {
      if (auto* shop = dynamic_cast<ShopPanel*>(p)) shop->Use(k);
      if (auto* shop = dynamic_cast<SkinShopPanel*>(p)) shop->Use(k);
      if (auto* shop = dynamic_cast<UnlockSkinShopPanel*>(p)) shop->Use(k);
    };
    // Goes down, up, to the same item twice and back to the default. The second 3 checks that
    // using the item already in use keeps it there instead of clearing it.
    for (int k : {2, 1, 3, 3, 0}) {
      use(k);
      EXPECT_EQ(inUse(c, *p), 1) << "after using " << k;
      EXPECT_EQ(c.items(*p)[k]->getComponent<StateItem>()->state, 2);
      EXPECT_EQ(prefs().getInt(key(c, k)), 2);
      EXPECT_EQ(prefs().getInt(c.inUseKey), k);
      // Counts the stored keys as well. An old item whose state was reset on the panel but left at
      // 2 in the store would give 2 here.
      int storedInUse = 0;
      for (int j = 0; j < 4; ++j) storedInUse += prefs().getInt(key(c, j)) == 2;
      EXPECT_EQ(storedInUse, 1);
    }
    close(c.panel);
  }
}

TEST_F(SkinShopsTest, SkinButtonsBuyAndUseInTheShopTheyBelongTo) {
  // The skin tab of the skin and wear shop keeps its own keys; its items never reach the other
  // skin shop.
  bm().SetCoins(800);
  auto* shop = static_cast<ShopPanel*>(openByName("ShopPanel"));
  auto* wood = shop->skinItems[1]->getComponent<SkinItem>();
  EXPECT_EQ(text(wood->priceText), "X800");
  ASSERT_TRUE(shown(wood->buyBtn));
  wood->buyBtn->click();
  m.frames(1);
  EXPECT_EQ(prefs().getInt("RunItemSkin1"), 1);
  EXPECT_FALSE(prefs().hasKey("ZindleItemSkin1"));
  // Looks in the dictionary itself, so the check does not ask the manager for the other shop's
  // panel.
  EXPECT_EQ(ui().panelDic.count("SkinShopPanel"), 0u);
  EXPECT_EQ(bm().Coins(), 0);
  // Buying only makes the skin owned. Putting it in use takes the second click, which also has to
  // turn skin 0 back to its use button.
  EXPECT_TRUE(shown(wood->UseBtn));
  EXPECT_FALSE(shown(wood->buyBtn));
  EXPECT_FALSE(wood->priceObj->activeSelf());
  wood->UseBtn->click();
  EXPECT_EQ(prefs().getInt("CurrentSkinNum"), 1);
  EXPECT_TRUE(shown(wood->UsedBtn));
  EXPECT_TRUE(shown(shop->skinItems[0]->getComponent<SkinItem>()->UseBtn));
}

// The balance is tied to the price: a case that buys has exactly the price, and one that does not
// has one coin less. The test asserts this before it clicks.
struct BuyCase {
  const char* name;
  const char* panel;
  int index;
  int balance;
  bool bought;
};

TEST_F(SkinShopsTest, BuyingSpendsAndMarksOwnedOnlyWhenTheBalancePays) {
  const BuyCase cases[] = {
      {"wear at exactly its price", "ShopPanel", 1, 1000, true},
      {"wear one coin short", "ShopPanel", 1, 999, false},
      {"skin tab skin at exactly its price", "ShopPanel", 2, 1500, true},
      {"skin shop skin at exactly its price", "SkinShopPanel", 3, 5000, true},
      {"skin shop skin one coin short", "SkinShopPanel", 3, 4999, false},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The start of the case's name decides whether the wear list or the skin list is used, so
    // renaming a case can change what it tests.
    const bool wear = std::string(c.name).rfind("wear", 0) == 0;
    // Index 1 of a wear case gives "RunItemWear1", index 2 of the skin tab "RunItemSkin2", index 3
    // of the skin shop "ZindleItemSkin3". The panel name is compared as a std::string because two
    // char pointers would compare addresses.
    const std::string itemKey = std::string(wear                                  ? "RunItemWear"
                                            : c.panel == std::string("ShopPanel") ? "RunItemSkin"
                                                                                  : "ZindleItemSkin") +
                                std::to_string(c.index);
    // The first two cases buy the same wear. Without the delete the second would find it owned
    // already.
    prefs().deleteKey(itemKey);
    prefs().save();
    bm().SetCoins(c.balance);
    BasePanel* p = openByName(c.panel);
    PricedItem* item = nullptr;
    if (auto* shop = dynamic_cast<ShopPanel*>(p)) {
      if (wear) {
        // Switches to the wear tab before the item's button is used; the frame run below lets the
        // change settle before the click.
        shop->ChangeWearForm();
        item = shop->wearItems[c.index]->getComponent<WearItem>();
      } else {
        item = shop->skinItems[c.index]->getComponent<SkinItem>();
      }
    } else {
      item = static_cast<SkinShopPanel*>(p)->skinItems[c.index]->getComponent<SkinItem>();
    }
    m.frames(1);
    // Catches a change of the template's prices: 1000 with 1000 coins, or 999 + 1 when one coin
    // short. Otherwise a case could pass without testing the edge it names.
    ASSERT_EQ(item->price, c.balance + (c.bought ? 0 : 1));
    item->buyBtn->click();
    m.frames(2);
    // A purchase at exactly the price leaves nothing, and a refused one leaves the balance as it
    // was.
    const int after = c.bought ? 0 : c.balance;
    EXPECT_EQ(bm().Coins(), after);
    EXPECT_EQ(prefs().getInt("TarvexCoins"), after);
    EXPECT_EQ(prefs().getInt(itemKey), c.bought ? 1 : 0);
    EXPECT_EQ(item->state, c.bought ? 1 : 0);
    EXPECT_EQ(live("GetCoinsPanel"), !c.bought);
    if (c.bought) {
      EXPECT_EQ(text(ui().GetPanel<MainPanel>()->coins), "0");
    }
    dl::Text* coins = nullptr;
    if (auto* shop = dynamic_cast<ShopPanel*>(p)) coins = shop->coins;
    if (auto* shop = dynamic_cast<SkinShopPanel*>(p)) coins = shop->coins;
    EXPECT_EQ(text(coins), std::to_string(after));
    ui().DropPanel<ShopPanel>();
    ui().DropPanel<SkinShopPanel>();
    ui().HidePanel("GetCoinsPanel");
    m.seconds(0.6);
  }
}

// Unlike the skin lists, opening the shop puts no wear in use and writes no wear key. Wear prices
// also show the bare number, "2000", where a skin shows "X800".
TEST_F(SkinShopsTest, WearPricesShowAloneAndTheWearListHasNoDefault) {
  auto* shop = static_cast<ShopPanel*>(openByName("ShopPanel"));
  for (dl::SceneObject* o : shop->wearItems) EXPECT_EQ(o->getComponent<WearItem>()->state, 0);
  EXPECT_FALSE(prefs().hasKey("CurrentWearNum"));
  EXPECT_FALSE(prefs().hasKey("RunItemWear0"));
  shop->ChangeWearForm();
  m.frames(1);
  EXPECT_EQ(text(shop->wearItems[2]->getComponent<WearItem>()->priceText), "2000");
}

// The forms are checked straight after each click with no frame between, so the tab buttons have
// to switch both forms at once.
TEST_F(SkinShopsTest, TabsShowOneFormAtATime) {
  auto* shop = static_cast<ShopPanel*>(openByName("ShopPanel"));
  EXPECT_TRUE(shop->RoleForm->activeSelf());
  EXPECT_FALSE(shop->WearForm->activeSelf());
  shop->WearBtn->click();
  EXPECT_FALSE(shop->RoleForm->activeSelf());
  EXPECT_TRUE(shop->WearForm->activeSelf());
  shop->RoleBtn->click();
  EXPECT_TRUE(shop->RoleForm->activeSelf());
  EXPECT_FALSE(shop->WearForm->activeSelf());
}

// Follows one choice across two panels: the wear shop stores 2 as the wear in use, and the gun
// shop opened afterwards must dress its figure in the Beret alone of the two looked at.
TEST_F(SkinShopsTest, UsedWearIsWhatTheShowcaseWearsNext) {
  prefs().setInt("RunItemWear2", 1);
  prefs().save();
  auto* shop = static_cast<ShopPanel*>(openByName("ShopPanel"));
  shop->ChangeWearForm();
  m.frames(1);
  shop->wearItems[2]->getComponent<WearItem>()->UseBtn->click();
  EXPECT_EQ(prefs().getInt("CurrentWearNum"), 2);
  close("ShopPanel");
  ui().ShowPanel("GunShopPanel");
  m.frames(2);
  EXPECT_EQ(m.run("find PanelCanvas/GunShopPanel/Form/Card/Showcase/Figure/Beret"), "active");
  EXPECT_EQ(m.run("find PanelCanvas/GunShopPanel/Form/Card/Showcase/Figure/Cap"), "inactive");
}

struct VideoCase {
  const char* name;
  // Console command that plays the host's answer to the video request: callMsg for a watched
  // video, callFail for one that failed.
  const char* reply;
  int stored;  // the skin's key afterwards
  const char* toast;
};

TEST_F(SkinShopsTest, UnlockingVideoGivesTheSkinOnlyWhenWatched) {
  const VideoCase cases[] = {
      {"watched", "host reply callMsg watched", 1,
       "ADShowAlert Congratulations on successfully obtaining a new skin!"},
      {"failed", "host reply callFail closed", 0, "ADShowAlert Failed to claim skin!"},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The watched case leaves the skin owned, so the key is removed for the failed case to start
    // from a locked skin.
    prefs().deleteKey("QuellinItemSkin2");
    prefs().save();
    auto* shop = static_cast<UnlockSkinShopPanel*>(openByName("UnlockSkinShopPanel"));
    auto* item = shop->skinItems[2]->getComponent<UnlockSkinItem>();
    ASSERT_TRUE(shown(item->unlockBtn));
    item->unlockBtn->click();
    // The click only notes which skin is meant. UnLockSkin takes no id, so the request that
    // follows depends on this value.
    EXPECT_EQ(shop->tempId, 2);
    sent();
    shop->UnLockSkin();
    EXPECT_TRUE(has(sent(), "TestADShowVideo unlockSkin"));
    // Asking for the video must not give the skin. The key may change only after the host's reply
    // has been run.
    EXPECT_EQ(prefs().getInt("QuellinItemSkin2"), 0) << "nothing before the answer";
    m.run(c.reply);
    m.frames(2);
    EXPECT_EQ(prefs().getInt("QuellinItemSkin2"), c.stored);
    EXPECT_TRUE(has(sent(), c.toast));
    EXPECT_EQ(shown(item->unlockedBtn), c.stored == 1);
    EXPECT_EQ(shown(item->unlockBtn), c.stored == 0);
    ui().DropPanel<UnlockSkinShopPanel>();
    ui().HidePanel("UnlockPanel");
    m.seconds(0.6);
  }
}

TEST_F(SkinShopsTest, AWatchedVideoStillUnlocksAfterTheShopHasClosed) {
  auto* shop = static_cast<UnlockSkinShopPanel*>(openByName("UnlockSkinShopPanel"));
  shop->UnLock(3);
  shop->UnLockSkin();
  close("UnlockSkinShopPanel");
  // The panel is gone from the dictionary, not merely hidden, before the reply arrives. The reply
  // must therefore work without the shop, and only the store is left to check.
  EXPECT_EQ(ui().panelDic.count("UnlockSkinShopPanel"), 0u);
  m.run("host reply callMsg watched");
  m.frames(2);
  EXPECT_EQ(prefs().getInt("QuellinItemSkin3"), 1);
}

TEST_F(SkinShopsTest, ButtonSoundsAsEachShopSays) {
  struct SoundCase {
    const char* name;
    std::function<void()> act;
    int sounds;
  };
  // Enough coins that no purchase among the cases is refused, so the counts are those of
  // successful buys.
  bm().SetCoins(100000);
  auto* shop = static_cast<ShopPanel*>(openByName("ShopPanel"));
  auto* skins = static_cast<SkinShopPanel*>(openByName("SkinShopPanel"));
  auto* unlock = static_cast<UnlockSkinShopPanel*>(openByName("UnlockSkinShopPanel"));
  // Each buy stands before the use of the same item, which has to be owned first. Buying or using
  // a wear is expected to be silent, while the tabs and the skin actions make one sound each.
  const SoundCase cases[] = {
      {"skin tab buy", [&] { shop->Buy(1); }, 1},
      {"skin tab use", [&] { shop->Use(1); }, 1},
      {"wear buy", [&] { shop->BuyWear(1); }, 0},
      {"wear use", [&] { shop->UseWear(1); }, 0},
      {"wear tab", [&] { shop->WearBtn->click(); }, 1},
      {"skin tab", [&] { shop->RoleBtn->click(); }, 1},
      {"skin shop buy", [&] { skins->Buy(2); }, 1},
      {"skin shop use", [&] { skins->Use(2); }, 1},
      {"unlock button", [&] { unlock->skinItems[1]->getComponent<UnlockSkinItem>()->unlockBtn->click(); }, 1},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    audio().clearPlayLog();
    c.act();
    m.frames(1);
    EXPECT_EQ(played("Sounds/Button"), c.sounds);
  }
}

TEST_F(SkinShopsTest, ConsoleOpensTheShopsAndRefusesWhatItCannotDo) {
  // Has to come before the loop: the unlocking shop must not be open yet for this refusal to be
  // given.
  EXPECT_EQ(m.run("shop unlockskin"), "error: shop: UnlockSkinShopPanel is not open");
  EXPECT_EQ(m.run("shop Armoury"), "error: shop: no shop 'Armoury'");
  // The shops are opened one after another and none is closed, so the unlocking shop is still
  // there for the command at the end, which now succeeds.
  for (const char* name : {"GunShopPanel", "ShopPanel", "SkinShopPanel", "UnlockSkinShopPanel"}) {
    EXPECT_EQ(m.run(std::string("shop ") + name), "") << name;
    m.frames(2);
    EXPECT_TRUE(live(name)) << name;
  }
  sent();
  EXPECT_EQ(m.run("shop unlockskin"), "");
  EXPECT_TRUE(has(sent(), "TestADShowVideo unlockSkin"));
}

}  // namespace
}  // namespace game::test
