// The three mission maps in a real window, seen from the player start: each draws its place
// (geometry under the horizon, not a flat fill), the villa and the city under a blue sky, the
// black town under a dark smoky one, darker all over than the city, with its fires glowing.
// A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/RgbaImage.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

using test::luminance;

RgbaImage shotOf(const std::string& scene, const test::TempDir& data) {
  test::MatchWindow g(scene, data);
  // Long enough for the fires' flames to rise.
  if (!g.load(scene, 60)) return {};
  return g.shoot(scene);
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
    if (HasFailure()) test::keepPicture(p, std::string("MissionMap_") + m.scene);
  }
}

}  // namespace
}  // namespace dl
