// The normal frame path (sky last at the far plane, opaque meshes near to far, light summed per
// vertex) must draw the picture the old path drew, so no speed comes from drawing less. A stored
// reference picture would differ from driver to driver; instead the same frame, with nothing
// stepped in between, is drawn once through the debug switch that keeps the old path and once
// through the normal one, and the two are compared pixel by pixel. The render scale's pictures
// are judged against the full-size one of the same frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"
#include "tests/screenshot/MatchWindow.h"
#include "tests/screenshot/YardScene.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

struct Comparison {
  double meanDifference = 0.0;  // per channel, 0..1
  double changedShare = 0.0;    // pixels with a channel off by more than two 8-bit steps
  int worst = 0;                // the largest channel difference in 8-bit steps
};

Comparison compare(const RgbaImage& a, const RgbaImage& b) {
  Comparison c;
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) {
    c.meanDifference = 1.0;
    c.changedShare = 1.0;
    return c;
  }
  long long sum = 0, changed = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int pixelWorst = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const int d = std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k]));
      sum += d;
      pixelWorst = std::max(pixelWorst, d);
    }
    c.worst = std::max(c.worst, pixelWorst);
    if (pixelWorst > 2) ++changed;
  }
  const double pixels = static_cast<double>(a.rgba.size() / 4);
  c.meanDifference = static_cast<double>(sum) / (pixels * 3.0 * 255.0);
  c.changedShare = static_cast<double>(changed) / pixels;
  return c;
}

// Coplanar faces of different meshes may resolve the other way round once the order changes,
// which flips a scattering of edge pixels; anything more is a different picture.
constexpr double kSamePictureShare = 0.003;
constexpr double kSamePictureMean = 0.002;

::testing::AssertionResult samePicture(const RgbaImage& reference, const RgbaImage& got) {
  const Comparison c = compare(reference, got);
  if (c.changedShare <= kSamePictureShare && c.meanDifference <= kSamePictureMean)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << c.changedShare * 100.0 << "% of the pixels changed, mean difference " << c.meanDifference
         << ", worst " << c.worst << " steps";
}

// Draws the world's current frame once more (nothing is stepped) and reads it back.
RgbaImage redraw(Renderer& renderer) {
  renderer.drawFrame();
  RgbaImage p;
  EXPECT_TRUE(renderer.capture(p));
  return p;
}

void keepOnFailure(const RgbaImage& reference, const RgbaImage& got, const std::string& name) {
  if (!::testing::Test::HasFailure()) return;
  test::keepPicture(reference, name + "-reference");
  test::keepPicture(got, name);
}

class FramePathYard : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.title = "Dustline frame path test";
    o.width = test::kShotWidth;
    o.height = test::kShotHeight;
    o.vsync = false;
    ASSERT_TRUE(window.open(o)) << window.lastError();
    window.attach(world);
    RendererOptions ro;
    ro.window = &window;
    renderer = std::make_unique<Renderer>(world, ro);
    ASSERT_FALSE(renderer->headless());
    yard = test::buildYard(world);
    renderer->applySceneSettings(world.activeScene());
    world.tick(1.0 / 60.0);
  }
  void TearDown() override {
    renderer.reset();
    window.detach();
    window.close();
  }

  World world;
  Window window;
  std::unique_ptr<Renderer> renderer;
  test::Yard yard;
};

TEST_F(FramePathYard, NormalPathDrawsTheReferencePicture) {
  renderer->setReferencePath(true);
  const RgbaImage reference = redraw(*renderer);
  renderer->setReferencePath(false);
  const RgbaImage got = redraw(*renderer);
  EXPECT_TRUE(samePicture(reference, got));
  keepOnFailure(reference, got, "frame-path-yard");
}

TEST_F(FramePathYard, ScaledViewKeepsThePictureAndTheOverlaySharp) {
  const Vec3 marker = yard.camera->worldToScreenPoint(yard.markerCenter);
  ASSERT_GT(marker.z, 0.0f);
  // A one-pixel white line over the view: drawn at full size it stays one pixel wide.
  const int lineX = 200;
  UiDrawList& ui = renderer->ui();
  auto withLine = [&] {
    ui.clear();
    ui.addRect(Vec2(lineX, 100), Vec2(lineX + 1, 300), Color(1.0f));
  };
  withLine();
  const RgbaImage full = redraw(*renderer);
  for (const float scale : {0.5f, 0.25f}) {
    SCOPED_TRACE(scale);
    renderer->setRenderScale(scale);
    withLine();
    const RgbaImage scaled = redraw(*renderer);
    ASSERT_EQ(scaled.width, full.width);
    ASSERT_EQ(scaled.height, full.height);
    // The same scene, softer: on average close to the full picture, the red marker where it was.
    EXPECT_LT(compare(full, scaled).meanDifference, 0.04);
    const Color red = scaled.at(static_cast<int>(marker.x), static_cast<int>(marker.y));
    EXPECT_GT(red.r, 0.7f);
    EXPECT_LT(red.g, 0.3f);
    for (int y = 120; y < 280; y += 40) {
      EXPECT_EQ(scaled.at(lineX, y).r, 1.0f) << y;
      // Its neighbours are the (softened) scene, not the line smeared over them.
      for (const int x : {lineX - 1, lineX + 1})
        EXPECT_LT(test::difference(scaled.at(x, y), full.at(x, y)), 0.06f)
            << "the overlay was scaled with the view at " << x << ", " << y;
    }
    keepOnFailure(full, scaled, "render-scale");
  }
}

// The maps as a player sees them: the HUD, the held weapon's camera, point lights, enemies.
TEST(FramePathMaps, NormalPathDrawsTheReferencePicture) {
  test::TempDir data;
  test::MatchWindow w("frame-path", data);
  ASSERT_TRUE(w.ok());
  for (const char* map : {"scene01a", "scene03a", "scene02b"}) {
    SCOPED_TRACE(map);
    ASSERT_TRUE(w.load(map, 90));
    Renderer* renderer = w.world().service<Renderer>();
    ASSERT_NE(renderer, nullptr);
    renderer->setReferencePath(true);
    const RgbaImage reference = redraw(*renderer);
    renderer->setReferencePath(false);
    const RgbaImage got = redraw(*renderer);
    EXPECT_TRUE(samePicture(reference, got));
    keepOnFailure(reference, got, std::string("frame-path-") + map);
  }
}

}  // namespace
}  // namespace dl
