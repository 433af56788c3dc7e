// Pictures of the fixture yard, drawn by the real GL back-end in a real window, checked for what
// must be on screen: sky above, ground below, objects where the camera projects them, lighting,
// fog, blending and the UI pass. A failing test leaves its picture in DUSTLINE_SCREENSHOT_OUT.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugLines.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/screenshot/YardScene.h"
#include "tests/support/TestSupport.h"

namespace dl {
namespace {

// Also the scale of the pixel coordinates used below. They count from the bottom left corner, so y
// = 4 is at the foot of the picture and kHeight - 3 at its top.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
// On a scale of 255 this is about 6 steps per channel.
constexpr float kTolerance = 0.025f;  // a few steps of 8-bit rounding

::testing::AssertionResult near(const Color& got, const Vec3& want, float tol = kTolerance) {
  // Each channel is compared by itself and alpha is dropped, so an error in one channel cannot be
  // hidden by the other two.
  const Vec3 d = glm::abs(Vec3(got) - want);
  if (d.r <= tol && d.g <= tol && d.b <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

// The weights add up to 1, so white gives 1 and a grey gives its own value.
float luminance(const Color& c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  // The order is fixed: the renderer needs the window's GL context, and the scene settings can be
  // applied only once the yard has filled the scene. A failed ASSERT here makes the test framework
  // skip the test body but still run TearDown.
  void SetUp() override {
    WindowOptions o;
    o.title = "Dustline screenshot test";
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    o.resizable = true;
    ASSERT_TRUE(window.open(o)) << "no window, so no screenshot test: " << window.lastError();
    window.attach(world);
    RendererOptions ro;
    ro.window = &window;
    ro.screenshotFolder = shots.path().string();
    renderer = std::make_unique<Renderer>(world, ro);
    ASSERT_FALSE(renderer->headless()) << "the GL back-end did not start";
    yard = test::buildYard(world);
    renderer->applySceneSettings(world.activeScene());
  }

  void TearDown() override {
    // `last` is empty when SetUp failed before a frame was drawn. The saved picture is the latest
    // one taken, which in a test with several shots may be later than the one that failed.
    if (HasFailure() && !last.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      const std::string file = std::string(DUSTLINE_SCREENSHOT_OUT) + "/" + info->name() + ".png";
      if (savePng(last, file)) std::fprintf(stderr, "picture of the failure: %s\n", file.c_str());
    }
    // The renderer goes first, while the GL context it drew with still exists.
    renderer.reset();
    window.detach();
    window.close();
  }

  // Runs a frame and reads it back before presenting it.
  const RgbaImage& shoot() {
    // Pumping comes before the tick so that a resize or key press takes effect in this very frame.
    // The queue is only a place for the events to land and is emptied unread.
    window.pumpEvents(queue);
    queue.clear();
    world.tick(1.0 / 60.0);
    // The read must come before the swap, because the back buffer's content is undefined once it
    // has been presented.
    EXPECT_TRUE(renderer->capture(last));
    window.swap();
    return last;
  }

  // Cuts to whole pixels and ignores z, so the caller must know that the point is in front of the
  // camera and inside the picture.
  Color pixel(const Vec3& screenPoint) const {
    return last.at(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
  }
  // Projects with the camera as it is now but reads the last picture, so the camera must not have
  // moved or been resized since shoot().
  Color pixelOf(const Vec3& world) const { return pixel(yard.camera->worldToScreenPoint(world)); }

  // The lit colour the mesh shader gives a face with normal `n` (no fog, no pattern).
  Vec3 litColor(const Vec3& base, const Vec3& n) const {
    // Repeats the shader's arithmetic on the CPU, so a change to the light in the shader must be
    // made here too. `n` has to be of unit length.
    const RenderSettings& s = renderer->settings();
    // Ambient light blends by how far the face looks up: n.y = 1 takes the sky colour, -1 the
    // ground colour, and a wall with n.y = 0 half of each.
    const Vec3 ambient = glm::mix(s.ambientGround, s.ambientSky, n.y * 0.5f + 0.5f);
    // sunDirection is the way the light travels, hence the minus sign. A face turned away gets 0
    // and keeps only its ambient light, while one square to the sun gets (0.85, 0.8075, 0.7225).
    const Vec3 sun = Vec3(1.0f, 0.95f, 0.85f) * 0.85f * std::max(glm::dot(n, -yard.sunDirection), 0.0f);
    return glm::min(base * (ambient + sun), Vec3(1.0f));
  }

  // Members are destroyed in reverse order, so the world and window declared here outlive the
  // renderer that refers to both.
  World world;
  Window window;
  PlatformEventQueue queue;
  test::TempDir shots;
  std::unique_ptr<Renderer> renderer;
  test::Yard yard;
  RgbaImage last;
};

TEST_F(ScreenshotTest, SkyAboveGroundBelow) {
  const RgbaImage& p = shoot();
  ASSERT_EQ(p.width, kWidth);
  ASSERT_EQ(p.height, kHeight);
  const RenderSettings& s = renderer->settings();
  // The expected sky is computed from each pixel's view ray and the renderer's own settings, so
  // the test holds for other sky colours as well.
  for (const Vec2 px :
       {Vec2(kWidth / 2, kHeight - 3), Vec2(20, kHeight - 10), Vec2(kWidth - 20, kHeight - 40)}) {
    const CameraRay ray = yard.camera->screenPointToRay(px);
    EXPECT_TRUE(near(p.at(static_cast<int>(px.x), static_cast<int>(px.y)), s.skyColor(ray.direction)))
        << "sky at " << px.x << ", " << px.y;
  }
  // The ground right below the view: the palette's ground colour, lit from above, a little
  // darkened by its noise pattern and a little fogged.
  const Vec2 px(kWidth / 2, 4);
  const CameraRay ray = yard.camera->screenPointToRay(px);
  // Solves for where the view ray meets the plane y = 0. From a height of 2 with a direction of
  // -0.5 in y, t is 4.
  const float t = -ray.origin.y / ray.direction.y;
  // The factor is the share of the surface colour that remains: 1 means no fog and 0 means fog
  // colour only.
  const float fog = s.fogFactor(t * glm::length(ray.direction) + 0.1f);
  const Vec3 lit = litColor(s.palette[PaletteSlot::Ground], kUp);
  const Color got = p.at(static_cast<int>(px.x), static_cast<int>(px.y));
  // The noise can only darken, and its value at this pixel is not known here, so a range is
  // checked. With no fog, a lit value of 0.5 and a strength of 0.2, anything from 0.375 to 0.525
  // passes, tolerance included.
  for (int c = 0; c < 3; ++c) {
    const float brightest = glm::mix(s.fogColor[c], lit[c], fog);
    const float darkest = glm::mix(s.fogColor[c], lit[c] * (1.0f - yard.ground->patternStrength), fog);
    EXPECT_GE(got[c], darkest - kTolerance) << "channel " << c;
    EXPECT_LE(got[c], brightest + kTolerance) << "channel " << c;
  }
}

TEST_F(ScreenshotTest, AnObjectShowsWhereTheCameraProjectsIt) {
  shoot();
  const Vec3 at = yard.camera->worldToScreenPoint(yard.markerCenter);
  // A positive z means in front of the camera. Without this check a point behind it could also
  // yield plausible x and y values.
  ASSERT_GT(at.z, 0.0f);
  ASSERT_TRUE(at.x > 0 && at.x < kWidth && at.y > 0 && at.y < kHeight);
  EXPECT_TRUE(near(pixel(at), Vec3(0.9f, 0.1f, 0.1f)));
  // The marker's corners land on the picture's red region too.
  for (const Vec3 corner : {Vec3(-0.45f, -0.45f, -0.5f), Vec3(0.45f, 0.45f, -0.5f)})
    EXPECT_TRUE(near(pixelOf(yard.markerCenter + corner), Vec3(0.9f, 0.1f, 0.1f)));

  // The camera stays put, so `at` still names the marker's pixel. The wider tolerance makes the
  // check stricter here, as even a roughly similar red counts as still showing.
  yard.marker->setEnabled(false);
  shoot();
  EXPECT_FALSE(near(pixel(at), Vec3(0.9f, 0.1f, 0.1f), 0.2f)) << "a switched-off renderer still shows";
}

TEST_F(ScreenshotTest, FacesAreFlatShadedBySunAndAmbient) {
  shoot();
  // Half the box's size leads from its centre to a face, so the samples below lie exactly on the
  // top, the front towards the camera and the right side.
  const float h = yard.litBoxSize * 0.5f;
  const Vec3 base(0.8f);
  const Color top = pixelOf(yard.litBoxCenter + Vec3(0, h, -0.1f));
  const Color front = pixelOf(yard.litBoxCenter + Vec3(0, 0, -h));
  const Color side = pixelOf(yard.litBoxCenter + Vec3(h, 0, 0));
  EXPECT_TRUE(near(top, litColor(base, kUp)));
  EXPECT_TRUE(near(front, litColor(base, -kForward)));
  EXPECT_TRUE(near(side, litColor(base, kRight)));
  // These two hold the faces to a visible order of brightness, which the comparison with litColor
  // alone would not do if the scene's light became nearly even.
  EXPECT_GT(luminance(top), luminance(front) + 0.05f);
  EXPECT_GT(luminance(front), luminance(side) + 0.05f);
  // Flat: the whole front face is one colour.
  EXPECT_TRUE(near(pixelOf(yard.litBoxCenter + Vec3(-h * 0.7f, h * 0.7f, -h)), Vec3(front), 0.01f));
  EXPECT_TRUE(near(pixelOf(yard.litBoxCenter + Vec3(h * 0.7f, -h * 0.7f, -h)), Vec3(front), 0.01f));
}

TEST_F(ScreenshotTest, FogSwallowsTheFarAway) {
  SceneObject& far = world.createObject("FarBox");
  // With a scale of 12 the box reaches 6 units each way from z = 150, so its near face is at z =
  // 144, the depth sampled below.
  far.transform().setPosition(Vec3(20, 6, 150));  // clear of the houses in between
  far.transform().setLocalScale(Vec3(12));
  MeshRenderer& r = far.addComponent<MeshRenderer>();
  r.color = Color(0.05f, 0.05f, 0.05f, 1.0f);
  r.unlit = true;
  shoot();
  EXPECT_TRUE(near(pixelOf(Vec3(20, 6, 144)), renderer->settings().fogColor)) << "beyond the fog's end";
  // Shows that the box really was at that pixel, and that the fog colour seen before was not just
  // background.
  r.fog = false;
  shoot();
  EXPECT_TRUE(near(pixelOf(Vec3(20, 6, 144)), Vec3(0.05f))) << "the same box without fog";
}

TEST_F(ScreenshotTest, AdditiveParticlesAndTrailsBrightenWhatIsBehind) {
  const Vec3 spot(0.0f, 4.0f, 12.0f);
  // A dark backdrop, so added light cannot saturate.
  SceneObject& backdrop = world.createObject("Backdrop");
  backdrop.transform().setPosition(spot + Vec3(0, 0, 4));
  backdrop.transform().setLocalScale(Vec3(8, 4, 0.2f));
  MeshRenderer& dark = backdrop.addComponent<MeshRenderer>();
  dark.color = Color(0.1f, 0.1f, 0.1f, 1.0f);
  dark.unlit = true;
  // Fog would shift the backdrop's colour with distance; without it the starting value is a plain
  // 0.1 in each channel.
  dark.fog = false;
  shoot();
  const Color before = pixelOf(spot);
  SceneObject& fx = world.createObject("Flash");
  fx.transform().setPosition(spot);
  ParticleSystem& ps = fx.addComponent<ParticleSystem>();
  // Automatic play is off so that emit(3) gives exactly three particles. Zero speed keeps them on
  // the spot, and ten seconds of life far outlasts the frame.
  ps.playOnEnable = false;
  ps.additive = true;
  ps.startSpeed = Vec2(0.0f);
  ps.startSize = Vec2(1.5f);
  ps.startColor = ps.endColor = Color(1.0f, 0.6f, 0.2f, 1.0f);
  ps.lifetime = Vec2(10.0f);
  ps.emit(3);
  shoot();
  // Blue is the telling channel because it stays below 1: 0.1 + 3 * 0.2 = 0.7. Two puffs would
  // give 0.5 and four 0.9.
  const Color after = pixelOf(spot);
  // Three puffs on one spot: three times their colour added, red and green saturating.
  EXPECT_TRUE(near(after, glm::min(Vec3(before) + 3.0f * Vec3(1.0f, 0.6f, 0.2f), Vec3(1.0f))));
  EXPECT_GE(renderer->stats().particles, 3);

  // Left in place, the puffs would keep red saturated at this spot and spoil the ribbon's checks.
  ps.clear();
  SceneObject& tracer = world.createObject("Tracer");
  TrailRenderer& trail = tracer.addComponent<TrailRenderer>();
  trail.lifetime = 100.0f;
  trail.startWidth = trail.endWidth = 0.4f;
  trail.startColor = trail.endColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
  // The first point is recorded by hand at the left end, then the object is moved to the right.
  // The next frame adds the new position, so the ribbon runs from x = -2 to 2, straight through
  // the spot.
  trail.record(spot + Vec3(-2, 0, 0), static_cast<float>(world.time().time));
  tracer.transform().setPosition(spot + Vec3(2, 0, 0));
  shoot();
  const Color ribbon = pixelOf(spot);
  EXPECT_GT(ribbon.b, before.b + 0.5f) << "the ribbon crosses the spot";
  EXPECT_LT(ribbon.r, before.r + 0.05f);
  // A width of 0.4 reaches 0.2 to each side of the centre line, so a point 0.5 higher must be
  // untouched.
  EXPECT_LT(pixelOf(spot + Vec3(0, 0.5f, 0)).b, before.b + 0.05f) << "and is only as wide as asked";
}

TEST_F(ScreenshotTest, DebugLinesDrawOverTheScene) {
  shoot();
  const Vec3 a(-3, 3, 10), b(3, 3, 10);
  // Lines are handed in between frames and drawn by the next one. The last shot of this test
  // submits nothing new, so the line must be gone there.
  renderer->debugLines().line(a, b, Color(1, 0, 1, 1));
  shoot();
  // Lines are a pixel wide; look in a small neighbourhood of the projected midpoint.
  const Vec3 mid = yard.camera->worldToScreenPoint((a + b) * 0.5f);
  bool found = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      found = found ||
              near(last.at(static_cast<int>(mid.x) + dx, static_cast<int>(mid.y) + dy), Vec3(1, 0, 1), 0.05f);
  EXPECT_TRUE(found);
  shoot();
  EXPECT_FALSE(near(pixel(mid), Vec3(1, 0, 1), 0.1f)) << "one frame only";
}

TEST_F(ScreenshotTest, UiQuadsBlendClipAndSampleTextures) {
  // The list keeps its quads from frame to frame until clear() is called, which is why the later
  // parts of this test start by emptying it.
  UiDrawList& ui = renderer->ui();
  ui.addRect(Vec2(100, 100), Vec2(200, 200), Color(1, 0, 0, 1));
  // Clipped to its left half, as a scroll view would.
  ui.addRect(Vec2(500, 100), Vec2(600, 200), Color(0, 1, 0, 1), kWhiteTexture, Vec2(0), Vec2(1),
             UiRect{Vec2(500, 0), Vec2(550, 1000)});
  // A coverage texture: the left half covered, the right half empty.
  const UiTextureId glyph = ui.createTexture(4, 1, TextureFormat::R8);
  ui.texturePixels(glyph) = {255, 255, 0, 0};
  ui.markDirty(glyph);
  ui.addRect(Vec2(700, 100), Vec2(800, 200), Color(1, 1, 0, 1), glyph);
  shoot();
  EXPECT_TRUE(near(last.at(150, 150), Vec3(1, 0, 0)));
  EXPECT_TRUE(near(last.at(520, 150), Vec3(0, 1, 0)));
  EXPECT_FALSE(near(last.at(580, 150), Vec3(0, 1, 0), 0.2f)) << "outside the clip";
  EXPECT_TRUE(near(last.at(715, 150), Vec3(1, 1, 0)));
  EXPECT_FALSE(near(last.at(785, 150), Vec3(1, 1, 0), 0.2f)) << "no coverage, nothing drawn";
  // The three quads cannot share a draw call: the second has its own clip rectangle and the third
  // its own texture.
  EXPECT_EQ(renderer->stats().uiDrawCalls, 3);

  // Half-transparent blue over whatever the scene had there.
  ui.clear();
  shoot();
  // The background is read without any UI first, as the blend is judged against it. At half alpha
  // a scene colour of (0.6, 0.4, 0.2) should become (0.3, 0.2, 0.6).
  const Color scene = last.at(350, 150);
  ui.addRect(Vec2(300, 100), Vec2(400, 200), Color(0, 0, 1, 0.5f));
  shoot();
  EXPECT_TRUE(near(last.at(350, 150), glm::mix(Vec3(scene), Vec3(0, 0, 1), 0.5f)));

  // Re-uploads follow the dirty flag.
  ui.clear();
  ui.addRect(Vec2(700, 100), Vec2(800, 200), Color(1, 1, 0, 1), glyph);
  // The two halves change places under the same texture id, so both expectations flip. If the old
  // pixels were still on the GPU, the first check would fail.
  ui.texturePixels(glyph) = {0, 0, 255, 255};
  ui.markDirty(glyph);
  shoot();
  EXPECT_FALSE(near(last.at(715, 150), Vec3(1, 1, 0), 0.2f));
  EXPECT_TRUE(near(last.at(785, 150), Vec3(1, 1, 0)));
}

TEST_F(ScreenshotTest, ScreenshotsArePngsOfTheDrawnFrame) {
  const std::string path = shots.file("queued.png");
  // This only queues the request; the file is written by the next frame, the same one shoot()
  // captures.
  renderer->screenshot(path);
  shoot();
  const auto png = loadRgbaImage(path);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, last.width);
  EXPECT_EQ(png->height, last.height);
  // PNG loses nothing, so the bytes must match exactly and no tolerance is used.
  EXPECT_EQ(png->rgba, last.rgba);

  // F12 in the window asks for one into the screenshot folder.
  SDL_Event e{};
  // The event waits in SDL's queue until shoot() pumps it, so this takes the same path as a real
  // key press.
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&e);
  shoot();
  // The picture requested by path lies in the same folder and is left out, so only the one made by
  // the key counts.
  int pngs = 0;
  for (const auto& f : std::filesystem::directory_iterator(shots.path()))
    pngs += f.path().extension() == ".png" && f.path().filename() != "queued.png";
  EXPECT_EQ(pngs, 1);
}

TEST_F(ScreenshotTest, AResizedWindowDrawsAtItsNewSize) {
  // The new size has the same 16:9 shape, so the view is the same at two thirds of the scale. A
  // projection still using 960 by 540 would put the marker 1.5 times too far out.
  window.setSize(640, 360);
  shoot();
  EXPECT_EQ(last.width, 640);
  EXPECT_EQ(last.height, 360);
  const Vec3 at = yard.camera->worldToScreenPoint(yard.markerCenter);
  EXPECT_TRUE(near(pixel(at), Vec3(0.9f, 0.1f, 0.1f))) << "projection follows the Screen service";
}

TEST_F(ScreenshotTest, TheMapPaletteRecoloursPaintedSurfaces) {
  shoot();
  const Color before = last.at(kWidth / 2, 4);
  // Works on a copy, because the change reaches the renderer only through setSettings. The yard's
  // objects are not touched, so a new ground colour must come from the palette lookup.
  RenderSettings s = renderer->settings();
  s.palette[PaletteSlot::Ground] = Vec3(0.2f, 0.45f, 0.2f);
  renderer->setSettings(s);
  shoot();
  const Color after = last.at(kWidth / 2, 4);
  EXPECT_GT(after.g - after.r, 0.1f) << "green ground";
  EXPECT_LT(after.r, before.r - 0.1f);
}

// Does without the fixture, whose TearDown frees the renderer before the window; here the opposite
// order is the point.
TEST(RendererWindowTest, AWindowClosedBeforeTheRendererIsSurvived) {
  Window window;
  WindowOptions o;
  o.width = 320;
  o.height = 200;
  ASSERT_TRUE(window.open(o)) << window.lastError();
  World world;
  window.attach(world);
  RendererOptions ro;
  ro.window = &window;
  auto renderer = std::make_unique<Renderer>(world, ro);
  test::buildYard(world);
  world.tick(1.0 / 60.0);
  EXPECT_GT(renderer->stats().meshInstances, 0);
  window.detach();
  window.close();
  world.tick(1.0 / 60.0);  // no context any more: counted, not drawn
  EXPECT_GT(renderer->stats().meshInstances, 0);
  RgbaImage none;
  // With the window closed there is no frame to read, so capture has to report failure through its
  // result.
  EXPECT_FALSE(renderer->capture(none));
  // Destroyed explicitly while the window is already closed, so that the renderer's own clean-up
  // without a context is part of the test.
  renderer.reset();
}

}  // namespace
}  // namespace dl
