// The selection screens on their real scenes: what a fresh install shows, purchases at and
// below the balance, what the stored keys unlock, and where each button leads.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Static.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/flow/SelectLevel.h"
#include "game/flow/SelectMap.h"
#include "game/flow/SelectMapMission.h"
#include "game/flow/SelectWeapon.h"
#include "game/flow/SelectionSupport.h"
#include "game/rewards/GetCoinsPanel.h"
#include "game/ui/UIManager.h"
#include "tests/support/MatchFixture.h"

namespace game {
namespace {

// Prices are the designers' scene data; these are the values the scenes ship with.
constexpr std::array<int, 6> kGunPrices{0, 800, 1200, 1500, 2000, 3000};
// Indexed by map number minus 3, so map 4 costs kMapPrices[1], which is 3000. Maps 0 to 2 have no
// entry here.
constexpr std::array<int, 3> kMapPrices{2000, 3000, 4000};  // maps 3, 4, 5

// Drives the selection screens through scene loads and button clicks. A test first puts its keys,
// coins and Static values in place, then calls enter(), then taps and checks. The order matters
// because the checks expect a screen to reflect what was set before it was entered.
class SelectionTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the world
  // without checking it again.
  void SetUp() override { ASSERT_TRUE(m.loaded()); }
  dl::World& w() { return m.world(); }
  dl::PrefStore& prefs() { return *w().service<dl::PrefStore>(); }
  void storeInt(const std::string& key, int v) {
    prefs().setInt(key, v);
    prefs().save();
  }
  // Two frames pass before the active scene is compared, so the switch has happened by then. A
  // failed ASSERT here marks the test as failed but returns from this helper alone.
  void enter(const std::string& scene) {
    w().loadScene(scene);
    m.frames(2);
    ASSERT_EQ(w().activeSceneName(), scene);
  }
  // The loading bar after the host's (empty) answer: it switches 3.2 s later.
  void finishBar() {
    m.frames(1);
    ASSERT_EQ(m.run("host reply callImgArr 2_QZT_"), "");
    // 3.5 s covers the bar's 3.2 s with 0.3 s to spare. A longer bar needs a longer wait here.
    m.seconds(3.5);
  }
  // The lookup has to reach objects under hidden parents: on a fresh endless screen Map3 is off,
  // yet its Lock is looked up and expected to be on.
  dl::SceneObject* at(const std::string& path) { return w().findByPath(path, true); }
  // Tells the object's own switch, not whether its parents are on too. A path that matches nothing
  // gives false, just like a hidden object.
  bool shown(const std::string& path) {
    dl::SceneObject* o = at(path);
    return o && o->activeSelf();
  }
  // The coin offer is open and not on its way out; each case starts with it closed.
  bool coinOfferOpen() {
    // The answer is worked out before DropPanel, because the call closes the panel it reports on.
    // Ask once per tap and keep the result: a second call finds the offer already dropped.
    GetCoinsPanel* p = UIManager::Instance()->FindPanel<GetCoinsPanel>();
    bool open = p && p->object().activeSelf() && !p->closing();
    UIManager::Instance()->DropPanel<GetCoinsPanel>();
    return open;
  }
  std::string text(const std::string& path) {
    dl::SceneObject* o = at(path);
    dl::Text* t = o ? o->getComponent<dl::Text>() : nullptr;
    // The marker keeps a missing object or a missing Text component apart from a label that is
    // merely empty.
    return t ? t->text : "<none>";
  }
  void tap(const std::string& path) {
    dl::SceneObject* o = at(path);
    ASSERT_NE(o, nullptr) << path;
    dl::Button* b = o->getComponent<dl::Button>();
    ASSERT_NE(b, nullptr) << path;
    // Clicks the button component itself instead of sending a touch at a screen position, so
    // layout plays no part. The frame after it runs before the caller checks anything.
    b->click();
    m.frames(1);
  }
  void setCoins(int n) { BrawnManager::Instance().SetCoins(n); }
  // A restart: the process-wide caches are gone, only the store is left.
  void restart() {
    // The preference store and the scene on show are left alone. Call enter() afterwards, so that
    // the next screen has to rebuild its state from the stored keys.
    BrawnManager::ResetInstance();
    Static::restoreStartValues();
  }
  // Looks the component up afresh in the scene that is active now. Don't keep the reference across
  // enter(), which loads another scene.
  template <typename T>
  T& canvas() {
    T* c = at("Canvas")->getComponent<T>();
    // EXPECT is used because gtest's fatal ASSERT does a plain return, which doesn't compile in a
    // function that returns a value.
    EXPECT_NE(c, nullptr);
    return *c;
  }

