// What the canvases draw: alpha through canvas groups, drawing order across siblings and
// canvases, image fills, clipping, and selectable tints.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace dl {
namespace {

using test::UiTestWorld;

// Finds a quad by its lower-left corner, corners[0], and gives null when none was drawn there.
// With several quads on one corner the first drawn wins.
const UiQuad* quadAt(const UiQuadList& quads, Vec2 corner) {
  for (const UiQuad& q : quads.quads())
    if (glm::length(q.corners[0].position - corner) < 0.01f) return &q;
  return nullptr;
}

TEST(CanvasDrawing, GroupAlphaMultipliesDownTheTree) {
  struct Case {
    const char* name;
    float outer;
    float inner;
    bool innerIgnoresParents;
    bool innerEnabled;
    float imageAlpha;
    // Product of the group alphas that apply and the image's own alpha, such as 0.5 * 0.8 * 0.5 =
    // 0.2.
    float want;
  };
  const Case cases[] = {
      {"nested halves", 0.5f, 0.5f, false, true, 1.0f, 0.25f},
      {"image alpha joins in", 0.5f, 0.8f, false, true, 0.5f, 0.2f},
      {"inner starts afresh", 0.5f, 0.8f, true, true, 1.0f, 0.8f},
      {"disabled inner group has no effect", 0.5f, 0.1f, false, false, 1.0f, 0.5f},
      {"outer zero hides all", 0.0f, 1.0f, false, true, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    UiTestWorld t;
    SceneObject& canvas = t.canvas();
    SceneObject& outer = t.element("Outer", canvas, test::stretch());
    outer.addComponent<CanvasGroup>().alpha = c.outer;
    SceneObject& inner = t.element("Inner", outer, test::stretch());
    auto& group = inner.addComponent<CanvasGroup>();
    group.alpha = c.inner;
    // Cuts the chain above this group: 0.8 stays 0.8 instead of becoming 0.5 * 0.8 = 0.4.
    group.ignoreParentGroups = c.innerIgnoresParents;
    // A disabled group counts as a factor of 1, so its 0.1 drops out and the outer 0.5 remains.
    group.setEnabled(c.innerEnabled);
    SceneObject& img = t.box("Img", inner, test::at({10, 10}, {50, 50}));
    img.getComponent<Image>()->color = {1, 0.5f, 0.25f, c.imageAlpha};
    t.ui->layout();
    // The layout's alpha holds the group product alone, so the image's alpha is multiplied in
    // here. The quad's colour further down already contains both.
    EXPECT_NEAR(t.ui->layout().find(img)->alpha * c.imageAlpha, c.want, 1e-5f) << c.name;
    const UiQuadList& quads = t.ui->buildQuads();
    const UiQuad* q = quadAt(quads, {10, 10});
    if (c.want == 0.0f) {
      EXPECT_EQ(q, nullptr) << c.name << ": nothing drawn when fully transparent";
      // There is no quad to inspect in this case, and q is null.
      continue;
    }
    ASSERT_NE(q, nullptr) << c.name;
    EXPECT_NEAR(q->color.a, c.want, 1e-5f) << c.name;
    EXPECT_EQ(Vec3(q->color), Vec3(1, 0.5f, 0.25f)) << c.name << ": groups touch alpha only";
  }
}

// The canvases are created in the opposite order to their sorting values, so creation order cannot
// pass by accident. Within a canvas, a parent draws before its children and the whole subtree
// before the next sibling, giving B, A, A1 and then T.
TEST(CanvasDrawing, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  UiTestWorld t;
  SceneObject& top = t.canvas("Top", 5);
  SceneObject& bottom = t.canvas("Bottom", -1);
  SceneObject& a = t.box("A", bottom, test::at({0, 0}, {10, 10}));
  SceneObject& b = t.box("B", bottom, test::at({20, 0}, {10, 10}));
  t.box("A1", a, test::at({0, 0}, {5, 5})).transform();
  t.box("T", top, test::at({40, 0}, {10, 10}));
  b.transform().setSiblingIndex(0);  // B now draws before A
  std::vector<std::string> order;
  for (const UiElement& e : t.ui->layout().elements())
    if (e.graphic) order.push_back(e.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "A1", "T"}));
  const UiQuadList& quads = t.ui->buildQuads();
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads.quads()[0].corners[0].position, Vec2(20, 0));
  EXPECT_EQ(quads.quads()[3].corners[0].position, Vec2(40, 0));
}

// Deactivating an object hides its whole subtree, so Child goes with Hidden, while disabling the
// Image silences just that graphic.
TEST(CanvasDrawing, InactiveObjectsAndDisabledGraphicsDrawNothing) {
  UiTestWorld t;
  SceneObject& canvas = t.canvas();
  SceneObject& hidden = t.box("Hidden", canvas, test::at({0, 0}, {10, 10}));
  t.box("Child", hidden, test::at({0, 0}, {10, 10}));
  t.box("Off", canvas, test::at({20, 0}, {10, 10})).getComponent<Image>()->setEnabled(false);
  t.box("Shown", canvas, test::at({40, 0}, {10, 10}));
  hidden.setActive(false);
  const UiQuadList& quads = t.ui->buildQuads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads.quads()[0].corners[0].position, Vec2(40, 0));
}

