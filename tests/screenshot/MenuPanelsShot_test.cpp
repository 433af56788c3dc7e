// The main panel, the level panel and the settings panel in a real window, in English and in
// Chinese: the hub's play buttons, stamina and coin boxes and entry row laid out whole on a
// landscape screen, the level chooser's locked levels dimmed, and the settings card with its
// audio switch; the labels drawn in the device's language. A failing test leaves its pictures
// in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "game/flow/CanvasMenu.h"
#include "game/ui/ExitPanel.h"
#include "game/ui/LevelPanel.h"
#include "game/ui/LogoutPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/SidebarPanel.h"
#include "game/ui/UIManager.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
using test::luminance;
constexpr int kWidth = test::kShotWidth;
const std::string kMain = "PanelCanvas/MainPanel/Form";
const std::string kLevel = "PanelCanvas/LevelPanel/Form/Card";
const std::string kSetting = "PanelCanvas/SettingPanel/Form/Card";

struct Shots {
  RgbaImage main, level, setting;
  Rect mission, endless, missionLabel, brawns, coins, setBtn;
  std::vector<Rect> row;  // the entry buttons along the bottom
  Rect levelCard, levelTitle, level1, level2;
  Rect settingCard, settingTitle, musicOn;
};

using test::inside;

Color colourAt(const RgbaImage& p, const Rect& r) {
  return p.at(static_cast<int>(r.x + 6), static_cast<int>(r.y + 6));
}

Shots takeShots(const std::string& lang, const test::TempDir& data) {
  Shots s;
  test::MatchWindow g(lang, data, lang);
  if (!g.load("menu", 75)) return s;
  s.main = g.shoot("main_" + lang);
  s.mission = g.rectOf(kMain + "/playOneBtn");
  s.endless = g.rectOf(kMain + "/playTwoBtn");
  s.missionLabel = g.rectOf(kMain + "/playOneBtn/Label");
  s.brawns = g.rectOf(kMain + "/BrawnBox/brawns");
  s.coins = g.rectOf(kMain + "/CoinsBox/coins");
  s.setBtn = g.rectOf(kMain + "/settingBtn");
  for (const char* b : {"coinsBtn", "signBtn", "shopBtn", "turnBtn", "packBtn", "girdBtn", "drawBtn"})
    s.row.push_back(g.rectOf(kMain + "/" + b));

  auto* ui = game::UIManager::Instance();
  EXPECT_NE(ui->ShowPanel<game::LevelPanel>(), nullptr);
  g.frames(45);
  s.level = g.shoot("level_" + lang);
  s.levelCard = g.rectOf(kLevel);
  s.levelTitle = g.rectOf(kLevel + "/Header/Title");
  s.level1 = g.rectOf(kLevel + "/Page1/Level1");
  s.level2 = g.rectOf(kLevel + "/Page1/Level2");
  ui->HidePanel<game::LevelPanel>();
  g.frames(45);

  EXPECT_NE(ui->ShowPanel<game::SettingPanel>(), nullptr);
  g.frames(45);
  s.setting = g.shoot("setting_" + lang);
  s.settingCard = g.rectOf(kSetting);
  s.settingTitle = g.rectOf(kSetting + "/Header/Title");
  s.musicOn = g.rectOf(kSetting + "/musicCloseBtn");
  return s;
}