  // gtest builds a new fixture object for each test, so each one starts from its own match fixture
  // in the menu scene.
  test::MatchFixture m{"menu"};
};

// The number counts from 0 and matches the index into kGunPrices and Static::hasGun. The card is
// the button to tap as well as the parent of "Owned" and "Price".
std::string gunCard(int i) {
  return "Canvas/Panel/Image/Image/Gun" + std::to_string(i);
}

// A price of 0 and no price are different results: "0" parses to 0, while an empty, signed,
// fractional or mixed label gives nullopt. Spaces around the digits are accepted. 99999999999 is
// all digits but exceeds a 32-bit int, whose largest value is 2147483647, so it must be refused
// rather than wrapped.
TEST(SelectionPrice, ALabelIsAPlainDecimalOrNoPrice) {
  struct Case {
    const char* text;
    std::optional<int> price;
  };
  const Case cases[] = {{"800", 800},
                        {" 1200 ", 1200},
                        {"0", 0},
                        {"", std::nullopt},
                        {"12a", std::nullopt},
                        {"-5", std::nullopt},
                        {"1.5", std::nullopt},
                        {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(selection::ParsePrice(c.text), c.price) << '"' << c.text << '"';
}

TEST_F(SelectionTest, FreshInstallWeaponScreenOwnsGunZeroAndPricesTheRest) {
  enter("selectweapon");
  EXPECT_EQ(text("Canvas/Coins/Text"), "0");
  const SelectWeapon& s = canvas<SelectWeapon>();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const bool owned = i == 0;
    EXPECT_EQ(Static::hasGun[i], owned);
    EXPECT_EQ(s.arr[i], owned);
    const dl::Transform& card = at(gunCard(i))->transform();
    // The card's children are fetched by position here: child 1 is on while the gun is for sale,
    // child 3 once it is owned. Reordering them in the scene breaks these two checks even if the
    // names stay the same.
    EXPECT_EQ(card.child(1)->object().activeSelf(), !owned);
    EXPECT_EQ(card.child(3)->object().activeSelf(), owned);
    if (!owned) {
      EXPECT_EQ(text(gunCard(i) + "/Price/Text"), std::to_string(kGunPrices[i]));
    }
  }
}

TEST_F(SelectionTest, GunOwnershipComesFromTheStoredKeysAndGunZeroIsAlwaysOwned) {
  struct Case {
    const char* name;
    std::array<int, 6> stored;  // -1: key absent
    std::array<bool, 6> owned;
  };
  // In the "only the value 1 counts" row, gun 1 holds 2 and gun 4 holds 0, so both stay for sale.
  // Gun 3 holds 1 and is owned, and gun 0 is owned with no key at all.
  const Case cases[] = {
      {"nothing stored", {-1, -1, -1, -1, -1, -1}, {true, false, false, false, false, false}},
      {"gun 0 stored as 0 is still owned", {0, 1, -1, -1, -1, 1}, {true, true, false, false, false, true}},
      {"only the value 1 counts", {-1, 2, -1, 1, 0, -1}, {true, false, false, true, false, false}},
      {"all bought", {1, 1, 1, 1, 1, 1}, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 6; ++i) {
      // Deleting first clears what the previous row stored; otherwise an entry of -1 would not
      // mean an absent key.
      prefs().deleteKey(PrefKeys::gun(i));
      if (c.stored[i] >= 0) storeInt(PrefKeys::gun(i), c.stored[i]);
    }
    // Starts from the wrong answer on purpose. Each false expected below must then have been
    // written by the screen, not left over from earlier.
    Static::hasGun.fill(true);
    enter("selectweapon");
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Static::hasGun[i], c.owned[i]);
      EXPECT_EQ(shown(gunCard(i) + "/Owned"), c.owned[i]);
      EXPECT_EQ(shown(gunCard(i) + "/Price"), !c.owned[i]);
    }
  }
}

