// The renderer without a window: the null back-end makes no GL call, and the counts it reports
// are exactly what the GL back-end would draw (batches by mesh, culling, blended order, UI).
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/InputEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshCatalog.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace dl {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  // The screen is offered as a service first, so it is already there when the renderer is
  // constructed.
  RendererTest() {
    world.provide<Screen>(&screen);
    renderer = std::make_unique<Renderer>(world);
  }
  // The renderer was built on the world, so it is let go while the world and the screen are still
  // whole.
  ~RendererTest() override { renderer.reset(); }

  // With no rotation a camera looks along +z, so the default place at z = -10 has the origin in
  // front of it. Each call makes a new object.
  Camera& camera(const Vec3& at = Vec3(0, 0, -10)) {
    SceneObject& o = world.createObject("Camera");
    o.transform().setPosition(at);
    return o.addComponent<Camera>();
  }
  // The object is named after the mesh it starts with. Log lines about the component begin with
  // that name, even after setMesh() picks another mesh.
  MeshRenderer& mesh(const std::string& name, const Vec3& at) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh(name);
    return r;
  }
  // The result is dereferenced unchecked, so the name must be one the catalog can build.
  static int tris(const char* name) { return buildCatalogMesh(name)->triangleCount(); }
  // The tick is what makes the renderer produce a frame. The result is a reference to the
  // renderer's own counts, so check them before calling frame() again, which may change them.
  const RenderStats& frame() {
    world.tick(1.0 / 60.0);
    return renderer->stats();
  }

  World world;
  Screen screen{1280, 720, 1.0f};
  std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, HeadlessWithoutAWindow) {
  EXPECT_TRUE(renderer->headless());
  EXPECT_STREQ(renderer->backendName(), "null");
  EXPECT_EQ(world.service<Renderer>(), renderer.get());
  EXPECT_NE(world.service<UiDrawList>(), nullptr);
  EXPECT_NE(world.service<DebugLines>(), nullptr);
  EXPECT_NE(world.service<MeshLibrary>(), nullptr);
}

TEST_F(RendererTest, OpaqueMeshesBatchByMesh) {
  camera();
  for (int i = 0; i < 5; ++i) mesh("box", Vec3(static_cast<float>(i), 0, 0));
  for (int i = 0; i < 3; ++i) mesh("crate", Vec3(static_cast<float>(i), 2, 0));
  mesh("barrel", Vec3(0, -2, 0));
  // Nine instances make three batches, 5 boxes, 3 crates and 1 barrel, and the sky adds one more
  // draw call made of a single triangle.
  const RenderStats& s = frame();
  EXPECT_EQ(s.views, 1);
  EXPECT_EQ(s.drawCalls, 1 + 3) << "sky, then one instanced draw per mesh";
  EXPECT_EQ(s.meshInstances, 9);
  EXPECT_EQ(s.triangles, 1 + 5 * tris("box") + 3 * tris("crate") + tris("barrel"));
  EXPECT_EQ(s.culled, 0);
}

TEST_F(RendererTest, SwitchedOffAndInactiveRenderersAreNotDrawn) {
  camera();
  MeshRenderer& a = mesh("box", Vec3(0));
  MeshRenderer& b = mesh("box", Vec3(1, 0, 0));
  mesh("box", Vec3(2, 0, 0));
  // Two separate switches are tried, the component's own and the whole object's; either one alone
  // must keep a box out of the count, which leaves one of three.
  a.setEnabled(false);
  b.object().setActive(false);
  EXPECT_EQ(frame().meshInstances, 1);
  a.setEnabled(true);
  EXPECT_EQ(frame().meshInstances, 2);
  world.destroy(a.object());
  // A tick of no length comes between the destroy and the count, so a removal put off to the end
  // of a tick has happened by then.
  world.tick(0.0);
  EXPECT_EQ(frame().meshInstances, 1);
}

