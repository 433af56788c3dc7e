// The first-match hint strip and the frame-rate read-out in a real window: the strip's lines
// are drawn, light on its dark band, worded differently for touch and for the keyboard and in
// each language; the read-out draws its line in the bottom-left corner. A failing test leaves its
// pictures in DUSTLINE_SCREENSHOT_OUT; DUSTLINE_KEEP_SHOTS names a folder that gets every picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/console/Console.h"
#include "engine/render/RgbaImage.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

struct StripShot {
  std::string ink;  // where the strip's letters are
  int bright = 0;
  float band = 0;  // the strip's mean light
};

StripShot stripOf(test::MatchWindow& g, const RgbaImage& p) {
  const Rect r = g.rectOf("Hints/Strip");
  return {test::inkPattern(p, r, 24, 4), test::brightPixels(p, r), test::meanLuminance(p, r)};
}

void keep(const RgbaImage& p, const std::string& name, bool failed) {
  if (failed) test::keepPicture(p, name);
  if (const char* folder = std::getenv("DUSTLINE_KEEP_SHOTS")) test::keepPicture(p, name, folder);
}

TEST(HintsShot, TheStripReadsForTouchAndKeyboardInBothLanguages) {
  test::TempDir data;
  std::map<std::string, StripShot> shots;
  for (const char* lang : {"en", "zh"}) {
    for (const bool touch : {false, true}) {
      const std::string name = std::string("Hints_") + (touch ? "touch_" : "keyboard_") + lang;
      SCOPED_TRACE(name);
      test::MatchWindow g(name, data, lang);
      ASSERT_TRUE(g.load("scene01a"));
      if (touch) {
        // A finger on an empty spot of the view, where no control is.
        Console& c = g.app().console();
        EXPECT_TRUE(c.execute("touch_down 3 480 470").ok);
        g.frames(2);
        EXPECT_TRUE(c.execute("touch_up 3 480 470").ok);
        g.frames(4);
      }
      const RgbaImage p = g.shoot(name);
      ASSERT_FALSE(p.empty());
      const StripShot s = stripOf(g, p);
      std::fprintf(stderr, "%s: %d bright pixels, band %.2f\n", name.c_str(), s.bright, s.band);
      EXPECT_GT(s.bright, 300) << "two lines of light letters";
      EXPECT_LT(s.band, 0.45f) << "on a dark band, whatever lies behind it";
      EXPECT_NE(s.ink.find('#'), std::string::npos);
      shots[name] = s;
      keep(p, name, HasFailure());
    }
  }
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NE(shots["Hints_touch_en"].ink, shots["Hints_keyboard_en"].ink)
      << "the touch words are not the keys'";
  EXPECT_NE(shots["Hints_touch_zh"].ink, shots["Hints_keyboard_zh"].ink);
  EXPECT_NE(shots["Hints_keyboard_en"].ink, shots["Hints_keyboard_zh"].ink) << "the languages differ";
  EXPECT_NE(shots["Hints_touch_en"].ink, shots["Hints_touch_zh"].ink);
}

TEST(HintsShot, TheFrameRateReadOutDrawsItsLine) {
  test::TempDir data;
  test::MatchWindow g("Fps", data);
  ASSERT_TRUE(g.load("scene01a"));
  const RgbaImage off = g.shoot("fps_off");
  ASSERT_TRUE(g.app().console().execute("show_fps 1").ok);
  g.frames(40);
  const RgbaImage on = g.shoot("fps_on");
  ASSERT_FALSE(on.empty());
  const Rect panel = g.rectOf("FpsOverlay/Panel");
  EXPECT_GT(panel.width, 100.0f);
  EXPECT_LT(panel.right(), test::kShotWidth * 0.3f) << "in the bottom-left corner";
  EXPECT_LT(panel.top(), test::kShotHeight * 0.1f);
  // The letters are light green on a dark band.
  int letters = 0;
  for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.top()); ++y)
    for (int x = static_cast<int>(panel.x); x < static_cast<int>(panel.right()); ++x) {
      const Color c = on.at(x, y);
      letters += c.g > 0.8f && c.r > 0.6f && c.b < 0.85f ? 1 : 0;
    }
  EXPECT_GT(letters, 80) << "the read-out's letters";
  EXPECT_LT(test::meanLuminance(on, panel), test::meanLuminance(off, panel) + 0.15f) << "a dark band";
  keep(on, "Fps_on", HasFailure());
}

}  // namespace
}  // namespace dl
