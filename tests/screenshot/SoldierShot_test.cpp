// A soldier in each mission map, standing in front of the player start in a real window: the
// same view before and after he is there differs over a figure of a person's height and shape
// (much taller than wide) in the middle of the view, clearly set off from what is behind him.
// A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT; DUSTLINE_KEEP_SHOTS names a
// folder that gets every picture, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/RgbaImage.h"
#include "game/base/Tags.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::difference;
constexpr int kWidth = test::kShotWidth;
constexpr int kHeight = test::kShotHeight;
constexpr float kSoldierDistance = 6.0f;

struct Figure {
  int changed = 0;     // pixels that differ clearly with the soldier there
  int minY = kHeight;  // the rows he covers (with a few changed pixels each)
  int maxY = -1;
  int medianRow = 0;   // changed pixels in the median one of those rows: his width
  int centreX = 0;     // mean column of the changed pixels
  float contrast = 0;  // mean difference over the changed pixels
};

Figure figureOf(const RgbaImage& before, const RgbaImage& after) {
  constexpr float kClear = 0.15f;  // summed over r, g and b
  constexpr int kRowMinimum = 4;
  Figure f;
  double sum = 0;
  long long columns = 0;
  std::vector<int> rows;
  for (int y = 0; y < after.height; ++y) {
    int inRow = 0;
    // The weapon in hand bobs at the bottom right; the band left of it holds the soldier.
    for (int x = after.width * 25 / 100; x < after.width * 60 / 100; ++x) {
      const float d = difference(before.at(x, y), after.at(x, y));
      if (d < kClear) continue;
      ++inRow;
      sum += d;
      columns += x;
    }
    f.changed += inRow;
    if (inRow >= kRowMinimum) {
      f.minY = std::min(f.minY, y);
      f.maxY = std::max(f.maxY, y);
      rows.push_back(inRow);
    }
  }
  if (f.changed) {
    f.contrast = static_cast<float>(sum / f.changed);
    f.centreX = static_cast<int>(columns / f.changed);
  }
  if (!rows.empty()) {
    std::nth_element(rows.begin(), rows.begin() + rows.size() / 2, rows.end());
    f.medianRow = rows[rows.size() / 2];
  }
  return f;
}

TEST(SoldierShot, ASoldierInFrontOfThePlayerReadsInEachMap) {
  test::TempDir data;
  const char* keepFolder = std::getenv("DUSTLINE_KEEP_SHOTS");
  for (const char* scene : {"scene01a", "scene02a", "scene03a"}) {
    SCOPED_TRACE(scene);
    test::MatchWindow g(scene, data);
    ASSERT_TRUE(g.load(scene));
    World& w = g.world();
    SceneObject* cam = w.findWithTag(game::tags::kMainCamera);
    ASSERT_NE(cam, nullptr);
    const RgbaImage before = g.shoot(std::string(scene) + "_empty");
    ASSERT_FALSE(before.empty());

    // On the ground ahead, facing the camera.
    Vec3 ahead = cam->transform().forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    Vec3 at = cam->transform().position() + ahead * kSoldierDistance;
    at.y = 0.0f;
    SceneObject* soldier = w.service<Resources>()->instantiate("Enemies/terror01", at, lookRotation(-ahead));
    ASSERT_NE(soldier, nullptr);
    g.frames(1);
    // Held still, so the picture shows him standing rather than mid-burst.
    w.sendMessage(*soldier, "stopAttack");
    g.frames(20);
    const RgbaImage after = g.shoot(std::string(scene) + "_soldier");
    ASSERT_FALSE(after.empty());

    const Figure f = figureOf(before, after);
    const int height = f.maxY - f.minY + 1;
    std::fprintf(stderr, "%s: %d pixels changed, rows %d, median row %d, centre %d, contrast %.2f\n", scene,
                 f.changed, height, f.medianRow, f.centreX, f.contrast);
    // A 1.8 m figure 6 m away under a 60 degree view is about 140 pixels tall.
    EXPECT_GT(f.changed, kWidth * kHeight / 200) << "too little of the view shows the soldier";
    EXPECT_GT(height, 110) << "the soldier's figure is too short";
    EXPECT_LT(f.medianRow * 2, height) << "the figure is not a standing person's shape";
    // The black town is dim all over: its soldier differs least from his background (about 0.3).
    EXPECT_GT(f.contrast, 0.2f) << "the soldier does not stand out from what is behind him";
    EXPECT_NEAR(f.centreX, kWidth / 2, kWidth / 20) << "the soldier is not in the middle of the view";
    if (HasFailure()) {
      test::keepPicture(before, std::string("Soldier_") + scene + "_empty");
      test::keepPicture(after, std::string("Soldier_") + scene);
    }
    if (keepFolder) {
      test::keepPicture(before, std::string("Soldier_") + scene + "_empty", keepFolder);
      test::keepPicture(after, std::string("Soldier_") + scene, keepFolder);
    }
  }
}

}  // namespace
}  // namespace dl