TEST_F(RendererTest, ThingsOutsideTheViewAreCulled) {
  Camera& cam = camera(Vec3(0));
  cam.farClip = 100.0f;
  mesh("box", Vec3(0, 0, 10));     // in view
  mesh("box", Vec3(0, 0, -10));    // behind
  mesh("box", Vec3(200, 0, 10));   // far to the side
  mesh("box", Vec3(0, 0, 150));    // beyond the far plane
  // The centre lies 1 unit past the far plane at 100, so this is counted only if culling goes by
  // the mesh's extent and not by its centre.
  mesh("house", Vec3(0, 0, 101));  // big enough to reach back inside
  const RenderStats& s = frame();
  EXPECT_EQ(s.meshInstances, 2);
  EXPECT_EQ(s.culled, 3);
}

TEST_F(RendererTest, TheCullingMaskPicksLayersPerCamera) {
  Camera& world3d = camera();
  // Layer 8 is bit 8 of the mask. This camera takes every layer but that one and the second camera
  // takes that one alone, so each mesh is drawn in exactly one view.
  world3d.cullingMask = ~(1 << 8);
  Camera& weapon = camera();
  weapon.depth = 1;
  // Clearing only the depth keeps the first view's picture and draws no sky, which is why the
  // total is 3 and not 4.
  weapon.clear = CameraClear::DepthOnly;
  weapon.cullingMask = 1 << 8;
  mesh("box", Vec3(0));
  mesh("rifle", Vec3(0)).object().setLayer(8);
  const RenderStats& s = frame();
  EXPECT_EQ(s.views, 2);
  EXPECT_EQ(s.meshInstances, 2);
  EXPECT_EQ(s.drawCalls, 1 + 1 + 1) << "sky and box in the first view, rifle in the second, no second sky";
}

TEST_F(RendererTest, BlendedMeshesDrawBackToFrontAndShareDrawsOnlyWhenNeighbours) {
  camera(Vec3(0));
  auto glass = [&](const char* name, float z) {
    MeshRenderer& r = mesh(name, Vec3(0, 0, z));
    r.blend = BlendMode::Transparent;
    r.color.a = 0.5f;
  };
  glass("box", 10);
  glass("box", 11);
  glass("crate", 12);
  glass("box", 13);
  // Drawn from the far end the order is box 13, crate 12, box 11, box 10. Joining all three boxes
  // would save a draw but put one of them on the wrong side of the crate, so only the last two
  // share.
  const RenderStats& s = frame();
  EXPECT_EQ(s.drawCalls, 1 + 3) << "box(13) | crate(12) | box(11)+box(10)";
}

TEST_F(RendererTest, ParticlesTrailsAndLinesAreCounted) {
  camera();
  SceneObject& fx = world.createObject("Fx");
  ParticleSystem& ps = fx.addComponent<ParticleSystem>();
  // With automatic play off, the twelve particles emitted by hand are the only ones, and a
  // lifetime of 10 seconds carries them well past the one tick of 1/60 second.
  ps.playOnEnable = false;
  ps.lifetime = Vec2(10.0f);
  ps.emit(12);
  SceneObject& bullet = world.createObject("Bullet");
  TrailRenderer& trail = bullet.addComponent<TrailRenderer>();
  trail.lifetime = 10.0f;
  // Two points are recorded, since a trail needs both ends of a segment to have anything to draw.
  trail.record(Vec3(0), 0.0f);
  trail.record(Vec3(0, 0, 1), 0.0f);
  renderer->debugLines().line(Vec3(0), Vec3(1));
  const RenderStats& s = frame();
  EXPECT_EQ(s.particles, 12);
  EXPECT_EQ(s.trails, 1);
  EXPECT_EQ(s.lines, 1);
  // One draw each for the sky, the particles, the trail and the lines.
  EXPECT_EQ(s.drawCalls, 1 + 1 + 1 + 1);
  EXPECT_EQ(frame().lines, 0) << "a one-frame line is gone after it was drawn";
}

