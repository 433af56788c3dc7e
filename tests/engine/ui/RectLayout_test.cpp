// Where elements land on screen: anchors, pivots and offsets inside parents, under the canvas
// scaler's modes and screens of other sizes.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestWorld.h"

namespace dl {
namespace {

using test::Placement;
using test::UiTestWorld;

// Compares within a hundredth of a pixel, because scaled layouts go through several float steps.
// The text names the case, as many rectangles pass through here.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// One placement with the rectangle it should give under three scalings. The expected rectangles
// are in pixels, while placement and offsets are in canvas units.
struct LayoutCase {
  const char* name;
  Placement placement;
  bool byEdges = false;  // place through offsetMin / offsetMax instead
  Vec2 offsetMin{0.0f};
  Vec2 offsetMax{0.0f};
  Rect atReference;   // 1280x720, the reference resolution: one unit per pixel
  Rect wideByWidth;   // 2560x1080 matching width: 2 pixels per unit
  Rect wideByHeight;  // 2560x1080 matching height: 1.5 pixels per unit
};

// Take the centred box on the wide screen. Matching width, the canvas is 1280x540 units, so the
// box starts at (540, 220) and doubles to (1080, 440). Matching height, the canvas is about
// 1706.7x720 units, so it starts at about (753.3, 310), which times 1.5 is (1130, 465).
const LayoutCase kLayoutCases[] = {
    {"centred",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
     false,
     {},
     {},
     {540, 310, 200, 100},
     {1080, 440, 400, 200},
     {1130, 465, 300, 150}},
    {"bottom-left corner",
     {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}},
     false,
     {},
     {},
     {10, 20, 100, 50},
     {20, 40, 200, 100},
     {15, 30, 150, 75}},
    {"top-right corner",
     {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}},
     false,
     {},
     {},
     {1170, 650, 100, 50},
     {2340, 940, 200, 100},
     {2395, 975, 150, 75}},
    {"stretched with edge offsets",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
     true,
     {10, 20},
     {-30, -40},
     {10, 20, 1240, 660},
     {20, 40, 2480, 960},
     {15, 30, 2500, 990}},
    {"bottom bar stretched across",
     {{0, 0}, {1, 0}, {0.5f, 0}, {-20, 80}, {0, 10}},
     false,
     {},
     {},
     {10, 10, 1260, 80},
     {20, 20, 2520, 160},
     {15, 15, 2530, 120}},
    {"top-left pivot on the centre anchor",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 40}, {-50, 20}},
     false,
     {},
     {},
     {590, 340, 100, 40},
     {1180, 500, 200, 80},
     {1205, 510, 150, 60}},
};

// A screen, a match setting and, as a pointer to a member, the column of LayoutCase that holds the
// right answers for that pair.
struct Screenful {
  const char* name;
  int width;
  int height;
  float match;
  Rect LayoutCase::*expected;
};

// At the reference size both match settings give a scale of 1, so those two rows share one column.
const Screenful kScreens[] = {
    {"reference, match width", 1280, 720, 0.0f, &LayoutCase::atReference},
    {"reference, match height", 1280, 720, 1.0f, &LayoutCase::atReference},
    {"2560x1080, match width", 2560, 1080, 0.0f, &LayoutCase::wideByWidth},
    {"2560x1080, match height", 2560, 1080, 1.0f, &LayoutCase::wideByHeight},
};

// Runs every placement on every screen. The cases of one screen share a canvas, since each element
// is placed against the canvas and not against its siblings.
TEST(RectLayout, AnchorsPivotsAndOffsetsUnderBothScalerMatches) {
  for (const Screenful& s : kScreens) {
    UiTestWorld t(s.width, s.height);
    SceneObject& canvas = t.canvas();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = s.match;
    for (const LayoutCase& c : kLayoutCases) {
      SceneObject& e = t.element(c.name, canvas, c.placement);
      // These offsets are written straight to the fields after the element was made, so the layout
      // has to notice them and work out position and size from them.
      if (c.byEdges) {
        auto* rt = e.getComponent<RectTransform>();
        rt->offsetMin = c.offsetMin;
        rt->offsetMax = c.offsetMax;
      }
      // The member pointer picks the expected rectangle that goes with this screen.
      expectRect(t.rectOf(e), c.*(s.expected), std::string(c.name) + " on " + s.name);
    }
  }
}

