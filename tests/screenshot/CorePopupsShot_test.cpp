// The coin offer, the message pop-up and the prize pop-up over the hub in a real window, in
// English and in Chinese: each card centred and whole, its texts inked, the coin and stamina
// pictures drawn in their own colours, and the labels in the device's language. A failing test
// leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Text.h"
#include "game/rewards/GetCoinsPanel.h"
#include "game/rewards/MsgPanel.h"
#include "game/rewards/TipsPanel.h"
#include "game/ui/UIManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
// Opens the three pop-ups one after another in a hub window, photographs each and measures the
// pictures. takeShots runs once per language and returns the pictures with the rectangles of the
// parts to look at, so the checks need no window. check then judges each language alone by
// brightness and colour, and the test compares the two languages' lettering. Rectangles are read
// while their card is open, because they belong to the picture taken at that moment.
constexpr int kWidth = test::kShotWidth;

struct PopupShots {
  RgbaImage coins, msg, coinPrize, staminaPrize;
  Rect coinsCard, coinsMessage, coinsPicture, freeLabel;
  Rect msgCard, msgText;
  Rect tipsCard, tipsPicture, tipsCount, getLabel;
};

using test::inside;

// The share of a rectangle's pixels that are gold (coins) or green (stamina).
float share(const RgbaImage& p, const Rect& r, bool gold) {
  // Gold needs strong red, fair green and little blue, so (0.9, 0.7, 0.2) counts while white fails
  // on blue. Green must lead both other channels by more than 0.2, so (0.3, 0.8, 0.3) counts and
  // neither white nor that gold does.
  int hits = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.top()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
      const Color c = p.at(x, y);
      ++all;
      if (gold ? (c.r > 0.7f && c.g > 0.45f && c.b < 0.35f) : (c.g > c.r + 0.2f && c.g > c.b + 0.2f)) ++hits;
    }
  // A rectangle covering no pixels gives 0 instead of dividing by zero, so the "drawn" checks fail
  // on it.
  return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

PopupShots takeShots(const std::string& lang, const test::TempDir& data) {
  PopupShots s;
  test::MatchWindow g("popups_" + lang, data, lang);
  // The early return leaves the pictures empty, which the ASSERT at the top of check reports.
  if (!g.load("menu", 75)) return s;
  auto* ui = game::UIManager::Instance();
  const std::string coins = "PanelCanvas/GetCoinsPanel/Form/Card";
  EXPECT_NE(ui->ShowPanel<game::GetCoinsPanel>(), nullptr);
  g.frames(45);
  s.coins = g.shoot("coins_" + lang);
  s.coinsCard = g.rectOf(coins);
  s.coinsMessage = g.rectOf(coins + "/Message");
  s.coinsPicture = g.rectOf(coins + "/Coin");
  s.freeLabel = g.rectOf(coins + "/freeBtn/Label");
  ui->HidePanel<game::GetCoinsPanel>();
  // Gives the hidden card time to go, so it does not show in the next picture.
  g.frames(45);

  const std::string msg = "PanelCanvas/MsgPanel/Form/Card";
  ui->ShowPanel<game::MsgPanel>();
  // The test supplies this text itself, so the message picture is checked for ink but left out of
  // the comparison between languages.
  ui->GetPanel<game::MsgPanel>()->message->text = lang == "zh" ? "购买商品成功!" : "Buy item successful!";
  g.frames(45);
  s.msg = g.shoot("msg_" + lang);
  s.msgCard = g.rectOf(msg);
  s.msgText = g.rectOf(msg + "/message");
  ui->HidePanel<game::MsgPanel>();
  g.frames(45);

  const std::string tips = "PanelCanvas/TipsPanel/Form/Card";
  ui->ShowPanel<game::TipsPanel>();
  ui->GetPanel<game::TipsPanel>()->UpdateContext(1, 300, {});
  g.frames(45);
  s.coinPrize = g.shoot("tips_coins_" + lang);
  s.tipsCard = g.rectOf(tips);
  s.tipsPicture = g.rectOf(tips + "/image");
  s.tipsCount = g.rectOf(tips + "/countText");
  s.getLabel = g.rectOf(tips + "/getBtn/Label");
  // Changes the prize on the card already open, from type 1 with 300 to type 2 with 3. The
  // rectangles read for the coin prize are used for this picture too, so the card must keep its
  // layout.
  ui->GetPanel<game::TipsPanel>()->UpdateContext(2, 3, {});
  g.frames(5);
  s.staminaPrize = g.shoot("tips_stamina_" + lang);
  return s;
}

void check(const PopupShots& s) {
  // Ends only this helper; the calling test goes on to the other language.
  ASSERT_FALSE(s.coins.empty());
  for (const Rect* card : {&s.coinsCard, &s.msgCard, &s.tipsCard}) {
    EXPECT_TRUE(inside(*card));
    EXPECT_NEAR(card->center().x, kWidth * 0.5f, 2.0f);
  }
  EXPECT_GT(brightPixels(s.coins, s.coinsMessage, 0.7f), 60);
  EXPECT_GT(brightPixels(s.coins, s.freeLabel, 0.8f), 40);
  EXPECT_GT(share(s.coins, s.coinsPicture, true), 0.3f) << "the coin picture is drawn";
  EXPECT_GT(brightPixels(s.msg, s.msgText, 0.7f), 60);
  EXPECT_GT(share(s.coinPrize, s.tipsPicture, true), 0.3f);
  EXPECT_GT(share(s.staminaPrize, s.tipsPicture, false), 0.3f) << "type 2 shows the stamina picture";
  // Shows that the coin picture has really been replaced: the same area had to be over 0.3 gold
  // for the coin prize.
  EXPECT_LT(share(s.staminaPrize, s.tipsPicture, true), 0.2f);
  EXPECT_GT(brightPixels(s.coinPrize, s.tipsCount, 0.6f), 30);
}

TEST(CorePopupsShot, CoinOfferMessageAndPrizePopUpsInBothLanguages) {
  test::TempDir data;
  const PopupShots en = takeShots("en", data);
  const PopupShots zh = takeShots("zh", data);
  {
    SCOPED_TRACE("en");
    check(en);
  }
  {
    SCOPED_TRACE("zh");
    check(zh);
  }
  // Proves only that the lettering differs between the languages, not that either text is the
  // right one.
  EXPECT_NE(inkPattern(en.coins, en.coinsMessage, 16, 4, 0.7f),
            inkPattern(zh.coins, zh.coinsMessage, 16, 4, 0.7f));
  EXPECT_NE(inkPattern(en.coinPrize, en.getLabel, 16, 4, 0.8f),
            inkPattern(zh.coinPrize, zh.getLabel, 16, 4, 0.8f));
  // Also true for failures inside check, and both languages are then kept so they can be compared
  // side by side.
  if (HasFailure()) {
    for (const PopupShots* s : {&en, &zh}) {
      const std::string l = s == &en ? "_en" : "_zh";
      test::keepPicture(s->coins, "coins" + l);
      test::keepPicture(s->msg, "msg" + l);
      test::keepPicture(s->coinPrize, "tips_coins" + l);
      test::keepPicture(s->staminaPrize, "tips_stamina" + l);
    }
  }
}

}  // namespace
}  // namespace dl