TEST_F(RendererTest, TheUiPassCountsItsBatches) {
  camera();
  UiDrawList& ui = renderer->ui();
  const UiTextureId font = ui.createTexture(8, 8, TextureFormat::R8);
  // The texture changes once, after quad 200, so the 300 quads fall into two runs and two draw
  // calls. Mixing the textures from quad to quad would break the batches.
  for (int i = 0; i < 300; ++i) ui.addRect(Vec2(0), Vec2(10), Color(1), i < 200 ? kWhiteTexture : font);
  const RenderStats& s = frame();
  EXPECT_EQ(s.uiQuads, 300);
  EXPECT_EQ(s.uiDrawCalls, 2);
  EXPECT_EQ(s.drawCalls, 1 + 2);
  EXPECT_EQ(frame().uiQuads, 300) << "the renderer only reads the list; the UI clears it";
}

TEST_F(RendererTest, NoCameraDrawsOnlyTheUi) {
  mesh("box", Vec3(0));
  const RenderStats& s = frame();
  EXPECT_EQ(s.views, 0);
  EXPECT_EQ(s.drawCalls, 0);
  // A mesh that no view shows still counts as culled. The UI list is empty here, so there are no
  // draw calls at all.
  EXPECT_EQ(s.culled, 1);
}

TEST_F(RendererTest, ComponentsThatWentLiveBeforeTheRendererAreAdopted) {
  // The fixture's renderer is dropped first, so the camera, the mesh and the marker all go live
  // with no registry to join. The new renderer has to find them in the world by itself.
  renderer.reset();
  camera();
  mesh("box", Vec3(0));
  SceneObject& enemy = world.createObject("Enemy");
  MinimapMarker& marker = enemy.addComponent<MinimapMarker>();
  renderer = std::make_unique<Renderer>(world);
  EXPECT_EQ(frame().meshInstances, 1);
  ASSERT_EQ(renderer->registry().minimapMarkers().size(), 1u);
  EXPECT_EQ(renderer->registry().minimapMarkers()[0], &marker);
}

TEST_F(RendererTest, ComponentsOutliveTheRendererSafely) {
  camera();
  MeshRenderer& r = mesh("box", Vec3(0));
  renderer.reset();
  r.setEnabled(false);  // must not reach into a registry that is gone
  r.setEnabled(true);
  // A tick without a renderer must work too. The test passes by getting to its end.
  world.tick(0.02);
  SUCCEED();
}

TEST_F(RendererTest, UnknownMeshesAndPaintAreLoggedNotDrawn) {
  camera();
  log::clearTail();
  MeshRenderer& r = mesh("teapot", Vec3(0));
  r.setPaint("mauve");
  EXPECT_EQ(frame().meshInstances, 0);
  EXPECT_TRUE(log::contains("mesh 'teapot' not found (no Meshes/teapot.mesh and not a built-in mesh)"));
  // The log is not cleared here, and the object is still called "teapot", hence the start of the
  // paint message below. Paint that is not known does not stop the mesh from being drawn.
  r.setMesh("box");
  EXPECT_EQ(frame().meshInstances, 1);
  EXPECT_TRUE(log::contains("teapot: MeshRenderer paint 'mauve' is not a palette slot"));
}

