// The box lottery: the weighted pick at its edges, the stored draw count and the video that adds
// five, a whole draw with its highlight run, every box's prize, and the console command that
// opens the panel.
#include "game/lottery/DrawPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/Language.h"
#include "game/base/LanguageManager.h"
#include "game/lottery/goLuckyDraw.h"
#include "tests/game/lottery/LotteryFixture.h"

namespace game {
namespace {

// The position is the box and the value its weight. As the weights add up to 100, each one is also
// that box's chance in percent.
const std::vector<int> kWeights{30, 30, 26, 10, 1, 1, 1, 1};

TEST(RandomNum, WeightsOfTheBoxLotteryAddUpToOneHundred) {
  const std::vector<int> parsed = goLuckyDraw::ParseRate("30-30-26-10-1-1-1-1");
  EXPECT_EQ(parsed, kWeights);
  EXPECT_EQ(std::accumulate(parsed.begin(), parsed.end(), 0), 100);
  // The dash at the end still opens a last, empty field, which is why three numbers come out.
  EXPECT_EQ(goLuckyDraw::ParseRate("5-x-"), (std::vector<int>{5, 0, 0})) << "no number counts 0";
  // Each dash separates and none is a minus sign: between the two lies an empty field that counts
  // 0, and the 3 stays positive.
  EXPECT_EQ(goLuckyDraw::ParseRate("7--3"), (std::vector<int>{7, 0, 3}));
}

TEST(RandomNum, EachDrawnNumberFallsToTheFirstRunningSumAboveIt) {
  struct Edge {
    int x;
    int index;
  };
  // Sums 30 60 86 96 97 98 99 100; "exceeds", so x = 30 is already box 1, and x = 100 is
  // above no sum and falls back to box 0 (which so gets its 30 of the hundred).
  for (const Edge e :
       {Edge{1, 0}, Edge{29, 0}, Edge{30, 1}, Edge{59, 1}, Edge{60, 2}, Edge{85, 2}, Edge{86, 3}, Edge{95, 3},
        Edge{96, 4}, Edge{97, 5}, Edge{98, 6}, Edge{99, 7}, Edge{100, 0}}) {
    // For x = 85 the sums 30 and 60 are not above it but 86 is, which gives box 2. For x = 86 that
    // sum no longer exceeds it, so 96 decides and gives box 3.
    EXPECT_EQ(goLuckyDraw::IndexFor(kWeights, e.x), e.index) << "x = " << e.x;
  }
  EXPECT_EQ(goLuckyDraw::IndexFor({}, 5), 0);
}

TEST(RandomNum, DrawsComeOutInTheWeightsProportions) {
  // A fixed seed gives the same draws on each run, so the tolerances below cannot fail by chance
  // now and then.
  dl::Random::seed(99);
  std::array<int, 8> n{};
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const int k = goLuckyDraw::RandomNum(kWeights, 100);
    // Asserted before k is used as an index into the eight counters.
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 8);
    ++n[static_cast<std::size_t>(k)];
  }
  // The rare boxes need the tighter tolerance. With 1.0 a box of weight 1 that was never drawn
  // would still pass, as 0 is within 1 of 1; with 0.3 its share must lie between 0.7 and 1.3
  // percent.
  for (std::size_t k = 0; k < 8; ++k)
    EXPECT_NEAR(100.0 * n[k] / kDraws, kWeights[k], kWeights[k] >= 10 ? 1.0 : 0.3) << "box " << k;
}

class DrawPanelTest : public test::LotteryTest {
 protected:
  void setCount(int n) {
    prefs().setInt(std::string(PrefKeys::kMorlandyLotteryDrawCount), n);
    prefs().save();
  }
  int count() { return prefs().getInt(std::string(PrefKeys::kMorlandyLotteryDrawCount)); }
  // Goes through the console command, as a user would, and gives back null if the panel is not up
  // after two frames.
  DrawPanel* open() {
    EXPECT_EQ(m.run("lottery draw"), "");
    m.frames(2);
    return live("DrawPanel") ? ui().GetPanel<DrawPanel>() : nullptr;
  }
  // A missing button counts as not shown, so it fails a check that expects it and does not crash
  // the test.
  static bool shown(const dl::Button* b) { return b && b->object().activeSelf(); }
};

