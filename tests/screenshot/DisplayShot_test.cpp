// The display screen in a real window, in English and in Chinese: the card centred and whole,
// every row's caption and value drawn inside it and apart, the labels in the device's language;
// then the settings and pause cards with their "Controls" and "Display" buttons side by side,
// labelled, and clear of each other and of what else the cards hold. A failing test leaves its
// pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "game/ui/DisplayPanel.h"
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
const std::string kCard = "PanelCanvas/DisplayPanel/Form/Card";
// Each row and where its value is drawn.
const struct {
  const char* row;
  const char* value;
} kRows[] = {{"RenderScale", "Value"},
             {"AutoScale", "Toggle/Label"},
             {"Vsync", "Toggle/Label"},
             {"FrameCap", "Toggle/Label"}};

struct Shot {
  RgbaImage picture;
  Rect card, title, hint, message, defaults, close;
  std::vector<Rect> captions, values;
};

using test::apart;
using test::inside;

Shot shootDisplay(const std::string& lang, const test::TempDir& data) {
  Shot s;
  test::MatchWindow g("display_" + lang, data, lang);
  if (!g.load("menu", 75)) return s;
  game::DisplayPanel* panel = game::UIManager::Instance()->ShowPanel<game::DisplayPanel>();
  EXPECT_NE(panel, nullptr);
  g.frames(45);
  // A step, so the message line has something to say.
  if (panel) panel->StepScale(-1);
  g.frames(2);
  s.picture = g.shoot("display_" + lang);
  s.card = g.rectOf(kCard);
  s.title = g.rectOf(kCard + "/Header/Title");
  s.hint = g.rectOf(kCard + "/Values/Hint");
  s.message = g.rectOf(kCard + "/Message");
  s.defaults = g.rectOf(kCard + "/defaultsBtn");
  s.close = g.rectOf(kCard + "/closeBtn");
  for (const auto& r : kRows) {
    const std::string row = kCard + "/Values/" + r.row;
    s.captions.push_back(g.rectOf(row + "/Caption"));
    s.values.push_back(g.rectOf(row + "/" + r.value));
  }
  return s;
}

void checkDisplay(const Shot& s) {
  ASSERT_FALSE(s.picture.empty());
  test::checkSettingsCard(s.picture, s.card, s.title, s.captions, s.values);
  EXPECT_TRUE(inside(s.hint, s.card));
  EXPECT_GT(brightPixels(s.picture, s.hint, 0.6f), 20) << "the full-resolution note has ink";
  EXPECT_TRUE(inside(s.message, s.card));
  EXPECT_TRUE(apart(s.message, s.hint));
  EXPECT_GT(brightPixels(s.picture, s.message, 0.6f), 20) << "the message line has ink";
  EXPECT_TRUE(inside(s.defaults, s.card));
  EXPECT_TRUE(inside(s.close, s.card));
  EXPECT_TRUE(apart(s.defaults, s.close));
  for (std::size_t i = 0; i < s.captions.size(); ++i) {
    EXPECT_TRUE(apart(s.captions[i], s.hint)) << "caption " << i;
    EXPECT_TRUE(apart(s.captions[i], s.values[i])) << "caption " << i << " runs into its value";
  }
}

TEST(DisplayShot, TheDisplayScreenInBothLanguages) {
  test::TempDir data;
  const Shot en = shootDisplay("en", data);
  const Shot zh = shootDisplay("zh", data);
  {
    SCOPED_TRACE("en");
    checkDisplay(en);
  }
  {
    SCOPED_TRACE("zh");
    checkDisplay(zh);
  }
  // "Display" and "画面设置"; "Vsync" and "垂直同步"; "Off" and "关".
  if (!en.picture.empty() && !zh.picture.empty()) {
    EXPECT_NE(inkPattern(en.picture, en.title, 16, 4, 0.8f), inkPattern(zh.picture, zh.title, 16, 4, 0.8f));
    EXPECT_NE(inkPattern(en.picture, en.captions[2], 16, 4, 0.8f),
              inkPattern(zh.picture, zh.captions[2], 16, 4, 0.8f));
    EXPECT_NE(inkPattern(en.picture, en.values[3], 16, 4, 0.8f),
              inkPattern(zh.picture, zh.values[3], 16, 4, 0.8f));
  }
  if (HasFailure()) {
    test::keepPicture(en.picture, "Display_en");
    test::keepPicture(zh.picture, "Display_zh");
  }
}