// A purchase goes through when the coins are at least the price. With 3007 coins gun 5 costs 3000
// and leaves 7; with 1199 coins gun 2 at 1200 stays unsold, the balance stays at 1199 and the coin
// offer opens.
TEST_F(SelectionTest, BuyingAGunAtOrBelowItsPrice) {
  struct Case {
    const char* name;
    int gun;
    int coins;
    bool bought;
    int left;
  };
  const Case cases[] = {
      {"exactly the price leaves 0", 1, kGunPrices[1], true, 0},
      {"one short opens the coins panel", 2, kGunPrices[2] - 1, false, kGunPrices[2] - 1},
      {"more than the price leaves the rest", 5, kGunPrices[5] + 7, true, 7},
      {"nothing at all", 4, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A gun bought in an earlier row would still be owned through its key, so all six are cleared
    // before the screen is entered.
    for (int i = 0; i < 6; ++i) prefs().deleteKey(PrefKeys::gun(i));
    setCoins(c.coins);
    enter("selectweapon");
    dl::log::clearTail();
    tap(gunCard(c.gun));
    EXPECT_EQ(BrawnManager::Instance().Coins(), c.left);
    // The default of -1 tells a balance stored as 0 from one that was not stored, which matters in
    // the rows that end with 0 coins.
    EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kTarvexCoins), -1), c.left);
    EXPECT_EQ(text("Canvas/Coins/Text"), std::to_string(c.left));
    EXPECT_EQ(prefs().getInt(PrefKeys::gun(c.gun), 0), c.bought ? 1 : 0);
    EXPECT_EQ(Static::hasGun[c.gun], c.bought);
    EXPECT_EQ(shown(gunCard(c.gun) + "/Owned"), c.bought);
    EXPECT_EQ(shown(gunCard(c.gun) + "/Price"), !c.bought);
    EXPECT_EQ(coinOfferOpen(), !c.bought);
  }
}

// The 1500 coins pay for gun 3 exactly. The balance is then raised to 5000, so a second charge for
// gun 3 would show up as 3500.
TEST_F(SelectionTest, AnOwnedGunCardCostsNothingAndABoughtGunSurvivesARestart) {
  setCoins(kGunPrices[3]);
  enter("selectweapon");
  tap(gunCard(3));
  ASSERT_EQ(BrawnManager::Instance().Coins(), 0);
  setCoins(5000);
  tap(gunCard(3));
  tap(gunCard(0));
  EXPECT_EQ(BrawnManager::Instance().Coins(), 5000);
  BrawnManager::Instance().SetCoins(0);

  // This resets the ownership held in memory, so gun 3 can be owned below only through its stored
  // key.
  restart();
  enter("selectweapon");
  EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
  EXPECT_EQ(text("Canvas/Coins/Text"), "0");
  EXPECT_TRUE(Static::hasGun[3]);
  EXPECT_TRUE(shown(gunCard(3) + "/Owned"));
  EXPECT_FALSE(shown(gunCard(3) + "/Price"));
}