TEST_F(DrawPanelTest, ConsoleOpensEachLotteryPanel) {
  for (const auto& [word, panel] :
       {std::pair{"turn", "TurnPanel"}, std::pair{"grid", "GirdPanel"}, std::pair{"draw", "DrawPanel"}}) {
    EXPECT_EQ(m.run(std::string("lottery ") + word), "");
    m.frames(1);
    EXPECT_TRUE(live(panel)) << panel;
  }
  // An unknown word must give an answer that starts with "error: ", whereas the known ones above
  // answer with nothing.
  EXPECT_EQ(m.run("lottery wheel").rfind("error: ", 0), 0u);
}

TEST_F(DrawPanelTest, NoDrawsLeftOffersTheVideoThatAddsFive) {
  DrawPanel* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(wasSent(sent(), "ADShowNative 108"));
  EXPECT_EQ(p->numTxt->text, "X0");
  EXPECT_TRUE(shown(p->getCountBtn));
  EXPECT_FALSE(p->drawBtn->interactable);
  EXPECT_FALSE(p->goLuckyDraw->transparentBox->activeSelf()) << "the highlight waits for a draw";

  // The first video is closed early: the player is told, and the count stays at 0. The button has
  // to work again after that, because the second try below uses it.
  p->getCountBtn->click();
  m.frames(1);
  EXPECT_TRUE(wasSent(sent(), "TestADShowVideo GetDrawCount"));
  closeVideo();
  EXPECT_TRUE(wasSent(sent(), "ADShowAlert Failed to get draw count!"));
  EXPECT_EQ(count(), 0);

  p->getCountBtn->click();
  m.frames(1);
  watch("GetDrawCount");
  EXPECT_TRUE(wasSent(sent(), "ADShowAlert Successfully obtained 5 chances of winning the lottery!"));
  // The five draws are already stored when the text changes to X5. From then on the two buttons
  // trade places: the offer disappears and drawing is allowed.
  EXPECT_EQ(count(), 5);
  EXPECT_EQ(p->numTxt->text, "X5");
  EXPECT_FALSE(shown(p->getCountBtn));
  EXPECT_TRUE(p->drawBtn->interactable);

  p->closeBtn->click();
  m.frames(1);
  EXPECT_TRUE(wasSent(sent(), "ADShowNative 106"));
}

TEST_F(DrawPanelTest, StartWithNoDrawsAsksForTheVideoInstead) {
  DrawPanel* p = open();
  sent();
  // Called directly because the draw button is disabled at zero draws. The method therefore has to
  // check the count itself and turn to the video before a draw begins.
  p->goLuckyDraw->StartLuckyDraw();
  m.frames(1);
  EXPECT_TRUE(wasSent(sent(), "TestADShowVideo GetDrawCount"));
  EXPECT_FALSE(p->goLuckyDraw->isRotate);
  EXPECT_EQ(logCount("开始抽奖"), 0);
}

TEST_F(DrawPanelTest, DrawRunsTheHighlightSeveralLapsAndStopsOnTheDrawnBox) {
  // Two draws, so that one is left afterwards. With only one, the draw button would not be enabled
  // again at the end.
  setCount(2);
  DrawPanel* p = open();
  goLuckyDraw& run = *p->goLuckyDraw;
  const int coins = bm().Coins();
  const int stamina = bm().Brawns();
  p->drawBtn->click();
  EXPECT_EQ(logCount("开始抽奖"), 1);
  EXPECT_EQ(logCount("抽奖动画"), 1);
  EXPECT_TRUE(run.isRotate);
  EXPECT_TRUE(run.transparentBox->activeSelf());
  // The draw is paid for when it starts, not when the highlight stops.
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(p->numTxt->text, "X1");
  ASSERT_NE(run.chooseBox, nullptr);
  int k = -1;
  // Finds the drawn box by pointer. It is known before the highlight has moved, so the run only
  // leads to a result that is already settled; k stays -1 if the box is not in the list.
  for (int i = 0; i < 8; ++i)
    if (run.boxList[static_cast<std::size_t>(i)] == run.chooseBox) k = i;
  ASSERT_GE(k, 0);
  EXPECT_EQ(logCount("抽奖:" + std::to_string(k)), 1);

  EXPECT_FALSE(p->closeBtn->interactable) << "no closing while the draw runs";
  // A second press while it runs does nothing.
  p->drawBtn->click();
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(logCount("开始抽奖"), 1);

  // Follow the highlight: one box on at a time, round the ring in order.
  int steps = 0;
  int last = run.index;
  // The limit of 600 frames turns a run that never ends into a failed check below instead of a
  // hanging test.
  for (int f = 0; f < 60 * 10 && run.isRotate; ++f) {
    m.frames(1);
    if (run.index != last) {
      // After box 7 comes box 0. The check also fails if the highlight jumps over a box within one
      // frame.
      EXPECT_EQ(run.index, (last + 1) % 8);
      last = run.index;
      ++steps;
    }
  }
  EXPECT_FALSE(run.isRotate);
  EXPECT_GE(steps, 3 * 8) << "several laps";
  EXPECT_EQ(run.index, k);
  auto* hl = run.transparentBox->getComponent<dl::RectTransform>();
  auto* box = run.chooseBox->getComponent<dl::RectTransform>();
  EXPECT_EQ(hl->anchoredPosition.x, box->anchoredPosition.x) << "stopped on the drawn box";
  EXPECT_EQ(hl->anchoredPosition.y, box->anchoredPosition.y);
  m.frames(1);
  ASSERT_NE(tips(), nullptr);
  // Boxes 0 to 3 pay coins or stamina, so one of the balances must differ. Boxes 4 to 7 give items
  // and leave both as they were.
  EXPECT_TRUE(bm().Coins() != coins || bm().Brawns() != stamina || k >= 4);
  EXPECT_EQ(p->numTxt->text, "X1");
  EXPECT_TRUE(p->drawBtn->interactable);
  EXPECT_TRUE(p->closeBtn->interactable);
}

