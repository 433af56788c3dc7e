// The three mission maps in a real window, seen from the player start: each draws its place
// (geometry under the horizon, not a flat fill), the villa and the city under a blue sky, the
// black town under a dark smoky one, darker all over than the city, with its fires glowing.
// A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/console/Console.h"
#include "engine/core/World.h"
#include "engine/render/RgbaImage.h"
#include "game/GameInstall.h"
#include "game/base/Static.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr double kFrame = 1.0 / 60.0;

float luminance(const Color& c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

RgbaImage shotOf(const std::string& scene, const test::TempDir& data) {
  game::Static::restoreStartValues();
  game::WeaponManager::currentIndexWeapon = 0;
  Options o;
  o.width = kWidth;
  o.height = kHeight;
  o.dataDir = (data.path() / scene).string();
  o.freshData = true;
  o.lang = "en";
  o.seed = 7;
  Application app(o);
  EXPECT_TRUE(app.ok());
  if (!app.ok()) return {};
  game::install(app.world(), app.console());
  World& w = app.world();
  w.loadSceneNow(w.buildOrder().front());
  for (int i = 0; i < 3; ++i) app.step(kFrame);
  EXPECT_TRUE(w.loadSceneNow(scene)) << scene;
  // Long enough for the fires' flames to rise.
  for (int i = 0; i < 60; ++i) app.step(kFrame);
  const std::string file = (data.path() / (scene + ".png")).string();
  EXPECT_TRUE(app.console().execute("screenshot " + file).ok);
  for (int i = 0; i < 3 && !std::filesystem::exists(file); ++i) app.step(kFrame);
  auto picture = loadRgbaImage(file);
  return picture ? std::move(*picture) : RgbaImage{};
}

struct Looks {
  float meanLight = 0;     // the whole frame
  float groundSpread = 0;  // of the light in the middle band just under the horizon
  Color sky;               // high in the middle, above everything
  int flames = 0;          // bright orange pixels in the view, clear of the HUD's buttons
};

Looks looksOf(const RgbaImage& p) {
  Looks l;
  double sum = 0;
  int n = 0;
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width; x += 2, ++n) sum += luminance(p.at(x, y));
  l.meanLight = static_cast<float>(sum / n);
  // The buttons sit on the right and the stick bottom left; the view between is the world's.
  for (int y = p.height * 30 / 100; y < p.height * 75 / 100; ++y)
    for (int x = p.width * 25 / 100; x < p.width * 68 / 100; ++x) {
      const Color c = p.at(x, y);
      if (c.r > 0.9f && c.g > 0.5f && c.g < 0.85f && c.b < 0.35f) ++l.flames;
    }
  double s = 0, s2 = 0;
  int m = 0;
  for (int y = p.height * 35 / 100; y < p.height / 2; ++y)
    for (int x = p.width * 30 / 100; x < p.width * 70 / 100; ++x, ++m) {
      const double v = luminance(p.at(x, y));
      s += v;
      s2 += v * v;
    }
  l.groundSpread = static_cast<float>(std::sqrt(std::max(0.0, s2 / m - (s / m) * (s / m))));
  l.sky = p.at(p.width / 2, p.height * 92 / 100);
  return l;
}

void keep(const RgbaImage& p, const std::string& name) {
  const std::string file = std::string(DUSTLINE_SCREENSHOT_OUT) + "/" + name + ".png";
  if (!p.empty() && savePng(p, file)) std::fprintf(stderr, "picture of the failure: %s\n", file.c_str());
}

TEST(MissionMapShot, EachMapReadsAsItsPlace) {
  test::TempDir data;
  struct Map {
    const char* scene;
    bool blueSky;
    bool fires;
  };
  const Map maps[] = {{"scene01a", true, false}, {"scene02a", true, false}, {"scene03a", false, true}};
  Looks city;
  for (const Map& m : maps) {
    const RgbaImage p = shotOf(m.scene, data);
    ASSERT_FALSE(p.empty()) << m.scene;
    const Looks l = looksOf(p);
    EXPECT_GT(l.groundSpread, 0.03f) << m.scene << ": the view under the horizon is one flat colour";
    if (m.blueSky) {
      EXPECT_GT(l.sky.b, l.sky.r + 0.1f) << m.scene << ": the sky is not blue";
    } else {
      EXPECT_LT(luminance(l.sky), 0.3f) << m.scene << ": the sky is not dark";
      EXPECT_GE(l.sky.r, l.sky.b) << m.scene << ": the sky is not smoky brown";
    }
    if (m.fires) {
      EXPECT_GT(l.flames, 4) << m.scene << ": no fire glows in the view";
    }
    if (std::string(m.scene) == "scene02a") city = l;
    if (std::string(m.scene) == "scene03a") {
      EXPECT_LT(l.meanLight, city.meanLight * 0.6f) << "the black town is not darker than the city";
    }
    if (HasFailure()) keep(p, std::string("MissionMap_") + m.scene);
  }
}

}  // namespace
}  // namespace dl
