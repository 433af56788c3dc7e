// The prize wheel, the nine-box grid and the box lottery in a real window, in English and in
// Chinese: each card whole and centred on a landscape screen with its title in the device's
// language; the wheel turning mid-spin and, once at rest, the drawn slot's colour under the
// pointer; the grid's opened boxes showing their prizes and the video button in place of the
// free one; the lottery's highlight on a box mid-run. A failing test leaves its pictures in
// DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Button.h"
#include "game/economy/BrawnManager.h"
#include "game/economy/PrefKeys.h"
#include "game/lottery/DrawPanel.h"
#include "game/lottery/GirdPanel.h"
#include "game/lottery/TurnPanel.h"
#include "game/rewards/TipsPanel.h"
#include "game/ui/UIManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::difference;
using test::inkPattern;
constexpr int kWidth = test::kShotWidth;
constexpr int kHeight = test::kShotHeight;
const std::string kTurn = "PanelCanvas/TurnPanel/Form/Card";
const std::string kGird = "PanelCanvas/GirdPanel/Form/Card";
const std::string kDraw = "PanelCanvas/DrawPanel/Form/Card";
constexpr float kPi = 3.14159265f;

struct LotteryShots {
  RgbaImage turnRest, turnSpin, turnDone, gird, girdOpened, draw, drawRun;
  Rect turnCard, turnTitle, wheel, coinBtn, adBtn, price;
  int drawn = 0;  // dwId of the spin
  Rect girdCard, girdTitle, freeBtn, openBtn;
  Rect boxes[9];
  int opened[2] = {-1, -1};
  Rect drawCard, drawTitle, drawBtn, highlight;
};

using test::inside;

