// The lucky bag in each of its four presentations and the lucky-bag rain in a real window over
// the menu, in English and in Chinese: the card centred and whole, the presentation's picture
// drawn and different from the others, the instruction and the button label in the device's
// language, the meter filling on a tap; the rain's start view, then bags falling on screen under
// the countdown. A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/luckybags/FDPanel.h"
#include "game/luckybags/FDYPanel.h"
#include "game/luckybags/RainAnime.h"
#include "game/ui/UIManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
using test::meanLuminance;
constexpr int kWidth = test::kShotWidth;
const std::string kCard = "PanelCanvas/FDPanel/Form/Card";
const std::string kRain = "PanelCanvas/FDYPanel/Form";
const std::array<const char*, 4> kPresentations = {"Bag", "Chest", "Balloon", "Shaker"};

struct BagShot {
  RgbaImage picture, tapped;
  Rect card, item, context, label, meter;
};

struct Shots {
  std::array<BagShot, 4> bags;
  RgbaImage start, rain;
  Rect startCard, title, startItem, clock, caption;
  std::vector<Rect> fallingBags;
};

using test::inside;

// Shows the lucky bag until the draw gives `index`: the panel picks its presentation itself.
game::FDPanel* showPresentation(test::MatchWindow& g, int index) {
  auto* ui = game::UIManager::Instance();
  for (int seed = 1; seed < 200; ++seed) {
    Random::seed(static_cast<std::uint64_t>(seed));
    game::FDPanel* p = ui->ShowPanel<game::FDPanel>();
    if (!p) return nullptr;
    if (p->fdIndex == index) return p;
    ui->DropPanel<game::FDPanel>();
    g.frames(1);
  }
  return nullptr;
}

Shots takeShots(const std::string& lang, const test::TempDir& data) {
  Shots s;
  test::MatchWindow g("luckybags_" + lang, data, lang);
  if (!g.load("menu", 75)) return s;
  auto* ui = game::UIManager::Instance();
  for (int i = 0; i < 4; ++i) {
    game::FDPanel* p = showPresentation(g, i);
    EXPECT_NE(p, nullptr) << i;
    if (!p) continue;
    g.frames(60);
    BagShot& b = s.bags[static_cast<std::size_t>(i)];
    b.picture = g.shoot(std::string("bag_") + kPresentations[static_cast<std::size_t>(i)] + "_" + lang);
    b.card = g.rectOf(kCard);
    b.item = g.rectOf(kCard + "/" + kPresentations[static_cast<std::size_t>(i)] + "/Picture");
    b.context = g.rectOf(kCard + "/Context");
    b.label = g.rectOf(kCard + "/openBtn/Label");
    b.meter = g.rectOf(kCard + "/Meter");
    p->btnMax = 7;
    p->openBtn->click();
    p->openBtn->click();
    p->openBtn->click();
    g.frames(2);
    b.tapped = g.shoot(std::string("bag_tapped_") + kPresentations[static_cast<std::size_t>(i)] + "_" + lang);
    ui->DropPanel<game::FDPanel>();
    g.world().setTimeScale(1.0);
    g.frames(2);
  }

  game::FDYPanel* rain = ui->ShowPanel<game::FDYPanel>();
  EXPECT_NE(rain, nullptr);
  if (!rain) return s;
  g.frames(60);
  s.start = g.shoot("rain_start_" + lang);
  s.startCard = g.rectOf(kRain + "/OpenForm/Card");
  s.title = g.rectOf(kRain + "/OpenForm/Card/Title");
  s.startItem = g.rectOf(kRain + "/OpenForm/Card/Item/Picture");
  rain->openBtn->click();
  g.frames(150);
  s.rain = g.shoot("rain_" + lang);
  s.clock = g.rectOf(kRain + "/FDYForm/Clock/Time");
  s.caption = g.rectOf(kRain + "/FDYForm/Clock/Caption");
  // Bags share one name; their rectangles come from their own layout.
  for (dl::SceneObject* bag : rain->rainAnime->buttons)
    if (auto* rt = bag->getComponent<dl::RectTransform>()) s.fallingBags.push_back(rt->rect());
  ui->DropPanel<game::FDYPanel>();
  g.world().setTimeScale(1.0);
  return s;
}