TEST_F(SelectionTest, WeaponScreenGoesOnByModeOrBackToTheMenu) {
  struct Case {
    const char* button;
    bool mission;
    const char* next;
  };
  const Case cases[] = {{"Canvas/Play", true, "selectmapmission"},
                        {"Canvas/Play", false, "selectmap"},
                        {"Canvas/Back", true, "menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " -> " + c.next);
    Static::isMissionMode = c.mission;
    enter("selectweapon");
    tap(c.button);
    // The target is named as soon as the button is tapped, while the scene itself changes after
    // the loading bar. Both are checked because they happen at different times.
    EXPECT_EQ(Static::sceneName, c.next);
    finishBar();
    EXPECT_EQ(w().activeSceneName(), c.next);
  }
}

// Counts from 0 and serves both map screens: the endless one has six pictures, the mission one
// three.
std::string mapPicture(int i) {
  return "Canvas/Group1/GroupMap/Map" + std::to_string(i);
}

TEST_F(SelectionTest, FreshEndlessScreenShowsTheFirstMapAndLocksTheBoughtOnes) {
  enter("selectmap");
  EXPECT_EQ(text("Canvas/Group1/Group1Text"), "HmoTwn");
  EXPECT_EQ(text("Canvas/Title/Coins"), "0");
  EXPECT_FALSE(shown("Canvas/Toast"));
  for (int i = 0; i < SelectMap::kMaps; ++i) EXPECT_EQ(shown(mapPicture(i)), i == 0) << i;
  for (int i = 3; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(shown(mapPicture(i) + "/Lock"));
    EXPECT_TRUE(shown(mapPicture(i) + "/Price"));
    EXPECT_EQ(text(mapPicture(i) + "/Price"), std::to_string(kMapPrices[i - 3]));
    // The flag is false while the map is locked, and its index is the map number minus 3, as with
    // the prices.
    EXPECT_FALSE(canvas<SelectMap>().mapLockStatus[i - 3]);
  }
}

// Each step continues from the one before, starting at index 0 on a fresh store. Stepping past
// either end keeps the index: on the endless screen Next at 5 stays at 5, and the Prev after it
// gives 4.
TEST_F(SelectionTest, BrowsingStopsAtTheFirstAndLastMap) {
  struct Step {
    const char* button;  // "Next" or "Prev"
    int index;
    const char* name;
  };
  struct Screen {
    const char* scene;
    const char* nameText;
    std::vector<Step> steps;
  };
  const Screen screens[] = {
      {"selectmap",
       "Canvas/Group1/Group1Text",
       {{"Prev", 0, "HmoTwn"},
        {"Next", 1, "IndeTmp"},
        {"Next", 2, "WstWo2d"},
        {"Next", 3, "map4"},
        {"Next", 4, "map5"},
        {"Next", 5, "map6"},
        {"Next", 5, "map6"},
        {"Prev", 4, "map5"}}},
      {"selectmapmission",
       "Canvas/Group1/GroupText",
       {{"Prev", 0, "Italy"},
        {"Next", 1, "City"},
        {"Next", 2, "D_X3"},
        {"Next", 2, "D_X3"},
        {"Prev", 1, "City"}}},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.scene);
    // Picks the component type to read and the number of pictures to check, since the two screens
    // use different classes.
    const bool endless = std::string(screen.scene) == "selectmap";
    enter(screen.scene);
    for (const Step& s : screen.steps) {
      SCOPED_TRACE(s.name);
      tap(std::string("Canvas/Group1/") + s.button);
      const int index = endless ? canvas<SelectMap>().currentIndex : canvas<SelectMapMission>().currentIndex;
      EXPECT_EQ(index, s.index);
      EXPECT_EQ(text(screen.nameText), s.name);
      for (int i = 0; i < (endless ? 6 : 3); ++i) EXPECT_EQ(shown(mapPicture(i)), i == index) << i;
    }
  }
}

TEST_F(SelectionTest, BuyingAnEndlessMap) {
  struct Case {
    const char* name;
    int map;
    int coins;
    bool bought;
    int left;
  };
  const Case cases[] = {
      {"exactly the price leaves 0", 3, kMapPrices[0], true, 0},
      {"one short opens the coins panel", 4, kMapPrices[1] - 1, false, kMapPrices[1] - 1},
      {"the last map with coins to spare", 5, kMapPrices[2] + 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 3; i < 6; ++i) prefs().deleteKey(PrefKeys::mapELM(i));
    // Opens the screen directly on the map under test, so no browsing is needed before its picture
    // is tapped. The key takes the map number itself, not the number minus 3.
    storeInt(std::string(PrefKeys::kCurrentIndexEndLessMode), c.map);
    setCoins(c.coins);
    enter("selectmap");
    dl::log::clearTail();
    tap(mapPicture(c.map));
    EXPECT_EQ(BrawnManager::Instance().Coins(), c.left);
    EXPECT_EQ(text("Canvas/Title/Coins"), std::to_string(c.left));
    EXPECT_EQ(prefs().getInt(PrefKeys::mapELM(c.map), 0), c.bought ? 1 : 0);
    EXPECT_EQ(shown(mapPicture(c.map) + "/Lock"), !c.bought);
    EXPECT_EQ(shown(mapPicture(c.map) + "/Price"), !c.bought);
    EXPECT_EQ(coinOfferOpen(), !c.bought);
    // A second tap on a bought map charges nothing.
    setCoins(9999);
    tap(mapPicture(c.map));
    // For the map that was one coin short, this tap is its first purchase: 9999 - 3000 leaves
    // 6999. The bought maps leave 9999 untouched.
    EXPECT_EQ(BrawnManager::Instance().Coins(), c.bought ? 9999 : 9999 - kMapPrices[c.map - 3]);
  }
}

// Indexes count from 0 but names and scenes from 1, so stored index 4 shows "map5" and plays
// "scene05b". Map 3 stays locked, which shows that each map is unlocked by its own key.
TEST_F(SelectionTest, ABoughtMapStaysBoughtAfterARestartAndPlays) {
  storeInt(PrefKeys::mapELM(4), 1);
  storeInt(std::string(PrefKeys::kCurrentIndexEndLessMode), 4);
  restart();
  enter("selectmap");
  EXPECT_EQ(text("Canvas/Group1/Group1Text"), "map5");
  EXPECT_FALSE(shown(mapPicture(4) + "/Lock"));
  EXPECT_FALSE(shown(mapPicture(4) + "/Price"));
  EXPECT_TRUE(shown(mapPicture(3) + "/Lock"));
  tap("Canvas/Play");
  EXPECT_EQ(Static::sceneName, "scene05b");
  finishBar();
  EXPECT_EQ(w().activeSceneName(), "scene05b");
}

