// The desktop host's overlay drawn by the real GL back-end over the fixture yard: the rewarded
// video covers the game with its countdown and buttons, and toasts in English and in Chinese
// sit near the bottom with their glyphs on screen. A failing test leaves its picture in
// DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include "engine/app/HostOverlay.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/screenshot/YardScene.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

float luminance(const Color& c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class OverlayShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.title = "Dustline overlay screenshot test";
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    ASSERT_TRUE(window.open(o)) << "no window, so no screenshot test: " << window.lastError();
    window.attach(world);
    // The UI fills its draw list before the renderer draws it.
    ui = std::make_unique<UiSystem>(world);
    RendererOptions ro;
    ro.window = &window;
    ro.screenshotFolder = shots.path().string();
    renderer = std::make_unique<Renderer>(world, ro);
    ASSERT_FALSE(renderer->headless()) << "the GL back-end did not start";
    test::buildYard(world);
    renderer->applySceneSettings(world.activeScene());
    overlay = std::make_unique<HostOverlay>(world);
  }

  void TearDown() override {
    if (HasFailure() && !last.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      const std::string file = std::string(DUSTLINE_SCREENSHOT_OUT) + "/" + info->name() + ".png";
      if (savePng(last, file)) std::fprintf(stderr, "picture of the failure: %s\n", file.c_str());
    }
    overlay.reset();
    renderer.reset();
    ui.reset();
    window.detach();
    window.close();
  }

  // Runs a frame of `seconds` and reads it back before presenting it.
  const RgbaImage& shoot(double seconds = 1.0 / 60.0) {
    window.pumpEvents(queue);
    queue.clear();
    world.tick(seconds);
    overlay->update(world);
    EXPECT_TRUE(renderer->capture(last));
    window.swap();
    return last;
  }

  Rect rectOf(const char* path) {
    ui->layout();
    return overlay->root()->transform().find(path)->object().getComponent<RectTransform>()->rect();
  }
  Color at(float x, float y) const { return last.at(static_cast<int>(x), static_cast<int>(y)); }
  // Pixels inside `r` brighter than `threshold`: the glyphs of a light text on a dark ground.
  int brightPixels(const Rect& r, float threshold = 0.75f) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (x >= 0 && y >= 0 && x < last.width && y < last.height && luminance(last.at(x, y)) > threshold)
          ++n;
    return n;
  }

  World world;
  Window window;
  PlatformEventQueue queue;
  test::TempDir shots;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<HostOverlay> overlay;
  RgbaImage last;
};

TEST_F(OverlayShotTest, RewardedVideoCoversTheGameWithItsCountdownAndButtons) {
  shoot();
  const Color skyBefore = at(kWidth * 0.5f, kHeight - 5.0f);
  ASSERT_GT(luminance(skyBefore), 0.3f) << "the yard's sky is behind";
  overlay->showVideo("Coins", DesktopHost::kVideoSeconds, [](bool) {});
  shoot();
  for (const Vec2 corner : {Vec2(5, 5), Vec2(kWidth - 5, 5), Vec2(5, kHeight - 5)})
    EXPECT_LT(luminance(at(corner.x, corner.y)), 0.12f) << "dark at " << corner.x << ", " << corner.y;
  const Rect count = rectOf("Video/Countdown");
  EXPECT_GT(brightPixels(count), 400) << "the countdown's digits";
  const Rect close = rectOf("Video/Close");
  const Color closeColor = at(close.x + 6, close.y + 6);  // off the label
  EXPECT_NEAR(closeColor.r, 0.32f, 0.03f);
  EXPECT_NEAR(closeColor.b, 0.37f, 0.03f);
  EXPECT_GT(brightPixels(close), 50) << "the word Close";
  // Where the Collect button comes up (laid out only once shown).
  const Vec2 collectAt(kWidth * 0.5f, kHeight * 0.28f - 30.0f);
  EXPECT_LT(luminance(at(collectAt.x, collectAt.y)), 0.12f) << "no Collect before the end";

  shoot(DesktopHost::kVideoSeconds + 0.1);
  ASSERT_TRUE(overlay->videoFinished());
  shoot();
  const Rect collect = rectOf("Video/Collect");
  ASSERT_TRUE(collect.contains(collectAt));
  const Color green = at(collect.x + 6, collect.y + 6);
  EXPECT_GT(green.g, green.r + 0.25f) << "the Collect button is up";
  EXPECT_LT(luminance(at(close.x + 6, close.y + 6)), 0.12f) << "Close is gone";

  overlay->collectVideo();
  shoot();
  EXPECT_NEAR(luminance(at(kWidth * 0.5f, kHeight - 5.0f)), luminance(skyBefore), 0.03f) << "the game again";
}

TEST_F(OverlayShotTest, ToastsInEnglishAndChineseShowTheirGlyphsNearTheBottom) {
  for (const char* text : {"Not enough coins", "金币不足，请观看视频"}) {
    SCOPED_TRACE(text);
    overlay->showToast(text, DesktopHost::kToastSeconds);
    shoot();
    const Rect strip = rectOf("Toast");
    EXPECT_NEAR(strip.x + strip.width * 0.5f, kWidth * 0.5f, 1.5f);
    EXPECT_LT(strip.y + strip.height, kHeight * 0.35f) << "near the bottom";
    // The strip darkens the yard; the text on it is light.
    EXPECT_LT(luminance(at(strip.x + 4, strip.y + 4)), 0.25f);
    const Rect label = rectOf("Toast/Label");
    EXPECT_GT(brightPixels(label, 0.7f), 150) << "glyphs drawn";
    shoot(DesktopHost::kToastSeconds + 0.1);
    shoot();
    EXPECT_GT(luminance(at(strip.x + 4, strip.y + 4)), 0.25f) << "gone after its seconds";
  }
}

}  // namespace
}  // namespace dl
