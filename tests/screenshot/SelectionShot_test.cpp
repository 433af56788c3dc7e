// The four selection screens in a real window, in English and in Chinese: every screen fits a
// landscape phone screen, the gun cards show their drawn guns and the map cards the map's drawn
// plan (not a flat colour), the map name, coin balance, prices and level numbers leave ink, locks
// darken what they cover, and the titles differ by language. A failing test leaves its pictures
// in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::brightPixels;
using test::colourCount;
using test::inkPattern;
using test::meanLuminance;
constexpr int kWidth = test::kShotWidth;
// Threshold for the titles and the coin balance, set below the 0.8 that the button labels, prices
// and names must reach.
constexpr float kGoldInk = 0.6f;

// One screen's picture with the rectangles measured on it, kept together so that the checks can
// run after the window that drew them is gone.
struct ScreenShot {
  RgbaImage picture;
  // Keyed by the object's full path in the scene, exactly as listed in takeShots; the test reads
  // them with at(), which throws for a path that was not listed.
  std::map<std::string, Rect> rects;
};

using test::inside;

// Opens one window for the language, loads each scene in turn and returns the results by scene
// name. The window is local, so it closes on return and the English one is gone before the Chinese
// one opens.
std::map<std::string, ScreenShot> takeShots(const std::string& lang, const test::TempDir& data) {
  std::map<std::string, ScreenShot> out;
  test::MatchWindow g(lang, data, lang);
  EXPECT_TRUE(g.ok());
  if (!g.ok()) return out;
  // A path the test looks up must be listed here under its scene. The map is sorted, so the scenes
  // load as selectlevel, selectmap, selectmapmission, selectweapon, whatever order they are
  // written in.
  const std::map<std::string, std::vector<std::string>> paths = {
      {"selectweapon",
       {"Canvas/Title", "Canvas/Coins/Text", "Canvas/Play", "Canvas/Back", "Canvas/Panel/Image/Image/Gun0",
        "Canvas/Panel/Image/Image/Gun5", "Canvas/Panel/Image/Image/Gun0/Owned",
        "Canvas/Panel/Image/Image/Gun1/Price/Text", "Canvas/Panel/Image/Image/Gun0/Picture",
        "Canvas/Panel/Image/Image/Gun1/Picture", "Canvas/Panel/Image/Image/Gun2/Picture",
        "Canvas/Panel/Image/Image/Gun3/Picture", "Canvas/Panel/Image/Image/Gun4/Picture",
        "Canvas/Panel/Image/Image/Gun5/Picture"}},
      {"selectmap",
       {"Canvas/Title/Name", "Canvas/Title/Coins", "Canvas/Group1/GroupMap/Map0", "Canvas/Group1/Group1Text",
        "Canvas/Group1/Prev", "Canvas/Group1/Next", "Canvas/Play", "Canvas/Back"}},
      {"selectmapmission",
       {"Canvas/Title", "Canvas/Group1/GroupMap/Map0", "Canvas/Group1/GroupText", "Canvas/Group1/Prev",
        "Canvas/Group1/Next", "Canvas/Play", "Canvas/Back"}},
      {"selectlevel",
       {"Canvas/Title", "Canvas/Image/Panel/GameObject/Level1", "Canvas/Image/Panel/GameObject/Level2",
        "Canvas/Image/Panel/GameObject/Level12", "Canvas/Back"}},
  };
  for (const auto& [scene, wanted] : paths) {
    // A scene that fails to load gets no entry, so the test's count of four screens catches it.
    if (!g.load(scene, 20)) continue;
    ScreenShot& s = out[scene];
    s.picture = g.shoot(lang + "-" + scene);
    // SELECTION_SHOTS names a folder that gets every picture, whether or not the test passes.
    if (std::getenv("SELECTION_SHOTS"))
      test::keepPicture(s.picture, lang + "-" + scene, std::getenv("SELECTION_SHOTS"));
    // Measured while this scene is still loaded, so the rectangles belong to the picture just
    // taken.
    for (const std::string& path : wanted) s.rects[path] = g.rectOf(path);
  }
  return out;
}