TEST_F(SelectionTest, ALockedMapShowsTheToastForTwoSecondsAndStays) {
  storeInt(std::string(PrefKeys::kCurrentIndexEndLessMode), 3);
  enter("selectmap");
  // A marker that no screen would write. If it is still there after the tap, Play has not chosen a
  // scene.
  Static::sceneName = "before";
  tap("Canvas/Play");
  EXPECT_TRUE(shown("Canvas/Toast"));
  EXPECT_EQ(text("Canvas/Toast/Text"), "This Map is Locked !!!");
  EXPECT_EQ(Static::sceneName, "before");
  // The two waits bracket the toast's two seconds: still on after 1.9 s, gone after 2.1 s.
  m.seconds(1.9);
  EXPECT_TRUE(shown("Canvas/Toast"));
  m.seconds(0.2);
  EXPECT_FALSE(shown("Canvas/Toast"));
  m.seconds(3.5);
  EXPECT_EQ(w().activeSceneName(), "selectmap");
}

TEST_F(SelectionTest, EndlessScreenSavesTheShownMapOnPlayAndBack) {
  struct Case {
    const char* button;
    int nexts;
    const char* goesTo;
  };
  const Case cases[] = {
      {"Canvas/Play", 2, "scene03b"}, {"Canvas/Back", 1, "menu"}, {"Canvas/Play", 0, "scene01b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goesTo);
    // Starting from index 0 makes the number of Next taps equal to the index that must be saved,
    // so two taps save 2 and lead to "scene03b". Back saves the index too, although it leads to
    // the menu.
    storeInt(std::string(PrefKeys::kCurrentIndexEndLessMode), 0);
    enter("selectmap");
    for (int i = 0; i < c.nexts; ++i) tap("Canvas/Group1/Next");
    tap(c.button);
    EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kCurrentIndexEndLessMode), -1), c.nexts);
    EXPECT_EQ(Static::sceneName, c.goesTo);
    finishBar();
    EXPECT_EQ(w().activeSceneName(), c.goesTo);
  }
}

TEST_F(SelectionTest, MissionMapScreenSetsTheMapAndGoesToTheLevels) {
  struct Case {
    int stored;
    int nexts;
    int map;
    const char* scene;
  };
  // The map is the stored index plus the Next taps: stored 1 and one tap give map 2 and
  // "scene03a".
  const Case cases[] = {
      {0, 0, 0, "scene01a"}, {1, 1, 2, "scene03a"}, {2, 0, 2, "scene03a"}, {0, 1, 1, "scene02a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    storeInt(std::string(PrefKeys::kCurrentIndexMissionMode), c.stored);
    enter("selectmapmission");
    EXPECT_EQ(canvas<SelectMapMission>().currentIndex, c.stored);
    for (int i = 0; i < c.nexts; ++i) tap("Canvas/Group1/Next");
    tap("Canvas/Play");
    EXPECT_EQ(Static::mapCurrent, c.map);
    // The mission's scene is put aside here while sceneName leads to the level screen first.
    // Tapping an open level later copies it into sceneName.
    EXPECT_EQ(Static::sceneMissionName, c.scene);
    EXPECT_EQ(Static::sceneName, "selectlevel");
    EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kCurrentIndexMissionMode), -1), c.map);
    finishBar();
    EXPECT_EQ(w().activeSceneName(), "selectlevel");
  }
  // The last row saved index 1, so the screen opens there. Prev moves to 0, and Back must save
  // that 0 over the 1.
  enter("selectmapmission");
  tap("Canvas/Group1/Prev");
  tap("Canvas/Back");
  EXPECT_EQ(prefs().getInt(std::string(PrefKeys::kCurrentIndexMissionMode), -1), 0);
  EXPECT_EQ(Static::sceneName, "selectweapon");
  finishBar();
  EXPECT_EQ(w().activeSceneName(), "selectweapon");
}

