// The corner map drawn headless: the UI system builds its quads, the renderer's null back-end
// counts them. A 200-pixel window in the top-right corner, 20 pixels in, 20 m from its centre
// to its edge: its centre is (1160, 600) and each metre is 5 pixels.
#include "engine/ui/Minimap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/Renderer.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/CountingNew.h"

namespace dl {
namespace {

// Places a player, markers and boxes in a headless world, runs a frame and reads back what the
// minimap made of them: its blips, its count of footprints, its heading and the quads it drew. The
// fixture sets the map's sizes so that positions can be worked out by hand, with world x going
// right and world z going up. Changes to markers, props or the map show only after the next
// t.frame(), so a test changes something, runs a frame and then looks. Several tests find quads by
// index and rely on the draw order: background, footprints, and the arrow last.
constexpr float kPx = 1e-3f;
const Vec2 kCenter{1160.0f, 600.0f};
constexpr float kHalf = 100.0f;  // pixels from the centre to an edge

class MinimapTest : public ::testing::Test {
 protected:
  // The renderer is created on the world before any objects exist. The map finds its player by
  // tag, so the tag here and targetTag must agree.
  MinimapTest() {
    renderer = std::make_unique<Renderer>(t.world);
    SceneObject& canvas = t.canvas();
    player = &t.world.createObject("Player");
    player->setTag("Player");
    SceneObject& o = t.world.createObject("Minimap", &canvas.transform());
    map = &o.addComponent<Minimap>();
    map->targetTag = "Player";
    map->corner = MinimapCorner::TopRight;
    map->size = 200.0f;
    map->margin = Vec2(20.0f);
    map->radius = 20.0f;
    map->markerSize = 8.0f;
    Picture dot;
    dot.width = dot.height = 2;
    // Two by two pixels of four bytes each, all white. The texture number is kept so that a test
    // can tell a dot marker from a plain square.
    dot.rgba.assign(16, 255);
    dotTexture = t.ui->pictures().put("UI/Round", dot);
  }
  // The renderer was built on t.world and must go before it. The member order, with t declared
  // first, gives the same result and should stay that way.
  ~MinimapTest() override { renderer.reset(); }

  // The reference is to a component owned by the world, valid until its object is destroyed. Tests
  // that go through a table of cases destroy it after each one.
  MinimapMarker& marker(const Vec3& at, MinimapMarkerShape shape = MinimapMarkerShape::Dot) {
    SceneObject& o = t.world.createObject("Enemy");
    o.transform().setPosition(at);
    MinimapMarker& m = o.addComponent<MinimapMarker>();
    m.shape = shape;
    return m;
  }
  // The box mesh is one unit wide and centred on its object, so the scale reads as metres and the
  // underside lies at at.y - scale.y / 2.
  MeshRenderer& prop(const Vec3& at, const Vec3& scale, const Color& color = Color(1.0f)) {
    SceneObject& o = t.world.createObject("Prop");
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.setMesh("box");
    r.color = color;
    return r;
  }
  // Points into the map's own list, so use it before the next frame refills that list. Null means
  // the marker was not drawn.
  const MinimapBlip* blipOf(const MinimapMarker& m) const {
    for (const MinimapBlip& b : map->blips())
      if (b.marker == &m) return &b;
    return nullptr;
  }
  // The quads the minimap added this frame: all of them, since it is the only graphic.
  const std::vector<UiQuad>& quads() const { return t.ui->quads().quads(); }

