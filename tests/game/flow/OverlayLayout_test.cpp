// The in-match overlay laid over itself: on every screen shape from 4:3 to 21:9 and for either
// hand, no two of its controls, HUD texts, the walking stick and the corner map cover each other,
// each is whole on the screen, and no control sits over the middle of the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/InputEvents.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "game/match/ControlSettings.h"
#include "tests/support/ArmsOnScreen.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/OverlayParts.h"

namespace game {
namespace {

TEST(OverlayLayout, NoTwoPartsOverlapOnAnyScreenShapeForEitherHand) {
  test::MatchFixture m("scene01a");
  ASSERT_TRUE(m.loaded());
  dl::Screen* screen = m.world().service<dl::Screen>();
  ASSERT_NE(screen, nullptr);
  // The settings button waits hidden for its panel; shown, it must be clear of the rest too.
  m.world().findByPath("PanelCanvas/GamePanel/Form/settingBtn", true)->setActive(true);
  struct Size {
    const char* name;
    int w, h;
  };
  const Size sizes[] = {{"4:3", 1024, 768},     {"16:10", 1280, 800}, {"16:9", 1280, 720},
                        {"19.5:9", 2340, 1080}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}};
  for (const bool leftHanded : {false, true}) {
    ControlSettings settings = ControlSettings::Current();
    settings.leftHanded = leftHanded;
    ControlSettings::Apply(m.world(), settings);
    for (const Size& s : sizes) {
      SCOPED_TRACE(std::string(s.name) + (leftHanded ? " left-handed" : " right-handed"));
      screen->width = s.w;
      screen->height = s.h;
      m.frames(2);
      std::vector<test::OverlayPart> parts = test::overlayControls(m.world());
      EXPECT_GE(parts.size(), 8u) << "the panel's six buttons and the screen layer's two";
      for (const char* hud : {"Canvas/TextLevel", "Canvas/TextScore", "Canvas/ImageHP", "Canvas/TextEnemy",
                              "Canvas/TextAmmo", "Canvas/Move"}) {
        const dl::SceneObject* o = m.world().find(hud);
        ASSERT_NE(o, nullptr) << hud;
        parts.push_back({hud, o->getComponent<dl::RectTransform>()->rect()});
      }
      const dl::Minimap* map = m.world().findObjectOfType<dl::Minimap>();
      ASSERT_NE(map, nullptr);
      parts.push_back({"the corner map", map->lastWindow()});
      // Where the fight is read: round the crosshair, a tenth of the height up and down and a
      // quarter either side. No control may sit over it (the HUD's texts keep to the edges).
      const float h = static_cast<float>(s.h);
      const dl::Rect aimZone{0.5f * s.w - 0.25f * h, 0.4f * h, 0.5f * h, 0.2f * h};
      for (const test::OverlayPart& control : test::overlayControls(m.world()))
        EXPECT_FALSE(test::overlaps(control.rect, aimZone))
            << control.path << " covers the middle of the view";
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const dl::Rect& r = parts[i].rect;
        EXPECT_FALSE(r.empty()) << parts[i].path;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.right() <= s.w + 0.5f && r.top() <= s.h + 0.5f)
            << parts[i].path << " stays on the screen";
        for (std::size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_FALSE(test::overlaps(r, parts[j].rect)) << parts[i].path << " and " << parts[j].path;
      }
    }
  }
  ControlSettings::Apply(m.world(), ControlSettings::Read(m.world()));
}

}  // namespace
}  // namespace game
