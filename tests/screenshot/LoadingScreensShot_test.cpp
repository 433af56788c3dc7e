// The start screen and the loading screen in a real window, in English and in Chinese: with no
// picture from the host each shows its own drawn picture (not black), the bar's fill has grown
// to about its first step over it, its caption is drawn in the device's language, and the two
// languages leave different ink. A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <string>

#include "engine/console/Console.h"
#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "game/ui/LoadPanel.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::colourCount;
using test::inkPattern;
using test::meanLuminance;

struct ScreenShot {
  RgbaImage picture;
  Rect bar, fill, caption;
};

// Two and a half seconds after the host's answer the bar is past its 0.6 step.
ScreenShot shootBar(test::MatchWindow& g, const std::string& panel, const std::string& name) {
  EXPECT_TRUE(
      g.app()
          .console()
          .execute(panel == "StartPanel" ? "host reply callImgArr 1_QZT_" : "host reply callImgArr 2_QZT_")
          .ok);
  g.frames(150);
  ScreenShot s;
  s.picture = g.shoot(name);
  const std::string root = "PanelCanvas/" + panel + "/Bar";
  s.bar = g.rectOf(root);
  s.fill = g.rectOf(root + "/Fill");
  s.caption = g.rectOf(root + "/Caption");
  return s;
}

TEST(LoadingScreensShot, TheStartAndLoadingBarsDrawTheirFillAndCaptionInBothLanguages) {
  test::TempDir data;
  std::string startInk[2], loadInk[2];
  for (int l = 0; l < 2; ++l) {
    const std::string lang = l == 0 ? "en" : "zh";
    SCOPED_TRACE(lang);
    test::MatchWindow g(lang, data, lang);
    ASSERT_EQ(g.world().activeSceneName(), "start");
    const ScreenShot start = shootBar(g, "StartPanel", "start_" + lang);
    ASSERT_FALSE(start.picture.empty());
    // Then the loading screen of a panel-layer switch, from the menu back to the menu.
    g.frames(120);
    ASSERT_EQ(g.world().activeSceneName(), "menu");
    g.frames(60);
    game::LoadPanel::LoadThroughBar(g.world(), "menu");
    g.frames(2);
    const ScreenShot load = shootBar(g, "LoadPanel", "loading_" + lang);
    ASSERT_FALSE(load.picture.empty());

    for (const ScreenShot* s : {&start, &load}) {
      // The fill is past the first step of the bar, and brighter than the empty part beside it.
      EXPECT_GT(s->fill.width, s->bar.width * 0.55f);
      const Rect filled{s->bar.x + 4, s->bar.y + 2, s->bar.width * 0.4f, s->bar.height - 4};
      const Rect empty{s->bar.right() - s->bar.width * 0.2f, s->bar.y + 2, s->bar.width * 0.15f,
                       s->bar.height - 4};
      EXPECT_GT(meanLuminance(s->picture, filled), meanLuminance(s->picture, empty) + 0.1f)
          << "the fill shows";
      EXPECT_GT(brightPixels(s->picture, s->caption, 0.8f), 30) << "the caption's ink";
      // Above the caption the screen's default picture: lit and of many colours, not black.
      const float above = s->caption.top() + 4;
      const Rect picture{0, above, static_cast<float>(test::kShotWidth), test::kShotHeight - above};
      EXPECT_GT(meanLuminance(s->picture, picture), 0.2f) << "not a black screen";
      EXPECT_GE(colourCount(s->picture, picture), 12) << "a drawn picture, not a flat fill";
    }
    const Rect sky{0, test::kShotHeight - 200.0f, static_cast<float>(test::kShotWidth), 200};
    EXPECT_NE(inkPattern(start.picture, sky, 24, 6, 0.4f), inkPattern(load.picture, sky, 24, 6, 0.4f))
        << "the start and the loading screens have their own pictures";
    startInk[l] = inkPattern(start.picture, start.caption, 16, 4, 0.8f);
    loadInk[l] = inkPattern(load.picture, load.caption, 16, 4, 0.8f);
    if (HasFailure()) {
      test::keepPicture(start.picture, "StartScreen_" + lang);
      test::keepPicture(load.picture, "LoadingScreen_" + lang);
    }
  }
  // "Loading..." and "加载中..." leave different ink.
  EXPECT_NE(startInk[0], startInk[1]);
  EXPECT_NE(loadInk[0], loadInk[1]);
}

}  // namespace
}  // namespace dl