  test::UiTestWorld t;
  std::unique_ptr<Renderer> renderer;
  SceneObject* player = nullptr;
  Minimap* map = nullptr;
  int dotTexture = -1;
};

TEST_F(MinimapTest, WindowSitsInItsCornerAtTheCanvasScale) {
  struct Case {
    MinimapCorner corner;
    float scale;
    Rect expected;
  };
  // Coordinates start at the bottom left. The top right window begins at 1280 - 20 - 200 = 1060
  // and 720 - 20 - 200 = 500; at scale 2 both margin and size double, giving 840 and 280.
  const Rect element{0, 0, 1280, 720};
  const Case cases[] = {
      {MinimapCorner::TopLeft, 1.0f, {20, 500, 200, 200}},
      {MinimapCorner::TopRight, 1.0f, {1060, 500, 200, 200}},
      {MinimapCorner::BottomLeft, 1.0f, {20, 20, 200, 200}},
      {MinimapCorner::BottomRight, 1.0f, {1060, 20, 200, 200}},
      // Reference pixels: twice the screen, twice the window and its margins.
      {MinimapCorner::TopRight, 2.0f, {840, 280, 400, 400}},
  };
  for (const Case& c : cases) {
    map->corner = c.corner;
    EXPECT_EQ(map->windowIn(element, c.scale), c.expected) << static_cast<int>(c.corner) << " x" << c.scale;
  }
}

TEST_F(MinimapTest, MarkersLandWhereTheirGroundPositionFalls) {
  struct Case {
    const char* what;
    Vec3 player;
    Vec3 marker;
    Vec2 expected;  // pixels
  };
  const Case cases[] = {
      {"10 m north: halfway to the top edge", {0, 0, 0}, {0, 0, 10}, {1160, 650}},
      {"10 m east: halfway to the right edge", {0, 0, 0}, {10, 0, 0}, {1210, 600}},
      {"south-west", {0, 0, 0}, {-5, 0, -5}, {1135, 575}},
      {"height is ignored", {0, 0, 0}, {0, 30, 10}, {1160, 650}},
      {"relative to the player", {40, 2, -7}, {40, 0, 3}, {1160, 650}},
      {"on the player", {3, 0, 3}, {3, 0, 3}, {1160, 600}},
  };
  // Each marker is destroyed at the end of its turn, so every case starts with none on the map.
  for (const Case& c : cases) {
    player->transform().setPosition(c.player);
    MinimapMarker& m = marker(c.marker);
    t.frame();
    const MinimapBlip* b = blipOf(m);
    ASSERT_NE(b, nullptr) << c.what;
    EXPECT_NEAR(b->center.x, c.expected.x, kPx) << c.what;
    EXPECT_NEAR(b->center.y, c.expected.y, kPx) << c.what;
    EXPECT_FALSE(b->clamped) << c.what;
    EXPECT_FLOAT_EQ(b->size, 8.0f);
    t.world.destroy(m.object());
  }
  // The projection is in halves of the window, before any pixels: 10 m of a 20 m radius is 0.5,
  // which the map then draws 50 pixels from the centre.
  EXPECT_EQ(Minimap::project({0, 0, 10}, {0, 0, 0}, 20.0f), Vec2(0.0f, 0.5f));
}

TEST_F(MinimapTest, FarMarkersArePinnedToTheRimKeepingTheirBearing) {
  struct Case {
    const char* what;
    Vec3 at;
    bool clamped;
    Vec2 expected;
  };
  // An 8-pixel marker stays whole inside: its centre goes at most 96 pixels (19.2 m) out.
  const Case cases[] = {
      {"just inside the rim", {0, 0, 19.1f}, false, {1160, 695.5f}},
      {"just beyond the rim", {0, 0, 19.3f}, true, {1160, 696}},
      {"far north", {0, 0, 500}, true, {1160, 696}},
      {"far west", {-100, 0, 0}, true, {1064, 600}},
      {"the diagonal to a corner", {-80, 0, -80}, true, {1064, 504}},
      {"bearing kept", {40, 0, 10}, true, {1256, 624}},
  };
  // Pinning shrinks both axes by one factor, set by the larger offset. For (40, 10) the offset is
  // 200 by 50 pixels; 96 / 200 = 0.48 brings it to 96 by 24, hence (1256, 624). The rim is square,
  // so the diagonal case reaches 96 on both axes.
  for (const Case& c : cases) {
    MinimapMarker& m = marker(c.at);
    t.frame();
    const MinimapBlip* b = blipOf(m);
    ASSERT_NE(b, nullptr) << c.what;
    EXPECT_EQ(b->clamped, c.clamped) << c.what;
    EXPECT_NEAR(b->center.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(b->center.y, c.expected.y, 0.01f) << c.what;
    t.world.destroy(m.object());
  }
}

// With clamping off the limit is the window's edge itself, 20 m on each axis and inclusive,
// without room kept for the marker's size. The corner marker is about 28 m away and still drawn,
// so the axes are tested separately and not the distance.
TEST_F(MinimapTest, WithoutClampingFarMarkersAreLeftOut) {
  map->clampToRim = false;
  MinimapMarker& edge = marker({0, 0, 20});
  MinimapMarker& beyond = marker({0, 0, 20.1f});
  MinimapMarker& corner = marker({20, 0, -20});
  MinimapMarker& wide = marker({20.1f, 0, 0});
  t.frame();
  ASSERT_NE(blipOf(edge), nullptr);
  EXPECT_NEAR(blipOf(edge)->center.y, 700.0f, kPx);
  EXPECT_NE(blipOf(corner), nullptr);
  EXPECT_EQ(blipOf(beyond), nullptr);
  EXPECT_EQ(blipOf(wide), nullptr);
}

TEST_F(MinimapTest, OnlyEnabledMarkersOnActiveObjectsAreDrawn) {
  MinimapMarker& a = marker({5, 0, 0});
  MinimapMarker& b = marker({-5, 0, 0});
  // A marker on the followed object itself gets no blip, which is also why a single blip is left
  // at the end of this test.
  MinimapMarker& self = player->addComponent<MinimapMarker>();
  t.frame();
  EXPECT_NE(blipOf(a), nullptr);
  EXPECT_NE(blipOf(b), nullptr);
  EXPECT_EQ(blipOf(self), nullptr) << "the arrow stands for the player";

  // Two different ways to drop out: the component is disabled, or its whole object is inactive.
  // Either takes effect at the next frame, and undoing it brings the blip back without adding the
  // marker again.
  a.setEnabled(false);          // a death
  b.object().setActive(false);  // back in the pool
  t.frame();
  EXPECT_EQ(blipOf(a), nullptr);
  EXPECT_EQ(blipOf(b), nullptr);
  EXPECT_TRUE(map->blips().empty());

  a.setEnabled(true);  // reused from the pool
  b.object().setActive(true);
  t.frame();
  EXPECT_NE(blipOf(a), nullptr);
  EXPECT_NE(blipOf(b), nullptr);

  t.world.destroy(b.object());
  t.frame();
  EXPECT_EQ(map->blips().size(), 1u);
}

TEST_F(MinimapTest, MarkersTakeTheirColourSizeAndShape) {
  MinimapMarker& dot = marker({0, 0, 10});
  dot.color = Color(0.2f, 0.9f, 0.1f, 1.0f);
  MinimapMarker& square = marker({0, 0, -10}, MinimapMarkerShape::Square);
  square.size = 1.5f;
  t.frame();
  ASSERT_NE(blipOf(square), nullptr);
  EXPECT_FLOAT_EQ(blipOf(square)->size, 12.0f);
  int dots = 0, squares = 0;
  // Markers are recognised by their exact rectangle, from corner 0 at the bottom left to corner 2
  // at the top right. The dot is 8 pixels about (1160, 650); the square is 8 * 1.5 = 12 pixels
  // about (1160, 550). Counting them also catches a marker drawn twice.
  for (const UiQuad& q : quads()) {
    if (q.corners[0].position == Vec2(1156, 646) && q.corners[2].position == Vec2(1164, 654)) {
      ++dots;
      EXPECT_EQ(q.texture, dotTexture);
      EXPECT_EQ(q.color, dot.color);
    }
    if (q.corners[0].position == Vec2(1154, 544) && q.corners[2].position == Vec2(1166, 556)) {
      ++squares;
      EXPECT_EQ(q.texture, kUiWhiteTexture);
    }
  }
  EXPECT_EQ(dots, 1);
  EXPECT_EQ(squares, 1);
}

TEST_F(MinimapTest, TheArrowTurnsWithThePlayersYaw) {
  struct Case {
    float yaw;
    Vec2 heading;
  };
  const Case cases[] = {{0, {0, 1}}, {90, {1, 0}}, {180, {0, -1}}, {-90, {-1, 0}}, {45, {0.7071f, 0.7071f}}};
  map->arrowSize = 20.0f;
  for (const Case& c : cases) {
    // Yaw turns clockwise seen from above: 0 looks along z, up the map, and 90 looks along x, to
    // the right.
    player->transform().setRotation(fromEulerDegrees({0, c.yaw, 0}));
    t.frame();
    EXPECT_NEAR(map->heading().x, c.heading.x, 1e-4f) << c.yaw;
    EXPECT_NEAR(map->heading().y, c.heading.y, 1e-4f) << c.yaw;
    // The arrow is drawn last, over its outline; its tip is 0.6 of its length ahead of the centre.
    const Vec2 tip = quads().back().corners[2].position;
    EXPECT_NEAR(tip.x, kCenter.x + c.heading.x * 12.0f, 1e-3f) << c.yaw;
    EXPECT_NEAR(tip.y, kCenter.y + c.heading.y * 12.0f, 1e-3f) << c.yaw;
    EXPECT_EQ(quads().back().color, map->arrowColor);
    // The outline is the quad just before the arrow, with the same shape 1.4 times as large, so
    // its tip is 16.8 pixels from the centre.
    const Vec2 outlineTip = quads()[quads().size() - 2].corners[2].position;
    EXPECT_NEAR(glm::length(outlineTip - kCenter), 12.0f * 1.4f, 1e-3f) << c.yaw;
  }
  // Looking straight down gives no ground heading: the last one stays.
  player->transform().setRotation(fromEulerDegrees({90, 0, 0}));
  t.frame();
  // 0.7071 is left over from the 45 degree case, so that case has to stay last in the table.
  EXPECT_NEAR(map->heading().x, 0.7071f, 1e-4f);
}

TEST_F(MinimapTest, MeshFootprintsAreDrawnFlatFromAbove) {
  prop({0, -0.05f, 0}, {200, 0.1f, 200}, Color(0.3f, 0.5f, 0.2f, 1.0f));  // the ground
  MeshRenderer& crate = prop({4, 1, 6}, {4, 2, 2}, Color(0.8f, 0.1f, 0.1f, 1.0f));
  // A white tint leaves the meshes' colours as they are, and without a border the footprints
  // follow the background directly, which the indices below depend on.
  map->geometryTint = Color(1.0f);
  map->borderWidth = 0.0f;
  t.frame();
  ASSERT_EQ(map->footprintCount(), 2);
  // Background, then the ground, then the crate standing on it.
  const UiQuad& q = quads()[2];
  EXPECT_EQ(q.color, crate.color);
  // The crate covers x from 2 to 6 m and z from 5 to 7 m. At 5 pixels a metre from (1160, 600)
  // that is 1170 to 1190 across and 625 to 635 up.
  EXPECT_EQ(q.corners[0].position, Vec2(1170, 625));
  EXPECT_EQ(q.corners[1].position, Vec2(1190, 625));
  EXPECT_EQ(q.corners[2].position, Vec2(1190, 635));
  EXPECT_EQ(q.corners[3].position, Vec2(1170, 635));
  EXPECT_TRUE(q.clipped);
  EXPECT_EQ(q.clip, (Rect{1060, 500, 200, 200})) << "what reaches past the window is cut at its edge";
  EXPECT_EQ(quads()[1].color, Color(0.3f, 0.5f, 0.2f, 1.0f));

  // Turned a quarter round, it lies the other way; as a diamond, its corners sit on the axes.
  crate.transform().setRotation(fromEulerDegrees({0, 90, 0}));
  t.frame();
  // The bounds are taken over all four corners because a turn changes which corner is the lowest:
  // 20 by 10 pixels becomes 10 by 20.
  Vec2 lo(1e9f), hi(-1e9f);
  for (const UiVertex& v : quads()[2].corners) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR(hi.x - lo.x, 10.0f, 1e-3f);
  EXPECT_NEAR(hi.y - lo.y, 20.0f, 1e-3f);
  crate.transform().setRotation(fromEulerDegrees({0, 45, 0}));
  t.frame();
  const auto& c = quads()[2].corners;
  // The cross product of the two edges that meet at corner 0 gives the area at any angle, here 20
  // * 10 pixels.
  const float area = std::abs((c[1].position.x - c[0].position.x) * (c[3].position.y - c[0].position.y) -
                              (c[1].position.y - c[0].position.y) * (c[3].position.x - c[0].position.x));
  EXPECT_NEAR(area, 200.0f, 0.01f) << "4 x 2 m at 25 pixels a square metre";
  // With y pointing up, a positive cross product means that corners 0, 1 and 2 turn
  // counter-clockwise. For the unturned crate it is 20 * 10 - 0 * 20 = 200.
  const float winding = (c[1].position.x - c[0].position.x) * (c[2].position.y - c[0].position.y) -
                        (c[1].position.y - c[0].position.y) * (c[2].position.x - c[0].position.x);
  EXPECT_GT(winding, 0.0f) << "counter-clockwise, as every quad";
}

TEST_F(MinimapTest, WhatIsLeftOutOfTheSilhouettes) {
  player->transform().setPosition({0, 0, 0});
  prop({2, 0.5f, 2}, Vec3(1));      // near
  prop({30, 0.5f, 0}, Vec3(1));     // beyond the window
  // One metre wide about 20.4, so it starts at 19.9 m, just inside the 20 m edge.
  prop({20.4f, 0.5f, 0}, Vec3(1));  // reaches into the window by a corner
  prop({0, 5.5f, 2}, Vec3(1));      // starts 5 m up: a roof over the player
  prop({0, 3.4f, 2}, Vec3(1));      // starts 2.9 m up, under the 3 m ceiling
  // A mesh below the player or below a marked object is not drawn as a footprint, even though both
  // of these lie well within the window and the height limit.
  SceneObject& held = t.world.createObject("Held", &player->transform());
  held.addComponent<MeshRenderer>().setMesh("box");
  MinimapMarker& enemy = marker({-3, 0, 0});
  SceneObject& body = t.world.createObject("Body", &enemy.transform());
  body.addComponent<MeshRenderer>().setMesh("box");
  MeshRenderer& glass = prop({-2, 0.5f, -2}, Vec3(1));
  glass.blend = BlendMode::Transparent;
  MeshRenderer& other = prop({2, 0.5f, -2}, Vec3(1));
  other.object().setLayer(5);
  // Clears only the bit of layer 5, so the last prop is left out by its layer alone.
  map->geometryMask = ~(1 << 5);
  t.frame();
  EXPECT_EQ(map->footprintCount(), 3) << "near, the corner one and the low one";
  enemy.setEnabled(false);  // dead: the body is still not a wall
  t.frame();
  EXPECT_EQ(map->footprintCount(), 3);
  map->drawGeometry = false;
  t.frame();
  EXPECT_EQ(map->footprintCount(), 0);
}

TEST_F(MinimapTest, TheMapsColoursFollowTheScenePalette) {
  MeshRenderer& wall = prop({0, 1, 5}, Vec3(2));
  wall.setPaint("wall");
  map->geometryTint = Color(1.0f);
  // Changes one slot in a copy of the current settings, so the rest of them stay as they were. The
  // paint name on the wall ties it to that slot, and the footprint must take the palette's colour.
  RenderSettings s = renderer->settings();
  s.palette[PaletteSlot::Wall] = Vec3(0.25f, 0.5f, 1.0f);
  renderer->setSettings(s);
  t.frame();
  ASSERT_EQ(map->footprintCount(), 1);
  const UiQuad& q = quads()[1];
  EXPECT_NEAR(q.color.r, 0.25f, 1e-5f);
  EXPECT_NEAR(q.color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(q.color.b, 1.0f, 1e-5f);
}

TEST_F(MinimapTest, AHiddenMapDrawsNothing) {
  prop({2, 0.5f, 2}, Vec3(1));
  marker({0, 0, 5});
  t.frame();
  const std::size_t drawn = quads().size();
  // Background, four border edges, the prop, the marker, the arrow's outline and the arrow.
  EXPECT_EQ(drawn, 9u);
  EXPECT_EQ(renderer->stats().uiQuads, 9) << "the null back-end counts what would be drawn";
  // An outline with zero alpha is skipped altogether rather than drawn invisibly, hence one quad
  // fewer.
  map->arrowOutline.a = 0.0f;
  t.frame();
  EXPECT_EQ(quads().size(), 8u) << "no outline";

  map->setShown(false);
  t.frame();
  EXPECT_TRUE(quads().empty());
  EXPECT_EQ(renderer->stats().uiQuads, 0);
  // Hiding also empties the results of the last frame, so callers do not read blips or footprints
  // that are no longer on screen.
  EXPECT_TRUE(map->blips().empty());
  EXPECT_EQ(map->footprintCount(), 0);

  map->setShown(true);
  t.frame();
  // One less than at first because the outline is still switched off.
  EXPECT_EQ(quads().size(), drawn - 1);
  map->object().setActive(false);
  t.frame();
  EXPECT_TRUE(quads().empty());
}

TEST_F(MinimapTest, WithoutATargetOnlyTheFrameIsDrawn) {
  player->setTag("Untagged");
  // Neither tag can lead to the player now, so only the explicit setTarget below can bring the map
  // back to life.
  map->targetTag = "Nobody";
  marker({0, 0, 5});
  t.frame();
  EXPECT_EQ(map->currentTarget(), nullptr);
  // The background and the four border edges; the marker is not drawn, because positions are
  // relative to a target.
  EXPECT_EQ(quads().size(), 5u);
  EXPECT_TRUE(map->blips().empty());
  // Named later, it is followed from then on.
  map->setTarget(player);
  t.frame();
  EXPECT_EQ(map->blips().size(), 1u);
  // Gone, the map falls back to its frame rather than reading a freed object.
  t.world.destroy(*player);
  t.frame();
  EXPECT_EQ(map->currentTarget(), nullptr);
  EXPECT_EQ(quads().size(), 5u);
}

TEST_F(MinimapTest, DrawingASteadyMapAllocatesNothing) {
  for (int i = 0; i < 60; ++i)
    prop({static_cast<float>(i % 10) * 3.0f - 15.0f, 0.5f, static_cast<float>(i / 10) * 3.0f - 9.0f},
         Vec3(1));
  std::vector<MinimapMarker*> markers;
  for (int i = 0; i < 80; ++i) markers.push_back(&marker({static_cast<float>(i) - 40.0f, 0, 7}));
  // Moves and turns the player and switches one marker at a time, so the measured frames do real
  // work and the lists change in length.
  auto step = [&](int i) {
    player->transform().setPosition({std::sin(static_cast<float>(i) * 0.1f) * 5.0f, 0, 0});
    player->transform().setRotation(fromEulerDegrees({0, static_cast<float>(i) * 3.0f, 0}));
    markers[static_cast<std::size_t>(i) % markers.size()]->setEnabled(i % 2 == 0);
    t.frame();
  };
  // These frames let the reused lists grow to the size they need. Counting starts only afterwards,
  // so this warm-up must come first.
  for (int i = 0; i < 60; ++i) step(i);
  test::allocationCount = 0;
  test::countingAllocations = true;
  for (int i = 60; i < 120; ++i) step(i);
  test::countingAllocations = false;
  EXPECT_EQ(test::allocationCount.load(), 0);
  EXPECT_GT(map->footprintCount(), 30);
  // Odd steps switch their marker off, and after 80 steps every second one of the 80 is off. The
  // 40 others all have blips, since far ones are pinned to the rim.
  EXPECT_GT(map->blips().size(), 30u);
}

}  // namespace
}  // namespace dl