// Levels count from 1, unlike the gun and map numbers.
std::string levelButton(int level) {
  return "Canvas/Image/Panel/GameObject/Level" + std::to_string(level);
}

TEST_F(SelectionTest, LevelLocksFollowTheLevelsPassedOnTheCurrentMap) {
  struct Case {
    const char* name;
    int map;
    int stored;  // -1: absent
    int playable;
  };
  // The stored number is the highest level that can be played, not one below it: 3 opens levels 1
  // to 3 and leaves 4 locked. With no key, level 1 is still open.
  const Case cases[] = {
      {"fresh: only level 1", 0, -1, 1},
      {"3 passed on map 1", 1, 3, 3},
      {"another map's progress does not count", 2, -1, 1},
      {"every button open", 0, 12, 12},
  };
  const dl::SceneObject* group = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; ++i) prefs().deleteKey(PrefKeys::levelpassMap(i));
    if (c.stored >= 0) storeInt(PrefKeys::levelpassMap(c.map), c.stored);
    Static::mapCurrent = c.map;
    enter("selectlevel");
    // Fetched again in each row, because enter() loads the scene anew and the former group belongs
    // to the scene before it.
    group = at("Canvas/Image/Panel/GameObject");
    ASSERT_NE(group, nullptr);
    // The last row expects twelve open levels, so the group must hold at least that many. Any
    // further buttons are checked as locked.
    ASSERT_GE(group->transform().childCount(), 12);
    EXPECT_EQ(canvas<SelectLevel>().levelPass, c.playable);
    for (int level = 1; level <= group->transform().childCount(); ++level) {
      SCOPED_TRACE(level);
      EXPECT_EQ(text(levelButton(level) + "/Number"), std::to_string(level));
      EXPECT_EQ(shown(levelButton(level) + "/Lock"), level > c.playable);
    }
  }
}

TEST_F(SelectionTest, ALockedLevelIgnoresTapsAnOpenOneStartsTheMission) {
  storeInt(PrefKeys::levelpassMap(1), 3);
  Static::mapCurrent = 1;
  // Set by hand because this test skips the mission map screen, which otherwise fills in the map
  // and its scene.
  Static::sceneMissionName = "scene02a";
  Static::level = 1;
  enter("selectlevel");
  Static::sceneName = "before";
  tap(levelButton(4));
  EXPECT_EQ(Static::level, 1);
  EXPECT_EQ(Static::sceneName, "before");
  m.seconds(4.0);
  EXPECT_EQ(w().activeSceneName(), "selectlevel");
  tap(levelButton(3));
  // Tapping an open level sets both the level and the scene to load; the locked level 4 before it
  // changed neither.
  EXPECT_EQ(Static::level, 3);
  EXPECT_EQ(Static::sceneName, "scene02a");
  finishBar();
  EXPECT_EQ(w().activeSceneName(), "scene02a");
}

TEST_F(SelectionTest, LevelScreenBackGoesToTheMissionMaps) {
  enter("selectlevel");
  tap("Canvas/Back");
  EXPECT_EQ(Static::sceneName, "selectmapmission");
  finishBar();
  EXPECT_EQ(w().activeSceneName(), "selectmapmission");
}

// A separate fixture because the language is given when the match fixture is built. It has no
// SetUp, so the test checks loaded() itself.
class SelectionChineseTest : public ::testing::Test {
 protected:
  test::MatchFixture m{"menu", "zh"};
};

TEST_F(SelectionChineseTest, MapNamesAreChinese) {
  ASSERT_TRUE(m.loaded());
  dl::World& w = m.world();
  struct Case {
    const char* scene;
    const char* path;
    const char* first;
    const char* second;
  };
  const Case cases[] = {{"selectmap", "Canvas/Group1/Group1Text", "汉普顿", "尹德特普"},
                        {"selectmapmission", "Canvas/Group1/GroupText", "洋楼", "城市区"}};
  for (const Case& c : cases) {
    w.loadScene(c.scene);
    m.frames(2);
    ASSERT_EQ(w.activeSceneName(), c.scene);
    // The pointer stays usable through the click, since browsing changes the text within the same
    // scene. It is looked up again for each case because loadScene replaces the label.
    dl::Text* label = w.findByPath(c.path)->getComponent<dl::Text>();
    EXPECT_EQ(label->text, c.first);
    w.findByPath("Canvas/Group1/Next")->getComponent<dl::Button>()->click();
    m.frames(1);
    EXPECT_EQ(label->text, c.second);
  }
}

}  // namespace
}  // namespace game