// In this mode only scaleFactor counts. The corner offset (10, 20) becomes (15, 30) at 1.5 on both
// widths.
TEST(RectLayout, ConstantPixelSizeIgnoresTheScreen) {
  for (const int width : {1280, 2560}) {
    UiTestWorld t(width, 720);
    SceneObject& canvas = t.canvas();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::Mode::ConstantPixelSize;
    scaler.scaleFactor = 1.5f;
    SceneObject& e = t.element("corner", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}});
    expectRect(t.rectOf(e), {15, 30, 150, 75}, "width " + std::to_string(width));
  }
}

// On 2560x1080 the width ratio is 2 and the height ratio 1.5. Blending half and half in log space
// gives the square root of 2 * 1.5, about 1.732, where a plain average would give 1.75, and the
// tolerance is tight enough to tell them apart.
TEST(RectLayout, ScalerBlendsWidthAndHeightInLogSpace) {
  struct Case {
    CanvasScaler::Mode mode;
    float match;
    Vec2 screen;
    float want;
  };
  const Case cases[] = {
      {CanvasScaler::Mode::ScaleWithScreenSize, 0.0f, {2560, 1080}, 2.0f},
      {CanvasScaler::Mode::ScaleWithScreenSize, 1.0f, {2560, 1080}, 1.5f},
      {CanvasScaler::Mode::ScaleWithScreenSize, 0.5f, {2560, 1080}, std::sqrt(3.0f)},
      {CanvasScaler::Mode::ScaleWithScreenSize, 0.5f, {1280, 720}, 1.0f},
      {CanvasScaler::Mode::ScaleWithScreenSize, 0.0f, {720, 1280}, 0.5625f},
      {CanvasScaler::Mode::ScaleWithScreenSize, 1.0f, {720, 1280}, 1280.0f / 720.0f},
      {CanvasScaler::Mode::ScaleWithScreenSize, 7.0f, {2560, 1080}, 1.5f},  // match is clamped to 0..1
      {CanvasScaler::Mode::ConstantPixelSize, 0.0f, {2560, 1080}, 1.25f},
  };
  for (const Case& c : cases) {
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.referenceResolution = {1280, 720};
    s.matchWidthOrHeight = c.match;
    // Set in every case, so the screen size modes also show that they pay no attention to it.
    s.scaleFactor = 1.25f;
    EXPECT_NEAR(s.computeScale(c.screen), c.want, 1e-4f)
        << "match " << c.match << " on " << c.screen.x << "x" << c.screen.y;
  }
}

// Both screens have the reference shape, so the scale is exactly 1 or 2 whatever the match
// setting. Inner has 10 units cut from each edge of the panel, so it starts at 110 and is 400 - 20
// = 380 wide.
TEST(RectLayout, ChildrenPlaceInsideTheirParentsRectangle) {
  for (const int width : {1280, 2560}) {
    UiTestWorld t(width, width == 1280 ? 720 : 1440);
    SceneObject& canvas = t.canvas();
    canvas.addComponent<CanvasScaler>().referenceResolution = {1280, 720};
    SceneObject& panel = t.element("Panel", canvas, test::at({100, 100}, {400, 200}));
    SceneObject& inner = t.element("Inner", panel, test::stretch());
    auto* rt = inner.getComponent<RectTransform>();
    rt->offsetMin = {10, 10};
    rt->offsetMax = {-10, -10};
    // Created without a RectTransform, so the layout has no anchors to go by and gives it the
    // parent's whole rectangle.
    SceneObject& plain = t.world.createObject("NoRect", &panel.transform());  // fills its parent
    plain.addComponent<Image>();
    const float s = width == 1280 ? 1.0f : 2.0f;
    expectRect(t.rectOf(inner), {110 * s, 110 * s, 380 * s, 180 * s}, "inner");
    const UiElement* e = t.ui->layout().find(plain);
    ASSERT_NE(e, nullptr);
    expectRect(e->rect, {100 * s, 100 * s, 400 * s, 200 * s}, "no rect transform");
  }
}

// A canvas takes its rectangle from the screen, so the size written to its own RectTransform must
// have no effect.
TEST(RectLayout, TheCanvasCoversTheScreenWhateverItsOwnFields) {
  UiTestWorld t(800, 600);
  SceneObject& canvas = t.canvas();
  canvas.getComponent<RectTransform>()->sizeDelta = {10, 10};
  expectRect(t.rectOf(canvas), {0, 0, 800, 600}, "canvas");
  t.screen.width = 1024;  // a resized window is picked up by the next layout
  expectRect(t.rectOf(canvas), {0, 0, 1024, 600}, "canvas after resize");
}

