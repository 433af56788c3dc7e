// The controls screen in a real window, in English and in Chinese: the card centred and whole,
// every row's caption and value drawn inside it, the rows apart, and the labels in the device's
// language; then the first map with the left-handed layout saved: the fire button and the
// movement stick drawn on the sides a left-handed player holds them. A failing test leaves its
// pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RgbaImage.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
constexpr int kWidth = test::kShotWidth;
constexpr int kHeight = test::kShotHeight;
const std::string kCard = "PanelCanvas/ControlsPanel/Form/Card";
const char* kValueRows[] = {"LookX",    "LookY",     "InvertY",    "FieldOfView",
                            "DeadZone", "StickSize", "LeftHanded", "GamepadLook"};
const char* kKeyRows[] = {"Forward", "Back", "Left", "Right", "Fire", "Jump", "Run", "Switch", "Minimap"};

struct Shot {
  RgbaImage picture;
  Rect card, title;
  std::vector<Rect> captions, values, keys;
};

using test::apart;
using test::inside;

Shot shootControls(const std::string& lang, const test::TempDir& data) {
  Shot s;
  test::MatchWindow g("controls_" + lang, data, lang);
  if (!g.load("menu", 75)) return s;
  EXPECT_NE(game::UIManager::Instance()->ShowPanel<game::ControlsPanel>(), nullptr);
  g.frames(45);
  s.picture = g.shoot("controls_" + lang);
  s.card = g.rectOf(kCard);
  s.title = g.rectOf(kCard + "/Header/Title");
  for (const char* r : kValueRows) {
    const std::string row = kCard + "/Values/" + r;
    s.captions.push_back(g.rectOf(row + "/Caption"));
    const bool toggle = std::string(r) == "InvertY" || std::string(r) == "LeftHanded";
    s.values.push_back(g.rectOf(row + (toggle ? "/Toggle/Label" : "/Value")));
  }
  for (const char* k : kKeyRows) {
    s.captions.push_back(g.rectOf(kCard + "/Keys/" + k + "/Caption"));
    s.keys.push_back(g.rectOf(kCard + "/Keys/" + k + "/Key"));
  }
  return s;
}

void checkControls(const Shot& s) {
  ASSERT_FALSE(s.picture.empty());
  test::checkSettingsCard(s.picture, s.card, s.title, s.captions, s.values);
  for (std::size_t i = 0; i < s.keys.size(); ++i) {
    EXPECT_TRUE(inside(s.keys[i], s.card)) << "key " << i;
    EXPECT_GT(brightPixels(s.picture, s.keys[i], 0.8f), 10) << "key " << i << " names its key";
  }
}

TEST(ControlsShot, TheControlsScreenInBothLanguages) {
  test::TempDir data;
  const Shot en = shootControls("en", data);
  const Shot zh = shootControls("zh", data);
  {
    SCOPED_TRACE("en");
    checkControls(en);
  }
  {
    SCOPED_TRACE("zh");
    checkControls(zh);
  }
  // "Controls" and "操作设置"; "Look speed across" and "水平灵敏度".
  if (!en.picture.empty() && !zh.picture.empty()) {
    EXPECT_NE(inkPattern(en.picture, en.title, 16, 4, 0.8f), inkPattern(zh.picture, zh.title, 16, 4, 0.8f));
    EXPECT_NE(inkPattern(en.picture, en.captions[0], 16, 4, 0.8f),
              inkPattern(zh.picture, zh.captions[0], 16, 4, 0.8f));
  }
  if (HasFailure()) {
    test::keepPicture(en.picture, "Controls_en");
    test::keepPicture(zh.picture, "Controls_zh");
  }
}

struct MatchShot {
  RgbaImage picture;
  Rect attack, move, look;
};

MatchShot shootMatch(const std::string& name, const test::TempDir& data, bool leftHanded) {
  MatchShot s;
  test::MatchWindow g(name, data);
  if (PrefStore* prefs = g.world().service<PrefStore>()) {
    prefs->setInt("ControlLeftHanded", leftHanded ? 1 : 0);
    prefs->save();
  }
  if (!g.load("scene01a")) return s;
  s.picture = g.shoot(name);
  s.attack = g.rectOf("PanelCanvas/GamePanel/Form/Attack");
  s.move = g.rectOf("Canvas/Move");
  s.look = g.rectOf("Canvas/Shoot");
  return s;
}

Color insideEdge(const RgbaImage& p, const Rect& r) {
  return p.at(static_cast<int>(r.x + 8), static_cast<int>(r.center().y));
}