TEST_F(RendererTest, SceneLoadsApplyTheirLook) {
  Scene& s = world.activeScene();
  s.setSettings(R"({"fog": {"mode": "none"}, "palette": {"roof": "#00ff00"}})");
  renderer->applySceneSettings(s);
  EXPECT_EQ(renderer->settings().fogMode, FogMode::None);
  // The hex colour is read as red, green, blue with ff as 1, so #00ff00 becomes (0, 1, 0).
  EXPECT_EQ(renderer->settings().palette[PaletteSlot::Roof], Vec3(0, 1, 0));
}

TEST_F(RendererTest, TheMapShotSwitchesLeaveOutTheOverlayAndTheFogAndHoldTheCamera) {
  Camera& cam = camera();
  world.service<UiDrawList>()->addRect(Vec2(0), Vec2(10), Color(1, 1, 1, 1));
  EXPECT_GT(frame().uiQuads, 0);
  // The list still holds its rectangles while this is off; the count of 0 comes from skipping the
  // pass, not from an empty list.
  renderer->setDrawUi(false);
  world.service<UiDrawList>()->addRect(Vec2(0), Vec2(10), Color(1, 1, 1, 1));
  EXPECT_EQ(frame().uiQuads, 0) << "no canvas drawn";
  renderer->setDrawUi(true);

  Scene& s = world.activeScene();
  s.setSettings(R"({"fog": {"mode": "linear", "start": 10, "end": 50}})");
  renderer->applySceneSettings(s);
  // Switching the fog off hides the scene's setting without losing it. The scene is applied again
  // while the switch is off, and switching it on must still bring back linear fog ending at 50.
  renderer->setFogEnabled(false);
  EXPECT_EQ(renderer->settings().fogMode, FogMode::None);
  renderer->applySceneSettings(s);
  EXPECT_EQ(renderer->settings().fogMode, FogMode::None) << "off across a scene load";
  renderer->setFogEnabled(true);
  EXPECT_EQ(renderer->settings().fogMode, FogMode::Linear) << "the scene's own fog back";
  EXPECT_EQ(renderer->settings().fogEnd, 50.0f);

  // A held pose wins over whatever moves the camera, until it is let go.
  renderer->setCameraPose(Vec3(1, 60, -20), fromEulerDegrees(Vec3(58, 0, 0)));
  // Moved after the pose was set, as a follow script would do. The frame writes the held pose into
  // the camera's own transform, not just into the view.
  cam.transform().setPosition(Vec3(0, 2, 0));
  frame();
  EXPECT_EQ(cam.transform().position(), Vec3(1, 60, -20));
  renderer->clearCameraPose();
  // The frame left the held pose in the transform, and letting go does not undo that, so the
  // position is set again to see that it now stays.
  cam.transform().setPosition(Vec3(0, 2, 0));
  frame();
  EXPECT_EQ(cam.transform().position(), Vec3(0, 2, 0));
}

TEST_F(RendererTest, HeadlessScreenshotsFailWithAReason) {
  camera();
  frame();
  log::clearTail();
  EXPECT_FALSE(renderer->saveScreenshot("/tmp/never.png"));
  EXPECT_TRUE(log::contains("screenshot /tmp/never.png: no picture (headless run, nothing is drawn)"));
  // This call only queues the shot, while saveScreenshot() answers at once. The log is cleared
  // after queueing, so the message has to come from the frame that follows.
  renderer->screenshot("/tmp/queued.png");
  log::clearTail();
  frame();
  EXPECT_TRUE(log::contains("screenshot /tmp/queued.png: no picture (headless run, nothing is drawn)"));
}

TEST_F(RendererTest, ThePacketCarriesLightsTintsAndMaterials) {
  camera(Vec3(0));
  for (int i = 0; i < 12; ++i) {
    SceneObject& o = world.createObject("Lamp");
    // The lamps stand at z = 40, 37, 34 and so on down to 7. The nearest eight are numbers 4 to
    // 11, at z = 28 to 7, which gives the bound checked below.
    o.transform().setPosition(Vec3(0, 0, 40.0f - static_cast<float>(i) * 3.0f));
    Light& l = o.addComponent<Light>();
    l.lightType = LightType::Point;
    l.range = 2.0f;
    l.intensity = static_cast<float>(i + 1);
  }
  for (float intensity : {0.5f, 1.5f}) {
    SceneObject& o = world.createObject("Sun");
    // Only the brighter light is pitched by 90 degrees, so a direction of straight down shows
    // which of the two was chosen.
    o.transform().setEulerAngles(Vec3(intensity > 1.0f ? 90.0f : 45.0f, 0, 0));
    o.addComponent<Light>().intensity = intensity;
  }
  MeshRenderer& wall = mesh("box", Vec3(0, 0, 5));
  wall.setPaint("roof");
  wall.color = Color(0.5f, 1, 1, 0.2f);
  wall.pattern = SurfacePattern::Stripes;
  wall.unlit = true;
  wall.patternScale = 2.0f;
  SceneObject& ramp = world.createObject("Ramp");
  ramp.transform().setPosition(Vec3(2, 0, 6));
  ramp.transform().setLocalScale(Vec3(1, 1, 4));  // a long, shallow ramp
  ramp.addComponent<MeshRenderer>().setMesh("ramp");

  // The packet is built directly, without a tick, to look at the data behind the counts. The
  // inputs hold pointers to what the renderer owns, so it must stay alive during the build.
  FrameBuilder builder;
  FramePacket packet;
  FrameInputs in;
  in.registry = &renderer->registry();
  in.meshes = &renderer->meshes();
  in.settings = &renderer->settings();
  builder.build(in, packet);
  ASSERT_EQ(packet.viewCount, 1);
  const ViewPacket& v = packet.views[0];
  ASSERT_EQ(v.pointCount, kMaxPointLights);
  for (int i = 0; i < v.pointCount; ++i)
    EXPECT_LE(v.points[i].position.z, 40.0f - 4 * 3.0f) << "one of the eight nearest lamps";
  EXPECT_NEAR(v.sunDirection.y, -1.0f, 1e-5f) << "the brighter directional light, pitched straight down";
  // The light's colour was left at its default, with a green of 0.96, and is multiplied by the
  // intensity: 0.96 * 1.5 = 1.44.
  EXPECT_NEAR(v.sunColor.g, 0.96f * 1.5f, 1e-5f);

  ASSERT_EQ(v.instances.size(), 2u);
  ASSERT_EQ(v.opaque.size(), 2u);
  // The batch order is not taken for granted here. Each mesh has one instance, so the first
  // instance belongs to the first batch, and the name tells which that is.
  const bool boxFirst = renderer->meshes().name(v.opaque[0].mesh) == "box";
  const MeshInstance& inst = v.instances[boxFirst ? 0 : 1];
  // The ramp's slope normal (0, 1, -1) stretched 4x along z must lean toward +y, not stay at
  // 45 degrees: normals transform by the inverse transpose.
  const MeshInstance& rampInst = v.instances[boxFirst ? 1 : 0];
  Vec3 slope(0, 1, -1);
  // Multiplies by the normal matrix row by row, leaving out each w, which carries surface data.
  // Dividing z by the scale of 4 gives (0, 1, -0.25), or about (0, 0.97, -0.24) at length 1;
  // multiplying by it instead would tip the normal toward -z.
  const Vec3 n = glm::normalize(Vec3(glm::dot(Vec3(rampInst.normalRows[0]), slope),
                                     glm::dot(Vec3(rampInst.normalRows[1]), slope),
                                     glm::dot(Vec3(rampInst.normalRows[2]), slope)));
  EXPECT_NEAR(n.y, 4.0f / std::sqrt(17.0f), 1e-5f);
  EXPECT_NEAR(n.z, -1.0f / std::sqrt(17.0f), 1e-5f);
  const Vec3 roof = renderer->settings().palette[PaletteSlot::Roof];
  // The tint is the component's colour times the palette colour, channel by channel, so a red of
  // 0.5 halves the roof's red and a green of 1 leaves it alone.
  EXPECT_NEAR(inst.tint.r, 0.5f * roof.r, 1e-5f);
  EXPECT_NEAR(inst.tint.g, roof.g, 1e-5f);
  EXPECT_EQ(inst.tint.a, 1.0f) << "opaque ignores alpha";
  // One number holds two settings: 3 for the stripes, plus 4 when unlit, makes 7.
  EXPECT_EQ(inst.normalRows[0].w, 3 + 4) << "stripes, unlit";
  EXPECT_EQ(inst.normalRows[1].w, 2.0f);
  EXPECT_EQ(inst.normalRows[2].w, 0.25f);
  EXPECT_EQ(Vec3(inst.normalRows[1]), Vec3(0, 1, 0)) << "an unrotated, unscaled box keeps its normals";
  EXPECT_EQ(inst.rows[2].w, 5.0f) << "the model matrix's translation";
  EXPECT_EQ(rampInst.rows[2].w, 6.0f);
}

// Hidden pixels fail the depth test only if what hides them is drawn first: batches go near to
// far by their nearest instance, and so do the instances within a batch (the instance buffer in
// that order). The reference path keeps the old order: by mesh, in gathering order.
TEST_F(RendererTest, OpaqueBatchesAndTheirInstancesGoNearToFar) {
  camera(Vec3(0, 0, -10));
  // Created neither near to far nor far to near, so the sorted order and the gathering order
  // cannot be mistaken for each other.
  for (float z : {20.0f, 5.0f, 12.0f}) mesh("box", Vec3(0, 0, z));
  mesh("crate", Vec3(0, 0, 2));
  mesh("barrel", Vec3(0, 0, 30));
  FrameBuilder builder;
  FramePacket packet;
  FrameInputs in;
  in.registry = &renderer->registry();
  in.meshes = &renderer->meshes();
  in.settings = &renderer->settings();
  auto names = [&](const ViewPacket& v) {
    std::string out;
    for (const MeshBatch& b : v.opaque) out += renderer->meshes().name(b.mesh) + " ";
    return out;
  };
  // A batch is a range in the view's shared instance list. This walks the range of each box batch
  // and reads the z translation from the third row of the model matrix.
  auto boxZ = [&](const ViewPacket& v) {
    std::vector<float> z;
    for (const MeshBatch& b : v.opaque)
      if (renderer->meshes().name(b.mesh) == "box")
        for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i)
          z.push_back(v.instances[static_cast<std::size_t>(i)].rows[2].w);
    return z;
  };
  builder.build(in, packet);
  // From the camera at z = -10 the crate is 12 away, the boxes 15 to 30 and the barrel 40. The box
  // batch is placed by its nearest member.
  EXPECT_EQ(names(packet.views[0]), "crate box barrel ");
  EXPECT_EQ(boxZ(packet.views[0]), (std::vector<float>{5, 12, 20}));

  in.referencePath = true;
  // The same packet is filled again, so the build must replace the old batches; leftovers would
  // add further z values to the list.
  builder.build(in, packet);
  EXPECT_TRUE(packet.referencePath);
  EXPECT_EQ(boxZ(packet.views[0]), (std::vector<float>{20, 5, 12})) << "gathering order";
  const std::vector<MeshBatch>& ref = packet.views[0].opaque;
  // Strictly rising ids also mean that no mesh is split over two batches.
  for (std::size_t i = 1; i < ref.size(); ++i) EXPECT_LT(ref[i - 1].mesh, ref[i].mesh) << "by mesh";
}