Color at(const RgbaImage& p, float x, float y) {
  return p.at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// A point on the wheel face: `radius` of the way out, `clockwise` degrees from the top.
Color onWheel(const RgbaImage& p, const Rect& wheel, float clockwise, float radius) {
  const Vec2 c = wheel.center();
  const float r = wheel.width * 0.5f * radius;
  const float t = clockwise * kPi / 180.0f;
  return at(p, c.x + r * std::sin(t), c.y + r * std::cos(t));
}

LotteryShots takeShots(const std::string& lang, const test::TempDir& data) {
  LotteryShots s;
  test::MatchWindow g("lottery_" + lang, data, lang);
  if (!g.load("menu", 75)) return s;
  auto* ui = game::UIManager::Instance();
  game::BrawnManager::Instance().SetCoins(500);

  // The wheel at rest, mid-spin and at rest on the drawn slot.
  game::TurnPanel* turn = ui->ShowPanel<game::TurnPanel>();
  EXPECT_NE(turn, nullptr);
  if (!turn) return s;
  g.frames(45);
  s.turnRest = g.shoot("turn_rest_" + lang);
  s.turnCard = g.rectOf(kTurn);
  s.turnTitle = g.rectOf(kTurn + "/Header/Title");
  s.wheel = g.rectOf(kTurn + "/WheelFrame/turnTable");
  s.coinBtn = g.rectOf(kTurn + "/coinDrawBtn");
  s.adBtn = g.rectOf(kTurn + "/adDrawBtn");
  s.price = g.rectOf(kTurn + "/PriceBox/price");
  turn->coinDrawBtn->click();
  g.frames(1);
  s.drawn = turn->dwId;
  g.frames(119);
  s.turnSpin = g.shoot("turn_spin_" + lang);
  g.frames(150);
  if (game::TipsPanel* tips = ui->GetPanel<game::TipsPanel>(); tips && tips->getBtn) tips->getBtn->click();
  g.frames(45);
  s.turnDone = g.shoot("turn_done_" + lang);
  ui->HidePanel<game::TurnPanel>();
  g.frames(45);

  // A fresh grid, then with its two free boxes opened.
  game::GirdPanel* gird = ui->ShowPanel<game::GirdPanel>();
  EXPECT_NE(gird, nullptr);
  if (!gird) return s;
  g.frames(45);
  s.gird = g.shoot("gird_" + lang);
  s.girdCard = g.rectOf(kGird);
  s.girdTitle = g.rectOf(kGird + "/Header/Title");
  s.freeBtn = g.rectOf(kGird + "/freeBtn");
  for (int k = 0; k < 9; ++k) s.boxes[k] = g.rectOf(kGird + "/Grid/Box" + std::to_string(k));
  auto* prefs = g.world().service<PrefStore>();
  for (int n = 0; n < 2; ++n) {
    gird->freeBtn->click();
    g.frames(1);
    for (int k = 0; k < 9; ++k)
      if (prefs->getInt(game::PrefKeys::girdBox(k)) == 1 && k != s.opened[0]) s.opened[n] = k;
    if (game::TipsPanel* tips = ui->GetPanel<game::TipsPanel>(); tips && tips->getBtn) tips->getBtn->click();
    g.frames(10);
  }
  g.frames(75);
  s.girdOpened = g.shoot("gird_opened_" + lang);
  s.openBtn = g.rectOf(kGird + "/openBtn");
  ui->HidePanel<game::GirdPanel>();
  g.frames(45);

  // The box lottery with draws in hand, then mid-run.
  prefs->setInt(std::string(game::PrefKeys::kMorlandyLotteryDrawCount), 3);
  prefs->save();
  game::DrawPanel* draw = ui->ShowPanel<game::DrawPanel>();
  EXPECT_NE(draw, nullptr);
  if (!draw) return s;
  g.frames(45);
  s.draw = g.shoot("draw_" + lang);
  s.drawCard = g.rectOf(kDraw);
  s.drawTitle = g.rectOf(kDraw + "/Header/Title");
  s.drawBtn = g.rectOf(kDraw + "/drawBtn");
  draw->drawBtn->click();
  g.frames(20);
  s.drawRun = g.shoot("draw_run_" + lang);
  s.highlight = g.rectOf(kDraw + "/Ring/Highlight");
  return s;
}

void checkLanguage(const LotteryShots& s) {
  // The wheel: the card centred and whole, the wheel, the price and both buttons on it.
  ASSERT_FALSE(s.turnRest.empty());
  EXPECT_NEAR(s.turnCard.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(s.turnCard));
  for (const Rect& r : {s.wheel, s.coinBtn, s.adBtn, s.price}) EXPECT_TRUE(inside(r));
  EXPECT_GT(s.coinBtn.x, s.wheel.right()) << "buttons beside the wheel, for a landscape screen";
  EXPECT_GT(s.wheel.height, kHeight * 0.5f) << "the wheel is the card's main part";
  EXPECT_GT(brightPixels(s.turnRest, s.turnTitle, 0.8f), 80);
  EXPECT_GT(brightPixels(s.turnRest, s.price, 0.5f), 20);
  // Eight slots of their own colours round the face.
  for (int k = 0; k < 8; ++k) {
    const Color a = onWheel(s.turnRest, s.wheel, 45.0f * k, 0.88f);
    const Color b = onWheel(s.turnRest, s.wheel, 45.0f * ((k + 1) % 8), 0.88f);
    EXPECT_GT(difference(a, b), 0.15f) << "slots " << k << " and " << (k + 1) % 8;
  }
  // Mid-spin the face has turned; at rest the drawn slot's colour sits under the pointer.
  ASSERT_FALSE(s.turnSpin.empty());
  int moved = 0;
  for (int k = 0; k < 8; ++k)
    if (difference(onWheel(s.turnRest, s.wheel, 45.0f * k + 22.0f, 0.88f),
                   onWheel(s.turnSpin, s.wheel, 45.0f * k + 22.0f, 0.88f)) > 0.1f)
      ++moved;
  EXPECT_GE(moved, 4) << "the wheel turns mid-spin";
  ASSERT_GE(s.drawn, 1);
  const float slot = 45.0f * static_cast<float>(s.drawn - 1);
  // Sampled a little to the side of the pointer, which covers the rim right below it.
  EXPECT_LT(difference(onWheel(s.turnDone, s.wheel, 15.0f, 0.88f),
                       onWheel(s.turnRest, s.wheel, slot + 15.0f, 0.88f)),
            0.08f)
      << "slot " << s.drawn - 1 << " under the pointer";

  // The grid: centred, nine boxes whole and apart; two opened boxes show their prizes.
  ASSERT_FALSE(s.gird.empty());
  EXPECT_NEAR(s.girdCard.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(s.girdCard));
  EXPECT_GT(brightPixels(s.gird, s.girdTitle, 0.8f), 80);
  EXPECT_TRUE(inside(s.freeBtn));
  for (int k = 0; k < 9; ++k) {
    EXPECT_TRUE(inside(s.boxes[k])) << k;
    if (k % 3) {
      EXPECT_GT(s.boxes[k].x, s.boxes[k - 1].right()) << k;
    }
  }
  ASSERT_FALSE(s.girdOpened.empty());
  const Color cover = at(s.gird, s.boxes[0].center().x, s.boxes[0].y + 8);
  for (int id : s.opened) {
    ASSERT_GE(id, 0);
    const Color now = at(s.girdOpened, s.boxes[id].x + 3, s.boxes[id].y + 3);
    EXPECT_GT(difference(now, cover), 0.2f) << "box " << id << " uncovered";
    EXPECT_GT(difference(at(s.girdOpened, s.boxes[id].center().x, s.boxes[id].center().y),
                         at(s.girdOpened, s.boxes[id].x + 3, s.boxes[id].y + 3)),
              0.2f)
        << "box " << id << " shows a picture";
  }
  EXPECT_TRUE(inside(s.openBtn));
  const Color blue = at(s.girdOpened, s.openBtn.x + 8, s.openBtn.y + 8);
  EXPECT_GT(blue.b, blue.r + 0.2f) << "the video button in the free one's place";

  // The box lottery: centred, the draw button on the card; mid-run the highlight is on a box.
  ASSERT_FALSE(s.draw.empty());
  EXPECT_NEAR(s.drawCard.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(s.drawCard));
  EXPECT_GT(brightPixels(s.draw, s.drawTitle, 0.8f), 80);
  EXPECT_TRUE(inside(s.drawBtn));
  ASSERT_FALSE(s.drawRun.empty());
  EXPECT_TRUE(inside(s.highlight));
  const Color lit = at(s.drawRun, s.highlight.x + 4, s.highlight.y + 4);
  const Color unlit = at(s.draw, s.highlight.x + 4, s.highlight.y + 4);
  EXPECT_GT(lit.r + lit.g, unlit.r + unlit.g + 0.2f) << "the highlight is drawn";
}

TEST(LotteryShot, WheelGridAndBoxLotteryInBothLanguages) {
  test::TempDir data;
  const LotteryShots en = takeShots("en", data);
  const LotteryShots zh = takeShots("zh", data);
  {
    SCOPED_TRACE("en");
    checkLanguage(en);
  }
  {
    SCOPED_TRACE("zh");
    checkLanguage(zh);
  }
  EXPECT_NE(inkPattern(en.turnRest, en.turnTitle, 16, 4, 0.8f),
            inkPattern(zh.turnRest, zh.turnTitle, 16, 4, 0.8f));
  EXPECT_NE(inkPattern(en.gird, en.girdTitle, 16, 4, 0.8f), inkPattern(zh.gird, zh.girdTitle, 16, 4, 0.8f));
  EXPECT_NE(inkPattern(en.draw, en.drawTitle, 16, 4, 0.8f), inkPattern(zh.draw, zh.drawTitle, 16, 4, 0.8f));
  if (HasFailure()) {
    for (const LotteryShots* s : {&en, &zh}) {
      const std::string l = s == &en ? "_en" : "_zh";
      test::keepPicture(s->turnRest, "turn_rest" + l);
      test::keepPicture(s->turnSpin, "turn_spin" + l);
      test::keepPicture(s->turnDone, "turn_done" + l);
      test::keepPicture(s->gird, "gird" + l);
      test::keepPicture(s->girdOpened, "gird_opened" + l);
      test::keepPicture(s->draw, "draw" + l);
      test::keepPicture(s->drawRun, "draw_run" + l);
    }
  }
}

}  // namespace
}  // namespace dl