TEST(ControlsShot, TheLeftHandedMatchLayoutIsTheMirrorOfTheUsualOne) {
  test::TempDir data;
  const MatchShot right = shootMatch("right_handed", data, false);
  const MatchShot left = shootMatch("left_handed", data, true);
  ASSERT_FALSE(right.picture.empty());
  ASSERT_FALSE(left.picture.empty());
  EXPECT_GT(right.attack.center().x, kWidth * 0.5f);
  EXPECT_LT(left.attack.center().x, kWidth * 0.5f) << "fire under the left thumb";
  EXPECT_GT(left.move.center().x, kWidth * 0.5f) << "walking under the right thumb";
  EXPECT_LT(left.look.center().x, kWidth * 0.5f) << "the look area is the left half";
  // The gun keeps the lower right for either hand: the walking stick goes across and 175 canvas
  // units further in, beside it, not over it; fire, with no gun on its side, 150 out to the edge.
  const float unit = kHeight / 720.0f;
  EXPECT_NEAR(left.attack.center().x, kWidth - right.attack.center().x - 150.0f * unit, 1.0f);
  EXPECT_NEAR(left.move.center().x, kWidth - right.move.center().x - 175.0f * unit, 1.0f);
  // Drawn where it is laid out: the red button on the left, and not where it was.
  const Color fire = insideEdge(left.picture, left.attack);
  EXPECT_GT(fire.r, fire.g + 0.2f) << "the red attack button, now on the left";
  const Color old = insideEdge(left.picture, right.attack);
  EXPECT_FALSE(old.r > old.g + 0.2f && old.r > old.b + 0.2f) << "nothing red left where it used to be";
  if (HasFailure()) {
    test::keepPicture(right.picture, "ControlsMatch_right");
    test::keepPicture(left.picture, "ControlsMatch_left");
  }
}

// The two ways in: the settings card's and the pause card's "Controls" buttons, whole on their
// cards, labelled, and clear of what else the cards hold.
TEST(ControlsShot, TheControlsButtonsSitClearOnTheSettingsAndPauseCards) {
  test::TempDir data;
  test::MatchWindow g("controls_entries", data);
  ASSERT_TRUE(g.load("scene01a"));
  auto* ui = game::UIManager::Instance();
  ASSERT_NE(ui->ShowPanel<game::SettingPanel>(), nullptr);
  g.frames(45);
  const RgbaImage setting = g.shoot("controls_setting");
  const std::string sc = "PanelCanvas/SettingPanel/Form/Card";
  const Rect settingCard = g.rectOf(sc);
  const Rect settingBtn = g.rectOf(sc + "/controlsBtn");
  EXPECT_TRUE(inside(settingBtn, settingCard));
  EXPECT_GT(brightPixels(setting, g.rectOf(sc + "/controlsBtn/Label"), 0.8f), 30);
  for (const char* other : {"exitBtn", "logoutBtn", "musicCloseBtn", "soundCloseBtn", "closeBtn"})
    EXPECT_TRUE(apart(settingBtn, g.rectOf(sc + "/" + other))) << other;
  ui->DropPanel<game::SettingPanel>();
  g.frames(2);

  ASSERT_NE(ui->ShowPanel<game::PausePanel>(), nullptr);
  g.frames(45);
  const RgbaImage pause = g.shoot("controls_pause");
  const std::string pc = "PanelCanvas/PausePanel/Form/Card";
  const Rect pauseBtn = g.rectOf(pc + "/ControlsBtn");
  EXPECT_TRUE(inside(pauseBtn, g.rectOf(pc)));
  EXPECT_GT(brightPixels(pause, g.rectOf(pc + "/ControlsBtn/Label"), 0.8f), 30);
  for (const char* other : {"HomeBtn", "RestartBtn", "ResumeBtn"})
    EXPECT_TRUE(apart(pauseBtn, g.rectOf(pc + "/" + other))) << other;
  // The message's ink (not its box, which is wider than its text) stays off the button.
  const Rect message = g.rectOf(pc + "/Message");
  EXPECT_GT(brightPixels(pause, message, 0.8f), 30);
  EXPECT_EQ(brightPixels(pause, Rect{pauseBtn.x, pauseBtn.top(), pauseBtn.width, 2.0f}, 0.8f), 0)
      << "no text runs into the button's top edge";
  if (HasFailure()) {
    test::keepPicture(setting, "ControlsEntry_setting");
    test::keepPicture(pause, "ControlsEntry_pause");
  }
}

}  // namespace
}  // namespace dl
