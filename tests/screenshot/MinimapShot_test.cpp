// The HUD's corner map on the first map in a real window, with two markers: a red dot ahead of
// the player and a yellow square far off, pinned to the rim. Hidden through the console, none of
// it is drawn. A failing test leaves its pictures in DUSTLINE_SCREENSHOT_OUT.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/console/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/RgbaImage.h"
#include "engine/ui/Minimap.h"
#include "game/GameInstall.h"
#include "game/base/Static.h"
#include "game/weapons/WeaponManager.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Boots a whole application, steps it by hand at a fixed rate, and checks the minimap two ways: by
// the blips it reports and by the pixels of saved screenshots. The fixture finds the map
// component; the test adds marked objects, steps so the map picks them up, then samples the
// picture where the blips say they are. The same spots are sampled again with the map off, so
// their positions are taken while it is still on.
constexpr double kFrame = 1.0 / 60.0;

class MinimapShot : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics outlive an Application, so they are put back before a new one is built.
    game::Static::restoreStartValues();
    game::WeaponManager::currentIndexWeapon = 0;
    Options o;
    o.width = 960;
    o.height = 540;
    o.dataDir = data.path().string();
    o.freshData = true;
    o.lang = "en";
    o.seed = 7;
    app = std::make_unique<Application>(o);
    ASSERT_TRUE(app->ok());
    game::install(app->world(), app->console());
    World& w = app->world();
    w.loadSceneNow(w.buildOrder().front());
    frames(3);
    ASSERT_TRUE(w.loadSceneNow("scene01a"));
    frames(10);
    SceneObject* o2 = w.findByPath("Canvas/Minimap");
    ASSERT_NE(o2, nullptr);
    map = o2->getComponent<Minimap>();
    // A fatal failure in SetUp keeps the test body from running, so the body can use map without a
    // null check.
    ASSERT_NE(map, nullptr);
  }
  void TearDown() override { app.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app->step(kFrame);
  }
  MinimapMarker& marker(const Vec3& offset, const Color& color, MinimapMarkerShape shape) {
    SceneObject* player = app->world().findWithTag("Player");
    SceneObject& o = app->world().createObject("Marked");
    // The offset is along the world's axes and ignores the player's facing; the marker stays put
    // if the player moves later.
    o.transform().setPosition(player->transform().position() + offset);
    MinimapMarker& m = o.addComponent<MinimapMarker>();
    m.color = color;
    m.shape = shape;
    m.size = 2.0f;
    return m;
  }
  RgbaImage shoot(const std::string& name) {
    const std::string file = (data.path() / (name + ".png")).string();
    EXPECT_TRUE(app->console().execute("screenshot " + file).ok);
    // Stops as soon as the file exists, so each picture in a test needs its own name. If none
    // appears, the load fails and the caller gets an empty image.
    for (int i = 0; i < 3 && !std::filesystem::exists(file); ++i) frames(1);
    auto picture = loadRgbaImage(file);
    return picture ? std::move(*picture) : RgbaImage{};
  }
  const MinimapBlip* blipOf(const MinimapMarker& m) const {
    for (const MinimapBlip& b : map->blips())
      if (b.marker == &m) return &b;
    return nullptr;
  }
  static void keep(const RgbaImage& p, const std::string& name) {
    const std::string file = std::string(DUSTLINE_SCREENSHOT_OUT) + "/" + name + ".png";
    if (!p.empty() && savePng(p, file)) std::fprintf(stderr, "picture of the failure: %s\n", file.c_str());
  }

  test::TempDir data;
  std::unique_ptr<Application> app;
  Minimap* map = nullptr;
};

TEST_F(MinimapShot, MarkersAndTheArrowShowAndHide) {
  const Color red(0.95f, 0.1f, 0.1f, 1.0f);
  const Color yellow(1.0f, 0.9f, 0.1f, 1.0f);
  MinimapMarker& ahead = marker({0, 0, 8}, red, MinimapMarkerShape::Dot);
  MinimapMarker& away = marker({300, 0, 0}, yellow, MinimapMarkerShape::Square);
  frames(2);
  const RgbaImage shown = shoot("minimap_shown");
  ASSERT_FALSE(shown.empty());
  ASSERT_NE(blipOf(ahead), nullptr);
  ASSERT_NE(blipOf(away), nullptr);
  const MinimapBlip a = *blipOf(ahead);  // copies: the list is refilled every frame
  const MinimapBlip b = *blipOf(away);
  EXPECT_TRUE(b.clamped);
  const Rect window = map->lastWindow();
  // The whole square stays inside the window, so its centre sits half its size in: with a right
  // edge at 940 and a size of 12, at 934.
  EXPECT_NEAR(b.center.x, window.right() - b.size * 0.5f, 0.5f) << "pinned to the east rim";

  auto at = [](const RgbaImage& p, Vec2 v) { return p.at(static_cast<int>(v.x), static_cast<int>(v.y)); };
  const Color dot = at(shown, a.center);
  EXPECT_GT(dot.r, 0.7f);
  EXPECT_LT(dot.g, 0.35f) << "the red dot";
  const Color square = at(shown, b.center);
  EXPECT_GT(square.r, 0.7f);
  EXPECT_GT(square.g, 0.6f);
  EXPECT_LT(square.b, 0.35f) << "the yellow square";
  // The arrow's body, just ahead of the centre, in its white.
  const Color arrow = at(shown, window.center() + map->heading() * 3.0f);
  // Pure white sums to 3.0, while the yellow marker reaches only 2.0 and the red one 1.15, so
  // neither can pass for the arrow.
  EXPECT_GT(arrow.r + arrow.g + arrow.b, 2.6f) << "the white heading arrow";

  EXPECT_TRUE(app->console().execute("minimap off").ok);
  frames(2);
  const RgbaImage hidden = shoot("minimap_hidden");
  ASSERT_FALSE(hidden.empty());
  EXPECT_NE(at(hidden, a.center), dot);
  EXPECT_NE(at(hidden, b.center), square);
  // A failed EXPECT lets the test run on, so both pictures are at hand here.
  if (HasFailure()) {
    keep(shown, "Minimap_shown");
    keep(hidden, "Minimap_hidden");
  }
}

}  // namespace
}  // namespace dl