TEST(CanvasDrawing, FilledImagesShowTheirShare) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    // Picks the side the fill grows from: 0 is left or bottom, 1 is right or top.
    int origin;
    float amount;
    Rect wantRect;
    Vec2 wantUvTopLeft;
    Vec2 wantUvBottomRight;
  };
  // The image covers (100, 100) to (300, 200).
  const Case cases[] = {
      {"horizontal from the left",
       Image::FillMethod::Horizontal,
       0,
       0.25f,
       {100, 100, 50, 100},
       {0, 0},
       {0.25f, 1}},
      {"horizontal from the right",
       Image::FillMethod::Horizontal,
       1,
       0.25f,
       {250, 100, 50, 100},
       {0.75f, 0},
       {1, 1}},
      {"vertical from the bottom",
       Image::FillMethod::Vertical,
       0,
       0.5f,
       {100, 100, 200, 50},
       {0, 0.5f},
       {1, 1}},
      {"vertical from the top", Image::FillMethod::Vertical, 1, 0.5f, {100, 150, 200, 50}, {0, 0}, {1, 0.5f}},
      {"over-full is full", Image::FillMethod::Horizontal, 0, 3.0f, {100, 100, 200, 100}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    UiTestWorld t;
    SceneObject& canvas = t.canvas();
    auto* img = t.box("Bar", canvas, test::at({100, 100}, {200, 100})).getComponent<Image>();
    img->imageType = Image::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    const UiQuadList& quads = t.ui->buildQuads();
    ASSERT_EQ(quads.size(), 1u) << c.name;
    const UiQuad& q = quads.quads()[0];
    // Corners run counter-clockwise from the lower left: 0 is the minimum, 1 the lower right, 2
    // the maximum and 3 the upper left.
    EXPECT_EQ(q.corners[0].position, c.wantRect.min()) << c.name;
    EXPECT_EQ(q.corners[2].position, c.wantRect.max()) << c.name;
    EXPECT_EQ(q.corners[3].uv, c.wantUvTopLeft) << c.name;
    EXPECT_EQ(q.corners[1].uv, c.wantUvBottomRight) << c.name;
  }
  UiTestWorld t;
  // Kept out of the table because the loop insists on exactly one quad per case.
  auto* empty = t.box("Empty", t.canvas(), test::at({0, 0}, {10, 10})).getComponent<Image>();
  empty->imageType = Image::Type::Filled;
  empty->fillAmount = 0.0f;
  EXPECT_EQ(t.ui->buildQuads().size(), 0u) << "an empty fill draws nothing";
}

// Twice the area of a polygon (shoelace), for checking how much of a radial fill is shown.
float area(const UiQuad& q) {
  float a = 0.0f;
  // The index wraps so that the last corner joins the first. A repeated corner adds nothing, so a
  // piece shaped like a triangle is measured correctly too.
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = q.corners[static_cast<std::size_t>(i)].position;
    const Vec2 n = q.corners[static_cast<std::size_t>((i + 1) % 4)].position;
    a += p.x * n.y - n.x * p.y;
  }
  // Halving turns the sum into the area itself, and the absolute value makes the winding
  // irrelevant. A 50 by 50 quarter sums to 5000 and returns 2500.
  return std::abs(a) * 0.5f;
}

// Compares with a small tolerance, since the corners of a radial fill are computed rather than
// copied from the rectangle.
bool hasCorner(const UiQuad& q, Vec2 p) {
  for (const UiVertex& v : q.corners)
    if (glm::length(v.position - p) < 1e-3f) return true;
  return false;
}

// Signed area: positive when the corners run counter-clockwise (y up).
float turn(const UiQuad& q) {
  // The sum is not halved here; callers look at its sign, which area() discards.
  float a = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = q.corners[static_cast<std::size_t>(i)].position;
    const Vec2 n = q.corners[static_cast<std::size_t>((i + 1) % 4)].position;
    a += p.x * n.y - n.x * p.y;
  }
  return a;
}