// What one box adds to each balance, or the key it stores, together with the name shown for it in
// either language.
struct BoxPrize {
  int k;
  int coins;
  int stamina;
  const char* key;      // item prizes: the key stored 1
  const char* english;  // the name on the prize pop-up
  const char* chinese;
};

TEST_F(DrawPanelTest, EveryBoxPaysItsPrize) {
  const BoxPrize cases[] = {
      {0, 0, 10, nullptr, "10", "10"},
      {1, 600, 0, nullptr, "600", "600"},
      {2, 0, 20, nullptr, "20", "20"},
      {3, 1000, 0, nullptr, "1000", "1000"},
      {4, 0, 0, "ItemTrailer3", "Trailer III", "三号拖车"},
      {5, 0, 0, "ItemTruck3", "Truck III", "三号卡车"},
      {6, 0, 0, "ItemTrailer4", "Trailer IV", "四号拖车"},
      {7, 0, 0, "ItemTrailer5", "Trailer V", "五号拖车"},
  };
  DrawPanel* p = open();
  for (const Language lang : {Language::English, Language::Chinese}) {
    LanguageManager::mLanguage = lang;
    for (const BoxPrize& c : cases) {
      SCOPED_TRACE(c.k);
      // The second language runs through the same boxes. Without deleting the key, the 1 from the
      // first round would satisfy the check even if nothing were stored.
      if (c.key) prefs().deleteKey(c.key);
      // Read again for each box, because the prizes pile up over the whole loop.
      const int coins = bm().Coins();
      const int stamina = bm().Brawns();
      // Pays the prize directly, without a draw or a highlight run, so even the boxes with a
      // chance of 1 in 100 are covered.
      p->GetRewardDraw(c.k);
      m.frames(1);
      EXPECT_EQ(bm().Coins(), coins + c.coins);
      EXPECT_EQ(bm().Brawns(), stamina + c.stamina);
      ASSERT_NE(tips(), nullptr);
      EXPECT_EQ(tips()->countText->text, lang == Language::Chinese ? c.chinese : c.english);
      if (c.key) {
        EXPECT_EQ(prefs().getInt(c.key), 1);
        // The item pictures start at box 4, so box 6 uses itemSprite[2].
        EXPECT_EQ(tips()->image->sprite, p->itemSprite[static_cast<std::size_t>(c.k - 4)]);
      } else {
        // Picture 0 belongs to coins and picture 1 to stamina: box 1 with its 600 coins takes the
        // first, box 0 with 10 stamina the second.
        EXPECT_EQ(tips()->image->sprite, tips()->sprites[c.coins > 0 ? 0 : 1]);
        collect();
      }
    }
  }
  // The language is static and would otherwise stay Chinese for the tests that follow.
  LanguageManager::mLanguage = Language::English;
}

}  // namespace
}  // namespace game
