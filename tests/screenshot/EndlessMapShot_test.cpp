// The six endless maps in a real window: each draws its place, a terrorist and a zombie stand
// out in front of the player, the boss charges in with its health bar floating over it, and the
// corner map shows the three as dots in their colours. A failing test leaves its pictures in
// DUSTLINE_SCREENSHOT_OUT; DUSTLINE_KEEP_SHOTS names a folder that gets every picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Tags.h"
#include "game/enemies/AIBigBoss.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::difference;
using test::luminance;

// Pixels of the view's middle band that differ clearly between two pictures.
int changedInView(const RgbaImage& before, const RgbaImage& after) {
  int n = 0;
  for (int y = after.height * 20 / 100; y < after.height * 80 / 100; ++y)
    for (int x = after.width * 20 / 100; x < after.width * 65 / 100; ++x)
      if (difference(before.at(x, y), after.at(x, y)) > 0.15f) ++n;
  return n;
}

float groundSpread(const RgbaImage& p) {
  double s = 0, s2 = 0;
  int m = 0;
  for (int y = p.height * 35 / 100; y < p.height / 2; ++y)
    for (int x = p.width * 30 / 100; x < p.width * 70 / 100; ++x, ++m) {
      const double v = luminance(p.at(x, y));
      s += v;
      s2 += v * v;
    }
  return static_cast<float>(std::sqrt(std::max(0.0, s2 / m - (s / m) * (s / m))));
}

// Of the rectangle, the share of pixels that are clearly red.
float redShare(const RgbaImage& p, const Rect& r) {
  int red = 0, all = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.top()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      const Color c = p.at(x, y);
      ++all;
      red += c.r > 0.6f && c.g < 0.3f && c.b < 0.3f ? 1 : 0;
    }
  return all ? static_cast<float>(red) / static_cast<float>(all) : 0.0f;
}

TEST(EndlessMapShot, EachMapWithItsEnemiesTheBossBarAndTheCornerMap) {
  test::TempDir data;
  const char* keepFolder = std::getenv("DUSTLINE_KEEP_SHOTS");
  for (const char* scene : {"scene01b", "scene02b", "scene03b", "scene04b", "scene05b", "scene06b"}) {
    SCOPED_TRACE(scene);
    test::MatchWindow g(scene, data);
    ASSERT_TRUE(g.load(scene));
    World& w = g.world();
    SceneObject* cam = w.findWithTag(game::tags::kMainCamera);
    ASSERT_NE(cam, nullptr);
    const RgbaImage before = g.shoot(std::string(scene) + "_empty");
    ASSERT_FALSE(before.empty());
    EXPECT_GT(groundSpread(before), 0.03f) << "the view under the horizon is one flat colour";

    // On the ground ahead: a terrorist a little left, a zombie a little right, the boss behind.
    Vec3 ahead = cam->transform().forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const Vec3 right = glm::normalize(glm::cross(ahead, kUp)) * -1.0f;
    Vec3 feet = cam->transform().position();
    feet.y = 0.0f;
    auto* res = w.service<Resources>();
    SceneObject* terrorist =
        res->instantiate("Enemies/Terrorist", feet + ahead * 9.0f - right * 2.5f, lookRotation(-ahead));
    SceneObject* zombie =
        res->instantiate("Enemies/Zombie", feet + ahead * 9.0f + right * 2.5f, lookRotation(-ahead));
    ASSERT_NE(terrorist, nullptr);
    ASSERT_NE(zombie, nullptr);
    SceneObject* boss = w.findByPath("BigBoss", true);
    ASSERT_NE(boss, nullptr) << "every endless map holds the boss";
    boss->transform().setPositionAndRotation(feet + ahead * 20.0f, lookRotation(-ahead));
    boss->setActive(true);
    g.frames(1);
    // Held still, standing: the pictures show them rather than a fight.
    w.sendMessage(*terrorist, "stopAttack");
    w.sendMessage(*zombie, "stopAttack");
    g.frames(12);
    const RgbaImage after = g.shoot(std::string(scene) + "_enemies");
    ASSERT_FALSE(after.empty());

    const int changed = changedInView(before, after);
    std::fprintf(stderr, "%s: %d pixels of the view changed\n", scene, changed);
    // Two 1.8 m figures 9 m away and the 2.6 m boss at 20 m cover about 1 % of the picture.
    EXPECT_GT(changed, test::kShotWidth * test::kShotHeight / 120) << "the three enemies barely show";

    // The boss bar: over the boss, its fill red and full.
    auto* ai = boss->getComponent<game::AIBigBoss>();
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(ai->hBar && ai->hBar->activeInHierarchy()) << "the bar shows over a boss 20 m away";
    const Transform* fill = ai->hBar->transform().child(0);
    ASSERT_NE(fill, nullptr);
    const auto* fillRect = fill->object().getComponent<RectTransform>();
    ASSERT_NE(fillRect, nullptr);
    const Rect bar = fillRect->rect();
    EXPECT_GT(bar.width, 10.0f);
    EXPECT_GT(redShare(after, bar), 0.6f) << "the red fill";
    EXPECT_GT(bar.center().y, test::kShotHeight * 0.1f);

    // The corner map: a dot per enemy in its marker's colour.
    auto* map = w.findObjectOfType<Minimap>();
    ASSERT_NE(map, nullptr);
    int seen = 0;
    for (const MinimapBlip& b : map->blips()) {
      const Color want = b.marker->color;
      const Color got = after.at(static_cast<int>(b.center.x), static_cast<int>(b.center.y));
      EXPECT_LT(difference(want, got), 0.45f) << "a marker drawn in its colour";
      ++seen;
    }
    EXPECT_GE(seen, 3) << "terrorist, zombie and boss on the corner map";
    const Rect window = map->lastWindow();
    EXPECT_GT(window.width, 60.0f);

    const std::string name = std::string("EndlessMap_") + scene;
    if (HasFailure()) {
      test::keepPicture(before, name + "_empty");
      test::keepPicture(after, name);
    }
    if (keepFolder) test::keepPicture(after, name, keepFolder);
  }
}

}  // namespace
}  // namespace dl