// The two ways in on each card: labelled, whole on the card, and clear of each other and of
// the card's other buttons.
TEST(DisplayShot, TheControlsAndDisplayButtonsSitClearOfEachOther) {
  test::TempDir data;
  test::MatchWindow g("display_entries", data);
  ASSERT_TRUE(g.load("scene01a"));
  auto* ui = game::UIManager::Instance();
  ASSERT_NE(ui->ShowPanel<game::SettingPanel>(), nullptr);
  g.frames(45);
  const RgbaImage setting = g.shoot("display_setting");
  const std::string sc = "PanelCanvas/SettingPanel/Form/Card";
  const Rect settingCard = g.rectOf(sc);
  EXPECT_TRUE(inside(settingCard, Rect{0, 0, kWidth, kHeight}));
  const Rect controls = g.rectOf(sc + "/controlsBtn");
  const Rect display = g.rectOf(sc + "/displayBtn");
  EXPECT_TRUE(apart(controls, display));
  EXPECT_NEAR(controls.center().y, display.center().y, 0.5f) << "side by side";
  EXPECT_NEAR(controls.center().x + display.center().x, 2.0f * settingCard.center().x, 1.0f)
      << "centred pair";
  for (const char* b : {"controlsBtn", "displayBtn"}) {
    const Rect r = g.rectOf(sc + "/" + b);
    EXPECT_TRUE(inside(r, settingCard)) << b;
    EXPECT_GT(brightPixels(setting, g.rectOf(sc + "/" + b + "/Label"), 0.8f), 30) << b;
    for (const char* other :
         {"exitBtn", "logoutBtn", "musicCloseBtn", "soundCloseBtn", "MusicLabel", "SoundLabel", "closeBtn"})
      EXPECT_TRUE(apart(r, g.rectOf(sc + "/" + other))) << b << " and " << other;
  }
  ui->DropPanel<game::SettingPanel>();
  g.frames(2);

  ASSERT_NE(ui->ShowPanel<game::PausePanel>(), nullptr);
  g.frames(45);
  const RgbaImage pause = g.shoot("display_pause");
  const std::string pc = "PanelCanvas/PausePanel/Form/Card";
  const Rect pauseControls = g.rectOf(pc + "/ControlsBtn");
  const Rect pauseDisplay = g.rectOf(pc + "/DisplayBtn");
  EXPECT_TRUE(apart(pauseControls, pauseDisplay));
  for (const char* b : {"ControlsBtn", "DisplayBtn"}) {
    const Rect r = g.rectOf(pc + "/" + b);
    EXPECT_TRUE(inside(r, g.rectOf(pc))) << b;
    EXPECT_GT(brightPixels(pause, g.rectOf(pc + "/" + b + "/Label"), 0.8f), 30) << b;
    for (const char* other : {"HomeBtn", "RestartBtn", "ResumeBtn"})
      EXPECT_TRUE(apart(r, g.rectOf(pc + "/" + other))) << b << " and " << other;
    EXPECT_EQ(brightPixels(pause, Rect{r.x, r.top(), r.width, 2.0f}, 0.8f), 0)
        << b << ": no text on its top edge";
  }
  if (HasFailure()) {
    test::keepPicture(setting, "DisplayEntry_setting");
    test::keepPicture(pause, "DisplayEntry_pause");
  }
}

}  // namespace
}  // namespace dl
