// The reward panels in a real window, in English and in Chinese: the stamina offer, the sign-in
// calendar with its seven days in one row and today lit, the level unlock offer and the gift pack
// with its picture, each card centred and whole on a landscape screen with its buttons on it, and
// the titles drawn in the device's language. A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"
#include "game/rewards/BrawnPanel.h"
#include "game/rewards/PackPanel.h"
#include "game/rewards/SignPanel.h"
#include "game/rewards/UnlockPanel.h"
#include "game/ui/UIManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
constexpr int kWidth = test::kShotWidth;
constexpr int kHeight = test::kShotHeight;

using test::inside;
const Rect kScreen{0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};

struct PanelShot {
  std::string name;
  RgbaImage picture;
  Rect card, title;
  std::vector<Rect> buttons, labels;
  std::vector<Rect> days, todayGlow;
  Rect item;  // the pack's picture
};

template <typename T>
PanelShot shoot(test::MatchWindow& g, const std::string& name, const std::vector<std::string>& buttons) {
  PanelShot s;
  s.name = name;
  auto* ui = game::UIManager::Instance();
  EXPECT_NE(ui->ShowPanel<T>(), nullptr) << name;
  g.frames(45);
  s.picture = g.shoot(name);
  const std::string card = "PanelCanvas/" + name + "/Form/Card";
  s.card = g.rectOf(card);
  s.title = g.rectOf(card + "/Header/Title");
  for (const std::string& b : buttons) {
    s.buttons.push_back(g.rectOf(card + "/" + b));
    s.labels.push_back(g.rectOf(card + "/" + b + "/Label"));
  }
  if (name == "PackPanel") s.item = g.rectOf(card + "/Item");
  if (name == "SignPanel") {
    for (int n = 1; n <= 7; ++n) {
      const std::string day = card + "/Days/Day" + std::to_string(n);
      s.days.push_back(g.rectOf(day + "/Title"));
    }
    s.todayGlow.push_back(g.rectOf(card + "/Days/Day1/Today/Glow"));
  }
  ui->HidePanel<T>();
  g.frames(45);
  return s;
}

std::vector<PanelShot> panelsIn(const std::string& lang, const test::TempDir& data) {
  std::vector<PanelShot> out;
  test::MatchWindow g("rewards_" + lang, data, lang);
  if (!g.load("menu", 75)) return out;
  out.push_back(shoot<game::BrawnPanel>(g, "BrawnPanel", {"noBtn", "freeBtn"}));
  out.push_back(shoot<game::SignPanel>(g, "SignPanel", {"closeBtn"}));
  out.push_back(shoot<game::UnlockPanel>(g, "UnlockPanel", {"closeBtn", "unLockBtn"}));
  out.push_back(shoot<game::PackPanel>(g, "PackPanel", {"closeBtn", "getPackBtn"}));
  return out;
}

void check(const PanelShot& s) {
  SCOPED_TRACE(s.name);
  ASSERT_FALSE(s.picture.empty());
  EXPECT_TRUE(inside(s.card, kScreen));
  EXPECT_NEAR(s.card.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_GT(brightPixels(s.picture, s.title, 0.8f), 60) << "the title is drawn";
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    EXPECT_TRUE(inside(s.buttons[i], s.card)) << i;
    EXPECT_GT(s.buttons[i].height, 40.0f) << "large enough for a thumb";
    EXPECT_GT(brightPixels(s.picture, s.labels[i], 0.8f), 20) << i;
  }
  // The calendar: seven days in one row, in order, each labelled, on the card; only today lit.
  for (std::size_t i = 0; i < s.days.size(); ++i) {
    EXPECT_TRUE(inside(s.days[i], s.card)) << i;
    EXPECT_GT(brightPixels(s.picture, s.days[i], 0.5f), 20) << i;
    if (i > 0) {
      EXPECT_GT(s.days[i].x, s.days[i - 1].right() - 0.5f) << i;
      EXPECT_NEAR(s.days[i].y, s.days[0].y, 0.5f) << i;
    }
  }
  if (s.item.width > 0) {
    EXPECT_TRUE(inside(s.item, s.card));
    EXPECT_GT(brightPixels(s.picture, s.item, 0.55f), 100) << "the pack's picture is drawn";
  }
  if (!s.todayGlow.empty()) {
    const Color lit = s.picture.at(static_cast<int>(s.todayGlow[0].center().x),
                                   static_cast<int>(s.todayGlow[0].center().y));
    EXPECT_GT(lit.g, lit.r + 0.2f) << "the first day is today";
  }
}

TEST(RewardPanelsShot, StaminaCalendarUnlockAndPackPanelsInBothLanguages) {
  test::TempDir data;
  const std::vector<PanelShot> en = panelsIn("en", data);
  const std::vector<PanelShot> zh = panelsIn("zh", data);
  ASSERT_EQ(en.size(), 4u);
  ASSERT_EQ(zh.size(), 4u);
  for (const auto* shots : {&en, &zh})
    for (const PanelShot& s : *shots) check(s);
  for (std::size_t i = 0; i < en.size(); ++i) {
    SCOPED_TRACE(en[i].name);
    EXPECT_NE(inkPattern(en[i].picture, en[i].title, 32, 6, 0.8f),
              inkPattern(zh[i].picture, zh[i].title, 32, 6, 0.8f))
        << "the title follows the language";
  }
  if (HasFailure()) {
    for (const auto* shots : {&en, &zh})
      for (const PanelShot& s : *shots) test::keepPicture(s.picture, s.name + (shots == &en ? "_en" : "_zh"));
  }
}

}  // namespace
}  // namespace dl
