// The win, lost and pause panels over the first map in a real window, in English and in
// Chinese: the backdrop dims the match, each card shows its coloured title band, its message
// and its buttons with their labels, and the titles are drawn in the device's language. A
// failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "game/ui/LostPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WinPanel.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::inkPattern;
using test::luminance;
using test::meanLuminance;
constexpr int kWidth = test::kShotWidth;
constexpr int kHeight = test::kShotHeight;

struct PanelShot {
  std::string panel;
  RgbaImage picture;
  Rect card, header, title, message;
  std::vector<Rect> buttons, labels;
};

struct LanguageShots {
  RgbaImage match;  // the map before any panel
  std::vector<PanelShot> panels;
};

// The first map, ready for the panels.
class Game : public test::MatchWindow {
 public:
  Game(const std::string& lang, const test::TempDir& data) : MatchWindow(lang, data, lang) {
    ok_ = load("scene01a");
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

template <typename T>
PanelShot shootPanel(Game& g, const std::string& name, const std::vector<std::string>& buttons) {
  PanelShot shot;
  shot.panel = name;
  auto* ui = game::UIManager::Instance();
  EXPECT_NE(ui->ShowPanel<T>(), nullptr) << name;
  g.frames(75);  // the opening and the buttons' entrance run on unscaled time
  shot.picture = g.shoot(name);
  const std::string card = "PanelCanvas/" + name + "/Form/Card";
  shot.card = g.rectOf(card);
  shot.header = g.rectOf(card + "/Header");
  shot.title = g.rectOf(card + "/Header/Title");
  shot.message = g.rectOf(card + "/Message");
  for (const std::string& b : buttons) {
    shot.buttons.push_back(g.rectOf(card + "/" + b));
    shot.labels.push_back(g.rectOf(card + "/" + b + "/Label"));
  }
  ui->HidePanel<T>();
  g.world().setTimeScale(1.0);
  g.frames(45);
  return shot;
}

LanguageShots takeShots(const std::string& lang, const test::TempDir& data) {
  LanguageShots out;
  Game g(lang, data);
  EXPECT_TRUE(g.ok());
  if (!g.ok()) return out;
  out.match = g.shoot("match");
  out.panels.push_back(shootPanel<game::WinPanel>(g, "WinPanel", {"HomeBtn", "RestartBtn", "NextBtn"}));
  out.panels.push_back(shootPanel<game::LostPanel>(g, "LostPanel", {"HomeBtn", "RestartBtn"}));
  out.panels.push_back(shootPanel<game::PausePanel>(g, "PausePanel", {"HomeBtn", "RestartBtn", "ResumeBtn"}));
  return out;
}

TEST(ResultPanelsShot, ThePanelsDrawOverTheMatchInBothLanguages) {
  test::TempDir data;
  const LanguageShots en = takeShots("en", data);
  const LanguageShots zh = takeShots("zh", data);
  ASSERT_EQ(en.panels.size(), 3u);
  ASSERT_EQ(zh.panels.size(), 3u);
  for (const LanguageShots* l : {&en, &zh}) {
    for (const PanelShot& s : l->panels) {
      SCOPED_TRACE(s.panel);
      const RgbaImage& p = s.picture;
      ASSERT_FALSE(p.empty());
      // The card sits in the middle of a landscape screen, whole.
      EXPECT_NEAR(s.card.center().x, kWidth * 0.5f, 2.0f);
      EXPECT_NEAR(s.card.center().y, kHeight * 0.5f, 2.0f);
      EXPECT_GE(s.card.x, 0.0f);
      EXPECT_LE(s.card.top(), static_cast<float>(kHeight));
      // The match still shows behind the backdrop, darker.
      const Rect side{10, kHeight * 0.3f, s.card.x - 20, kHeight * 0.4f};
      const float before = meanLuminance(l->match, side);
      const float after = meanLuminance(p, side);
      EXPECT_LT(after, before * 0.75f) << "dimmed";
      EXPECT_GT(after, 0.02f) << "not blacked out";
      // The card's body is dark; its title band is coloured and carries the title's ink.
      EXPECT_LT(luminance(p.at(static_cast<int>(s.card.x + 8), static_cast<int>(s.card.y + 8))), 0.2f);
      const Color band = p.at(static_cast<int>(s.header.x + 6), static_cast<int>(s.header.center().y));
      if (s.panel == "WinPanel") {
        EXPECT_GT(band.r, band.b + 0.3f) << "gold";
        EXPECT_GT(band.g, band.b + 0.2f) << "gold";
      } else if (s.panel == "LostPanel") {
        EXPECT_GT(band.r, band.g + 0.3f) << "red";
      } else {
        EXPECT_GT(band.b, band.r + 0.2f) << "blue";
      }
      EXPECT_GT(brightPixels(p, s.title, 0.8f), 150) << "the title";
      EXPECT_GT(meanLuminance(p, s.message),
                meanLuminance(p, Rect{s.card.x + 4, s.message.y, 20, 20}) + 0.02f)
          << "the message";
      // Every button: whole inside the card, its own colour off the label, and its label's ink.
      for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        const Rect& b = s.buttons[i];
        EXPECT_GE(b.x, s.card.x);
        EXPECT_LE(b.right(), s.card.right());
        EXPECT_GT(b.width, 80.0f) << "large enough for a thumb";
        const Color c = p.at(static_cast<int>(b.x + 5), static_cast<int>(b.y + 5));
        EXPECT_GT(luminance(c), 0.2f) << "button " << i << " stands out of the card";
        EXPECT_GT(brightPixels(p, s.labels[i], 0.8f), 40) << "label " << i;
        if (i > 0) {
          EXPECT_GT(b.x, s.buttons[i - 1].right()) << "buttons side by side, apart";
        }
      }
    }
  }
  // "Victory!" and "胜利！", and so on, leave different ink.
  for (std::size_t i = 0; i < en.panels.size(); ++i)
    EXPECT_NE(inkPattern(en.panels[i].picture, en.panels[i].title, 16, 4, 0.8f),
              inkPattern(zh.panels[i].picture, zh.panels[i].title, 16, 4, 0.8f))
        << en.panels[i].panel;
  if (HasFailure()) {
    for (const LanguageShots* l : {&en, &zh})
      for (const PanelShot& s : l->panels) test::keepPicture(s.picture, s.panel + (l == &en ? "_en" : "_zh"));
  }
}

}  // namespace
}  // namespace dl
