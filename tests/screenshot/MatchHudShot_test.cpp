// The first map in a real window, in English and in Chinese: the HUD texts, the sticks and the
// in-match overlay's buttons are on screen, and the button labels are drawn in the device's
// language. A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/console/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/RectTransform.h"
#include "game/GameInstall.h"
#include "game/base/Static.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr double kFrame = 1.0 / 60.0;

float luminance(const Color& c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

struct Shot {
  RgbaImage picture;
  Rect attack, attackLabel, ammo, level, hp, move;
};

// Plays the start-up scenes and opens the first map in a window, then takes a picture.
Shot takeMatchShot(const std::string& lang, const test::TempDir& data) {
  game::Static::restoreStartValues();
  game::WeaponManager::currentIndexWeapon = 0;
  Options o;
  o.width = kWidth;
  o.height = kHeight;
  o.dataDir = (data.path() / lang).string();
  o.freshData = true;
  o.lang = lang;
  o.seed = 7;
  Application app(o);
  Shot shot;
  EXPECT_TRUE(app.ok());
  if (!app.ok()) return shot;
  game::install(app.world(), app.console());
  World& w = app.world();
  w.loadSceneNow(w.buildOrder().front());
  for (int i = 0; i < 3; ++i) app.step(kFrame);
  EXPECT_TRUE(w.loadSceneNow("scene01a"));
  for (int i = 0; i < 30; ++i) app.step(kFrame);
  const std::string file = (data.path() / (lang + ".png")).string();
  EXPECT_TRUE(app.console().execute("screenshot " + file).ok);
  for (int i = 0; i < 3 && !std::filesystem::exists(file); ++i) app.step(kFrame);
  if (auto picture = loadRgbaImage(file)) shot.picture = std::move(*picture);
  auto rectOf = [&](const char* path) {
    SceneObject* found = w.find(path);
    EXPECT_NE(found, nullptr) << path;
    RectTransform* r = found ? found->getComponent<RectTransform>() : nullptr;
    return r ? r->rect() : Rect{};
  };
  shot.attack = rectOf("PanelCanvas/GamePanel/Form/Attack");
  shot.attackLabel = rectOf("PanelCanvas/GamePanel/Form/Attack/Label");
  shot.ammo = rectOf("Canvas/TextAmmo");
  shot.level = rectOf("Canvas/TextLevel");
  shot.hp = rectOf("Canvas/ImageHP");
  shot.move = rectOf("Canvas/Move");
  return shot;
}

// How many pixels of the rectangle are near white (text with its outline shows as white ink).
int brightPixels(const RgbaImage& p, const Rect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.top()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x)
      if (x >= 0 && y >= 0 && x < p.width && y < p.height && luminance(p.at(x, y)) > 0.85f) ++n;
  return n;
}

// A signature of the label's ink: which cells of a coarse grid hold bright pixels.
std::string inkPattern(const RgbaImage& p, const Rect& r) {
  std::string cells;
  constexpr int kCells = 12;
  for (int cy = 0; cy < kCells / 2; ++cy)
    for (int cx = 0; cx < kCells; ++cx) {
      const Rect cell{r.x + r.width * cx / kCells, r.y + r.height * cy / (kCells / 2), r.width / kCells,
                      r.height / (kCells / 2)};
      cells += brightPixels(p, cell) > 0 ? '#' : '.';
    }
  return cells;
}

void keepOnFailure(const Shot& shot, const std::string& name) {
  const std::string file = std::string(DUSTLINE_SCREENSHOT_OUT) + "/" + name + ".png";
  if (!shot.picture.empty() && savePng(shot.picture, file))
    std::fprintf(stderr, "picture of the failure: %s\n", file.c_str());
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
  EXPECT_NE(inkPattern(en.picture, en.attackLabel), inkPattern(zh.picture, zh.attackLabel));
  if (HasFailure()) {
    keepOnFailure(en, "MatchHud_en");
    keepOnFailure(zh, "MatchHud_zh");
  }
}

}  // namespace
}  // namespace dl