// The box's pivot is its centre, which lies at (640, 360) and moves to (650, 365). Doubling the
// width about that point gives x 450 to 850, while the height stays 100 and gives y 315 to 415.
TEST(RectLayout, TransformOffsetsAndScalesAboutThePivot) {
  UiTestWorld t;
  SceneObject& canvas = t.canvas();
  SceneObject& e = t.element("Moved", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
  e.transform().setLocalPosition({10, 5, 0});
  e.transform().setLocalScale({2, 1, 1});
  expectRect(t.rectOf(e), {450, 315, 400, 100}, "moved and scaled");
}

// One rectangle described twice: by pivot, position and size, and by the offsets of its two
// corners from the anchors.
struct PlacementCase {
  Vec2 pivot;
  Vec2 anchoredPosition;
  Vec2 sizeDelta;
  Vec2 offsetMin;
  Vec2 offsetMax;
};

// The lower offset is the position minus pivot times size, and the upper one adds the size. In the
// last row that is 5 - 0.25 * 40 = -5 and 5 - 0.75 * 40 = -25, then 35 and 15.
const PlacementCase kPlacements[] = {
    {{0.5f, 0.5f}, {0, 0}, {100, 100}, {-50, -50}, {50, 50}},
    {{0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
    {{1, 1}, {-10, -20}, {100, 50}, {-110, -70}, {-10, -20}},
    {{0.25f, 0.75f}, {5, 5}, {40, 40}, {-5, -25}, {35, 15}},
};

// Checks the conversion both ways: the setters must update the offsets at once, and offsets
// written directly must update position and size at the next sync.
TEST(RectLayout, EdgeOffsetsAndPivotPlacementDescribeTheSameRectangle) {
  World world;
  for (const PlacementCase& c : kPlacements) {
    RectTransform& byPlacement = world.createObject("a").addComponent<RectTransform>();
    byPlacement.pivot = c.pivot;
    byPlacement.setAnchoredPosition(c.anchoredPosition);
    byPlacement.setSizeDelta(c.sizeDelta);
    EXPECT_EQ(byPlacement.offsetMin, c.offsetMin);
    EXPECT_EQ(byPlacement.offsetMax, c.offsetMax);

    RectTransform& byEdges = world.createObject("b").addComponent<RectTransform>();
    byEdges.pivot = c.pivot;
    // This sync settles the new pivot first, so that the next one finds only the edges changed.
    byEdges.sync();
    byEdges.offsetMin = c.offsetMin;  // written as data would, without the setters
    byEdges.offsetMax = c.offsetMax;
    byEdges.sync();
    EXPECT_EQ(byEdges.anchoredPosition, c.anchoredPosition);
    EXPECT_EQ(byEdges.sizeDelta, c.sizeDelta);
  }
}

// When a size and an edge are both written before one sync, the placement gives all four edges
// first and the written edge then replaces its own. Size and position follow from the result: from
// -100 to 150 is 250 wide with its centre at 25.
TEST(RectLayout, AnEdgeWrittenWithASizeWinsAndTheOtherEdgeFollowsThePlacement) {
  World world;
  RectTransform& rt = world.createObject("a").addComponent<RectTransform>();
  rt.sizeDelta = {200, 200};  // both written before one sync, as a data file might
  rt.offsetMax = {150, 60};
  rt.sync();
  // x: the placement puts the left edge at -100, the written right edge is 150.
  EXPECT_EQ(rt.offsetMin.x, -100.0f);
  EXPECT_EQ(rt.offsetMax.x, 150.0f);
  EXPECT_EQ(rt.sizeDelta.x, 250.0f);
  EXPECT_EQ(rt.anchoredPosition.x, 25.0f);
  // On y the written top edge of 60 meets the placed bottom edge of -100, so the height comes to
  // 160 and not the 200 that was asked for.
  EXPECT_EQ(rt.offsetMax.y, 60.0f);
  EXPECT_EQ(rt.offsetMin.y, -100.0f);
}

// With a centred pivot the edges would be at -50 and 50. Moving the pivot to the lower left corner
// leaves the position at 0 and shifts the rectangle to 0 and 100, so it is the edges that give
// way.
TEST(RectLayout, ChangingThePivotKeepsTheAnchoredPositionAndMovesTheEdges) {
  World world;
  RectTransform& rt = world.createObject("a").addComponent<RectTransform>();
  rt.setSizeDelta({100, 100});
  rt.pivot = {0, 0};
  rt.sync();
  EXPECT_EQ(rt.anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(rt.offsetMin, Vec2(0, 0));
  EXPECT_EQ(rt.offsetMax, Vec2(100, 100));
}

}  // namespace
}  // namespace dl