// A fill is built from one piece per quarter begun. At 0.8 the sweep is 288 degrees, or three full
// quarters and 18 degrees, so it takes 4 quads. The last is a triangle with legs of 50 and 50 *
// tan(18), which is 0.125 * tan(18) of the square, for about 0.79 in all.
TEST(CanvasDrawing, RadialFillSweepsClockwiseFromTheTop) {
  struct Case {
    float amount;
    std::size_t quads;
    float coveredShare;
  };
  // Angles run as on a square dial: the corners sit at every eighth, so in between the shown
  // share follows the tangent (18 degrees into the last quarter at 0.8).
  const float tan18 = std::tan(18.0f * 3.14159265f / 180.0f);
  const Case cases[] = {{0.125f, 1, 0.125f},
                        {0.25f, 1, 0.25f},
                        {0.5f, 2, 0.5f},
                        {0.625f, 3, 0.625f},
                        {0.8f, 4, 0.75f + 0.125f * tan18},
                        {1.0f, 4, 1.0f}};
  for (const Case& c : cases) {
    UiTestWorld t;
    auto* img = t.box("Clock", t.canvas(), test::at({0, 0}, {100, 100})).getComponent<Image>();
    img->imageType = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillAmount = c.amount;
    const UiQuadList& quads = t.ui->buildQuads();
    ASSERT_EQ(quads.size(), c.quads) << c.amount;
    float covered = 0.0f;
    for (const UiQuad& q : quads.quads()) covered += area(q);
    EXPECT_NEAR(covered / (100.0f * 100.0f), c.coveredShare, 1e-3f) << c.amount;
    for (const UiQuad& q : quads.quads()) {
      EXPECT_EQ(q.corners[0].position, Vec2(50, 50)) << "every piece fans out from the centre";
      // The sweep goes clockwise but the corner order must not, so that radial pieces wind the
      // same way as ordinary quads.
      EXPECT_GE(turn(q), 0.0f) << c.amount << ": corners run counter-clockwise";
    }
    EXPECT_TRUE(hasCorner(quads.quads()[0], {50, 100})) << "the sweep starts straight up";
  }
  UiTestWorld t;
  auto* img = t.box("Clock", t.canvas(), test::at({0, 0}, {100, 100})).getComponent<Image>();
  img->imageType = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Radial360;
  img->fillAmount = 0.25f;
  EXPECT_TRUE(hasCorner(t.ui->buildQuads().quads()[0], {100, 50}))
      << "a clockwise quarter ends at the right edge";
  // Flipping the direction mirrors the piece, which would also reverse its winding if the corners
  // were not reordered; the last check covers that.
  img->fillClockwise = false;
  const UiQuad ccw = t.ui->buildQuads().quads()[0];
  EXPECT_TRUE(hasCorner(ccw, {0, 50})) << "counter-clockwise ends at the left edge";
  EXPECT_GE(turn(ccw), 0.0f);
}

// View has a mask but no graphic, so it adds no quad and Inside comes first. The clip is View's
// own rectangle, and it must not leak to Outside, which is drawn later.
TEST(CanvasDrawing, MasksClipTheirSubtree) {
  UiTestWorld t;
  SceneObject& canvas = t.canvas();
  SceneObject& view = t.element("View", canvas, test::at({100, 100}, {200, 100}));
  view.addComponent<RectMask>();
  t.box("Inside", view, test::at({0, 0}, {50, 50}));
  t.box("Outside", canvas, test::at({0, 0}, {50, 50}));
  const UiQuadList& quads = t.ui->buildQuads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_TRUE(quads.quads()[0].clipped);
  EXPECT_EQ(quads.quads()[0].clip, (Rect{100, 100, 200, 100}));
  EXPECT_FALSE(quads.quads()[1].clipped);
}

// The tint is kept apart from the colour, so a state change never overwrites what was set on the
// image. The two are multiplied when quads are built: red is 0.5 times the red of pressedColor.
TEST(CanvasDrawing, ButtonTintFollowsItsStateWithoutTouchingTheColour) {
  UiTestWorld t;
  SceneObject& canvas = t.canvas();
  SceneObject& b = t.box("Button", canvas, test::at({0, 0}, {100, 100}));
  auto& button = b.addComponent<Button>();
  Image* img = b.getComponent<Image>();
  img->color = {0.5f, 1, 1, 1};
  // A frame has to pass before the button's state reaches the image, here and after each change
  // below.
  t.frame();
  EXPECT_EQ(img->tint(), button.normalColor);
  t.pointer(0, PointerPhase::Began, {50, 50});
  t.frame();
  EXPECT_EQ(button.state(), Selectable::State::Pressed);
  EXPECT_EQ(img->tint(), button.pressedColor);
  EXPECT_EQ(img->color, Color(0.5f, 1, 1, 1));
  const UiQuad& q = t.ui->buildQuads().quads()[0];
  EXPECT_NEAR(q.color.r, 0.5f * button.pressedColor.r, 1e-5f);
  t.up({50, 50});
  EXPECT_EQ(img->tint(), button.normalColor);
  // Written straight to the field with no setter to react to it, so the button has to notice the
  // change during the frame.
  button.interactable = false;
  t.frame();
  EXPECT_EQ(img->tint(), button.disabledColor) << "a flag written by code shows by the end of the frame";
}

}  // namespace
}  // namespace dl