void checkLanguage(const Shots& s) {
  ASSERT_FALSE(s.main.empty());
  // The hub: both play buttons whole, side by side, big, in their own colours, labelled.
  EXPECT_TRUE(inside(s.mission));
  EXPECT_TRUE(inside(s.endless));
  EXPECT_LT(s.mission.right(), s.endless.x);
  EXPECT_GT(s.mission.width, 150.0f) << "large enough for a thumb";
  const Color red = colourAt(s.main, s.mission);
  const Color blue = colourAt(s.main, s.endless);
  EXPECT_GT(red.r, red.b + 0.2f);
  EXPECT_GT(blue.b, blue.r + 0.2f);
  EXPECT_GT(brightPixels(s.main, s.missionLabel, 0.8f), 60);
  // Stamina "10/10" and the balance carry ink; settings sits in the top-right corner.
  EXPECT_GT(brightPixels(s.main, s.brawns, 0.6f), 30);
  EXPECT_GT(brightPixels(s.main, s.coins, 0.5f), 5);
  EXPECT_TRUE(inside(s.setBtn));
  EXPECT_GT(s.setBtn.x, kWidth * 0.8f);
  // The entry row: every button whole on screen, in one row, apart from the next.
  for (std::size_t i = 0; i < s.row.size(); ++i) {
    EXPECT_TRUE(inside(s.row[i])) << i;
    if (i > 0) {
      EXPECT_GT(s.row[i].x, s.row[i - 1].right()) << i;
    }
  }

  // The level chooser: centred, level 1 open and level 2 behind its lock's shade.
  ASSERT_FALSE(s.level.empty());
  EXPECT_NEAR(s.levelCard.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(s.levelCard));
  EXPECT_GT(brightPixels(s.level, s.levelTitle, 0.8f), 100);
  EXPECT_GT(luminance(colourAt(s.level, s.level1)), luminance(colourAt(s.level, s.level2)) + 0.1f);

  // Settings: centred, titled, and the music shows as on (the green switch).
  ASSERT_FALSE(s.setting.empty());
  EXPECT_NEAR(s.settingCard.center().x, kWidth * 0.5f, 2.0f);
  EXPECT_TRUE(inside(s.settingCard));
  EXPECT_GT(brightPixels(s.setting, s.settingTitle, 0.8f), 80);
  const Color on = colourAt(s.setting, s.musicOn);
  EXPECT_GT(on.g, on.r + 0.2f);
}

TEST(MenuPanelsShot, HubLevelAndSettingsPanelsInBothLanguages) {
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
  // "Mission" and "任务模式", "Choose a level" and "选择关卡", "Settings" and "设置".
  EXPECT_NE(inkPattern(en.main, en.missionLabel, 16, 4, 0.8f),
            inkPattern(zh.main, zh.missionLabel, 16, 4, 0.8f));
  EXPECT_NE(inkPattern(en.level, en.levelTitle, 16, 4, 0.8f),
            inkPattern(zh.level, zh.levelTitle, 16, 4, 0.8f));
  EXPECT_NE(inkPattern(en.setting, en.settingTitle, 16, 4, 0.8f),
            inkPattern(zh.setting, zh.settingTitle, 16, 4, 0.8f));
  if (HasFailure()) {
    for (const Shots* s : {&en, &zh}) {
      const std::string l = s == &en ? "_en" : "_zh";
      test::keepPicture(s->main, "main" + l);
      test::keepPicture(s->level, "level" + l);
      test::keepPicture(s->setting, "setting" + l);
    }
  }
}

// The exit, logout and sidebar panels over the hub: each card centred and whole, its message
// drawn with ink, its buttons on the card, and the message in the device's language.
struct DialogShot {
  RgbaImage picture;
  Rect card, message;
  std::vector<Rect> buttons;
};

template <typename T>
DialogShot shootDialog(test::MatchWindow& g, const std::string& name,
                       const std::vector<std::string>& buttons) {
  DialogShot d;
  auto* ui = game::UIManager::Instance();
  EXPECT_NE(ui->ShowPanel<T>(), nullptr) << name;
  g.frames(45);
  d.picture = g.shoot(name);
  const std::string card = "PanelCanvas/" + name + "/Form/Card";
  d.card = g.rectOf(card);
  d.message = g.rectOf(card + "/Message");
  for (const std::string& b : buttons) d.buttons.push_back(g.rectOf(card + "/" + b));
  ui->HidePanel<T>();
  g.frames(45);
  return d;
}

std::vector<DialogShot> dialogsIn(const std::string& lang, const test::TempDir& data) {
  std::vector<DialogShot> out;
  test::MatchWindow g("dialogs_" + lang, data, lang);
  if (!g.load("menu", 75)) return out;
  out.push_back(shootDialog<game::ExitPanel>(g, "ExitPanel", {"noBtn", "yesBtn"}));
  out.push_back(shootDialog<game::LogoutPanel>(g, "LogoutPanel", {"noBtn", "yesBtn"}));
  out.push_back(shootDialog<game::SidebarPanel>(g, "SidebarPanel", {"closeBtn", "okBtm"}));
  return out;
}

