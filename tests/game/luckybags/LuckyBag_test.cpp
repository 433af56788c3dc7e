// The lucky bag the host's "Random props" push opens over a running match and over the menu:
// the tap meter drains on real time, the close button comes late, the game stands still while
// it is shown, and the video pays one prize of the first six ladder rows.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/base/Tags.h"
#include "game/economy/BrawnManager.h"
#include "game/host/JPrivacyPolicy.h"
#include "game/luckybags/FDPanel.h"
#include "game/rewards/TipsPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/luckybags/LuckyBagFixture.h"

namespace game {
namespace {

// Both constants are object paths from the scene root down to the button. tap() passes them on as
// text, so they must follow the panel's object tree exactly.
constexpr const char* kOpen = "PanelCanvas/FDPanel/Form/Card/openBtn";
constexpr const char* kClose = "PanelCanvas/FDPanel/Form/Card/closeBtn";

class LuckyBagTest : public test::LuckyBagFixture {
 protected:
  // Pushes "Random props" and runs the panel's first frame; the taps needed are pinned.
  FDPanel* open(int taps = 5) {
    // An empty reply from run() means the command was accepted. The same convention holds for
    // tap() below.
    EXPECT_EQ(m.run("host push \"Random props\""), "");
    // The push needs two frames: the first handles the event, and the panel exists only after the
    // second.
    m.frames(2);
    FDPanel* p = panel<FDPanel>("FDPanel");
    // This overwrites the number the panel drew for itself, so it must come after the frames
    // above. The null check leaves a missing panel for the caller's ASSERT_NE to report.
    if (p) p->btnMax = taps;
    // Reading the sent messages also empties the record, so the result is dropped here to make
    // later sent() checks cover only what follows the opening.
    sent();
    return p;
  }
  float meter(FDPanel* p) { return p->fdSlider->value; }
  // Returns an empty string when the tap reached its button and some text when it did not, as for
  // a button at scale 0.
  std::string tap(const char* path) { return m.run(std::string("tap ") + path); }
};

// Steps one frame at a time instead of using open(), because the event's log line is expected a
// frame before the panel, and because open() would replace the drawn btnMax.
TEST_F(LuckyBagTest, ThePushOpensThePanelOverTheMatchAndStopsTime) {
  EXPECT_EQ(m.run("host push \"Random props\""), "");
  m.frames(1);
  EXPECT_TRUE(m.run("log_has 随机道具事件处理") == "yes");
  m.frames(1);
  FDPanel* p = panel<FDPanel>("FDPanel");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w().time().timeScale, 0.0);
  dl::SceneObject* raiser = w().findWithTag(tags::kLuckyBag);
  ASSERT_NE(raiser, nullptr) << "the pushed template stays until the panel closes";
  EXPECT_EQ(raiser->transform().parent()->object().name(), "JOperateFunction");
  EXPECT_GE(p->btnMax, 3);
  EXPECT_LE(p->btnMax, 7);
}

// Pushes directly because open() would pin btnMax and hide the draw. The loop ends as soon as five
// different values have turned up, or after 40 seeds.
TEST_F(LuckyBagTest, TheTapsNeededAreDrawnFromThreeToSevenForEveryPanel) {
  std::set<int> seen;
  for (int i = 0; i < 40 && seen.size() < 5; ++i) {
    // A fixed seed per pass keeps the draws the same on every run, so the test cannot fail by
    // chance.
    dl::Random::seed(100 + i);
    EXPECT_EQ(m.run("host push \"Random props\""), "");
    m.frames(2);
    FDPanel* p = panel<FDPanel>("FDPanel");
    ASSERT_NE(p, nullptr);
    seen.insert(p->btnMax);
    closeNow("FDPanel");
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

// Expected texts for one language. Both arrays are indexed by the panel's fdIndex, so their order
// must match that of FdTypeObj.
struct TextCase {
  Language language;
  const char* context[4];
  const char* button[4];
};

TEST_F(LuckyBagTest, EachPresentationShowsItsPictureAndItsTextsInBothLanguages) {
  const TextCase cases[] = {
      {Language::Chinese,
       {"连续点击助力打开福袋!", "连续点击助力打开礼盒!", "连续点击给气球充气领取道具!",
        "连续点击摇一摇抽取神秘道具!"},
       {"打开福袋", "打开礼盒", "充 气", "摇一摇"}},
      {Language::English,
       {"Quick click to help open the lucky bag!", "Quickly click to help open the treasure chest!",
        "Quickly inflate the balloon to get items!", "Quickly click to get items!"},
       {"OPEN", "OPEN", "OPEN", "OPEN"}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.language == Language::Chinese ? "zh" : "en");
    // The language is chosen before the panel opens, because the texts are compared right after
    // opening, with nothing in between to refresh them.
    LanguageManager::mLanguage = c.language;
    std::set<int> seen;
    for (int i = 0; i < 60 && seen.size() < 4; ++i) {
      dl::Random::seed(300 + i);
      FDPanel* p = open();
      ASSERT_NE(p, nullptr);
      ASSERT_GE(p->fdIndex, 0);
      ASSERT_LE(p->fdIndex, 3);
      seen.insert(p->fdIndex);
      EXPECT_EQ(p->fdContext->text, c.context[p->fdIndex]);
      EXPECT_EQ(p->fdBtnText->text, c.button[p->fdIndex]);
      // Exactly one picture may be active, the one at fdIndex. With fdIndex 2, for example,
      // objects 0, 1 and 3 must be off.
      for (int k = 0; k < 4; ++k) EXPECT_EQ(p->FdTypeObj[k]->activeSelf(), k == p->fdIndex) << k;
      // The picture pops in after a tenth of a second and then swings, all on real time.
      dl::Transform& picture = *p->FdTypeObj[p->fdIndex]->transform().child(0);
      EXPECT_EQ(picture.localScale().x, 0.0f);
      realSeconds(0.7);
      EXPECT_NEAR(picture.localScale().x, 1.0f, 1e-3f);
      realSeconds(0.15);
      // The swing goes to both sides, so only the size of the angle is tested and not its sign.
      EXPECT_GT(std::abs(picture.localEulerAngles().z), 1.0f) << "swinging";
      closeNow("FDPanel");
    }
    EXPECT_EQ(seen.size(), 4u);
  }
  // The language is a static that outlives the test, so English is put back for whatever runs
  // next.
  LanguageManager::mLanguage = Language::English;
}

TEST_F(LuckyBagTest, QuickTapsFillTheMeterAndAskForTheVideoWithoutTheTestPrefix) {
  for (int taps = 3; taps <= 7; ++taps) {
    SCOPED_TRACE(taps);
    FDPanel* p = open(taps);
    ASSERT_NE(p, nullptr);
    // Both logs are cleared in each pass, so the sound count and the request line belong to this
    // panel alone.
    audio().clearPlayLog();
    dl::log::clearTail();
    int made = 0;
    // The bound of three extra taps turns a meter that cannot fill into a failed check instead of
    // an endless loop.
    while (panelLive("FDPanel") && made < taps + 3) {
      ASSERT_EQ(tap(kOpen), "");
      ++made;
    }
    // Two frames a tap drain a little: at most one tap more than needed.
    EXPECT_GE(made, taps);
    EXPECT_LE(made, taps + 1);
    const std::string out = sent();
    EXPECT_NE(out.find("ADShowVideo Random props"), std::string::npos) << out;
    // The plain name is also found inside the prefixed one, so the check above would pass for
    // either. This one rules out the prefixed form.
    EXPECT_EQ(out.find("TestADShowVideo"), std::string::npos) << out;
    EXPECT_EQ(count(out, "onVibrateShort"), made) << out;
    EXPECT_EQ(played("Sounds/FDBtn"), made);
    EXPECT_TRUE(logged("请求视频，需要制定类型 JOperate.LBR或JOperate.RP"));
    // Answers the pending video request and gives the panel a second to finish closing, so the
    // next pass starts fresh.
    m.run("host reply callFail closed");
    m.seconds(1.0);
  }
}

TEST_F(LuckyBagTest, TheMeterDrainsOneTapPerRealSecondSoSlowTappingNeverGetsThere) {
  FDPanel* p = open(3);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(tap(kOpen), "");
  ASSERT_EQ(tap(kOpen), "");
  // Two taps add 2, less what drains during the frames the taps themselves take. The tolerance
  // covers that loss.
  EXPECT_NEAR(p->btnNum, 2.0f, 0.11f);
  // The slider shows the share of taps reached, btnNum over btnMax: about 2 / 3 here, and about 1
  // / 3 a second later.
  EXPECT_NEAR(meter(p), p->btnNum / 3.0f, 1e-4f);
  // Real time, though the game's clock stands still.
  realSeconds(1.0);
  EXPECT_NEAR(p->btnNum, 1.0f, 0.11f);
  EXPECT_NEAR(meter(p), p->btnNum / 3.0f, 1e-4f);
  realSeconds(1.5);
  // About 1 was left and 1.5 seconds have passed, so an unclamped count would stand near -0.5.
  // Zero is therefore compared exactly.
  EXPECT_EQ(p->btnNum, 0.0f) << "never below empty";
  EXPECT_EQ(meter(p), 0.0f);

  // One tap a second, for a long while: the meter never passes one tap's worth.
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(tap(kOpen), "");
    ASSERT_LT(p->btnNum, 1.2f) << i;
    // A tap itself takes two frames, so the wait is shortened by them and each pass lasts one
    // second. It adds one tap and drains one, leaving the count far below the 3 needed.
    realSeconds(1.0 - 2 * kFrame);
  }
  EXPECT_TRUE(panelLive("FDPanel"));
  EXPECT_EQ(sent().find("ADShowVideo"), std::string::npos);
}

TEST_F(LuckyBagTest, TheCloseButtonIsAwayForFiveSecondsThenBouncesIn) {
  FDPanel* p = open();
  ASSERT_NE(p, nullptr);
  dl::Transform& close = p->closeBtn->transform();
  // Stops just short of the five seconds, where the scale must still be exactly 0.
  realSeconds(4.9);
  EXPECT_EQ(close.localScale().x, 0.0f);
  EXPECT_NE(tap(kClose), "") << "nothing to tap at scale 0";
  EXPECT_TRUE(panelLive("FDPanel"));
  // Now about 5.2 seconds in, the button is partway through its growth, hence a scale strictly
  // between 0 and 1.
  realSeconds(0.3);
  const float early = close.localScale().x;
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 1.0f);
  // Waiting the whole fadeTime again outlasts the rest of the growth, so the scale must have
  // settled at exactly 1.
  realSeconds(p->fadeTime);
  EXPECT_EQ(close.localScale().x, 1.0f);
  audio().clearPlayLog();
  ASSERT_EQ(tap(kClose), "");
  EXPECT_EQ(played("Sounds/Button"), 1);
  EXPECT_FALSE(panelLive("FDPanel"));
  EXPECT_EQ(sent().find("ADShowVideo"), std::string::npos);
}

TEST_F(LuckyBagTest, GameTimeStandsStillWhileShownAndRunsAfterEitherWayOut) {
  for (const bool byVideo : {false, true}) {
    SCOPED_TRACE(byVideo ? "video" : "close");
    FDPanel* p = open(3);
    ASSERT_NE(p, nullptr);
    const double before = w().time().time;
    // The wait also runs past the delay of the close button, which the pass without the video
    // needs for its tap.
    realSeconds(6.5);
    EXPECT_EQ(w().time().time, before) << "the match stands still";
    if (byVideo) {
      while (panelLive("FDPanel")) ASSERT_EQ(tap(kOpen), "");
    } else {
      ASSERT_EQ(tap(kClose), "");
    }
    // Checked before any further stepping: the clock has to be released by the closing itself, not
    // by the later answer to the video.
    EXPECT_EQ(w().time().timeScale, 1.0);
    EXPECT_EQ(w().findWithTag(tags::kLuckyBag), nullptr) << "closing removes the pushed object";
    const double after = w().time().time;
    m.seconds(1.0);
    EXPECT_NEAR(w().time().time - after, 1.0, 0.02);
    EXPECT_EQ(ui().panelDic.count("FDPanel"), 0u) << "gone once its close has run";
    if (byVideo) {
      // The answer arrives when the panel is already gone, and paying the prize must leave the
      // running clock alone.
      m.run("host reply callMsg \"Random props\"");
      m.frames(2);
      EXPECT_EQ(w().time().timeScale, 1.0);
    }
  }
}

TEST_F(LuckyBagTest, AWatchedVideoPaysExactlyOnePrizeOfTheFirstSixRows) {
  // Each prize is stored as a kind and an amount, with kind 1 for coins and 2 for stamina. A gain
  // of 200 coins becomes {1, 200}, and repeats collapse in the set.
  std::set<std::pair<int, int>> paid;
  for (int i = 0; i < 60; ++i) {
    dl::Random::seed(500 + i);
    FDPanel* p = open(3);
    ASSERT_NE(p, nullptr);
    while (panelLive("FDPanel")) ASSERT_EQ(tap(kOpen), "");
    m.seconds(1.0);  // the panel is gone before the answer comes
    // The balances are read after the panel has closed and before the answer, so the differences
    // below hold the prize and nothing else.
    const int coins = store().Coins();
    const int stamina = store().Brawns();
    dl::log::clearTail();
    m.run("host reply callMsg \"Random props\"");
    m.frames(2);
    EXPECT_TRUE(logged("获得道具"));
    const int dc = store().Coins() - coins;
    const int ds = store().Brawns() - stamina;
    // The two comparisons must differ, so exactly one balance has changed. This fails both when
    // nothing is paid and when coins and stamina are paid together.
    ASSERT_TRUE((dc == 0) != (ds == 0)) << "one prize: coins " << dc << ", stamina " << ds;
    paid.insert(dc ? std::make_pair(1, dc) : std::make_pair(2, ds));
    TipsPanel* tips = panel<TipsPanel>("TipsPanel");
    ASSERT_NE(tips, nullptr) << "the prize is shown";
    EXPECT_EQ(tips->countText->text, std::to_string(dc ? dc : ds));
    EXPECT_TRUE(logged(dc ? "奖励" + std::to_string(dc) + "金币" : "奖励" + std::to_string(ds) + "体力"));
    // The same answer is sent again without a new request. The differences are still taken from
    // the balances before the first answer, so a second payment would show.
    m.run("host reply callMsg \"Random props\"");
    m.frames(2);
    EXPECT_EQ(store().Coins() - coins, dc) << "a second answer pays nothing more";
    EXPECT_EQ(store().Brawns() - stamina, ds);
    // The prize panel is removed so that the next pass finds its own TipsPanel and not this one.
    closeNow("TipsPanel");
  }
  const std::set<std::pair<int, int>> ladder{{1, 100}, {2, 1}, {1, 200}, {2, 2}, {1, 300}, {2, 3}};
  // Comparing whole sets checks both directions: each of the six rows must turn up within the 60
  // seeds, and no other amount may.
  EXPECT_EQ(paid, ladder) << "every row of the six, and never 400 coins or 4 stamina";
}

TEST_F(LuckyBagTest, AFailedVideoPaysNothingAndShowsNoToast) {
  FDPanel* p = open(3);
  ASSERT_NE(p, nullptr);
  while (panelLive("FDPanel")) ASSERT_EQ(tap(kOpen), "");
  const int coins = store().Coins();
  const int stamina = store().Brawns();
  // Drops the video request already recorded, so the search for an alert below sees only what the
  // failure sends.
  sent();
  m.run("host reply callFail closed");
  m.seconds(1.0);
  EXPECT_EQ(store().Coins(), coins);
  EXPECT_EQ(store().Brawns(), stamina);
  EXPECT_EQ(sent().find("ADShowAlert"), std::string::npos);
  EXPECT_FALSE(logged("获得道具"));
  EXPECT_EQ(w().time().timeScale, 1.0);
}

// Every match map and the menu hold the receiver of the pushes; the start screen does not.
TEST_F(LuckyBagTest, EveryMatchSceneAndTheMenuTakeThePushes) {
  const char* scenes[] = {"menu",     "scene01a", "scene02a", "scene03a", "scene01b",
                          "scene02b", "scene03b", "scene04b", "scene05b", "scene06b"};
  for (const char* scene : scenes) {
    SCOPED_TRACE(scene);
    w().loadScene(scene);
    m.frames(2);
    // Confirms the scene change first. Otherwise a load that did not happen would leave the
    // receiver of the previous scene to be found.
    ASSERT_EQ(w().activeSceneName(), scene);
    EXPECT_NE(w().findObjectOfType<JOperateFunction>(), nullptr);
  }
  w().loadScene("start");
  m.frames(2);
  EXPECT_EQ(w().findObjectOfType<JOperateFunction>(), nullptr);
}

TEST_F(LuckyBagTest, ThePushOpensThePanelOverTheMenuToo) {
  // Everything after this call repeats the match flow, so the pushed panel must stop and restart
  // the clock in the menu as well.
  enterMenu();
  FDPanel* p = open(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w().time().timeScale, 0.0);
  while (panelLive("FDPanel")) ASSERT_EQ(tap(kOpen), "");
  EXPECT_EQ(w().time().timeScale, 1.0);
}

}  // namespace
}  // namespace game
