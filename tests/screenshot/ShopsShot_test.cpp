// The four shop panels in a real window, in English and in Chinese: each card centred and whole
// on a landscape screen, its title drawn in the device's language, the gun shop's gun and stat
// bars filled, and the skin lists laid out side by side with their buttons on the card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"
#include "game/shops/GunShopPanel.h"
#include "game/shops/ShopPanel.h"
#include "game/shops/SkinShopPanel.h"
#include "game/shops/UnlockSkinShopPanel.h"
#include "game/ui/UIManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
constexpr int kWidth = test::kShotWidth;

using test::inside;

struct ShopShot {
  std::string name;
  RgbaImage picture;
  Rect card, title;
  std::vector<Rect> items;  // the list's items, or the gun shop's stat bars
  std::vector<Rect> buttons;
};

template <typename T>
ShopShot shoot(test::MatchWindow& g, const std::string& name, const std::vector<std::string>& items,
               const std::vector<std::string>& buttons) {
  ShopShot s;
  s.name = name;
  auto* ui = game::UIManager::Instance();
  EXPECT_NE(ui->ShowPanel<T>(), nullptr) << name;
  g.frames(90);  // opening animation done and the bars full
  s.picture = g.shoot(name);
  const std::string card = "PanelCanvas/" + name + "/Form/Card";
  s.card = g.rectOf(card);
  s.title = g.rectOf(card + "/Header/Title");
  for (const std::string& i : items) s.items.push_back(g.rectOf(card + "/" + i));
  for (const std::string& b : buttons) s.buttons.push_back(g.rectOf(card + "/" + b));
  ui->HidePanel<T>();
  g.frames(45);
  return s;
}

std::vector<std::string> listItems(const std::string& list) {
  std::vector<std::string> out;
  for (int k = 0; k < 4; ++k) out.push_back(list + "/Item" + std::to_string(k));
  return out;
}

std::vector<ShopShot> shopsIn(const std::string& lang, const test::TempDir& data) {
  std::vector<ShopShot> out;
  test::MatchWindow g("shops_" + lang, data, lang);
  if (!g.load("menu", 75)) return out;
  out.push_back(shoot<game::GunShopPanel>(
      g, "GunShopPanel",
      {"Stats/Damage/Back", "Stats/Accuracy/Back", "Stats/Firerate/Back", "Stats/Portability/Back",
       "Stats/Bullets/Back"},
      {"closeBtn", "CoinsBox/coinsBtn", "Choices/Choice0", "Choices/Choice4", "Display/Gun0", "Showcase"}));
  out.push_back(shoot<game::ShopPanel>(g, "ShopPanel", listItems("RoleForm"),
                                       {"CloseBtn", "Tabs/RoleBtn", "Tabs/WearBtn", "CoinsBox/GetCoinsBtn"}));
  out.push_back(shoot<game::SkinShopPanel>(g, "SkinShopPanel", listItems("Skins"),
                                           {"CloseBtn", "CoinsBox/GetCoinsBtn"}));
  out.push_back(shoot<game::UnlockSkinShopPanel>(g, "UnlockSkinShopPanel", listItems("Skins"), {"CloseBtn"}));
  return out;
}

void check(const ShopShot& s) {
  SCOPED_TRACE(s.name);
  ASSERT_FALSE(s.picture.empty());
  EXPECT_NEAR(s.card.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(s.card));
  EXPECT_GT(brightPixels(s.picture, s.title, 0.8f), 60) << "the title carries ink";
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    EXPECT_TRUE(inside(s.items[i])) << i;
    EXPECT_GE(s.items[i].x, s.card.x) << i;
    EXPECT_LE(s.items[i].right(), s.card.right()) << i;
    if (i > 0 && s.name != "GunShopPanel") {
      EXPECT_GT(s.items[i].x, s.items[i - 1].right()) << "side by side " << i;
    }
  }
  for (std::size_t i = 0; i < s.buttons.size(); ++i) {
    EXPECT_TRUE(inside(s.buttons[i])) << i;
    EXPECT_GE(s.buttons[i].x, s.card.x - 1.0f) << i;
    EXPECT_LE(s.buttons[i].right(), s.card.right() + 1.0f) << i;
  }
}

TEST(ShopsShot, EveryShopPanelInBothLanguages) {
  test::TempDir data;
  const std::vector<ShopShot> en = shopsIn("en", data);
  const std::vector<ShopShot> zh = shopsIn("zh", data);
  ASSERT_EQ(en.size(), 4u);
  ASSERT_EQ(zh.size(), 4u);
  for (const auto* shots : {&en, &zh})
    for (const ShopShot& s : *shots) check(s);

  // The gun shop's first gun: its damage bar (0.30) is filled about a third of the way, in the
  // bar's colour, and empty beyond.
  const ShopShot& gun = en[0];
  const Rect bar = gun.items[0];
  const Color filled =
      gun.picture.at(static_cast<int>(bar.x + bar.width * 0.15f), static_cast<int>(bar.center().y));
  const Color empty =
      gun.picture.at(static_cast<int>(bar.x + bar.width * 0.6f), static_cast<int>(bar.center().y));
  EXPECT_GT(filled.r, empty.r + 0.3f);
  EXPECT_GT(filled.r, filled.b + 0.3f) << "the fill's amber";
  // The pistol's picture stands out from the dark display behind it.
  EXPECT_GT(brightPixels(gun.picture, gun.buttons[4], 0.35f), 400);

  for (std::size_t i = 0; i < en.size(); ++i)
    EXPECT_NE(inkPattern(en[i].picture, en[i].title, 32, 8, 0.8f),
              inkPattern(zh[i].picture, zh[i].title, 32, 8, 0.8f))
        << en[i].name << ": the title follows the language";
  if (HasFailure())
    for (const auto* shots : {&en, &zh})
      for (const ShopShot& s : *shots) test::keepPicture(s.picture, s.name + (shots == &en ? "_en" : "_zh"));
}

}  // namespace
}  // namespace dl