TEST(MenuPanelsShot, ExitLogoutAndSidebarPanelsInBothLanguages) {
  test::TempDir data;
  const std::vector<DialogShot> en = dialogsIn("en", data);
  const std::vector<DialogShot> zh = dialogsIn("zh", data);
  ASSERT_EQ(en.size(), 3u);
  ASSERT_EQ(zh.size(), 3u);
  for (const std::vector<DialogShot>* shots : {&en, &zh}) {
    for (const DialogShot& d : *shots) {
      ASSERT_FALSE(d.picture.empty());
      EXPECT_NEAR(d.card.center().x, kWidth * 0.5f, 2.0f);
      EXPECT_TRUE(inside(d.card));
      EXPECT_GT(brightPixels(d.picture, d.message, 0.7f), 40) << "the message";
      for (const Rect& b : d.buttons) {
        EXPECT_GE(b.x, d.card.x);
        EXPECT_LE(b.right(), d.card.right());
      }
    }
  }
  for (std::size_t i = 0; i < en.size(); ++i)
    EXPECT_NE(inkPattern(en[i].picture, en[i].message, 64, 2, 0.7f),
              inkPattern(zh[i].picture, zh[i].message, 64, 2, 0.7f))
        << i;
  if (HasFailure()) {
    const char* names[] = {"exit", "logout", "sidebar"};
    for (std::size_t i = 0; i < en.size(); ++i) {
      test::keepPicture(en[i].picture, std::string(names[i]) + "_en");
      test::keepPicture(zh[i].picture, std::string(names[i]) + "_zh");
    }
  }
}

// The screen layer's menu under the hub: its two play buttons labelled, then its settings view
// with both sliders, in each language.
struct ScreenMenuShot {
  RgbaImage menu, setting;
  Rect mission, missionLabel, settingTitle, volume, sensitivity;
};

ScreenMenuShot screenMenuIn(const std::string& lang, const test::TempDir& data) {
  ScreenMenuShot s;
  test::MatchWindow g("screen_menu_" + lang, data, lang);
  if (!g.load("menu", 75)) return s;
  game::UIManager::Instance()->HidePanel<game::MainPanel>();
  g.frames(45);
  SceneObject* hub = g.world().find("PanelCanvas/MainPanel");
  EXPECT_TRUE(!hub || !hub->activeInHierarchy()) << "the hub is out of the way";
  s.menu = g.shoot("screen_menu");
  s.mission = g.rectOf("Canvas/MissionBtn");
  s.missionLabel = g.rectOf("Canvas/MissionBtn/Label");
  // The settings button's handler (the tap itself is the menu scenario's).
  SceneObject* menu = g.world().find("GameMenu");
  auto* canvasMenu = menu ? menu->getComponent<game::CanvasMenu>() : nullptr;
  EXPECT_NE(canvasMenu, nullptr);
  if (canvasMenu) canvasMenu->showSetting();
  g.frames(10);
  s.setting = g.shoot("screen_setting");
  s.settingTitle = g.rectOf("Canvas2/Setting/Panel/Title");
  s.volume = g.rectOf("Canvas2/Setting/Panel/Slider");
  s.sensitivity = g.rectOf("Canvas2/Setting/Panel/Slider2");
  return s;
}

TEST(MenuPanelsShot, TheScreenLayerMenuAndItsSettingsViewInBothLanguages) {
  test::TempDir data;
  const ScreenMenuShot en = screenMenuIn("en", data);
  const ScreenMenuShot zh = screenMenuIn("zh", data);
  for (const ScreenMenuShot* s : {&en, &zh}) {
    ASSERT_FALSE(s->menu.empty());
    ASSERT_FALSE(s->setting.empty());
    EXPECT_TRUE(inside(s->mission));
    EXPECT_GT(s->mission.width, 150.0f) << "large enough for a thumb";
    EXPECT_GT(brightPixels(s->menu, s->missionLabel, 0.7f), 40);
    EXPECT_GT(brightPixels(s->setting, s->settingTitle, 0.7f), 40);
    EXPECT_TRUE(inside(s->volume));
    EXPECT_TRUE(inside(s->sensitivity));
    EXPECT_GT(std::abs(s->sensitivity.y - s->volume.y), s->volume.height)
        << "one slider above the other, apart";
  }
  EXPECT_NE(inkPattern(en.menu, en.missionLabel, 32, 2, 0.7f),
            inkPattern(zh.menu, zh.missionLabel, 32, 2, 0.7f));
  if (HasFailure()) {
    for (const ScreenMenuShot* s : {&en, &zh}) {
      const std::string l = s == &en ? "_en" : "_zh";
      test::keepPicture(s->menu, "screen_menu" + l);
      test::keepPicture(s->setting, "screen_setting" + l);
    }
  }
}

}  // namespace
}  // namespace dl