TEST(SelectionShot, TheSelectionScreensDrawInBothLanguages) {
  test::TempDir data;
  auto en = takeShots("en", data);
  auto zh = takeShots("zh", data);
  for (auto* shots : {&en, &zh}) {
    // Has to stop the test here: the at() calls below would throw if a screen were absent.
    ASSERT_EQ(shots->size(), 4u);
    for (auto& [scene, s] : *shots) {
      SCOPED_TRACE(scene);
      const RgbaImage& p = s.picture;
      ASSERT_FALSE(p.empty());
      for (const auto& [path, r] : s.rects) EXPECT_TRUE(inside(r)) << path << " on screen";
      for (const char* b : {"Canvas/Play", "Canvas/Back", "Canvas/Group1/Prev", "Canvas/Group1/Next"}) {
        // The screens do not share all four buttons: selectlevel lists only Back, and selectweapon
        // has no Prev or Next.
        const auto it = s.rects.find(b);
        if (it == s.rects.end()) continue;
        EXPECT_GT(it->second.width, 40.0f) << b << " large enough for a thumb";
        EXPECT_GT(brightPixels(p, it->second, 0.8f), 20) << b << "'s label";
      }
    }
    const ScreenShot& weapon = shots->at("selectweapon");
    EXPECT_GT(brightPixels(weapon.picture, weapon.rects.at("Canvas/Title"), kGoldInk), 150) << "weapon title";
    EXPECT_GT(brightPixels(weapon.picture, weapon.rects.at("Canvas/Coins/Text"), kGoldInk), 10) << "coins";
    EXPECT_GT(brightPixels(weapon.picture, weapon.rects.at("Canvas/Panel/Image/Image/Gun1/Price/Text"), 0.8f),
              20)
        << "a price";
    EXPECT_GT(brightPixels(weapon.picture, weapon.rects.at("Canvas/Panel/Image/Image/Gun0/Owned"), 0.8f), 20)
        << "the owned mark";
    // Each gun card shows its gun's picture over the card's flat colour, and no two are alike.
    const Rect card0 = weapon.rects.at("Canvas/Panel/Image/Image/Gun0");
    // A sample of the bare card to compare the gun with: 12 pixels wide, 4 in from the left edge,
    // over the middle fifth of the height. On a card 200 high it starts 80 from the card's y and
    // covers 40.
    const Rect cardStrip{card0.x + 4, card0.y + card0.height * 0.4f, 12, card0.height * 0.2f};
    std::vector<std::string> shapes;
    for (int i = 0; i < 6; ++i) {
      const std::string path = "Canvas/Panel/Image/Image/Gun" + std::to_string(i) + "/Picture";
      SCOPED_TRACE(path);
      const Rect r = weapon.rects.at(path);
      EXPECT_GT(r.width, 80.0f) << "a picture large enough to tell the gun by";
      EXPECT_GE(colourCount(weapon.picture, r), 3) << "a drawn gun, not a flat block";
      EXPECT_GT(meanLuminance(weapon.picture, r), meanLuminance(weapon.picture, cardStrip) + 0.03f)
          << "grey metal and wood over the dark card";
      // The threshold is far below the one for text, because the guns are drawn in greys and
      // browns rather than bright ink.
      shapes.push_back(inkPattern(weapon.picture, r, 16, 8, 0.25f));
    }
    // Starting b at a + 1 compares each pair once and no gun with itself: 15 pairs for six guns.
    for (std::size_t a = 0; a < shapes.size(); ++a)
      for (std::size_t b = a + 1; b < shapes.size(); ++b)
        EXPECT_NE(shapes[a], shapes[b]) << a << " and " << b;
    for (const char* scene : {"selectmap", "selectmapmission"}) {
      SCOPED_TRACE(scene);
      const ScreenShot& m = shots->at(scene);
      const Rect card = m.rects.at("Canvas/Group1/GroupMap/Map0");
      EXPECT_GT(card.width, kWidth * 0.3f) << "a large card";
      EXPECT_GE(colourCount(m.picture, card), 4) << "the map's plan, not a flat colour";
      // The two map screens name this text object differently. The std::string makes == compare
      // characters; two bare char pointers would compare addresses.
      const std::string name =
          std::string(scene) == "selectmap" ? "Canvas/Group1/Group1Text" : "Canvas/Group1/GroupText";
      EXPECT_GT(brightPixels(m.picture, m.rects.at(name), 0.8f), 40) << "the map name";
    }
    const ScreenShot& level = shots->at("selectlevel");
    const Rect open = level.rects.at("Canvas/Image/Panel/GameObject/Level1");
    const Rect locked = level.rects.at("Canvas/Image/Panel/GameObject/Level2");
    EXPECT_GT(brightPixels(level.picture, open, 0.8f), 30) << "level 1's number";
    // Relative to the open level, so it does not depend on the absolute brightness: if level 1
    // averages 0.4, level 2 must stay below 0.3.
    EXPECT_LT(meanLuminance(level.picture, locked), meanLuminance(level.picture, open) * 0.75f)
        << "locked darker";
  }
  // The same gun pictures in both languages.
  for (int i = 0; i < 6; ++i) {
    const std::string path = "Canvas/Panel/Image/Image/Gun" + std::to_string(i) + "/Picture";
    // Each picture is read through its own language's rectangle, so only the drawing is compared.
    EXPECT_EQ(inkPattern(en.at("selectweapon").picture, en.at("selectweapon").rects.at(path), 16, 8, 0.25f),
              inkPattern(zh.at("selectweapon").picture, zh.at("selectweapon").rects.at(path), 16, 8, 0.25f))
        << path;
  }
  // The same map card in both languages, different titles and names.
  EXPECT_EQ(
      colourCount(en.at("selectmap").picture, en.at("selectmap").rects.at("Canvas/Group1/GroupMap/Map0")),
      colourCount(zh.at("selectmap").picture, zh.at("selectmap").rects.at("Canvas/Group1/GroupMap/Map0")));
  // selectmap is left out because it lists Canvas/Title/Name instead of Canvas/Title; its map name
  // is compared below.
  for (const char* scene : {"selectweapon", "selectmapmission", "selectlevel"}) {
    // The English rectangle is used on both pictures, so a difference must come from the pixels
    // and not from a title box of another size or place.
    const Rect r = en.at(scene).rects.at("Canvas/Title");
    EXPECT_NE(inkPattern(en.at(scene).picture, r, 24, 4, kGoldInk),
              inkPattern(zh.at(scene).picture, r, 24, 4, kGoldInk))
        << scene << " title by language";
  }
  // Again one rectangle for both languages, for the same reason as the titles.
  const Rect name = en.at("selectmap").rects.at("Canvas/Group1/Group1Text");
  EXPECT_NE(inkPattern(en.at("selectmap").picture, name, 24, 3),
            inkPattern(zh.at("selectmap").picture, name, 24, 3))
      << "HmoTwn and 汉普顿";
}

}  // namespace
}  // namespace dl