void checkLanguage(const Shots& s) {
  for (std::size_t i = 0; i < s.bags.size(); ++i) {
    SCOPED_TRACE(kPresentations[i]);
    const BagShot& b = s.bags[i];
    ASSERT_FALSE(b.picture.empty());
    EXPECT_NEAR(b.card.center().x, kWidth * 0.5f, 2.0f);
    EXPECT_TRUE(inside(b.card));
    EXPECT_TRUE(inside(b.item));
    EXPECT_GT(b.item.width, 100.0f) << "the picture is the panel's largest part";
    // The picture is drawn: far from the card's flat colour.
    EXPECT_GT(meanLuminance(b.picture, b.item), meanLuminance(b.picture, b.card) * 0.5f);
    EXPECT_GT(brightPixels(b.picture, b.context, 0.7f), 80) << "the instruction";
    EXPECT_GT(brightPixels(b.picture, b.label, 0.8f), 30) << "the button's label";
    // Three taps of seven fill part of the meter.
    EXPECT_GT(meanLuminance(b.tapped, b.meter), meanLuminance(b.picture, b.meter) + 0.05f);
  }
  // Four different pictures.
  for (std::size_t i = 0; i < s.bags.size(); ++i)
    for (std::size_t j = i + 1; j < s.bags.size(); ++j)
      EXPECT_NE(inkPattern(s.bags[i].picture, s.bags[i].item, 12, 12, 0.5f),
                inkPattern(s.bags[j].picture, s.bags[j].item, 12, 12, 0.5f))
          << kPresentations[i] << " and " << kPresentations[j];

  ASSERT_FALSE(s.start.empty());
  EXPECT_NEAR(s.startCard.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(s.startCard));
  EXPECT_GT(brightPixels(s.start, s.title, 0.7f), 80);
  EXPECT_GT(meanLuminance(s.start, s.startItem), 0.1f);

  ASSERT_FALSE(s.rain.empty());
  EXPECT_GT(brightPixels(s.rain, s.clock, 0.7f), 30) << "the seconds left";
  int onScreen = 0;
  for (const Rect& r : s.fallingBags) {
    if (!inside(r)) continue;
    ++onScreen;
    EXPECT_GT(meanLuminance(s.rain, r), 0.15f) << "a bag is drawn";
  }
  EXPECT_GE(onScreen, 2) << "bags fall across the screen";
}

TEST(LuckyBagsShot, FourPresentationsAndTheRainInBothLanguages) {
  test::TempDir data;
  const Shots en = takeShots("en", data);
  const Shots zh = takeShots("zh", data);
  {
    SCOPED_TRACE("en");
    checkLanguage(en);
  }
  {
    SCOPED_TRACE("zh");
    checkLanguage(zh);
  }
  for (std::size_t i = 0; i < en.bags.size(); ++i) {
    EXPECT_NE(inkPattern(en.bags[i].picture, en.bags[i].context, 48, 4, 0.7f),
              inkPattern(zh.bags[i].picture, zh.bags[i].context, 48, 4, 0.7f))
        << kPresentations[i];
  }
  EXPECT_NE(inkPattern(en.start, en.title, 48, 4, 0.7f), inkPattern(zh.start, zh.title, 48, 4, 0.7f));
  EXPECT_NE(inkPattern(en.rain, en.caption, 48, 4, 0.7f), inkPattern(zh.rain, zh.caption, 48, 4, 0.7f));
  if (HasFailure()) {
    for (const Shots* s : {&en, &zh}) {
      const std::string l = s == &en ? "_en" : "_zh";
      for (std::size_t i = 0; i < s->bags.size(); ++i) {
        test::keepPicture(s->bags[i].picture, std::string("bag_") + kPresentations[i] + l);
        test::keepPicture(s->bags[i].tapped, std::string("bag_tapped_") + kPresentations[i] + l);
      }
      test::keepPicture(s->start, "rain_start" + l);
      test::keepPicture(s->rain, "rain" + l);
    }
  }
}

}  // namespace
}  // namespace dl
