// The first map in a real window, in English and in Chinese: the HUD texts, the sticks and the
// in-match overlay's buttons are on screen, and the button labels are drawn in the device's
// language. A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RgbaImage.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;

struct Shot {
  RgbaImage picture;
  Rect attack, attackLabel, ammo, level, hp, move;
};

// Plays the start-up scenes and opens the first map in a window, then takes a picture.
Shot takeMatchShot(const std::string& lang, const test::TempDir& data) {
  Shot shot;
  test::MatchWindow g(lang, data, lang);
  if (!g.load("scene01a")) return shot;
  shot.picture = g.shoot(lang);
  shot.attack = g.rectOf("PanelCanvas/GamePanel/Form/Attack");
  shot.attackLabel = g.rectOf("PanelCanvas/GamePanel/Form/Attack/Label");
  shot.ammo = g.rectOf("Canvas/TextAmmo");
  shot.level = g.rectOf("Canvas/TextLevel");
  shot.hp = g.rectOf("Canvas/ImageHP");
  shot.move = g.rectOf("Canvas/Move");
  return shot;
}

TEST(MatchHudShot, TheHudAndTheOverlayDrawInBothLanguages) {
  test::TempDir data;
  const Shot en = takeMatchShot("en", data);
  const Shot zh = takeMatchShot("zh", data);
  ASSERT_FALSE(en.picture.empty());
  ASSERT_FALSE(zh.picture.empty());
  for (const Shot* s : {&en, &zh}) {
    const RgbaImage& p = s->picture;
    // The attack button's own colour just inside its edge, clear of the label.
    const Color button = p.at(static_cast<int>(s->attack.x + 8), static_cast<int>(s->attack.center().y));
    EXPECT_GT(button.r, button.g + 0.2f) << "the red attack button";
    EXPECT_GT(brightPixels(p, s->attackLabel), 30) << "the attack label";
    EXPECT_GT(brightPixels(p, s->ammo), 10) << "the ammunition text";
    EXPECT_GT(brightPixels(p, s->level), 10) << "the level text";
    EXPECT_GT(brightPixels(p, s->hp), 10) << "the HP bar's text";
    EXPECT_FALSE(s->move.empty()) << "the movement stick is laid out";
  }
  // "Fire" and "开火" leave different ink.
  EXPECT_NE(inkPattern(en.picture, en.attackLabel, 12, 6), inkPattern(zh.picture, zh.attackLabel, 12, 6));
  if (HasFailure()) {
    test::keepPicture(en.picture, "MatchHud_en");
    test::keepPicture(zh.picture, "MatchHud_zh");
  }
}

}  // namespace
}  // namespace dl