TEST_F(RendererTest, TheRenderScaleSizesTheViewsNotTheOverlay) {
  camera();
  struct Case {
    float scale;
    int width, height;
  };
  // Both sides are multiplied by the scale: 0.75 gives 1280 * 0.75 = 960 by 720 * 0.75 = 540. A
  // request for 0.1 comes out as 0.25, hence 320 by 180, and 3.0 comes out as 1.
  for (const Case& c : {Case{1.0f, 1280, 720}, Case{0.5f, 640, 360}, Case{0.75f, 960, 540},
                        Case{0.1f, 320, 180} /* clamped to the smallest scale */, Case{3.0f, 1280, 720}}) {
    SCOPED_TRACE(c.scale);
    renderer->setRenderScale(c.scale);
    FrameBuilder builder;
    FramePacket packet;
    FrameInputs in;
    in.registry = &renderer->registry();
    in.meshes = &renderer->meshes();
    in.settings = &renderer->settings();
    // The builder is given the scale the renderer reports as in effect, not the number that was
    // asked for.
    in.renderScale = renderer->effectiveRenderScale();
    builder.build(in, packet);
    EXPECT_EQ(packet.viewWidth, c.width);
    EXPECT_EQ(packet.viewHeight, c.height);
    EXPECT_EQ(packet.width, 1280) << "the overlay keeps the window's size";
    EXPECT_EQ(packet.height, 720);
  }
}

}  // namespace
}  // namespace dl
